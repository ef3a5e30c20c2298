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

const QRegularExpression ProposedPassword(QStringLiteral("^[A-Z0-9]{6}$"));

// Clicks the tab's header and lets the deferred focus move arrive.
void ClickTab(TMainFrmForm& Form, QWidget* Tab) {
  QTabBar* Bar = Form.TabControlMain->tabBar();
  QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Form.TabControlMain->indexOf(Tab)).center());
  QCoreApplication::processEvents();
}

QImage Picture(std::string_view Name) {
  QPixmap Bitmap;
  LoadBitmapFromResource(Bitmap, Name);
  return Bitmap.toImage();
}

void SendPointer(QWidget* Control, QEvent::Type Type) {
  if (Type == QEvent::Enter) {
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
    QCOMPARE(Form->minimumSize(), Form->maximumSize());
    QVERIFY(!Form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(Form->TabControlMain->currentWidget(), Form->TabItemDecrypt);
    QVERIFY(!Form->TabControlMain->IsPageShown(Form->TabItemCryptFiles));
    QTRY_COMPARE(QApplication::focusWidget(), Form->EditDecryptInputFile);
    QVERIFY(Form->ButtonClipboard->isHidden());
    QCOMPARE(Form->ButtonOK->Action(), Form->DecryptCmd);
    QCOMPARE(Form->ButtonOK->text(), QStringLiteral("Entschlüsseln"));
    QVERIFY(!Form->ButtonOK->isEnabled());
    QCOMPARE(Form->ButtonCancel->text(), QStringLiteral("Schliessen"));
    QCOMPARE(Form->ButtonNeu->text(), QStringLiteral("Neu"));
    QCOMPARE(Form->EditDecryptPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(Form->EditCryptPassword->echoMode(), QLineEdit::Normal);
    QCOMPARE(Form->LabelHint->text(), QString());
    QCOMPARE(ProgSession.CryptFileExt, std::u16string(u".crypt"));
    QVERIFY(!Form->ImageOK->pixmap().isNull());
    QVERIFY(!Form->ImageNeu->pixmap().isNull());
    QVERIFY(Form->ImageCancel->pixmap().isNull());
  }

  // Only the generated encryption password starts valid.
  void everyFieldButTheGeneratedPasswordStartsInvalid() {
    for (const char* Row :
         {"CryptInputFile", "CryptOutputFile", "DecryptInputFile", "DecryptPassword", "DecryptOutputFile"})
      QVERIFY2(!ShowsOK(FieldRow(*Form, QString::fromLatin1(Row))), Row);
    QVERIFY(ShowsOK(FieldRow(*Form, QStringLiteral("CryptPassword"))));
    QVERIFY(!FieldRow(*Form, QStringLiteral("CryptInputFile")).ImageError->pixmap().isNull());
    QVERIFY(!FieldRow(*Form, QStringLiteral("CryptInputFile")).ImageOK->pixmap().isNull());
  }

  void encryptTabShowsGeneratedPasswordAndDisabledCommand() {
    ClickTab(*Form, Form->TabItemCrypt);
    QCOMPARE(Form->TabControlMain->currentWidget(), Form->TabItemCrypt);
    QVERIFY2(ProposedPassword.match(Form->EditCryptPassword->text()).hasMatch(),
             qPrintable(Form->EditCryptPassword->text()));
    QVERIFY(!Form->ButtonClipboard->isHidden());
    QCOMPARE(Form->ButtonOK->Action(), Form->CryptCmd);
    QCOMPARE(Form->ButtonOK->text(), QStringLiteral("Verschlüsseln"));
    QVERIFY(!Form->ButtonOK->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), Form->EditCryptInputFile);
    QCOMPARE(Form->ImageOK->pixmap().toImage(), Picture("CRYPT_24"));
    ClickTab(*Form, Form->TabItemDecrypt);
    QCOMPARE(Form->ImageOK->pixmap().toImage(), Picture("DECRYPT_24"));
  }

  // The several-files tab stays hidden: no key and no wheel turn reaches it, from either tab.
  void tabNavigationSkipsTheHiddenTab_data() {
    QTest::addColumn<QString>("Way");
    QTest::addColumn<bool>("FromCrypt");
    QTest::addColumn<bool>("ToCrypt");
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
      QTest::addRow("%s from decrypt", Step.Way) << Step.Way << false << Step.FromDecrypt;
      QTest::addRow("%s from encrypt", Step.Way) << Step.Way << true << Step.FromCrypt;
    }
  }
  void tabNavigationSkipsTheHiddenTab() {
    QFETCH(QString, Way);
    QFETCH(bool, FromCrypt);
    QFETCH(bool, ToCrypt);
    if (FromCrypt) ClickTab(*Form, Form->TabItemCrypt);
    QTabBar* Bar = Form->TabControlMain->tabBar();
    QWidget* Field = FromCrypt ? Form->EditCryptInputFile : Form->EditDecryptInputFile;
    QTRY_COMPARE(QApplication::focusWidget(), Field);
    if (Way == QLatin1String("Ctrl+Tab")) QTest::keyClick(Field, Qt::Key_Tab, Qt::ControlModifier);
    if (Way == QLatin1String("Ctrl+Tab on a button")) {
      Form->ButtonNeu->setFocus(Qt::TabFocusReason);
      QTest::keyClick(Form->ButtonNeu, Qt::Key_Tab, Qt::ControlModifier);
    }
    if (Way == QLatin1String("Ctrl+Shift+Tab"))
      QTest::keyClick(Field, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    if (Way == QLatin1String("Right") || Way == QLatin1String("Left")) {
      Bar->setFocus(Qt::TabFocusReason);
      QTest::keyClick(Bar, Way == QLatin1String("Right") ? Qt::Key_Right : Qt::Key_Left);
    }
    if (Way.startsWith(QLatin1String("wheel"))) {
      const QPoint At = Bar->tabRect(Bar->currentIndex()).center();
      QWheelEvent Wheel(At, Bar->mapToGlobal(At), {}, {0, Way == QLatin1String("wheel away") ? 120 : -120},
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(Bar, &Wheel);
    }
    QCOMPARE(Form->TabControlMain->currentWidget(), ToCrypt ? Form->TabItemCrypt : Form->TabItemDecrypt);
  }

  void returningToATabRestoresFocusWithTextSelected() {
    ClickTab(*Form, Form->TabItemCrypt);
    QTRY_COMPARE(QApplication::focusWidget(), Form->EditCryptInputFile);
    QTest::mouseClick(Form->EditCryptOutputFile, Qt::LeftButton);
    QTest::keyClicks(Form->EditCryptOutputFile, QStringLiteral("abc"));
    QCOMPARE(Form->ActiveCryptControl(), Form->EditCryptOutputFile);
    Form->ButtonNeu->setFocus(Qt::TabFocusReason);  // a bottom-row button is not remembered
    QCOMPARE(Form->ActiveCryptControl(), Form->EditCryptOutputFile);

    ClickTab(*Form, Form->TabItemDecrypt);
    QTRY_COMPARE(QApplication::focusWidget(), Form->EditDecryptInputFile);
    ClickTab(*Form, Form->TabItemCrypt);
    QTRY_COMPARE(QApplication::focusWidget(), Form->EditCryptOutputFile);
    QCOMPARE(Form->EditCryptOutputFile->selectedText(), QStringLiteral("abc"));
  }

  void deferredFocusArrivesAfterTheRequestingCodeReturned() {
    Form->ThreadSetFocus(Form->EditDecryptOutputFile);
    QVERIFY(QApplication::focusWidget() != Form->EditDecryptOutputFile);
    QTRY_COMPARE(QApplication::focusWidget(), Form->EditDecryptOutputFile);
    QCOMPARE(Form->ActiveDecryptControl(), Form->EditDecryptOutputFile);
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
  void enterKeyMovesTheFocus() {
    QFETCH(QString, From);
    QFETCH(Qt::KeyboardModifiers, Modifiers);
    QFETCH(QString, To);
    TFieldEdit* Start = FieldRow(*Form, From).Edit;
    Start->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Start);
    const Qt::Key Key = Modifiers.testFlag(Qt::KeypadModifier) ? Qt::Key_Enter : Qt::Key_Return;
    QTest::keyClick(Start, Key, Modifiers);
    QCOMPARE(QApplication::focusWidget(), FieldRow(*Form, To).Edit);
  }

  void newOnTheEncryptTabRenewsPasswordAndOverwritesClipboard() {
    ClickTab(*Form, Form->TabItemCrypt);
    Form->EditCryptInputFile->setText(QStringLiteral("/tmp/a.txt"));
    Form->EditCryptOutputFile->setText(QStringLiteral("/tmp/b.txt"));
    Form->EditCryptPassword->setText(QStringLiteral("Geheim123"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Geheim123"));
    QTest::mouseClick(Form->ButtonNeu, Qt::LeftButton);
    QCOMPARE(Form->EditCryptInputFile->text(), QString());
    QCOMPARE(Form->EditCryptOutputFile->text(), QString());
    QVERIFY(ProposedPassword.match(Form->EditCryptPassword->text()).hasMatch());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" "));
    QVERIFY(!ShowsOK(FieldRow(*Form, QStringLiteral("CryptInputFile"))));
    QVERIFY(ShowsOK(FieldRow(*Form, QStringLiteral("CryptPassword"))));
  }

  void newOnTheDecryptTabEmptiesItsFields() {
    Form->EditDecryptInputFile->setText(QStringLiteral("/tmp/a.txt"));
    Form->EditDecryptPassword->setText(QStringLiteral("Geheim123"));
    Form->EditDecryptOutputFile->setText(QStringLiteral("/tmp/b.txt"));
    const QString CryptPassword = Form->EditCryptPassword->text();
    QGuiApplication::clipboard()->setText(QStringLiteral("unberührt"));
    QTest::mouseClick(Form->ButtonNeu, Qt::LeftButton);
    QCOMPARE(Form->EditDecryptInputFile->text(), QString());
    QCOMPARE(Form->EditDecryptPassword->text(), QString());
    QCOMPARE(Form->EditDecryptOutputFile->text(), QString());
    QCOMPARE(Form->LabelStatus->text(), QString());
    QCOMPARE(Form->EditCryptPassword->text(), CryptPassword);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("unberührt"));
  }

  void copyCommandFollowsThePasswordAndKeepsItsBlanks() {
    ClickTab(*Form, Form->TabItemCrypt);
    Form->EditCryptPassword->setFocus(Qt::TabFocusReason);
    Form->EditCryptPassword->selectAll();
    QTest::keyClicks(Form->EditCryptPassword, QStringLiteral("abcde"));
    QVERIFY(!Form->ButtonClipboard->isEnabled());
    QTest::keyClicks(Form->EditCryptPassword, QStringLiteral("  "));
    QVERIFY(!Form->ButtonClipboard->isEnabled());  // blanks do not count
    Form->EditCryptPassword->setText(QStringLiteral("  abcdef "));
    QTRY_VERIFY(Form->ButtonClipboard->isEnabled());
    QTest::mouseClick(Form->ButtonClipboard, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("  abcdef "));
  }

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
    Form->LabelStatus->show();
    SendPointer(Control, QEvent::Enter);
    QCOMPARE(Form->LabelHint->text(), StatusText);
    QVERIFY(Form->LabelStatus->isHidden());
    SendPointer(Control, QEvent::Leave);
    QCOMPARE(Form->LabelHint->text(), QString());
    QVERIFY(!Form->LabelStatus->isHidden());
  }

  void pointerOnAFieldShowsTheStatusLabelWhileAHintShows() {
    SendPointer(Form->ButtonNeu, QEvent::Enter);
    QVERIFY(Form->LabelStatus->isHidden());
    SendPointer(Form->EditDecryptInputFile, QEvent::Enter);
    QVERIFY(!Form->LabelStatus->isHidden());
    QCOMPARE(Form->LabelHint->text(), QStringLiteral("Neue angaben"));
  }

  // A long name in a message does not run out of the window: the status bar shows it shortened.
  void longStatusTextsAreElided() {
    const QString Missing = QStringLiteral("/") + QString(200, QLatin1Char('x')) + QStringLiteral("/Brief.txt");
    Form->EditDecryptInputFile->setText(Missing);
    QTRY_VERIFY(!Form->LabelStatus->isHidden());
    QCOMPARE(Form->LabelStatus->text(), QStringLiteral("Datei \"%1\" existiert nicht!").arg(Missing));
    QTRY_VERIFY(Form->LabelStatus->geometry().right() <= Form->StatusBar->contentsRect().right());
    const QString Shown = Form->LabelStatus->ShownText();
    QVERIFY2(Shown.startsWith(QStringLiteral("Datei \"/xxx")) && Shown.endsWith(QChar(0x2026)), qPrintable(Shown));

    // A hint beside it keeps its whole text.
    SendPointer(Form->ButtonCryptOutputFile, QEvent::Enter);
    SendPointer(Form->EditDecryptInputFile, QEvent::Enter);
    QVERIFY(!Form->LabelStatus->isHidden());
    QTRY_COMPARE(Form->LabelHint->ShownText(),
                 QStringLiteral("Verschlüsselte Datei unter einem neuen Namen speichern."));
    QVERIFY(Form->LabelStatus->ShownText().endsWith(QChar(0x2026)));
  }

  // The explanation of a refused password is longer than the status bar: the status bar and the
  // field's error picture show it whole as their tool tips.
  void shortenedStatusTextsShowWholeAsToolTips() {
    ClickTab(*Form, Form->TabItemCrypt);
    Form->EditCryptPassword->setFocus(Qt::TabFocusReason);
    Form->EditCryptPassword->setText(QString(17, QChar(0x0416)));  // Cyrillic: lossy past 16 characters
    const QString Reason = Form->LabelStatus->text();
    QVERIFY2(Reason.endsWith(QStringLiteral("sonst öffnen auch andere Kennwörter die Datei.")), qPrintable(Reason));
    QTRY_VERIFY(Form->LabelStatus->ShownText() != Reason);
    QHelpEvent Help(QEvent::ToolTip, QPoint(2, 2), Form->LabelStatus->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Form->LabelStatus, &Help);
    QTRY_COMPARE(QToolTip::text(), Reason);
    QCOMPARE(Form->ImageCryptPasswordError->toolTip(), Reason);
    Form->EditCryptPassword->setText(QStringLiteral("Gültig-2026"));
    QCOMPARE(Form->ImageCryptPasswordError->toolTip(), QString());
  }

  void decryptionPasswordShowsOnlyWhileItsButtonIsHeld() {
    QCOMPARE(Form->ButtonDecryptPassword->icon().pixmap(QSize(20, 20)).toImage(), Picture("EYE_20"));
    QTest::mousePress(Form->ButtonDecryptPassword, Qt::LeftButton);
    QCOMPARE(Form->EditDecryptPassword->echoMode(), QLineEdit::Normal);
    QTest::mouseRelease(Form->ButtonDecryptPassword, Qt::LeftButton);
    QCOMPARE(Form->EditDecryptPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(Form->ButtonDecryptPassword->focusPolicy(), Qt::NoFocus);
  }

  void closeEndsTheProgramWithoutAsking() {
    QTimer::singleShot(0, Form.get(), [this] { QTest::mouseClick(Form->ButtonCancel, Qt::LeftButton); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
  }

 private:
  QWidget* ControlNamed(const QString& Name) const {
    const std::pair<const char*, QWidget*> Controls[] = {{"ButtonCryptInputFile", Form->ButtonCryptInputFile},
                                                         {"ButtonCryptPassword", Form->ButtonCryptPassword},
                                                         {"ButtonCryptOutputFile", Form->ButtonCryptOutputFile},
                                                         {"ButtonDecryptInputFile", Form->ButtonDecryptInputFile},
                                                         {"ButtonDecryptPassword", Form->ButtonDecryptPassword},
                                                         {"ButtonDecryptOutputFile", Form->ButtonDecryptOutputFile},
                                                         {"ButtonNeu", Form->ButtonNeu},
                                                         {"ButtonClipboard", Form->ButtonClipboard},
                                                         {"ButtonCancel", Form->ButtonCancel}};
    for (const auto& [ControlName, Control] : Controls)
      if (Name == QLatin1String(ControlName)) return Control;
    return nullptr;
  }
};

QTEST_MAIN(TestMainFrmWindow)
#include "test_mainfrm_window.moc"
