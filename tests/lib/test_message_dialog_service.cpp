/*
 * Drives the message helpers against a scripted service that is loaded with answers and records
 * what it was asked to show. The first two tests then compare the recorded text, type, buttons and
 * default button. The last test removes the service and checks the fallback through the result
 * given to the callback and the text on standard error.
 */
#include <gtest/gtest.h>

#include "lib/MessageDialogService.h"
#include "support/ScriptedMessageDialogService.h"

namespace {

using TShown = ScriptedMessageDialogService::TShownDialog;

TEST(MessageDialogHelpers, ConfirmOffersYesAndNoWithNoAsDefaultAndIsTrueOnlyForYes) {
  // The answers are used up in list order, one for each Confirm call below, so mrCancel counts as
  // a no.
  ScopedScriptedDialogs Dialogs{mrYes, mrNo, mrCancel};
  EXPECT_TRUE(Confirm(u"Frage?"));
  EXPECT_FALSE(Confirm(u"Frage?"));
  EXPECT_FALSE(Confirm(u"Frage?"));
  ASSERT_EQ(Dialogs->Shown().size(), 3u);
  const TShown& Shown = Dialogs->Shown()[0];
  EXPECT_EQ(Shown.Text, u"Frage?");
  EXPECT_EQ(Shown.DlgType, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(Shown.Buttons, (TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
  EXPECT_EQ(Shown.DefaultButton, TMsgDlgBtn::mbNo);
}

TEST(MessageDialogHelpers, ErrorsAndInformationOfferOk) {
  ScopedScriptedDialogs Dialogs{mrOk, mrOk};
  ShowError(u"Fehler");
  ShowInformation(u"Info");
  ASSERT_EQ(Dialogs->Shown().size(), 2u);
  EXPECT_EQ(Dialogs->Shown()[0].DlgType, TMsgDlgType::mtError);
  EXPECT_EQ(Dialogs->Shown()[1].DlgType, TMsgDlgType::mtInformation);
  for (const TShown& Shown : Dialogs->Shown()) {
    EXPECT_EQ(Shown.Buttons, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    EXPECT_FALSE(Shown.Buttons.Contains(TMsgDlgBtn::mbYes));
    EXPECT_EQ(Shown.DefaultButton, TMsgDlgBtn::mbOK);
  }
}

TEST(MessageDialogService, WithoutAUserTheDefaultButtonAnswers) {
  // With null set, MessageDialogService() must still give a usable service, one that answers with
  // the default button before the call returns.
  SetMessageDialogService(nullptr);
  int Result = mrNone;
  testing::internal::CaptureStderr();
  MessageDialogService().MessageDialog(u"Ersetzen?", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                                       TMsgDlgBtn::mbNo, [&Result](int ModalResult) { Result = ModalResult; });
  EXPECT_EQ(Result, mrNo);
  EXPECT_FALSE(Confirm(u"Löschen?"));
  MessageDialogService().MessageDialog(u"Gut", TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK,
                                       [&Result](int ModalResult) { Result = ModalResult; });
  EXPECT_EQ(Result, mrOk);
  // Each text ends in a line feed and appears in call order, including the one from Confirm.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Ersetzen?\nLöschen?\nGut\n");
}

}  // namespace
