#pragma once

#include <QWidget>

// The main window: encrypt and decrypt tabs, the command row and the status bar.
class TMainFrmForm : public QWidget {
  Q_OBJECT

public:
  explicit TMainFrmForm(QWidget* Parent = nullptr);
};
