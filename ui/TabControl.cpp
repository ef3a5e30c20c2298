#include "ui/TabControl.h"

#include <QKeyEvent>
#include <QTabBar>
#include <QWheelEvent>
#include <algorithm>

namespace {

// The first tab from From in the direction of Step (+1 or -1) that the user may reach: shown and
// enabled. Wrap goes round the ends; without it, and when none is found, the answer is From.
int ReachableTab(const QTabBar* Bar, int From, int Step, bool Wrap) {
  const int Count = Bar->count();
  for (int Distance = 1; Distance < Count; ++Distance) {
    int Index = From + Step * Distance;
    if (!Wrap && (Index < 0 || Index >= Count)) break;
    Index = (Index % Count + Count) % Count;
    if (Bar->isTabVisible(Index) && Bar->isTabEnabled(Index)) return Index;
  }
  return From;
}

class TFixedTabBar : public QTabBar {
 public:
  TFixedTabBar(QWidget* Parent, std::vector<int> TabWidths, int TabHeight)
      : QTabBar(Parent), FTabWidths(std::move(TabWidths)), FTabHeight(TabHeight) {}

 protected:
  QSize tabSizeHint(int Index) const override {
    // Never narrower than the caption needs in the current style.
    const int Natural = QTabBar::tabSizeHint(Index).width();
    const bool Fixed = Index >= 0 && static_cast<std::size_t>(Index) < FTabWidths.size();
    return {Fixed ? std::max(Natural, FTabWidths[static_cast<std::size_t>(Index)]) : Natural, FTabHeight};
  }

  void keyPressEvent(QKeyEvent* Event) override {
    const Qt::Key Back = isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
    const Qt::Key Forward = isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
    if (Event->key() != Back && Event->key() != Forward) {
      QTabBar::keyPressEvent(Event);
      return;
    }
    setCurrentIndex(ReachableTab(this, currentIndex(), Event->key() == Back ? -1 : 1, false));
  }

  // A turn of the wheel away from the user moves to the tab before, towards the user to the next.
  void wheelEvent(QWheelEvent* Event) override {
    const QPoint Delta = Event->angleDelta();
    const int Turn = std::abs(Delta.x()) > std::abs(Delta.y()) ? Delta.x() : Delta.y();
    if (Turn == 0) {
      Event->ignore();
      return;
    }
    setCurrentIndex(ReachableTab(this, currentIndex(), Turn > 0 ? -1 : 1, false));
    Event->accept();
  }

 private:
  std::vector<int> FTabWidths;
  int FTabHeight;
};

}  // namespace

bool IsTabSwitchKey(const QKeyEvent* Event) {
  const bool TabKey = Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab;
  return TabKey && Event->modifiers().testFlag(Qt::ControlModifier);
}

TTabControl::TTabControl(QWidget* Parent, std::vector<int> TabWidths, int TabHeight) : QTabWidget(Parent) {
  auto* Bar = new TFixedTabBar(this, std::move(TabWidths), TabHeight);
  // Connected before setTabBar connects the page switch, so that it runs first.
  connect(Bar, &QTabBar::currentChanged, this, &TTabControl::CurrentAboutToChange);
  setTabBar(Bar);
}

void TTabControl::SetPageShown(QWidget* Page, bool Shown) {
  if (IsPageShown(Page) == Shown) return;
  if (!Shown) {
    const int Index = indexOf(Page);
    FHiddenPages.push_back({Page, tabText(Index), Index});
    removeTab(Index);
    Page->hide();
    return;
  }
  const auto Hidden = std::find_if(FHiddenPages.begin(), FHiddenPages.end(),
                                   [Page](const THiddenPage& Entry) { return Entry.Page == Page; });
  if (Hidden == FHiddenPages.end()) return;
  insertTab(std::min(Hidden->Index, count()), Page, Hidden->Caption);
  FHiddenPages.erase(Hidden);
}

void TTabControl::keyPressEvent(QKeyEvent* Event) {
  if (!IsTabSwitchKey(Event)) {
    QTabWidget::keyPressEvent(Event);
    return;
  }
  const bool Backwards = Event->key() == Qt::Key_Backtab || Event->modifiers().testFlag(Qt::ShiftModifier);
  setCurrentIndex(ReachableTab(tabBar(), currentIndex(), Backwards ? -1 : 1, true));
  Event->accept();
}
