/*
 * Builds the main window at a fixed size and ties its actions, tabs, command row and status bar
 * together. The constructor creates the actions first, then the controls that carry them, runs
 * FormCreate and only then connects the tab and focus signals. FormFocusChanged records the
 * control last used on each tab; a tab change rebinds the run button to the new tab's command and
 * sends the focus back to that control. The archive flows work on one record of fields gathered
 * from the encrypt and decrypt tabs.
 */
#include "ui/MainFrm.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>

#include "lib/ArchiveFlows.h"
#include "lib/MessageFormat.h"
#include "lib/ProgSession.h"
#include "ui/AbsoluteName.h"
#include "ui/ActionButton.h"
#include "ui/ActionList.h"
#include "ui/BitmapResource.h"
#include "ui/ElidedLabel.h"
#include "ui/Hint.h"
#include "ui/MainFrmConsts.h"
#include "ui/OutputName.h"
#include "ui/QtText.h"
#include "ui/TabControl.h"
#include "ui/tabs/CryptFilesTab.h"
#include "ui/tabs/CryptTab.h"
#include "ui/tabs/DecryptTab.h"

namespace {

// Geometry of the window, in pixels.
constexpr int ClientWidth = 680;
constexpr int ClientHeight = 440;
constexpr int TextSize = 14;
constexpr int CommandRowTop = 370;
constexpr int CommandRowHeight = 30;

// Key codes of the window's key handler; 0 marks a key that has been dealt with.
constexpr quint16 vkTab = 9;
constexpr quint16 vkReturn = 13;
constexpr quint16 vkOther = 0xFF;  // a key without a 16-bit code of its own

// Both Enter keys give one code. Key_A (65) passes unchanged, while Key_Escape (0x01000000) does
// not fit into 16 bits and becomes vkOther. The result is never 0, which is kept for a key that
// has been dealt with.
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

// Control under the name the design gives it.
template <class TControl>
TControl* Named(TControl* Control, const char* Name) {
  Control->setObjectName(QString::fromLatin1(Name));
  return Control;
}

TActionButton* BuildCommandButton(QWidget* Parent, const char* Name, int Left, int Width, QAction* Action) {
  auto* Button = Named(new TActionButton(Parent), Name);
  Button->setGeometry(Left, CommandRowTop, Width, CommandRowHeight);
  Button->SetAction(Action);
  return Button;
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
  FormCreate();
  // Connected after FormCreate, so that choosing the first tab there does not run these handlers.
  connect(TabControlMain, &TTabControl::CurrentAboutToChange, this, &TMainFrmForm::TabControlMainChanging);
  connect(TabControlMain, &QTabWidget::currentChanged, this, &TMainFrmForm::TabControlMainChange);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Focused) { FormFocusChanged(Focused); });
  // Puts the window's centre on that of the usable screen: with 1920 by 1080 free, (959, 539) -
  // (339, 219) gives (620, 320).
  if (const QScreen* Screen = screen()) move(Screen->availableGeometry().center() - rect().center());
}

// FormDestroy. The handlers read the controls, so none of them runs once the controls start to go
// (QWidget's destructor closes the window and deletes the controls, which raises focus and other
// signals); the several-files list goes with its tab.
TMainFrmForm::~TMainFrmForm() {
  // This also ends its application-wide event filter and discards an update still in the queue.
  delete ActionList;
  ActionList = nullptr;
  // The application is no child of the window, so the loop below would not reach this connection.
  disconnect(qApp, nullptr, this, nullptr);
  const std::array<QObject*, 4> Receivers = {this, TabItemCrypt, TabItemDecrypt, TabItemCryptFiles};
  // The search goes down through all levels, so controls inside the tabs are cut off too.
  for (QObject* Child : findChildren<QObject*>())
    for (QObject* Receiver : Receivers) disconnect(Child, nullptr, Receiver, nullptr);
}

// ---- Building -----------------------------------------------------------------------------------

void TMainFrmForm::BuildActions() {
  ActionList = new TActionList(this);
  NewCmd = NewAction(this, "NewCmd", SNewCmd, true);
  CancelCmd = NewAction(this, "CancelCmd", SCancelCmd, true);
  connect(NewCmd, &QAction::triggered, this, &TMainFrmForm::NewCmdExecute);
  connect(CancelCmd, &QAction::triggered, this, &TMainFrmForm::CancelCmdExecute);
}

