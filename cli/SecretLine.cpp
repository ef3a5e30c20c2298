/*
 * Reads one line while leaving no stray copies of it in freed memory. It asks for single bytes, so
 * nothing after the line feed is taken from the source.
 */
#include "cli/SecretLine.h"

#include <system_error>

#include "cli/SecretText.h"

namespace {

void AppendBurning(std::string& Line, char Byte) {
  if (Line.size() == Line.capacity()) {
    // Growth by the string itself would free the old buffer unwiped, so the move is done by hand.
    std::string Larger;
    Larger.reserve(2 * Line.capacity() + 64);
    Larger.assign(Line);
    BurnString(Line);
    Line.swap(Larger);
  }
  Line.push_back(Byte);
}

}  // namespace

bool ReadSecretLine(const TSecretSource& Source, std::string& Line) {
  BurnString(Line);
  // Room for the longest line keeps the bytes in one buffer.
  Line.reserve(MaxSecretLineBytes);
  char Byte = 0;
  for (;;) {
    const platform::TIoResult Got = Source(&Byte, 1);
    if (Got.Error != 0) throw std::system_error(Got.Error, std::generic_category(), "read");
    if (Got.Value == 0 || Byte == '\n') break;
    if (Line.size() == MaxSecretLineBytes) {
      BurnString(Line);
      throw ESecretLineTooLong("the password line is longer than " + std::to_string(MaxSecretLineBytes) + " bytes");
    }
    AppendBurning(Line, Byte);
  }
  // At the end of input Byte still holds the previous character: "ab" without a line feed leaves
  // 'b', giving false.
  const bool EndedByLineFeed = Byte == '\n';
  Byte = 0;
  if (!Line.empty() && Line.back() == '\r') Line.pop_back();
  return EndedByLineFeed;
}
