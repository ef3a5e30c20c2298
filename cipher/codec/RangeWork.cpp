/*
 * Hands out ranges to worker threads and gathers their progress and failures for the thread that
 * waits. Workers call Take and Done in a loop between Join and Leave, while ReportProgress sleeps
 * until the byte count grows or the last worker has left. Taking and stopping use atomics; the
 * counts and the first failure are kept under the lock.
 */
#include "cipher/codec/RangeWork.h"

#include <algorithm>

bool TRangeWork::Take(std::int64_t& From, std::int64_t& Bytes) {
  if (FStop) return false;
  // The atomic increment gives each caller a different range without the lock.
  From = FNextRange++ * FPlan.RangeBytes;
  if (From >= FBodyBytes) return false;
  Bytes = std::min(FPlan.RangeBytes, FBodyBytes - From);
  return true;
}

void TRangeWork::Done(std::int64_t Bytes) {
  std::lock_guard<std::mutex> Guard(FLock);
  FDone += Bytes;
  FChanged.notify_all();
}

void TRangeWork::Fail(std::exception_ptr Error) {
  std::lock_guard<std::mutex> Guard(FLock);
  // Later failures are dropped, so a short input and an exception are never both recorded.
  if (!FFailure && !FInputShort) {
    FInputShort = !Error;
    FFailure = std::move(Error);
  }
  FStop = true;
  FChanged.notify_all();
}

void TRangeWork::Join() {
  std::lock_guard<std::mutex> Guard(FLock);
  ++FRunning;
}

void TRangeWork::Leave() {
  std::lock_guard<std::mutex> Guard(FLock);
  --FRunning;
  FChanged.notify_all();
}

bool TRangeWork::ReportProgress(const TProgress& Progress) {
  std::unique_lock<std::mutex> Lock(FLock);
  std::int64_t Reported = 0;
  bool Stopped = false;
  while (FRunning > 0) {
    FChanged.wait(Lock, [&] { return FRunning == 0 || FDone != Reported; });
    if (FDone == Reported) continue;
    Reported = FDone;
    if (Stopped || FStop) continue;
    // Progress runs unlocked so that workers can go on reporting, and because Fail below takes the
    // same lock.
    Lock.unlock();
    try {
      Stopped = !Progress(Reported);
    } catch (...) {
      Fail(std::current_exception());
    }
    // Workers notice this only at their next Take, so the loop goes on until they have left.
    if (Stopped) FStop = true;
    Lock.lock();
  }
  return Stopped;
}

void TRangeWork::RethrowFailure() const {
  if (FFailure) std::rethrow_exception(FFailure);
}
