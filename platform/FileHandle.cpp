#include "platform/FileHandle.h"

#include <atomic>
#include <cerrno>
#include <utility>

namespace platform {

FileHandle::FileHandle(FileHandle&& Other) noexcept
    : FHandle(std::exchange(Other.FHandle, -1)), FLastError(Other.FLastError) {}

FileHandle& FileHandle::operator=(FileHandle&& Other) noexcept {
  if (this != &Other) {
    Close();
    FHandle = std::exchange(Other.FHandle, -1);
    FLastError = Other.FLastError;
  }
  return *this;
}

FileHandle::~FileHandle() { Close(); }

void FileHandle::Adopt(int Handle) noexcept {
  Close();
  FHandle = Handle;
  FLastError = 0;
}

int FileHandle::Fail() {
  FLastError = errno;
  return -1;
}

int FileHandle::SetError(int Error) {
  FLastError = Error;
  return Error;
}

bool IsInUseError(int Error) { return Error == EBUSY; }

bool IsNameTakenError(int Error) { return Error == EEXIST; }

namespace {
std::atomic<TFileErrorWording> Wording{nullptr};
}  // namespace

void SetFileErrorWording(TFileErrorWording NewWording) { Wording = NewWording; }

std::string FileErrorText(int Error) {
  const TFileErrorWording Current = Wording;
  return Current ? Current(Error) : SystemErrorMessage(Error);
}

}  // namespace platform
