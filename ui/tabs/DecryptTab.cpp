/*
 * Drives the decrypt tab on top of TFileTab: each field has an OK and an error picture, the
 * validating handlers switch them, and DecryptCmdUpdate enables the command once all three fields
 * are marked valid. DecryptCmdExecute then adjusts the output name, decrypts and reports success.
 * The password differs from the file fields: it is masked and writes no status text. A start file
 * goes into the input field and, if it exists, sends the focus on to the password.
 */
#include "ui/tabs/DecryptTab.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include "lib/ArchiveFlows.h"
#include "lib/CryptoConsts.h"
#include "lib/FileOperations.h"
#include "lib/MessageDialogService.h"
#include "lib/MessageFormat.h"
#include "lib/SecretText.h"
#include "ui/ActionList.h"
#include "ui/MainFrmConsts.h"
#include "ui/QtText.h"

TDecryptTab::TDecryptTab(QTabWidget* Tabs, ITabHost& Host) : TFileTab(Tabs, "TabItemDecrypt", STabDecrypt, Host) {
  // BuildRows needs the actions for its buttons, and ConnectFieldEvents needs the edits, so the
  // three calls cannot change places.
  BuildActions();
  BuildRows();
  ConnectFieldEvents();
}

void TDecryptTab::BuildActions() {
  DecryptCmd = NewAction(this, "DecryptCmd", SDecryptCmd, false);
  DecryptInputFileCmd = NewAction(this, "DecryptInputFileCmd", {}, true);
  DecryptOutputFileCmd = NewAction(this, "DecryptOutputFileCmd", {}, true);
  connect(DecryptCmd, &QAction::triggered, this, &TDecryptTab::DecryptCmdExecute);
  connect(DecryptInputFileCmd, &QAction::triggered, this, &TDecryptTab::DecryptInputFileCmdExecute);
  connect(DecryptOutputFileCmd, &QAction::triggered, this, &TDecryptTab::DecryptOutputFileCmdExecute);
  // DecryptCmdUpdate reads the OK pictures, which BuildRows has yet to create at this point.
  Host().Actions().AddUpdateHandler([this] { DecryptCmdUpdate(); });
}

void TDecryptTab::BuildRows() {
  EditDecryptInputFile = BuildFieldRow(QStringLiteral("DecryptInputFile"), InputRowTop, SLabelDecryptInputFile,
                                       SKeyChooseFile, ImageDecryptInputFileOK, ImageDecryptInputFileError);
  ButtonDecryptInputFile = EditDecryptInputFile->AddEmbeddedButton(QStringLiteral("..."));
  EditDecryptPassword = BuildFieldRow(QStringLiteral("DecryptPassword"), PasswordRowTop, SLabelDecryptPassword,
                                      SKeyShowPassword, ImageDecryptPasswordOK, ImageDecryptPasswordError);
  EditDecryptPassword->setEchoMode(QLineEdit::Password);
  // Unlike the two file buttons, this one is connected to no action below; the edit supplies its
  // behaviour.
  ButtonDecryptPassword = EditDecryptPassword->AddShowPasswordButton();
  EditDecryptOutputFile = BuildFieldRow(QStringLiteral("DecryptOutputFile"), OutputRowTop, SLabelDecryptOutputFile,
                                        SKeyChooseFile, ImageDecryptOutputFileOK, ImageDecryptOutputFileError);
  ButtonDecryptOutputFile = EditDecryptOutputFile->AddEmbeddedButton(QStringLiteral("..."));
  DescribeButton(ButtonDecryptInputFile, "ButtonDecryptInputFile", SHintDecryptInputFile);
  DescribeButton(ButtonDecryptPassword, "ButtonDecryptPassword", SHintDecryptPassword);
  DescribeButton(ButtonDecryptOutputFile, "ButtonDecryptOutputFile", SHintDecryptOutputFile);
  connect(ButtonDecryptInputFile, &QToolButton::clicked, DecryptInputFileCmd, &QAction::trigger);
  connect(ButtonDecryptOutputFile, &QToolButton::clicked, DecryptOutputFileCmd, &QAction::trigger);
}

// The decryption password has no enter, exit or pointer handlers.
void TDecryptTab::ConnectFieldEvents() {
  ConnectValidating(EditDecryptInputFile, &TDecryptTab::EditDecryptInputFileValidating);
  ConnectValidating(EditDecryptPassword, &TDecryptTab::EditDecryptPasswordValidating);
  ConnectValidating(EditDecryptOutputFile, &TDecryptTab::EditDecryptOutputFileValidating);
  ConnectFocus(EditDecryptInputFile, &TDecryptTab::EditDecryptInputFileEnter, &TDecryptTab::EditDecryptInputFileExit,
               &TDecryptTab::EditDecryptInputFileMouseEnter);
  ConnectFocus(EditDecryptOutputFile, &TDecryptTab::EditDecryptOutputFileEnter, &TDecryptTab::EditDecryptOutputFileExit,
               &TDecryptTab::EditDecryptOutputFileMouseEnter);
  ConnectDrops(&TDecryptTab::EditDecryptInputFileDragOver, &TDecryptTab::EditDecryptInputFileDragDrop);
}

