#include "cli/CommandLine.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/CliErrors.h"

namespace {

// The arguments of one command: options and the positional arguments left over.
class TArgumentCursor {
 public:
  TArgumentCursor(int argc, const char* const* argv) : FArgs(argv + 1, argv + argc) {}

  bool AtEnd() const { return FNext >= FArgs.size(); }

  std::string_view Take() { return FArgs[FNext++]; }

  bool OptionsEnded() const { return FOptionsEnded; }
  void EndOptions() { FOptionsEnded = true; }

  // The value of an option NAME given as "NAME=VALUE" or as "NAME VALUE".
  std::optional<std::string> TakeValue(std::string_view Arg, std::string_view Name) {
    if (Arg == Name) {
      if (AtEnd()) throw TUsageError("option " + std::string(Name) + " needs a value");
      return std::string(Take());
    }
    if (Arg.size() > Name.size() && Arg.starts_with(Name) && Arg[Name.size()] == '=')
      return std::string(Arg.substr(Name.size() + 1));
    return std::nullopt;
  }

 private:
  std::vector<std::string_view> FArgs;
  std::size_t FNext = 0;
  bool FOptionsEnded = false;
};

bool IsOption(const TArgumentCursor& Cursor, std::string_view Arg) {
  return !Cursor.OptionsEnded() && Arg.size() > 1 && Arg.front() == '-';
}

[[noreturn]] void UnknownOption(std::string_view Arg) { throw TUsageError("unknown option " + std::string(Arg)); }

TFileCommandArgs ParseFileCommand(TArgumentCursor& Cursor, bool Decrypting) {
  TFileCommandArgs Args;
  std::vector<std::string> Names;
  while (!Cursor.AtEnd()) {
    std::string_view Arg = Cursor.Take();
    if (!IsOption(Cursor, Arg)) {
      Names.emplace_back(Arg);
    } else if (Arg == "--") {
      Cursor.EndOptions();
    } else if (Arg == "--force") {
      Args.Force = true;
    } else if (Decrypting && Arg == "--no-check") {
      Args.NoCheck = true;
    } else if (auto Value = Cursor.TakeValue(Arg, "--password-file")) {
      if (Value->empty()) throw TUsageError("option --password-file needs a file name");
      Args.PasswordFile = *Value;
    } else {
      UnknownOption(Arg);
    }
  }
  if (Names.size() != 2) throw TUsageError("expected an input file and an output file");
  for (const std::string& Name : Names)
    if (Name.empty()) throw TUsageError("a file name is empty");
  Args.InputName = Names[0];
  Args.OutputName = Names[1];
  return Args;
}

int ParseLength(const std::string& Text) {
  int Length = 0;
  auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Length);
  if (Error != std::errc() || End != Text.data() + Text.size() || Length < MinGeneratedLength ||
      Length > MaxGeneratedLength)
    throw TUsageError("invalid length '" + Text + "': expected a number from " + std::to_string(MinGeneratedLength) +
                      " to " + std::to_string(MaxGeneratedLength));
  return Length;
}

TGenerateArgs ParseGenerate(TArgumentCursor& Cursor) {
  TGenerateArgs Args;
  while (!Cursor.AtEnd()) {
    std::string_view Arg = Cursor.Take();
    if (Arg == "--special") {
      Args.Special = true;
    } else if (Arg == "--upper") {
      Args.Upper = true;
    } else if (Arg == "--lower") {
      Args.Lower = true;
    } else if (Arg == "--digits") {
      Args.Digits = true;
    } else if (auto Value = Cursor.TakeValue(Arg, "--length")) {
      Args.Length = ParseLength(*Value);
    } else if (IsOption(Cursor, Arg)) {
      UnknownOption(Arg);
    } else {
      throw TUsageError("unexpected argument " + std::string(Arg));
    }
  }
  if (!Args.Special && !Args.Upper && !Args.Lower && !Args.Digits) Args.Upper = Args.Digits = true;
  return Args;
}

void ExpectNoMoreArguments(TArgumentCursor& Cursor, std::string_view Command) {
  if (!Cursor.AtEnd())
    throw TUsageError(std::string(Command) + " takes no arguments, got " + std::string(Cursor.Take()));
}

}  // namespace

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  TArgumentCursor Cursor(argc, argv);
  if (Cursor.AtEnd()) throw TUsageError("no command given");
  TCommandLine Line;
  std::string_view Command = Cursor.Take();
  if (Command == "encrypt" || Command == "decrypt") {
    Line.Command = Command == "encrypt" ? TCliCommand::ccEncrypt : TCliCommand::ccDecrypt;
    Line.File = ParseFileCommand(Cursor, Line.Command == TCliCommand::ccDecrypt);
    return Line;
  }
  if (Command == "generate") {
    Line.Command = TCliCommand::ccGenerate;
    Line.Generate = ParseGenerate(Cursor);
    return Line;
  }
  if (Command == "rate") {
    Line.Command = TCliCommand::ccRate;
  } else if (Command == "--help" || Command == "-h") {
    Line.Command = TCliCommand::ccHelp;
  } else if (Command == "--version") {
    Line.Command = TCliCommand::ccVersion;
  } else {
    throw TUsageError("unknown command " + std::string(Command));
  }
  ExpectNoMoreArguments(Cursor, Command);
  return Line;
}

std::string UsageText() {
  return "Usage:\n"
         "  sealwise-cli encrypt [--password-file FILE] [--force] IN OUT\n"
         "  sealwise-cli decrypt [--password-file FILE] [--force] [--no-check] IN OUT\n"
         "  sealwise-cli generate [--length N] [--special] [--upper] [--lower] [--digits]\n"
         "  sealwise-cli rate\n"
         "  sealwise-cli --help | --version\n"
         "\n"
         "encrypt, decrypt  Write the encrypted or decrypted form of IN to OUT. The password is\n"
         "                  the first line of FILE (UTF-8), or else it is asked on the terminal\n"
         "                  without echo (twice when encrypting). OUT is written beside its final\n"
         "                  name and put in place only when complete; an existing OUT is replaced\n"
         "                  only with --force. decrypt writes nothing when the result cannot be\n"
         "                  what OUT's name promises (a wrong password, most likely), unless\n"
         "                  --no-check is given.\n"
         "generate          Print a random password of N characters (6 to 32, default 6) from\n"
         "                  the chosen classes (default: --upper --digits).\n"
         "rate              Read a password line from standard input and print its score\n"
         "                  (0 to 100) and rating.\n"
         "\n"
         "Exit codes: 0 success, 1 refused or failed, 2 usage error, 3 decrypt: the result looks\n"
         "implausible, probably a wrong password; nothing written.\n";
}
