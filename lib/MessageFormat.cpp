/*
 * One pass over the template: inserted text is never searched for placeholders, and surplus
 * arguments are dropped. "%s: %s" with the single argument "a" gives "a: %s".
 */
#include "lib/MessageFormat.h"

std::u16string FormatMessage(std::u16string_view Template, std::initializer_list<std::u16string_view> Args) {
  constexpr std::u16string_view Placeholder = u"%s";
  std::u16string Result;
  auto NextArg = Args.begin();
  std::size_t Pos = 0;
  while (NextArg != Args.end()) {
    const std::size_t Found = Template.find(Placeholder, Pos);
    if (Found == std::u16string_view::npos) break;
    Result.append(Template.substr(Pos, Found - Pos)).append(*NextArg++);
    Pos = Found + Placeholder.size();
  }
  Result.append(Template.substr(Pos));
  return Result;
}
