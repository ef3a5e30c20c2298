#pragma once
#include <string>
#include <vector>

namespace platform {

// The program's arguments, its name first, as UTF-8: argv as it stands on POSIX; on Windows the
// UTF-16 command line, as argv holds it in the ANSI code page, which loses characters.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace platform
