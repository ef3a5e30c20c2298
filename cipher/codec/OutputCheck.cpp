#include "cipher/codec/OutputCheck.h"

#include <array>
#include <cerrno>

#include "cipher/stream/FileErrorMessage.h"
#include "cipher/stream/OpenFile.h"
#include "platform/PositionalIo.h"
#include "platform/SecureZero.h"

bool OutputCheckPasses(const TOutputCheck& Check, const TOpenFile& Output) {
  if (!Check) return true;
  std::array<std::uint8_t, OutputCheckHeadSize> Head{};
  const std::int64_t Got = platform::ReadAt(Output.Handle, Head.data(), Head.size(), 0);
  if (Got < 0) RaiseReadError(Output.Name, errno);
  const bool Passes = Check({Head.data(), static_cast<std::size_t>(Got)});
  platform::SecureZero(Head.data(), Head.size());
  return Passes;
}
