#include "ui/UntouchedSettingsGroup.h"

#include <QFile>
#include <QSettings>

namespace {

// The settings that Qt's own dialogs read and write.
constexpr char16_t QtSettingsName[] = u"QtProject";

}  // namespace

TUntouchedSettingsGroup::TUntouchedSettingsGroup(QString Group) : FGroup(std::move(Group)) {
  QSettings Settings(QSettings::UserScope, QString::fromUtf16(QtSettingsName));
  FFileExisted = QFile::exists(Settings.fileName());
  Settings.beginGroup(FGroup);
  for (const QString& Key : Settings.allKeys()) FValues.insert(Key, Settings.value(Key));
}

TUntouchedSettingsGroup::~TUntouchedSettingsGroup() {
  QSettings Settings(QSettings::UserScope, QString::fromUtf16(QtSettingsName));
  Settings.beginGroup(FGroup);
  Settings.remove(QString());
  for (auto Value = FValues.cbegin(); Value != FValues.cend(); ++Value) Settings.setValue(Value.key(), Value.value());
  Settings.endGroup();
  Settings.sync();
  // A settings file that the dialog created goes again (on Windows the name is a registry key).
  if (!FFileExisted && Settings.allKeys().isEmpty()) QFile::remove(Settings.fileName());
}
