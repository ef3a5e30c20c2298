/*
 * Keeps a secret in one reserved buffer and zeroes that buffer before new text enters it or it is
 * released.
 */
#include "lib/SecretText.h"

#include "platform/SecureZero.h"
#include "platform/Utf16.h"

namespace {

constexpr std::size_t ReservedChars = 1024;

template <typename TString>
void BurnBuffer(TString& Text) {
  // Growing to the capacity does not reallocate and brings the remains of an earlier, longer text
  // within reach of the zeroing.
  Text.resize(Text.capacity());
  platform::SecureZero(Text.data(), Text.size() * sizeof(typename TString::value_type));
  Text.clear();
}

}  // namespace

TSecretText::TSecretText() { FText.reserve(ReservedChars); }

TSecretText::TSecretText(std::u16string_view Text) : TSecretText() { *this = Text; }

TSecretText::~TSecretText() { Burn(); }

TSecretText::TSecretText(TSecretText&& Other) noexcept : FText(std::move(Other.FText)) {}

TSecretText& TSecretText::operator=(TSecretText&& Other) noexcept {
  Burn();
  // Other receives the burned, empty buffer.
  FText.swap(Other.FText);
  return *this;
}

TSecretText& TSecretText::operator=(std::u16string_view Text) {
  // Text must not view this object's own text, which is gone before the copy is made.
  Burn();
  FText.assign(Text);
  return *this;
}

void TSecretText::AssignUtf8(const std::string& Utf8) {
  // Converted before burning, so an exception here keeps the old text.
  std::u16string Converted = platform::FromUtf8(Utf8);
  Burn();
  FText.assign(Converted);
  BurnBuffer(Converted);
}

void TSecretText::Burn() { BurnBuffer(FText); }

void BurnString(std::string& Text) { BurnBuffer(Text); }

void BurnString(std::u16string& Text) { BurnBuffer(Text); }
