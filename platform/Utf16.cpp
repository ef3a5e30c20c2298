/*
 * Converts between UTF-16 and UTF-8 one code point at a time, and builds and reads file system
 * paths with the same conversions. Text going out passes through NextCodePoint and AppendUtf8,
 * text coming in through DecodeUtf8 and AppendCodePoint; the decoders advance the caller's index,
 * so the loops have no step of their own. Malformed input does not stop a conversion but turns
 * into U+FFFD. The path functions pass a value of the path's value_type as a tag, by which
 * overload resolution picks the wide or the byte variant at compile time.
 */
#include "platform/Utf16.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a cp that is no surrogate and at most 0x10FFFF, and does not check it; ToUtf8 replaces
// surrogates before the call. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Rejects overlong forms and surrogates.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  // The smallest code point that needs this many bytes. A smaller result is an overlong form: C0
  // 80 decodes to 0, below 0x80.
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
    min = 0x10000;
  } else
    return kReplacement;
  for (int k = 0; k < extra; ++k) {
    // The byte that does not fit is left unconsumed, so decoding resumes at it: E2 41 gives U+FFFD
    // and then 'A'.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

// Decodes one sequence like DecodeUtf8; false when it is invalid (a U+FFFD of its own is valid).
bool DecodeUtf8Exactly(std::string_view text, std::size_t& i, char32_t& cp) {
  const std::size_t start = i;
  cp = DecodeUtf8(text, i);
  // U+FFFD comes back both for an error and for its own encoding; only the consumed bytes tell the
  // two apart.
  return cp != kReplacement || text.substr(start, i - start) == "\xEF\xBF\xBD";
}

// Paths of wide characters (Windows) are UTF-16 themselves: a narrow one would be read in the
// ANSI code page there. Paths of bytes are UTF-8. One of each pair serves a platform.
[[maybe_unused]] std::filesystem::path PathOf(std::u16string_view text, wchar_t) {
  // Units are taken over one by one, so an unpaired surrogate survives here, while the byte
  // variant replaces it in ToUtf8.
  return std::filesystem::path(std::wstring(text.begin(), text.end()));
}
[[maybe_unused]] std::filesystem::path PathOf(std::u16string_view text, char) {
  return std::filesystem::path(ToUtf8(text));
}
[[maybe_unused]] std::u16string FromNative(const std::wstring& native) {
  return std::u16string(native.begin(), native.end());
}
[[maybe_unused]] std::u16string FromNative(const std::string& native) { return FromUtf8(native); }
[[maybe_unused]] std::filesystem::path PathOfUtf8(std::string_view text, wchar_t) {
  return PathOf(FromUtf8(text), wchar_t{});
}
[[maybe_unused]] std::filesystem::path PathOfUtf8(std::string_view text, char) {
  return std::filesystem::path(std::string(text));
}
[[maybe_unused]] std::string Utf8OfNative(const std::wstring& native) { return ToUtf8(FromNative(native)); }
[[maybe_unused]] std::string Utf8OfNative(const std::string& native) { return native; }

}  // namespace

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
  const char32_t unit = text[i++];
  // i is already past the first unit; the size check keeps a high surrogate at the end of the text
  // from reading beyond it.
  if (unit >= 0xD800 && unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
  }
  return unit;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // Leaves 20 bits, ten for each half: 0x1F600 becomes 0xF600, which gives D83D and DE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (cp >> 10));
    out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
  }
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = NextCodePoint(text, i);
    AppendUtf8(out, IsSurrogate(cp) ? kReplacement : cp);
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  // Enough for any input, since no sequence yields more units than it has bytes.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) AppendCodePoint(out, DecodeUtf8(text, i));
  return out;
}

bool IsValidUtf8(std::string_view text) {
  char32_t cp = 0;
  for (std::size_t i = 0; i < text.size();)
    if (!DecodeUtf8Exactly(text, i, cp)) return false;
  return true;
}

std::filesystem::path ToPath(std::u16string_view text) { return PathOf(text, std::filesystem::path::value_type{}); }

std::u16string FromPath(const std::filesystem::path& path) { return FromNative(path.native()); }

std::filesystem::path PathFromUtf8(std::string_view text) {
  return PathOfUtf8(text, std::filesystem::path::value_type{});
}

std::string Utf8FromPath(const std::filesystem::path& path) { return Utf8OfNative(path.native()); }

}  // namespace platform
