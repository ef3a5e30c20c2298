#pragma once

#include "ui/tabs/FileTab.h"

// The encrypt tab: a file, the password it is encrypted with (proposed by the program or by the
// password dialog, and copied to the clipboard on request), and the name of the encrypted file.
class TCryptTab : public TFileTab {
  Q_OBJECT

 public:
  TCryptTab(QTabWidget* Tabs, ITabHost& Host);

  std::string_view CommandPicture() const override;
  QAction* Command() const override { return CryptCmd; }
  bool ShowsClipboard() const override { return true; }
  void ValidatePasswordAgain() override;
  TFieldEdit* InputField() const override { return EditCryptInputFile; }
  void GiveFlowFields(TArchiveFlowFields& Fields) const override;

  // The command of the clipboard button.
  QAction* CopyCommand() const { return CryptPasswordToClipboardCmd; }
  // A new password of capitals and digits.
  void ProposePassword();
  // The output name that the archive flow has written back.
  void TakeFlowOutput(const TArchiveFlowFields& Fields);

 protected:
  void ClearEntries() override;
  const TFieldEdit* PasswordField() const override { return EditCryptPassword; }
  TFieldEdit* OutputField() const override { return EditCryptOutputFile; }
  const QLabel* InputOK() const override { return ImageCryptInputFileOK; }
  std::u16string_view OutputSuffix() const override;

 private:
  void BuildActions();
  void BuildRows();
  void ConnectFieldEvents();

  void CryptCmdExecute();
  void CryptCmdUpdate();
  void GetPassCmdExecute();
  void CryptInputFileCmdExecute();
  void CryptOutputFileCmdExecute();
  void CryptPasswordToClipboardCmdExecute();
  void CryptPasswordToClipboardCmdUpdate();
  void ClipboardClearCmdExecute();

  void EditCryptInputFileValidating(QObject* Sender, const QString& Text);
  void EditCryptPasswordValidating(QObject* Sender, const QString& Text);
  void EditCryptOutputFileValidating(QObject* Sender, const QString& Text);
  void EditCryptInputFileEnter();
  void EditCryptPasswordEnter();
  void EditCryptOutputFileEnter();
  void EditCryptInputFileExit();
  void EditCryptPasswordExit();
  void EditCryptOutputFileExit();
  void EditCryptInputFileMouseEnter();
  void EditCryptPasswordMouseEnter();
  void EditCryptOutputFileMouseEnter();
  void EditCryptInputFileDragOver(const QMimeData* Data, Qt::DropAction& Operation);
  void EditCryptInputFileDragDrop(const QMimeData* Data);

  TFieldEdit* EditCryptInputFile = nullptr;
  TFieldEdit* EditCryptPassword = nullptr;
  TFieldEdit* EditCryptOutputFile = nullptr;
  QToolButton* ButtonCryptInputFile = nullptr;
  QToolButton* ButtonCryptPassword = nullptr;
  QToolButton* ButtonCryptOutputFile = nullptr;
  QLabel* ImageCryptInputFileOK = nullptr;
  QLabel* ImageCryptInputFileError = nullptr;
  QLabel* ImageCryptPasswordOK = nullptr;
  QLabel* ImageCryptPasswordError = nullptr;
  QLabel* ImageCryptOutputFileOK = nullptr;
  QLabel* ImageCryptOutputFileError = nullptr;

  QAction* CryptCmd = nullptr;
  QAction* GetPassCmd = nullptr;
  QAction* CryptInputFileCmd = nullptr;
  QAction* CryptOutputFileCmd = nullptr;
  QAction* CryptPasswordToClipboardCmd = nullptr;
  QAction* ClipboardClearCmd = nullptr;
};
