#pragma once
// Work of a test done as another user than root, for what root may always do (read any file,
// write into any folder).
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace as_other_user {

// The user (and group) "nobody".
inline constexpr uid_t OtherUser = 65534;

// Drops every privilege of this process for those of OtherUser; false when it cannot.
inline bool BecomeOtherUser() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(OtherUser) == 0 && ::setuid(OtherUser) == 0;
}

// Runs Work in a child process as OtherUser: its result, or -1 when the child could not drop to
// that user or ended otherwise.
inline int RunAsOtherUser(const std::function<int()>& Work) {
  const pid_t Child = ::fork();
  if (Child == 0) ::_exit(BecomeOtherUser() ? Work() : 255);
  int Status = 0;
  if (::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) == 255) return -1;
  return WEXITSTATUS(Status);
}

}  // namespace as_other_user
