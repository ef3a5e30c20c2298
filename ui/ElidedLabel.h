#pragma once

#include <QLabel>

// A one-line label that keeps its whole text but, when it is given less room than the text needs,
// shows it shortened at the end with "…" instead of cutting it off, and the whole text as its tool
// tip. Its size hint is its text; it may be squeezed below that.
class TElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TElidedLabel(QWidget* Parent);

  // The text as it is drawn in the label's present width.
  QString ShownText() const;

  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
};
