#include "ui/MainFrm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>
#include <optional>
#include <utility>

#include "lib/ArchiveFlows.h"
#include "lib/CryptoConsts.h"
#include "lib/DateTimeText.h"
#include "lib/FileNameText.h"
#include "lib/FileOperations.h"
#include "lib/MessageDialogService.h"
#include "lib/MessageFormat.h"
#include "lib/PasswordGenerator.h"
#include "lib/PasswordRules.h"
#include "lib/ProgSession.h"
#include "lib/TextCase.h"
#include "platform/FileExists.h"
#include "platform/Utf16.h"
#include "ui/ActionButton.h"
#include "ui/ActionList.h"
#include "ui/BitmapResource.h"
#include "ui/ElidedLabel.h"
#include "ui/FieldEdit.h"
#include "ui/FileCreationTime.h"
#include "ui/FileDialog.h"
#include "ui/FileListBox.h"
#include "ui/MainFrmConsts.h"
#include "ui/OutputName.h"
#include "ui/PasswdGen.h"
#include "ui/QtText.h"
#include "ui/TabControl.h"

namespace {

// Geometry of the window, in pixels.
constexpr int ClientWidth = 680;
constexpr int ClientHeight = 440;
constexpr int TextSize = 14;
constexpr int EditLeft = 10;
constexpr int EditWidth = 625;
constexpr int EditHeight = 24;
constexpr int LabelAbove = 22;
constexpr int PictureLeft = EditLeft + 630;
constexpr int PictureSize = 24;
constexpr int InputRowTop = 35;
constexpr int PasswordRowTop = 100;
constexpr int OutputRowTop = 160;
constexpr int CommandRowTop = 370;
constexpr int CommandRowHeight = 30;

// Key codes of the window's key handler; 0 marks a key that has been dealt with.
constexpr quint16 vkTab = 9;
constexpr quint16 vkReturn = 13;
constexpr quint16 vkOther = 0xFF;  // a key without a 16-bit code of its own

// Length of the password that the window proposes.
constexpr int ProposedPasswordLength = 6;

std::u16string U16(const QString& Text) { return Text.toStdU16String(); }

std::u16string Trimmed(const QString& Text) { return TrimText(U16(Text)); }

// The password the window proposes: capitals and digits.
QString ProposedPassword() { return QStr(GeneratePassword(ProposedPasswordLength, false, true, false, true)); }

// The Visible property: set by the program, whatever the window's own visibility.
bool IsShown(const QWidget* Control) { return !Control->isHidden(); }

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

QString CreationTimeText(const QString& FileName) {
  const std::chrono::milliseconds SinceEpoch(FileCreationTime(FileName).toMSecsSinceEpoch());
  return QStr(DateTimeToText(std::chrono::system_clock::time_point(SinceEpoch)));
}

// A name as the working folder resolves it, with the platform's separators; an absolute name stays
// as it is.
QString AbsoluteName(const QString& FileName) {
  return QDir::toNativeSeparators(QDir::current().absoluteFilePath(FileName));
}

// The output name proposed beside the file that InputName names.
QString ProposalBeside(const QString& InputName, std::u16string_view Suffix) {
  return QStr(ProposeOutputName(U16(AbsoluteName(InputName)), Suffix));
}

void ShowValidity(QLabel* ImageOK, QLabel* ImageError, bool Valid) {
  ImageOK->setVisible(Valid);
  ImageError->setVisible(!Valid);
}

void LoadPicture(QLabel* Image, std::string_view Name) {
  QPixmap Picture;
  LoadBitmapFromResource(Picture, Name);
  Image->setPixmap(Picture);
}

// A hint: the short text (before the first bar) as tool tip; the whole hint as status tip, from
// which the status bar takes the long text.
void SetHint(QWidget* Control, std::u16string_view Hint) {
  const QString Text = QStr(Hint);
  Control->setToolTip(Text.section(QLatin1Char('|'), 0, 0));
  Control->setStatusTip(Text);
}

// Replaces the extension of the output name by that of the input name when they differ (letter
// case ignored); the input's lack of an extension removes the output's.
void TakeInputExtension(const TFieldEdit* InputField, TFieldEdit* OutputField) {
  const std::u16string InputExt = ExtractFileExt(Trimmed(InputField->text()));
  const std::u16string OutputExt = ExtractFileExt(Trimmed(OutputField->text()));
  if (UpperCaseText(InputExt) == UpperCaseText(OutputExt)) return;
  OutputField->setText(QStr(ChangeFileExt(U16(OutputField->text()), InputExt)));
}

quint16 KeyCode(const QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return vkTab;
    default:
      return Event->key() > 0 && Event->key() <= 0xFFFF ? static_cast<quint16>(Event->key()) : vkOther;
  }
}

}  // namespace

TMainFrmForm::TMainFrmForm(QWidget* Parent) : QWidget(Parent) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(ClientWidth, ClientHeight);
  QFont WindowFont = font();
  WindowFont.setPixelSize(TextSize);
  setFont(WindowFont);
  BuildActions();
  BuildControls();
  ConnectFieldEvents();
  FormCreate();
  DescribeControls();
  connect(TabControlMain, &TTabControl::CurrentAboutToChange, this, &TMainFrmForm::TabControlMainChanging);
  connect(TabControlMain, &QTabWidget::currentChanged, this, &TMainFrmForm::TabControlMainChange);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Focused) { FormFocusChanged(Focused); });
  if (const QScreen* Screen = screen()) move(Screen->availableGeometry().center() - rect().center());
}

// FormDestroy. The handlers read the controls, so none of them runs once the controls start to go
// (QWidget's destructor closes the window and deletes the controls, which raises focus and other
// signals).
TMainFrmForm::~TMainFrmForm() {
  delete ActionList;
  ActionList = nullptr;
  disconnect(qApp, nullptr, this, nullptr);
  for (QObject* Child : findChildren<QObject*>()) disconnect(Child, nullptr, this, nullptr);
  FLoadedFiles.clear();
}

// ---- Building -----------------------------------------------------------------------------------

QAction* TMainFrmForm::NewAction(const char* Name, std::u16string_view Text, bool Enabled) {
  auto* Action = new QAction(QStr(Text), this);
  Action->setObjectName(QString::fromLatin1(Name));
  Action->setEnabled(Enabled);
  return Action;
}

