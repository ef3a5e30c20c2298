/*
 * Holds the drag-and-drop rules shared by the widgets that take files. Both entry points ask the
 * DragOver handler and accept the event only with the operation it sets. A drop asks again, checks
 * the names and then passes the data to DragDrop, which can read the names with DraggedFileNames.
 */
#include "ui/DropTarget.h"

#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <string_view>

#include "lib/CryptoConsts.h"
#include "lib/MessageDialogService.h"
#include "lib/MessageFormat.h"
#include "platform/Utf16.h"

QStringList DraggedFileNames(const QMimeData* Data) {
  QStringList Names;
  if (!Data || !Data->hasUrls()) return Names;
  for (const QUrl& Url : Data->urls())
    if (Url.isLocalFile()) Names.append(QDir::toNativeSeparators(Url.toLocalFile()));
  return Names;
}

namespace {

Qt::DropAction DecideOperation(const TDropHandlers& Handlers, const QMimeData* Data) {
  Qt::DropAction Operation = Qt::IgnoreAction;
  // Without a handler the operation stays IgnoreAction, which both callers treat as a refusal.
  if (Handlers.DragOver) Handlers.DragOver(Data, Operation);
  return Operation;
}

// Qt decodes a file URL's name as UTF-8 and puts U+FFFD for bytes that are not: such a name
// would stand for another file. The first one is reported.
bool IsNameRefused(const QMimeData* Data) {
  if (!Data) return false;
  for (const QUrl& Url : Data->urls()) {
    if (!Url.isLocalFile()) continue;
    // The check needs the bytes as sent, before Qt decodes them: a path with Gr%FC.txt gives the
    // byte FC, which is not valid UTF-8, so the drop is refused.
    const QByteArray Bytes = QByteArray::fromPercentEncoding(Url.path(QUrl::FullyEncoded).toLatin1());
    if (!platform::IsValidUtf8(std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())))) {
      ShowError(FormatMessage(SFileNameNotUtf8, {Url.toLocalFile().toStdU16String()}));
      return true;
    }
  }
  return false;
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
  // IsNameRefused comes last because it shows an error; a drop that is refused anyway stays
  // silent.
  if (Operation == Qt::IgnoreAction || !Handlers.DragDrop || IsNameRefused(Event->mimeData())) {
    Event->ignore();
    return;
  }
  Event->setDropAction(Operation);
  Event->accept();
  Handlers.DragDrop(Event->mimeData());
}
