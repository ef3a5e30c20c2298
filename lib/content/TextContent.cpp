#include "lib/content/TextContent.h"

#include <algorithm>
#include <cstddef>

#include "lib/content/ByteHistogram.h"

namespace {

bool IsTextCharacter(char32_t Character) {
  if (Character < 0x20) return Character == U'\t' || Character == U'\n' || Character == U'\f' || Character == U'\r';
  return Character != 0xFFFE && Character != 0xFFFF && Character <= 0x10FFFF;
}

bool IsHighSurrogate(char32_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; }

// Code units of UnitBytes bytes each (2 or 4) in the given byte order.
class TCodeUnits {
 public:
  TCodeUnits(std::span<const std::uint8_t> Head, std::size_t UnitBytes, bool BigEndian)
      : FHead(Head), FUnitBytes(UnitBytes), FBigEndian(BigEndian) {}

  std::size_t Count() const { return FHead.size() / FUnitBytes; }
  // Only UTF-16 carries characters in surrogate pairs; UTF-32 has no surrogates at all.
  bool HasSurrogatePairs() const { return FUnitBytes == 2; }

  char32_t operator[](std::size_t Index) const {
    char32_t Unit = 0;
    for (std::size_t Byte = 0; Byte < FUnitBytes; ++Byte) {
      const std::size_t Offset = FBigEndian ? Byte : FUnitBytes - 1 - Byte;
      Unit = Unit << 8 | FHead[Index * FUnitBytes + Offset];
    }
    return Unit;
  }

 private:
  std::span<const std::uint8_t> FHead;
  std::size_t FUnitBytes;
  bool FBigEndian;
};

// Every code unit a character of text, UTF-16 surrogates in pairs; a pair cut off at the end is
// fine, since the head may end anywhere.
bool IsUnicodeText(const TCodeUnits& Units) {
  if (Units.Count() == 0) return false;
  for (std::size_t I = 0; I < Units.Count(); ++I) {
    const char32_t Unit = Units[I];
    if (IsHighSurrogate(Unit) && Units.HasSurrogatePairs()) {
      if (I + 1 == Units.Count()) break;
      if (!IsLowSurrogate(Units[++I])) return false;
    } else if (IsLowSurrogate(Unit) || !IsTextCharacter(Unit)) {
      return false;
    }
  }
  return true;
}

bool IsUtf16OrUtf32Text(std::span<const std::uint8_t> Head) {
  for (std::size_t UnitBytes : {2u, 4u})
    for (bool BigEndian : {false, true})
      if (IsUnicodeText(TCodeUnits(Head, UnitBytes, BigEndian))) return true;
  return false;
}

// The database's own rule for text, which it applies when no signature matches: no control
// characters but white space among the first 128 bytes.
bool HasNoControlBytes(std::span<const std::uint8_t> Head) {
  for (std::uint8_t Byte : Head.first(std::min<std::size_t>(Head.size(), 128)))
    if (Byte < 0x20 && !IsTextCharacter(Byte)) return false;
  return true;
}

}  // namespace

bool LooksLikeText(std::span<const std::uint8_t> Head, const TContentType& DataType) {
  if (Head.empty()) return true;
  // Some text formats have signatures of a byte or two, which random bytes match now and then.
  if (DataType.Inherits(u"text/plain") && HasNoControlBytes(Head)) return true;
  // Few random bytes decode as UTF-16 text now and then; text is never uniformly random.
  return IsUtf16OrUtf32Text(Head) && !LooksUniformlyRandom(Head);
}
