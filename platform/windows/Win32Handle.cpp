/*
 * Converts between CRT descriptors and Win32 handles and limits the size of a single transfer.
 */
#include "platform/windows/Win32Handle.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>

namespace platform {
namespace {

// 1 GiB fits a DWORD, so the cast in TransferSize cuts nothing off.
constexpr std::int64_t MaxTransfer = std::int64_t{1} << 30;

}  // namespace

int DescriptorOf(HANDLE Handle) noexcept {
  const int Descriptor = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(Handle), _O_BINARY);
  // The descriptor would have owned the handle; without one, nobody else closes it.
  if (Descriptor < 0) CloseHandle(Handle);
  return Descriptor;
}

HANDLE HandleOf(int Descriptor) noexcept { return reinterpret_cast<HANDLE>(::_get_osfhandle(Descriptor)); }

DWORD TransferSize(std::int64_t Left) noexcept { return static_cast<DWORD>(std::min(Left, MaxTransfer)); }

}  // namespace platform
