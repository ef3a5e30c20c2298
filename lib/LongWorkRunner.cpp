/*
 * Keeps the current runner in a function-local static, built on first use, so there is one even
 * before any was set; the reference handed out stays good only while that runner is held.
 */
#include "lib/LongWorkRunner.h"

namespace {

class TInlineWorkRunner : public ILongWorkRunner {
 public:
  void Run(int64_t, const std::function<void(const TWorkProgress&)>& Work) override {
    Work([](int64_t) { return true; });
  }
};

std::shared_ptr<ILongWorkRunner>& CurrentRunner() {
  static std::shared_ptr<ILongWorkRunner> Runner = std::make_shared<TInlineWorkRunner>();
  return Runner;
}

}  // namespace

void SetLongWorkRunner(std::shared_ptr<ILongWorkRunner> Runner) {
  CurrentRunner() = Runner ? std::move(Runner) : std::make_shared<TInlineWorkRunner>();
}

ILongWorkRunner& LongWorkRunner() { return *CurrentRunner(); }
