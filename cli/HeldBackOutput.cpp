/*
 * Gathers the first bytes in FHead while FCheck is set; Release then judges them and passes them
 * on, and later writes go straight to FNext. Without a call to Finish, a short output would stay
 * held and be lost.
 */
#include "cli/HeldBackOutput.h"

#include <algorithm>
#include <utility>

#include "platform/SecureZero.h"

THeldBackOutput::THeldBackOutput(TStream& Next, TOutputCheck Check, std::function<void()> Refuse)
    : TForwardOnlyOutput("THeldBackOutput", "the output"),
      FNext(Next),
      FCheck(std::move(Check)),
      FRefuse(std::move(Refuse)) {
  // Reserved in full, so that filling the head never reallocates and leaves plaintext in a freed
  // buffer.
  FHead.reserve(OutputCheckHeadSize);
}

// The held bytes are plaintext.
THeldBackOutput::~THeldBackOutput() {
  FHead.resize(FHead.capacity());
  platform::SecureZero(FHead.data(), FHead.size());
}

std::int64_t THeldBackOutput::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const auto* Bytes = static_cast<const std::uint8_t*>(Buffer);
  std::int64_t Done = 0;
  if (FCheck) {
    const auto Taken = std::min<std::int64_t>(Count, static_cast<std::int64_t>(OutputCheckHeadSize - FHead.size()));
    FHead.insert(FHead.end(), Bytes, Bytes + Taken);
    Done = Taken;
    if (FHead.size() == OutputCheckHeadSize) Release();
  }
  // With 10 bytes missing from the head, a Count of 25 holds 10, releases the head and forwards
  // the other 15.
  if (Done < Count) FNext.WriteBuffer(Bytes + Done, Count - Done);
  Advance(Count);
  return Count;
}

void THeldBackOutput::Finish() {
  if (FCheck) Release();
}

void THeldBackOutput::Release() {
  // Emptied before judging, so that a Finish after a refusal does not judge again.
  const TOutputCheck Check = std::exchange(FCheck, {});
  if (!Check(FHead)) FRefuse();
  FNext.WriteBuffer(FHead.data(), static_cast<std::int64_t>(FHead.size()));
}
