/*
 * Resolves a name against the current folder; the file need not exist.
 */
#include "ui/AbsoluteName.h"

#include <QDir>

QString AbsoluteName(const QString& FileName) {
  return QDir::toNativeSeparators(QDir::current().absoluteFilePath(FileName));
}
