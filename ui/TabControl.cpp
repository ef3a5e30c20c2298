#include "ui/TabControl.h"

#include <QTabBar>
#include <algorithm>

namespace {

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

 private:
  std::vector<int> FTabWidths;
  int FTabHeight;
};

}  // namespace

TTabControl::TTabControl(QWidget* Parent, std::vector<int> TabWidths, int TabHeight) : QTabWidget(Parent) {
  auto* Bar = new TFixedTabBar(this, std::move(TabWidths), TabHeight);
  // Connected before setTabBar connects the page switch, so that it runs first.
  connect(Bar, &QTabBar::currentChanged, this, &TTabControl::CurrentAboutToChange);
  setTabBar(Bar);
}
