/*
 * Decides from the command line whether the program answers and ends or opens its window, and with
 * which files. One scan serves both passes: the early one looks for help and version and passes
 * over the rest, the later one also judges options and file names. A result without exit code and
 * names means an empty window.
 */
#include "ui/StartArguments.h"

#include "lib/ProgSession.h"
#include "platform/Utf16.h"

namespace {

constexpr const char* Usage =
    "Usage: sealwise [FILE]\n"
    "Opens the Sealwise window, which encrypts and decrypts single files with a password.\n"
    "FILE is put into the window: a name ending in \"-Crypted\" before its extension opens on\n"
    "the decryption tab, any other name on the encryption tab, with the output name proposed\n"
    "beside it. Of several files the window takes the first and says so.\n"
    "\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "The command-line tool sealwise-cli does the same without a window.\n";

std::string VersionText() {
  ReadProgramVersion();
  const TProgVer& Version = ProgSession.ProgVer;
  return "sealwise " + std::to_string(Version.Major) + "." + std::to_string(Version.Minor) + "." +
         std::to_string(Version.Revision) + "\n";
}

// Every argument from First on names a file. The window takes the first as UTF-16: one that is
// not UTF-8 would stand for another file.
TStartRequest FileRequest(const std::vector<std::string>& Arguments, std::size_t First) {
  // First must be a valid index. The names after it are passed on as they are.
  const std::string& FileName = Arguments[First];
  if (!platform::IsValidUtf8(FileName)) return {1, "sealwise: file name '" + FileName + "' is not valid UTF-8\n", {}};
  return {{}, {}, {Arguments.begin() + static_cast<std::ptrdiff_t>(First), Arguments.end()}};
}

}  // namespace

TStartRequest ReadStartArguments(const std::vector<std::string>& Arguments, bool ToolkitOptionsRemoved) {
  for (std::size_t Index = 1; Index < Arguments.size(); ++Index) {
    const std::string& Argument = Arguments[Index];
    if (Argument == "-h" || Argument == "--help") return {0, Usage, {}};
    if (Argument == "-V" || Argument == "--version") return {0, VersionText(), {}};
    // The early pass cannot tell a toolkit option such as "-platform" from an unknown one, so it
    // judges neither. In the later pass each path below returns, so argument 1 decides.
    if (!ToolkitOptionsRemoved) continue;
    if (Argument == "--") return Index + 1 < Arguments.size() ? FileRequest(Arguments, Index + 1) : TStartRequest{};
    // A single "-" has size 1 and counts as a file name.
    if (Argument.size() > 1 && Argument.front() == '-')
      return {2, "sealwise: unknown option " + Argument + "\nTry 'sealwise --help'.\n", {}};
    return FileRequest(Arguments, Index);
  }
  return {};
}
