#pragma once

#include <QIdentityProxyModel>

// Qt's file dialog writes the sizes and dates of its file list in the system's language (English
// under C and en_US) whatever the program's language. Set as the dialog's proxy model, this writes
// them in German, as the rest of the window; everything else passes through.
class TGermanFileColumns : public QIdentityProxyModel {
  Q_OBJECT

 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
};
