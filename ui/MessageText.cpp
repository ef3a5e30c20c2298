#include "ui/MessageText.h"

#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

TMessageText::TMessageText(const QString& Text, int MaxWidth, QWidget* Parent)
    : QTextEdit(Parent), FMaxWidth(MaxWidth) {
  setObjectName(QStringLiteral("MessageText"));
  setReadOnly(true);
  setAcceptRichText(false);
  setPlainText(Text);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setTabChangesFocus(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  document()->setDocumentMargin(0);
  setAccessibleName(Text);
  QSizePolicy Policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  Policy.setHeightForWidth(true);
  setSizePolicy(Policy);
}

int TMessageText::FrameWidths() const { return 2 * frameWidth(); }

QSizeF TMessageText::TextSize(int Width) const {
  const std::unique_ptr<QTextDocument> Copy(document()->clone());
  Copy->setDefaultTextOption(document()->defaultTextOption());
  Copy->setDefaultFont(font());
  Copy->setTextWidth(Width < 0 ? -1 : std::max(1, Width - FrameWidths()));
  return Copy->size();
}

QSize TMessageText::sizeHint() const {
  const int Width = std::min(static_cast<int>(std::ceil(TextSize(-1).width())) + FrameWidths(), FMaxWidth);
  return {Width, heightForWidth(Width)};
}

QSize TMessageText::minimumSizeHint() const { return sizeHint(); }

bool TMessageText::hasHeightForWidth() const { return true; }

int TMessageText::heightForWidth(int Width) const {
  return static_cast<int>(std::ceil(TextSize(Width).height())) + FrameWidths();
}
