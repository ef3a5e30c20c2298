// The main window's start-up, tabs, focus, keys, commands "Neu" and "Schliessen", clipboard and hints.
#include <QAction>
#include <QClipboard>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include "MainFrmTestKit.h"
#include "lib/ProgSession.h"
#include "ui/ActionButton.h"
#include "ui/BitmapResource.h"
#include "ui/TabControl.h"

namespace {

// Operates the main window by clicks, keys, wheel turns and pointer events and checks what it
// shows, where the focus goes and what reaches the clipboard. The free functions at the top click
// tab headers, load pictures to compare with and send enter and leave events. The test slots work
// on Form and its controls in Ui. The window opens on the decrypt tab, so tests for the encrypt
// tab switch there first. Some effects, above all focus moves, arrive only through the event loop,
// which is why many checks wait with QTRY macros. The last slot runs the application's own loop
// until the close button ends it.
const QRegularExpression ProposedPassword(QStringLiteral("^[A-Z0-9]{6}$"));

// Clicks the tab's header and lets the deferred focus move arrive.
void ClickTab(const TMainFrmControls& Ui, QWidget* Tab) {
  // A page has the same index in the tab control as its header has in the bar. The page must be
  // shown, since a hidden header has no rectangle to click.
  QTabBar* Bar = Ui.TabControlMain->tabBar();
  QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Ui.TabControlMain->indexOf(Tab)).center());
  QCoreApplication::processEvents();
}

// Returns a QImage because images can be compared pixel by pixel with ==, while QPixmap has no
// such operator.
QImage Picture(std::string_view Name) {
  QPixmap Bitmap;
  LoadBitmapFromResource(Bitmap, Name);
  return Bitmap.toImage();
}

// Delivers the event straight to the control, so neither the real pointer nor the control's
// visibility matters. Any type other than Enter is sent as Leave.
void SendPointer(QWidget* Control, QEvent::Type Type) {
  if (Type == QEvent::Enter) {
    // Enter needs its own event class, which carries positions; one point serves as the local,
    // window and global position.
    QEnterEvent Enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(Control, &Enter);
  } else {
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(Control, &Leave);
  }
}

}  // namespace

class TestMainFrmWindow : public TMainFrmTest {
  Q_OBJECT

 private slots:

