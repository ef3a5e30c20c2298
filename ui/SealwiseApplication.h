#pragma once

#include <QApplication>
#include <exception>

// The program's application object. It installs the Qt message dialog service and the Qt
// long-work runner, makes German the language of Qt's texts and of the system's error texts in
// messages whatever the system's locale, gives every window the program's emblem as its icon and
// applies the style sheet (":/style/sealwise.qss", when the program carries it). An exception that
// escapes any event handler is shown in an error dialog and the program goes on.
class TSealwiseApplication : public QApplication {
 public:
  TSealwiseApplication(int& argc, char** argv);
  ~TSealwiseApplication() override;

  bool notify(QObject* Receiver, QEvent* Event) override;

 private:
  void LoadTranslations();
  void ApplyStyleSheet();
};

// The text shown for an exception that escaped an event handler.
QString ExceptionMessage(std::exception_ptr Error);
