#pragma once

#include <QLineEdit>

#include "ui/DropTarget.h"

class QFocusEvent;
class QToolButton;

// Focus that moves because a window or popup (a dialog) is activated stays with the control.
bool MovesWithinWindow(const QFocusEvent* Event);

// An edit box of the main window. Its text-validating event is QLineEdit::textChanged, which
// carries the new text and comes only when the text really changes. Enter and exit follow the
// keyboard focus inside the window (not the window's activation); drops are refused unless
// handlers are set.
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
  void enterEvent(QEnterEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  void PlaceEmbeddedButton();

  QToolButton* FEmbeddedButton = nullptr;
  TDropHandlers FDropHandlers;
};
