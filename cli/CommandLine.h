#pragma once
#include <string>
#include <string_view>

enum class TCliCommand { ccHelp, ccVersion, ccEncrypt, ccDecrypt, ccGenerate, ccRate };

// The file name that stands for standard input (as IN) or standard output (as OUT).
inline constexpr std::string_view StandardStreamName = "-";

struct TFileCommandArgs {
  std::string InputName;
  std::string OutputName;
  std::string PasswordFile;  // empty: ask on the terminal
  bool Force = false;
  bool NoCheck = false;  // decrypt: write the result even when it looks implausible
};

struct TGenerateArgs {
  int Length = 6;
  bool Special = false;
  bool Upper = false;
  bool Lower = false;
  bool Digits = false;
};

struct TCommandLine {
  TCliCommand Command = TCliCommand::ccHelp;
  TCliCommand HelpTopic = TCliCommand::ccHelp;  // for ccHelp: the command to explain; ccHelp: all
  TFileCommandArgs File;
  TGenerateArgs Generate;
};

inline constexpr int MinGeneratedLength = 6;
inline constexpr int MaxGeneratedLength = 32;

// Parses the arguments after the program name; throws TUsageError for anything it does not know,
// for a repeated option and for missing or surplus arguments.
TCommandLine ParseCommandLine(int argc, const char* const* argv);
