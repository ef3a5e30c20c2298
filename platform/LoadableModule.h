#pragma once
#include <filesystem>
#include <string>

namespace platform {

// Code that only some runs need, in a module loaded when first asked for, so that the other runs
// start without it and the libraries it needs. A module stays loaded until the process ends.
// Windows: LoadLibraryExW(File, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH), so that the module's own
// libraries are found beside it first and then where the program's own imports are, then
// GetProcAddress; Error is the system's text of GetLastError().

// The address of the function Symbol in the module File, which is loaded first when it is not yet;
// nullptr, with the system's reason in Error, when either fails.
void* ModuleFunction(const std::filesystem::path& File, const char* Symbol, std::string& Error);

// The folder of the running program's executable; empty when the system cannot tell.
// Windows: GetModuleFileNameW(nullptr, ...) without the file name.
std::filesystem::path ExecutableFolder();

}  // namespace platform
