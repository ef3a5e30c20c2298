#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

#include "ui/tabs/TabHost.h"

class QAction;
class QFrame;
class QLabel;
class QStatusBar;
class TActionButton;
class TActionList;
class TCryptFilesTab;
class TCryptTab;
class TDecryptTab;
class TElidedLabel;
class TMainFrmTab;
class TFileTab;
class TTabControl;
struct TArchiveFlowFields;

// The main window: the header, the tab control with an encrypt tab, a decrypt tab and a hidden
// several-files tab, the command row and the status bar. The tabs keep their own fields; the window
// carries the commands of the active tab, its status bar and the focus remembered per tab.
class TMainFrmForm : public QWidget, private ITabHost {
  Q_OBJECT

 public:
  explicit TMainFrmForm(QWidget* Parent = nullptr);
  ~TMainFrmForm() override;

  // The archive flows, bound to no control.
  void Button1Click();
  void Button2Click();

  // Opens the window with FileName (a name given on the command line) in the tab that suits it.
  void StartWithFile(const QString& FileName);
  // The same with the first of FileNames; of several, the status bar says that only the first is used.
  void StartWithFiles(const QStringList& FileNames);

  // Moves the focus to Control once the calling handler has returned.
  void ThreadSetFocus(QWidget* Control) override;

  // What the window keeps; read by the tests.
  QWidget* ActiveCryptControl() const { return FActiveCryptControl; }
  QWidget* ActiveDecryptControl() const { return FActiveDecryptControl; }
  QWidget* ActiveCryptFilesControl() const { return FActiveCryptFilesControl; }
  bool Closing() const override { return FClosing; }

 protected:
  bool event(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // What the tabs ask of the window.
  void SetStatusText(const QString& Text) override;
  void ShowStatus() override;
  void HideStatus() override;
  TActionList& Actions() override { return *ActionList; }

  void BuildActions();
  void BuildControls();
  void BuildHeader();
  void BuildCommandRow();
  void BuildStatusBar();
  void FormCreate();
  void LoadPictures();
  void SetHints();
  TMainFrmTab* CurrentTab() const;
  std::array<TMainFrmTab*, 3> Tabs() const;
  // The tab that takes a file the program was started with, by its absolute name.
  TFileTab* TabFor(const QString& Name) const;
  TArchiveFlowFields FlowFields() const;
  // The remembered control of Tab.
  QPointer<QWidget>& ActiveControl(const TMainFrmTab* Tab);

  void NewCmdExecute();
  void CancelCmdExecute();
  void TabControlMainChanging();
  void TabControlMainChange();
  void FormKeyDown(quint16& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift);
  void FormActivate();
  void FormFocusChanged(QWidget* Focused);
  void StatusBarHint(const QString& Hint);
  void ButtonCancelMouseEnter();
  void ButtonCancelMouseLeave();

  QWidget* LayoutHeader = nullptr;
  QLabel* ImageHeader = nullptr;
  QFrame* RectTrennerHeader = nullptr;
  TTabControl* TabControlMain = nullptr;
  TCryptTab* TabItemCrypt = nullptr;
  TDecryptTab* TabItemDecrypt = nullptr;
  TCryptFilesTab* TabItemCryptFiles = nullptr;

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
  QAction* CancelCmd = nullptr;

  QPointer<QWidget> FActiveCryptControl;
  QPointer<QWidget> FActiveDecryptControl;
  QPointer<QWidget> FActiveCryptFilesControl;
  bool FClosing = false;
};
