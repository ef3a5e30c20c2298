/*
 * Copies the user's SID out of the process token, so that the result outlives both the token and
 * the buffer it was read into.
 */
#include "platform/windows/UserSid.h"

#include <windows.h>

namespace platform {

std::vector<unsigned char> UserSid() {
  HANDLE Token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &Token)) return {};
  DWORD Size = 0;
  // This call has no buffer and is meant to fail: it only reports the size needed.
  GetTokenInformation(Token, TokenUser, nullptr, 0, &Size);
  std::vector<unsigned char> Buffer(Size);
  std::vector<unsigned char> Sid;
  if (Size != 0 && GetTokenInformation(Token, TokenUser, Buffer.data(), Size, &Size)) {
    const PSID User = reinterpret_cast<const TOKEN_USER*>(Buffer.data())->User.Sid;
    const auto* Bytes = static_cast<const unsigned char*>(User);
    // User points into Buffer, so its bytes are copied out.
    Sid.assign(Bytes, Bytes + GetLengthSid(User));
  }
  CloseHandle(Token);
  return Sid;
}

}  // namespace platform
