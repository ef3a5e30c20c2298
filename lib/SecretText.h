#pragma once
#include <string>
#include <string_view>

// A password copy that is zeroed when it is replaced or goes out of scope, for every copy of a
// password on its way from the window's field or the tool's input to the key. It reserves room up
// front, so that ordinary passwords never leave a reallocated, unburned copy behind; a move hands
// the buffer on and leaves nothing behind.
class TSecretText {
 public:
  TSecretText();
  explicit TSecretText(std::u16string_view Text);
  ~TSecretText();
  TSecretText(TSecretText&& Other) noexcept;
  TSecretText& operator=(TSecretText&& Other) noexcept;
  TSecretText(const TSecretText&) = delete;
  TSecretText& operator=(const TSecretText&) = delete;
  // Takes a copy of Text, burning the old text.
  TSecretText& operator=(std::u16string_view Text);

  const std::u16string& Text() const { return FText; }
  bool Empty() const { return FText.empty(); }
  // Takes the UTF-8 bytes as the new text and burns the conversion's intermediate copy.
  void AssignUtf8(const std::string& Utf8);

 private:
  void Burn();

  std::u16string FText;
};

// Zero a string's whole buffer and empty it.
void BurnString(std::string& Text);
void BurnString(std::u16string& Text);
