#pragma once

#include <QString>
#include <QVariantMap>

// Qt's file dialog writes what it remembers (the last folder, a history of folders, its columns)
// into the group "FileDialog" of the user's Qt settings ("QtProject") when it is destroyed, on
// every platform. While one of these lives around such a dialog, the group is put back as it was
// when the holder goes: the program keeps nothing, and what other programs keep there stays.
class TUntouchedSettingsGroup {
 public:
  explicit TUntouchedSettingsGroup(QString Group);
  ~TUntouchedSettingsGroup();
  TUntouchedSettingsGroup(const TUntouchedSettingsGroup&) = delete;
  TUntouchedSettingsGroup& operator=(const TUntouchedSettingsGroup&) = delete;

 private:
  QString FGroup;
  bool FFileExisted;
  QVariantMap FValues;
};
