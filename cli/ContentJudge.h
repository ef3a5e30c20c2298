#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <thread>

#include "lib/content/OutputPlausibility.h"

// JudgeOutput from the content module, which is loaded with the content-type database and Qt only
// when a decryption is judged, so that every other command starts without them. Throws TCliError
// when the module cannot be loaded.
TOutputJudgement JudgeOutputOnDemand(std::span<const std::uint8_t> Head, std::u16string_view OutputName);

// Loads the content module on a thread of its own while a decryption runs, so that its judgement
// finds it loaded; joined when it goes. A failure to load shows when the judgement asks.
class TContentJudgePreload {
 public:
  TContentJudgePreload();
  ~TContentJudgePreload();
  TContentJudgePreload(const TContentJudgePreload&) = delete;
  TContentJudgePreload& operator=(const TContentJudgePreload&) = delete;

 private:
  std::thread FLoading;
};
