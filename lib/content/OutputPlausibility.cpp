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

// Types whose content is random by nature: encrypted data, and anything the name does not type.
bool IsRandomByNature(const QMimeType& Type) {
  if (Type.isDefault() || NamesEncryption(Type.name())) return true;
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
  const QMimeDatabase Database;
  const QMimeType NameType = Database.mimeTypeForFile(
      QString::fromUtf16(OutputName.data(), static_cast<qsizetype>(OutputName.size())), QMimeDatabase::MatchExtension);
  TOutputJudgement Judgement;
  Judgement.ExpectedType = NameType.name().toStdU16String();
  Judgement.ExpectedDescription = NameType.comment().toStdU16String();
  if (IsRandomByNature(NameType)) return Judgement;
  Judgement.Checked = true;
  // Only a binary signature counts as recognised: random bytes hit a short text one (such as "%!")
  // about once in a thousand, and real text passes the tests below anyway.
  const TContentType DataType = DataContentType(Head);
  const bool Recognised = IsBinaryType(DataType);
  if (NameType.inherits(QStringLiteral("text/plain")))  // binary under a text name: misnamed, not garbage
    Judgement.Plausible =
        (Recognised && Agrees(DataType, NameType)) || LooksLikeText(Head, DataType) || LooksStructured(Head);
  else
    Judgement.Plausible = Recognised || !LooksUniformlyRandom(Head);
  return Judgement;
}
