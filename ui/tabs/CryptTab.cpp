/*
 * Drives the encrypt tab: one row each for the input file, the password and the output file, with
 * a pair of pictures per row that records whether its text is valid. The validating handlers pass
 * the text to the checks of TFileTab, which switch the pictures and ask for an update; the update
 * handlers then enable the commands from the pictures. CryptCmdExecute reads the fields, encrypts
 * and reports success. Dialogs, drops and output proposals come from TFileTab, which reaches this
 * tab's fields through virtual accessors.
 */
#include "ui/tabs/CryptTab.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>

#include "lib/ArchiveFlows.h"
#include "lib/CryptoConsts.h"
#include "lib/FileOperations.h"
#include "lib/MessageDialogService.h"
#include "lib/MessageFormat.h"
#include "lib/PasswordGenerator.h"
#include "lib/PasswordRules.h"
#include "lib/SecretText.h"
#include "ui/ActionList.h"
#include "ui/MainFrmConsts.h"
#include "ui/PasswdGen.h"
#include "ui/QtText.h"

namespace {

// Length of the password that the window proposes.
constexpr int ProposedPasswordLength = 6;

// The password the window proposes: capitals and digits.
QString ProposedPassword() { return QStr(GeneratePassword(ProposedPasswordLength, false, true, false, true)); }

}  // namespace

TCryptTab::TCryptTab(QTabWidget* Tabs, ITabHost& Host) : TFileTab(Tabs, "TabItemCrypt", STabCrypt, Host) {
  // The actions must exist before the rows, since BuildRows connects its buttons to them, and the
  // rows before the events, since ConnectFieldEvents hands over the edits that BuildRows creates.
  BuildActions();
  BuildRows();
  ConnectFieldEvents();
}

void TCryptTab::BuildActions() {
  CryptCmd = NewAction(this, "CryptCmd", SCryptCmd, false);
  GetPassCmd = NewAction(this, "GetPassCmd", {}, true);
  CryptInputFileCmd = NewAction(this, "CryptInputFileCmd", {}, true);
  CryptOutputFileCmd = NewAction(this, "CryptOutputFileCmd", {}, true);
  CryptPasswordToClipboardCmd = NewAction(this, "CryptPasswordToClipboardCmd", SCryptPasswordToClipboardCmd, true);
  ClipboardClearCmd = NewAction(this, "ClipboardClearCmd", {}, true);
  connect(CryptCmd, &QAction::triggered, this, &TCryptTab::CryptCmdExecute);
  connect(GetPassCmd, &QAction::triggered, this, &TCryptTab::GetPassCmdExecute);
  connect(CryptInputFileCmd, &QAction::triggered, this, &TCryptTab::CryptInputFileCmdExecute);
  connect(CryptOutputFileCmd, &QAction::triggered, this, &TCryptTab::CryptOutputFileCmdExecute);
  connect(CryptPasswordToClipboardCmd, &QAction::triggered, this, &TCryptTab::CryptPasswordToClipboardCmdExecute);
  connect(ClipboardClearCmd, &QAction::triggered, this, &TCryptTab::ClipboardClearCmdExecute);
  // The handlers capture this and read pictures that are still null here; BuildRows creates them
  // next. They are valid only as long as the tab lives.
  Host().Actions().AddUpdateHandler([this] { CryptCmdUpdate(); });
  Host().Actions().AddUpdateHandler([this] { CryptPasswordToClipboardCmdUpdate(); });
}

