#include <iostream>

#include "cli/CliErrors.h"
#include "cli/CommandLine.h"
#include "cli/FileCommands.h"
#include "cli/PasswordCommands.h"
#include "cli/SignalCleanup.h"
#include "lib/ProgSession.h"
#include "platform/FileHandle.h"
#include "platform/Utf16.h"

namespace {

// A file that another operation holds is said so; other errors in the system's words.
std::string FileErrorWording(int Error) {
  return platform::IsInUseError(Error) ? "in use by another operation" : platform::SystemErrorMessage(Error);
}

void PrintVersion() {
  ReadProgramVersion();
  std::cout << "sealwise-cli " << platform::ToUtf8(ProgSession.ProgVer.Version) << '\n';
}

void Run(const TCommandLine& Line) {
  switch (Line.Command) {
    case TCliCommand::ccHelp:
      std::cout << UsageText();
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

}  // namespace

int main(int argc, char** argv) {
  InstallSignalCleanup();
  platform::SetFileErrorWording(&FileErrorWording);
  try {
    Run(ParseCommandLine(argc, argv));
    std::cout.flush();
    return std::cout ? 0 : 1;
  } catch (const TUsageError& Error) {
    std::cerr << "sealwise-cli: " << Error.what() << "\nTry 'sealwise-cli --help'.\n";
    return 2;
  } catch (const TImplausibleOutput& Error) {
    std::cerr << "sealwise-cli: " << Error.what() << '\n';
    return 3;
  } catch (const std::exception& Error) {
    std::cerr << "sealwise-cli: " << Error.what() << '\n';
    return 1;
  }
}
