#pragma once

#include <QListWidget>

#include "ui/DropTarget.h"

// A list box that takes file drops through handlers.
class TFileListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TFileListBox(QWidget* Parent);

  void SetDropHandlers(TDropHandlers Handlers);

 protected:
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  TDropHandlers FDropHandlers;
};
