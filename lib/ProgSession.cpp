/*
 * Holds the session record and fills it at start-up. The version text of the build is split into
 * pieces, up to four are converted to numbers, and a normalised text is composed from them. A
 * malformed piece throws out of InitProgSession, after the extensions and the manifest name have
 * been set.
 */
#include "lib/ProgSession.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "platform/Utf16.h"

TProgSession ProgSession;

namespace {

bool IsBlank(char16_t Char) { return Char <= u' '; }

// Pieces between dots; blanks also separate pieces and are skipped around the dots.
// Two dots in a row, or a dot at the end, give an empty piece.
std::vector<std::u16string_view> SplitVersionText(std::u16string_view Text) {
  std::vector<std::u16string_view> Pieces;
  std::size_t Pos = 0;
  const auto SkipBlanks = [&] {
    while (Pos < Text.size() && IsBlank(Text[Pos])) ++Pos;
  };
  SkipBlanks();
  // Each round takes one piece and at most one dot. "1.2 .3" gives "1", "2", "3"; in "1..2" the
  // second round starts on a dot and yields an empty piece, as a leading dot does.
  while (Pos < Text.size()) {
    const std::size_t Start = Pos;
    while (Pos < Text.size() && !IsBlank(Text[Pos]) && Text[Pos] != u'.') ++Pos;
    Pieces.push_back(Text.substr(Start, Pos - Start));
    SkipBlanks();
    if (Pos < Text.size() && Text[Pos] == u'.') {
      ++Pos;
      SkipBlanks();
      // After a final dot the loop ends, so the empty piece is added here.
      if (Pos == Text.size()) Pieces.emplace_back();
    }
  }
  return Pieces;
}

int32_t ToInteger(std::u16string_view Piece) {
  const std::string Text = platform::ToUtf8(Piece);
  const char* First = Text.data();
  const char* Last = First + Text.size();
  // std::from_chars accepts a minus sign but no plus.
  if (First != Last && *First == '+') ++First;
  int32_t Value = 0;
  const auto [End, Error] = std::from_chars(First, Last, Value);
  // Rejects an empty piece, a value outside int32_t, and trailing characters as in "3b".
  if (First == Last || Error != std::errc() || End != Last) {
    throw std::invalid_argument("'" + Text + "' is not a valid integer value");
  }
  return Value;
}

std::u16string Decimal(int32_t Value) { return platform::FromUtf8(std::to_string(Value)); }

std::u16string ComposeVersion(const TProgVer& Ver) {
  std::u16string Text = Decimal(Ver.Major) + u"." + Decimal(Ver.Minor);
  if (Ver.Build != 0) {
    Text += u"." + Decimal(Ver.Revision) + u"." + Decimal(Ver.Build);
  } else if (Ver.Revision > 0) {
    Text += u"." + Decimal(Ver.Revision);
  }
  return Text;
}

}  // namespace

TProgVer ParseProgramVersion(std::u16string_view VersionText) {
  TProgVer Ver;
  if (VersionText.empty()) return Ver;
  const std::vector<std::u16string_view> Pieces = SplitVersionText(VersionText);
  int32_t* const Numbers[] = {&Ver.Major, &Ver.Minor, &Ver.Revision, &Ver.Build};
  // Pieces after the fourth are ignored without being checked.
  for (std::size_t I = 0; I < std::size(Numbers) && I < Pieces.size(); ++I) *Numbers[I] = ToInteger(Pieces[I]);
  Ver.Version = ComposeVersion(Ver);
  return Ver;
}

void ReadProgramVersion() {
  const std::u16string Text = platform::FromUtf8(SEALWISE_VERSION_TEXT);
  if (Text.empty()) return;
  // Assigned only after parsing succeeded; an exception leaves the previous version in place.
  ProgSession.ProgVer = ParseProgramVersion(Text);
}

void InitProgSession() {
  ProgSession.CryptFileExt = u".crypt";
  ProgSession.DecryptFileExt = u".decrypt";
  ProgSession.IniFileName = u"Sealwise.ini";
  ReadProgramVersion();
}
