#include "cli/PasswordCommands.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <system_error>

#include "cli/SecretLine.h"
#include "lib/PasswordGenerator.h"
#include "lib/PasswordStrength.h"
#include "lib/SecretText.h"
#include "platform/Utf16.h"

namespace {

// Writes straight to the descriptor, so that no stream buffer keeps a copy of the password.
void WriteAll(int Fd, const std::string& Text) {
  std::size_t Written = 0;
  while (Written < Text.size()) {
    ssize_t Count = write(Fd, Text.data() + Written, Text.size() - Written);
    if (Count < 0 && errno == EINTR) continue;
    if (Count < 0) throw std::system_error(errno, std::generic_category(), "write");
    Written += static_cast<std::size_t>(Count);
  }
}

}  // namespace

void RunGenerateCommand(const TGenerateArgs& Args) {
  std::u16string Password = GeneratePassword(Args.Length, Args.Special, Args.Upper, Args.Lower, Args.Digits);
  std::string Line = platform::ToUtf8(Password) + '\n';
  BurnString(Password);
  try {
    WriteAll(STDOUT_FILENO, Line);
  } catch (...) {
    BurnString(Line);
    throw;
  }
  BurnString(Line);
}

void RunRateCommand() {
  std::string Line;
  ReadSecretLine(STDIN_FILENO, Line);
  TSecretText Password;
  Password.AssignUtf8(Line);
  BurnString(Line);
  int Score = RatePasswordStrength(Password.Text());
  std::u16string Rating = PasswordStrengthText(Score);
  std::cout << Score;
  if (!Rating.empty()) std::cout << ' ' << platform::ToUtf8(Rating);
  std::cout << '\n' << std::flush;
}
