/*
 * Upper-cases UTF-16 text code point by code point; NextCodePoint moves the index on, so the loop
 * has no step of its own.
 */
#include "lib/TextCase.h"

#include "platform/CaseMapping.h"
#include "platform/Utf16.h"

std::u16string UpperCaseText(std::u16string_view Text) {
  std::u16string Result;
  Result.reserve(Text.size());
  for (std::size_t I = 0; I < Text.size();) {
    const char32_t CodePoint = platform::NextCodePoint(Text, I);
    // An unpaired surrogate is kept as it is.
    platform::AppendCodePoint(Result,
                              platform::IsSurrogate(CodePoint) ? CodePoint : platform::UpperCaseCodePoint(CodePoint));
  }
  return Result;
}