void TMainFrmForm::BuildActions() {
  ActionList = new TActionList(this);
  NewCmd = NewAction("NewCmd", SNewCmd, true);
  CryptCmd = NewAction("CryptCmd", SCryptCmd, false);
  DecryptCmd = NewAction("DecryptCmd", SDecryptCmd, false);
  CancelCmd = NewAction("CancelCmd", SCancelCmd, true);
  GetPassCmd = NewAction("GetPassCmd", {}, true);
  CryptInputFileCmd = NewAction("CryptInputFileCmd", {}, true);
  CryptOutputFileCmd = NewAction("CryptOutputFileCmd", {}, true);
  DecryptInputFileCmd = NewAction("DecryptInputFileCmd", {}, true);
  DecryptOutputFileCmd = NewAction("DecryptOutputFileCmd", {}, true);
  CryptPasswordToClipboardCmd = NewAction("CryptPasswordToClipboardCmd", SCryptPasswordToClipboardCmd, true);
  ClipboardClearCmd = NewAction("ClipboardClearCmd", {}, true);
  CryptFilesCmd = NewAction("CryptFilesCmd", SCryptFilesCmd, false);
  CryptFilesOutputFileCmd = NewAction("CryptFilesOutputFileCmd", SCryptFilesOutputFileCmd, true);

  connect(NewCmd, &QAction::triggered, this, &TMainFrmForm::NewCmdExecute);
  connect(CryptCmd, &QAction::triggered, this, &TMainFrmForm::CryptCmdExecute);
  connect(DecryptCmd, &QAction::triggered, this, &TMainFrmForm::DecryptCmdExecute);
  connect(CancelCmd, &QAction::triggered, this, &TMainFrmForm::CancelCmdExecute);
  connect(GetPassCmd, &QAction::triggered, this, &TMainFrmForm::GetPassCmdExecute);
  connect(CryptInputFileCmd, &QAction::triggered, this, &TMainFrmForm::CryptInputFileCmdExecute);
  connect(CryptOutputFileCmd, &QAction::triggered, this, &TMainFrmForm::CryptOutputFileCmdExecute);
  connect(DecryptInputFileCmd, &QAction::triggered, this, &TMainFrmForm::DecryptInputFileCmdExecute);
  connect(DecryptOutputFileCmd, &QAction::triggered, this, &TMainFrmForm::DecryptOutputFileCmdExecute);
  connect(CryptPasswordToClipboardCmd, &QAction::triggered, this, &TMainFrmForm::CryptPasswordToClipboardCmdExecute);
  connect(ClipboardClearCmd, &QAction::triggered, this, &TMainFrmForm::ClipboardClearCmdExecute);

  ActionList->AddUpdateHandler([this] { CryptCmdUpdate(); });
  ActionList->AddUpdateHandler([this] { DecryptCmdUpdate(); });
  ActionList->AddUpdateHandler([this] { CryptPasswordToClipboardCmdUpdate(); });
}

void TMainFrmForm::BuildControls() {
  BuildHeader();
  TabControlMain = new TTabControl(this, {103, 103, 210}, 29);
  TabControlMain->setObjectName(QStringLiteral("TabControlMain"));
  TabControlMain->setGeometry(5, 115, 670, 230);
  BuildCryptTab();
  BuildDecryptTab();
  BuildCryptFilesTab();
  BuildCommandRow();
  BuildStatusBar();
}

void TMainFrmForm::BuildHeader() {
  LayoutHeader = new QWidget(this);
  LayoutHeader->setObjectName(QStringLiteral("LayoutHeader"));
  LayoutHeader->setGeometry(0, 0, ClientWidth, 97);
  ImageHeader = new QLabel(LayoutHeader);
  ImageHeader->setObjectName(QStringLiteral("ImageHeader"));
  ImageHeader->setGeometry((ClientWidth - 472) / 2, (97 - 90) / 2, 472, 90);
  ImageHeader->setAlignment(Qt::AlignCenter);
  RectTrennerHeader = new QFrame(this);
  RectTrennerHeader->setObjectName(QStringLiteral("RectTrennerHeader"));
  RectTrennerHeader->setGeometry(0, 100, ClientWidth, 4);
  RectTrennerHeader->setFrameShape(QFrame::NoFrame);
}

QWidget* TMainFrmForm::BuildTab(const std::u16string_view Caption) {
  auto* Tab = new QWidget(TabControlMain);
  Tab->setAccessibleName(QStr(Caption));
  TabControlMain->addTab(Tab, QStr(Caption));
  return Tab;
}

// A row of a file tab: label, edit box "Edit<Row>" and the pictures "Image<Row>OK", "Image<Row>Error".
TFieldEdit* TMainFrmForm::BuildFieldRow(QWidget* Tab, const QString& Row, int Top, std::u16string_view Label,
                                        QLabel*& OkImage, QLabel*& ErrorImage) {
  auto* Caption = new QLabel(QStr(Label), Tab);
  Caption->move(EditLeft, Top - LabelAbove);
  Caption->adjustSize();
  auto* Edit = new TFieldEdit(Tab);
  Edit->setObjectName(QStringLiteral("Edit") + Row);
  Edit->setGeometry(EditLeft, Top, EditWidth, EditHeight);
  Caption->setBuddy(Edit);
  Edit->setAccessibleName(Caption->text().chopped(1));  // without the colon
  OkImage = new QLabel(Tab);
  OkImage->setObjectName(QStringLiteral("Image") + Row + QStringLiteral("OK"));
  OkImage->setAccessibleName(QStr(SAccessibleValid));
  ErrorImage = new QLabel(Tab);
  ErrorImage->setObjectName(QStringLiteral("Image") + Row + QStringLiteral("Error"));
  ErrorImage->setAccessibleName(QStr(SAccessibleInvalid));
  for (QLabel* Image : {OkImage, ErrorImage}) {
    Image->setGeometry(PictureLeft, Top, PictureSize, PictureSize);
    Image->setAlignment(Qt::AlignCenter);
  }
  return Edit;
}

