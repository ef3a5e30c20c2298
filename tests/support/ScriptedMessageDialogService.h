#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lib/MessageDialogService.h"
#include "platform/Utf16.h"

// A message dialog service for tests: records every dialog and answers from a script of modal
// results. A dialog the script does not expect fails the test and is answered with mrCancel.
class ScriptedMessageDialogService : public IMessageDialogService {
 public:
  struct TShownDialog {
    std::u16string Text;
    TMsgDlgType DlgType;
    TMsgDlgButtons Buttons;
    TMsgDlgBtn DefaultButton;
  };

  explicit ScriptedMessageDialogService(std::initializer_list<int> Answers = {}) : FAnswers(Answers) {}

  void Answer(int ModalResult) { FAnswers.push_back(ModalResult); }
  // Runs before the answer is given, e.g. to change the files on disk while the dialog is open.
  void OnShow(std::function<void(const TShownDialog&)> Hook) { FOnShow = std::move(Hook); }

  const std::vector<TShownDialog>& Shown() const { return FShown; }
  std::size_t PendingAnswers() const { return FAnswers.size(); }

  void MessageDialog(const std::u16string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton,
                     const TDialogCloseProc& CloseProc) override {
    FShown.push_back({Text, DlgType, Buttons, DefaultButton});
    if (FOnShow) FOnShow(FShown.back());
    int Result = mrCancel;
    if (FAnswers.empty()) {
      ADD_FAILURE() << "unexpected dialog: " << platform::ToUtf8(Text);
    } else {
      Result = FAnswers.front();
      FAnswers.pop_front();
    }
    if (CloseProc) CloseProc(Result);
  }

 private:
  std::deque<int> FAnswers;
  std::vector<TShownDialog> FShown;
  std::function<void(const TShownDialog&)> FOnShow;
};

// Installs a scripted service for one scope, then restores the default one and checks that every
// scripted answer was used.
class ScopedScriptedDialogs {
 public:
  explicit ScopedScriptedDialogs(std::initializer_list<int> Answers = {})
      : FService(std::make_shared<ScriptedMessageDialogService>(Answers)) {
    SetMessageDialogService(FService);
  }
  ~ScopedScriptedDialogs() {
    EXPECT_EQ(FService->PendingAnswers(), 0u) << "scripted answers left unused";
    SetMessageDialogService(nullptr);
  }
  ScopedScriptedDialogs(const ScopedScriptedDialogs&) = delete;
  ScopedScriptedDialogs& operator=(const ScopedScriptedDialogs&) = delete;

  ScriptedMessageDialogService& operator*() const { return *FService; }
  ScriptedMessageDialogService* operator->() const { return FService.get(); }

 private:
  std::shared_ptr<ScriptedMessageDialogService> FService;
};
