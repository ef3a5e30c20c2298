#pragma once

#include <QWidget>
#include <string_view>

class QAction;
class QTabWidget;
class ITabHost;

// A page of the main window's tab control, with what the window shows and does for it.
class TMainFrmTab : public QWidget {
  Q_OBJECT

 public:
  // The page appends itself to Tabs under Caption, which also names it for screen readers.
  TMainFrmTab(QTabWidget* Tabs, const char* Name, std::u16string_view Caption, ITabHost& Host);

  // The picture and the command of the run button, and whether the clipboard button shows, while
  // the tab is active.
  virtual std::string_view CommandPicture() const = 0;
  virtual QAction* Command() const = 0;
  virtual bool ShowsClipboard() const = 0;
  // Where the focus goes on a tab that has no control remembered.
  virtual QWidget* DefaultControl() const = 0;
  // The command "Neu" on this tab.
  virtual void NewEntries() = 0;
  // True for a control that lies directly on the tab, the controls whose focus the window remembers.
  virtual bool HoldsDirectly(const QWidget* Control) const;

 protected:
  ITabHost& Host() const { return FHost; }
  bool IsCurrent() const;

 private:
  QTabWidget* FTabs;
  ITabHost& FHost;
};