void TMainFrmForm::BuildCryptTab() {
  TabItemCrypt = BuildTab(STabCrypt);
  EditCryptInputFile = BuildFieldRow(TabItemCrypt, QStringLiteral("CryptInputFile"), InputRowTop, SLabelCryptInputFile,
                                     ImageCryptInputFileOK, ImageCryptInputFileError);
  ButtonCryptInputFile = EditCryptInputFile->AddEmbeddedButton(QStringLiteral("..."));
  EditCryptPassword = BuildFieldRow(TabItemCrypt, QStringLiteral("CryptPassword"), PasswordRowTop, SLabelCryptPassword,
                                    ImageCryptPasswordOK, ImageCryptPasswordError);
  ButtonCryptPassword = EditCryptPassword->AddEmbeddedButton(QStringLiteral("..."));
  EditCryptOutputFile = BuildFieldRow(TabItemCrypt, QStringLiteral("CryptOutputFile"), OutputRowTop,
                                      SLabelCryptOutputFile, ImageCryptOutputFileOK, ImageCryptOutputFileError);
  ButtonCryptOutputFile = EditCryptOutputFile->AddEmbeddedButton(QStringLiteral("..."));
  connect(ButtonCryptInputFile, &QToolButton::clicked, CryptInputFileCmd, &QAction::trigger);
  connect(ButtonCryptPassword, &QToolButton::clicked, GetPassCmd, &QAction::trigger);
  connect(ButtonCryptOutputFile, &QToolButton::clicked, CryptOutputFileCmd, &QAction::trigger);
}

void TMainFrmForm::BuildDecryptTab() {
  TabItemDecrypt = BuildTab(STabDecrypt);
  EditDecryptInputFile = BuildFieldRow(TabItemDecrypt, QStringLiteral("DecryptInputFile"), InputRowTop,
                                       SLabelDecryptInputFile, ImageDecryptInputFileOK, ImageDecryptInputFileError);
  ButtonDecryptInputFile = EditDecryptInputFile->AddEmbeddedButton(QStringLiteral("..."));
  EditDecryptPassword = BuildFieldRow(TabItemDecrypt, QStringLiteral("DecryptPassword"), PasswordRowTop,
                                      SLabelDecryptPassword, ImageDecryptPasswordOK, ImageDecryptPasswordError);
  EditDecryptPassword->setEchoMode(QLineEdit::Password);
  ButtonDecryptPassword = EditDecryptPassword->AddShowPasswordButton();
  EditDecryptOutputFile = BuildFieldRow(TabItemDecrypt, QStringLiteral("DecryptOutputFile"), OutputRowTop,
                                        SLabelDecryptOutputFile, ImageDecryptOutputFileOK, ImageDecryptOutputFileError);
  ButtonDecryptOutputFile = EditDecryptOutputFile->AddEmbeddedButton(QStringLiteral("..."));
  connect(ButtonDecryptInputFile, &QToolButton::clicked, DecryptInputFileCmd, &QAction::trigger);
  connect(ButtonDecryptOutputFile, &QToolButton::clicked, DecryptOutputFileCmd, &QAction::trigger);
}

void TMainFrmForm::BuildCryptFilesTab() {
  TabItemCryptFiles = BuildTab(STabCryptFiles);
  auto* Layout = new QVBoxLayout(TabItemCryptFiles);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Splitter1 = new QSplitter(Qt::Horizontal, TabItemCryptFiles);
  Splitter1->setHandleWidth(5);
  Splitter1->setChildrenCollapsible(false);
  ListBoxCryptFiles = new TFileListBox(Splitter1);
  ListBoxCryptFiles->setObjectName(QStringLiteral("ListBoxCryptFiles"));
  ListBoxCryptFiles->setMinimumWidth(20);
  ListBoxCryptFiles->setAttribute(Qt::WA_MacShowFocusRect, false);
  MemoContents = new QPlainTextEdit(Splitter1);
  MemoContents->setReadOnly(true);
  Splitter1->setSizes({233, 420});
  Splitter1->setContentsMargins(5, 5, 5, 5);
  LabelFileName = new QLabel(QStr(SLabelFileName), TabItemCryptFiles);
  LabelFileName->setContentsMargins(2, 3, 0, 0);
  Layout->addWidget(Splitter1, 1);
  Layout->addWidget(LabelFileName);
}

void TMainFrmForm::BuildCommandRow() {
  ButtonNeu = new TActionButton(this);
  ButtonNeu->setGeometry(15, CommandRowTop, 100, CommandRowHeight);
  ButtonNeu->SetAction(NewCmd);
  ButtonClipboard = new TActionButton(this);
  ButtonClipboard->setGeometry(15 + 100 + CommandButtonSpacing, CommandRowTop, 184, CommandRowHeight);
  ButtonClipboard->SetAction(CryptPasswordToClipboardCmd);
  ButtonOK = new TActionButton(this);
  ButtonOK->setGeometry(374, CommandRowTop, 144, CommandRowHeight);
  ButtonOK->SetAction(CryptCmd);
  ButtonCancel = new TActionButton(this);
  ButtonCancel->setGeometry(374 + 144 + CommandButtonSpacing, CommandRowTop, 144, CommandRowHeight);
  ButtonCancel->SetAction(CancelCmd);
  ButtonCancel->installEventFilter(this);
  ImageNeu = ButtonNeu->Image();
  ImageClipboard = ButtonClipboard->Image();
  ImageOK = ButtonOK->Image();
  ImageCancel = ButtonCancel->Image();
}

void TMainFrmForm::BuildStatusBar() {
  StatusBar = new QStatusBar(this);
  StatusBar->setGeometry(2, 414, 676, 24);
  StatusBar->setSizeGripEnabled(false);
  LabelHint = new TElidedLabel(StatusBar);
  LabelStatus = new TElidedLabel(StatusBar);
  StatusBar->addWidget(LabelHint);
  StatusBar->addWidget(LabelStatus, 1);  // takes what room is left, and gives way first
  LabelNotice = new TElidedLabel(StatusBar);
  LabelNotice->setObjectName(QStringLiteral("LabelNotice"));
  StatusBar->addPermanentWidget(LabelNotice);
  LabelNotice->hide();
}

