// Extracting well-formed archives whose entry names are arbitrary: climbing names, absolute
// names, both delimiters, names that clash in letter case or with the manifest.
//
// Input: UTF-8 text, one entry name a line (at most eight); each entry holds its line number.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveExtraction.h"
#include "FuzzSupport.h"
#include "lib/ProgSession.h"
#include "lib/ZipArchive.h"
#include "platform/Utf16.h"

namespace {

constexpr std::size_t MaxEntries = 8;

std::vector<TZipEntrySource> EntriesOf(std::string_view Text) {
  const auto Sources = fuzzsupport::WorkFolder() / "sources";
  std::filesystem::create_directories(Sources);
  std::vector<TZipEntrySource> Entries;
  while (!Text.empty() && Entries.size() < MaxEntries) {
    const std::size_t End = std::min(Text.find('\n'), Text.size());
    const auto Source = Sources / std::to_string(Entries.size());
    fuzzsupport::WriteWholeFile(Source, std::to_string(Entries.size()));
    Entries.push_back({platform::FromUtf8(Text.substr(0, End)), Source});
    Text.remove_prefix(std::min(End + 1, Text.size()));
  }
  return Entries;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SilenceDialogs();
  InitProgSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const auto Archive = fuzzsupport::WorkFolder() / "names.zip";
  try {
    WriteZipFile(Archive, EntriesOf(std::string_view(reinterpret_cast<const char*>(Data), Size)));
  } catch (const std::exception&) {
    return 0;  // a name the writer refuses
  }
  fuzzsupport::ExtractAndCheck(Archive);
  return 0;
}