void TCryptTab::BuildRows() {
  // The row name is the stem of the object names: "CryptInputFile" gives EditCryptInputFile,
  // ImageCryptInputFileOK and ImageCryptInputFileError. The two picture pointers are filled by
  // reference and show the error state until a check says otherwise.
  EditCryptInputFile = BuildFieldRow(QStringLiteral("CryptInputFile"), InputRowTop, SLabelCryptInputFile,
                                     SKeyChooseFile, ImageCryptInputFileOK, ImageCryptInputFileError);
  ButtonCryptInputFile = EditCryptInputFile->AddEmbeddedButton(QStringLiteral("..."));
  EditCryptPassword = BuildFieldRow(QStringLiteral("CryptPassword"), PasswordRowTop, SLabelCryptPassword,
                                    SKeyGeneratePassword, ImageCryptPasswordOK, ImageCryptPasswordError);
  ButtonCryptPassword = EditCryptPassword->AddEmbeddedButton(QStringLiteral("..."));
  EditCryptOutputFile = BuildFieldRow(QStringLiteral("CryptOutputFile"), OutputRowTop, SLabelCryptOutputFile,
                                      SKeyChooseFile, ImageCryptOutputFileOK, ImageCryptOutputFileError);
  ButtonCryptOutputFile = EditCryptOutputFile->AddEmbeddedButton(QStringLiteral("..."));
  DescribeButton(ButtonCryptInputFile, "ButtonCryptInputFile", SHintCryptInputFile);
  DescribeButton(ButtonCryptPassword, "ButtonCryptPassword", SHintCryptPassword);
  DescribeButton(ButtonCryptOutputFile, "ButtonCryptOutputFile", SHintCryptOutputFile);
  connect(ButtonCryptInputFile, &QToolButton::clicked, CryptInputFileCmd, &QAction::trigger);
  connect(ButtonCryptPassword, &QToolButton::clicked, GetPassCmd, &QAction::trigger);
  connect(ButtonCryptOutputFile, &QToolButton::clicked, CryptOutputFileCmd, &QAction::trigger);
}

void TCryptTab::ConnectFieldEvents() {
  ConnectValidating(EditCryptInputFile, &TCryptTab::EditCryptInputFileValidating);
  ConnectValidating(EditCryptPassword, &TCryptTab::EditCryptPasswordValidating);
  ConnectValidating(EditCryptOutputFile, &TCryptTab::EditCryptOutputFileValidating);
  ConnectFocus(EditCryptInputFile, &TCryptTab::EditCryptInputFileEnter, &TCryptTab::EditCryptInputFileExit,
               &TCryptTab::EditCryptInputFileMouseEnter);
  ConnectFocus(EditCryptPassword, &TCryptTab::EditCryptPasswordEnter, &TCryptTab::EditCryptPasswordExit,
               &TCryptTab::EditCryptPasswordMouseEnter);
  ConnectFocus(EditCryptOutputFile, &TCryptTab::EditCryptOutputFileEnter, &TCryptTab::EditCryptOutputFileExit,
               &TCryptTab::EditCryptOutputFileMouseEnter);
  ConnectDrops(&TCryptTab::EditCryptInputFileDragOver, &TCryptTab::EditCryptInputFileDragDrop);
}

std::string_view TCryptTab::CommandPicture() const { return "CRYPT_24"; }

// TFileTab puts this into the output name it proposes beside the input file.
std::u16string_view TCryptTab::OutputSuffix() const { return SCryptedSuffix; }

void TCryptTab::ProposePassword() { EditCryptPassword->setText(ProposedPassword()); }

// Called by NewEntries of the base, which looks at the old password before this replaces it. The
// field ends with a fresh proposal, not empty, and the clipboard is overwritten whatever it holds,
// so a password copied earlier does not stay there.
void TCryptTab::ClearEntries() {
  EditCryptInputFile->clear();
  ProposePassword();
  EditCryptOutputFile->clear();
  ClipboardClearCmdExecute();
}

void TCryptTab::ValidatePasswordAgain() { EditCryptPasswordValidating(EditCryptPassword, EditCryptPassword->text()); }

// Writes just the three encrypt fields; the decrypt fields of the same structure are left as they
// were, for the decrypt tab to fill.
void TCryptTab::GiveFlowFields(TArchiveFlowFields& Fields) const {
  Fields.EditCryptInputFile = U16(EditCryptInputFile->text());
  Fields.EditCryptPassword = View(EditCryptPassword->text());
  Fields.EditCryptOutputFile = U16(EditCryptOutputFile->text());
}

void TCryptTab::TakeFlowOutput(const TArchiveFlowFields& Fields) {
  EditCryptOutputFile->setText(QStr(Fields.EditCryptOutputFile));
}

// ---- Commands -----------------------------------------------------------------------------------

void TCryptTab::CryptCmdExecute() {
  // Comes before the fields are read, because it may rewrite the output name: with report.pdf as
  // input and copy.doc as output, the file is written to copy.pdf. Read earlier, Output would
  // still hold the old extension.
  TakeInputExtension();
  const QString Input = EditCryptInputFile->text();
  const QString Output = EditCryptOutputFile->text();
  const TSecretText Password(View(EditCryptPassword->text()));
  if (EncryptFile(U16(Input), U16(Output), Password.Text()))
    ShowInformation(FormatMessage(SFileEncrypted, {U16(Input), U16(Output)}));
}

