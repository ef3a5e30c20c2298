/*
 * Tests packing, searching, extracting, manifest writing and file copying on real files in a
 * temporary folder. Archives come from AddFileToZip itself, from BuildStored, often with falsified
 * bytes, or from libzip; packed results are read back with ReadEntries. A ScopedScriptedDialogs
 * has to be in place before a call that may ask or report something: it holds the answers in order
 * and records what was shown, and it gets no answers where silence is expected. Many tests finish
 * by comparing all files in the folder, which exposes leftovers and files written to the wrong
 * place.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LibzipArchive.h"
#include "ZipBytes.h"
#include "cipher/stream/StreamError.h"
#include "lib/ArchiveBundling.h"
#include "lib/CryptoConsts.h"
#include "lib/DateTimeText.h"
#include "lib/FileNameText.h"
#include "lib/MessageFormat.h"
#include "lib/ProgSession.h"
#include "platform/PrivateTempFolder.h"
#include "platform/Utf16.h"
#include "support/ScriptedMessageDialogService.h"

namespace fs = std::filesystem;
using zipbytes::ReadFile;
using zipbytes::WriteFile;

namespace {

constexpr std::uint16_t Utf8Flag = 0x0800;

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override { InitProgSession(); }

  // A file in the test folder with the given content; returns its name as UTF-16.
  std::u16string Make(const fs::path& Relative, std::string_view Content) {
    // Parent folders are created along the way, so a call such as Make("dest/b.txt", ...) also
    // sets up the destination folder.
    const fs::path Path = Folder.Path() / Relative;
    fs::create_directories(Path.parent_path());
    WriteFile(Path, Content);
    return platform::FromPath(Path);
  }
  std::u16string Name(const fs::path& Relative) const { return platform::FromPath(Folder.Path() / Relative); }

  // Every file below the test folder, relative to it.
  std::set<std::string> AllFiles() const {
    std::set<std::string> Files;
    for (const auto& Entry : fs::recursive_directory_iterator(Folder.Path())) {
      // generic_string gives forward slashes on Windows too, so the expected sets are the same
      // everywhere. Folders are left out; a test that cares about an unwanted folder asks for it
      // separately.
      if (!Entry.is_directory()) Files.insert(fs::relative(Entry.path(), Folder.Path()).generic_string());
    }
    return Files;
  }

  platform::PrivateTempFolder Folder;
};

// ---- AddFileToZip

TEST_F(ArchiveTest, PacksDeflatedEntriesNamedByTheFileNamePartsInListOrder) {
  ScopedScriptedDialogs Dialogs;
  const std::string Text(5000, 'x');
  const std::u16string First = Make(u8"in/zweite Übung.txt", Text);
  // The length is given because the content begins with a zero byte, at which a plain literal
  // would end.
  const std::u16string Second = Make("other/a.bin", std::string("\0\1\2", 3));
  // The blanks around the second name have to be dropped, otherwise the file would not be found.
  ASSERT_TRUE(AddFileToZip(Name("out.zip"), {First, u" " + Second + u" "}));

  const auto Entries = zipbytes::ReadEntries(Folder.Path() / "out.zip");
  ASSERT_EQ(Entries.size(), 2u);
  // The literal is split after \x9C because the "b" that follows is a hex digit and would be read
  // as part of the escape.
  EXPECT_EQ(Entries[0].Name,
            "zweite \xC3\x9C"
            "bung.txt");
  EXPECT_EQ(Entries[1].Name, "a.bin");
  for (const auto& Entry : Entries) {
    // Expected for the three-byte file as well, although deflating gains nothing there.
    EXPECT_EQ(Entry.Method, 8);
    // The flag stands in both headers of an entry, and readers may consult either one, so both are
    // checked.
    EXPECT_TRUE(Entry.CentralFlags & Utf8Flag) << Entry.Name;
    EXPECT_TRUE(Entry.LocalFlags & Utf8Flag) << Entry.Name;
  }
  EXPECT_EQ(Entries[0].Data, Text);
  EXPECT_EQ(Entries[1].Data, std::string("\0\1\2", 3));

  // libzip reads the marked archive back, consistency checks included.
  int Error = 0;
  zip_t* Archive =
      zip_open(platform::Utf8FromPath(Folder.Path() / "out.zip").c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &Error);
  ASSERT_NE(Archive, nullptr);
  ASSERT_EQ(zip_get_num_entries(Archive, 0), 2);
  EXPECT_STREQ(zip_get_name(Archive, 0, ZIP_FL_ENC_STRICT),
               "zweite \xC3\x9C"
               "bung.txt");
  zip_stat_t Stat;
  ASSERT_EQ(zip_stat_index(Archive, 1, 0, &Stat), 0);
  EXPECT_EQ(Stat.comp_method, ZIP_CM_DEFLATE);
  // Closes the archive without writing anything back.
  zip_discard(Archive);
}

TEST_F(ArchiveTest, EmptyListWritesAnEmptyArchiveAndReturnsFalse) {
  ScopedScriptedDialogs Dialogs;
  // The result is false although a file is written: an archive with no entries, which is just the
  // end record of 4 signature bytes and 18 zeros.
  EXPECT_FALSE(AddFileToZip(Name("empty.zip"), {}));
  EXPECT_EQ(ReadFile(Folder.Path() / "empty.zip"), std::string("PK\5\6", 4) + std::string(18, '\0'));
  EXPECT_TRUE(zipbytes::ReadEntries(Folder.Path() / "empty.zip").empty());
}

TEST_F(ArchiveTest, ExistingValidArchiveIsReplacedNotExtended) {
  ScopedScriptedDialogs Dialogs;
  // No answers are scripted, so replacing a valid archive has to happen without a question.
  ASSERT_TRUE(AddFileToZip(Name("out.zip"), {Make("old.txt", "old")}));
  ASSERT_TRUE(AddFileToZip(Name("out.zip"), {Make("new.txt", "new")}));
  const auto Entries = zipbytes::ReadEntries(Folder.Path() / "out.zip");
  ASSERT_EQ(Entries.size(), 1u);
  EXPECT_EQ(Entries[0].Name, "new.txt");
}

TEST_F(ArchiveTest, ExistingFileThatIsNoArchiveIsReportedAndLeftAlone) {
  // The local header takes 30 bytes, the name 5 and the data 5, so 40 bytes keep the entry whole
  // and lose the entire directory.
  const std::string Truncated = zipbytes::BuildStored({{"a.txt", "hello"}}).Bytes.substr(0, 40);
  // An empty file counts as no archive too, so it is neither filled nor replaced.
  for (const std::string& Content : {std::string("not a zip"), std::string(), Truncated}) {
    ScopedScriptedDialogs Dialogs{mrOk};
    const std::u16string Archive = Make("bad.zip", Content);
    EXPECT_FALSE(AddFileToZip(Archive, {Make("a.txt", "a")}));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].Text, SInvalidArchiveFile);
    EXPECT_EQ(Dialogs->Shown()[0].DlgType, TMsgDlgType::mtError);
    EXPECT_EQ(ReadFile(Folder.Path() / "bad.zip"), Content);
  }
}

TEST_F(ArchiveTest, UnreadableSourceThrowsAndKeepsTheOldArchive) {
  ScopedScriptedDialogs Dialogs;
  ASSERT_TRUE(AddFileToZip(Name("out.zip"), {Make("old.txt", "old")}));
  const std::string Before = ReadFile(Folder.Path() / "out.zip");
  // The readable file comes first in the list, so the failure occurs when part of the work may
  // already be done. The old archive must still be untouched, and no temporary file may remain.
  EXPECT_THROW(AddFileToZip(Name("out.zip"), {Make("new.txt", "new"), Name("missing.txt")}), EFOpenError);
  EXPECT_EQ(ReadFile(Folder.Path() / "out.zip"), Before);
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"new.txt", "old.txt", "out.zip"}));
}

// Lists the archive could not hold as they are: refused before anything is written.
TEST_F(ArchiveTest, ClashingOrBackslashNamesAreRefusedAndTheOldArchiveKept) {
  // A separate script for the preparation, so that the counts of shown messages below begin at
  // zero.
  ScopedScriptedDialogs Setup;
  ASSERT_TRUE(AddFileToZip(Name("out.zip"), {Make("old.txt", "old")}));
  const std::string Before = ReadFile(Folder.Path() / "out.zip");
  // Entries carry only the file name without its folder, so these two files from different folders
  // would clash in the archive, and names that differ only in letter case count as the same.
  const std::u16string Mine = Make("a/Sealwise.ini", "mine");
  const std::u16string Other = Make("b/sealwise.INI", "other");
  struct TCase {
    const char* What;
    std::vector<std::u16string> Files;
    std::u16string Message;
  };
  // The messages quote the names as they were passed, including the leading blank.
  std::vector<TCase> Cases = {
      {"names differ in letter case", {Mine, u" " + Other}, FormatMessage(SSameEntryName, {Mine, u" " + Other})},
      {"same name twice", {Mine, Mine}, FormatMessage(SSameEntryName, {Mine, Mine})},
  };
  // On Windows a backslash delimits folders: no file name holds one.
  std::set<std::string> Files{"a/Sealwise.ini", "b/sealwise.INI", "old.txt", "out.zip"};
  if (PathDelim == u'/') {
    const std::u16string Backslash = Make("a\\b.txt", "x");
    Cases.push_back({"backslash in the name", {Mine, Backslash}, FormatMessage(SBackslashInEntryName, {Backslash})});
    // The extra source file has to join the expected listing, which is compared after every case.
    Files.insert("a\\b.txt");
  }
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    ScopedScriptedDialogs Dialogs{mrOk};
    EXPECT_FALSE(AddFileToZip(Name("out.zip"), Case.Files));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].Text, Case.Message);
    EXPECT_EQ(Dialogs->Shown()[0].DlgType, TMsgDlgType::mtError);
    EXPECT_EQ(ReadFile(Folder.Path() / "out.zip"), Before);
    EXPECT_EQ(AllFiles(), Files);
  }
}

TEST_F(ArchiveTest, MissingFolderIsCreatedOnYesOnly) {
  const std::u16string Source = Make("a.txt", "a");
  {
    // The block ends this script before the next one is set up for the second attempt.
    ScopedScriptedDialogs Dialogs{mrNo};
    EXPECT_FALSE(AddFileToZip(Name("new/deeper/out.zip"), {Source}));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].Text, SDirNotExistsCreate);
    EXPECT_EQ(Dialogs->Shown()[0].DlgType, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(Dialogs->Shown()[0].DefaultButton, TMsgDlgBtn::mbNo);
    // Not even the first of the two missing levels may have been created after a No.
    EXPECT_FALSE(fs::exists(Folder.Path() / "new"));
  }
  ScopedScriptedDialogs Dialogs{mrYes};
  EXPECT_TRUE(AddFileToZip(Name("new/deeper/out.zip"), {Source}));
  EXPECT_TRUE(fs::is_regular_file(Folder.Path() / "new/deeper/out.zip"));
}

TEST_F(ArchiveTest, FolderThatCannotBeCreatedIsReported) {
  // Two answers in order: Yes to the question whether to create the folder, then Ok to the error.
  // Creation has to fail because a regular file has the folder's name.
  ScopedScriptedDialogs Dialogs{mrYes, mrOk};
  Make("blocker", "a file where a folder should be");
  EXPECT_FALSE(AddFileToZip(Name("blocker/out.zip"), {Make("a.txt", "a")}));
  ASSERT_EQ(Dialogs->Shown().size(), 2u);
  EXPECT_EQ(Dialogs->Shown()[1].Text, SDirNotCreated);
  EXPECT_EQ(Dialogs->Shown()[1].DlgType, TMsgDlgType::mtError);
}

// ---- IsFileInZip

// The file-name part of the wanted name is compared with whole stored names.
TEST_F(ArchiveTest, FindsEntriesByFileNameIgnoringCaseAndBlanks) {
  WriteFile(Folder.Path() / "in.zip", zipbytes::BuildStored({{"docs/readme.txt", "1"}, {"Änderung.txt", "2"}}).Bytes);
  const std::u16string Archive = Name("in.zip");
  // Only the wanted name is cut down to its last part, at either kind of slash; stored names are
  // compared whole. So u"docs/readme.txt" becomes "readme.txt" and does not match the stored
  // "docs/readme.txt". Letter case is ignored beyond ASCII as well.
  struct {
    std::u16string Wanted;
    bool Found;
  } const Cases[] = {
      {u"änderung.TXT", true}, {u" \tÄNDERUNG.txt ", true}, {u"/x/Änderung.txt", true}, {u"x\\Änderung.txt", true},
      {u"readme.txt", false},  {u"docs/readme.txt", false}, {u"docs", false},           {u"", false},
  };
  ScopedScriptedDialogs Dialogs;
  for (const auto& Case : Cases) {
    EXPECT_EQ(IsFileInZip(Archive, Case.Wanted), Case.Found) << platform::ToUtf8(Case.Wanted);
  }
  // The same name is found once it is stored without a folder, so the misses above are due to the
  // stored path.
  WriteFile(Folder.Path() / "top.zip", zipbytes::BuildStored({{"readme.txt", "1"}}).Bytes);
  EXPECT_TRUE(IsFileInZip(Name("top.zip"), u"README.TXT"));
}

TEST_F(ArchiveTest, AnswersFalseSilentlyForWhatIsNoArchive) {
  ScopedScriptedDialogs Dialogs;
  EXPECT_FALSE(IsFileInZip(Name("missing.zip"), u"a"));
  EXPECT_FALSE(IsFileInZip(Make("text.zip", "no zip"), u"a"));
  // Name("") is the test folder itself, so this asks about a folder instead of a file.
  EXPECT_FALSE(IsFileInZip(Name(""), u"a"));
}

// ---- ExtractFileFromZip

TEST_F(ArchiveTest, ExtractsTheFileNamePartIntoTheFolderReplacingAnOldFile) {
  ScopedScriptedDialogs Dialogs;
  WriteFile(Folder.Path() / "in.zip", zipbytes::BuildStored({{"a.txt", "A"}, {"sub/b.txt", "Bee"}}).Bytes);
  Make("dest/b.txt", "old");
  // Unlike IsFileInZip, extraction looks for the whole entry name, again ignoring case and
  // surrounding blanks. The path in the entry does not carry over: "sub/b.txt" ends up as
  // dest/b.txt and replaces the old file without a question.
  EXPECT_TRUE(ExtractFileFromZip(Name("in.zip"), u" SUB/B.TXT ", Name("dest") + u" ", u""));
  EXPECT_EQ(ReadFile(Folder.Path() / "dest/b.txt"), "Bee");
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"in.zip", "dest/b.txt"}));
  // The bare file name does not match the stored "sub/b.txt".
  EXPECT_FALSE(ExtractFileFromZip(Name("in.zip"), u"b.txt", Name("dest"), u""));
}

TEST_F(ArchiveTest, NewNameLeavesOnlyTheRenamedFile) {
  ScopedScriptedDialogs Dialogs;
  WriteFile(Folder.Path() / "in.zip", zipbytes::BuildStored({{"a.txt", "A"}}).Bytes);
  Make("dest/renamed.txt", "old");
  // The entry must not stay behind under its own name, and a file that already has the new name is
  // replaced.
  EXPECT_TRUE(ExtractFileFromZip(Name("in.zip"), u"a.txt", Name("dest/"), u" renamed.txt "));
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"in.zip", "dest/renamed.txt"}));
  EXPECT_EQ(ReadFile(Folder.Path() / "dest/renamed.txt"), "A");
  // Renaming to its own name keeps the file.
  EXPECT_TRUE(ExtractFileFromZip(Name("in.zip"), u"a.txt", Name("dest/"), u"a.txt"));
  EXPECT_EQ(ReadFile(Folder.Path() / "dest/a.txt"), "A");
}

TEST_F(ArchiveTest, MissingDestinationIsCreatedOnYesAndRefusedOnNo) {
  WriteFile(Folder.Path() / "in.zip", zipbytes::BuildStored({{"a.txt", "A"}}).Bytes);
  {
    ScopedScriptedDialogs Dialogs{mrNo};
    EXPECT_FALSE(ExtractFileFromZip(Name("in.zip"), u"a.txt", Name("new/dest"), u""));
    // The whole path is left uncreated, not just its last level.
    EXPECT_FALSE(fs::exists(Folder.Path() / "new"));
  }
  ScopedScriptedDialogs Dialogs{mrYes};
  EXPECT_TRUE(ExtractFileFromZip(Name("in.zip"), u"a.txt", Name("new/dest"), u""));
  EXPECT_EQ(ReadFile(Folder.Path() / "new/dest/a.txt"), "A");
}

TEST_F(ArchiveTest, InvalidArchiveIsReportedAndMissingEntryIsNot) {
  WriteFile(Folder.Path() / "in.zip", zipbytes::BuildStored({{"a.txt", "A"}}).Bytes);
  {
    // No answers here: an entry that is not in the archive is a plain false without a message. The
    // destination Name("") exists, so no question about a folder comes up either.
    ScopedScriptedDialogs Dialogs;
    EXPECT_FALSE(ExtractFileFromZip(Name("in.zip"), u"b.txt", Name(""), u""));
  }
  ScopedScriptedDialogs Dialogs{mrOk};
  EXPECT_FALSE(ExtractFileFromZip(Make("text.zip", "no zip"), u"a.txt", Name(""), u""));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text, SInvalidArchiveFile);
}

// Entry names from outside never lead out of the destination folder.
TEST_F(ArchiveTest, HostileEntryNamesStayInsideTheDestination) {
  // Only the last part of an entry name is used, split at both kinds of slash, so "a/../../x"
  // gives "x". Names whose last part is empty or consists of dots leave no file to write.
  struct {
    std::string Entry;
    const char* Extracted;  // relative to the test folder; null: nothing is extracted
  } const Cases[] = {
      {"../x", "dest/in/x"},   {"a/../../x", "dest/in/x"}, {"..\\x", "dest/in/x"}, {"..\\..\\x", "dest/in/x"},
      {"/abs", "dest/in/abs"}, {"C:\\abs", "dest/in/abs"}, {".", nullptr},         {"..", nullptr},
      {"", nullptr},           {"sub/", nullptr},          {"sub/..", nullptr},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Entry);
    fs::remove_all(Folder.Path() / "dest");
    // The destination lies two levels below the test folder, so names that climb one or two levels
    // would put their file where AllFiles still sees it.
    fs::create_directories(Folder.Path() / "dest/in");
    WriteFile(Folder.Path() / "hostile.zip", zipbytes::BuildStored({{Case.Entry, "payload"}}).Bytes);
    // An entry that names no file is said to.
    ScopedScriptedDialogs Dialogs;
    // An answer is provided only where a message is expected.
    if (Case.Extracted == nullptr) Dialogs->Answer(mrOk);
    const bool Extracted =
        ExtractFileFromZip(Name("hostile.zip"), platform::FromUtf8(Case.Entry), Name("dest/in"), u"");
    if (Case.Extracted == nullptr) {
      ASSERT_EQ(Dialogs->Shown().size(), 1u);
      EXPECT_EQ(Dialogs->Shown()[0].Text, FormatMessage(SEntryNamesNoFile, {platform::FromUtf8(Case.Entry)}));
    }
    std::set<std::string> Expected{"hostile.zip"};
    if (Case.Extracted != nullptr) Expected.insert(Case.Extracted);
    EXPECT_EQ(Extracted, Case.Extracted != nullptr);
    EXPECT_EQ(AllFiles(), Expected);
  }
}

TEST_F(ArchiveTest, ExtractionReplacesALinkInsteadOfWritingThroughIt) {
  ScopedScriptedDialogs Dialogs;
  const std::u16string Outside = Make("outside.txt", "untouched");
  fs::create_directories(Folder.Path() / "dest");
  // With an error code the call does not throw, so the test can be skipped where links are not
  // permitted.
  std::error_code NoLink;
  fs::create_symlink(Folder.Path() / "outside.txt", Folder.Path() / "dest/x", NoLink);
  if (NoLink) GTEST_SKIP() << "no symbolic links here: " << NoLink.message();
  WriteFile(Folder.Path() / "in.zip", zipbytes::BuildStored({{"../x", "payload"}}).Bytes);
  EXPECT_TRUE(ExtractFileFromZip(Name("in.zip"), u"../x", Name("dest"), u""));
  // The link itself has to give way to a regular file; writing through it would have changed
  // outside.txt.
  EXPECT_FALSE(fs::is_symlink(Folder.Path() / "dest/x"));
  EXPECT_EQ(ReadFile(Folder.Path() / "dest/x"), "payload");
  EXPECT_EQ(ReadFile(Folder.Path() / "outside.txt"), "untouched");
}

// An entry stored as a symbolic link is not extracted, neither as a link nor as a file of its
// target's name, and the message says why.
TEST_F(ArchiveTest, AnEntryStoredAsALinkIsReportedAndNotExtracted) {
  // An archive stores the target of a link as the entry's data. The entry is first written as an
  // ordinary file and then marked, at index 0, as a link.
  libziparchive::WriteDeflated(Folder.Path() / "in.zip", {{"Sealwise.ini", "/etc/passwd"}});
  libziparchive::MarkAsLink(Folder.Path() / "in.zip", 0);
  fs::create_directories(Folder.Path() / "dest");
  ScopedScriptedDialogs Dialogs{mrOk};
  EXPECT_FALSE(ExtractFileFromZip(Name("in.zip"), u"Sealwise.ini", Name("dest"), u""));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text, FormatMessage(SEntryIsLink, {u"Sealwise.ini"}));
  EXPECT_TRUE(fs::is_empty(Folder.Path() / "dest"));
}

// A valid entry above the limit is named as too large; the older file stays.
TEST_F(ArchiveTest, EntryAboveTheLimitIsReportedAsTooLarge) {
  // One byte more than 3 MiB. The repeated letter packs to far less than 1 MiB, so the two larger
  // limits are exceeded only if the unpacked size is what counts.
  libziparchive::WriteDeflated(Folder.Path() / "in.zip", {{"Big.bin", std::string((3u << 20) + 1, 'b')}, {"s", "s"}});
  const std::u16string Old = Make("dest/Big.bin", "precious");
  struct {
    std::uint64_t Limit;
    const char16_t* Shown;
  } const Cases[] = {{3u << 20, u"3 MiB"}, {1u << 20, u"1 MiB"}, {1000, u"1000 Bytes"}};
  for (const auto& Case : Cases) {
    ScopedScriptedDialogs Dialogs{mrOk};
    EXPECT_FALSE(ExtractFileFromZip(Name("in.zip"), u"big.bin", Name("dest"), u"", Case.Limit));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    // The message uses the spelling stored in the archive, although the call asked for "big.bin".
    EXPECT_EQ(Dialogs->Shown()[0].Text, FormatMessage(SEntryTooLarge, {u"Big.bin", Case.Shown}));
    EXPECT_EQ(ReadFile(Folder.Path() / "dest/Big.bin"), "precious");
  }
  ScopedScriptedDialogs Dialogs;
  // A limit equal to the size lets the entry through, and the older file is then replaced.
  EXPECT_TRUE(ExtractFileFromZip(Name("in.zip"), u"big.bin", Name("dest"), u"", (3u << 20) + 1));
  EXPECT_EQ(fs::file_size(Folder.Path() / "dest/Big.bin"), (3u << 20) + 1);
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"in.zip", "dest/Big.bin"}));
}

// Damaged and hostile archives: each is refused with the message, and nothing is written.
TEST_F(ArchiveTest, DamagedArchivesAreRefusedWithoutWritingAnything) {
  using zipbytes::Put;
  // Offsets in this archive: the first local header at 0 with its data at 35, the second at 46,
  // the directory at 87, the end record at 189, and 211 bytes in total.
  const zipbytes::TArchive Good = zipbytes::BuildStored({{"a.txt", "hello world"}, {"b.txt", "second"}});
  // The entry's data is already deflated but still declared as stored; the changes further down
  // turn it into a deflated entry.
  const zipbytes::TArchive Bomb = zipbytes::BuildStored({{"a.txt", zipbytes::Deflate(std::string(8u << 20, '\0'))}});
  // The changes below address the cases by index, so a new case belongs at the end or all later
  // indexes have to move. In the last case the invalid name belongs to the other entry, yet a.txt
  // is not extracted either.
  struct {
    const char* What;
    std::string Bytes;
  } Cases[] = {
      {"truncated in the data", Good.Bytes.substr(0, Good.Local[1] - 3)},
      {"truncated in the directory", Good.Bytes.substr(0, Good.End + 10)},
      {"local sizes lie", Good.Bytes},
      {"central sizes lie", Good.Bytes},
      {"directory offset past the end", Good.Bytes},
      {"local header offset past the end", Good.Bytes},
      {"several GiB declared", Good.Bytes},
      {"checksum wrong", Good.Bytes},
      {"entry count too high", Good.Bytes},
      {"unknown compression method", Good.Bytes},
      {"encrypted entry", Good.Bytes},
      {"inflates beyond its declared size", Bomb.Bytes},
      {"name flagged UTF-8 is not", zipbytes::BuildStored({{"a.txt", "a"}, {"caf\xE9.txt", "c"}}).Bytes},
  };
  // The local header claims 1000 bytes for both sizes while the directory keeps the true 11; the
  // next case does the reverse.
  Put(Cases[2].Bytes, Good.Local[0] + 18, 1000, 4);
  Put(Cases[2].Bytes, Good.Local[0] + 22, 1000, 4);
  Put(Cases[3].Bytes, Good.Central[0] + 20, 0x7FFFFFFF, 4);
  Put(Cases[3].Bytes, Good.Central[0] + 24, 0x7FFFFFFF, 4);
  // The field at 16 of the end record is the offset of the directory, here far beyond the 211
  // bytes of the file.
  Put(Cases[4].Bytes, Good.End + 16, 0x10000000, 4);
  Put(Cases[5].Bytes, Good.Central[0] + 42, 0x7FFFFFF0, 4);
  // 0xF0000000 is 3.75 GiB. Both headers state it, so a comparison of the two does not reveal it.
  for (const std::size_t At : {Good.Local[0] + 22, Good.Central[0] + 24}) Put(Cases[6].Bytes, At, 0xF0000000, 4);
  // The first byte of the data, after 30 bytes of header and the 5 of the name: "h" becomes "i"
  // while the checksum stays.
  Cases[7].Bytes[Good.Local[0] + 30 + 5] ^= 1;
  // Both counts say 3, but the directory holds two records.
  Put(Cases[8].Bytes, Good.End + 8, 3, 2);
  Put(Cases[8].Bytes, Good.End + 10, 3, 2);
  for (const std::size_t At : {Good.Local[0] + 8, Good.Central[0] + 10}) Put(Cases[9].Bytes, At, 99, 2);
  // The UTF-8 flag together with bit 0, which marks an entry as encrypted.
  for (const std::size_t At : {Good.Local[0] + 6, Good.Central[0] + 8}) Put(Cases[10].Bytes, At, 0x0801, 2);
  // Method 8 is deflate. With the size set to 100 in both headers, the entry unpacks to 8388608
  // bytes, so extraction has to stop on its own count.
  for (const std::size_t At : {Bomb.Local[0] + 8, Bomb.Central[0] + 10}) Put(Cases[11].Bytes, At, 8, 2);
  for (const std::size_t At : {Bomb.Local[0] + 22, Bomb.Central[0] + 24}) Put(Cases[11].Bytes, At, 100, 4);

  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    fs::remove_all(Folder.Path() / "dest");
    // Set up anew for each case, so that the refusal is also shown to keep an existing file of the
    // same name.
    const std::u16string Old = Make("dest/a.txt", "precious");
    WriteFile(Folder.Path() / "bad.zip", Case.Bytes);
    ScopedScriptedDialogs Dialogs{mrOk};
    EXPECT_FALSE(ExtractFileFromZip(Name("bad.zip"), u"a.txt", Name("dest"), u""));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].Text, SInvalidArchiveFile);
    EXPECT_EQ(ReadFile(Folder.Path() / "dest/a.txt"), "precious");
    EXPECT_EQ(AllFiles(), (std::set<std::string>{"bad.zip", "dest/a.txt"}));
  }
}

// ---- WriteManifest

TEST_F(ArchiveTest, ManifestLinesAreWindowsProfileText) {
  const std::u16string Manifest = Name("Sealwise.ini");
  const auto Now = std::chrono::system_clock::now();
  // The time is passed in and used again for the expected text, so the test does not depend on the
  // clock moving on.
  EXPECT_TRUE(WriteManifest(Manifest, {u"/home/jörg/a.txt", u" b.txt "}, Now));
  // The text is written in a single-byte code page, not UTF-8: the "ö" becomes the one byte F6.
  const std::string Head = "[Main]\r\nversion=1.0\r\nDatum=" + platform::ToUtf8(DateTimeToText(Now)) +
                           "\r\n[Files]\r\nDatei_000001=/home/j\xF6rg/a.txt\r\nDatei_000002=";
  const std::string Written = ReadFile(Folder.Path() / "Sealwise.ini");
  // On Windows the system's profile service decides on the blanks around a value; reading drops
  // them anyway (tests/platform/test_profile_file_windows.cpp).
  if (PathDelim == u'/') {
    EXPECT_EQ(Written, Head + " b.txt \r\n");
  } else {
    EXPECT_TRUE(Written.starts_with(Head)) << Written;
  }
}

TEST_F(ArchiveTest, ManifestKeysCountWithSixDigitsAndUpdateKeepsOtherKeys) {
  // An older manifest with keys of its own in both sections and a file entry that has to be
  // overwritten.
  WriteFile(Folder.Path() / "Sealwise.ini", "[Main]\r\nowner=me\r\n[Files]\r\nDatei_000001=old\r\nnote=x\r\n");
  std::vector<std::u16string> Files;
  // Twelve names, so that the counter reaches two digits and the padding to six shows in
  // Datei_000012.
  for (int I = 1; I <= 12; ++I) Files.push_back(std::u16string(u"f").append(platform::FromUtf8(std::to_string(I))));
  EXPECT_TRUE(WriteManifest(Name("Sealwise.ini"), Files));
  const std::string Text = ReadFile(Folder.Path() / "Sealwise.ini");
  EXPECT_NE(Text.find("[Main]\r\nowner=me\r\nversion=1.0\r\nDatum="), std::string::npos) << Text;
  // An existing key keeps its place and only gets a new value, while new keys go to the end of
  // their section; that is why note=x stands between the first and the second file.
  EXPECT_NE(Text.find("[Files]\r\nDatei_000001=f1\r\nnote=x\r\nDatei_000002=f2\r\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("\r\nDatei_000012=f12\r\n"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("old"), std::string::npos);
}

TEST_F(ArchiveTest, ManifestThatCannotBeWrittenThrowsWithItsName) {
  const std::u16string Manifest = Name("missing/Sealwise.ini");
  // Caught by hand because the text of the exception matters as well. FAIL leaves the test without
  // throwing, so the handler does not take it for the expected exception.
  try {
    WriteManifest(Manifest, {u"a"});
    FAIL() << "no exception";
  } catch (const std::exception& Error) {
    EXPECT_EQ(Error.what(), "In " + platform::ToUtf8(Manifest) + " kann nicht geschrieben werden");
  }
}

// ---- CopyFileTo

TEST_F(ArchiveTest, CopiesAllBytesReplacingUnlessTold) {
  std::string Big(200000, '\0');
  // Multiplying by 31 alone would repeat every 256 bytes. The second term shifts the pattern by
  // one every 512 bytes, so it repeats only after 131072 and a lost or swapped block shows up.
  for (std::size_t I = 0; I < Big.size(); ++I) Big[I] = static_cast<char>(I * 31 + (I >> 9));
  const std::u16string Source = Make("source.bin", Big);
  const std::u16string Target = Make("target.bin", "old");
  // With true an existing target is kept and the result is false; with false it is replaced. Where
  // no target exists, true does not stand in the way, as the copy to fresh.bin shows.
  EXPECT_FALSE(CopyFileTo(Source, Target, true));
  EXPECT_EQ(ReadFile(Folder.Path() / "target.bin"), "old");
  EXPECT_TRUE(CopyFileTo(Source, Target, false));
  EXPECT_EQ(ReadFile(Folder.Path() / "target.bin"), Big);
  EXPECT_TRUE(CopyFileTo(Source, Name("fresh.bin"), true));
  EXPECT_EQ(ReadFile(Folder.Path() / "fresh.bin"), Big);
}

TEST_F(ArchiveTest, CopyOntoItselfKeepsTheFileAndMissingSourceThrows) {
  const std::u16string Source = Make("source.txt", "content");
  std::error_code NoLink;
  fs::create_symlink(Folder.Path() / "source.txt", Folder.Path() / "alias.txt", NoLink);
  // Opening the target for writing would empty the source if both are the same file, so this has
  // to be recognised beforehand, also when the second name is a link.
  EXPECT_TRUE(CopyFileTo(Source, Source, false));
  // Not where no link can be made (Windows without the right to, wine).
  if (!NoLink) {
    EXPECT_TRUE(CopyFileTo(Source, Name("alias.txt"), false));
  }
  EXPECT_EQ(ReadFile(Folder.Path() / "source.txt"), "content");
  EXPECT_THROW(CopyFileTo(Name("missing.txt"), Name("target.txt"), false), EFOpenError);
  // The missing source has to be noticed before the target is created, so not even an empty file
  // remains.
  EXPECT_FALSE(fs::exists(Folder.Path() / "target.txt"));
}

}  // namespace
