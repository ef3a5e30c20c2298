/*
 * Extends the line edit with focus signals, a button inside its right edge and file drops passed
 * to handlers. AddShowPasswordButton builds on AddEmbeddedButton and sets FShowsPassword, which
 * changes what the button's key does and makes a loss of focus mask the text again. Key, focus and
 * resize events go through QLineEdit or the button, while drag events go to the shared drop
 * functions alone.
 */
#include "ui/FieldEdit.h"

#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>

#include "ui/BitmapResource.h"

namespace {

constexpr int EmbeddedButtonWidth = 28;
constexpr int EmbeddedButtonHeight = 20;
constexpr int EmbeddedButtonMargin = 2;

bool IsEmbeddedButtonKey(const QKeyEvent* Event) {
  // The keypad flag is dropped so that Alt with the Down key of the number pad counts too.
  const Qt::KeyboardModifiers Modifiers = Event->modifiers() & ~Qt::KeypadModifier;
  return (Event->key() == Qt::Key_F4 && Modifiers == Qt::NoModifier) ||
         (Event->key() == Qt::Key_Down && Modifiers == Qt::AltModifier);
}

}  // namespace

bool MovesWithinWindow(const QFocusEvent* Event) {
  return Event->reason() != Qt::ActiveWindowFocusReason && Event->reason() != Qt::PopupFocusReason;
}

TFieldEdit::TFieldEdit(QWidget* Parent) : QLineEdit(Parent) { setAcceptDrops(false); }

QToolButton* TFieldEdit::AddEmbeddedButton(const QString& Text) {
  FEmbeddedButton = new QToolButton(this);
  FEmbeddedButton->setText(Text);
  FEmbeddedButton->setFixedSize(EmbeddedButtonWidth, EmbeddedButtonHeight);
  // If a press took the focus, focusOutEvent would mask the text the eye is about to show and emit
  // Exited.
  FEmbeddedButton->setFocusPolicy(Qt::NoFocus);
  FEmbeddedButton->setCursor(Qt::ArrowCursor);
  // Keeps 28 + 2 = 30 pixels free, so that long text does not run under the button.
  setTextMargins(0, 0, EmbeddedButtonWidth + EmbeddedButtonMargin, 0);
  // The field may already have its final size, and then no resize event would place the button.
  PlaceEmbeddedButton();
  return FEmbeddedButton;
}

QToolButton* TFieldEdit::AddShowPasswordButton() {
  QToolButton* Button = AddEmbeddedButton(QString());
  FShowsPassword = true;
  QPixmap Eye;
  LoadBitmapFromResource(Eye, "EYE_20");
  Button->setIcon(Eye);
  Button->setIconSize(Eye.size());
  connect(Button, &QToolButton::pressed, this, [this] { setEchoMode(QLineEdit::Normal); });
  connect(Button, &QToolButton::released, this, [this] { setEchoMode(QLineEdit::Password); });
  return Button;
}

void TFieldEdit::SetDropHandlers(TDropHandlers Handlers) {
  FDropHandlers = std::move(Handlers);
  // Without a DragOver handler each drag would be refused anyway, so the field does not take part
  // at all.
  setAcceptDrops(static_cast<bool>(FDropHandlers.DragOver));
}

void TFieldEdit::focusInEvent(QFocusEvent* Event) {
  QLineEdit::focusInEvent(Event);
  if (MovesWithinWindow(Event)) emit Entered();
}

void TFieldEdit::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  // Runs for any loss of focus, also to another window, where Exited is not emitted.
  if (FShowsPassword) setEchoMode(QLineEdit::Password);
  if (MovesWithinWindow(Event)) emit Exited();
}

void TFieldEdit::keyPressEvent(QKeyEvent* Event) {
  // With no button or a disabled one, the key keeps its usual meaning in the line edit.
  if (!FEmbeddedButton || !FEmbeddedButton->isEnabled() || !IsEmbeddedButtonKey(Event)) {
    QLineEdit::keyPressEvent(Event);
    return;
  }
  Event->accept();
  if (FShowsPassword)
    setEchoMode(echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
  else
    FEmbeddedButton->click();
}

void TFieldEdit::enterEvent(QEnterEvent* Event) {
  QLineEdit::enterEvent(Event);
  emit PointerEntered();
}

void TFieldEdit::resizeEvent(QResizeEvent* Event) {
  QLineEdit::resizeEvent(Event);
  PlaceEmbeddedButton();
}

void TFieldEdit::dragEnterEvent(QDragEnterEvent* Event) { HandleDragOver(FDropHandlers, Event); }

void TFieldEdit::dragMoveEvent(QDragMoveEvent* Event) { HandleDragOver(FDropHandlers, Event); }

void TFieldEdit::dropEvent(QDropEvent* Event) { HandleDrop(FDropHandlers, Event); }

void TFieldEdit::PlaceEmbeddedButton() {
  if (!FEmbeddedButton) return;
  // Right-aligned and centred in height: in a field of 200 by 30 the button goes to x = 170, y =
  // 5.
  FEmbeddedButton->move(width() - EmbeddedButtonWidth - EmbeddedButtonMargin, (height() - EmbeddedButtonHeight) / 2);
}
