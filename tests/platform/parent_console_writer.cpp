// Started by test_parent_console_windows, a window program without a console of its own: takes
// the console of the process that started it and writes a line to each stream, through the C
// runtime and through the standard handle.
#include <cstdio>

#include "platform/ParentConsole.h"
#include "platform/StandardStreams.h"

int main() {
  platform::AttachParentConsole();
  std::fputs("output through the runtime\n", stdout);
  std::fflush(stdout);
  std::fputs("error through the runtime\n", stderr);
  const bool Written = platform::WriteStandardOutput("output through the handle\n") == 0 &&
                       platform::WriteStandardError("error through the handle\n") == 0;
  return Written ? 0 : 1;
}
