#pragma once
// A small tmpfs, seen only by the calling thread and the processes it starts: a full disk for
// tests. Needs the right to make a mount namespace; Available() tells why not.
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/PrivateTempFolder.h"

class TPrivateTmpfs {
 public:
  explicit TPrivateTmpfs([[maybe_unused]] const char* Size) {
#ifdef _WIN32
    FProblem = "Windows mounts no file system for a thread alone";
#else
    if (::unshare(CLONE_NEWNS) != 0) {
      FProblem = std::string("no mount namespace: ") + std::strerror(errno);
    } else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
               ::mount("tmpfs", FFolder.Path().c_str(), "tmpfs", 0, (std::string("size=") + Size).c_str()) != 0) {
      FProblem = std::string("no tmpfs: ") + std::strerror(errno);
    }
#endif
  }
  ~TPrivateTmpfs() {
#ifndef _WIN32
    if (FProblem.empty()) ::umount2(FFolder.Path().c_str(), MNT_DETACH);
#endif
  }
  TPrivateTmpfs(const TPrivateTmpfs&) = delete;
  TPrivateTmpfs& operator=(const TPrivateTmpfs&) = delete;

  bool Available() const { return FProblem.empty(); }
  const std::string& Problem() const { return FProblem; }
  const std::filesystem::path& Path() const { return FFolder.Path(); }

 private:
  platform::PrivateTempFolder FFolder;
  std::string FProblem;
};
