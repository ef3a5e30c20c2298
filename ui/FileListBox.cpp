/*
 * Opens the list and its viewport for drops and sends the drag events to the shared drop functions
 * instead of QListWidget's item handling.
 */
#include "ui/FileListBox.h"

#include <QDragEnterEvent>

TFileListBox::TFileListBox(QWidget* Parent) : QListWidget(Parent) {
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
}

// Until this is called both handlers are empty and each drag is refused.
void TFileListBox::SetDropHandlers(TDropHandlers Handlers) { FDropHandlers = std::move(Handlers); }

void TFileListBox::dragEnterEvent(QDragEnterEvent* Event) { HandleDragOver(FDropHandlers, Event); }

void TFileListBox::dragMoveEvent(QDragMoveEvent* Event) { HandleDragOver(FDropHandlers, Event); }

void TFileListBox::dropEvent(QDropEvent* Event) { HandleDrop(FDropHandlers, Event); }
