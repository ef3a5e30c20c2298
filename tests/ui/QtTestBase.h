#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QTest>

// The base of every Qt test class here: the test program gets its own home and settings folders
// (in a temporary folder that goes with it), so what Qt stores, such as the file dialog's history,
// never reaches the user's real settings.
class TQtTestBase : public QObject {
 protected:
  TQtTestBase() {
    if (!FHome.isValid()) qFatal("cannot create a home folder for the test");
    qputenv("HOME", FHome.path().toLocal8Bit());
    for (const char* Folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      qputenv(Folder, (FHome.path() + "/" + Folder).toLocal8Bit());
  }

 private:
  QTemporaryDir FHome;
};
