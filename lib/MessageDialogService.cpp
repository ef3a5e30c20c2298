/*
 * Routes messages and questions to one replaceable service and turns the button chosen into a
 * modal result. The helpers rely on the service being synchronous: the answer travels through the
 * close callback and is read as soon as the dialog call returns.
 */
#include "lib/MessageDialogService.h"

#include <iostream>

#include "platform/Utf16.h"

namespace {

int ModalResultOf(TMsgDlgBtn Button) {
  switch (Button) {
    case TMsgDlgBtn::mbYes:
      return mrYes;
    case TMsgDlgBtn::mbNo:
      return mrNo;
    case TMsgDlgBtn::mbOK:
      break;
  }
  return mrOk;
}

// Without a user to ask: print the text and take the default button.
class TNonInteractiveDialogService : public IMessageDialogService {
 public:
  void MessageDialog(const std::u16string& Text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn DefaultButton,
                     const TDialogCloseProc& CloseProc) override {
    std::cerr << platform::ToUtf8(Text) << '\n';
    // Runs before the return, as Confirm reads its answer straight afterwards; for its question
    // the default button is No.
    if (CloseProc) CloseProc(ModalResultOf(DefaultButton));
  }
};

std::shared_ptr<IMessageDialogService>& CurrentService() {
  static std::shared_ptr<IMessageDialogService> Service = std::make_shared<TNonInteractiveDialogService>();
  return Service;
}

}  // namespace

void SetMessageDialogService(std::shared_ptr<IMessageDialogService> Service) {
  CurrentService() = Service ? std::move(Service) : std::make_shared<TNonInteractiveDialogService>();
}

IMessageDialogService& MessageDialogService() { return *CurrentService(); }

void ShowError(const std::u16string& Text) {
  MessageDialogService().MessageDialog(Text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK, [](int) {});
}

void ShowInformation(const std::u16string& Text) {
  MessageDialogService().MessageDialog(Text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK,
                                       [](int) {});
}

bool Confirm(const std::u16string& Text) {
  // Starts as mrNone, so a service that never reports a result counts as a refusal. The callback
  // shares ownership, so a copy of it kept by a service still writes to a living int.
  auto Answer = std::make_shared<int>(mrNone);
  MessageDialogService().MessageDialog(Text, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                                       TMsgDlgBtn::mbNo, [Answer](int ModalResult) { *Answer = ModalResult; });
  return *Answer == mrYes;
}
