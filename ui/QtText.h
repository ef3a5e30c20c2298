#pragma once

#include <QString>
#include <string>
#include <string_view>

// A UTF-16 text of the string tables or the library as a Qt string.
inline QString QStr(std::u16string_view Text) {
  return QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size()));
}

// A Qt string as the library takes it.
inline std::u16string U16(const QString& Text) { return Text.toStdU16String(); }

// The string's own characters, without a copy: for passwords, whose copies must be wiped.
inline std::u16string_view View(const QString& Text) {
  return {reinterpret_cast<const char16_t*>(Text.utf16()), static_cast<std::size_t>(Text.size())};
}
