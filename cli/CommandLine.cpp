/*
 * Turns the program's arguments into a TCommandLine. ParseCommandLine settles the version option,
 * the command's name and requests for help, then gives the remaining arguments to a TCommandParser
 * and to the function for that command. That function passes its option rules to Parse, which
 * calls the matching rule's Apply to store each value and returns the plain arguments for the
 * function to check. Problems leave as a TUsageError whose hint points to the help, so a result is
 * returned only for a command line that was accepted whole.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <vector>

#include "cli/CliErrors.h"

namespace {

struct TCommandName {
  std::string_view Name;
  TCliCommand Command;
};

constexpr TCommandName CommandNames[] = {
    {"encrypt", TCliCommand::ccEncrypt}, {"decrypt", TCliCommand::ccDecrypt}, {"generate", TCliCommand::ccGenerate},
    {"rate", TCliCommand::ccRate},       {"help", TCliCommand::ccHelp},
};

// Matches the whole name and its case. The version has no entry, as it is asked for by option
// only, so "version" is an unknown command.
std::optional<TCliCommand> FindCommand(std::string_view Name) {
  for (const TCommandName& Entry : CommandNames)
    if (Entry.Name == Name) return Entry.Command;
  return std::nullopt;
}

bool IsHelpOption(std::string_view Arg) { return Arg == "--help" || Arg == "-h"; }

// Built by appending: GCC 12 misreads "literal" + temporary string as an overlapping copy.
std::string Quoted(std::string_view Text) { return std::string("'").append(Text).append("'"); }

std::string About(std::string_view Option, std::string_view Problem) {
  return std::string("option ").append(Option).append(Problem);
}

// One option of a command: a flag, or, with TakesValue, an option whose value follows as the
// next argument or after "=".
struct TOptionRule {
  // Compared with the argument up to its "=", so it includes the leading dashes.
  std::string_view Name;
  // Called during Parse, with an empty string for a flag.
  std::function<void(const std::string& Value)> Apply;
  bool TakesValue = false;
};

// The arguments of one command.
class TCommandParser {
 public:
  TCommandParser(std::vector<std::string_view> Args, std::string_view Command)
      : FArgs(std::move(Args)), FCommand(Command) {}

  // A usage error with a hint to this command's help ("" for the program's).
  [[noreturn]] void Fail(const std::string& What) const {
    throw TUsageError(What, "see 'sealwise-cli " + (FCommand.empty() ? "" : FCommand + " ") + "--help'");
  }

  // Applies the options, each at most once, and returns the other arguments in their order.
  std::vector<std::string> Parse(std::initializer_list<TOptionRule> Rules) {
    std::vector<std::string> Others;
    std::set<std::string_view> Seen;
    bool OptionsEnded = false;
    for (std::size_t Next = 0; Next < FArgs.size();) {
      std::string_view Arg = FArgs[Next++];
      // A lone "-" counts as a plain argument, because it names a standard stream; so does an
      // empty one, which the file commands refuse later. After "--" even a name such as "-x" is
      // plain.
      if (OptionsEnded || Arg.size() < 2 || Arg.front() != '-') {
        Others.emplace_back(Arg);
        continue;
      }
      if (Arg == "--") {
        OptionsEnded = true;
        continue;
      }
      // "--length=12" gives the name "--length" and the value "12". Without "=", find returns npos
      // and substr keeps the whole argument.
      const std::string_view Name = Arg.substr(0, Arg.find('='));
      const auto Rule =
          std::find_if(Rules.begin(), Rules.end(), [Name](const TOptionRule& R) { return R.Name == Name; });
      if (Rule == Rules.end()) Fail("unknown option " + Quoted(Name));
      // The rule's name is recorded rather than the argument, so "--length=8 --length 9" counts as
      // a repetition.
      if (!Seen.insert(Rule->Name).second) Fail(About(Name, " is given more than once"));
      const bool HasInlineValue = Name.size() < Arg.size();
      if (!Rule->TakesValue && HasInlineValue) Fail(About(Name, " takes no value"));
      // "--length=" passes this test, as it has an inline value, though an empty one; refusing
      // that is left to Apply.
      if (Rule->TakesValue && !HasInlineValue && Next == FArgs.size()) Fail(About(Name, " needs a value"));
      // A separate value is consumed here by advancing Next, so it is not examined as an option
      // itself, even when it begins with a dash.
      Rule->Apply(!Rule->TakesValue ? std::string()
                  : HasInlineValue  ? std::string(Arg.substr(Name.size() + 1))
                                    : std::string(FArgs[Next++]));
    }
    return Others;
  }

  void ExpectAtMost(const std::vector<std::string>& Others, std::size_t Count) const {
    if (Others.size() <= Count) return;
    std::string Surplus;
    // With a Count of 2, the arguments a, b and c give "too many arguments: 'c'".
    for (std::size_t Index = Count; Index < Others.size(); ++Index)
      Surplus.append(Surplus.empty() ? "" : " ").append(Quoted(Others[Index]));
    Fail("too many arguments: " + Surplus);
  }

 private:
  std::vector<std::string_view> FArgs;
  std::string FCommand;
};

TFileCommandArgs ParseFileCommand(TCommandParser& Parser, bool Decrypting) {
  TFileCommandArgs Args;
  // The rules hold references to Args and Parser, which is enough because Parse applies them
  // before it returns.
  auto SetPasswordFile = [&](const std::string& Value) {
    if (Value.empty()) Parser.Fail("option --password-file needs a file name");
    Args.PasswordFile = Value;
  };
  auto SetForce = [&](const std::string&) { Args.Force = true; };
  auto SetNoCheck = [&](const std::string&) { Args.NoCheck = true; };
  // Only decrypting has a rule for --no-check, so encrypting reports it as an unknown option.
  std::vector<std::string> Names =
      Decrypting ? Parser.Parse(
                       {{"--password-file", SetPasswordFile, true}, {"--force", SetForce}, {"--no-check", SetNoCheck}})
                 : Parser.Parse({{"--password-file", SetPasswordFile, true}, {"--force", SetForce}});
  if (Names.empty()) Parser.Fail("missing the input file and the output file");
  if (Names.size() == 1) Parser.Fail("missing the output file");
  Parser.ExpectAtMost(Names, 2);
  for (const std::string& Name : Names)
    if (Name.empty()) Parser.Fail("a file name is empty");
  Args.InputName = Names[0];
  Args.OutputName = Names[1];
  return Args;
}

int ParseLength(const TCommandParser& Parser, const std::string& Text) {
  int Length = 0;
  auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Length);
  // The number must take up the whole text: "12x" stops before the end, "+12" and an empty text do
  // not parse, and a value too large for an int gives an error. The range is tested last, so 6 and
  // 32 are the extremes accepted.
  if (Error != std::errc() || End != Text.data() + Text.size() || Length < MinGeneratedLength ||
      Length > MaxGeneratedLength)
    Parser.Fail("invalid length " + Quoted(Text) + ": expected a number from " + std::to_string(MinGeneratedLength) +
                " to " + std::to_string(MaxGeneratedLength));
  return Length;
}

TGenerateArgs ParseGenerate(TCommandParser& Parser) {
  TGenerateArgs Args;
  Parser.ExpectAtMost(
      Parser.Parse({
          {"--length", [&](const std::string& Value) { Args.Length = ParseLength(Parser, Value); }, true},
          {"--special", [&](const std::string&) { Args.Special = true; }},
          {"--upper", [&](const std::string&) { Args.Upper = true; }},
          {"--lower", [&](const std::string&) { Args.Lower = true; }},
          {"--digits", [&](const std::string&) { Args.Digits = true; }},
      }),
      0);
  // The default applies only when no kind of character was chosen; "--lower" alone leaves the
  // other three off.
  if (!Args.Special && !Args.Upper && !Args.Lower && !Args.Digits) Args.Upper = Args.Digits = true;
  return Args;
}

// "help [COMMAND]", "--help [COMMAND]".
TCliCommand ParseHelpTopic(TCommandParser& Parser) {
  // With no rules, each option is refused as unknown and only plain arguments come back.
  std::vector<std::string> Topics = Parser.Parse({});
  Parser.ExpectAtMost(Topics, 1);
  if (Topics.empty()) return TCliCommand::ccHelp;
  std::optional<TCliCommand> Topic = FindCommand(Topics[0]);
  if (!Topic) Parser.Fail("unknown command " + Quoted(Topics[0]));
  return *Topic;
}

}  // namespace

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  if (argc < 2) throw TUsageError("no command given", "see 'sealwise-cli --help'");
  const std::string_view First = argv[1];
  // The views point into argv, which must stay valid while parsing; the results are copied into
  // strings. With argc at 2 the range is empty.
  const std::vector<std::string_view> Rest(argv + 2, argv + argc);
  TCommandLine Line;
  // Decided before the search for a help option, so "--version --help" is a usage error.
  if (First == "--version" || First == "-V") {
    TCommandParser Parser(Rest, "");
    Parser.ExpectAtMost(Parser.Parse({}), 0);
    Line.Command = TCliCommand::ccVersion;
    return Line;
  }
  const std::optional<TCliCommand> Command = IsHelpOption(First) ? TCliCommand::ccHelp : FindCommand(First);
  if (!Command)
    throw TUsageError((First.starts_with('-') ? "unknown option " : "unknown command ") + Quoted(First),
                      "see 'sealwise-cli --help'");
  // A help option before "--" wins over mistakes elsewhere: "encrypt --unknown --help" shows the
  // help for encrypt. Command keeps its default, ccHelp, and only the topic is set.
  if (std::any_of(Rest.begin(), std::find(Rest.begin(), Rest.end(), "--"), IsHelpOption)) {
    Line.HelpTopic = *Command;
    return Line;
  }
  // The help command passes an empty name, so its errors point to the program's own help.
  TCommandParser Parser(Rest, *Command == TCliCommand::ccHelp ? "" : std::string(First));
  Line.Command = *Command;
  switch (*Command) {
    case TCliCommand::ccEncrypt:
    case TCliCommand::ccDecrypt:
      Line.File = ParseFileCommand(Parser, *Command == TCliCommand::ccDecrypt);
      break;
    case TCliCommand::ccGenerate:
      Line.Generate = ParseGenerate(Parser);
      break;
    case TCliCommand::ccRate:
      Parser.ExpectAtMost(Parser.Parse({}), 0);
      break;
    case TCliCommand::ccHelp:
      Line.HelpTopic = ParseHelpTopic(Parser);
      break;
    case TCliCommand::ccVersion:
      break;
  }
  return Line;
}
