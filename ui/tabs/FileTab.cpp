/*
 * Holds what the encrypt and decrypt tabs share: building a field row, checking its text,
 * proposing and correcting output names, and taking files from dialogs and drops. A file check
 * first switches the row's two pictures and then sets the status text, which depends on the error
 * picture; the pictures are thus the state that ProposeOutput and the commands build on. The
 * derived tab names its fields through InputField, OutputField, PasswordField and InputOK, so its
 * rows must be built before these are used.
 */
#include "ui/tabs/FileTab.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>
#include <optional>

#include "lib/CryptoConsts.h"
#include "lib/FileNameText.h"
#include "lib/MessageFormat.h"
#include "lib/PasswordRules.h"
#include "lib/ProgSession.h"
#include "lib/TextCase.h"
#include "platform/FileExists.h"
#include "platform/Utf16.h"
#include "ui/AbsoluteName.h"
#include "ui/ActionList.h"
#include "ui/BitmapResource.h"
#include "ui/FileDialog.h"
#include "ui/Hint.h"
#include "ui/MainFrmConsts.h"
#include "ui/OutputName.h"
#include "ui/QtText.h"
#include "ui/tabs/TabHost.h"

namespace {

// Geometry of a row, in pixels.
constexpr int EditLeft = 10;
constexpr int EditWidth = 625;
constexpr int EditHeight = 24;
constexpr int LabelAbove = 22;
// The picture starts at 640, five pixels right of the edit, which ends at 10 + 625 = 635.
constexpr int PictureLeft = EditLeft + 630;
constexpr int PictureSize = 24;

std::u16string Trimmed(const QString& Text) { return TrimText(U16(Text)); }

bool IsExistingFile(const std::u16string& Name) {
  return !Name.empty() && platform::FileExists(platform::ToPath(Name));
}

bool IsExistingDirectory(const std::u16string& Name) {
  return !Name.empty() && platform::DirectoryExists(platform::ToPath(Name));
}

// The primary selection holds Text or a part of it, put there by this program. Only X11 has one.
bool PrimarySelectionHolds(const QString& Text) {
  const QClipboard* Clipboard = QGuiApplication::clipboard();
  if (!Clipboard || !Clipboard->supportsSelection() || !Clipboard->ownsSelection()) return false;
  const QString Selected = Clipboard->text(QClipboard::Selection);
  return !Selected.isEmpty() && Text.contains(Selected);
}

// The output name proposed beside the file that InputName names.
QString ProposalBeside(const QString& InputName, std::u16string_view Suffix) {
  return QStr(ProposeOutputName(U16(AbsoluteName(InputName)), Suffix));
}

void ShowValidity(QLabel* ImageOK, QLabel* ImageError, bool Valid) {
  ImageOK->setVisible(Valid);
  ImageError->setVisible(!Valid);
}

QLabel* BuildPicture(QWidget* Tab, const QString& Name, int Top, std::u16string_view AccessibleName,
                     std::string_view Picture) {
  auto* Image = new QLabel(Tab);
  Image->setObjectName(Name);
  Image->setAccessibleName(QStr(AccessibleName));
  Image->setGeometry(PictureLeft, Top, PictureSize, PictureSize);
  Image->setAlignment(Qt::AlignCenter);
  LoadPicture(Image, Picture);
  return Image;
}

}  // namespace

void TFileTab::NewEntries() {
  // Has to be asked before ClearEntries, which replaces the text to compare with. A true result
  // also means that the clipboard exists and has a selection, so the clear below needs no further
  // test.
  const bool PasswordSelected = PrimarySelectionHolds(PasswordField()->text());
  ClearEntries();
  if (PasswordSelected) QGuiApplication::clipboard()->clear(QClipboard::Selection);
}

void TFileTab::TakeStartFile(const QString& Name) {
  TakeFileName(InputField(), Name);
  ProposeOutput(Name);
}

TFieldEdit* TFileTab::BuildFieldRow(const QString& Row, int Top, std::u16string_view Label, std::u16string_view KeyTip,
                                    QLabel*& OkImage, QLabel*& ErrorImage) {
  auto* Caption = new QLabel(QStr(Label), this);
  Caption->move(EditLeft, Top - LabelAbove);
  Caption->adjustSize();
  auto* Edit = new TFieldEdit(this);
  Edit->setObjectName(QStringLiteral("Edit") + Row);
  Edit->setGeometry(EditLeft, Top, EditWidth, EditHeight);
  Caption->setBuddy(Edit);
  Edit->setAccessibleName(Caption->text().chopped(1));  // without the colon
  Edit->setToolTip(QStr(KeyTip));
  Edit->setAccessibleDescription(QStr(KeyTip));
  const QString Image = QStringLiteral("Image") + Row;
  OkImage = BuildPicture(this, Image + QStringLiteral("OK"), Top, SAccessibleValid, "CHECKED_24");
  ErrorImage = BuildPicture(this, Image + QStringLiteral("Error"), Top, SAccessibleInvalid, "WARNING_24");
  // A new row counts as invalid until its first check, which keeps the tab's main command
  // disabled.
  ShowValidity(OkImage, ErrorImage, false);
  return Edit;
}

