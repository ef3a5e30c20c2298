#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks of the window program: "--help" and "--version" answer on the
// terminal and end it; otherwise the names after the options are the files to open, of which the
// window uses the first.
struct TStartRequest {
  std::optional<int> ExitCode;  // set: print Output (to standard error when not 0) and end
  std::string Output;
  std::vector<std::string> FileNames;
};

// Arguments as they come, the program's name first. Read twice: before the toolkit starts, for the
// answers that need no display, and once it has taken its own options out, for the file.
TStartRequest ReadStartArguments(const std::vector<std::string>& Arguments, bool ToolkitOptionsRemoved);
