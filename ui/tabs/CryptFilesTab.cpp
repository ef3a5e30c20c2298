/*
 * Collects files dropped on a list and shows the creation time of the selected one. The drag-over
 * handler decides whether the drop is taken, and the drop hands each name to AddLoadedFile, which
 * keeps one entry per key in FLoadedFiles. A change of selection, by the user or by the code,
 * leads from the row's stored key to that entry and fills label and memo. Each row therefore needs
 * its entry in the map.
 */
#include "ui/tabs/CryptFilesTab.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <chrono>

#include "lib/DateTimeText.h"
#include "lib/FileNameText.h"
#include "ui/ActionList.h"
#include "ui/FileCreationTime.h"
#include "ui/FileListBox.h"
#include "ui/MainFrmConsts.h"
#include "ui/QtText.h"

namespace {

// Both sides count from the Unix epoch in UTC, so the milliseconds carry over unchanged: 1000 is
// one second after the start of 1970.
QString CreationTimeText(const QString& FileName) {
  const std::chrono::milliseconds SinceEpoch(FileCreationTime(FileName).toMSecsSinceEpoch());
  return QStr(DateTimeToText(std::chrono::system_clock::time_point(SinceEpoch)));
}

}  // namespace

TCryptFilesTab::TCryptFilesTab(QTabWidget* Tabs, ITabHost& Host)
    : TMainFrmTab(Tabs, "TabItemCryptFiles", STabCryptFiles, Host) {
  CryptFilesCmd = NewAction(this, "CryptFilesCmd", SCryptFilesCmd, false);
  CryptFilesOutputFileCmd = NewAction(this, "CryptFilesOutputFileCmd", SCryptFilesOutputFileCmd, true);
  // Has to come before the lines below, which use the list box it creates.
  BuildControls();
  ListBoxCryptFiles->SetDropHandlers(
      {[this](const QMimeData* Data, Qt::DropAction& Operation) { ListBoxCryptFilesDragOver(Data, Operation); },
       [this](const QMimeData* Data) { ListBoxCryptFilesDragDrop(Data); }});
  connect(ListBoxCryptFiles, &QListWidget::itemSelectionChanged, this, &TCryptFilesTab::ListBoxCryptFilesChange);
}

// The list and the memo side by side, divided by the splitter, over the name label.
void TCryptFilesTab::BuildControls() {
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setHandleWidth(5);
  Splitter1->setChildrenCollapsible(false);
  ListBoxCryptFiles = new TFileListBox(Splitter1);
  ListBoxCryptFiles->setObjectName(QStringLiteral("ListBoxCryptFiles"));
  ListBoxCryptFiles->setMinimumWidth(20);
  ListBoxCryptFiles->setAttribute(Qt::WA_MacShowFocusRect, false);
  MemoContents = new QPlainTextEdit(Splitter1);
  MemoContents->setObjectName(QStringLiteral("MemoContents"));
  MemoContents->setReadOnly(true);
  // Qt takes these as proportions of the real width: at 1306, twice their sum, the list gets about
  // 466 and the memo about 840.
  Splitter1->setSizes({233, 420});
  Splitter1->setContentsMargins(5, 5, 5, 5);
  LabelFileName = new QLabel(QStr(SLabelFileName), this);
  LabelFileName->setObjectName(QStringLiteral("LabelFileName"));
  LabelFileName->setContentsMargins(2, 3, 0, 0);
  Layout->addWidget(Splitter1, 1);
  Layout->addWidget(LabelFileName);
}

std::string_view TCryptFilesTab::CommandPicture() const { return "CRYPT_24"; }

QWidget* TCryptFilesTab::DefaultControl() const { return ListBoxCryptFiles; }

// The list and the memo are children of the splitter, not of the tab, so their parent is compared
// here as well.
bool TCryptFilesTab::HoldsDirectly(const QWidget* Control) const {
  return TMainFrmTab::HoldsDirectly(Control) || Control->parentWidget() == Splitter1;
}

void TCryptFilesTab::ListBoxCryptFilesDragOver(const QMimeData* Data, Qt::DropAction& Operation) {
  // Kept for the drop, which acts on the answer of the last drag-over instead of testing again.
  FHandleDragDirectly = !DraggedFileNames(Data).isEmpty() && IsCurrent();
  Operation = FHandleDragDirectly ? Qt::CopyAction : Qt::IgnoreAction;
}

void TCryptFilesTab::ListBoxCryptFilesDragDrop(const QMimeData* Data) {
  if (!FHandleDragDirectly) return;
  for (const QString& Name : DraggedFileNames(Data)) AddLoadedFile(Name);
}

void TCryptFilesTab::AddLoadedFile(const QString& Key) {
  // A file dropped a second time gets no second row; its existing row is selected.
  if (const auto Found = FLoadedFiles.find(Key); Found != FLoadedFiles.end()) {
    ListBoxCryptFiles->setCurrentRow(ListBoxCryptFiles->row(Found->second->ListItem));
    return;
  }
  auto Entry = std::make_unique<TLoadedFile>();
  // Read while neither the list nor the map knows the file, so an exception here leaves both as
  // they were.
  Entry->Contents = CreationTimeText(Key);
  Entry->FileName = Key;
  auto* Item = new QListWidgetItem(QStr(ExtractFileName(U16(Key))));
  // The row shows the bare name, so the full key goes along: "a/x.txt" and "b/x.txt" look alike
  // but stay apart.
  Item->setData(Qt::UserRole, Key);
  Entry->ListItem = Item;
  ListBoxCryptFiles->addItem(Item);
  // Must precede setCurrentRow, whose selection change looks the key up at once. The list owns the
  // item; the entry only points to it.
  FLoadedFiles.emplace(Key, std::move(Entry));
  ListBoxCryptFiles->setCurrentRow(ListBoxCryptFiles->count() - 1);
}

void TCryptFilesTab::ListBoxCryptFilesChange() {
  const QList<QListWidgetItem*> Selected = ListBoxCryptFiles->selectedItems();
  // With nothing selected, label and memo keep the last file's texts.
  if (Selected.isEmpty()) return;
  // The function at throws for a key without an entry.
  const TLoadedFile& Entry = *FLoadedFiles.at(Selected.front()->data(Qt::UserRole).toString());
  LabelFileName->setText(Entry.FileName);
  MemoContents->setPlainText(Entry.Contents);
}