// The tabs come before the command row, which takes its copy and run commands from the encrypt
// tab.
void TMainFrmForm::BuildControls() {
  BuildHeader();
  TabControlMain = Named(new TTabControl(this, {103, 103, 210}, 29), "TabControlMain");
  TabControlMain->setGeometry(5, 115, 670, 230);
  TabItemCrypt = new TCryptTab(TabControlMain, *this);
  TabItemDecrypt = new TDecryptTab(TabControlMain, *this);
  TabItemCryptFiles = new TCryptFilesTab(TabControlMain, *this);
  BuildCommandRow();
  BuildStatusBar();
}

void TMainFrmForm::BuildHeader() {
  LayoutHeader = Named(new QWidget(this), "LayoutHeader");
  LayoutHeader->setGeometry(0, 0, ClientWidth, 97);
  ImageHeader = Named(new QLabel(LayoutHeader), "ImageHeader");
  // Centres the logo: x = (680 - 472) / 2 = 104, y = 7 / 2 = 3 in whole pixels.
  ImageHeader->setGeometry((ClientWidth - 472) / 2, (97 - 90) / 2, 472, 90);
  ImageHeader->setAlignment(Qt::AlignCenter);
  ImageHeader->setAccessibleName(QStr(SAccessibleLogo));  // the logo shows no text
  RectTrennerHeader = Named(new QFrame(this), "RectTrennerHeader");
  RectTrennerHeader->setGeometry(0, 100, ClientWidth, 4);
  RectTrennerHeader->setFrameShape(QFrame::NoFrame);
}

void TMainFrmForm::BuildCommandRow() {
  ButtonNeu = BuildCommandButton(this, "ButtonNeu", 15, 100, NewCmd);
  ButtonClipboard =
      BuildCommandButton(this, "ButtonClipboard", 15 + 100 + CommandButtonSpacing, 184, TabItemCrypt->CopyCommand());
  // Only the first binding; TabControlMainChange replaces it with the command of the tab shown.
  ButtonOK = BuildCommandButton(this, "ButtonOK", 374, 144, TabItemCrypt->Command());
  // Starts at 374 + 144 + 6 = 524 and ends at 668, within the 680 of the window.
  ButtonCancel = BuildCommandButton(this, "ButtonCancel", 374 + 144 + CommandButtonSpacing, 144, CancelCmd);
  // Lets eventFilter see the pointer and the focus come and go on this button.
  ButtonCancel->installEventFilter(this);
  ImageNeu = Named(ButtonNeu->Image(), "ImageNeu");
  ImageClipboard = Named(ButtonClipboard->Image(), "ImageClipboard");
  ImageOK = Named(ButtonOK->Image(), "ImageOK");
  ImageCancel = Named(ButtonCancel->Image(), "ImageCancel");
}

void TMainFrmForm::BuildStatusBar() {
  StatusBar = Named(new QStatusBar(this), "StatusBar");
  StatusBar->setGeometry(2, 414, 676, 24);
  StatusBar->setSizeGripEnabled(false);
  LabelHint = Named(new TElidedLabel(StatusBar), "LabelHint");
  LabelStatus = Named(new TElidedLabel(StatusBar), "LabelStatus");
  StatusBar->addWidget(LabelHint);
  StatusBar->addWidget(LabelStatus, 1);  // takes what room is left, and gives way first
  LabelNotice = Named(new TElidedLabel(StatusBar), "LabelNotice");
  // A permanent widget stands at the right and is not covered by the status bar's temporary
  // messages.
  StatusBar->addPermanentWidget(LabelNotice);
  LabelNotice->hide();
}

// ---- Start-up -----------------------------------------------------------------------------------

// The field rows start with their pictures loaded and their error pictures shown.
void TMainFrmForm::FormCreate() {
  setWindowTitle(QStr(SMainFrmCaption));
  LabelHint->clear();
  LabelStatus->clear();
  LoadPictures();
  FActiveCryptControl = nullptr;
  FActiveDecryptControl = nullptr;
  FActiveCryptFilesControl = nullptr;
  TabItemCrypt->ProposePassword();
  TabControlMain->setCurrentWidget(TabItemDecrypt);
  // The tab signal is not connected yet, so the button, its picture and the focus are set up by a
  // direct call.
  TabControlMainChange();
  SetHints();
  InitProgSession();
  TabControlMain->SetPageShown(TabItemCryptFiles, false);
  // Gives the actions their right state before the first input event arrives.
  ActionList->UpdateActions();
}

