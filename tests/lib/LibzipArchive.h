#pragma once
// Valid deflated archives written by libzip, for entries whose size alone matters to a test.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ZipBytes.h"
#include "platform/Utf16.h"

namespace libziparchive {

inline void WriteDeflated(const std::filesystem::path& Path, const std::vector<zipbytes::TEntry>& Entries) {
  int Error = 0;
  zip_t* Archive = zip_open(platform::Utf8FromPath(Path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Error);
  ASSERT_NE(Archive, nullptr);
  for (const zipbytes::TEntry& Entry : Entries) {
    zip_source_t* Source = zip_source_buffer(Archive, Entry.Data.data(), Entry.Data.size(), 0);
    ASSERT_NE(Source, nullptr);
    const zip_int64_t Index = zip_file_add(Archive, Entry.Name.c_str(), Source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(Index, 0);
    ASSERT_EQ(zip_set_file_compression(Archive, static_cast<zip_uint64_t>(Index), ZIP_CM_DEFLATE, 1), 0);
  }
  ASSERT_EQ(zip_close(Archive), 0) << zip_strerror(Archive);
}

// Marks the entry at Index as a symbolic link, as archivers on Unix store one.
inline void MarkAsLink(const std::filesystem::path& Path, zip_uint64_t Index) {
  int Error = 0;
  zip_t* Archive = zip_open(platform::Utf8FromPath(Path).c_str(), 0, &Error);
  ASSERT_NE(Archive, nullptr);
  ASSERT_EQ(zip_file_set_external_attributes(Archive, Index, 0, ZIP_OPSYS_UNIX, zip_uint32_t{0120777} << 16), 0);
  ASSERT_EQ(zip_close(Archive), 0) << zip_strerror(Archive);
}

}  // namespace libziparchive
