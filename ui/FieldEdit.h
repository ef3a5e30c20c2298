#pragma once

#include <QLineEdit>

#include "ui/DropTarget.h"

class QFocusEvent;
class QKeyEvent;
class QToolButton;

// Focus that moves because a window or popup (a dialog) is activated stays with the control.
bool MovesWithinWindow(const QFocusEvent* Event);

// An edit box of the main window. Its text-validating event is QLineEdit::textChanged, which
// carries the new text and comes only when the text really changes. Enter and exit follow the
// keyboard focus inside the window (not the window's activation); drops are refused unless
// handlers are set. The embedded button takes no focus; its key does what a click does, and on the
// eye it shows the masked text until it is pressed again or the focus leaves the field. The key is
// F4 or Alt+Down, the keys that open a combo box's list.
class TFieldEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TFieldEdit(QWidget* Parent);

  // A button inside the right edge: 28 by 20, takes no focus, arrow cursor.
  QToolButton* AddEmbeddedButton(const QString& Text);
  // An embedded button with an eye that shows the masked text while it is held down.
  QToolButton* AddShowPasswordButton();

  void SetDropHandlers(TDropHandlers Handlers);

 signals:
  void Entered();
  void Exited();
  void PointerEntered();

 protected:
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  void PlaceEmbeddedButton();

  QToolButton* FEmbeddedButton = nullptr;
  bool FShowsPassword = false;  // the embedded button is the eye
  TDropHandlers FDropHandlers;
};
