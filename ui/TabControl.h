#pragma once

#include <QPointer>
#include <QTabWidget>
#include <vector>

class QKeyEvent;

// Ctrl+Tab or Ctrl+Shift+Tab.
bool IsTabSwitchKey(const QKeyEvent* Event);

// A tab control whose tabs have given widths (in tab order; wider where a caption needs it) and a
// fixed height. Ctrl+Tab, Ctrl+Shift+Tab, the arrow keys on the tab bar and the mouse wheel over
// it move only between tabs that are shown and enabled.
class TTabControl : public QTabWidget {
  Q_OBJECT

 public:
  TTabControl(QWidget* Parent, std::vector<int> TabWidths, int TabHeight);

  // Hides or shows the tab of Page. A hidden page leaves the tab control, so that neither a key
  // nor assistive technology (which lists hidden tabs as pages to open) reaches it; the page stays
  // a child of the control, and shown again it returns to its place with its caption.
  void SetPageShown(QWidget* Page, bool Shown);
  bool IsPageShown(const QWidget* Page) const { return indexOf(Page) >= 0; }

 signals:
  // Comes before the pages are switched, and so before Qt moves the focus into the new page on its
  // own; currentChanged follows once the switch is complete.
  void CurrentAboutToChange();

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  struct THiddenPage {
    QPointer<QWidget> Page;
    QString Caption;
    int Index;
  };
  std::vector<THiddenPage> FHiddenPages;
};
