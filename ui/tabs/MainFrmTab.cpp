/*
 * Joins a page to its tab control, then answers queries from live widget state.
 */
#include "ui/tabs/MainFrmTab.h"

#include <QTabWidget>

#include "ui/QtText.h"

TMainFrmTab::TMainFrmTab(QTabWidget* Tabs, const char* Name, std::u16string_view Caption, ITabHost& Host)
    : QWidget(Tabs), FTabs(Tabs), FHost(Host) {
  setObjectName(QString::fromLatin1(Name));
  setAccessibleName(QStr(Caption));
  // addTab reparents the page to an inner stack, hence the separate FTabs.
  Tabs->addTab(this, QStr(Caption));
}

bool TMainFrmTab::IsCurrent() const { return FTabs->currentWidget() == this; }

// Controls nested in a child container give false.
bool TMainFrmTab::HoldsDirectly(const QWidget* Control) const { return Control->parentWidget() == this; }
