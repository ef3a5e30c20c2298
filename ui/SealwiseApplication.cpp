/*
 * Prepares the program's surroundings and keeps it running when an event handler throws. The
 * constructor installs the services for messages and long work, then sets language, style and
 * icon; the destructor takes the services out again. In between, events pass through notify, which
 * turns an escaped exception into text and shows it.
 */
#include "ui/SealwiseApplication.h"

#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "lib/MessageDialogService.h"
#include "lib/SystemErrorText.h"
#include "ui/BitmapResource.h"
#include "ui/MainFrmConsts.h"
#include "ui/QtLongWorkRunner.h"
#include "ui/QtMessageDialogService.h"
#include "ui/QtText.h"

TSealwiseApplication::TSealwiseApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetMessageDialogService(std::make_shared<TQtMessageDialogService>());
  SetLongWorkRunner(std::make_shared<TQtLongWorkRunner>());
  UseGermanSystemErrorTexts();
  LoadTranslations();
  ApplyStyleSheet();
  QPixmap Emblem;
  LoadBitmapFromResource(Emblem, "EMBLEM_256");
  setWindowIcon(QIcon(Emblem));
}

TSealwiseApplication::~TSealwiseApplication() {
  // Runs before the QApplication base is destroyed, so the services are withdrawn while Qt still
  // stands.
  SetLongWorkRunner(nullptr);
  SetMessageDialogService(nullptr);
}

// German whatever the system's locale: numbers and dates of the widgets and Qt's own dialogs.
void TSealwiseApplication::LoadTranslations() {
  const QLocale German(QLocale::German, QLocale::Germany);
  QLocale::setDefault(German);
  auto* Translator = new QTranslator(this);
  // A translator that found no file is deleted at once instead of staying idle until the
  // application, its parent, goes.
  if (Translator->load(German, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(Translator);
  else
    delete Translator;
}

void TSealwiseApplication::ApplyStyleSheet() {
  QFile Style(":/style/sealwise.qss");
  if (Style.open(QIODevice::ReadOnly | QIODevice::Text)) setStyleSheet(QString::fromUtf8(Style.readAll()));
}

bool TSealwiseApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (...) {
    ShowError(ExceptionMessage(std::current_exception()).toStdU16String());
  }
  // Reports the event as handled; the exception must not unwind through Qt's event loop.
  return true;
}

// Rethrows to sort the exception by type, so Error must not be null.
QString ExceptionMessage(std::exception_ptr Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception& E) {
    return QString::fromUtf8(E.what());
  } catch (...) {
    return QStr(SUnknownError);
  }
}
