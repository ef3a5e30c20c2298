#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks of the window program: "--help" and "--version" answer on the
// terminal and end it; otherwise the first name after the options is the file to open.
struct TStartRequest {
  std::optional<int> ExitCode;  // set: print Output (to standard error when not 0) and end
  std::string Output;
  std::optional<std::string> FileName;
};

// Arguments as they come, the program's name first. Read twice: before the toolkit starts, for the
// answers that need no display, and once it has taken its own options out, for the file.
TStartRequest ReadStartArguments(const std::vector<std::string>& Arguments, bool ToolkitOptionsRemoved);
