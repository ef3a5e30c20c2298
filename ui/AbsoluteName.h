#pragma once

#include <QString>

// A name as the working folder resolves it, with the platform's separators; an absolute name stays
// as it is.
QString AbsoluteName(const QString& FileName);
