/*
 * Reads the beginning of an output back from its file and lets a caller's function accept or
 * refuse it.
 */
#include "cipher/codec/OutputCheck.h"

#include <array>

#include "cipher/stream/FileErrorMessage.h"
#include "cipher/stream/OpenFile.h"
#include "platform/PositionalIo.h"
#include "platform/SecureZero.h"

bool OutputCheckPasses(const TOutputCheck& Check, const TOpenFile& Output) {
  if (!Check) return true;
  std::array<std::uint8_t, OutputCheckHeadSize> Head{};
  const platform::TIoResult Got = platform::ReadAt(Output.Handle, Head.data(), Head.size(), 0);
  if (Got.Error != 0) RaiseReadError(Output.Name, Got.Error);
  // An output shorter than the buffer gives a span of just the bytes read, so the zero fill is not
  // judged.
  const bool Passes = Check({Head.data(), static_cast<std::size_t>(Got.Value)});
  platform::SecureZero(Head.data(), Head.size());
  return Passes;
}
