// The Qt long-work runner: work on a worker thread, a progress window with "Abbrechen",
// exceptions handed back, and the UI thread's event loop running meanwhile.
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "QtTestBase.h"
#include "ui/QtLongWorkRunner.h"

using namespace std::chrono_literals;

namespace {

QWidget* ProgressWindow() {
  for (QWidget* Widget : QApplication::topLevelWidgets())
    if (Widget->objectName() == "ProgressWindow" && Widget->isVisible()) return Widget;
  return nullptr;
}

}  // namespace

class TestQtLongWorkRunner : public TQtTestBase {
  Q_OBJECT

 private slots:
  void CancelMakesProgressReturnFalse() {
    TQtLongWorkRunner Runner(20ms);
    int BarValue = -1;
    QString ButtonText;
    QTimer Drive;  // plays the user: waits for the window, reads it, presses "Abbrechen"
    connect(&Drive, &QTimer::timeout, [&] {
      QWidget* Window = ProgressWindow();
      if (!Window) return;
      auto* Bar = Window->findChild<QProgressBar*>("ProgressBar");
      auto* Cancel = Window->findChild<QPushButton*>("ButtonAbbrechen");
      if (!Bar || !Cancel || Bar->value() == 0) return;
      Drive.stop();
      BarValue = Bar->value();
      ButtonText = Cancel->text();
      QTest::mouseClick(Cancel, Qt::LeftButton);
    });
    Drive.start(5);

    std::atomic<bool> SawCancel{false};
    Runner.Run(4000, [&](const TWorkProgress& Progress) {
      if (!Progress(1000)) return;
      const auto Deadline = std::chrono::steady_clock::now() + 10s;
      while (std::chrono::steady_clock::now() < Deadline) {
        if (!Progress(1000)) {
          SawCancel = true;
          return;
        }
        std::this_thread::sleep_for(2ms);
      }
    });
    QVERIFY(SawCancel);
    QCOMPARE(BarValue, 250);  // 1000 of 4000, in steps of a thousandth
    QCOMPARE(ButtonText, QString("Abbrechen"));
    QVERIFY(!ProgressWindow());
  }

  void QuickWorkShowsNoWindow() {
    TQtLongWorkRunner Runner(1000ms);
    bool Shown = false;
    QTimer Watch;
    connect(&Watch, &QTimer::timeout, [&] { Shown = Shown || ProgressWindow(); });
    Watch.start(1);
    bool Completed = false;
    Runner.Run(10, [&](const TWorkProgress& Progress) { Completed = Progress(10); });
    QVERIFY(Completed);
    QVERIFY(!Shown);
  }

  void ExceptionIsRethrownOnTheCallingThread() {
    for (auto Delay : {0ms, 1000ms}) {  // thrown after and before the window shows
      TQtLongWorkRunner Runner(Delay);
      std::thread::id WorkThread;
      try {
        Runner.Run(0, [&](const TWorkProgress&) {
          WorkThread = std::this_thread::get_id();
          std::this_thread::sleep_for(30ms);
          throw std::runtime_error("TSimpleCodec.EncryptFile - Datei nicht lesbar");
        });
        QFAIL("no exception");
      } catch (const std::runtime_error& E) {
        QCOMPARE(QString(E.what()), QString("TSimpleCodec.EncryptFile - Datei nicht lesbar"));
      }
      QVERIFY(WorkThread != std::this_thread::get_id());
      QVERIFY(!ProgressWindow());
    }
  }

  void EventLoopKeepsRunning() {
    TQtLongWorkRunner Runner(1000ms);
    std::atomic<int> Ticks{0};
    QTimer Ticker;
    connect(&Ticker, &QTimer::timeout, [&] { ++Ticks; });
    Ticker.start(1);
    // The work ends only once the UI thread has served its timer several times.
    Runner.Run(0, [&](const TWorkProgress&) {
      const auto Deadline = std::chrono::steady_clock::now() + 10s;
      while (Ticks < 5 && std::chrono::steady_clock::now() < Deadline) std::this_thread::sleep_for(1ms);
    });
    QVERIFY(Ticks >= 5);
  }
};

QTEST_MAIN(TestQtLongWorkRunner)
#include "test_qt_long_work_runner.moc"
