/*
 * Answers questions about a content type by looking its name up in Qt's MIME database on each
 * call, so the object itself holds nothing but the name.
 */
#include "lib/content/ContentType.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

namespace {

QString ToQString(std::u16string_view Text) {
  return QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size()));
}

QMimeType Lookup(const std::u16string& Name) { return QMimeDatabase().mimeTypeForName(ToQString(Name)); }

}  // namespace

bool TContentType::IsDefault() const { return Lookup(FName).isDefault(); }

bool TContentType::Inherits(std::u16string_view Ancestor) const { return Lookup(FName).inherits(ToQString(Ancestor)); }
