#include "ui/MainFrm.h"
#include "ui/SealwiseApplication.h"

int main(int argc, char* argv[]) {
  TSealwiseApplication Application(argc, argv);
  TMainFrmForm MainFrm;
  MainFrm.show();
  return Application.exec();
}