std::string_view TDecryptTab::CommandPicture() const { return "DECRYPT_24"; }

std::u16string_view TDecryptTab::OutputSuffix() const { return SDecryptedSuffix; }

// Leaves the password empty and the clipboard alone, where the encrypt tab proposes a new password
// and overwrites the clipboard.
void TDecryptTab::ClearEntries() {
  EditDecryptInputFile->clear();
  EditDecryptPassword->clear();
  EditDecryptOutputFile->clear();
}

void TDecryptTab::ValidatePasswordAgain() {
  EditDecryptPasswordValidating(EditDecryptPassword, EditDecryptPassword->text());
}

void TDecryptTab::TakeStartFile(const QString& Name) {
  // The base puts the name into the field first, so that the OK picture tested next reflects it.
  // If the file is missing, the focus stays with the input field, where the name can be corrected.
  TFileTab::TakeStartFile(Name);
  if (IsShown(ImageDecryptInputFileOK)) Host().ThreadSetFocus(EditDecryptPassword);
}

void TDecryptTab::GiveFlowFields(TArchiveFlowFields& Fields) const {
  Fields.EditDecryptInputFile = U16(EditDecryptInputFile->text());
  Fields.EditDecryptPassword = View(EditDecryptPassword->text());
  Fields.EditDecryptOutputFile = U16(EditDecryptOutputFile->text());
}

// ---- Commands -----------------------------------------------------------------------------------

void TDecryptTab::DecryptCmdExecute() {
  // May change the output field, so the names are read after it. An input notes.TXT and an output
  // plain.txt count as having the same extension and nothing changes; with plain.doc the output
  // becomes plain.TXT.
  TakeInputExtension();
  const QString Input = EditDecryptInputFile->text();
  const QString Output = EditDecryptOutputFile->text();
  const TSecretText Password(View(EditDecryptPassword->text()));
  // The output name goes first here, the reverse of the EncryptFile call. Both arguments come from
  // U16, so the compiler would not notice a swap.
  if (DecryptFile(U16(Output), U16(Input), Password.Text(), true))
    ShowInformation(FormatMessage(SFileDecrypted, {U16(Input), U16(Output)}));
}

// One field marked wrong is enough to disable the command; the execute handler does not look at
// the pictures again.
void TDecryptTab::DecryptCmdUpdate() {
  DecryptCmd->setEnabled(IsShown(ImageDecryptInputFileOK) && IsShown(ImageDecryptPasswordOK) &&
                         IsShown(ImageDecryptOutputFileOK));
}

void TDecryptTab::DecryptInputFileCmdExecute() { ChooseInputFile(); }

void TDecryptTab::DecryptOutputFileCmdExecute() { ChooseOutputFile(); }

// ---- Fields -------------------------------------------------------------------------------------

void TDecryptTab::EditDecryptInputFileValidating(QObject*, const QString& Text) {
  ValidateInputFile(ImageDecryptInputFileOK, ImageDecryptInputFileError, Text);
}

// The decryption password shows only its pictures; the status label is left alone.
void TDecryptTab::EditDecryptPasswordValidating(QObject*, const QString& Text) {
  // The lossy test of the encrypt tab is not made here. ValidatePassword itself asks for the
  // command update.
  ValidatePassword(ImageDecryptPasswordOK, ImageDecryptPasswordError, Text);
}

void TDecryptTab::EditDecryptOutputFileValidating(QObject*, const QString& Text) {
  ValidateOutputFile(ImageDecryptOutputFileOK, ImageDecryptOutputFileError, Text);
}

void TDecryptTab::EditDecryptInputFileEnter() {
  EnterField(EditDecryptInputFile, &TDecryptTab::EditDecryptInputFileValidating);
}

void TDecryptTab::EditDecryptOutputFileEnter() {
  EnterField(EditDecryptOutputFile, &TDecryptTab::EditDecryptOutputFileValidating);
}

void TDecryptTab::EditDecryptInputFileExit() {
  Host().HideStatus();
  // An output name that is already there is kept.
  ProposeOutputAfterExit();
}

void TDecryptTab::EditDecryptOutputFileExit() { Host().HideStatus(); }

void TDecryptTab::EditDecryptInputFileMouseEnter() { Host().ShowStatus(); }

void TDecryptTab::EditDecryptOutputFileMouseEnter() { Host().ShowStatus(); }

void TDecryptTab::EditDecryptInputFileDragOver(const QMimeData* Data, Qt::DropAction& Operation) {
  // Several files at once are refused, since the field takes one name; data without files leaves
  // Operation as it came in.
  DecideInputFieldDrag(Data, Operation);
}

void TDecryptTab::EditDecryptInputFileDragDrop(const QMimeData* Data) { TakeDroppedFile(Data); }
