// DecryptFile judges its new output before it takes the output's name: a result that cannot be
// what the name promises is kept only when the user says so, and an old output survives "Nein".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cipher/adapter/RandomStream.h"
#include "lib/CryptoConsts.h"
#include "lib/FileOperations.h"
#include "lib/MessageFormat.h"
#include "lib/content/OutputPlausibility.h"
#include "platform/PrivateTempFolder.h"
#include "platform/Utf16.h"
#include "support/ContentSamples.h"
#include "support/FileBytes.h"
#include "support/ScriptedMessageDialogService.h"

namespace {

namespace fs = std::filesystem;
using filebytes::ReadFile;
using filebytes::WriteFile;

// Each test starts from exactly three files: the plain PDF, its encrypted form and an old output.
// The checks that count files in the folder rely on that number.
class DecryptPlausibility : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(Path("Rechnung.pdf"), Pdf);
    ScopedScriptedDialogs Quiet;
    // Has to come before EncryptFile, because the random nonce written into the file also decides
    // which bytes a wrong password yields later.
    TRandomStream::Instance()->SetSeed(0x5EA1'5EA1'2026'0007);  // the same wrong-password bytes every run
    ASSERT_TRUE(EncryptFile(Name("Rechnung.pdf"), Name("Rechnung.crypt"), u"richtig 123"));
    // Differs from Pdf although it is a PDF too, so a test can tell by content which of the two
    // outputs survived.
    WriteFile(Path("Alt.pdf"), OldOutput);
  }

  fs::path Path(const std::string& Leaf) const { return Folder.Path() / Leaf; }
  std::u16string Name(const std::string& Leaf) const { return platform::FromPath(Path(Leaf)); }
  // Builds the expected question from the same SImplausibleOutput template. JudgeOutput gets no
  // data, only a .pdf name, and supplies the description for that ending.
  std::u16string Question(const std::string& Leaf) const {
    // The description follows the process's language.
    const std::u16string Description = JudgeOutput({}, u"x.pdf").ExpectedDescription;
    return FormatMessage(SImplausibleOutput, {Name(Leaf), Description + u" (application/pdf)"});
  }
  // Counts every entry, so a temporary file left behind by DecryptFile shows up as a number above
  // 3.
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(Folder.Path()), fs::directory_iterator()));
  }

  platform::PrivateTempFolder Folder;
  const std::string Pdf = contentsamples::Pdf();
  const std::string OldOutput = "%PDF-1.4\nthe old output\n%%EOF\n";
};

TEST_F(DecryptPlausibility, TheRightPasswordAsksNothing) {
  ScopedScriptedDialogs Dialogs{mrYes};
  ASSERT_TRUE(DecryptFile(Name("Alt.pdf"), Name("Rechnung.crypt"), u"richtig 123", true));
  EXPECT_EQ(Dialogs->Shown().size(), 1u);  // only whether to replace the old output
  EXPECT_EQ(ReadFile(Path("Alt.pdf")), Pdf);
}

TEST_F(DecryptPlausibility, NeinRemovesTheNewOutputAndKeepsTheOldOne) {
  // Answers are used in order: the first allows replacing Alt.pdf, the second rejects the
  // implausible result. Agreeing to replace therefore does not yet cost the old file.
  ScopedScriptedDialogs Dialogs{mrYes, mrNo};
  EXPECT_FALSE(DecryptFile(Name("Alt.pdf"), Name("Rechnung.crypt"), u"falsch 456", true));
  ASSERT_EQ(Dialogs->Shown().size(), 2u);
  const auto& Asked = Dialogs->Shown()[1];
  EXPECT_EQ(Asked.Text, Question("Alt.pdf"));
  EXPECT_EQ(Asked.DlgType, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(Asked.DefaultButton, TMsgDlgBtn::mbNo);
  EXPECT_EQ(ReadFile(Path("Alt.pdf")), OldOutput);
  EXPECT_EQ(FilesInFolder(), 3u);  // the plain file, the encrypted one, the old output
}

TEST_F(DecryptPlausibility, NeinWithoutAnOldOutputLeavesNothing) {
  // One answer is enough, since Neu.pdf does not exist and no replacement has to be confirmed.
  ScopedScriptedDialogs Dialogs{mrNo};
  EXPECT_FALSE(DecryptFile(Name("Neu.pdf"), Name("Rechnung.crypt"), u"falsch 456", true));
  EXPECT_EQ(Dialogs->Shown().at(0).Text, Question("Neu.pdf"));
  EXPECT_FALSE(fs::exists(Path("Neu.pdf")));
  EXPECT_EQ(FilesInFolder(), 3u);
}

TEST_F(DecryptPlausibility, JaKeepsTheImplausibleOutput) {
  ScopedScriptedDialogs Dialogs{mrYes};
  EXPECT_TRUE(DecryptFile(Name("Neu.pdf"), Name("Rechnung.crypt"), u"falsch 456", true));
  // Decryption drops the nonce and keeps the length, so even a wrong password gives as many bytes
  // as the original has.
  EXPECT_EQ(fs::file_size(Path("Neu.pdf")), Pdf.size());
  EXPECT_NE(ReadFile(Path("Neu.pdf")), Pdf);
}

TEST_F(DecryptPlausibility, WithoutConfirmationAnImplausibleOutputIsDiscardedSilently) {
  // The script is empty: with the last argument false, neither the replacement nor the implausible
  // content may raise a question.
  ScopedScriptedDialogs Dialogs;
  EXPECT_FALSE(DecryptFile(Name("Alt.pdf"), Name("Rechnung.crypt"), u"falsch 456", false));
  EXPECT_EQ(ReadFile(Path("Alt.pdf")), OldOutput);
}

}  // namespace
