#pragma once

#include <QString>

class QListWidgetItem;

// One entry of the several-files list.
class TLoadedFile {
 public:
  QString FileName;                     // the full name as dropped; also the entry's key
  QString Contents;                     // the file's creation date and time as text
  QListWidgetItem* ListItem = nullptr;  // the list item that shows the entry (not owned)
};
