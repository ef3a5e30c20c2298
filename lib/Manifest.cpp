/*
 * Writes a manifest as separate profile entries: the version, one numbered entry per listed file,
 * and the date last. The first write that fails throws, so entries written before it stay, and
 * failure is never reported through the result.
 */
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "lib/ArchiveBundling.h"
#include "lib/CryptoConsts.h"
#include "lib/DateTimeText.h"
#include "lib/MessageFormat.h"
#include "lib/ProgSession.h"
#include "platform/ProfileFile.h"
#include "platform/Utf16.h"

namespace {

// "Datei_" and the 1-based position with at least six digits.
std::u16string ManifestKey(std::size_t Position) {
  // 24 bytes hold the 20 digits of the largest 64-bit position and the terminator. Six is only a
  // minimum width: 7 gives "Datei_000007", 1234567 gives "Datei_1234567".
  char Digits[24];
  std::snprintf(Digits, sizeof Digits, "%06zu", Position);
  return u"Datei_" + platform::FromUtf8(Digits);
}

void WriteValue(const std::u16string& ManifestFileName, std::u16string_view Section, std::u16string_view Key,
                std::u16string_view Value) {
  if (!platform::WriteProfileString(platform::ToPath(ManifestFileName), Section, Key, Value)) {
    throw std::runtime_error(platform::ToUtf8(FormatMessage(SCannotWriteProfile, {ManifestFileName})));
  }
}

}  // namespace

bool WriteManifest(const std::u16string& ManifestFileName, const std::vector<std::u16string>& FileList,
                   std::chrono::system_clock::time_point Moment) {
  WriteValue(ManifestFileName, u"Main", u"version", ProgSession.ProgVer.Version);
  for (std::size_t Index = 0; Index < FileList.size(); ++Index) {
    WriteValue(ManifestFileName, u"Files", ManifestKey(Index + 1), FileList[Index]);
  }
  WriteValue(ManifestFileName, u"Main", u"Datum", DateTimeToText(Moment));
  return true;
}
