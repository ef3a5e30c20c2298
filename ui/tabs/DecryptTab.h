/*
 * Declares the decrypt tab, which supplies TFileTab with its fields, its OK picture and its output
 * suffix through virtual accessors, while the base does the validating, proposing and file
 * choosing. The private handlers are connected during construction, and the OK pictures link the
 * field checks to the enabled state of the command.
 */
#pragma once

#include "ui/tabs/FileTab.h"

// The decrypt tab: an encrypted file, its password (masked, shown while its eye is held), and the
// name of the decrypted file.
class TDecryptTab : public TFileTab {
  Q_OBJECT

 public:
  TDecryptTab(QTabWidget* Tabs, ITabHost& Host);

  std::string_view CommandPicture() const override;
  QAction* Command() const override { return DecryptCmd; }
  bool ShowsClipboard() const override { return false; }
  void ValidatePasswordAgain() override;
  // Of an encrypted file that is there, the password is what the user types next.
  void TakeStartFile(const QString& Name) override;
  TFieldEdit* InputField() const override { return EditDecryptInputFile; }
  void GiveFlowFields(TArchiveFlowFields& Fields) const override;

 protected:
  void ClearEntries() override;
  // Compared with the primary selection by NewEntries, before ClearEntries empties it.
  const TFieldEdit* PasswordField() const override { return EditDecryptPassword; }
  TFieldEdit* OutputField() const override { return EditDecryptOutputFile; }
  // Holds the result of the input check: ProposeOutput does nothing while this picture is hidden.
  const QLabel* InputOK() const override { return ImageDecryptInputFileOK; }
  std::u16string_view OutputSuffix() const override;

 private:
  void BuildActions();
  void BuildRows();
  void ConnectFieldEvents();

  void DecryptCmdExecute();
  void DecryptCmdUpdate();
  void DecryptInputFileCmdExecute();
  void DecryptOutputFileCmdExecute();

  void EditDecryptInputFileValidating(QObject* Sender, const QString& Text);
  void EditDecryptPasswordValidating(QObject* Sender, const QString& Text);
  void EditDecryptOutputFileValidating(QObject* Sender, const QString& Text);
  void EditDecryptInputFileEnter();
  void EditDecryptOutputFileEnter();
  void EditDecryptInputFileExit();
  void EditDecryptOutputFileExit();
  void EditDecryptInputFileMouseEnter();
  void EditDecryptOutputFileMouseEnter();
  void EditDecryptInputFileDragOver(const QMimeData* Data, Qt::DropAction& Operation);
  void EditDecryptInputFileDragDrop(const QMimeData* Data);

  // Null until BuildRows has run. The edits and pictures are created as children of the tab, so Qt
  // deletes them with it.
  TFieldEdit* EditDecryptInputFile = nullptr;
  TFieldEdit* EditDecryptPassword = nullptr;
  TFieldEdit* EditDecryptOutputFile = nullptr;
  QToolButton* ButtonDecryptInputFile = nullptr;
  QToolButton* ButtonDecryptPassword = nullptr;
  QToolButton* ButtonDecryptOutputFile = nullptr;
  // ShowValidity sets exactly one of each pair visible, starting with the error picture.
  QLabel* ImageDecryptInputFileOK = nullptr;
  QLabel* ImageDecryptInputFileError = nullptr;
  QLabel* ImageDecryptPasswordOK = nullptr;
  QLabel* ImageDecryptPasswordError = nullptr;
  QLabel* ImageDecryptOutputFileOK = nullptr;
  QLabel* ImageDecryptOutputFileError = nullptr;

  QAction* DecryptCmd = nullptr;
  QAction* DecryptInputFileCmd = nullptr;
  QAction* DecryptOutputFileCmd = nullptr;
};
