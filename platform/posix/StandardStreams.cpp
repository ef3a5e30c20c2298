/*
 * Answers what the standard streams are connected to, and moves bytes through them. A
 * StandardStream becomes a descriptor, and files are compared by the device and inode that stat
 * reports, so different paths or hard links to one file count as the same.
 */
#include "platform/StandardStreams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/Transfer.h"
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

// The identity of the stream when it is a regular file.
std::optional<struct stat> RegularFileOf(StandardStream Stream) {
  struct stat Info {};
  // Pipes, terminals and devices yield nothing here, as does a closed descriptor, so both
  // IsSameFile overloads answer false for them.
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
  // stat follows symbolic links, so a link to the stream's file matches too. A name that does not
  // exist is simply not the same file.
  return Open && ::stat(Name.c_str(), &Named) == 0 && SameIdentity(*Open, Named);
}

// Unlike IsSameFile, this takes any kind of file: with output sent to /dev/null, the name
// /dev/null matches here but not there.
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

TIoResult ReadStandardInput(void* Buffer, std::int64_t Count) {
  return ReadOnce(STDIN_FILENO, Buffer, Count, AtPosition);
}

int WriteStandardOutput(std::string_view Bytes) { return WriteAll(STDOUT_FILENO, Bytes).Error; }

int WriteStandardError(std::string_view Bytes) { return WriteAll(STDERR_FILENO, Bytes).Error; }

}  // namespace platform
