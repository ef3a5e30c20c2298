#include <iostream>

#include "cli/CliErrors.h"
#include "cli/CommandLine.h"
#include "cli/FileCommands.h"
#include "cli/HelpText.h"
#include "cli/PasswordCommands.h"
#include "cli/SignalCleanup.h"
#include "lib/ProgSession.h"
#include "platform/FileHandle.h"

namespace {

// A file that another operation holds is said so; other errors in the system's words.
std::string FileErrorWording(int Error) {
  return platform::IsInUseError(Error) ? "in use by another operation" : platform::SystemErrorMessage(Error);
}

// The release's version, as the window and the package give it.
void PrintVersion() {
  ReadProgramVersion();
  const TProgVer& Version = ProgSession.ProgVer;
  std::cout << "sealwise-cli " << Version.Major << '.' << Version.Minor << '.' << Version.Revision << '\n';
}

void Run(const TCommandLine& Line) {
  switch (Line.Command) {
    case TCliCommand::ccHelp:
      std::cout << HelpText(Line.HelpTopic);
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

int Report(const std::exception& Error, const std::string& Hint, int ExitCode) {
  std::cerr << "sealwise-cli: error: " << Error.what() << '\n';
  if (!Hint.empty()) std::cerr << "hint: " << Hint << '\n';
  return ExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  InstallSignalCleanup();
  platform::SetFileErrorWording(&FileErrorWording);
  try {
    Run(ParseCommandLine(argc, argv));
    std::cout.flush();
    if (!std::cout) throw std::runtime_error("cannot write to standard output");
    return 0;
  } catch (const TUsageError& Error) {
    return Report(Error, Error.Hint(), 2);
  } catch (const TImplausibleOutput& Error) {
    return Report(Error, Error.Hint(), 3);
  } catch (const TCliError& Error) {
    return Report(Error, Error.Hint(), 1);
  } catch (const std::exception& Error) {
    return Report(Error, {}, 1);
  }
}
