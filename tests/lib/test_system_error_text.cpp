/*
 * Checks the German texts for system errors, first by error number and then through real failures
 * of the file system. The second part installs the German wording, provokes errors by opening file
 * streams and compares the whole exception message. Since the wording is set for the whole
 * process, the fixture takes it back after each test.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <string>

#include "cipher/stream/FileStream.h"
#include "cipher/stream/StreamError.h"
#include "lib/SystemErrorText.h"
#include "platform/ExclusiveFile.h"
#include "platform/FileHandle.h"
#include "platform/Utf16.h"

namespace {

namespace fs = std::filesystem;

TEST(SystemErrorText, CommonErrorsReadInGermanOthersInTheSystemsWords) {
  const struct {
    int Error;
    const char* Text;
  } Cases[] = {
      {ENOENT, "Das System kann die angegebene Datei nicht finden."},
      {ENOTDIR, "Das System kann die angegebene Datei nicht finden."},
      {EACCES, "Zugriff verweigert."},
      {EPERM, "Zugriff verweigert."},
      {ENOSPC, "Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden."},
#ifdef EDQUOT
      {EDQUOT, "Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden."},
#endif
      {EROFS, "Der Datenträger ist schreibgeschützt."},
      {EISDIR, "Der Name bezeichnet einen Ordner, keine Datei."},
      {ENODEV, "Der Name bezeichnet keine gewöhnliche Datei, sondern eine benannte Pipe, ein Gerät oder einen Socket."},
      {ENAMETOOLONG, "Der Dateiname ist zu lang."},
      {EBUSY, "Die Datei wird von einem anderen Vorgang verwendet."},
      {ETXTBSY, "Die Datei wird von einem anderen Vorgang verwendet."},
  };
  // Each number is passed both plain and as an error_code of the generic category; the two
  // overloads must agree.
  for (const auto& Case : Cases) {
    EXPECT_EQ(SystemErrorText(Case.Error), Case.Text) << Case.Error;
    EXPECT_EQ(SystemErrorText(std::error_code(Case.Error, std::generic_category())), Case.Text) << Case.Error;
  }
  // EXDEV has no German text, so the system's own message comes through.
  EXPECT_EQ(SystemErrorText(EXDEV), platform::SystemErrorMessage(EXDEV));
  // This code's number belongs to the category of futures and is no errno value, so it must keep
  // its own message and not be looked up in the table.
  const std::error_code NoErrorNumber = std::make_error_code(std::future_errc::broken_promise);
  EXPECT_EQ(SystemErrorText(NoErrorNumber), NoErrorNumber.message());
}

// The errors that the file system really gives reach the engine's messages in German once the
// program has chosen the wording.
class GermanFileErrors : public testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run at the same time out of each
  // other's files.
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("sealwise-errors-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    UseGermanSystemErrorTexts();
  }
  void TearDown() override {
    // Null removes the German wording again, so that tests run later in this process do not see
    // it.
    platform::SetFileErrorWording(nullptr);
    fs::remove_all(Folder);
  }

  // Gives the message of the failed open or create. If the stream opens after all, the result is
  // empty and the comparison in the test fails.
  static std::string MessageOf(const fs::path& Path, TFileMode Mode) {
    try {
      TFileStream Stream(platform::FromPath(Path), Mode);
    } catch (const EStreamError& Error) {
      // The text is copied into the returned string before the exception object goes away.
      return Error.what();
    }
    return {};
  }

  fs::path Folder;
};

TEST_F(GermanFileErrors, OpeningAndCreatingNameTheCause) {
  // The message for opening names the path without quotes, while the one for creating puts it in
  // quotes.
  EXPECT_EQ(MessageOf(Folder / "fehlt.txt", TFileMode::fmOpenRead),
            "Datei " + (Folder / "fehlt.txt").string() +
                " kann nicht geöffnet werden. Das System kann die angegebene Datei nicht finden.");
  // The folder itself serves as the file name, which makes the system refuse the creation.
  EXPECT_EQ(
      MessageOf(Folder, TFileMode::fmCreate),
      "Datei \"" + Folder.string() + "\" kann nicht erstellt werden. Der Name bezeichnet einen Ordner, keine Datei.");
  // Windows reports a part beyond its 255 characters in other words (wine: the path is not found);
  // the callers refuse such names before (platform::IsNameTooLong).
  const fs::path TooLong = Folder / std::string(300, 'x');
  // The name of 300 characters exceeds the usual limit of 255 for one part of a path; its text is
  // compared just where '/' is the preferred separator.
  if (fs::path::preferred_separator == '/') {
    EXPECT_EQ(MessageOf(TooLong, TFileMode::fmCreate),
              "Datei \"" + TooLong.string() + "\" kann nicht erstellt werden. Der Dateiname ist zu lang.");
  }
  // The failed attempts must leave no trace: the folder is still a folder, and opening for reading
  // has not created the missing file.
  EXPECT_TRUE(fs::is_directory(Folder));
  EXPECT_FALSE(fs::exists(Folder / "fehlt.txt"));
}

}  // namespace
