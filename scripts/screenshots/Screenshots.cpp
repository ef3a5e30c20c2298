// Starts the real main window, fills in a sample file on each tab, and saves a picture of the
// window per tab: <folder>/encrypt.png and <folder>/decrypt.png.
// Usage: sealwise_screenshots <folder>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "ui/FieldEdit.h"
#include "ui/MainFrm.h"
#include "ui/SealwiseApplication.h"

namespace {

void Settle() {
  for (int I = 0; I < 10; ++I) {
    QTest::qWait(30);
    QCoreApplication::processEvents();
  }
}

void TypeInto(QLineEdit* Edit, const QString& Text) {
  Edit->setFocus();
  Edit->selectAll();
  QTest::keyClicks(Edit, Text);
  Settle();
}

bool ShowTab(TMainFrmForm& Window, QWidget* Tab, const QString& File) {
  auto* Tabs = Window.findChild<QTabWidget*>();
  if (!Tabs) return false;
  Tabs->setCurrentWidget(Tab);
  Settle();
  return Window.grab().save(File, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  TSealwiseApplication Application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: sealwise_screenshots <folder>\n");
    return 2;
  }
  const QString Folder = QString::fromLocal8Bit(argv[1]);
  QDir Samples(QDir::temp().filePath("sealwise-beispiel"));
  Samples.mkpath(".");
  QFile Plain(Samples.filePath("Bericht.pdf"));
  QFile Encrypted(Samples.filePath("Bericht-verschluesselt.pdf"));
  for (QFile* File : {&Plain, &Encrypted}) {
    File->open(QIODevice::WriteOnly);
    File->write("Beispiel");
    File->close();
  }

  TMainFrmForm Window;
  Window.show();
  if (!QTest::qWaitForWindowExposed(&Window)) return 1;
  Settle();

  Window.findChild<QTabWidget*>()->setCurrentWidget(Window.TabItemCrypt);
  Settle();
  TypeInto(Window.EditCryptInputFile, Plain.fileName());
  TypeInto(Window.EditCryptOutputFile, Encrypted.fileName());
  const bool EncryptSaved = ShowTab(Window, Window.TabItemCrypt, Folder + "/encrypt.png");

  Window.findChild<QTabWidget*>()->setCurrentWidget(Window.TabItemDecrypt);
  Settle();
  TypeInto(Window.EditDecryptInputFile, Encrypted.fileName());
  TypeInto(Window.EditDecryptPassword, Window.EditCryptPassword->text());
  TypeInto(Window.EditDecryptOutputFile, Samples.filePath("Bericht-entschluesselt.pdf"));
  const bool DecryptSaved = ShowTab(Window, Window.TabItemDecrypt, Folder + "/decrypt.png");

  Samples.removeRecursively();
  return EncryptSaved && DecryptSaved ? 0 : 1;
}
