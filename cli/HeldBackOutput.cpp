#include "cli/HeldBackOutput.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/SecureZero.h"

THeldBackOutput::THeldBackOutput(TStream& Next, TOutputCheck Check, std::function<void()> Refuse)
    : FNext(Next), FCheck(std::move(Check)), FRefuse(std::move(Refuse)) {
  FHead.reserve(OutputCheckHeadSize);
}

// The held bytes are plaintext.
THeldBackOutput::~THeldBackOutput() {
  FHead.resize(FHead.capacity());
  platform::SecureZero(FHead.data(), FHead.size());
}

std::int64_t THeldBackOutput::Read(void*, std::int64_t) { Unsupported("read"); }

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
  if (Done < Count) FNext.WriteBuffer(Bytes + Done, Count - Done);
  FPosition += Count;
  return Count;
}

void THeldBackOutput::Finish() {
  if (FCheck) Release();
}

void THeldBackOutput::Release() {
  const TOutputCheck Check = std::exchange(FCheck, {});
  if (!Check(FHead)) FRefuse();
  FNext.WriteBuffer(FHead.data(), static_cast<std::int64_t>(FHead.size()));
}

std::int64_t THeldBackOutput::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  if (Offset != (Origin == TSeekOrigin::soBeginning ? FPosition : 0)) Unsupported("seek in");
  return FPosition;
}

void THeldBackOutput::SetSize(std::int64_t) { Unsupported("set the size of"); }

void THeldBackOutput::Unsupported(const char* Operation) {
  throw std::logic_error(std::string("THeldBackOutput - cannot ") + Operation + " the output");
}
