#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/ExclusiveFile.h"
#include "platform/FileSize.h"
#include "platform/PositionalIo.h"
#include "platform/PrivateTempFolder.h"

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
  ASSERT_TRUE(File.Truncate(Size));
  EXPECT_EQ(File.Size(), Size);
  EXPECT_EQ(platform::HandleSize(File.Descriptor()), Size);
  EXPECT_EQ(platform::FileSize(Path), Size);
  EXPECT_EQ(File.Seek(0, SeekFrom::End), Size);
  EXPECT_EQ(File.Seek(4 * GiB + 1, SeekFrom::Begin), 4 * GiB + 1);
  EXPECT_EQ(File.Write("four", 4), 4);
  EXPECT_EQ(File.Seek(0, SeekFrom::Current), 4 * GiB + 5);
  ASSERT_EQ(platform::WriteAllAt(File.Descriptor(), "last", 4, Size - 4), 0);
  char Buffer[8] = {};
  EXPECT_EQ(platform::ReadAt(File.Descriptor(), Buffer, 4, 4 * GiB + 1), 4);
  EXPECT_EQ(std::string(Buffer, 4), "four");
  EXPECT_EQ(platform::ReadAt(File.Descriptor(), Buffer, 8, Size - 4), 4) << "short only at the end";
  EXPECT_EQ(std::string(Buffer, 4), "last");
  EXPECT_EQ(platform::ReadAt(File.Descriptor(), Buffer, 8, Size + GiB), 0);
  ASSERT_TRUE(platform::SetHandleSize(File.Descriptor(), 4 * GiB + 3));
  EXPECT_EQ(File.Seek(-2, SeekFrom::End), 4 * GiB + 1);
  EXPECT_EQ(File.Read(Buffer, 8), 2);
  EXPECT_EQ(std::string(Buffer, 2), "fo");
}

TEST(FileHandle, FailuresLeaveTheErrorNumber) {
  const platform::PrivateTempFolder Folder;
  ExclusiveFile File;
  ASSERT_EQ(File.Open(Folder.Path() / "file", FileAccess::Create), 0);
  EXPECT_EQ(File.Seek(-1, SeekFrom::Begin), -1);
  EXPECT_EQ(File.LastError(), EINVAL);
  ExclusiveFile Reader;
  ASSERT_EQ(Reader.Open(Folder.Path() / "file", FileAccess::Read), EBUSY);
  EXPECT_EQ(Reader.LastError(), EBUSY);
  File.Close();
  ASSERT_EQ(Reader.Open(Folder.Path() / "file", FileAccess::Read), 0);
  EXPECT_EQ(Reader.Write("x", 1), -1);
  EXPECT_NE(Reader.LastError(), 0);
  EXPECT_NE(platform::WriteAllAt(Reader.Descriptor(), "x", 1, 0), 0);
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
