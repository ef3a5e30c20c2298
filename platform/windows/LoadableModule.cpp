#include "platform/LoadableModule.h"

#include <windows.h>

#include <string>

#include "platform/FileHandle.h"
#include "platform/windows/Win32Error.h"

namespace platform {

void* ModuleFunction(const std::filesystem::path& File, const char* Symbol, std::string& Error) {
  // A module already loaded is found again; it is never freed. Its own libraries are looked for
  // beside it first, then as the program's own imports are.
  HMODULE Module = LoadLibraryExW(File.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  FARPROC Function = Module != nullptr ? GetProcAddress(Module, Symbol) : nullptr;
  if (Function == nullptr) Error = SystemErrorMessage(ErrnoFromLastError());
  return reinterpret_cast<void*>(Function);
}

std::filesystem::path ExecutableFolder() {
  std::wstring Name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD Length = GetModuleFileNameW(nullptr, Name.data(), static_cast<DWORD>(Name.size()));
    if (Length == 0) return {};
    if (Length < Name.size()) return std::filesystem::path(Name.substr(0, Length)).parent_path();
    Name.resize(Name.size() * 2);
  }
}

}  // namespace platform
