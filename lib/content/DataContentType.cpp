#include "lib/content/DataContentType.h"

#include <QByteArray>
#include <QMimeDatabase>

QMimeType DataContentType(std::span<const std::uint8_t> Head) {
  const auto Data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(Head.data()), static_cast<qsizetype>(Head.size()));
  return QMimeDatabase().mimeTypeForData(Data);
}
