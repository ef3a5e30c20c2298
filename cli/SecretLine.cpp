#include "cli/SecretLine.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "cli/SecretText.h"

namespace {

void AppendBurning(std::string& Line, char Byte) {
  if (Line.size() == Line.capacity()) {
    std::string Larger;
    Larger.reserve(2 * Line.capacity() + 64);
    Larger.assign(Line);
    BurnString(Line);
    Line.swap(Larger);
  }
  Line.push_back(Byte);
}

}  // namespace

bool ReadSecretLine(int Fd, std::string& Line) {
  BurnString(Line);
  Line.reserve(MaxSecretLineBytes);
  char Byte = 0;
  for (;;) {
    ssize_t Count = read(Fd, &Byte, 1);
    if (Count < 0 && errno == EINTR) continue;
    if (Count < 0) throw std::system_error(errno, std::generic_category(), "read");
    if (Count == 0 || Byte == '\n') break;
    if (Line.size() == MaxSecretLineBytes) {
      BurnString(Line);
      throw ESecretLineTooLong("the password line is longer than " + std::to_string(MaxSecretLineBytes) + " bytes");
    }
    AppendBurning(Line, Byte);
  }
  const bool EndedByLineFeed = Byte == '\n';
  Byte = 0;
  if (!Line.empty() && Line.back() == '\r') Line.pop_back();
  return EndedByLineFeed;
}
