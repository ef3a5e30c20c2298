#pragma once

#include <QObject>
#include <functional>
#include <string_view>
#include <vector>

class QAction;

// The window's actions with their update handlers. The handlers run when the actions are
// refreshed: right before an input event is delivered (so a click never runs a stale command)
// and once the event loop has dealt with what is pending after input or a change request.
class TActionList : public QObject {
  Q_OBJECT

 public:
  explicit TActionList(QObject* Parent);
  ~TActionList() override;

  using TUpdateHandler = std::function<void()>;
  void AddUpdateHandler(TUpdateHandler Update);

  // Runs every update handler now.
  void UpdateActions();
  // Runs them once the event loop gets to it; several requests meanwhile run them once.
  void RequestUpdate();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  std::vector<TUpdateHandler> FUpdateHandlers;
  bool FUpdatePending = false;
};

// An action of the window owned by Owner, found under Name.
QAction* NewAction(QObject* Owner, const char* Name, std::u16string_view Text, bool Enabled);
