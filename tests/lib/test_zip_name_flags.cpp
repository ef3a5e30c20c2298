/*
 * Checks MarkZipNamesUtf8 by building small archives in memory, writing them to a private folder,
 * marking them in place and reading the bytes back. The header offsets recorded with the plain
 * archive tell where each flag field lies. One test compares the whole file, one marks a zip64
 * rewrite of the same entries, and one expects broken layouts to throw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ZipBytes.h"
#include "cipher/stream/FileStream.h"
#include "cipher/stream/StreamError.h"
#include "lib/ZipNameFlags.h"
#include "platform/PrivateTempFolder.h"
#include "platform/Utf16.h"

namespace {

using zipbytes::Append;
using zipbytes::Get;

constexpr std::uint64_t Utf8Flag = 0x0800;

// The same entries with the local header offsets and the entry count moved into zip64 records.
std::string AsZip64(const zipbytes::TArchive& Archive) {
  const std::string& B = Archive.Bytes;
  // Everything before the first central header is kept byte for byte, so the offsets in
  // Archive.Local hold in the zip64 copy too.
  std::string Out = B.substr(0, Archive.Central.front());
  const std::size_t CentralAt = Out.size();
  for (std::size_t I = 0; I < Archive.Central.size(); ++I) {
    const std::size_t At = Archive.Central[I];
    const std::size_t NameSize = Get(B, At + 28, 2);
    std::string Header = B.substr(At, 46 + NameSize);
    // 12 bytes: a 2-byte id, a 2-byte length and the 8-byte offset appended below.
    zipbytes::Put(Header, 30, 12, 2);          // extra field size
    zipbytes::Put(Header, 42, 0xFFFFFFFF, 4);  // local header offset: see zip64 extra field
    Out += Header;
    Append(Out, 0x0001, 2);
    Append(Out, 8, 2);
    Append(Out, Archive.Local[I], 8);
  }
  const std::size_t CentralSize = Out.size() - CentralAt;
  const std::size_t End64At = Out.size();
  Append(Out, 0x06064b50, 4);
  // This size leaves out the signature and itself: 2 + 2 + 4 + 4 + 4 * 8 = 44.
  Append(Out, 44, 8);
  Append(Out, 45, 2);
  Append(Out, 45, 2);
  Append(Out, 0, 4);
  Append(Out, 0, 4);
  Append(Out, Archive.Central.size(), 8);
  Append(Out, Archive.Central.size(), 8);
  Append(Out, CentralSize, 8);
  Append(Out, CentralAt, 8);
  Append(Out, 0x07064b50, 4);
  Append(Out, 0, 4);
  Append(Out, End64At, 8);
  Append(Out, 1, 4);
  Append(Out, 0x06054b50, 4);
  // The counts here and the size and offset after them are all ones, which sends a reader to the
  // zip64 record.
  for (std::uint64_t V : {0, 0, 0xFFFF, 0xFFFF}) Append(Out, V, 2);
  Append(Out, 0xFFFFFFFF, 4);
  Append(Out, 0xFFFFFFFF, 4);
  Append(Out, 0, 2);
  return Out;
}

class ZipNameFlagsTest : public ::testing::Test {
 protected:
  void Mark() const {
    // The stream is destroyed when Mark returns, so the tests read the file back only after that.
    TFileStream Archive(platform::FromPath(File), TFileMode::fmOpenReadWrite);
    MarkZipNamesUtf8(Archive, File);
  }

  platform::PrivateTempFolder Folder;
  const std::filesystem::path File = Folder.Path() / "a.zip";
  const zipbytes::TArchive Plain = zipbytes::BuildStored({{"a.txt", "A"}, {"b/c.txt", "BC"}}, 0x0002);
};

TEST_F(ZipNameFlagsTest, SetsTheFlagInEveryCentralAndLocalHeaderAndNothingElse) {
  zipbytes::WriteFile(File, Plain.Bytes);
  Mark();
  const std::string Marked = zipbytes::ReadFile(File);
  std::string Expected = Plain.Bytes;
  for (std::size_t At : Plain.Local) zipbytes::Put(Expected, At + 6, 0x0002 | Utf8Flag, 2);
  for (std::size_t At : Plain.Central) zipbytes::Put(Expected, At + 8, 0x0002 | Utf8Flag, 2);
  EXPECT_EQ(Marked, Expected);
}

TEST_F(ZipNameFlagsTest, FollowsZip64Records) {
  const std::string Zip64 = AsZip64(Plain);
  zipbytes::WriteFile(File, Zip64);
  Mark();
  const std::string Marked = zipbytes::ReadFile(File);
  for (std::size_t At : Plain.Local) EXPECT_EQ(Get(Marked, At + 6, 2), 0x0002 | Utf8Flag);
  // The first header takes 46 fixed bytes, 5 for "a.txt" and 12 of extra field, so the second
  // starts 63 bytes after it.
  const std::size_t SecondCentral = Plain.Central[0] + 46 + 5 + 12;
  for (std::size_t At : {Plain.Central[0], SecondCentral}) EXPECT_EQ(Get(Marked, At + 8, 2), 0x0002 | Utf8Flag);
}

TEST_F(ZipNameFlagsTest, UnexpectedLayoutThrows) {
  std::string BadLocal = Plain.Bytes;
  // Points the second entry at byte 3, where no local header starts.
  zipbytes::Put(BadLocal, Plain.Central[1] + 42, 3, 4);
  for (const std::string& Bytes : {std::string("PK"), Plain.Bytes.substr(0, Plain.End), BadLocal}) {
    zipbytes::WriteFile(File, Bytes);
    EXPECT_THROW(Mark(), EFCreateError);
  }
}

}  // namespace
