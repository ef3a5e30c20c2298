#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>

#include "cipher/codec/RangePlan.h"

// What the workers of one ranged decryption share with the operation's thread: the next range to
// take, the bytes done, and how the work ended.
class TRangeWork {
 public:
  using TProgress = std::function<bool(std::int64_t Done)>;

  TRangeWork(const TRangePlan& Plan, std::int64_t BodyBytes) : FPlan(Plan), FBodyBytes(BodyBytes) {}

  const TRangePlan& Plan() const { return FPlan; }
  // The next range not taken yet: false when there is none or the work stops.
  bool Take(std::int64_t& From, std::int64_t& Bytes);
  void Done(std::int64_t Bytes);
  // The first failure is kept and stops the work; Error null: the input ended early.
  void Fail(std::exception_ptr Error);
  void Stop() { FStop = true; }

  void Join();
  void Leave();
  // On the operation's thread until every worker has left: Progress with the bytes done each time
  // they grew, until it gives false or raises. Returns whether it stopped the work.
  bool ReportProgress(const TProgress& Progress);

  bool InputShort() const { return FInputShort; }
  // Raises the first failure of a worker or of Progress.
  void RethrowFailure() const;

 private:
  const TRangePlan FPlan;
  const std::int64_t FBodyBytes;
  std::atomic<std::int64_t> FNextRange{0};
  std::atomic<bool> FStop{false};

  std::mutex FLock;
  std::condition_variable FChanged;
  std::int64_t FDone = 0;
  unsigned FRunning = 0;
  bool FInputShort = false;
  std::exception_ptr FFailure;
};