  void startsOnTheDecryptTab() {
    QCOMPARE(Form->windowTitle(), QStringLiteral("Datei verschlüsseln und entschlüsseln"));
    QCOMPARE(Form->size(), QSize(680, 440));
    // Equal limits fix the size, so a maximize button would have no use.
    QCOMPARE(Form->minimumSize(), Form->maximumSize());
    QVERIFY(!Form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(Ui.TabControlMain->currentWidget(), Ui.TabItemDecrypt);
    QVERIFY(!Ui.TabControlMain->IsPageShown(Ui.TabItemCryptFiles));
    // The initial focus may arrive only after the window is shown, so this waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditDecryptInputFile);
    // isHidden() asks whether the control itself was hidden; isVisible() would also depend on its
    // parents.
    QVERIFY(Ui.ButtonClipboard->isHidden());
    // One button serves both tabs: its action, and with it text and enabled state, changes with
    // the tab.
    QCOMPARE(Ui.ButtonOK->Action(), Ui.DecryptCmd);
    QCOMPARE(Ui.ButtonOK->text(), QStringLiteral("Entschlüsseln"));
    QVERIFY(!Ui.ButtonOK->isEnabled());
    QCOMPARE(Ui.ButtonCancel->text(), QStringLiteral("Schliessen"));
    QCOMPARE(Ui.ButtonNeu->text(), QStringLiteral("Neu"));
    QCOMPARE(Ui.EditDecryptPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(Ui.EditCryptPassword->echoMode(), QLineEdit::Normal);
    QCOMPARE(Ui.LabelHint->text(), QString());
    QCOMPARE(ProgSession.CryptFileExt, std::u16string(u".crypt"));
    QVERIFY(!Ui.ImageOK->pixmap().isNull());
    QVERIFY(!Ui.ImageNeu->pixmap().isNull());
    QVERIFY(Ui.ImageCancel->pixmap().isNull());
  }

  // Only the generated encryption password starts valid.
  void everyFieldButTheGeneratedPasswordStartsInvalid() {
    // QVERIFY2 prints the row's name, as the line number alone would not tell which field failed.
    for (const char* Row :
         {"CryptInputFile", "CryptOutputFile", "DecryptInputFile", "DecryptPassword", "DecryptOutputFile"})
      QVERIFY2(!ShowsOK(FieldRow(*Form, QString::fromLatin1(Row))), Row);
    QVERIFY(ShowsOK(FieldRow(*Form, QStringLiteral("CryptPassword"))));
    // Both pictures are loaded from the start, including the one that does not show yet.
    QVERIFY(!FieldRow(*Form, QStringLiteral("CryptInputFile")).ImageError->pixmap().isNull());
    QVERIFY(!FieldRow(*Form, QStringLiteral("CryptInputFile")).ImageOK->pixmap().isNull());
  }

  void encryptTabShowsGeneratedPasswordAndDisabledCommand() {
    ClickTab(Ui, Ui.TabItemCrypt);
    QCOMPARE(Ui.TabControlMain->currentWidget(), Ui.TabItemCrypt);
    // Six characters from A to Z and 0 to 9 match. On failure the message shows the text that did
    // not.
    QVERIFY2(ProposedPassword.match(Ui.EditCryptPassword->text()).hasMatch(), qPrintable(Ui.EditCryptPassword->text()));
    QVERIFY(!Ui.ButtonClipboard->isHidden());
    QCOMPARE(Ui.ButtonOK->Action(), Ui.CryptCmd);
    QCOMPARE(Ui.ButtonOK->text(), QStringLiteral("Verschlüsseln"));
    // The password is already valid, but input and output are still empty.
    QVERIFY(!Ui.ButtonOK->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditCryptInputFile);
    QCOMPARE(Ui.ImageOK->pixmap().toImage(), Picture("CRYPT_24"));
    // Going back must also bring back the picture, not just set it on the first change.
    ClickTab(Ui, Ui.TabItemDecrypt);
    QCOMPARE(Ui.ImageOK->pixmap().toImage(), Picture("DECRYPT_24"));
  }

  // The several-files tab stays hidden: no key and no wheel turn reaches it, from either tab.
  void tabNavigationSkipsTheHiddenTab_data() {
    QTest::addColumn<QString>("Way");
    QTest::addColumn<bool>("FromCrypt");
    QTest::addColumn<bool>("ToCrypt");
    // The encrypt tab lies left of the decrypt tab. Left and Right stop at the ends: Right on the
    // decrypt tab stays there. Ctrl+Tab goes round, and with two tabs shown both of its directions
    // lead to the other one.
    const struct {
      const char* Way;
      bool FromDecrypt;  // where a step from the decrypt tab lands: true for the encrypt tab
      bool FromCrypt;    // likewise from the encrypt tab
    } Ways[] = {{"Ctrl+Tab", true, false},
                {"Ctrl+Tab on a button", true, false},
                {"Ctrl+Shift+Tab", true, false},
                {"Right", false, false},
                {"Left", true, true},
                {"wheel towards", false, false},
                {"wheel away", true, true}};
    for (const auto& Step : Ways) {
      // Mind the names: the row's second value is the starting tab, while the struct's FromDecrypt
      // and FromCrypt are results. "Left from decrypt" becomes "Left", false, true: start on
      // decrypt, land on encrypt.
      QTest::addRow("%s from decrypt", Step.Way) << Step.Way << false << Step.FromDecrypt;
      QTest::addRow("%s from encrypt", Step.Way) << Step.Way << true << Step.FromCrypt;
    }
  }
  void tabNavigationSkipsTheHiddenTab() {
    QFETCH(QString, Way);
    QFETCH(bool, FromCrypt);
    QFETCH(bool, ToCrypt);
    if (FromCrypt) ClickTab(Ui, Ui.TabItemCrypt);
    QTabBar* Bar = Ui.TabControlMain->tabBar();
    QWidget* Field = FromCrypt ? Ui.EditCryptInputFile : Ui.EditDecryptInputFile;
    // The click above moves the focus with a delay; a key sent earlier could be overtaken by that
    // move.
    QTRY_COMPARE(QApplication::focusWidget(), Field);
    if (Way == QLatin1String("Ctrl+Tab")) QTest::keyClick(Field, Qt::Key_Tab, Qt::ControlModifier);
    // Here the focus is on a button of the bottom row and not in a field of the tab, and the key
    // must still change tabs.
    if (Way == QLatin1String("Ctrl+Tab on a button")) {
      Ui.ButtonNeu->setFocus(Qt::TabFocusReason);
      QTest::keyClick(Ui.ButtonNeu, Qt::Key_Tab, Qt::ControlModifier);
    }
    // Qt reports Tab with Shift as a key of its own, Key_Backtab.
    if (Way == QLatin1String("Ctrl+Shift+Tab"))
      QTest::keyClick(Field, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    // The arrows go to the tab bar itself; in a field they would move the text cursor.
    if (Way == QLatin1String("Right") || Way == QLatin1String("Left")) {
      Bar->setFocus(Qt::TabFocusReason);
      QTest::keyClick(Bar, Way == QLatin1String("Right") ? Qt::Key_Right : Qt::Key_Left);
    }
    if (Way.startsWith(QLatin1String("wheel"))) {
      const QPoint At = Bar->tabRect(Bar->currentIndex()).center();
      // Qt counts the wheel in eighths of a degree, so 120 is one usual notch of 15 degrees.
      // Positive means away from the user and acts like Left, negative acts like Right.
      QWheelEvent Wheel(At, Bar->mapToGlobal(At), {}, {0, Way == QLatin1String("wheel away") ? 120 : -120},
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(Bar, &Wheel);
    }
    // The cast gives both branches the type that currentWidget() returns, which QCOMPARE needs to
    // match.
    QCOMPARE(Ui.TabControlMain->currentWidget(), ToCrypt ? static_cast<QWidget*>(Ui.TabItemCrypt) : Ui.TabItemDecrypt);
  }

  void returningToATabRestoresFocusWithTextSelected() {
    ClickTab(Ui, Ui.TabItemCrypt);
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditCryptInputFile);
    // Leaves the tab's first field, so that a restored focus can be told from the default one.
    QTest::mouseClick(Ui.EditCryptOutputFile, Qt::LeftButton);
    QTest::keyClicks(Ui.EditCryptOutputFile, QStringLiteral("abc"));
    QCOMPARE(Form->ActiveCryptControl(), Ui.EditCryptOutputFile);
    Ui.ButtonNeu->setFocus(Qt::TabFocusReason);  // a bottom-row button is not remembered
    QCOMPARE(Form->ActiveCryptControl(), Ui.EditCryptOutputFile);

    ClickTab(Ui, Ui.TabItemDecrypt);
    // Each tab remembers its own control: the decrypt tab was not touched and goes to its first
    // field.
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditDecryptInputFile);
    ClickTab(Ui, Ui.TabItemCrypt);
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditCryptOutputFile);
    // The whole text is selected, although the cursor was merely behind it when the tab was left.
    QCOMPARE(Ui.EditCryptOutputFile->selectedText(), QStringLiteral("abc"));
  }

  void deferredFocusArrivesAfterTheRequestingCodeReturned() {
    Form->ThreadSetFocus(Ui.EditDecryptOutputFile);
    // The call only requests the move. The focus must not change before the event loop runs, which
    // the next line lets happen.
    QVERIFY(QApplication::focusWidget() != Ui.EditDecryptOutputFile);
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditDecryptOutputFile);
    // A field focused this way is remembered for its tab just like one that was clicked.
    QCOMPARE(Form->ActiveDecryptControl(), Ui.EditDecryptOutputFile);
  }

