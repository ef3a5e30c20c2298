/*
 * Lets Qt's MIME database judge the bytes without copying them; only the type's name outlives the
 * call.
 */
#include "lib/content/DataContentType.h"

#include <QByteArray>
#include <QMimeDatabase>
#include <QMimeType>

TContentType DataContentType(std::span<const std::uint8_t> Head) {
  const auto Data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(Head.data()), static_cast<qsizetype>(Head.size()));
  return TContentType(QMimeDatabase().mimeTypeForData(Data).name().toStdU16String());
}
