#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>

// Qt's own open-file dialog on every platform, so that its texts are German as the window's: modal
// over Parent, in Mode, opened in Directory (the platform's default folder when empty); the chosen
// name with the platform's separators, nothing when it is cancelled. It leaves nothing behind in
// the user's settings, and it lists sizes and dates in German.
std::optional<QString> AskFileName(QWidget* Parent, QFileDialog::FileMode Mode, const QString& Directory);
