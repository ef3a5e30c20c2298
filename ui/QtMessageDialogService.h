#pragma once

#include "lib/MessageDialogService.h"

// Message dialogs as modal QMessageBox windows with German captions and buttons
// ("Fehler", "Informationen", "Bestätigen"; "Ja", "Nein", "OK").
class TQtMessageDialogService : public IMessageDialogService {
 public:
  void MessageDialog(const std::u16string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton,
                     const TDialogCloseProc& CloseProc) override;
};
