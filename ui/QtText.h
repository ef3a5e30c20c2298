#pragma once

#include <QString>
#include <string_view>

// A UTF-16 text of the string tables or the library as a Qt string.
inline QString QStr(std::u16string_view Text) {
  return QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size()));
}