void TMainFrmForm::ConnectFieldEvents() {
  connect(EditCryptInputFile, &QLineEdit::textChanged, this,
          [this](const QString& Text) { EditCryptInputFileValidating(EditCryptInputFile, Text); });
  connect(EditCryptPassword, &QLineEdit::textChanged, this,
          [this](const QString& Text) { EditCryptPasswordValidating(EditCryptPassword, Text); });
  connect(EditCryptOutputFile, &QLineEdit::textChanged, this,
          [this](const QString& Text) { EditCryptOutputFileValidating(EditCryptOutputFile, Text); });
  connect(EditDecryptInputFile, &QLineEdit::textChanged, this,
          [this](const QString& Text) { EditDecryptInputFileValidating(EditDecryptInputFile, Text); });
  connect(EditDecryptPassword, &QLineEdit::textChanged, this,
          [this](const QString& Text) { EditDecryptPasswordValidating(EditDecryptPassword, Text); });
  connect(EditDecryptOutputFile, &QLineEdit::textChanged, this,
          [this](const QString& Text) { EditDecryptOutputFileValidating(EditDecryptOutputFile, Text); });

  connect(EditCryptInputFile, &TFieldEdit::Entered, this, &TMainFrmForm::EditCryptInputFileEnter);
  connect(EditCryptPassword, &TFieldEdit::Entered, this, &TMainFrmForm::EditCryptPasswordEnter);
  connect(EditCryptOutputFile, &TFieldEdit::Entered, this, &TMainFrmForm::EditCryptOutputFileEnter);
  connect(EditDecryptInputFile, &TFieldEdit::Entered, this, &TMainFrmForm::EditDecryptInputFileEnter);
  connect(EditDecryptOutputFile, &TFieldEdit::Entered, this, &TMainFrmForm::EditDecryptOutputFileEnter);
  connect(EditCryptInputFile, &TFieldEdit::Exited, this, &TMainFrmForm::EditCryptInputFileExit);
  connect(EditCryptPassword, &TFieldEdit::Exited, this, &TMainFrmForm::EditCryptPasswordExit);
  connect(EditCryptOutputFile, &TFieldEdit::Exited, this, &TMainFrmForm::EditCryptOutputFileExit);
  connect(EditDecryptInputFile, &TFieldEdit::Exited, this, &TMainFrmForm::EditDecryptInputFileExit);
  connect(EditDecryptOutputFile, &TFieldEdit::Exited, this, &TMainFrmForm::EditDecryptOutputFileExit);
  connect(EditCryptInputFile, &TFieldEdit::PointerEntered, this, &TMainFrmForm::EditCryptInputFileMouseEnter);
  connect(EditCryptPassword, &TFieldEdit::PointerEntered, this, &TMainFrmForm::EditCryptPasswordMouseEnter);
  connect(EditCryptOutputFile, &TFieldEdit::PointerEntered, this, &TMainFrmForm::EditCryptOutputFileMouseEnter);
  connect(EditDecryptInputFile, &TFieldEdit::PointerEntered, this, &TMainFrmForm::EditDecryptInputFileMouseEnter);
  connect(EditDecryptOutputFile, &TFieldEdit::PointerEntered, this, &TMainFrmForm::EditDecryptOutputFileMouseEnter);

  EditCryptInputFile->SetDropHandlers(
      {[this](const QMimeData* Data, Qt::DropAction& Operation) { EditCryptInputFileDragOver(Data, Operation); },
       [this](const QMimeData* Data) { EditCryptInputFileDragDrop(Data); }});
  EditDecryptInputFile->SetDropHandlers(
      {[this](const QMimeData* Data, Qt::DropAction& Operation) { EditDecryptInputFileDragOver(Data, Operation); },
       [this](const QMimeData* Data) { EditDecryptInputFileDragDrop(Data); }});
  ListBoxCryptFiles->SetDropHandlers(
      {[this](const QMimeData* Data, Qt::DropAction& Operation) { ListBoxCryptFilesDragOver(Data, Operation); },
       [this](const QMimeData* Data) { ListBoxCryptFilesDragDrop(Data); }});
  connect(ListBoxCryptFiles, &QListWidget::itemSelectionChanged, this, &TMainFrmForm::ListBoxCryptFilesChange);
}

// ---- Start-up -----------------------------------------------------------------------------------

void TMainFrmForm::FormCreate() {
  setWindowTitle(QStr(SMainFrmCaption));
  LabelHint->clear();
  LabelStatus->clear();
  LoadPictures();
  for (QLabel* Image : {ImageCryptInputFileError, ImageCryptPasswordError, ImageCryptOutputFileError,
                        ImageDecryptInputFileError, ImageDecryptPasswordError, ImageDecryptOutputFileError})
    Image->setVisible(true);
  for (QLabel* Image : {ImageCryptInputFileOK, ImageCryptPasswordOK, ImageCryptOutputFileOK, ImageDecryptInputFileOK,
                        ImageDecryptPasswordOK, ImageDecryptOutputFileOK})
    Image->setVisible(false);
  FActiveCryptControl = nullptr;
  FActiveDecryptControl = nullptr;
  FActiveCryptFilesControl = nullptr;
  EditCryptPassword->setText(ProposedPassword());
  TabControlMain->setCurrentWidget(TabItemDecrypt);
  TabControlMainChange();
  SetHints();
  InitProgSession();
  TabControlMain->SetPageShown(TabItemCryptFiles, false);
  ActionList->UpdateActions();
}

void TMainFrmForm::LoadPictures() {
  LoadPicture(ImageHeader, "LOGO");
  LoadPicture(ImageNeu, "NEW_24");
  const std::pair<QLabel*, QLabel*> Rows[] = {
      {ImageCryptInputFileError, ImageCryptInputFileOK},   {ImageCryptPasswordError, ImageCryptPasswordOK},
      {ImageCryptOutputFileError, ImageCryptOutputFileOK}, {ImageDecryptInputFileError, ImageDecryptInputFileOK},
      {ImageDecryptPasswordError, ImageDecryptPasswordOK}, {ImageDecryptOutputFileError, ImageDecryptOutputFileOK}};
  for (const auto& [ImageError, ImageRowOK] : Rows) {
    LoadPicture(ImageError, "WARNING_24");
    LoadPicture(ImageRowOK, "CHECKED_24");
  }
  LoadPicture(ImageClipboard, "COPY_24");
}

