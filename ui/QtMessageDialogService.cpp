/*
 * Asks the user a question or shows a message in a modal box and hands the answer to a callback.
 * The dialog type picks caption and icon, a fixed table supplies the buttons, and each button
 * carries its result as a property that is read back after exec returns. The message text is
 * swapped for a wrapping one last, as its width depends on the box's font and screen.
 */
#include "ui/QtMessageDialogService.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "ui/MainFrmConsts.h"
#include "ui/MessageText.h"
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
    // Shares the return after the switch, which also serves a value outside the enumeration, so
    // that no path ends without a look.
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

// The widest line of a message: about 80 characters, and never more than half the screen.
int MaxTextWidth(const QWidget& Box) {
  // Without a screen 1024 is assumed, which caps the line at 512. With characters 7 wide, a screen
  // of 1920 gives min(560, 960) = 560.
  const int Screen = Box.screen() ? Box.screen()->availableGeometry().width() : 1024;
  return std::min(Box.fontMetrics().averageCharWidth() * 80, Screen / 2);
}

// The box's own label breaks a line only at blanks and cuts off a file name longer than the line;
// the text takes its place, wrapped inside such a name.
void ShowWrappedText(QMessageBox& Box) {
  auto* Label = Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!Label || !Box.layout()) return;
  auto* Text = new TMessageText(Box.text(), MaxTextWidth(Box), &Box);
  // replaceWidget hands back the layout item that held the label, and the caller owns it. Deleting
  // it leaves the label itself alive as a child of the box, hence the hide below.
  delete Box.layout()->replaceWidget(Label, Text);
  Label->hide();
}

}  // namespace

void TQtMessageDialogService::MessageDialog(const std::u16string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                            TMsgDlgBtn DefaultButton, const TDialogCloseProc& CloseProc) {
  const TDialogLook Look = LookOf(DlgType);
  QMessageBox Box(Look.Icon, Look.Caption, QString::fromStdU16String(Text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  Box.setObjectName("MessageDialog");
  Box.setTextFormat(Qt::PlainText);
  // A box without buttons would get Qt's own OK button, which has no ModalResult and would read as
  // 0.
  if (Buttons.Empty()) Buttons = {TMsgDlgBtn::mbOK};
  for (const TButtonSpec& Spec : ButtonSpecs) {
    if (!Buttons.Contains(Spec.Button)) continue;
    QPushButton* Button = Box.addButton(Spec.Text, Spec.Role);
    Button->setObjectName(Spec.Text);
    Button->setProperty("ModalResult", Spec.ModalResult);
    if (Spec.Button == DefaultButton) Box.setDefaultButton(Button);
  }
  ShowWrappedText(Box);
  Box.exec();
  const QAbstractButton* Clicked = Box.clickedButton();
  // Escape counts as a click when Qt finds an escape button, such as the only button of the box;
  // mrCancel stands for an end without any click.
  const int ModalResult = Clicked ? Clicked->property("ModalResult").toInt() : mrCancel;
  if (CloseProc) CloseProc(ModalResult);
}
