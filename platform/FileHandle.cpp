/*
 * Owns one descriptor, or -1 for none, and hands its transfers and size calls to the shared I/O
 * functions. Moving passes the ownership on, and whatever the target held is closed first. The
 * error helpers classify errno values and word them.
 */
#include "platform/FileHandle.h"

#include <atomic>
#include <cerrno>
#include <utility>

#include "platform/PositionalIo.h"
#include "platform/Transfer.h"

namespace platform {

FileHandle::FileHandle(FileHandle&& Other) noexcept : FHandle(std::exchange(Other.FHandle, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& Other) noexcept {
  if (this != &Other) {
    Close();
    FHandle = std::exchange(Other.FHandle, -1);
  }
  return *this;
}

FileHandle::~FileHandle() { Close(); }

// Handle must not be the descriptor already held, since Close would shut it before it is stored
// again.
void FileHandle::Adopt(int Handle) noexcept {
  Close();
  FHandle = Handle;
}

TIoResult FileHandle::Read(void* Buffer, std::int64_t Count) { return ReadFully(FHandle, Buffer, Count, AtPosition); }

TIoResult FileHandle::Write(const void* Buffer, std::int64_t Count) {
  return WriteFully(FHandle, Buffer, Count, AtPosition);
}

TIoResult FileHandle::Size() { return HandleSize(FHandle); }

int FileHandle::Truncate(std::int64_t NewSize) { return SetHandleSize(FHandle, NewSize); }

bool IsInUseError(int Error) { return Error == EBUSY; }

bool IsNameTakenError(int Error) { return Error == EEXIST; }

namespace {
std::atomic<TFileErrorWording> Wording{nullptr};
}  // namespace

void SetFileErrorWording(TFileErrorWording NewWording) { Wording = NewWording; }

std::string FileErrorText(int Error) {
  // One read serves both test and call, so a concurrent reset to null does no harm.
  const TFileErrorWording Current = Wording;
  return Current ? Current(Error) : SystemErrorMessage(Error);
}

}  // namespace platform