void TMainFrmForm::SetHints() {
  SetHint(ButtonCryptInputFile, SHintCryptInputFile);
  SetHint(ButtonCryptPassword, SHintCryptPassword);
  SetHint(ButtonCryptOutputFile, SHintCryptOutputFile);
  SetHint(ButtonDecryptInputFile, SHintDecryptInputFile);
  SetHint(ButtonDecryptPassword, SHintDecryptPassword);
  SetHint(ButtonDecryptOutputFile, SHintDecryptOutputFile);
  SetHint(ButtonNeu, SHintNeu);
  SetHint(ButtonClipboard, SHintClipboard);
  SetHint(ButtonCancel, SHintCancel);
}

// The keys of the embedded buttons as the fields' tool tips; names for screen readers where a
// control shows none: the embedded buttons are named by their hints, the logo by the program.
void TMainFrmForm::DescribeControls() {
  const std::pair<TFieldEdit*, std::u16string_view> KeyTips[] = {
      {EditCryptInputFile, SKeyChooseFile},    {EditCryptPassword, SKeyGeneratePassword},
      {EditCryptOutputFile, SKeyChooseFile},   {EditDecryptInputFile, SKeyChooseFile},
      {EditDecryptPassword, SKeyShowPassword}, {EditDecryptOutputFile, SKeyChooseFile}};
  for (const auto& [Field, Tip] : KeyTips) {
    Field->setToolTip(QStr(Tip));
    Field->setAccessibleDescription(QStr(Tip));
  }
  for (QToolButton* Button : {ButtonCryptInputFile, ButtonCryptPassword, ButtonCryptOutputFile, ButtonDecryptInputFile,
                              ButtonDecryptPassword, ButtonDecryptOutputFile}) {
    Button->setAccessibleName(Button->toolTip());
    Button->setAccessibleDescription(Button->statusTip().section(QLatin1Char('|'), -1));
  }
  ImageHeader->setAccessibleName(QStr(SAccessibleLogo));
}

// ---- Window events ------------------------------------------------------------------------------

bool TMainFrmForm::event(QEvent* Event) {
  if (Event->type() == QEvent::WindowActivate) FormActivate();
  if (Event->type() == QEvent::StatusTip) {
    StatusBarHint(static_cast<QStatusTipEvent*>(Event)->tip());
    return true;
  }
  return QWidget::event(Event);
}

void TMainFrmForm::keyPressEvent(QKeyEvent* Event) {
  // Ctrl+Tab switches tabs also from the command row.
  if (IsTabSwitchKey(Event)) {
    QCoreApplication::sendEvent(TabControlMain, Event);
    return;
  }
  quint16 Key = KeyCode(Event);
  QChar KeyChar = Event->text().isEmpty() ? QChar() : Event->text().front();
  FormKeyDown(Key, KeyChar, Event->modifiers());
  if (Key == 0) {
    Event->accept();
    return;
  }
  QWidget::keyPressEvent(Event);
}

// Enter becomes Tab and moves the focus to the next control (the previous one with Shift); a key
// that has been dealt with comes back as 0.
void TMainFrmForm::FormKeyDown(quint16& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) {
  if (Key != vkReturn) return;
  Key = vkTab;
  KeyChar = QChar(vkTab);
  focusNextPrevChild(!Shift.testFlag(Qt::ShiftModifier));
  Key = 0;
}

bool TMainFrmForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ButtonCancel) {
    const QEvent::Type Type = Event->type();
    const bool FocusMoves = (Type == QEvent::FocusIn || Type == QEvent::FocusOut) &&
                            MovesWithinWindow(static_cast<const QFocusEvent*>(Event));
    if (Type == QEvent::Enter || (Type == QEvent::FocusIn && FocusMoves)) ButtonCancelMouseEnter();
    if (Type == QEvent::Leave || (Type == QEvent::FocusOut && FocusMoves)) ButtonCancelMouseLeave();
  }
  return QWidget::eventFilter(Watched, Event);
}

void TMainFrmForm::ButtonCancelMouseEnter() { FClosing = true; }

void TMainFrmForm::ButtonCancelMouseLeave() { FClosing = false; }

void TMainFrmForm::FormActivate() {
  EditCryptPasswordValidating(EditCryptPassword, EditCryptPassword->text());
  EditDecryptPasswordValidating(EditDecryptPassword, EditDecryptPassword->text());
}

void TMainFrmForm::FormFocusChanged(QWidget* Focused) {
  if (!Focused || Focused->window() != this) return;
  QWidget* Container = Focused->parentWidget();
  // The splitter only divides the several-files tab; its parts lie on the tab.
  if (Container == Splitter1) Container = TabItemCryptFiles;
  if (Container == TabItemCrypt) FActiveCryptControl = Focused;
  if (Container == TabItemDecrypt) FActiveDecryptControl = Focused;
  if (Container == TabItemCryptFiles) FActiveCryptFilesControl = Focused;
}

void TMainFrmForm::StatusBarHint(const QString& Hint) {
  const qsizetype Bar = Hint.indexOf(QLatin1Char('|'));
  LabelHint->setText(Bar < 0 ? Hint : Hint.mid(Bar + 1));
  LabelStatus->setVisible(LabelHint->text().isEmpty());
}

void TMainFrmForm::ThreadSetFocus(QWidget* Control) {
  QMetaObject::invokeMethod(
      this,
      [Target = QPointer<QWidget>(Control)] {
        if (Target) Target->setFocus(Qt::OtherFocusReason);
      },
      Qt::QueuedConnection);
}

// ---- Tabs ---------------------------------------------------------------------------------------

// Qt would move the focus into the new page on its own; instead the focus leaves the old page
// here and arrives only where the tab change sends it.
void TMainFrmForm::TabControlMainChanging() {
  QWidget* Focused = QApplication::focusWidget();
  QWidget* OldTab = TabControlMain->currentWidget();
  if (Focused && OldTab && OldTab->isAncestorOf(Focused)) Focused->clearFocus();
}

