#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/ExclusiveFile.h"
#include "platform/FileSize.h"
#include "platform/PositionalIo.h"
#include "platform/PrivateTempFolder.h"
#include "platform/WriteAll.h"
#include "support/FileBytes.h"
#include "support/PrivateTmpfs.h"

namespace fs = std::filesystem;
using platform::ExclusiveFile;
using platform::FileAccess;
using platform::SeekFrom;

namespace {

constexpr std::int64_t GiB = std::int64_t{1} << 30;

// Leaves the file's unwritten ranges unallocated: NTFS allocates a grown file unless it is sparse
// (wine's host file systems are sparse anyway).
void MakeSparse(int Descriptor) {
#ifdef _WIN32
  DWORD Returned = 0;
  DeviceIoControl(reinterpret_cast<HANDLE>(_get_osfhandle(Descriptor)), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0,
                  &Returned, nullptr);
#else
  (void)Descriptor;
#endif
}

// Sizes and offsets beyond 32 bits, where a 32-bit off_t or DWORD would wrap (a 5 GiB file read
// as 1 GiB, or negative).
TEST(FileHandle, SizesAndOffsetsAbove4GiB) {
  const platform::PrivateTempFolder Folder;
  const fs::path Path = Folder.Path() / "large";
  ExclusiveFile File;
  ASSERT_EQ(File.Open(Path, FileAccess::Create), 0);
  MakeSparse(File.Descriptor());
  const std::int64_t Size = 5 * GiB + 3;
  ASSERT_EQ(File.Truncate(Size), 0);
  EXPECT_EQ(File.Size().Value, Size);
  EXPECT_EQ(platform::HandleSize(File.Descriptor()).Value, Size);
  EXPECT_EQ(platform::FileSize(Path), Size);
  EXPECT_EQ(File.Seek(0, SeekFrom::End).Value, Size);
  EXPECT_EQ(File.Seek(4 * GiB + 1, SeekFrom::Begin).Value, 4 * GiB + 1);
  EXPECT_EQ(File.Write("four", 4).Value, 4);
  EXPECT_EQ(File.Seek(0, SeekFrom::Current).Value, 4 * GiB + 5);
  ASSERT_EQ(platform::WriteAllAt(File.Descriptor(), "last", 4, Size - 4).Error, 0);
  char Buffer[8] = {};
  EXPECT_EQ(platform::ReadAt(File.Descriptor(), Buffer, 4, 4 * GiB + 1).Value, 4);
  EXPECT_EQ(std::string(Buffer, 4), "four");
  const platform::TIoResult Tail = platform::ReadAt(File.Descriptor(), Buffer, 8, Size - 4);
  EXPECT_EQ(Tail.Value, 4) << "short only at the end";
  EXPECT_EQ(Tail.Error, 0);
  EXPECT_EQ(std::string(Buffer, 4), "last");
  EXPECT_EQ(platform::ReadAt(File.Descriptor(), Buffer, 8, Size + GiB).Value, 0);
  ASSERT_EQ(platform::SetHandleSize(File.Descriptor(), 4 * GiB + 3), 0);
  EXPECT_EQ(File.Seek(-2, SeekFrom::End).Value, 4 * GiB + 1);
  EXPECT_EQ(File.Read(Buffer, 8).Value, 2);
  EXPECT_EQ(std::string(Buffer, 2), "fo");
}

TEST(FileHandle, FailuresReturnTheErrorNumber) {
  const platform::PrivateTempFolder Folder;
  ExclusiveFile File;
  ASSERT_EQ(File.Open(Folder.Path() / "file", FileAccess::Create), 0);
  const platform::TIoResult Before = File.Seek(-1, SeekFrom::Begin);
  EXPECT_EQ(Before.Value, -1);
  EXPECT_EQ(Before.Error, EINVAL);
  ExclusiveFile Reader;
  ASSERT_EQ(Reader.Open(Folder.Path() / "file", FileAccess::Read), EBUSY);
  File.Close();
  ASSERT_EQ(Reader.Open(Folder.Path() / "file", FileAccess::Read), 0);
  const platform::TIoResult Written = Reader.Write("x", 1);
  EXPECT_EQ(Written.Value, 0);
  EXPECT_NE(Written.Error, 0);
  EXPECT_NE(platform::WriteAllAt(Reader.Descriptor(), "x", 1, 0).Error, 0);
  EXPECT_NE(Reader.Truncate(0), 0);
}

// A write that a full disk stops part way reports the bytes it wrote beside ENOSPC, and the file
// holds exactly those: by the position, at an offset, and for a whole buffer.
TEST(FileHandle, AWriteThatAFullDiskStopsReportsItsCountAndError) {
#ifdef _WIN32
  GTEST_SKIP() << "a small file system for a full disk needs a Linux mount namespace";
#else
  TPrivateTmpfs Disk("64k");
  if (!Disk.Available()) GTEST_SKIP() << "no small file system for a full disk: " << Disk.Problem();
  std::string Bytes(256 * 1024, '\0');
  for (std::size_t i = 0; i < Bytes.size(); ++i) Bytes[i] = static_cast<char>(i * 7 + i / 251);
  const auto Count = static_cast<std::int64_t>(Bytes.size());
  const std::pair<const char*, std::function<platform::TIoResult(ExclusiveFile&)> > Writes[] = {
      {"Write", [&](ExclusiveFile& File) { return File.Write(Bytes.data(), Count); }},
      {"WriteAllAt",
       [&](ExclusiveFile& File) { return platform::WriteAllAt(File.Descriptor(), Bytes.data(), Count, 0); }},
      {"WriteAll", [&](ExclusiveFile& File) { return platform::WriteAll(File.Descriptor(), Bytes); }},
  };
  const fs::path Path = Disk.Path() / "full";
  for (const auto& [Name, Write] : Writes) {
    SCOPED_TRACE(Name);
    ExclusiveFile File;
    ASSERT_EQ(File.Open(Path, FileAccess::Create), 0);
    const platform::TIoResult Written = Write(File);
    EXPECT_EQ(Written.Error, ENOSPC);
    EXPECT_GT(Written.Value, 0);
    EXPECT_LT(Written.Value, Count);
    File.Close();
    EXPECT_EQ(filebytes::ReadFile(Path), Bytes.substr(0, static_cast<std::size_t>(Written.Value)));
    fs::remove(Path);
  }
#endif
}

// The system's texts, without a closing period or line break, as messages insert them. On
// Windows they come from FormatMessageW for the Win32 code of the errno value, in the user's
// language (wine's are English); std::system_category() would word ENOSPC, 28, as
// ERROR_OUT_OF_PAPER there.
TEST(FileHandle, SystemErrorMessagesAreTheSystemsOwn) {
  for (const int Error : {ENOSPC, EBUSY, EACCES, ENOENT, EEXIST}) {
    const std::string Text = platform::SystemErrorMessage(Error);
    ASSERT_FALSE(Text.empty()) << Error;
    EXPECT_EQ(Text.find("paper"), std::string::npos) << Text;
    EXPECT_NE(Text.back(), '.') << Text;
    EXPECT_NE(Text.back(), '\n') << Text;
  }
#ifdef _WIN32
  EXPECT_NE(platform::SystemErrorMessage(EBUSY), std::strerror(EBUSY)) << "the sharing violation's text";
#endif
  EXPECT_EQ(platform::SystemErrorMessage(EDOM), std::strerror(EDOM)) << "no Win32 code words EDOM";
}

}  // namespace
