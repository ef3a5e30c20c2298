// Reading and extracting arbitrary archive files.
//
// Input: the archive file.
#include <cstdint>
#include <filesystem>
#include <string>

#include "ArchiveExtraction.h"
#include "FuzzSupport.h"
#include "lib/ProgSession.h"

// libFuzzer calls this once before the first input, so the dialog service and the session serve
// the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SilenceDialogs();
  InitProgSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::filesystem::path Archive = fuzzsupport::WorkFolder() / "archive.zip";
  // The same path is used for each input; writing truncates it, so no bytes of a longer earlier
  // archive remain.
  fuzzsupport::WriteWholeFile(Archive, std::string(reinterpret_cast<const char*>(Data), Size));
  fuzzsupport::ExtractAndCheck(Archive);
  return 0;
}
