/*
 * Tests the two button flows end to end: packing a file with a manifest into an encrypted bundle,
 * and opening a bundle to show the names its manifest lists. The fixture gives each test a private
 * work folder and redirects the system temporary folder into it, so leftovers of a flow show up in
 * a plain folder listing. A test fills a fields struct, queues the dialog answers, calls the flow,
 * then compares the dialogs shown, the output field and the files on disk. Bundles for the opening
 * flow are mostly built by hand as ZIP bytes and then encrypted, so they can hold content the
 * packing flow would not write.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LibzipArchive.h"
#include "ZipBytes.h"
#include "lib/ArchiveFlows.h"
#include "lib/CryptoConsts.h"
#include "lib/FileNameText.h"
#include "lib/FileOperations.h"
#include "lib/MessageFormat.h"
#include "lib/ProgSession.h"
#include "platform/PrivateTempFolder.h"
#include "platform/ProfileFile.h"
#include "platform/Utf16.h"
#include "support/ScriptedMessageDialogService.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;
using zipbytes::ReadFile;
using zipbytes::WriteFile;

namespace {

const std::u16string Password = u"Geheim123";

// Fills just the fields for packing; the decrypt fields keep their defaults. Output is passed on
// as typed, and the tests read it back from the struct, because Button1Click can rewrite it.
TArchiveFlowFields CryptFields(const std::u16string& Input, const std::u16string& Output) {
  TArchiveFlowFields Fields;
  Fields.EditCryptInputFile = Input;
  Fields.EditCryptPassword = Password;
  Fields.EditCryptOutputFile = Output;
  return Fields;
}

// Secret defaults to the password the bundles here are encrypted with, so a test names one only
// when it wants a mismatch.
TArchiveFlowFields DecryptFields(const std::u16string& Input, const std::u16string& Secret = Password) {
  TArchiveFlowFields Fields;
  Fields.EditDecryptInputFile = Input;
  Fields.EditDecryptPassword = Secret;
  return Fields;
}

// Folders are listed as well as files, so "systemtemp" itself appears in every listing of the work
// folder. Names are relative, and the set makes comparisons independent of the order in which the
// directory is read.
std::set<std::string> FilesIn(const fs::path& Folder) {
  std::set<std::string> Files;
  for (const auto& Entry : fs::recursive_directory_iterator(Folder)) {
    Files.insert(fs::relative(Entry.path(), Folder).string());
  }
  return Files;
}

// Runs each test with its own system temporary folder, so that what the flows leave there shows.
class ArchiveFlowsTest : public ::testing::Test {
 protected:
  // The old value has to be read before the variable is overwritten, or TearDown would have
  // nothing to restore. Work is already built when this runs, so its own location does not depend
  // on the redirected variable.
  void SetUp() override {
    InitProgSession();
    FOldTmpDir = testenvironment::Get(testenvironment::TemporaryFolder);
    fs::create_directory(SystemTemp);
    testenvironment::Set(testenvironment::TemporaryFolder, platform::Utf8FromPath(SystemTemp));
  }
  void TearDown() override { testenvironment::Set(testenvironment::TemporaryFolder, FOldTmpDir); }

  // Returns the full name as UTF-16, the form the flow fields take, so the result can go straight
  // into a fields struct.
  std::u16string Make(const std::string& Relative, std::string_view Content) {
    WriteFile(Work.Path() / Relative, Content);
    return Name(Relative);
  }
  std::u16string Name(const std::string& Relative) const { return platform::FromPath(Work.Path() / Relative); }

  // Encrypts a byte-built archive into a bundle named Relative.
  std::u16string Bundle(const std::string& Relative, const std::vector<zipbytes::TEntry>& Entries) {
    Make("plain.zip", zipbytes::BuildStored(Entries).Bytes);
    return EncryptPlainZip(Relative);
  }
  // Encrypts a libzip-written archive of deflated entries into a bundle named Relative.
  std::u16string DeflatedBundle(const std::string& Relative, const std::vector<zipbytes::TEntry>& Entries) {
    libziparchive::WriteDeflated(Work.Path() / "plain.zip", Entries);
    return EncryptPlainZip(Relative);
  }

  std::u16string EncryptPlainZip(const std::string& Relative) {
    // EXPECT rather than ASSERT, because the fatal form needs a function returning void and this
    // one returns the bundle name.
    EXPECT_TRUE(EncryptFile(Name("plain.zip"), Name(Relative), Password));
    // The unencrypted archive goes away so that later listings of the work folder hold the bundle
    // alone, and the next call can reuse the name.
    fs::remove(Work.Path() / "plain.zip");
    return Name(Relative);
  }

  void ExpectSystemTempEmpty() const { EXPECT_TRUE(FilesIn(SystemTemp).empty()); }

  platform::PrivateTempFolder Work;
  // Must stay declared after Work: members are initialised in declaration order, and this path is
  // derived from Work.Path().
  const fs::path SystemTemp = Work.Path() / "systemtemp";

 private:
  // Optional, so that having had no earlier value stays distinct from having had an empty one.
  std::optional<std::string> FOldTmpDir;
};

TEST_F(ArchiveFlowsTest, Button1ClickPacksFileAndManifestAndEncryptsThem) {
  const std::u16string Input = Make("Bericht.txt", "Inhalt des Berichts");
  // The requested output has the same name as the input. The flow replaces the extension, so
  // Bericht.txt becomes Bericht.crypt and the input is not overwritten.
  TArchiveFlowFields Fields = CryptFields(Input, Name("Bericht.txt"));
  {
    ScopedScriptedDialogs Dialogs{mrOk};
    Button1Click(Fields);
    EXPECT_EQ(Fields.EditCryptOutputFile, Name("Bericht.crypt"));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].Text, FormatMessage(SFileEncrypted, {Input, Name("Bericht.crypt")}));
    EXPECT_EQ(Dialogs->Shown()[0].DlgType, TMsgDlgType::mtInformation);
  }
  ExpectSystemTempEmpty();
  EXPECT_EQ(FilesIn(Work.Path()), (std::set<std::string>{"Bericht.txt", "Bericht.crypt", "systemtemp"}));

  ScopedScriptedDialogs Dialogs;
  // DecryptFile takes the target first and the source second, the reverse of EncryptFile.
  ASSERT_TRUE(DecryptFile(Name("plain.zip"), Name("Bericht.crypt"), Password, false));
  const auto Entries = zipbytes::ReadEntries(Work.Path() / "plain.zip");
  ASSERT_EQ(Entries.size(), 2u);
  EXPECT_EQ(Entries[0].Name, "Bericht.txt");
  EXPECT_EQ(Entries[0].Data, "Inhalt des Berichts");
  EXPECT_EQ(Entries[1].Name, "Sealwise.ini");
  const std::string Manifest = Entries[1].Data;
  // Only the start and the end are compared, because the value after "Datum=" differs from run to
  // run. The manifest records the full input path, while the archive entry carries the bare name
  // Bericht.txt.
  EXPECT_TRUE(Manifest.starts_with("[Main]\r\nversion=1.0\r\nDatum=")) << Manifest;
  EXPECT_TRUE(Manifest.ends_with("\r\n[Files]\r\nDatei_000001=" + platform::ToUtf8(Input) + "\r\n")) << Manifest;
}

TEST_F(ArchiveFlowsTest, Button1ClickWithoutAnInputFileDoesNothing) {
  ScopedScriptedDialogs Dialogs;
  // An empty name, blanks only, a file that does not exist, and the work folder itself, which
  // exists but is no file. The output field keeping its .txt extension shows that the flow stopped
  // before deriving the .crypt name.
  for (const std::u16string& Input : {std::u16string(), std::u16string(u"  "), Name("missing.txt"), Name("")}) {
    TArchiveFlowFields Fields = CryptFields(Input, Name("out.txt"));
    Button1Click(Fields);
    EXPECT_EQ(Fields.EditCryptOutputFile, Name("out.txt"));
  }
  EXPECT_EQ(FilesIn(Work.Path()), (std::set<std::string>{"systemtemp"}));
}

TEST_F(ArchiveFlowsTest, Button1ClickLeavesNoTemporaryFilesWhenEncryptingFailsOrThrows) {
  const std::u16string Input = Make("in.txt", "data");
  Make("out.crypt", "keep me");
  {
    ScopedScriptedDialogs Dialogs{mrNo};  // do not replace out.crypt
    TArchiveFlowFields Fields = CryptFields(Input, Name("out.txt"));
    Button1Click(Fields);
    EXPECT_EQ(Dialogs->Shown().size(), 1u);
    // The field already holds the derived name although the user declined, so it is set
    // independently of whether the encryption goes through.
    EXPECT_EQ(Fields.EditCryptOutputFile, Name("out.crypt"));
  }
  EXPECT_EQ(ReadFile(Work.Path() / "out.crypt"), "keep me");
  ExpectSystemTempEmpty();

  ScopedScriptedDialogs Dialogs;
  // The folder "missing" does not exist, so the output cannot be created. This takes the exception
  // path, where the temporary files must be removed as well.
  TArchiveFlowFields Fields = CryptFields(Input, Name("missing/out.txt"));
  EXPECT_ANY_THROW(Button1Click(Fields));
  ExpectSystemTempEmpty();
}

// What the bundle could not hold or could not be written as is refused with a message before any
// work: an input named like the manifest (it would be read back as the manifest), a name with a
// backslash, an output name too long for the encrypted file or for the temporary archive (two
// characters longer). The files stay as they were, the output field too.
TEST_F(ArchiveFlowsTest, Button1ClickRefusesWhatItCouldNotBundle) {
  const std::u16string Manifest = Make("sealwise.INI", "mine");
  const std::u16string Input = Make("in.txt", "data");
  // Builds a name of Length letters plus the extension. With 248 letters, ".crypt" gives 254
  // characters, which fits the usual limit of 255, but the temporary archive's two extra
  // characters make 256. With 300 letters the encrypted name, at 306, is already too long by
  // itself.
  const auto Long = [this](std::size_t Length, const char* Ext) { return Name(std::string(Length, 'o') + Ext); };
  struct TCase {
    const char* What;
    std::u16string Input, Output, Message;
  };
  // The first input has a leading blank and a different letter case: it must still be recognised
  // as the manifest's name, and the message repeats it as typed. Both length cases name the .crypt
  // file, even where the temporary archive is what does not fit.
  std::vector<TCase> Cases = {
      {"named like the manifest", u" " + Manifest, Name("out.txt"),
       FormatMessage(SFileNamedLikeManifest, {u" " + Manifest, u"Sealwise.ini"})},
      {"output too long", Input, Long(300, ".txt"), FormatMessage(SFileNameTooLong, {Long(300, ".crypt")})},
      {"archive too long", Input, Long(248, ".txt"), FormatMessage(SFileNameTooLong, {Long(248, ".crypt")})},
  };
  const std::set<std::string> Before = FilesIn(Work.Path());
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TArchiveFlowFields Fields = CryptFields(Case.Input, Case.Output);
    ScopedScriptedDialogs Dialogs{mrOk};
    Button1Click(Fields);
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].Text, Case.Message);
    EXPECT_EQ(Dialogs->Shown()[0].DlgType, TMsgDlgType::mtError);
    EXPECT_EQ(Fields.EditCryptOutputFile, Case.Output);
    EXPECT_EQ(FilesIn(Work.Path()), Before);
    EXPECT_EQ(ReadFile(Work.Path() / "sealwise.INI"), "mine");
    ExpectSystemTempEmpty();
  }
}

// A temporary folder whose name is not UTF-8 would be used under another name: both flows refuse
// it before any work, and leave nothing behind.
TEST_F(ArchiveFlowsTest, FlowsRefuseATemporaryFolderNamedInAnotherEncoding) {
  const std::u16string Input = Make("in.txt", "data");
  // Built while the temporary folder still has a usable name, so that only the flows under test
  // meet the bad one.
  const std::u16string Bundled = Bundle("b.crypt", {{"Sealwise.ini", "[Files]\r\nDatei_000001=x\r\n"}});
  if (sizeof(fs::path::value_type) == 2) GTEST_SKIP() << "names are UTF-16 on Windows, never in another encoding";
  // The single byte E4 is "ä" in Latin-1, but followed by "r" it is not a valid UTF-8 sequence.
  const fs::path Latin1 = SystemTemp / "tempor\xE4r";
  fs::create_directory(Latin1);
  testenvironment::Set(testenvironment::TemporaryFolder, Latin1.string());
  // Taken after the Latin-1 folder was created, so that folder belongs to the expected listing.
  const std::set<std::string> Before = FilesIn(Work.Path());
  for (const bool Packing : {true, false}) {
    SCOPED_TRACE(Packing ? "Button1Click" : "Button2Click");
    ScopedScriptedDialogs Dialogs{mrOk};
    TArchiveFlowFields Fields = CryptFields(Input, Name("out.txt"));
    // Both halves of the struct are filled, so the same fields serve whichever flow this round
    // runs.
    Fields.EditDecryptInputFile = Bundled;
    Fields.EditDecryptPassword = Password;
    Packing ? Button1Click(Fields) : Button2Click(Fields);
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_TRUE(Dialogs->Shown()[0].Text.starts_with(u"Der Dateiname " + platform::FromPath(Latin1)))
        << platform::ToUtf8(Dialogs->Shown()[0].Text);
    EXPECT_EQ(Fields.EditCryptOutputFile, Name("out.txt"));
    EXPECT_EQ(FilesIn(Work.Path()), Before);
    EXPECT_TRUE(fs::is_empty(Latin1));
  }
}

TEST_F(ArchiveFlowsTest, Button2ClickShowsTheListedNamesOfABundleWhateverTheExtensionCase) {
  const std::u16string Input = Make("Bericht.txt", "Inhalt");
  TArchiveFlowFields Fields = CryptFields(Input, Name("Bericht.txt"));
  {
    ScopedScriptedDialogs Dialogs{mrOk};
    Button1Click(Fields);
  }
  fs::rename(Work.Path() / "Bericht.crypt", Work.Path() / "Bericht.CrYpT");
  const std::set<std::string> Before = FilesIn(Work.Path());
  ScopedScriptedDialogs Dialogs{mrOk};
  // The blanks around the name check that it is trimmed before the extension is tested and the
  // file opened.
  Button2Click(DecryptFields(std::u16string(u" ").append(Name("Bericht.CrYpT")).append(u" ")));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  // The dialog shows the full path recorded at packing time, not the bare entry name from the
  // archive.
  EXPECT_EQ(Dialogs->Shown()[0].Text, Input);
  EXPECT_EQ(Dialogs->Shown()[0].DlgType, TMsgDlgType::mtInformation);
  EXPECT_EQ(FilesIn(Work.Path()), Before);
  ExpectSystemTempEmpty();
}

TEST_F(ArchiveFlowsTest, Button2ClickIgnoresOtherExtensionsAndMissingInput) {
  // A valid bundle with the right password, so its last extension, .txt, is the only reason to
  // ignore it.
  const std::u16string Other = Bundle("bundle.crypt.txt", {{"Sealwise.ini", "[Files]\r\nDatei_000001=x\r\n"}});
  ScopedScriptedDialogs Dialogs;
  for (const std::u16string& Input : {Other, Name("missing.crypt"), std::u16string()}) {
    Button2Click(DecryptFields(Input));
  }
  ExpectSystemTempEmpty();
}

// What a bundle holds decides what Button2Click shows; a damaged one is reported, and the
// temporary folder is gone in every case.
TEST_F(ArchiveFlowsTest, Button2ClickOnUnusualAndHostileBundles) {
  // The byte FC is "ü" in Latin-1 and invalid as UTF-8. The first case expects "/a/ü.txt", so a
  // manifest that is not UTF-8 must still give readable names.
  const std::string Manifest = "[Main]\r\nversion=1.0\r\n[Files]\r\nDatei_000001=/a/\xFC.txt\r\nDatei_000002=b\r\n";
  const std::u16string NoBundle = FormatMessage(SNoBundleOrWrongPassword, {Name("b.crypt")});
  const std::u16string ListsNothing = FormatMessage(SManifestListsNothing, {Name("b.crypt")});
  zipbytes::TArchive BadChecksum = zipbytes::BuildStored({{"Sealwise.ini", Manifest}});
  // Flips one bit inside the stored manifest: 30 bytes of fixed local header, 12 for the name
  // "Sealwise.ini", then offset 3 of the data. The "i" of "[Main]" becomes "h", while the recorded
  // checksum still belongs to the old text.
  BadChecksum.Bytes[BadChecksum.Local[0] + 30 + 12 + 3] ^= 1;
  // Shown lists the expected dialog texts in order. A manifest is matched by its whole entry name,
  // ignoring letter case, so "../Sealwise.ini" does not count and gives the same message as an
  // archive without one.
  struct {
    const char* What;
    std::vector<zipbytes::TEntry> Entries;
    std::string Raw;  // used instead of Entries when not empty
    std::vector<std::u16string> Shown;
  } const Cases[] = {
      {"manifest in other letter case", {{"x.bin", "x"}, {"SEALWISE.INI", Manifest}}, "", {u"/a/ü.txt", u"b"}},
      {"no manifest", {{"x.bin", "x"}}, "", {NoBundle}},
      {"manifest only in a folder", {{"../Sealwise.ini", Manifest}}, "", {NoBundle}},
      {"no archive inside", {}, "plain text, no archive", {NoBundle}},
      {"manifest without names", {{"Sealwise.ini", "[Main]\r\nversion=1.0\r\n"}}, "", {ListsNothing}},
      {"manifest that is no profile file", {{"Sealwise.ini", "../elsewhere/Sealwise.ini"}}, "", {ListsNothing}},
      {"damaged manifest", {}, BadChecksum.Bytes, {std::u16string(SInvalidArchiveFile)}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    std::u16string Input;
    if (Case.Raw.empty()) {
      Input = Bundle("b.crypt", Case.Entries);
    } else {
      ScopedScriptedDialogs Quiet;
      // Raw bytes are encrypted as they are, bypassing the archive builder, which could produce
      // neither plain text nor a wrong checksum.
      ASSERT_TRUE(EncryptFile(Make("raw.bin", Case.Raw), Name("b.crypt"), Password));
      Input = Name("b.crypt");
    }
    ScopedScriptedDialogs Dialogs;
    // One OK for each expected dialog, since a bundle listing two names brings up two.
    for (std::size_t I = 0; I < Case.Shown.size(); ++I) Dialogs->Answer(mrOk);
    Button2Click(DecryptFields(Input));
    std::vector<std::u16string> Shown;
    for (const auto& Dialog : Dialogs->Shown()) Shown.push_back(Dialog.Text);
    EXPECT_EQ(Shown, Case.Shown);
    ExpectSystemTempEmpty();
    // Frees the name, so the next round does not encrypt onto an existing bundle.
    fs::remove(Work.Path() / "b.crypt");
  }
}

// A manifest stored as a link is said to be one.
TEST_F(ArchiveFlowsTest, Button2ClickReportsAManifestStoredAsALink) {
  libziparchive::WriteDeflated(Work.Path() / "plain.zip", {{"Sealwise.ini", "../elsewhere/Sealwise.ini"}});
  // Index 0 is the sole entry. The same text without the link mark is a case in the table above,
  // where it counts as a manifest that lists nothing; the mark alone changes the message.
  libziparchive::MarkAsLink(Work.Path() / "plain.zip", 0);
  const std::u16string Input = EncryptPlainZip("b.crypt");
  ScopedScriptedDialogs Dialogs{mrOk};
  Button2Click(DecryptFields(Input));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text, FormatMessage(SEntryIsLink, {u"Sealwise.ini"}));
  ExpectSystemTempEmpty();
}

// The manifest is extracted only as far as the profile reader reads: a larger one is reported.
TEST_F(ArchiveFlowsTest, Button2ClickReportsAManifestAboveTheProfileLimit) {
  std::string Manifest = "[Files]\r\nDatei_000001=x\r\n";
  // One byte above the limit, padded with blanks so the valid lines at the start stay intact. A
  // reader that merely cut the text off would still find a name, so the error shows that the size
  // itself is refused. Deflating keeps the bundle small.
  Manifest.resize(platform::MaxProfileFileSize + 1, ' ');
  const std::u16string Input = DeflatedBundle("b.crypt", {{"sealwise.ini", Manifest}});
  const std::set<std::string> Before = FilesIn(Work.Path());
  ScopedScriptedDialogs Dialogs{mrOk};
  Button2Click(DecryptFields(Input));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text, FormatMessage(SEntryTooLarge, {u"sealwise.ini", u"16 MiB"}));
  EXPECT_EQ(FilesIn(Work.Path()), Before);
  ExpectSystemTempEmpty();
}

// A long list is shown name by name only up to a bound, the rest together in one dialog.
TEST_F(ArchiveFlowsTest, Button2ClickShowsTheNamesPastTheBoundInOneDialog) {
  // Exactly at the bound, one past it, and far past it: 10 names give 10 dialogs, while 11 and
  // 3000 both give 11.
  for (const std::size_t Count : {10u, 11u, 3000u}) {
    SCOPED_TRACE(Count);
    std::string Manifest = "[Files]\r\n";
    std::vector<std::u16string> Names;
    for (std::size_t I = 1; I <= Count; ++I) {
      Names.push_back(u"/d/f" + platform::FromUtf8(std::to_string(I)));
      // The keys are not padded here, "Datei_1" instead of the "Datei_000001" that packing writes,
      // so the names must be found with either form.
      Manifest += "Datei_" + std::to_string(I) + "=" + platform::ToUtf8(Names.back()) + "\r\n";
    }
    const std::u16string Input = DeflatedBundle("b.crypt", {{"Sealwise.ini", Manifest}});
    std::vector<std::u16string> Expected(Names.begin(), Names.begin() + 10);
    if (Count > 10) {
      // For 11 names this gives "Weitere 1 Dateien:", an empty line, then "/d/f11". The empty line
      // comes from the heading's own line break followed by the one put before each name.
      std::u16string Rest = u"Weitere " + platform::FromUtf8(std::to_string(Count - 10)) + u" Dateien:\r\n";
      for (std::size_t I = 10; I < Count; ++I) Rest += u"\r\n" + Names[I];
      Expected.push_back(Rest);
    }
    ScopedScriptedDialogs Dialogs;
    for (std::size_t I = 0; I < Expected.size(); ++I) Dialogs->Answer(mrOk);
    Button2Click(DecryptFields(Input));
    std::vector<std::u16string> Shown;
    for (const auto& Dialog : Dialogs->Shown()) Shown.push_back(Dialog.Text);
    EXPECT_EQ(Shown, Expected);
    ExpectSystemTempEmpty();
    fs::remove(Work.Path() / "b.crypt");
  }
}

TEST_F(ArchiveFlowsTest, Button2ClickWithAWrongPasswordSaysSoAndLeavesTheBundle) {
  const std::u16string Input = Bundle("b.crypt", {{"Sealwise.ini", "[Files]\r\nDatei_000001=x\r\n"}});
  const auto Before = fs::file_size(platform::ToPath(Input));
  ScopedScriptedDialogs Dialogs{mrOk};
  Button2Click(DecryptFields(Input, u"falsch"));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  // The same message as for a bundle without a manifest, so its text has to cover both causes.
  EXPECT_EQ(Dialogs->Shown()[0].Text, FormatMessage(SNoBundleOrWrongPassword, {Input}));
  EXPECT_EQ(Dialogs->Shown()[0].DlgType, TMsgDlgType::mtError);
  EXPECT_EQ(fs::file_size(platform::ToPath(Input)), Before);
  ExpectSystemTempEmpty();
}

}  // namespace
