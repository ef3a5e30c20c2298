#pragma once

#include <QString>
#include <Qt>
#include <map>
#include <memory>

#include "ui/LoadedFile.h"
#include "ui/tabs/MainFrmTab.h"

class QLabel;
class QMimeData;
class QPlainTextEdit;
class QSplitter;
class TFileListBox;

// The several-files tab: a list of dropped files beside the creation time of the one selected.
class TCryptFilesTab : public TMainFrmTab {
  Q_OBJECT

 public:
  TCryptFilesTab(QTabWidget* Tabs, ITabHost& Host);

  std::string_view CommandPicture() const override;
  QAction* Command() const override { return CryptFilesCmd; }
  bool ShowsClipboard() const override { return true; }
  QWidget* DefaultControl() const override;
  void NewEntries() override {}
  // The parts of the splitter lie on the tab too: it only divides it.
  bool HoldsDirectly(const QWidget* Control) const override;

  void ListBoxCryptFilesDragOver(const QMimeData* Data, Qt::DropAction& Operation);
  void ListBoxCryptFilesDragDrop(const QMimeData* Data);
  void AddLoadedFile(const QString& Key);
  const std::map<QString, std::unique_ptr<TLoadedFile>>& LoadedFiles() const { return FLoadedFiles; }

 private:
  void BuildControls();
  void ListBoxCryptFilesChange();

  TFileListBox* ListBoxCryptFiles = nullptr;
  QSplitter* Splitter1 = nullptr;
  QPlainTextEdit* MemoContents = nullptr;
  QLabel* LabelFileName = nullptr;
  QAction* CryptFilesCmd = nullptr;
  QAction* CryptFilesOutputFileCmd = nullptr;

  std::map<QString, std::unique_ptr<TLoadedFile>> FLoadedFiles;
  bool FHandleDragDirectly = false;
};
