#include "platform/TemporaryName.h"

#include <cstdint>
#include <cstdio>

#include "platform/SystemRandom.h"

namespace platform {
namespace {

constexpr std::string_view TemporaryPrefix = ".sealwise-";
constexpr std::size_t TemporaryDigits = 12;

}  // namespace

std::filesystem::path TemporaryNameIn(const std::filesystem::path& Folder) {
  std::uint64_t Random = 0;
  FillSystemRandom(&Random, sizeof Random);
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.*s%012llx", static_cast<int>(TemporaryPrefix.size()), TemporaryPrefix.data(),
                static_cast<unsigned long long>(Random & 0xFFFFFFFFFFFFull));
  return Folder / Text;
}

bool IsTemporaryName(std::string_view Name) {
  if (!Name.starts_with(TemporaryPrefix) || Name.size() != TemporaryPrefix.size() + TemporaryDigits) return false;
  return Name.substr(TemporaryPrefix.size()).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace platform
