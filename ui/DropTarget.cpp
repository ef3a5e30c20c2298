#include "ui/DropTarget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

QStringList DraggedFileNames(const QMimeData* Data) {
  QStringList Names;
  if (!Data || !Data->hasUrls()) return Names;
  for (const QUrl& Url : Data->urls())
    if (Url.isLocalFile()) Names.append(Url.toLocalFile());
  return Names;
}

namespace {

Qt::DropAction DecideOperation(const TDropHandlers& Handlers, const QMimeData* Data) {
  Qt::DropAction Operation = Qt::IgnoreAction;
  if (Handlers.DragOver) Handlers.DragOver(Data, Operation);
  return Operation;
}

}  // namespace

void HandleDragOver(const TDropHandlers& Handlers, QDragMoveEvent* Event) {
  const Qt::DropAction Operation = DecideOperation(Handlers, Event->mimeData());
  if (Operation == Qt::IgnoreAction) {
    Event->ignore();
    return;
  }
  Event->setDropAction(Operation);
  Event->accept();
}

void HandleDrop(const TDropHandlers& Handlers, QDropEvent* Event) {
  const Qt::DropAction Operation = DecideOperation(Handlers, Event->mimeData());
  if (Operation == Qt::IgnoreAction || !Handlers.DragDrop) {
    Event->ignore();
    return;
  }
  Event->setDropAction(Operation);
  Event->accept();
  Handlers.DragDrop(Event->mimeData());
}
