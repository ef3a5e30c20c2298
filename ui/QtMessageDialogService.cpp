#include "ui/QtMessageDialogService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "ui/MainFrmConsts.h"
#include "ui/QtText.h"

namespace {

struct TDialogLook {
  QString Caption;
  QMessageBox::Icon Icon;
};

TDialogLook LookOf(TMsgDlgType DlgType) {
  switch (DlgType) {
    case TMsgDlgType::mtError:
      return {QStr(SDialogError), QMessageBox::Critical};
    case TMsgDlgType::mtInformation:
      return {QStr(SDialogInformation), QMessageBox::Information};
    case TMsgDlgType::mtConfirmation:
      break;
  }
  return {QStr(SDialogConfirmation), QMessageBox::Question};
}

struct TButtonSpec {
  TMsgDlgBtn Button;
  QString Text;
  QMessageBox::ButtonRole Role;
  int ModalResult;
};

const TButtonSpec ButtonSpecs[] = {
    {TMsgDlgBtn::mbYes, QStr(SButtonYes), QMessageBox::YesRole, mrYes},
    {TMsgDlgBtn::mbNo, QStr(SButtonNo), QMessageBox::NoRole, mrNo},
    {TMsgDlgBtn::mbOK, QStr(SButtonOK), QMessageBox::AcceptRole, mrOk},
};

}  // namespace

void TQtMessageDialogService::MessageDialog(const std::u16string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                            TMsgDlgBtn DefaultButton, const TDialogCloseProc& CloseProc) {
  const TDialogLook Look = LookOf(DlgType);
  QMessageBox Box(Look.Icon, Look.Caption, QString::fromStdU16String(Text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  Box.setObjectName("MessageDialog");
  Box.setTextFormat(Qt::PlainText);
  if (Buttons.Empty()) Buttons = {TMsgDlgBtn::mbOK};
  for (const TButtonSpec& Spec : ButtonSpecs) {
    if (!Buttons.Contains(Spec.Button)) continue;
    QPushButton* Button = Box.addButton(Spec.Text, Spec.Role);
    Button->setObjectName(Spec.Text);
    Button->setProperty("ModalResult", Spec.ModalResult);
    if (Spec.Button == DefaultButton) Box.setDefaultButton(Button);
  }
  Box.exec();
  const QAbstractButton* Clicked = Box.clickedButton();
  const int ModalResult = Clicked ? Clicked->property("ModalResult").toInt() : mrCancel;
  if (CloseProc) CloseProc(ModalResult);
}
