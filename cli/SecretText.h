#pragma once
#include <string>

// A password copy that is zeroed when it is replaced or goes out of scope. It reserves room up
// front, so that ordinary passwords never leave a reallocated, unburned copy behind.
class TSecretText {
 public:
  TSecretText();
  ~TSecretText();
  TSecretText(const TSecretText&) = delete;
  TSecretText& operator=(const TSecretText&) = delete;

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
