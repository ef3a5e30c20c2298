#pragma once

#include <QPointer>
#include <QPushButton>

class QAction;
class QLabel;

// The gap between neighbouring command buttons, in the main window and in the password dialog.
inline constexpr int CommandButtonSpacing = 6;

// A push button bound to an action: it takes the action's text and enabled state and triggers
// it when clicked. Its picture sits in a 30 by 30 frame at the left edge that ignores the pointer.
class TActionButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TActionButton(QWidget* Parent);

  void SetAction(QAction* Action);
  QAction* Action() const { return FAction; }
  QLabel* Image() const { return FImage; }

 protected:
  // The caption is laid out right of the picture frame.
  void paintEvent(QPaintEvent* Event) override;
  QSize sizeHint() const override;

 private:
  void TakeActionState();

  QLabel* FImage;
  QPointer<QAction> FAction;
  QMetaObject::Connection FActionChanged;
};
