/*
 * Checks the name before reading any time, so that an invalid birth time can only mean that none
 * is recorded, and the last modification may take its place.
 */
#include "ui/FileCreationTime.h"

#include <QFileInfo>
#include <stdexcept>

#include "lib/CryptoConsts.h"
#include "lib/MessageFormat.h"
#include "platform/Utf16.h"

QDateTime FileCreationTime(const QString& FileName) {
  const QFileInfo Info(FileName);
  if (FileName.trimmed().isEmpty() || FileName.contains(QChar::Null) || !Info.isFile()) {
    const std::u16string Quoted = u"\"" + FileName.toStdU16String() + u"\"";
    throw std::runtime_error(platform::ToUtf8(FormatMessage(SFileNotExists, {Quoted})));
  }
  const QDateTime Created = Info.birthTime();
  return Created.isValid() ? Created : Info.lastModified();
}
