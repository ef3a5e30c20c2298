#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

// Every question and result message of the program goes through one modal message dialog.
enum class TMsgDlgType { mtError, mtInformation, mtConfirmation };
enum class TMsgDlgBtn { mbOK, mbYes, mbNo };

// A small set of dialog buttons.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> Buttons) {
    for (TMsgDlgBtn Button : Buttons) FBits |= Bit(Button);
  }
  constexpr bool Contains(TMsgDlgBtn Button) const { return (FBits & Bit(Button)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  friend constexpr bool operator==(TMsgDlgButtons, TMsgDlgButtons) = default;

 private:
  static constexpr std::uint8_t Bit(TMsgDlgBtn Button) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(Button));
  }
  std::uint8_t FBits = 0;
};

// Modal results handed to the close callback.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;  // the dialog was closed without one of its buttons
constexpr int mrYes = 6;
constexpr int mrNo = 7;

using TDialogCloseProc = std::function<void(int ModalResult)>;

class IMessageDialogService {
 public:
  virtual ~IMessageDialogService() = default;
  // Synchronous: CloseProc has run with the modal result when this returns.
  virtual void MessageDialog(const std::u16string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                             TMsgDlgBtn DefaultButton, const TDialogCloseProc& CloseProc) = 0;
};

// The process-wide service. Until one is set, a non-interactive service writes each text to the
// standard error stream and answers with the default button (so confirmations are declined).
// Passing null restores that default.
void SetMessageDialogService(std::shared_ptr<IMessageDialogService> Service);
IMessageDialogService& MessageDialogService();

// Error or information dialog with the OK button; the close callback does nothing.
void ShowError(const std::u16string& Text);
void ShowInformation(const std::u16string& Text);
// Confirmation with Yes and No, No as default; true exactly when the answer is Yes.
bool Confirm(const std::u16string& Text);
