#include "ui/MainFrm.h"

TMainFrmForm::TMainFrmForm(QWidget* Parent) : QWidget(Parent) {}
