#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// Reports the amount of work done so far; a false result tells the work that the user cancelled.
using TWorkProgress = std::function<bool(int64_t Done)>;

class ILongWorkRunner {
 public:
  virtual ~ILongWorkRunner() = default;
  // Runs Work (Total is the expected amount, 0 when unknown) and returns only when it has
  // ended; an exception of Work is rethrown to the caller.
  virtual void Run(int64_t Total, const std::function<void(const TWorkProgress&)>& Work) = 0;
  // From inside Work: runs Call on the thread that called Run (where dialogs belong) and returns
  // when it has ended. A runner that runs Work on that thread calls it right away.
  virtual void CallOnUiThread(const std::function<void()>& Call) { Call(); }
};

// The process-wide runner. The default runs the work inline and never cancels; null restores it.
void SetLongWorkRunner(std::shared_ptr<ILongWorkRunner> Runner);
ILongWorkRunner& LongWorkRunner();
