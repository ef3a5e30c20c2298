#include "platform/StandardStreams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/WriteAll.h"

namespace platform {

namespace {

int Descriptor(StandardStream Stream) {
  switch (Stream) {
    case StandardStream::Input:
      return STDIN_FILENO;
    case StandardStream::Output:
      return STDOUT_FILENO;
    case StandardStream::Error:
      return STDERR_FILENO;
  }
  return STDIN_FILENO;
}

int WriteAllTo(int Handle, std::string_view Bytes) {
  errno = 0;
  if (WriteAll(Handle, Bytes)) return 0;
  return errno != 0 ? errno : EIO;
}

// The identity of the stream when it is a regular file.
std::optional<struct stat> RegularFileOf(StandardStream Stream) {
  struct stat Info {};
  if (::fstat(Descriptor(Stream), &Info) != 0 || !S_ISREG(Info.st_mode)) return std::nullopt;
  return Info;
}

bool SameIdentity(const struct stat& First, const struct stat& Second) {
  return First.st_dev == Second.st_dev && First.st_ino == Second.st_ino;
}

}  // namespace

bool IsTerminal(StandardStream Stream) { return ::isatty(Descriptor(Stream)) == 1; }

bool IsSameFile(StandardStream Stream, const std::filesystem::path& Name) {
  const std::optional<struct stat> Open = RegularFileOf(Stream);
  struct stat Named {};
  return Open && ::stat(Name.c_str(), &Named) == 0 && SameIdentity(*Open, Named);
}

bool IsSameStream(StandardStream Stream, const std::filesystem::path& Name) {
  struct stat Open {};
  struct stat Named {};
  return ::fstat(Descriptor(Stream), &Open) == 0 && ::stat(Name.c_str(), &Named) == 0 && SameIdentity(Open, Named);
}

bool IsSameFile(StandardStream First, StandardStream Second) {
  const std::optional<struct stat> One = RegularFileOf(First);
  const std::optional<struct stat> Other = RegularFileOf(Second);
  return One && Other && SameIdentity(*One, *Other);
}

std::int64_t ReadStandardInput(void* Buffer, std::int64_t Count, int& Error) {
  for (;;) {
    const ssize_t Got = ::read(STDIN_FILENO, Buffer, static_cast<std::size_t>(Count));
    if (Got >= 0) return Got;
    if (errno != EINTR) break;
  }
  Error = errno;
  return -1;
}

int WriteStandardOutput(std::string_view Bytes) { return WriteAllTo(STDOUT_FILENO, Bytes); }

int WriteStandardError(std::string_view Bytes) { return WriteAllTo(STDERR_FILENO, Bytes); }

}  // namespace platform
