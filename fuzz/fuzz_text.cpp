// The text conversions on arbitrary input: Windows-1252 both ways, UTF-8 both ways, the
// password encoding and upper case.
//
// Input: bytes, taken once as Windows-1252 or UTF-8 and once as UTF-16LE text.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "cipher/hash/TextEncoding.h"
#include "lib/TextCase.h"
#include "platform/AnsiCodePage.h"
#include "platform/Utf16.h"

namespace {

using fuzzsupport::Require;

constexpr char16_t Replacement = 0xFFFD;

// The code points of Text; an unpaired surrogate counts as one.
std::u32string CodePoints(std::u16string_view Text) {
  std::u32string Result;
  for (std::size_t I = 0; I < Text.size();) Result.push_back(platform::NextCodePoint(Text, I));
  return Result;
}

// A proper pair has already been joined into one code point above the surrogate range, so a
// surrogate value that is left stands alone.
bool HasUnpairedSurrogate(std::u16string_view Text) {
  for (char32_t C : CodePoints(Text)) {
    if (platform::IsSurrogate(C)) return true;
  }
  return false;
}

// Bytes must survive the round trip exactly. Arbitrary text need not, because the code page lacks
// most characters, so for Text just the length and the ASCII part are checked.
void CheckAnsi(std::string_view Bytes, std::u16string_view Text) {
  const std::u16string Decoded = platform::FromAnsi(Bytes);
  Require(Decoded.size() == Bytes.size(), "every byte of the code page is one character");
  Require(platform::ToAnsi(Decoded) == Bytes, "the code page goes there and back");

  const std::string Encoded = platform::ToAnsi(Text);
  const std::u32string Points = CodePoints(Text);
  // Counted in code points, not UTF-16 units: a character outside the basic plane takes two units
  // in Text but one byte in Encoded. The loop below relies on this to use one index for both.
  Require(Encoded.size() == Points.size(), "one byte a character");
  for (std::size_t I = 0; I < Points.size(); ++I) {
    if (Points[I] < 0x80) Require(Encoded[I] == static_cast<char>(Points[I]), "ASCII stays itself");
  }
  Require(AnsiEncoding()(Text) == Encoded, "the password encoding is the code page");
}

// Decoded text must come back exactly from a second trip. Text may hold unpaired surrogates, which
// UTF-8 cannot carry, so its expected result is worked out first.
void CheckUtf8(std::string_view Bytes, std::u16string_view Text) {
  const std::u16string Decoded = platform::FromUtf8(Bytes);
  Require(!HasUnpairedSurrogate(Decoded), "decoded UTF-8 holds no unpaired surrogate");
  Require(platform::FromUtf8(platform::ToUtf8(Decoded)) == Decoded, "decoded UTF-8 goes there and back");

  std::u16string Expected(Text);
  for (std::size_t I = 0; I < Expected.size();) {
    const std::size_t Start = I;
    if (platform::IsSurrogate(platform::NextCodePoint(Expected, I))) Expected[Start] = Replacement;
  }
  Require(platform::FromUtf8(platform::ToUtf8(Text)) == Expected,
          "UTF-16 goes there and back, an unpaired surrogate as U+FFFD");
}

void CheckUpperCase(std::u16string_view Text) {
  const std::u16string Upper = UpperCaseText(Text);
  // Equal lengths let the loop below use positions in Text as positions in Upper.
  Require(Upper.size() == Text.size(), "one code point to one");
  Require(UpperCaseText(Upper) == Upper, "upper case of upper case changes nothing");
  for (std::size_t I = 0; I < Text.size();) {
    const std::size_t Start = I;
    const char32_t C = platform::NextCodePoint(Text, I);
    // For example 'a', 0x61, must become 0x41, while digits and signs stay as they are.
    if (C < 0x80) Require(Upper[Start] == (C >= U'a' && C <= U'z' ? C - 0x20 : C), "ASCII letters as in ASCII");
    if (platform::IsSurrogate(C)) Require(Upper[Start] == Text[Start], "an unpaired surrogate is kept");
  }
}

}  // namespace

// The same input serves twice: five bytes are five code page characters, but two UTF-16 units with
// the last byte dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
  const std::u16string Text = fuzzsupport::Utf16LeText(Bytes);
  CheckAnsi(Bytes, Text);
  CheckUtf8(Bytes, Text);
  CheckUpperCase(Text);
  return 0;
}
