#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string_view>

#include "ui/LoadedFile.h"

class QAction;
class QFrame;
class QLabel;
class QMimeData;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QToolButton;
class TActionButton;
class TActionList;
class TElidedLabel;
class TFieldEdit;
class TFileListBox;
class TTabControl;
struct TArchiveFlowFields;

// The main window: an encrypt tab, a decrypt tab and a hidden several-files tab, the command row
// and the status bar. Each field keeps its validity as the visibility of its OK or error picture.
class TMainFrmForm : public QWidget {
  Q_OBJECT

 public:
  explicit TMainFrmForm(QWidget* Parent = nullptr);
  ~TMainFrmForm() override;

  // Controls and actions, under the names the handlers use.
  QWidget* LayoutHeader = nullptr;
  QLabel* ImageHeader = nullptr;
  QFrame* RectTrennerHeader = nullptr;
  TTabControl* TabControlMain = nullptr;
  QWidget* TabItemCrypt = nullptr;
  QWidget* TabItemDecrypt = nullptr;
  QWidget* TabItemCryptFiles = nullptr;

  TFieldEdit* EditCryptInputFile = nullptr;
  TFieldEdit* EditCryptPassword = nullptr;
  TFieldEdit* EditCryptOutputFile = nullptr;
  TFieldEdit* EditDecryptInputFile = nullptr;
  TFieldEdit* EditDecryptPassword = nullptr;
  TFieldEdit* EditDecryptOutputFile = nullptr;
  QToolButton* ButtonCryptInputFile = nullptr;
  QToolButton* ButtonCryptPassword = nullptr;
  QToolButton* ButtonCryptOutputFile = nullptr;
  QToolButton* ButtonDecryptInputFile = nullptr;
  QToolButton* ButtonDecryptPassword = nullptr;
  QToolButton* ButtonDecryptOutputFile = nullptr;
  QLabel* ImageCryptInputFileOK = nullptr;
  QLabel* ImageCryptInputFileError = nullptr;
  QLabel* ImageCryptPasswordOK = nullptr;
  QLabel* ImageCryptPasswordError = nullptr;
  QLabel* ImageCryptOutputFileOK = nullptr;
  QLabel* ImageCryptOutputFileError = nullptr;
  QLabel* ImageDecryptInputFileOK = nullptr;
  QLabel* ImageDecryptInputFileError = nullptr;
  QLabel* ImageDecryptPasswordOK = nullptr;
  QLabel* ImageDecryptPasswordError = nullptr;
  QLabel* ImageDecryptOutputFileOK = nullptr;
  QLabel* ImageDecryptOutputFileError = nullptr;

  TFileListBox* ListBoxCryptFiles = nullptr;
  QSplitter* Splitter1 = nullptr;
  QPlainTextEdit* MemoContents = nullptr;
  QLabel* LabelFileName = nullptr;

  TActionButton* ButtonNeu = nullptr;
  TActionButton* ButtonClipboard = nullptr;
  TActionButton* ButtonOK = nullptr;
  TActionButton* ButtonCancel = nullptr;
  QLabel* ImageNeu = nullptr;
  QLabel* ImageClipboard = nullptr;
  QLabel* ImageOK = nullptr;
  QLabel* ImageCancel = nullptr;

  QStatusBar* StatusBar = nullptr;
  TElidedLabel* LabelHint = nullptr;
  TElidedLabel* LabelStatus = nullptr;
  TElidedLabel* LabelNotice = nullptr;  // at the right: a note on how the program was started

  TActionList* ActionList = nullptr;
  QAction* NewCmd = nullptr;
  QAction* CryptCmd = nullptr;
  QAction* DecryptCmd = nullptr;
  QAction* CancelCmd = nullptr;
  QAction* GetPassCmd = nullptr;
  QAction* CryptInputFileCmd = nullptr;
  QAction* CryptOutputFileCmd = nullptr;
  QAction* DecryptInputFileCmd = nullptr;
  QAction* DecryptOutputFileCmd = nullptr;
  QAction* CryptPasswordToClipboardCmd = nullptr;
  QAction* ClipboardClearCmd = nullptr;
  QAction* CryptFilesCmd = nullptr;
  QAction* CryptFilesOutputFileCmd = nullptr;

  // Handlers of the actions.
  void NewCmdExecute();
  void CryptCmdExecute();
  void CryptCmdUpdate();
  void DecryptCmdExecute();
  void DecryptCmdUpdate();
  void CancelCmdExecute();
  void GetPassCmdExecute();
  void CryptInputFileCmdExecute();
  void CryptOutputFileCmdExecute();
  void DecryptInputFileCmdExecute();
  void DecryptOutputFileCmdExecute();
  void CryptPasswordToClipboardCmdExecute();
  void CryptPasswordToClipboardCmdUpdate();
  void ClipboardClearCmdExecute();

  // The archive flows, bound to no control.
  void Button1Click();
  void Button2Click();

  // Window and control events.
  void TabControlMainChanging();
  void TabControlMainChange();
  void FormKeyDown(quint16& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift);
  void FormActivate();
  void FormFocusChanged(QWidget* Focused);
  void StatusBarHint(const QString& Hint);
  void ButtonCancelMouseEnter();
  void ButtonCancelMouseLeave();

