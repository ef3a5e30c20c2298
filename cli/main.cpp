/*
 * Turns the command line into one command, runs it and gives the process its exit code. The
 * cleanup and the error wording are put in place first; parsing and running then share one try
 * block, so an error from either ends as a message on standard error. The exit code is 0 on
 * success, 2 for a usage error, 3 for TImplausibleOutput and 1 for other standard exceptions.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/CliErrors.h"
#include "cli/CommandLine.h"
#include "cli/FileCommands.h"
#include "cli/HelpText.h"
#include "cli/PasswordCommands.h"
#include "lib/ProgSession.h"
#include "platform/CommandLineArguments.h"
#include "platform/FileHandle.h"
#include "platform/StandardStreams.h"
#include "platform/TerminationCleanup.h"

namespace {

// A file that another operation holds is said so; other errors in the system's words.
std::string FileErrorWording(int Error) {
  return platform::IsInUseError(Error) ? "in use by another operation" : platform::SystemErrorMessage(Error);
}

// A failed write throws, so help or version text that could not be delivered ends in exit code 1
// rather than 0.
void Print(const std::string& Text) {
  if (const int Error = platform::WriteStandardOutput(Text))
    throw std::runtime_error("cannot write to standard output: " + platform::FileErrorText(Error));
}

// The release's version, as the window and the package give it.
void PrintVersion() {
  ReadProgramVersion();
  const TProgVer& Version = ProgSession.ProgVer;
  Print("sealwise-cli " + std::to_string(Version.Major) + '.' + std::to_string(Version.Minor) + '.' +
        std::to_string(Version.Revision) + '\n');
}

void Run(const TCommandLine& Line) {
  switch (Line.Command) {
    case TCliCommand::ccHelp:
      Print(HelpText(Line.HelpTopic));
      break;
    case TCliCommand::ccVersion:
      PrintVersion();
      break;
    case TCliCommand::ccEncrypt:
      RunFileCommand(TCodecDirection::cdEncrypt, Line.File);
      break;
    case TCliCommand::ccDecrypt:
      RunFileCommand(TCodecDirection::cdDecrypt, Line.File);
      break;
    case TCliCommand::ccGenerate:
      RunGenerateCommand(Line.Generate);
      break;
    case TCliCommand::ccRate:
      RunRateCommand();
      break;
  }
}

// An empty Hint leaves out the hint line. ExitCode is handed back unchanged, so that each handler
// in main can report and return in one statement.
int Report(const std::exception& Error, const std::string& Hint, int ExitCode) {
  platform::WriteStandardError(std::string("sealwise-cli: error: ") + Error.what() + '\n' +
                               (Hint.empty() ? "" : "hint: " + Hint + '\n'));
  return ExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  platform::InstallTerminationCleanup();
  platform::SetFileErrorWording(&FileErrorWording);
  const std::vector<std::string> Arguments = platform::CommandLineArguments(argc, argv);
  std::vector<const char*> Argv;
  // Argv holds pointers into the strings of Arguments, which must therefore outlive it and stay
  // unchanged. No null pointer closes the list; the parser is given the count.
  for (const std::string& Argument : Arguments) Argv.push_back(Argument.c_str());
  try {
    Run(ParseCommandLine(static_cast<int>(Argv.size()), Argv.data()));
    return 0;
  } catch (const TUsageError& Error) {
    return Report(Error, Error.Hint(), 2);
  } catch (const TImplausibleOutput& Error) {
    return Report(Error, Error.Hint(), 3);
  } catch (const TCliError& Error) {
    return Report(Error, Error.Hint(), 1);
  } catch (const std::exception& Error) {
    // The handlers are tried in order, so the one for std::exception must stay last, or it would
    // take the errors that carry a hint and their own exit code.
    return Report(Error, {}, 1);
  }
}
