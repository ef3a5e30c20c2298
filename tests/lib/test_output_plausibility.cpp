#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cipher/adapter/RandomStream.h"
#include "cipher/codec/Codec.h"
#include "cipher/codec/OutputCheck.h"
#include "cipher/registry/CryptographicLibrary.h"
#include "cipher/stream/MemoryStream.h"
#include "lib/FileCodecSetup.h"
#include "lib/content/ByteHistogram.h"
#include "lib/content/OutputPlausibility.h"
#include "lib/content/PlausibleUnderEveryName.h"
#include "support/ContentSamples.h"

namespace {

namespace cs = contentsamples;
using TBytes = std::vector<std::uint8_t>;

TBytes Bytes(const std::string& Text) { return TBytes(Text.begin(), Text.end()); }

TBytes RunCodec(bool Encrypt, const std::u16string& Password, const TBytes& Input) {
  TCryptographicLibrary Library;
  TCodec Codec;
  ConfigureFileCodec(Codec, Library, Password);
  TMemoryStream Output;
  const auto Length = static_cast<std::int64_t>(Input.size());
  if (Encrypt) {
    Codec.Begin_EncryptMemory(Output);
    Codec.EncryptMemory(Input.data(), Length);
    Codec.End_EncryptMemory();
  } else {
    Codec.Begin_DecryptMemory(Output);
    Codec.DecryptMemory(Input.data(), Length);
    Codec.End_DecryptMemory();
  }
  return TBytes(Output.Memory(), Output.Memory() + Output.ContentSize());
}

// Encrypted under a fixed nonce, so that every run judges the same bytes.
TBytes EncryptFixed(const std::u16string& Password, const TBytes& Plain) {
  TRandomStream::Instance()->SetSeed(0x5EA1'5EA1'2026'0007);
  return RunCodec(true, Password, Plain);
}

TBytes WrongPasswordOutput(const TBytes& Plain) {
  return RunCodec(false, u"falsch 456", EncryptFixed(u"richtig 123", Plain));
}

TBytes Head(const TBytes& Content) {
  return TBytes(Content.begin(), Content.begin() + std::min(Content.size(), OutputCheckHeadSize));
}

bool IsPlausible(const TBytes& Content, const std::u16string& Name) {
  return JudgeOutput(Head(Content), Name).Plausible;
}

struct TSample {
  const char* Kind;
  std::u16string Name;
  TBytes Content;
  bool Checked;  // false: the name's type is random by nature, so a wrong password goes unseen
};

std::vector<TSample> Samples() {
  const TBytes Inner = RunCodec(true, u"innen geheim", Bytes(cs::GermanText()));
  return {
      {"text", u"Brief.txt", Bytes(cs::GermanText()), true},
      {"UTF-16 text with byte order mark", u"Notiz.txt", Bytes(cs::Utf16LeText(true)), true},
      {"UTF-16 text without byte order mark", u"Notiz.txt", Bytes(cs::Utf16LeText(false)), true},
      {"PDF", u"Rechnung.pdf", Bytes(cs::Pdf()), true},
      {"PNG", u"Bild.png", Bytes(cs::Png()), true},
      {"zip", u"Ablage.zip", Bytes(cs::Zip("Brief.txt", cs::GermanText())), true},
      {"gzip", u"Protokoll.log.gz", Bytes(cs::Gzip(cs::GermanText())), true},
      {"encrypted file inside", u"Brief.crypt", Inner, false},
  };
}

TEST(OutputPlausibility, TheRightPasswordIsPlausibleAndAWrongOneIsCaught) {
  for (const TSample& Sample : Samples()) {
    SCOPED_TRACE(Sample.Kind);
    const TBytes Right = RunCodec(false, u"richtig 123", EncryptFixed(u"richtig 123", Sample.Content));
    ASSERT_EQ(Right, Sample.Content);
    EXPECT_TRUE(IsPlausible(Right, Sample.Name));
    const TBytes Wrong = WrongPasswordOutput(Sample.Content);
    EXPECT_EQ(JudgeOutput(Head(Wrong), Sample.Name).Checked, Sample.Checked);
    EXPECT_EQ(IsPlausible(Wrong, Sample.Name), !Sample.Checked);
  }
}

// Names without a known type, and standard output (no name), are judged by the content alone;
// names whose content is random by nature are not judged.
TEST(OutputPlausibility, UntypedNamesAreJudgedByTheContentAloneAndRandomTypesNotAtAll) {
  const TBytes Config = Bytes("# Einstellungen\n[Main]\nversion=1.0\npfad=/var/lib/sealwise\n");
  const TBytes Binary = Bytes(std::string("\x7F\x01\x02\x03", 4) + std::string(200, '\0') + "tables");
  const struct {
    std::u16string Name;
    bool Checked;
  } Names[] = {
      {u"Daten", true},         {u"server.conf", true},     {u"setup.ini", true},
      {u"zlib.pc", true},       {u"Daten.unbekannt", true}, {u"", true},
      {u"Daten.bin", false},    {u"Abbild.img", false},     {u"Messung.dat", false},
      {u"Brief.crypt", false},  {u"Nachricht.gpg", false},  {u"Geheim.age", false},
      {u"Skript.js.br", false},
  };
  for (const auto& [Name, Checked] : Names) {
    SCOPED_TRACE(std::string(Name.begin(), Name.end()));
    const TOutputJudgement Wrong = JudgeOutput(Head(WrongPasswordOutput(Bytes(cs::GermanText()))), Name);
    EXPECT_EQ(Wrong.Checked, Checked);
    EXPECT_EQ(Wrong.Plausible, !Checked);
    EXPECT_TRUE(IsPlausible(Config, Name));
    EXPECT_TRUE(IsPlausible(Binary, Name));
  }
  EXPECT_TRUE(JudgeOutput({}, u"Daten").ExpectedType.empty());
  // Sixteen bytes, a signature's length, cannot be told from random bytes without a type to compare;
  // two more can.
  EXPECT_TRUE(IsPlausible(WrongPasswordOutput(Bytes("Kennwort Sonne4\n")), u"kurz"));
  EXPECT_FALSE(IsPlausible(WrongPasswordOutput(Bytes("Kennwort: Sonne42\n")), u"kurz"));
}

// A file that was never encrypted decrypts to random blocks, repeated where its own blocks repeat
// (runs of zeros, indentation); the repeats do not make it look structured.
TEST(OutputPlausibility, AFileThatWasNeverEncryptedIsCaught) {
  std::string Library = std::string(
                            "\x7F"
                            "ELF\x02\x01\x01",
                            7) +
                        std::string(57, '\x03');
  for (int Part = 0; Part < 8; ++Part) {
    Library += std::string(256, '\0');
    for (int Byte = 0; Byte < 64; ++Byte) Library += static_cast<char>(Part * 37 + Byte * Byte * 11);
  }
  const std::string Source = "int main() {\n" + std::string(48, ' ') + "return 0;\n" + std::string(48, ' ') + "}\n";
  for (const auto& [Content, Name] : {std::pair{Library, u"libbeispiel.so"}, std::pair{Source, u"beispiel.c"}}) {
    SCOPED_TRACE(std::string(Name, Name + 3));
    EXPECT_TRUE(IsPlausible(Bytes(Content), Name));
    EXPECT_FALSE(IsPlausible(RunCodec(false, u"richtig 123", Bytes(Content)), Name));
  }
}

TEST(OutputPlausibility, NamesTheTypeTheNamePromises) {
  const TOutputJudgement Judgement = JudgeOutput({}, u"C:\\Daten\\Rechnung.PDF");
  EXPECT_EQ(Judgement.ExpectedType, u"application/pdf");
  EXPECT_FALSE(Judgement.ExpectedDescription.empty());
}

TEST(OutputPlausibility, ShortOutputs) {
  // An empty file stays empty under every password.
  EXPECT_TRUE(IsPlausible({}, u"leer.pdf"));
  EXPECT_TRUE(IsPlausible({}, u"leer.txt"));
  // Under 16 bytes the codec works byte by byte; a short text still shows as text or not.
  const TBytes Short = Bytes("Kennwort: Sonne42\n");
  EXPECT_TRUE(IsPlausible(Short, u"kurz.txt"));
  EXPECT_FALSE(IsPlausible(WrongPasswordOutput(Short), u"kurz.txt"));
}

TEST(OutputPlausibility, MisnamedFilesAreNoAlarm) {
  // Real content under the wrong extension is structured, even where no signature finds it.
  const TBytes Binary = Bytes(std::string("\x1A\x01\x10\x00\x26\x00", 6) + std::string(600, '\0') + "xterm|terminal");
  EXPECT_TRUE(IsPlausible(Binary, u"xterm.1"));
  EXPECT_TRUE(IsPlausible(Bytes(cs::GermanText()), u"Brief.pdf"));
  EXPECT_TRUE(IsPlausible(Bytes(cs::Png()), u"Bild.jpg"));
}

// What passes without the database passes the database's judgement under every kind of name;
// random bytes and short or empty outputs are left to it.
TEST(OutputPlausibility, WhatPassesUnderEveryNamePassesEachName) {
  const std::u16string Names[] = {u"Brief.txt", u"Tabelle.csv", u"Rechnung.pdf", u"Bild.png", u"Ablage.zip", u"Daten",
                                  u"",          u"Daten.bin",   u"Brief.crypt"};
  const TBytes Structured[] = {Bytes(cs::GermanText()), Bytes(cs::Utf16LeText(false)), Bytes(cs::Pdf()),
                               Bytes(std::string("\x1A\x01\x10\x00\x26\x00", 6) + std::string(600, '\0') + "xterm")};
  for (const TBytes& Content : Structured) {
    ASSERT_TRUE(IsPlausibleUnderEveryName(Head(Content)));
    for (const std::u16string& Name : Names) {
      SCOPED_TRACE(std::string(Name.begin(), Name.end()));
      EXPECT_TRUE(IsPlausible(Content, Name));
    }
  }
  for (const TSample& Sample : Samples()) {
    SCOPED_TRACE(Sample.Kind);
    EXPECT_FALSE(IsPlausibleUnderEveryName(Head(WrongPasswordOutput(Sample.Content))));
  }
  EXPECT_FALSE(IsPlausibleUnderEveryName({}));
  EXPECT_FALSE(IsPlausibleUnderEveryName(Head(Bytes("Kennwort: Sonne42\n"))));
}

TEST(ByteHistogram, SeparatesRandomFromStructuredBytes) {
  EXPECT_EQ(ByteChiSquare({}), 0);
  TBytes EveryValue(4096);
  for (std::size_t I = 0; I < EveryValue.size(); ++I) EveryValue[I] = static_cast<std::uint8_t>(I);
  EXPECT_DOUBLE_EQ(ByteChiSquare(EveryValue), 0);
  const TBytes Constant(256, 'a');
  EXPECT_DOUBLE_EQ(ByteChiSquare(Constant), 255.0 * 256);
  EXPECT_TRUE(LooksStructured(Bytes(cs::GermanText())));
  EXPECT_FALSE(LooksUniformlyRandom(Bytes(cs::GermanText())));
}

}  // namespace
