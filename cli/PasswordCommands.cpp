/*
 * Prints a generated password or rates one that is read, wiping the plain strings that held it.
 * Both commands hand their result to WriteOut, which turns a failed write into an exception, so a
 * password or score that never arrived is not taken for success.
 */
#include "cli/PasswordCommands.h"

#include <stdexcept>
#include <string>

#include "cli/CliErrors.h"
#include "cli/SecretLine.h"
#include "cli/SecretText.h"
#include "lib/PasswordGenerator.h"
#include "lib/PasswordStrength.h"
#include "platform/FileHandle.h"
#include "platform/StandardStreams.h"
#include "platform/Utf16.h"

namespace {

// Straight to the stream, so that no stream buffer keeps a copy of a password.
void WriteOut(const std::string& Text) {
  if (const int Error = platform::WriteStandardOutput(Text))
    throw std::runtime_error("cannot write to standard output: " + platform::FileErrorText(Error));
}

}  // namespace

void RunGenerateCommand(const TGenerateArgs& Args) {
  std::u16string Password = GeneratePassword(Args.Length, Args.Special, Args.Upper, Args.Lower, Args.Digits);
  std::string Line = platform::ToUtf8(Password) + '\n';
  // The UTF-16 form is wiped as soon as Line exists, which leaves one string to burn after the
  // write, whether it succeeds or throws.
  BurnString(Password);
  try {
    WriteOut(Line);
  } catch (...) {
    BurnString(Line);
    throw;
  }
  BurnString(Line);
}

void RunRateCommand() {
  std::string Line;
  ReadSecretLine(platform::ReadStandardInput, Line);
  // Also true for a closed or empty input, where ReadSecretLine returns without a byte.
  if (Line.empty())
    throw TCliError("nothing to rate: standard input holds no password",
                    "give the password as the first line, e.g. 'sealwise-cli rate < pw.txt'");
  TSecretText Password;
  Password.AssignUtf8(Line);
  // From here on the password lives in the TSecretText alone.
  BurnString(Line);
  int Score = RatePasswordStrength(Password.Text());
  std::u16string Rating = PasswordStrengthText(Score);
  std::string Text = std::to_string(Score);
  // A score without a rating is printed alone, with no trailing blank.
  if (!Rating.empty()) Text.append(" ").append(platform::ToUtf8(Rating));
  WriteOut(Text.append("\n"));
}
