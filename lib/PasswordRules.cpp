#include "lib/PasswordRules.h"

#include "lib/FileNameText.h"
#include "platform/AnsiCodePage.h"

namespace {

// Up to this many code units the password's own bytes are the key.
constexpr std::size_t RawKeyPasswordLength = 16;

}  // namespace

bool IsLongEnoughPassword(std::u16string_view Password) { return TrimText(Password).size() >= MinPasswordLength; }

bool IsLossyPassword(std::u16string_view Password) {
  return Password.size() > RawKeyPasswordLength && platform::FromAnsi(platform::ToAnsi(Password)) != Password;
}
