#pragma once

#include <QTextEdit>

// The text of a message dialog: read-only and selectable by pointer and keyboard, wrapped at
// blanks and, where a word (a long file name) is wider than the line, anywhere inside it, so that
// every character stays readable. Its lines are at most MaxWidth pixels wide, shorter texts as
// wide as they are; its height follows its width.
class TMessageText : public QTextEdit {
  Q_OBJECT

 public:
  TMessageText(const QString& Text, int MaxWidth, QWidget* Parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int Width) const override;

 private:
  // The height the text needs in a widget Width wide; with Width -1 the size of the unwrapped text.
  QSizeF TextSize(int Width) const;
  int FrameWidths() const;

  int FMaxWidth;
};
