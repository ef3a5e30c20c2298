#pragma once
#include <utility>

// Runs its action when the scope ends, also on an exception.
template <typename Action>
class TFinally {
 public:
  explicit TFinally(Action Run) : FRun(std::move(Run)) {}
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;
  ~TFinally() { FRun(); }

 private:
  Action FRun;
};
