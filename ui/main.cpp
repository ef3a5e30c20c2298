#include <QApplication>

#include "ui/MainFrm.h"

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  TMainFrmForm MainFrm;
  MainFrm.show();
  return Application.exec();
}