  void EditCryptInputFileValidating(QObject* Sender, const QString& Text);
  void EditCryptPasswordValidating(QObject* Sender, const QString& Text);
  void EditCryptOutputFileValidating(QObject* Sender, const QString& Text);
  void EditDecryptInputFileValidating(QObject* Sender, const QString& Text);
  void EditDecryptPasswordValidating(QObject* Sender, const QString& Text);
  void EditDecryptOutputFileValidating(QObject* Sender, const QString& Text);

  void EditCryptInputFileEnter();
  void EditCryptPasswordEnter();
  void EditCryptOutputFileEnter();
  void EditDecryptInputFileEnter();
  void EditDecryptOutputFileEnter();
  void EditCryptInputFileExit();
  void EditCryptPasswordExit();
  void EditCryptOutputFileExit();
  void EditDecryptInputFileExit();
  void EditDecryptOutputFileExit();
  void EditCryptInputFileMouseEnter();
  void EditCryptPasswordMouseEnter();
  void EditCryptOutputFileMouseEnter();
  void EditDecryptInputFileMouseEnter();
  void EditDecryptOutputFileMouseEnter();

  void EditCryptInputFileDragOver(const QMimeData* Data, Qt::DropAction& Operation);
  void EditCryptInputFileDragDrop(const QMimeData* Data);
  void EditDecryptInputFileDragOver(const QMimeData* Data, Qt::DropAction& Operation);
  void EditDecryptInputFileDragDrop(const QMimeData* Data);

  void ListBoxCryptFilesDragOver(const QMimeData* Data, Qt::DropAction& Operation);
  void ListBoxCryptFilesDragDrop(const QMimeData* Data);
  void ListBoxCryptFilesChange();
  void AddLoadedFile(const QString& Key);

  // Opens the window with FileName (a name given on the command line) in the tab that suits it.
  void StartWithFile(const QString& FileName);
  // The same with the first of FileNames; of several, the status bar says that only the first is used.
  void StartWithFiles(const QStringList& FileNames);

  // Moves the focus to Control once the calling handler has returned.
  void ThreadSetFocus(QWidget* Control);

  // What the window keeps; read by the tests.
  QWidget* ActiveCryptControl() const { return FActiveCryptControl; }
  QWidget* ActiveDecryptControl() const { return FActiveDecryptControl; }
  QWidget* ActiveCryptFilesControl() const { return FActiveCryptFilesControl; }
  bool Closing() const { return FClosing; }
  const std::map<QString, std::unique_ptr<TLoadedFile>>& LoadedFiles() const { return FLoadedFiles; }

 protected:
  bool event(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildControls();
  void BuildHeader();
  QWidget* BuildTab(const std::u16string_view Caption);
  TFieldEdit* BuildFieldRow(QWidget* Tab, const QString& Row, int Top, std::u16string_view Label, QLabel*& OkImage,
                            QLabel*& ErrorImage);
  void BuildCryptTab();
  void BuildDecryptTab();
  void BuildCryptFilesTab();
  void BuildCommandRow();
  void BuildStatusBar();
  QAction* NewAction(const char* Name, std::u16string_view Text, bool Enabled);
  void BuildActions();
  void ConnectFieldEvents();
  void FormCreate();
  void LoadPictures();
  void SetHints();
  void DescribeControls();
  void ShowTab(std::string_view Picture, QAction* Command, bool ClipboardVisible, QWidget* Remembered,
               QWidget* DefaultControl);

  void ValidateInputFile(QLabel* OkImage, QLabel* ErrorImage, const QString& Text);
  // Acceptable false marks the password invalid whatever its length.
  void ValidatePassword(QLabel* OkImage, QLabel* ErrorImage, const QString& Text, bool Acceptable = true);
  void ValidateOutputFile(QLabel* OkImage, QLabel* ErrorImage, const QString& Text);
  void SetStatusMessage(const QString& Text, QLabel* ImageError, const QString& Message);
  void HideStatus();
  void ProposeOutputAfterExit(TFieldEdit* InputField, const QLabel* InputOK, TFieldEdit* OutputField,
                              std::u16string_view Suffix);
  // Proposes an output name beside InputName when the input is valid and the output field empty.
  void ProposeOutput(const QString& InputName, const QLabel* InputOK, TFieldEdit* OutputField,
                     std::u16string_view Suffix);
  // Puts Name into Field, then focuses the field with its text selected.
  void TakeFileName(TFieldEdit* Field, const QString& Name);
  void ChooseInputFile(TFieldEdit* InputField, TFieldEdit* OutputField, std::u16string_view Suffix);
  void ChooseOutputFile(TFieldEdit* OutputField);
  void TakeDroppedFile(TFieldEdit* InputField, const QMimeData* Data);
  TArchiveFlowFields FlowFields() const;

  QPointer<QWidget> FActiveCryptControl;
  QPointer<QWidget> FActiveDecryptControl;
  QPointer<QWidget> FActiveCryptFilesControl;
  bool FClosing = false;
  std::map<QString, std::unique_ptr<TLoadedFile>> FLoadedFiles;
  bool FHandleDragDirectly = false;
};