void TMainFrmForm::LoadPictures() {
  LoadPicture(ImageHeader, "LOGO");
  LoadPicture(ImageNeu, "NEW_24");
  LoadPicture(ImageClipboard, "COPY_24");
}

void TMainFrmForm::SetHints() {
  SetHint(ButtonNeu, SHintNeu);
  SetHint(ButtonClipboard, SHintClipboard);
  SetHint(ButtonCancel, SHintCancel);
}

// ---- What the tabs ask of the window ------------------------------------------------------------

void TMainFrmForm::SetStatusText(const QString& Text) { LabelStatus->setText(Text); }

void TMainFrmForm::ShowStatus() { LabelStatus->show(); }

// ShowStatus does not bring the text back; SetStatusText has to supply it again.
void TMainFrmForm::HideStatus() {
  LabelStatus->clear();
  LabelStatus->hide();
}

// The focus moves only when the event loop gets to it, after the event now being handled, such as
// a tab change. The QPointer turns null if the control is deleted meanwhile, and then nothing
// happens.
void TMainFrmForm::ThreadSetFocus(QWidget* Control) {
  QMetaObject::invokeMethod(
      this,
      [Target = QPointer<QWidget>(Control)] {
        if (Target) Target->setFocus(Qt::OtherFocusReason);
      },
      Qt::QueuedConnection);
}

// ---- Window events ------------------------------------------------------------------------------

bool TMainFrmForm::event(QEvent* Event) {
  if (Event->type() == QEvent::WindowActivate) FormActivate();
  if (Event->type() == QEvent::StatusTip) {
    StatusBarHint(static_cast<QStatusTipEvent*>(Event)->tip());
    // A control's status tip travels up to its window. Returning true ends it here, with the text
    // already in the hint label.
    return true;
  }
  return QWidget::event(Event);
}

void TMainFrmForm::keyPressEvent(QKeyEvent* Event) {
  // Ctrl+Tab switches tabs also from the command row.
  if (IsTabSwitchKey(Event)) {
    // Sent and not posted, because the event belongs to the caller and postEvent would take
    // ownership of it.
    QCoreApplication::sendEvent(TabControlMain, Event);
    return;
  }
  quint16 Key = KeyCode(Event);
  QChar KeyChar = Event->text().isEmpty() ? QChar() : Event->text().front();
  // Key is passed by reference; a 0 coming back means that the focus has moved and the event must
  // go no further.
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
  // With Shift the flag test is true, so false is passed and the focus goes back.
  focusNextPrevChild(!Shift.testFlag(Qt::ShiftModifier));
  Key = 0;
}

// Keeps FClosing set while Cancel is pointed at or focused; the latest of the four events decides.
// Focus that moves because a window or popup is activated does not count. The event itself is
// passed on.
bool TMainFrmForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ButtonCancel) {
    const QEvent::Type Type = Event->type();
    // The type is tested before the cast, since only these two types are focus events.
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
  TabItemCrypt->ValidatePasswordAgain();
  TabItemDecrypt->ValidatePasswordAgain();
}

void TMainFrmForm::FormFocusChanged(QWidget* Focused) {
  // Focus that leaves the program or goes to a dialog does not overwrite what a tab remembers.
  if (!Focused || Focused->window() != this) return;
  // ActiveControl returns a reference, so this assignment writes the tab's own field.
  for (TMainFrmTab* Tab : Tabs())
    if (Tab->HoldsDirectly(Focused)) ActiveControl(Tab) = Focused;
}

void TMainFrmForm::StatusBarHint(const QString& Hint) {
  const qsizetype Bar = Hint.indexOf(QLatin1Char('|'));
  // For "Neu|Felder leeren" the bar is at 3 and the label shows "Felder leeren"; without a bar it
  // shows the whole hint.
  LabelHint->setText(Bar < 0 ? Hint : Hint.mid(Bar + 1));
  // Hint and status take turns: the status shows only while there is no hint.
  LabelStatus->setVisible(LabelHint->text().isEmpty());
}

// ---- Tabs ---------------------------------------------------------------------------------------

TMainFrmTab* TMainFrmForm::CurrentTab() const { return qobject_cast<TMainFrmTab*>(TabControlMain->currentWidget()); }

std::array<TMainFrmTab*, 3> TMainFrmForm::Tabs() const { return {TabItemCrypt, TabItemDecrypt, TabItemCryptFiles}; }

