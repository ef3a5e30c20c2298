#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>

// The platform's open-file dialog, modal over Parent, in Mode, opened in Directory (the platform's
// default folder when empty); the chosen name with the platform's separators, nothing when it is
// cancelled. It leaves nothing behind in the user's settings, and Qt's own dialog lists sizes and
// dates in German.
std::optional<QString> AskFileName(QWidget* Parent, QFileDialog::FileMode Mode, const QString& Directory);
