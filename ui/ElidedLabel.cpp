/*
 * Draws the text shortened to the label's present width and offers the whole text as a tool tip
 * only when something is cut, with ShownText deciding both so that they agree.
 */
#include "ui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TElidedLabel::TElidedLabel(QWidget* Parent) : QLabel(Parent) {
  // The text is measured and drawn as it stands, without reading markup in it.
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString TElidedLabel::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize TElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

bool TElidedLabel::event(QEvent* Event) {
  if (Event->type() != QEvent::ToolTip) return QLabel::event(Event);
  if (ShownText() == text())
    QToolTip::hideText();
  else
    QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), text(), this);
  return true;
}

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  style()->drawItemText(&Painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                        foregroundRole());
}
