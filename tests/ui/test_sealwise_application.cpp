// The application object: an exception escaping a handler is shown as an error and the program
// goes on; Qt's own texts are German.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ModalDriver.h"
#include "QtTestBase.h"
#include "lib/MessageDialogService.h"
#include "platform/ExclusiveFile.h"
#include "ui/QtLongWorkRunner.h"
#include "ui/QtMessageDialogService.h"
#include "ui/SealwiseApplication.h"

namespace {

// Stands in for the real dialog service: it stores each request and answers at once with mrOk, so
// no test waits on an open window and the texts can be compared afterwards.
class TRecordingDialogs : public IMessageDialogService {
 public:
  struct TShown {
    QString Text;
    TMsgDlgType DlgType;
    TMsgDlgButtons Buttons;
  };
  std::vector<TShown> Shown;

  void MessageDialog(const std::u16string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn,
                     const TDialogCloseProc& CloseProc) override {
    Shown.push_back({QString::fromStdU16String(Text), DlgType, Buttons});
    if (CloseProc) CloseProc(mrOk);
  }
};

}  // namespace

class TestSealwiseApplication : public TQtTestBase {
  Q_OBJECT

  std::shared_ptr<TRecordingDialogs> FDialogs;

 private slots:
  // QtTest runs this once, before the first init(), while the services are still those in place
  // after main() built the application. Moved into a test, the first check would meet the recorder
  // instead.
  void initTestCase() {
    QVERIFY(dynamic_cast<TQtMessageDialogService*>(&MessageDialogService()));
    QVERIFY(dynamic_cast<TQtLongWorkRunner*>(&LongWorkRunner()));
  }

  // Runs before each test, so each one starts with an empty list and may compare absolute counts.
  void init() {
    FDialogs = std::make_shared<TRecordingDialogs>();
    SetMessageDialogService(FDialogs);
  }

  void ExceptionInAClickIsShownAndTheProgramGoesOn() {
    QPushButton Button("Verschlüsseln");
    int Clicks = 0;
    connect(&Button, &QPushButton::clicked, [&] {
      // Only the first click throws; the second must get through to show that the connection still
      // works.
      if (++Clicks == 1) throw std::runtime_error("Datei »ä.txt« kann nicht geöffnet werden");
    });
    Button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Button));
    QTest::mouseClick(&Button, Qt::LeftButton);
    QCOMPARE(FDialogs->Shown.size(), std::size_t(1));
    QCOMPARE(FDialogs->Shown[0].Text, QString("Datei »ä.txt« kann nicht geöffnet werden"));
    QVERIFY(FDialogs->Shown[0].DlgType == TMsgDlgType::mtError);
    QVERIFY(FDialogs->Shown[0].Buttons == TMsgDlgButtons{TMsgDlgBtn::mbOK});
    QVERIFY(!Button.isDown());  // the button's state is not left half-way
    // The second click raises Clicks to 2 without throwing, so the list still holds just the one
    // entry of the first click.
    QTest::mouseClick(&Button, Qt::LeftButton);
    QCOMPARE(Clicks, 2);
    QCOMPARE(FDialogs->Shown.size(), std::size_t(1));
  }

  void ExceptionInAQueuedCallIsShown() {
    bool After = false;
    // An int is no std::exception and carries no message, so the fixed text for unknown errors is
    // expected.
    QTimer::singleShot(0, this, [] { throw 42; });
    // Due after the throwing timer; that it still fires shows that the event loop survived the
    // exception.
    QTimer::singleShot(5, this, [&] { After = true; });
    QTRY_VERIFY(After);
    QCOMPARE(FDialogs->Shown.size(), std::size_t(1));
    QCOMPARE(FDialogs->Shown[0].Text, QString("Unbekannter Fehler."));
  }

  void ErrorDialogOfTheQtServiceIsGerman() {
    // Replaces the recorder for this test only, because init() sets a new one before the next.
    SetMessageDialogService(std::make_shared<TQtMessageDialogService>());
    QString Caption, Text;
    // Registered before the throw so that the box finds its driver. A failing QVERIFY in here
    // leaves only the lambda, not the test.
    WhenModalShown([&](QWidget* Modal) {
      auto* Box = qobject_cast<QMessageBox*>(Modal);
      QVERIFY(Box);
      Caption = Box->windowTitle();
      Text = Box->text();
      QTest::keyClick(Box, Qt::Key_Return);
    });
    bool After = false;
    QTimer::singleShot(0, this, [] { throw std::runtime_error("TSimpleCodec.Begin_EncryptMemory - Wrong mode."); });
    QTimer::singleShot(5, this, [&] { After = true; });
    QTRY_VERIFY(After);
    // After tells only that the second timer ran, not that the box has been read, so the caption
    // is awaited as well.
    QTRY_COMPARE(Caption, QString("Fehler"));
    QCOMPARE(Text, QString("TSimpleCodec.Begin_EncryptMemory - Wrong mode."));
  }

  void EveryWindowCarriesTheEmblem() {
    // A widget without an icon of its own shows the application's window icon, so a plain one is
    // enough here.
    QWidget Window;
    QCOMPARE(Window.windowIcon().availableSizes(), QList<QSize>{QSize(256, 256)});
  }

  // main() starts the application under the C locale.
  void QtTextsAndTheSystemsWordsAreGerman() {
    // Without a matching translation, translate() returns the English source text, so the German
    // word shows that one is installed.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QString("Öffnen"));
    QCOMPARE(QLocale().language(), QLocale::German);
    // German groups thousands with a point and marks decimals with a comma: 1234.5 becomes
    // 1.234,5.
    QCOMPARE(QLocale().toString(1234.5, 'f', 1), QString("1.234,5"));
    QCOMPARE(QString::fromStdString(platform::FileErrorText(EACCES)), QString("Zugriff verweigert."));
  }
};

// The environment is set before the application is built, because Qt reads the locale from it. App
// is declared before Test and so outlives it.
int main(int argc, char** argv) {
  qputenv("LC_ALL", "C");
  qputenv("LANGUAGE", "");
  TSealwiseApplication App(argc, argv);
  TestSealwiseApplication Test;
  return QTest::qExec(&Test, argc, argv);
}
#include "test_sealwise_application.moc"
