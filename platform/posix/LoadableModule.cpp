#include "platform/LoadableModule.h"

#include <dlfcn.h>

#include <system_error>

namespace platform {

void* ModuleFunction(const std::filesystem::path& File, const char* Symbol, std::string& Error) {
  // A module already loaded is found again; it is never closed, so the handle is not kept.
  void* Module = ::dlopen(File.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* Function = Module != nullptr ? ::dlsym(Module, Symbol) : nullptr;
  if (Function == nullptr) {
    const char* Reason = ::dlerror();
    Error = Reason != nullptr ? Reason : "no such function";
  }
  return Function;
}

std::filesystem::path ExecutableFolder() {
  std::error_code Failure;
  const std::filesystem::path Executable = std::filesystem::read_symlink("/proc/self/exe", Failure);
  return Failure ? std::filesystem::path() : Executable.parent_path();
}

}  // namespace platform