// All three OK pictures must be showing. CryptCmdExecute does not check the fields itself, so this
// is what holds it back while one of them is marked wrong.
void TCryptTab::CryptCmdUpdate() {
  CryptCmd->setEnabled(IsShown(ImageCryptInputFileOK) && IsShown(ImageCryptPasswordOK) &&
                       IsShown(ImageCryptOutputFileOK));
}

void TCryptTab::GetPassCmdExecute() {
  // The dialog works on a copy, so the field keeps its password when ExecutePasswdGen returns
  // false.
  QString Password = EditCryptPassword->text();
  int Score = 0;
  if (ExecutePasswdGen(QStr(SPasswdGenCaption), QStr(SPasswdGenTitle), Password, Score))
    EditCryptPassword->setText(Password);
}

void TCryptTab::CryptInputFileCmdExecute() { ChooseInputFile(); }

void TCryptTab::CryptOutputFileCmdExecute() { ChooseOutputFile(); }

void TCryptTab::CryptPasswordToClipboardCmdExecute() {
  if (QClipboard* Clipboard = QGuiApplication::clipboard()) Clipboard->setText(EditCryptPassword->text());
}

void TCryptTab::CryptPasswordToClipboardCmdUpdate() {
  CryptPasswordToClipboardCmd->setEnabled(IsShown(ImageCryptPasswordOK));
}

// A single blank, not the empty text, so that whatever the clipboard held is replaced.
void TCryptTab::ClipboardClearCmdExecute() {
  if (QClipboard* Clipboard = QGuiApplication::clipboard()) Clipboard->setText(QStringLiteral(" "));
}

// ---- Fields -------------------------------------------------------------------------------------

void TCryptTab::EditCryptInputFileValidating(QObject*, const QString& Text) {
  ValidateInputFile(ImageCryptInputFileOK, ImageCryptInputFileError, Text);
}

// Encryption also refuses a long password that the key derivation would make lossy.
void TCryptTab::EditCryptPasswordValidating(QObject*, const QString& Text) {
  // Lossy is judged apart from the length, because it also picks the message: a password that is
  // both too short and lossy is reported as lossy.
  const bool Lossy = IsLossyPassword(View(Text));
  ValidatePassword(ImageCryptPasswordOK, ImageCryptPasswordError, Text, !Lossy);
  // Has to follow ValidatePassword, whose result it reads from the error picture. For a valid
  // password the picture is hidden and the message passed here is dropped.
  SetStatusMessage(Text, ImageCryptPasswordError, QStr(Lossy ? SPasswordLossy : SPasswordTooShort));
}

void TCryptTab::EditCryptOutputFileValidating(QObject*, const QString& Text) {
  ValidateOutputFile(ImageCryptOutputFileOK, ImageCryptOutputFileError, Text);
}

void TCryptTab::EditCryptInputFileEnter() { EnterField(EditCryptInputFile, &TCryptTab::EditCryptInputFileValidating); }

void TCryptTab::EditCryptPasswordEnter() { EnterField(EditCryptPassword, &TCryptTab::EditCryptPasswordValidating); }

void TCryptTab::EditCryptOutputFileEnter() {
  EnterField(EditCryptOutputFile, &TCryptTab::EditCryptOutputFileValidating);
}

void TCryptTab::EditCryptInputFileExit() {
  Host().HideStatus();
  // Fills the output field only if it is empty and the input file exists, so a name the user typed
  // survives leaving the field.
  ProposeOutputAfterExit();
}

void TCryptTab::EditCryptPasswordExit() { Host().HideStatus(); }

void TCryptTab::EditCryptOutputFileExit() { Host().HideStatus(); }

void TCryptTab::EditCryptInputFileMouseEnter() { Host().ShowStatus(); }

void TCryptTab::EditCryptPasswordMouseEnter() { Host().ShowStatus(); }

void TCryptTab::EditCryptOutputFileMouseEnter() { Host().ShowStatus(); }

void TCryptTab::EditCryptInputFileDragOver(const QMimeData* Data, Qt::DropAction& Operation) {
  DecideInputFieldDrag(Data, Operation);
}

void TCryptTab::EditCryptInputFileDragDrop(const QMimeData* Data) { TakeDroppedFile(Data); }
