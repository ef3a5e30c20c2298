// Preloaded (LD_PRELOAD) into a program under test: every opening of an unnamed file (O_TMPFILE)
// fails with EOPNOTSUPP, as on file systems that have none (FUSE mounts, older network shares).
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

bool IsUnnamed(int Flags) { return (Flags & O_TMPFILE) == O_TMPFILE; }

mode_t ModeOf(int Flags, va_list Args) {
  return (Flags & O_CREAT) != 0 || IsUnnamed(Flags) ? static_cast<mode_t>(va_arg(Args, int)) : 0;
}

// The next definition of the function Name, called with Args unless Flags ask for an unnamed file.
template <typename... TArgs>
int OpenOrRefuse(const char* Name, int Flags, TArgs... Args) {
  if (IsUnnamed(Flags)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  using TFunction = int (*)(TArgs..., ...);
  return reinterpret_cast<TFunction>(::dlsym(RTLD_NEXT, Name))(Args...);
}

}  // namespace

extern "C" {

int open(const char* Path, int Flags, ...) {
  va_list Args;
  va_start(Args, Flags);
  const mode_t Mode = ModeOf(Flags, Args);
  va_end(Args);
  return OpenOrRefuse("open", Flags, Path, Flags, Mode);
}

int open64(const char* Path, int Flags, ...) {
  va_list Args;
  va_start(Args, Flags);
  const mode_t Mode = ModeOf(Flags, Args);
  va_end(Args);
  return OpenOrRefuse("open64", Flags, Path, Flags, Mode);
}

int openat(int Folder, const char* Path, int Flags, ...) {
  va_list Args;
  va_start(Args, Flags);
  const mode_t Mode = ModeOf(Flags, Args);
  va_end(Args);
  return OpenOrRefuse("openat", Flags, Folder, Path, Flags, Mode);
}

}  // extern "C"