void TFileTab::DescribeButton(QToolButton* Button, const char* Name, std::u16string_view Hint) {
  Button->setObjectName(QString::fromLatin1(Name));
  // SetHint comes first because both tips are read back below. The description is the part of the
  // status tip after its last bar: "Open|Choose a file" gives "Choose a file", and a text without
  // a bar is taken whole.
  SetHint(Button, Hint);
  Button->setAccessibleName(Button->toolTip());
  Button->setAccessibleDescription(Button->statusTip().section(QLatin1Char('|'), -1));
}

// ---- Validation ---------------------------------------------------------------------------------

void TFileTab::ValidateInputFile(QLabel* OkImage, QLabel* ErrorImage, const QString& Text) {
  // Blanks around the name are ignored for the test, yet the message quotes the text as typed. A
  // text of blanks alone trims to nothing and is invalid.
  ShowValidity(OkImage, ErrorImage, !Text.isEmpty() && IsExistingFile(Trimmed(Text)));
  std::u16string Quoted(1, u'"');
  Quoted.append(U16(Text)).push_back(u'"');
  SetStatusMessage(Text, ErrorImage, QStr(FormatMessage(SFileNotExists, {Quoted})));
}

void TFileTab::ValidatePassword(QLabel* OkImage, QLabel* ErrorImage, const QString& Text, bool Acceptable) {
  ShowValidity(OkImage, ErrorImage, !Text.isEmpty() && IsLongEnoughPassword(View(Text)) && Acceptable);
  // Needed here because the decrypt tab sets no status message after this check, and so would ask
  // for no update otherwise.
  Host().Actions().RequestUpdate();
}

void TFileTab::ValidateOutputFile(QLabel* OkImage, QLabel* ErrorImage, const QString& Text) {
  // Checks the directory only; the file need not exist. A name that yields no directory is
  // invalid, as IsExistingDirectory refuses an empty one.
  const std::u16string Dir = ExtractFileDir(Trimmed(Text));
  ShowValidity(OkImage, ErrorImage, !Text.isEmpty() && IsExistingDirectory(Dir));
  SetStatusMessage(Text, ErrorImage, QStr(FormatMessage(SCannotCreateDir, {Dir})));
}

// The error picture carries its field's message as tool tip, whole where the status bar shortens it,
// and as its description for screen readers.
void TFileTab::SetStatusMessage(const QString& Text, QLabel* ImageError, const QString& Message) {
  // isHidden reports the picture's own state even while the whole tab is out of view, which
  // isVisible would not. An empty field shows the error picture but gets no message.
  const QString Shown = Text.isEmpty() || ImageError->isHidden() ? QString() : Message;
  Host().SetStatusText(Shown);
  ImageError->setToolTip(Shown);
  ImageError->setAccessibleDescription(Shown);
  Host().Actions().RequestUpdate();
}

// ---- Output names, file dialogs and drops -------------------------------------------------------

void TFileTab::ProposeOutputAfterExit() {
  // The focus can also leave the field because the window closes; nothing is written then.
  if (!Host().Closing()) ProposeOutput(QStr(Trimmed(InputField()->text())));
}

void TFileTab::ProposeOutput(const QString& InputName) {
  if (InputOK()->isHidden() || !OutputField()->text().isEmpty()) return;
  OutputField()->setText(ProposalBeside(InputName, OutputSuffix()));
}

void TFileTab::TakeInputExtension() {
  // The comparison ignores case, so .TXT and .txt leave the output as it is. An input without
  // extension differs from an output that has one, and passes the empty extension on.
  const std::u16string InputExt = ExtractFileExt(Trimmed(InputField()->text()));
  const std::u16string OutputExt = ExtractFileExt(Trimmed(OutputField()->text()));
  if (UpperCaseText(InputExt) == UpperCaseText(OutputExt)) return;
  OutputField()->setText(QStr(ChangeFileExt(U16(OutputField()->text()), InputExt)));
}

void TFileTab::TakeFileName(TFieldEdit* Field, const QString& Name) {
  Field->setText(Name);
  Host().ThreadSetFocus(Field);
  Field->selectAll();
}

void TFileTab::ChooseInputFile() {
  const std::optional<QString> Chosen =
      AskFileName(window(), QFileDialog::ExistingFile, QStr(ProgSession.Dirs.ProgrammDir));
  if (!Chosen) return;
  TakeFileName(InputField(), *Chosen);
  // Does without the look at the OK picture that ProposeOutput takes, as the ExistingFile mode of
  // the dialog already asks for a file that is there.
  if (OutputField()->text().isEmpty()) OutputField()->setText(ProposalBeside(*Chosen, OutputSuffix()));
}

// An open dialog also for output names: it accepts a name that does not exist and asks nothing.
void TFileTab::ChooseOutputFile() {
  const std::optional<QString> Chosen = AskFileName(window(), QFileDialog::AnyFile, QStr(ProgSession.Dirs.ProgrammDir));
  if (Chosen) TakeFileName(OutputField(), *Chosen);
}

void TFileTab::DecideInputFieldDrag(const QMimeData* Data, Qt::DropAction& Operation) {
  const QStringList Names = DraggedFileNames(Data);
  // One file is copied, two or more are refused; without file names Operation keeps the caller's
  // value.
  if (!Names.isEmpty()) Operation = Names.size() == 1 ? Qt::CopyAction : Qt::IgnoreAction;
}

void TFileTab::TakeDroppedFile(const QMimeData* Data) {
  const QStringList Names = DraggedFileNames(Data);
  // Only the first name is used, and no output name is proposed until the input field is left.
  if (!Names.isEmpty()) TakeFileName(InputField(), Names.front());
}
