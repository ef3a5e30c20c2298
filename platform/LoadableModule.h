#pragma once
#include <filesystem>
#include <string>

namespace platform {

// Code that only some runs need, in a module loaded when first asked for, so that the other runs
// start without it and the libraries it needs. A module stays loaded until the process ends.
// Windows: LoadLibraryExW(File, nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR |
// LOAD_LIBRARY_SEARCH_DEFAULT_DIRS), so that the module's own libraries are found beside it, then
// GetProcAddress; Error is FormatMessageW's text of GetLastError().

// The address of the function Symbol in the module File, which is loaded first when it is not yet;
// nullptr, with the system's reason in Error, when either fails.
void* ModuleFunction(const std::filesystem::path& File, const char* Symbol, std::string& Error);

// The folder of the running program's executable; empty when the system cannot tell.
// Windows: GetModuleFileNameW(nullptr, ...) without the file name.
std::filesystem::path ExecutableFolder();

}  // namespace platform
