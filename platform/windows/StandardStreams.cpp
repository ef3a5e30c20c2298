#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "platform/Transfer.h"
#include "platform/windows/Console.h"
#include "platform/windows/FileInformation.h"
#include "platform/windows/HandleTransfer.h"
#include "platform/windows/WriteAllToHandle.h"

namespace platform {
namespace {

// The C runtime's descriptors of the streams binary as well, for anything that writes through
// them: in text mode it would add a CR to every LF and end the input at a Ctrl+Z byte.
[[maybe_unused]] const bool BinaryStreams = [] {
  for (const int Descriptor : {0, 1, 2}) ::_setmode(Descriptor, _O_BINARY);
  return true;
}();

HANDLE StreamHandle(StandardStream Stream) {
  switch (Stream) {
    case StandardStream::Input:
      return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::Output:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::Error:
      return GetStdHandle(STD_ERROR_HANDLE);
  }
  return INVALID_HANDLE_VALUE;
}

// The identity of the stream when it is a file on a disk.
std::optional<BY_HANDLE_FILE_INFORMATION> DiskFileOf(StandardStream Stream) {
  const HANDLE Handle = StreamHandle(Stream);
  BY_HANDLE_FILE_INFORMATION Info{};
  if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE || GetFileType(Handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(Handle, &Info) || (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return std::nullopt;
  return Info;
}

bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& First, const BY_HANDLE_FILE_INFORMATION& Second) {
  return First.dwVolumeSerialNumber == Second.dwVolumeSerialNumber && First.nFileIndexHigh == Second.nFileIndexHigh &&
         First.nFileIndexLow == Second.nFileIndexLow;
}

// Text for a console waits here while its last character is incomplete.
std::string PendingText[2];

int WriteTo(StandardStream Stream, std::string_view Bytes) {
  const HANDLE Handle = StreamHandle(Stream);
  if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE) return EBADF;
  return IsConsole(Handle) ? WriteConsoleUtf8(Handle, Bytes, PendingText[Stream == StandardStream::Error])
                           : WriteAllToHandle(Handle, Bytes).Error;
}

}  // namespace

bool IsTerminal(StandardStream Stream) { return IsConsole(StreamHandle(Stream)); }

bool IsSameFile(StandardStream Stream, const std::filesystem::path& Name) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> Open = DiskFileOf(Stream);
  BY_HANDLE_FILE_INFORMATION Named{};
  return Open && FileInformationOf(Name, Named) && SameIdentity(*Open, Named);
}

// Windows names no stream but the console ("CONIN$", "CONOUT$") and files; a pipe has a name only
// when it was made with one.
bool IsSameStream(StandardStream Stream, const std::filesystem::path& Name) {
  const std::wstring Device = Name.native();
  if (CompareStringOrdinal(Device.c_str(), -1, Stream == StandardStream::Input ? L"CONIN$" : L"CONOUT$", -1, TRUE) ==
      CSTR_EQUAL)
    return IsConsole(StreamHandle(Stream));
  return IsSameFile(Stream, Name);
}

bool IsSameFile(StandardStream First, StandardStream Second) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> One = DiskFileOf(First);
  const std::optional<BY_HANDLE_FILE_INFORMATION> Other = DiskFileOf(Second);
  return One && Other && SameIdentity(*One, *Other);
}

TIoResult ReadStandardInput(void* Buffer, std::int64_t Count) {
  const HANDLE Handle = StreamHandle(StandardStream::Input);
  if (IsConsole(Handle)) {
    static ConsoleReader Console(Handle);
    return Console.Read(Buffer, Count);
  }
  return ReadOnce(Handle, Buffer, Count, AtPosition);
}

int WriteStandardOutput(std::string_view Bytes) { return WriteTo(StandardStream::Output, Bytes); }

int WriteStandardError(std::string_view Bytes) { return WriteTo(StandardStream::Error, Bytes); }

}  // namespace platform