void TMainFrmForm::TabControlMainChange() {
  QWidget* Tab = TabControlMain->currentWidget();
  if (Tab == TabItemCrypt) ShowTab("CRYPT_24", CryptCmd, true, FActiveCryptControl, EditCryptInputFile);
  if (Tab == TabItemDecrypt) ShowTab("DECRYPT_24", DecryptCmd, false, FActiveDecryptControl, EditDecryptInputFile);
  if (Tab == TabItemCryptFiles) ShowTab("CRYPT_24", CryptFilesCmd, true, FActiveCryptFilesControl, ListBoxCryptFiles);
}

void TMainFrmForm::ShowTab(std::string_view Picture, QAction* Command, bool ClipboardVisible, QWidget* Remembered,
                           QWidget* DefaultControl) {
  LoadPicture(ImageOK, Picture);
  ButtonOK->SetAction(Command);
  ButtonClipboard->setVisible(ClipboardVisible);
  if (!Remembered) {
    ThreadSetFocus(DefaultControl);
    return;
  }
  ThreadSetFocus(Remembered);
  if (auto* Edit = qobject_cast<QLineEdit*>(Remembered)) Edit->selectAll();
}

// ---- Commands -----------------------------------------------------------------------------------

void TMainFrmForm::CryptCmdExecute() {
  TakeInputExtension(EditCryptInputFile, EditCryptOutputFile);
  const QString Input = EditCryptInputFile->text();
  const QString Output = EditCryptOutputFile->text();
  if (EncryptFile(U16(Input), U16(Output), U16(EditCryptPassword->text())))
    ShowInformation(FormatMessage(SFileEncrypted, {U16(Input), U16(Output)}));
}

void TMainFrmForm::DecryptCmdExecute() {
  TakeInputExtension(EditDecryptInputFile, EditDecryptOutputFile);
  const QString Input = EditDecryptInputFile->text();
  const QString Output = EditDecryptOutputFile->text();
  if (DecryptFile(U16(Output), U16(Input), U16(EditDecryptPassword->text()), true))
    ShowInformation(FormatMessage(SFileDecrypted, {U16(Input), U16(Output)}));
}

void TMainFrmForm::CryptCmdUpdate() {
  CryptCmd->setEnabled(IsShown(ImageCryptInputFileOK) && IsShown(ImageCryptPasswordOK) &&
                       IsShown(ImageCryptOutputFileOK));
}

void TMainFrmForm::DecryptCmdUpdate() {
  DecryptCmd->setEnabled(IsShown(ImageDecryptInputFileOK) && IsShown(ImageDecryptPasswordOK) &&
                         IsShown(ImageDecryptOutputFileOK));
}

// Starting anew also empties X11's primary selection (a middle click pastes it) when it holds the
// tab's password or a part of it.
void TMainFrmForm::NewCmdExecute() {
  QWidget* Tab = TabControlMain->currentWidget();
  const QLineEdit* Password = Tab == TabItemCrypt     ? EditCryptPassword
                              : Tab == TabItemDecrypt ? EditDecryptPassword
                                                      : nullptr;
  const bool PasswordSelected = Password && PrimarySelectionHolds(Password->text());
  if (Tab == TabItemCrypt) {
    EditCryptInputFile->clear();
    EditCryptPassword->setText(ProposedPassword());
    EditCryptOutputFile->clear();
    ClipboardClearCmdExecute();
  }
  if (Tab == TabItemDecrypt) {
    EditDecryptInputFile->clear();
    EditDecryptPassword->clear();
    EditDecryptOutputFile->clear();
  }
  if (PasswordSelected) QGuiApplication::clipboard()->clear(QClipboard::Selection);
}

void TMainFrmForm::CancelCmdExecute() { QCoreApplication::quit(); }

void TMainFrmForm::GetPassCmdExecute() {
  QString Password = EditCryptPassword->text();
  int Score = 0;
  if (ExecutePasswdGen(QStr(SPasswdGenCaption), QStr(SPasswdGenTitle), Password, Score))
    EditCryptPassword->setText(Password);
}

void TMainFrmForm::CryptPasswordToClipboardCmdExecute() {
  if (QClipboard* Clipboard = QGuiApplication::clipboard()) Clipboard->setText(EditCryptPassword->text());
}

void TMainFrmForm::CryptPasswordToClipboardCmdUpdate() {
  CryptPasswordToClipboardCmd->setEnabled(IsShown(ImageCryptPasswordOK));
}

// A single blank, not the empty text, so that whatever the clipboard held is replaced.
void TMainFrmForm::ClipboardClearCmdExecute() {
  if (QClipboard* Clipboard = QGuiApplication::clipboard()) Clipboard->setText(QStringLiteral(" "));
}

TArchiveFlowFields TMainFrmForm::FlowFields() const {
  return {U16(EditCryptInputFile->text()),   U16(EditCryptPassword->text()),   U16(EditCryptOutputFile->text()),
          U16(EditDecryptInputFile->text()), U16(EditDecryptPassword->text()), U16(EditDecryptOutputFile->text())};
}

void TMainFrmForm::Button1Click() {
  TArchiveFlowFields Fields = FlowFields();
  const auto WriteBack = [&] { EditCryptOutputFile->setText(QStr(Fields.EditCryptOutputFile)); };
  try {
    ::Button1Click(Fields);
  } catch (...) {
    WriteBack();
    throw;
  }
  WriteBack();
}

void TMainFrmForm::Button2Click() { ::Button2Click(FlowFields()); }

// ---- Field validation ---------------------------------------------------------------------------

void TMainFrmForm::EditCryptInputFileValidating(QObject*, const QString& Text) {
  ValidateInputFile(ImageCryptInputFileOK, ImageCryptInputFileError, Text);
}

// Encryption also refuses a long password that the key derivation would make lossy.
void TMainFrmForm::EditCryptPasswordValidating(QObject*, const QString& Text) {
  const bool Lossy = IsLossyPassword(U16(Text));
  ValidatePassword(ImageCryptPasswordOK, ImageCryptPasswordError, Text, !Lossy);
  SetStatusMessage(Text, ImageCryptPasswordError, QStr(Lossy ? SPasswordLossy : SPasswordTooShort));
}

void TMainFrmForm::EditCryptOutputFileValidating(QObject*, const QString& Text) {
  ValidateOutputFile(ImageCryptOutputFileOK, ImageCryptOutputFileError, Text);
}

