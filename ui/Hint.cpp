/*
 * Splits a hint at its first bar; without one both tips are equal.
 */
#include "ui/Hint.h"

#include <QWidget>

#include "ui/QtText.h"

void SetHint(QWidget* Control, std::u16string_view Hint) {
  const QString Text = QStr(Hint);
  Control->setToolTip(Text.section(QLatin1Char('|'), 0, 0));
  Control->setStatusTip(Text);
}
