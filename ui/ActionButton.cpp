/*
 * Keeps a push button in step with one QAction. SetAction copies the action's state and follows
 * its changed signal, while a click goes the other way as trigger(). Painting is done by hand so
 * that the caption makes room for the picture label.
 */
#include "ui/ActionButton.h"

#include <QAction>
#include <QLabel>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int PictureFrameSize = 30;
}

TActionButton::TActionButton(QWidget* Parent) : QPushButton(Parent), FImage(new QLabel(this)) {
  FImage->setGeometry(0, 0, PictureFrameSize, PictureFrameSize);
  FImage->setAlignment(Qt::AlignCenter);
  FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(this, &QPushButton::clicked, this, [this] {
    if (FAction) FAction->trigger();
  });
}

void TActionButton::SetAction(QAction* Action) {
  // Otherwise the former action would go on refreshing the button.
  disconnect(FActionChanged);
  FAction = Action;
  if (FAction) FActionChanged = connect(FAction, &QAction::changed, this, &TActionButton::TakeActionState);
  TakeActionState();
}

void TActionButton::TakeActionState() {
  // FAction turns null when the action is deleted; the button then keeps its last text and state.
  if (!FAction) return;
  setText(FAction->text());
  setEnabled(FAction->isEnabled());
}

void TActionButton::paintEvent(QPaintEvent*) {
  QStylePainter Painter(this);
  QStyleOptionButton Option;
  initStyleOption(&Option);
  Painter.drawControl(QStyle::CE_PushButtonBevel, Option);
  // The bevel is already drawn at full width; only the caption's rectangle moves, and only when
  // there is a picture.
  if (!FImage->pixmap().isNull()) Option.rect.setLeft(Option.rect.left() + PictureFrameSize);
  Painter.drawControl(QStyle::CE_PushButtonLabel, Option);
}

QSize TActionButton::sizeHint() const { return QPushButton::sizeHint() + QSize(PictureFrameSize, 0); }