  void enterKeyMovesTheFocus_data() {
    QTest::addColumn<QString>("From");
    QTest::addColumn<Qt::KeyboardModifiers>("Modifiers");
    QTest::addColumn<QString>("To");
    QTest::newRow("Enter") << "DecryptInputFile" << Qt::KeyboardModifiers() << "DecryptPassword";
    QTest::newRow("keypad Enter") << "DecryptPassword" << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << "DecryptOutputFile";
    QTest::newRow("Shift+Enter") << "DecryptOutputFile" << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << "DecryptPassword";
  }
  // Enter goes from input to password to output, and Shift reverses the direction.
  void enterKeyMovesTheFocus() {
    QFETCH(QString, From);
    QFETCH(Qt::KeyboardModifiers, Modifiers);
    QFETCH(QString, To);
    TFieldEdit* Start = FieldRow(*Form, From).Edit;
    Start->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Start);
    // Qt has two codes: Key_Return for the main key and Key_Enter for the keypad, which also sets
    // the keypad modifier.
    const Qt::Key Key = Modifiers.testFlag(Qt::KeypadModifier) ? Qt::Key_Enter : Qt::Key_Return;
    QTest::keyClick(Start, Key, Modifiers);
    // No waiting here: this move takes effect while the key is handled, unlike the one by
    // ThreadSetFocus.
    QCOMPARE(QApplication::focusWidget(), FieldRow(*Form, To).Edit);
  }

  void newOnTheEncryptTabRenewsPasswordAndOverwritesClipboard() {
    ClickTab(Ui, Ui.TabItemCrypt);
    Ui.EditCryptInputFile->setText(QStringLiteral("/tmp/a.txt"));
    Ui.EditCryptOutputFile->setText(QStringLiteral("/tmp/b.txt"));
    Ui.EditCryptPassword->setText(QStringLiteral("Geheim123"));
    // Puts the password on the clipboard as if it had been copied before.
    QGuiApplication::clipboard()->setText(QStringLiteral("Geheim123"));
    QTest::mouseClick(Ui.ButtonNeu, Qt::LeftButton);
    QCOMPARE(Ui.EditCryptInputFile->text(), QString());
    QCOMPARE(Ui.EditCryptOutputFile->text(), QString());
    // "Geheim123" has nine characters and small letters, so a match proves that the password was
    // replaced.
    QVERIFY(ProposedPassword.match(Ui.EditCryptPassword->text()).hasMatch());
    // The clipboard gets a single blank in place of the password; it is not emptied.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" "));
    QVERIFY(!ShowsOK(FieldRow(*Form, QStringLiteral("CryptInputFile"))));
    QVERIFY(ShowsOK(FieldRow(*Form, QStringLiteral("CryptPassword"))));
  }

  void newOnTheDecryptTabEmptiesItsFields() {
    Ui.EditDecryptInputFile->setText(QStringLiteral("/tmp/a.txt"));
    Ui.EditDecryptPassword->setText(QStringLiteral("Geheim123"));
    Ui.EditDecryptOutputFile->setText(QStringLiteral("/tmp/b.txt"));
    // Kept for comparison: the command may touch only the active tab, so neither this password nor
    // the clipboard may change.
    const QString CryptPassword = Ui.EditCryptPassword->text();
    QGuiApplication::clipboard()->setText(QStringLiteral("unberührt"));
    QTest::mouseClick(Ui.ButtonNeu, Qt::LeftButton);
    QCOMPARE(Ui.EditDecryptInputFile->text(), QString());
    QCOMPARE(Ui.EditDecryptPassword->text(), QString());
    QCOMPARE(Ui.EditDecryptOutputFile->text(), QString());
    // The paths set above may have left a message about a missing file, which has to go with them.
    QCOMPARE(Ui.LabelStatus->text(), QString());
    QCOMPARE(Ui.EditCryptPassword->text(), CryptPassword);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("unberührt"));
  }

  void copyCommandFollowsThePasswordAndKeepsItsBlanks() {
    ClickTab(Ui, Ui.TabItemCrypt);
    Ui.EditCryptPassword->setFocus(Qt::TabFocusReason);
    // The typed text must replace the generated password. Added to its six characters it would be
    // long enough at once.
    Ui.EditCryptPassword->selectAll();
    QTest::keyClicks(Ui.EditCryptPassword, QStringLiteral("abcde"));
    QVERIFY(!Ui.ButtonClipboard->isEnabled());
    QTest::keyClicks(Ui.EditCryptPassword, QStringLiteral("  "));
    QVERIFY(!Ui.ButtonClipboard->isEnabled());  // blanks do not count
    Ui.EditCryptPassword->setText(QStringLiteral("  abcdef "));
    QTRY_VERIFY(Ui.ButtonClipboard->isEnabled());
    QTest::mouseClick(Ui.ButtonClipboard, Qt::LeftButton);
    // The six letters between the blanks decide whether copying is allowed, but the clipboard gets
    // all nine characters.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("  abcdef "));
  }

  // Where a button has no longer text, the status bar repeats the tool tip, so both columns are
  // equal.
  void hintsShowTheirLongTextInTheStatusBar_data() {
    QTest::addColumn<QString>("Button");
    QTest::addColumn<QString>("ToolTip");
    QTest::addColumn<QString>("StatusText");
    QTest::newRow("encrypt input") << "ButtonCryptInputFile"
                                   << "Datei holen"
                                   << "Datei zum Verschlüsseln auswählen.";
    QTest::newRow("generate") << "ButtonCryptPassword"
                              << "Kennwort generieren"
                              << "Kennwort generieren";
    QTest::newRow("encrypt output") << "ButtonCryptOutputFile"
                                    << "Speichern unter"
                                    << "Verschlüsselte Datei unter einem neuen Namen speichern.";
    QTest::newRow("decrypt input") << "ButtonDecryptInputFile"
                                   << "Datei holen"
                                   << "Datei zum Entschlüsseln auswählen.";
    QTest::newRow("show password") << "ButtonDecryptPassword"
                                   << "Kennwort anzeigen"
                                   << "Kennwort anzeigen";
    QTest::newRow("decrypt output") << "ButtonDecryptOutputFile"
                                    << "Speichern unter"
                                    << "Entschlüsselte Datei unter einem neuen Namen speichern.";
    QTest::newRow("new") << "ButtonNeu"
                         << "Neue angaben"
                         << "Neue angaben";
    QTest::newRow("clipboard") << "ButtonClipboard"
                               << "Kopieren"
                               << "Kennwort in die Zwischenablage kopieren.";
    QTest::newRow("close") << "ButtonCancel"
                           << "Programm schliessen"
                           << "Programm schliessen";
  }
  void hintsShowTheirLongTextInTheStatusBar() {
    QFETCH(QString, Button);
    QFETCH(QString, ToolTip);
    QFETCH(QString, StatusText);
    QWidget* Control = ControlNamed(Button);
    QVERIFY(Control);
    QCOMPARE(Control->toolTip(), ToolTip);
    // The label is hidden while it has no text. Showing it first makes visible that the hint hides
    // it and that leaving brings it back.
    Ui.LabelStatus->show();
    SendPointer(Control, QEvent::Enter);
    QCOMPARE(Ui.LabelHint->text(), StatusText);
    QVERIFY(Ui.LabelStatus->isHidden());
    SendPointer(Control, QEvent::Leave);
    QCOMPARE(Ui.LabelHint->text(), QString());
    QVERIFY(!Ui.LabelStatus->isHidden());
  }

  void pointerOnAFieldShowsTheStatusLabelWhileAHintShows() {
    SendPointer(Ui.ButtonNeu, QEvent::Enter);
    QVERIFY(Ui.LabelStatus->isHidden());
    // No leave event is sent for the button, so its hint is still there when the field brings the
    // status label back. Both then show side by side.
    SendPointer(Ui.EditDecryptInputFile, QEvent::Enter);
    QVERIFY(!Ui.LabelStatus->isHidden());
    QCOMPARE(Ui.LabelHint->text(), QStringLiteral("Neue angaben"));
  }

  // A long name in a message does not run out of the window: the status bar shows it shortened.
  void longStatusTextsAreElided() {
    // The folder with 200 letters does not exist, which gives a message far wider than the window.
    const QString Missing = QStringLiteral("/") + QString(200, QLatin1Char('x')) + QStringLiteral("/Brief.txt");
    Ui.EditDecryptInputFile->setText(Missing);
    QTRY_VERIFY(!Ui.LabelStatus->isHidden());
    // text() keeps the whole message; only ShownText() is shortened.
    QCOMPARE(Ui.LabelStatus->text(), QStringLiteral("Datei \"%1\" existiert nicht!").arg(Missing));
    // The label gets its final place in a later layout pass, hence the waiting.
    QTRY_VERIFY(Ui.LabelStatus->geometry().right() <= Ui.StatusBar->contentsRect().right());
    const QString Shown = Ui.LabelStatus->ShownText();
    // U+2026 is the ellipsis at the end of a shortened text.
    QVERIFY2(Shown.startsWith(QStringLiteral("Datei \"/xxx")) && Shown.endsWith(QChar(0x2026)), qPrintable(Shown));

    // A hint beside it keeps its whole text.
    SendPointer(Ui.ButtonCryptOutputFile, QEvent::Enter);
    // Entering the field directly after the button leaves the hint and shows the status as well,
    // so the two have to share the width.
    SendPointer(Ui.EditDecryptInputFile, QEvent::Enter);
    QVERIFY(!Ui.LabelStatus->isHidden());
    QTRY_COMPARE(Ui.LabelHint->ShownText(), QStringLiteral("Verschlüsselte Datei unter einem neuen Namen speichern."));
    QVERIFY(Ui.LabelStatus->ShownText().endsWith(QChar(0x2026)));
  }

  // The explanation of a refused password is longer than the status bar: the status bar and the
  // field's error picture show it whole as their tool tips.
  void shortenedStatusTextsShowWholeAsToolTips() {
    ClickTab(Ui, Ui.TabItemCrypt);
    Ui.EditCryptPassword->setFocus(Qt::TabFocusReason);
    Ui.EditCryptPassword->setText(QString(17, QChar(0x0416)));  // Cyrillic: lossy past 16 characters
    const QString Reason = Ui.LabelStatus->text();
    QVERIFY2(Reason.endsWith(QStringLiteral("sonst öffnen auch andere Kennwörter die Datei.")), qPrintable(Reason));
    // Makes sure the text really is shortened; otherwise the tool tip would prove nothing.
    QTRY_VERIFY(Ui.LabelStatus->ShownText() != Reason);
    // Asks for the tool tip directly instead of resting the pointer on the label until it appears.
    QHelpEvent Help(QEvent::ToolTip, QPoint(2, 2), Ui.LabelStatus->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Ui.LabelStatus, &Help);
    QTRY_COMPARE(QToolTip::text(), Reason);
    QCOMPARE(Ui.ImageCryptPasswordError->toolTip(), Reason);
    // Eleven characters, so the check for longer passwords does not apply. With the error gone,
    // its explanation must leave the picture too.
    Ui.EditCryptPassword->setText(QStringLiteral("Gültig-2026"));
    QCOMPARE(Ui.ImageCryptPasswordError->toolTip(), QString());
  }

  void decryptionPasswordShowsOnlyWhileItsButtonIsHeld() {
    QCOMPARE(Ui.ButtonDecryptPassword->icon().pixmap(QSize(20, 20)).toImage(), Picture("EYE_20"));
    // Press and release are sent separately so that the state in between can be checked.
    QTest::mousePress(Ui.ButtonDecryptPassword, Qt::LeftButton);
    QCOMPARE(Ui.EditDecryptPassword->echoMode(), QLineEdit::Normal);
    QTest::mouseRelease(Ui.ButtonDecryptPassword, Qt::LeftButton);
    QCOMPARE(Ui.EditDecryptPassword->echoMode(), QLineEdit::Password);
    // Without focus of its own the button does not take it from the password field when pressed.
    QCOMPARE(Ui.ButtonDecryptPassword->focusPolicy(), Qt::NoFocus);
  }

  void closeEndsTheProgramWithoutAsking() {
    // The click waits in the queue until exec() below runs; made earlier, it would find no loop to
    // end.
    QTimer::singleShot(0, Form.get(), [this] { QTest::mouseClick(Ui.ButtonCancel, Qt::LeftButton); });
    // A limit of five seconds: if a question or anything else kept the window open, the loop ends
    // with 1 and the comparison fails instead of hanging.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
  }

 private:
  // The data rows name their button as text, and this table finds the control for it. A new row
  // needs an entry here too. As a private method and not a slot, it is not run as a test.
  QWidget* ControlNamed(const QString& Name) const {
    const std::pair<const char*, QWidget*> Controls[] = {{"ButtonCryptInputFile", Ui.ButtonCryptInputFile},
                                                         {"ButtonCryptPassword", Ui.ButtonCryptPassword},
                                                         {"ButtonCryptOutputFile", Ui.ButtonCryptOutputFile},
                                                         {"ButtonDecryptInputFile", Ui.ButtonDecryptInputFile},
                                                         {"ButtonDecryptPassword", Ui.ButtonDecryptPassword},
                                                         {"ButtonDecryptOutputFile", Ui.ButtonDecryptOutputFile},
                                                         {"ButtonNeu", Ui.ButtonNeu},
                                                         {"ButtonClipboard", Ui.ButtonClipboard},
                                                         {"ButtonCancel", Ui.ButtonCancel}};
    for (const auto& [ControlName, Control] : Controls)
      if (Name == QLatin1String(ControlName)) return Control;
    // An unknown name ends here; the caller checks for null before it uses the control.
    return nullptr;
  }
};

QTEST_MAIN(TestMainFrmWindow)
#include "test_mainfrm_window.moc"