void TMainFrmForm::EditDecryptInputFileValidating(QObject*, const QString& Text) {
  ValidateInputFile(ImageDecryptInputFileOK, ImageDecryptInputFileError, Text);
}

// The decryption password shows only its pictures; the status label is left alone.
void TMainFrmForm::EditDecryptPasswordValidating(QObject*, const QString& Text) {
  ValidatePassword(ImageDecryptPasswordOK, ImageDecryptPasswordError, Text);
}

void TMainFrmForm::EditDecryptOutputFileValidating(QObject*, const QString& Text) {
  ValidateOutputFile(ImageDecryptOutputFileOK, ImageDecryptOutputFileError, Text);
}

void TMainFrmForm::ValidateInputFile(QLabel* OkImage, QLabel* ErrorImage, const QString& Text) {
  ShowValidity(OkImage, ErrorImage, !Text.isEmpty() && IsExistingFile(Trimmed(Text)));
  std::u16string Quoted(1, u'"');
  Quoted.append(U16(Text)).push_back(u'"');
  SetStatusMessage(Text, ErrorImage, QStr(FormatMessage(SFileNotExists, {Quoted})));
}

void TMainFrmForm::ValidatePassword(QLabel* OkImage, QLabel* ErrorImage, const QString& Text, bool Acceptable) {
  ShowValidity(OkImage, ErrorImage, !Text.isEmpty() && IsLongEnoughPassword(U16(Text)) && Acceptable);
  ActionList->RequestUpdate();
}

void TMainFrmForm::ValidateOutputFile(QLabel* OkImage, QLabel* ErrorImage, const QString& Text) {
  const std::u16string Dir = ExtractFileDir(Trimmed(Text));
  ShowValidity(OkImage, ErrorImage, !Text.isEmpty() && IsExistingDirectory(Dir));
  SetStatusMessage(Text, ErrorImage, QStr(FormatMessage(SCannotCreateDir, {Dir})));
}

// The error picture carries its field's message as tool tip, whole where the status bar shortens it,
// and as its description for screen readers.
void TMainFrmForm::SetStatusMessage(const QString& Text, QLabel* ImageError, const QString& Message) {
  const QString Shown = Text.isEmpty() || ImageError->isHidden() ? QString() : Message;
  LabelStatus->setText(Shown);
  ImageError->setToolTip(Shown);
  ImageError->setAccessibleDescription(Shown);
  ActionList->RequestUpdate();
}

// ---- Field focus and pointer --------------------------------------------------------------------

void TMainFrmForm::EditCryptInputFileEnter() {
  EditCryptInputFileValidating(EditCryptInputFile, EditCryptInputFile->text());
  LabelStatus->show();
}

void TMainFrmForm::EditCryptPasswordEnter() {
  EditCryptPasswordValidating(EditCryptPassword, EditCryptPassword->text());
  LabelStatus->show();
}

void TMainFrmForm::EditCryptOutputFileEnter() {
  EditCryptOutputFileValidating(EditCryptOutputFile, EditCryptOutputFile->text());
  LabelStatus->show();
}

void TMainFrmForm::EditDecryptInputFileEnter() {
  EditDecryptInputFileValidating(EditDecryptInputFile, EditDecryptInputFile->text());
  LabelStatus->show();
}

void TMainFrmForm::EditDecryptOutputFileEnter() {
  EditDecryptOutputFileValidating(EditDecryptOutputFile, EditDecryptOutputFile->text());
  LabelStatus->show();
}

void TMainFrmForm::HideStatus() {
  LabelStatus->clear();
  LabelStatus->hide();
}

void TMainFrmForm::EditCryptInputFileExit() {
  HideStatus();
  ProposeOutputAfterExit(EditCryptInputFile, ImageCryptInputFileOK, EditCryptOutputFile, SCryptedSuffix);
}

void TMainFrmForm::EditCryptPasswordExit() { HideStatus(); }

void TMainFrmForm::EditCryptOutputFileExit() { HideStatus(); }

void TMainFrmForm::EditDecryptInputFileExit() {
  HideStatus();
  ProposeOutputAfterExit(EditDecryptInputFile, ImageDecryptInputFileOK, EditDecryptOutputFile, SDecryptedSuffix);
}

void TMainFrmForm::EditDecryptOutputFileExit() { HideStatus(); }

void TMainFrmForm::EditCryptInputFileMouseEnter() { LabelStatus->show(); }

void TMainFrmForm::EditCryptPasswordMouseEnter() { LabelStatus->show(); }

void TMainFrmForm::EditCryptOutputFileMouseEnter() { LabelStatus->show(); }

void TMainFrmForm::EditDecryptInputFileMouseEnter() { LabelStatus->show(); }

void TMainFrmForm::EditDecryptOutputFileMouseEnter() { LabelStatus->show(); }

void TMainFrmForm::ProposeOutputAfterExit(TFieldEdit* InputField, const QLabel* InputOK, TFieldEdit* OutputField,
                                          std::u16string_view Suffix) {
  if (!FClosing) ProposeOutput(QStr(Trimmed(InputField->text())), InputOK, OutputField, Suffix);
}

void TMainFrmForm::ProposeOutput(const QString& InputName, const QLabel* InputOK, TFieldEdit* OutputField,
                                 std::u16string_view Suffix) {
  if (InputOK->isHidden() || !OutputField->text().isEmpty()) return;
  OutputField->setText(ProposalBeside(InputName, Suffix));
}

// ---- File dialogs and drops ---------------------------------------------------------------------

void TMainFrmForm::TakeFileName(TFieldEdit* Field, const QString& Name) {
  Field->setText(Name);
  ThreadSetFocus(Field);
  Field->selectAll();
}

void TMainFrmForm::ChooseInputFile(TFieldEdit* InputField, TFieldEdit* OutputField, std::u16string_view Suffix) {
  const std::optional<QString> Chosen =
      AskFileName(this, QFileDialog::ExistingFile, QStr(ProgSession.Dirs.ProgrammDir));
  if (!Chosen) return;
  TakeFileName(InputField, *Chosen);
  if (OutputField->text().isEmpty()) OutputField->setText(ProposalBeside(*Chosen, Suffix));
}

