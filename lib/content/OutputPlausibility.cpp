#include "lib/content/OutputPlausibility.h"

#include <QMimeDatabase>
#include <QString>

#include "lib/content/ByteHistogram.h"
#include "lib/content/DataContentType.h"
#include "lib/content/TextContent.h"

namespace {

bool NamesEncryption(const QString& TypeName) {
  return TypeName.contains(QStringLiteral("encrypted")) || TypeName.endsWith(QStringLiteral("-crypt"));
}

// Extensions not judged: this program's own outputs (TProgSession::CryptFileExt and
// DecryptFileExt: the bundles, and the archives decrypted from them, which the archive flows
// judge themselves), encrypted data that the database does not type, compressed data without a
// signature, and names that promise arbitrary binary data, which may be as flat as random bytes
// (a table of byte values, a firmware image).
constexpr const char16_t* RandomExtensions[] = {u".crypt", u".decrypt", u".age", u".enc", u".aes", u".kdbx",
                                                u".br",    u".brotli",  u".bin", u".dat", u".img"};

// Content without a type to compare with is judged from this many bytes on: the smallest files of
// many formats are a 16-byte signature or header alone, as random as the bytes of a wrong password.
constexpr std::size_t ContentAloneMinimum = 17;

// Names whose content is random by nature.
bool IsRandomByNature(const QString& Name, const QMimeType& Type) {
  for (const char16_t* Extension : RandomExtensions)
    if (Name.endsWith(QString::fromUtf16(Extension), Qt::CaseInsensitive)) return true;
  if (NamesEncryption(Type.name())) return true;
  for (const QString& Alias : Type.aliases())
    if (NamesEncryption(Alias)) return true;
  return false;
}

// The content shows the name's own type, or one of its kinds or parents.
bool Agrees(const TContentType& DataType, const QMimeType& NameType) {
  return !DataType.IsDefault() && (DataType.Inherits(NameType.name().toStdU16String()) ||
                                   NameType.inherits(QString::fromStdU16String(DataType.Name())));
}

// A signature of a binary format matches. Text formats are left to the text and randomness tests:
// some of their signatures are a single character, and text is never uniformly random.
bool IsBinaryType(const TContentType& DataType) { return !DataType.IsDefault() && !DataType.Inherits(u"text/plain"); }

}  // namespace

TOutputJudgement JudgeOutput(std::span<const std::uint8_t> Head, std::u16string_view OutputName) {
  const QString Name = QString::fromUtf16(OutputName.data(), static_cast<qsizetype>(OutputName.size()));
  const QMimeType NameType = QMimeDatabase().mimeTypeForFile(Name, QMimeDatabase::MatchExtension);
  TOutputJudgement Judgement;
  const bool Typed = !NameType.isDefault();
  if (Typed) {
    Judgement.ExpectedType = NameType.name().toStdU16String();
    Judgement.ExpectedDescription = NameType.comment().toStdU16String();
  }
  if (IsRandomByNature(Name, NameType)) return Judgement;
  Judgement.Checked = true;
  // Only a binary signature counts as recognised: random bytes hit a short text one (such as "%!")
  // about once in a thousand, and real text passes the tests below anyway.
  const TContentType DataType = DataContentType(Head);
  const bool Recognised = IsBinaryType(DataType);
  const std::vector<std::uint8_t> Distinct = WithoutRepeatedUnits(Head);
  if (!Typed)  // the content alone
    Judgement.Plausible = Head.size() < ContentAloneMinimum || Recognised || LooksLikeText(Head, DataType) ||
                          HasTextRun(Head) || !LooksUniformlyRandom(Distinct);
  else if (NameType.inherits(QStringLiteral("text/plain")))  // binary under a text name: misnamed, not garbage
    Judgement.Plausible =
        (Recognised && Agrees(DataType, NameType)) || LooksLikeText(Head, DataType) || LooksStructured(Distinct);
  else
    Judgement.Plausible = Recognised || !LooksUniformlyRandom(Distinct);
  return Judgement;
}
