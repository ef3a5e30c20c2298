/*
 * Refreshes actions by running the registered handlers in the order they were added. As a filter
 * on the application object it sees the events of all widgets, so it must be created after the
 * application and destroyed before it. Each input event causes one run at once and one through the
 * event queue.
 */
#include "ui/ActionList.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include "ui/QtText.h"

namespace {

bool IsInputEvent(const QEvent* Event) {
  switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
      return true;
    default:
      return false;
  }
}

}  // namespace

TActionList::TActionList(QObject* Parent) : QObject(Parent) { QCoreApplication::instance()->installEventFilter(this); }

TActionList::~TActionList() { QCoreApplication::instance()->removeEventFilter(this); }

void TActionList::AddUpdateHandler(TUpdateHandler Update) { FUpdateHandlers.push_back(std::move(Update)); }

void TActionList::UpdateActions() {
  for (const TUpdateHandler& Update : FUpdateHandlers) Update();
}

void TActionList::RequestUpdate() {
  if (FUpdatePending) return;
  FUpdatePending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the handlers run, so a request made by one of them queues another run
        // instead of being lost.
        FUpdatePending = false;
        UpdateActions();
      },
      Qt::QueuedConnection);
}

bool TActionList::eventFilter(QObject* Watched, QEvent* Event) {
  if (IsInputEvent(Event)) {
    // The direct run precedes delivery; the queued one picks up what the event itself changes.
    UpdateActions();
    RequestUpdate();
  }
  return QObject::eventFilter(Watched, Event);
}

QAction* NewAction(QObject* Owner, const char* Name, std::u16string_view Text, bool Enabled) {
  auto* Action = new QAction(QStr(Text), Owner);
  Action->setObjectName(QString::fromLatin1(Name));
  Action->setEnabled(Enabled);
  return Action;
}