// An open dialog also for output names: it accepts a name that does not exist and asks nothing.
void TMainFrmForm::ChooseOutputFile(TFieldEdit* OutputField) {
  const std::optional<QString> Chosen = AskFileName(this, QFileDialog::AnyFile, QStr(ProgSession.Dirs.ProgrammDir));
  if (Chosen) TakeFileName(OutputField, *Chosen);
}

void TMainFrmForm::CryptInputFileCmdExecute() {
  ChooseInputFile(EditCryptInputFile, EditCryptOutputFile, SCryptedSuffix);
}

void TMainFrmForm::CryptOutputFileCmdExecute() { ChooseOutputFile(EditCryptOutputFile); }

void TMainFrmForm::DecryptInputFileCmdExecute() {
  ChooseInputFile(EditDecryptInputFile, EditDecryptOutputFile, SDecryptedSuffix);
}

void TMainFrmForm::DecryptOutputFileCmdExecute() { ChooseOutputFile(EditDecryptOutputFile); }

namespace {

// An input field takes exactly one file name.
void DecideInputFieldDrag(const QMimeData* Data, Qt::DropAction& Operation) {
  const QStringList Names = DraggedFileNames(Data);
  if (!Names.isEmpty()) Operation = Names.size() == 1 ? Qt::CopyAction : Qt::IgnoreAction;
}

}  // namespace

void TMainFrmForm::EditCryptInputFileDragOver(const QMimeData* Data, Qt::DropAction& Operation) {
  DecideInputFieldDrag(Data, Operation);
}

void TMainFrmForm::EditCryptInputFileDragDrop(const QMimeData* Data) { TakeDroppedFile(EditCryptInputFile, Data); }

void TMainFrmForm::EditDecryptInputFileDragOver(const QMimeData* Data, Qt::DropAction& Operation) {
  DecideInputFieldDrag(Data, Operation);
}

void TMainFrmForm::EditDecryptInputFileDragDrop(const QMimeData* Data) { TakeDroppedFile(EditDecryptInputFile, Data); }

void TMainFrmForm::TakeDroppedFile(TFieldEdit* InputField, const QMimeData* Data) {
  const QStringList Names = DraggedFileNames(Data);
  if (!Names.isEmpty()) TakeFileName(InputField, Names.front());
}

// A name marked as encrypted by the proposal rule goes to the decrypt tab, any other to the encrypt
// tab; the name lands in the input field as a drop puts it there, and an output name is proposed
// beside an existing file.
void TMainFrmForm::StartWithFile(const QString& FileName) {
  const QString Name = AbsoluteName(FileName);
  const bool Encrypted = IsProposedOutputName(U16(Name), SCryptedSuffix);
  TFieldEdit* InputField = Encrypted ? EditDecryptInputFile : EditCryptInputFile;
  TFieldEdit* OutputField = Encrypted ? EditDecryptOutputFile : EditCryptOutputFile;
  const QLabel* InputOK = Encrypted ? ImageDecryptInputFileOK : ImageCryptInputFileOK;
  TabControlMain->setCurrentWidget(Encrypted ? TabItemDecrypt : TabItemCrypt);
  TakeFileName(InputField, Name);
  ProposeOutput(Name, InputOK, OutputField, Encrypted ? SDecryptedSuffix : SCryptedSuffix);
  // Of an encrypted file that is there, the password is what the user types next.
  if (Encrypted && IsShown(InputOK)) ThreadSetFocus(EditDecryptPassword);
}

// The note stays until the name taken is changed.
void TMainFrmForm::StartWithFiles(const QStringList& FileNames) {
  if (FileNames.isEmpty()) return;
  StartWithFile(FileNames.front());
  if (FileNames.size() == 1) return;
  LabelNotice->setText(QStr(FormatMessage(SOnlyFirstFile, {U16(QString::number(FileNames.size()))})));
  LabelNotice->show();
  const bool Decrypt = TabControlMain->currentWidget() == TabItemDecrypt;
  connect(
      Decrypt ? EditDecryptInputFile : EditCryptInputFile, &QLineEdit::textChanged, LabelNotice,
      [this] {
        LabelNotice->clear();
        LabelNotice->hide();
      },
      Qt::SingleShotConnection);
}

// ---- Several-files tab --------------------------------------------------------------------------

void TMainFrmForm::ListBoxCryptFilesDragOver(const QMimeData* Data, Qt::DropAction& Operation) {
  FHandleDragDirectly = !DraggedFileNames(Data).isEmpty() && TabControlMain->currentWidget() == TabItemCryptFiles;
  Operation = FHandleDragDirectly ? Qt::CopyAction : Qt::IgnoreAction;
}

void TMainFrmForm::ListBoxCryptFilesDragDrop(const QMimeData* Data) {
  if (!FHandleDragDirectly) return;
  for (const QString& Name : DraggedFileNames(Data)) AddLoadedFile(Name);
}

void TMainFrmForm::AddLoadedFile(const QString& Key) {
  if (const auto Found = FLoadedFiles.find(Key); Found != FLoadedFiles.end()) {
    ListBoxCryptFiles->setCurrentRow(ListBoxCryptFiles->row(Found->second->ListItem));
    return;
  }
  auto Entry = std::make_unique<TLoadedFile>();
  Entry->Contents = CreationTimeText(Key);
  Entry->FileName = Key;
  auto* Item = new QListWidgetItem(QStr(ExtractFileName(U16(Key))));
  Item->setData(Qt::UserRole, Key);
  Entry->ListItem = Item;
  ListBoxCryptFiles->addItem(Item);
  FLoadedFiles.emplace(Key, std::move(Entry));
  ListBoxCryptFiles->setCurrentRow(ListBoxCryptFiles->count() - 1);
}

void TMainFrmForm::ListBoxCryptFilesChange() {
  const QList<QListWidgetItem*> Selected = ListBoxCryptFiles->selectedItems();
  if (Selected.isEmpty()) return;
  const TLoadedFile& Entry = *FLoadedFiles.at(Selected.front()->data(Qt::UserRole).toString());
  LabelFileName->setText(Entry.FileName);
  MemoContents->setPlainText(Entry.Contents);
}