// One mapping for reading and writing. A tab that is neither encrypt nor decrypt gets the
// several-files entry, and an entry turns null when its control is deleted.
QPointer<QWidget>& TMainFrmForm::ActiveControl(const TMainFrmTab* Tab) {
  if (Tab == TabItemCrypt) return FActiveCryptControl;
  if (Tab == TabItemDecrypt) return FActiveDecryptControl;
  return FActiveCryptFilesControl;
}

// Qt would move the focus into the new page on its own; instead the focus leaves the old page
// here and arrives only where the tab change sends it.
void TMainFrmForm::TabControlMainChanging() {
  QWidget* Focused = QApplication::focusWidget();
  QWidget* OldTab = TabControlMain->currentWidget();
  // Focus outside the old page, for instance in the command row, stays where it is.
  if (Focused && OldTab && OldTab->isAncestorOf(Focused)) Focused->clearFocus();
}

// The run button carries the tab's command; the focus returns to the control last used on the tab,
// with its text selected, or goes to the tab's first control.
void TMainFrmForm::TabControlMainChange() {
  TMainFrmTab* Tab = CurrentTab();
  if (!Tab) return;
  LoadPicture(ImageOK, Tab->CommandPicture());
  ButtonOK->SetAction(Tab->Command());
  ButtonClipboard->setVisible(Tab->ShowsClipboard());
  QWidget* Remembered = ActiveControl(Tab);
  // Null on the first visit to the tab or after the control was deleted.
  if (!Remembered) {
    ThreadSetFocus(Tab->DefaultControl());
    return;
  }
  ThreadSetFocus(Remembered);
  // The text is selected now, while the focus follows through the event queue.
  if (auto* Edit = qobject_cast<QLineEdit*>(Remembered)) Edit->selectAll();
}

TFileTab* TMainFrmForm::TabFor(const QString& Name) const {
  if (IsProposedOutputName(U16(Name), SCryptedSuffix)) return TabItemDecrypt;
  return TabItemCrypt;
}

// A name marked as encrypted by the proposal rule goes to the decrypt tab, any other to the encrypt
// tab.
void TMainFrmForm::StartWithFile(const QString& FileName) {
  const QString Name = AbsoluteName(FileName);
  TFileTab* Tab = TabFor(Name);
  // The tab is switched first, so the run button already carries its command when the name is
  // taken.
  TabControlMain->setCurrentWidget(Tab);
  Tab->TakeStartFile(Name);
}

// The note stays until the name taken is changed.
void TMainFrmForm::StartWithFiles(const QStringList& FileNames) {
  if (FileNames.isEmpty()) return;
  StartWithFile(FileNames.front());
  if (FileNames.size() == 1) return;
  // The number includes the file that was taken: three names give 3.
  LabelNotice->setText(QStr(FormatMessage(SOnlyFirstFile, {U16(QString::number(FileNames.size()))})));
  LabelNotice->show();
  // Connected after StartWithFile, so that filling in the name there does not remove the note. The
  // name is made absolute again to find the same tab, and the connection ends after its first
  // signal.
  connect(
      TabFor(AbsoluteName(FileNames.front()))->InputField(), &QLineEdit::textChanged, LabelNotice,
      [this] {
        LabelNotice->clear();
        LabelNotice->hide();
      },
      Qt::SingleShotConnection);
}

// ---- Commands -----------------------------------------------------------------------------------

void TMainFrmForm::NewCmdExecute() {
  // Only the tab in front is emptied; a page of another type gives null and is passed over.
  if (TMainFrmTab* Tab = CurrentTab()) Tab->NewEntries();
}

void TMainFrmForm::CancelCmdExecute() { QCoreApplication::quit(); }

// Both tabs write into one record, so a flow sees the entries of both.
TArchiveFlowFields TMainFrmForm::FlowFields() const {
  TArchiveFlowFields Fields;
  TabItemCrypt->GiveFlowFields(Fields);
  TabItemDecrypt->GiveFlowFields(Fields);
  return Fields;
}

void TMainFrmForm::Button1Click() {
  TArchiveFlowFields Fields = FlowFields();
  // Runs after success and after a failure, so what the flow had put into the record reaches the
  // encrypt tab either way. The exception then goes on to the caller.
  const auto WriteBack = [&] { TabItemCrypt->TakeFlowOutput(Fields); };
  try {
    ::Button1Click(Fields);
  } catch (...) {
    WriteBack();
    throw;
  }
  WriteBack();
}

// The leading :: picks the free function instead of this method. It works on a temporary record,
// and nothing is written back to the tabs.
void TMainFrmForm::Button2Click() { ::Button2Click(FlowFields()); }
