#include "ui/QtLongWorkRunner.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "ui/MainFrmConsts.h"
#include "ui/QtText.h"

namespace {

constexpr int ProgressSteps = 1000;
constexpr int RefreshMilliseconds = 50;

// What the worker thread and the UI thread share during one run.
struct TWorkState {
  std::atomic<int64_t> Done{0};
  std::atomic<bool> Cancelled{false};
  std::atomic<bool> Finished{false};
  std::exception_ptr Error;  // written by the worker before Finished, read after it
};

// Modal window with a progress bar and "Abbrechen"; closing it also cancels.
class TProgressWindow : public QDialog {
 public:
  TProgressWindow(TWorkState& State, int64_t Total, QWidget* Over) : QDialog(Over), FState(State), FTotal(Total) {
    setObjectName("ProgressWindow");
    setWindowTitle(QStr(SProgressCaption));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumWidth(360);
    auto* Label = new QLabel(QStr(SProgressText), this);
    FBar = new QProgressBar(this);
    FBar->setObjectName("ProgressBar");
    FBar->setRange(0, Total > 0 ? ProgressSteps : 0);  // no total: busy indicator
    FCancel = new QPushButton(QStr(SProgressCancel), this);
    FCancel->setObjectName("ButtonAbbrechen");
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Label);
    Layout->addWidget(FBar);
    Layout->addWidget(FCancel, 0, Qt::AlignRight);
    connect(FCancel, &QPushButton::clicked, this, &TProgressWindow::reject);
  }

  void Refresh() {
    if (FTotal > 0) FBar->setValue(static_cast<int>(std::min<int64_t>(FState.Done, FTotal) * ProgressSteps / FTotal));
  }

  void reject() override {
    FState.Cancelled = true;
    FCancel->setEnabled(false);
  }

 private:
  TWorkState& FState;
  int64_t FTotal;
  QProgressBar* FBar;
  QPushButton* FCancel;
};

// The thread that runs the work: one for the program's whole run, which the process's end takes
// down. A thread that ends runs the destructors of its thread_local objects, Qt's among them, after
// MinGW's emulated thread storage has freed them (GCC 12), which now and then crashes on Windows.
// One job at a time, as the window's long work is modal.
class TWorkThread {
 public:
  static TWorkThread& Get() {
    static auto* Thread = new TWorkThread;  // never destroyed: its thread never ends
    return *Thread;
  }

  // Runs Job on the thread and returns at once.
  void Start(std::function<void()> Job) {
    const std::lock_guard Lock(FMutex);
    FJob = std::move(Job);
    FChanged.notify_all();
  }

  // Waits until the job has returned.
  void Wait() {
    std::unique_lock Lock(FMutex);
    FChanged.wait(Lock, [this] { return !FJob; });
  }

 private:
  TWorkThread() {
    std::thread([this] { Serve(); }).detach();
  }

  [[noreturn]] void Serve() {
    std::unique_lock Lock(FMutex);
    for (;;) {
      FChanged.wait(Lock, [this] { return static_cast<bool>(FJob); });
      Lock.unlock();
      FJob();
      Lock.lock();
      FJob = nullptr;
      FChanged.notify_all();
    }
  }

  std::mutex FMutex;
  std::condition_variable FChanged;
  std::function<void()> FJob;  // set while a job runs
};

}  // namespace

TQtLongWorkRunner::TQtLongWorkRunner(std::chrono::milliseconds ShowDelay) : FShowDelay(ShowDelay) {}

void TQtLongWorkRunner::Run(int64_t Total, const std::function<void(const TWorkProgress&)>& Work) {
  TWorkState State;
  QEventLoop Loop;
  QObject Context;  // receiver of the worker's wake-up; its pending call dies with it
  TWorkThread& Worker = TWorkThread::Get();
  Worker.Start([&] {
    try {
      Work([&State](int64_t Done) {
        State.Done = Done;
        return !State.Cancelled;
      });
    } catch (...) {
      State.Error = std::current_exception();
    }
    State.Finished = true;
    QMetaObject::invokeMethod(
        &Context, [&Loop] { Loop.quit(); }, Qt::QueuedConnection);
  });

  // Until the window shows, the loop serves timers and paint events but holds back user input.
  QTimer::singleShot(FShowDelay, &Context, [&Loop] { Loop.quit(); });
  Loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!State.Finished) {
    TProgressWindow Window(State, Total, QApplication::activeWindow());
    QTimer Refresh;
    QObject::connect(&Refresh, &QTimer::timeout, &Window, &TProgressWindow::Refresh);
    Refresh.start(RefreshMilliseconds);
    Window.Refresh();
    Window.show();
    Loop.exec();
  }
  Worker.Wait();
  if (State.Error) std::rethrow_exception(State.Error);
}

void TQtLongWorkRunner::CallOnUiThread(const std::function<void()>& Call) {
  QCoreApplication* Application = QCoreApplication::instance();
  if (QThread::currentThread() == Application->thread())
    Call();
  else
    QMetaObject::invokeMethod(Application, Call, Qt::BlockingQueuedConnection);
}
