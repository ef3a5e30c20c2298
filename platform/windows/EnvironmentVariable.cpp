#include "platform/EnvironmentVariable.h"

#include <windows.h>

#include "platform/Utf16.h"

namespace platform {

// Read in UTF-16: the narrow environment holds the values in the ANSI code page.
std::optional<std::string> EnvironmentVariable(const char* name) {
  const std::u16string Name = FromUtf8(name);
  const auto* WideName = reinterpret_cast<const wchar_t*>(Name.c_str());
  std::u16string Value(64, u'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD Length =
        GetEnvironmentVariableW(WideName, reinterpret_cast<wchar_t*>(Value.data()), static_cast<DWORD>(Value.size()));
    if (Length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (Length < Value.size()) {
      Value.resize(Length);
      return ToUtf8(Value);
    }
    Value.resize(Length);  // the size it needs, with its terminating zero
  }
}

}  // namespace platform
