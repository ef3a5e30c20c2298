// Photographs the real windows in a real flow: the window started with a file (as "sealwise FILE"
// does) with the names it proposes, the file encrypted through it, the window started again with
// the encrypted file and the password typed, and the password dialog.
// Writes <folder>/encrypt.png, <folder>/decrypt.png and <folder>/password.png.
// Usage: sealwise_screenshots <folder>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "lib/MessageDialogService.h"
#include "ui/ActionButton.h"
#include "ui/MainFrm.h"
#include "ui/PasswdGen.h"
#include "ui/SealwiseApplication.h"

namespace {

void Settle() {
  for (int I = 0; I < 10; ++I) {
    QTest::qWait(30);
    QCoreApplication::processEvents();
  }
}

// The control of Window that bears Name.
template <class TControl>
TControl* Named(const QWidget& Window, const char* Name) {
  return Window.findChild<TControl*>(QString::fromLatin1(Name));
}

bool ShowAndSave(QWidget& Window, const QString& File) {
  Window.show();
  if (!QTest::qWaitForWindowExposed(&Window)) return false;
  Settle();
  return Window.grab().save(File, "PNG", 9);
}

}  // namespace

int main(int argc, char** argv) {
  TSealwiseApplication Application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: sealwise_screenshots <folder>\n");
    return 2;
  }
  const QString Folder = QString::fromLocal8Bit(argv[1]);
  QTemporaryDir Samples(QDir::temp().filePath("Beispiel-XXXXXX"));
  QDir(Samples.path()).mkpath("Dokumente");
  const QString Plain = Samples.filePath("Dokumente/Bericht.pdf");
  QFile::copy("/usr/share/common-licenses/GPL-3", Plain);
  // The result message goes to the terminal instead of a modal dialog.
  SetMessageDialogService(nullptr);

  QString Password;
  bool Saved = true;
  {
    TMainFrmForm Window;
    Window.StartWithFile(Plain);
    Saved = ShowAndSave(Window, Folder + "/encrypt.png") && Saved;
    Password = Named<QLineEdit>(Window, "EditCryptPassword")->text();
    QTest::mouseClick(Named<TActionButton>(Window, "ButtonOK"), Qt::LeftButton);

    TPasswdGenFrm Dialog(&Window, "Neues Kennwort generieren", "Kennwort generieren", Password);
    Dialog.setWindowFlag(Qt::Window);
    QTest::mouseClick(Dialog.ButtonNeu, Qt::LeftButton);
    Saved = ShowAndSave(Dialog, Folder + "/password.png") && Saved;
  }
  {
    TMainFrmForm Window;
    Window.StartWithFile(Samples.filePath("Dokumente/Bericht-Crypted.pdf"));
    Named<QLineEdit>(Window, "EditDecryptPassword")->setText(Password);
    Saved = ShowAndSave(Window, Folder + "/decrypt.png") && Saved;
  }
  return Saved ? 0 : 1;
}
