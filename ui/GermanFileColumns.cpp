/*
 * Formats two columns from the file model's own values instead of translating its ready-made text.
 */
#include "ui/GermanFileColumns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {

// The columns of QFileSystemModel.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

}  // namespace

QVariant TGermanFileColumns::data(const QModelIndex& Index, int Role) const {
  const auto* Files = qobject_cast<const QFileSystemModel*>(sourceModel());
  const int Column = Index.column();
  // The cast gives null for a source model of another type, and then everything passes through.
  if (!Files || Role != Qt::DisplayRole || (Column != SizeColumn && Column != DateColumn))
    return QIdentityProxyModel::data(Index, Role);
  const QModelIndex File = mapToSource(Index);
  const QLocale German(QLocale::German, QLocale::Germany);
  if (Column == DateColumn) return German.toString(Files->lastModified(File), QLocale::ShortFormat);
  // Folders get an empty size.
  return Files->isDir(File) ? QString() : German.formattedDataSize(Files->size(File));
}
