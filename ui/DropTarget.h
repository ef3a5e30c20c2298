#pragma once

#include <QStringList>
#include <Qt>
#include <functional>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;

// The names of the local files that a drag from the desktop carries, with the platform's separators;
// empty when it carries none.
QStringList DraggedFileNames(const QMimeData* Data);

// Drag-over decides the operation (it starts as none, so a handler that leaves it refuses the drag);
// drop runs only when the drag-over accepts the drag data.
struct TDropHandlers {
  std::function<void(const QMimeData* Data, Qt::DropAction& Operation)> DragOver;
  std::function<void(const QMimeData* Data)> DragDrop;
};

// Run the handlers for Qt's drag-enter, drag-move and drop events (QDragEnterEvent is a QDragMoveEvent).
void HandleDragOver(const TDropHandlers& Handlers, QDragMoveEvent* Event);
void HandleDrop(const TDropHandlers& Handlers, QDropEvent* Event);
