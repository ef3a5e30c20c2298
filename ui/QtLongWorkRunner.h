#pragma once

#include <chrono>

#include "lib/LongWorkRunner.h"

// Runs the work on a worker thread while the calling (UI) thread keeps its event loop running.
// When the work takes longer than ShowDelay, a modal progress window with an "Abbrechen" button
// appears; pressing it (or closing the window) makes the progress callback return false.
// Until the window shows, user input is held back so that nothing starts a second operation.
class TQtLongWorkRunner : public ILongWorkRunner {
 public:
  explicit TQtLongWorkRunner(std::chrono::milliseconds ShowDelay = std::chrono::milliseconds(300));
  void Run(int64_t Total, const std::function<void(const TWorkProgress&)>& Work) override;
  // Hands Call to the application's thread, whose event loop Run keeps going, and waits for it.
  void CallOnUiThread(const std::function<void()>& Call) override;

 private:
  std::chrono::milliseconds FShowDelay;
};
