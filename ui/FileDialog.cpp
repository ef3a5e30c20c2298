/*
 * Runs the dialog and reduces its answer to one name or nothing.
 */
#include "ui/FileDialog.h"

#include <QDir>

#include "ui/GermanFileColumns.h"
#include "ui/UntouchedSettingsGroup.h"

std::optional<QString> AskFileName(QWidget* Parent, QFileDialog::FileMode Mode, const QString& Directory) {
  // Declared before the dialog and so destroyed after it, which covers what the dialog stores in
  // its destructor.
  const TUntouchedSettingsGroup Untouched(QStringLiteral("FileDialog"));
  QFileDialog Dialog(Parent);
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setFileMode(Mode);
  // Takes effect only in Qt's own dialog, not in a native one.
  Dialog.setProxyModel(new TGermanFileColumns(&Dialog));
  if (!Directory.isEmpty()) Dialog.setDirectory(Directory);
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(Dialog.selectedFiles().front());
}
