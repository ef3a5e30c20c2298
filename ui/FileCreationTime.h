#pragma once

#include <QDateTime>
#include <QString>

// The creation time of a file in local time (its last modification where the file system keeps no
// creation time). Throws std::runtime_error when the name does not denote an existing file; a
// folder does not count.
QDateTime FileCreationTime(const QString& FileName);
