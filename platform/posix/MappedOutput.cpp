#include "platform/MappedOutput.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Where a copy into a mapping goes on when one of its pages could not be provided (SIGBUS).
thread_local sigjmp_buf* volatile CopyRecovery = nullptr;
struct sigaction PreviousBusAction;

extern "C" void OnBusError(int, siginfo_t*, void*) {
  if (CopyRecovery != nullptr) siglongjmp(*CopyRecovery, 1);
  // Not a copy's: the access runs again under the action there was before, which ends the process.
  sigaction(SIGBUS, &PreviousBusAction, nullptr);
}

void InstallBusHandler() {
  static std::once_flag Installed;
  std::call_once(Installed, [] {
    struct sigaction Action {};
    Action.sa_sigaction = OnBusError;
    Action.sa_flags = SA_SIGINFO;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGBUS, &Action, &PreviousBusAction);
  });
}

// Takes the disk space of the file's first Size bytes: 0, also where the file system cannot.
int Reserve(int Handle, std::int64_t Size) {
  while (::fallocate(Handle, 0, 0, static_cast<off_t>(Size)) != 0)
    if (errno != EINTR) return errno == EOPNOTSUPP ? 0 : errno;
  return 0;
}

}  // namespace

MappedOutput::~MappedOutput() {
  if (FBytes != nullptr) ::munmap(FBytes, FSize);
}

int MappedOutput::Open(int Handle, std::int64_t Size) {
  FHandle = Handle;
  if (Size <= 0) return 0;
  if (::ftruncate(Handle, static_cast<off_t>(Size)) != 0) return errno;
  if (const int Error = Reserve(Handle, Size)) return Error;
  void* Bytes = ::mmap(nullptr, static_cast<std::size_t>(Size), PROT_READ | PROT_WRITE, MAP_SHARED, Handle, 0);
  if (Bytes == MAP_FAILED) return errno;
  FBytes = static_cast<std::uint8_t*>(Bytes);
  FSize = static_cast<std::size_t>(Size);
  InstallBusHandler();
  return 0;
}

int MappedOutput::CopyInto(std::int64_t Offset, const void* Data, std::size_t Count) {
  sigjmp_buf Recovery;
  if (sigsetjmp(Recovery, 1) != 0) {
    CopyRecovery = nullptr;
    return EIO;
  }
  CopyRecovery = &Recovery;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(FBytes + Offset, Data, Count);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  CopyRecovery = nullptr;
  // A shared mapping's pages keep what was written when they are dropped from the process.
  static const std::uintptr_t Page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto Start = reinterpret_cast<std::uintptr_t>(FBytes + Offset);
  const std::uintptr_t From = (Start + Page - 1) / Page * Page, To = (Start + Count) / Page * Page;
  if (From < To) ::madvise(reinterpret_cast<void*>(From), To - From, MADV_DONTNEED);
  return 0;
}

}  // namespace platform
