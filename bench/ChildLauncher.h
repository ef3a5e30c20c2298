#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// Runs programs (found as the shell finds them) from a small helper process forked before the benchmark allocates
// anything, so that a child's peak resident size is its own and not inherited from a large parent.
class ChildLauncher {
 public:
  struct Result {
    double seconds = 0;
    long peakKiB = 0;
    bool succeeded = false;
  };

  ChildLauncher();
  ChildLauncher(const ChildLauncher&) = delete;
  ChildLauncher& operator=(const ChildLauncher&) = delete;
  ~ChildLauncher();

  Result Run(const std::vector<std::string>& argv);

 private:
  [[noreturn]] void Serve();

  pid_t FHelper = -1;
  int FToHelper = -1;
  int FFromHelper = -1;
};
