#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class TActionButton;

// Modal dialog that generates a password, rates it and hands it back.
class TPasswdGenFrm : public QDialog {
  Q_OBJECT

 public:
  // CreateInit: the three texts are stored before the controls are built, so that
  // FormCreate can show them.
  TPasswdGenFrm(QWidget* AOwner, const QString& ACaption, const QString& ATitl, const QString& AKennwort);
  ~TPasswdGenFrm() override;

  QString FKennwort;  // in: current password; out: the accepted one, empty after "Abbrechen"
  int FSecure = 0;    // out: score of the accepted password

  QLabel* ImageTitl = nullptr;
  QLabel* LabelTitl = nullptr;
  QFrame* RectTrenner = nullptr;
  QLineEdit* EditKennwort = nullptr;
  QSpinBox* SpinBoxLength = nullptr;
  QProgressBar* ProgressBarSecure = nullptr;
  QLabel* LabelSecure = nullptr;
  QCheckBox* CheckBoxNumbr = nullptr;
  QCheckBox* CheckBoxUpper = nullptr;
  QCheckBox* CheckBoxLower = nullptr;
  QCheckBox* CheckBoxSpeci = nullptr;
  TActionButton* ButtonNeu = nullptr;
  TActionButton* ButtonOK = nullptr;
  TActionButton* ButtonCancel = nullptr;
  QLabel* LabelStatus = nullptr;

  QAction* CreatePassCmd = nullptr;
  QAction* OKCmd = nullptr;
  QAction* CancelCmd = nullptr;

 public slots:
  void CreatePassCmdExecute();
  void EditKennwortChange();
  void OKCmdUpdate();
  void OKCmdExecute();
  void CancelCmdUpdate();
  void CancelCmdExecute();

 protected:
  void showEvent(QShowEvent* Event) override;     // FormShow
  void keyPressEvent(QKeyEvent* Event) override;  // FormKeyDown

 private:
  void BuildControls();
  void FormCreate();
  void SetEditKennwortText(const QString& Text);
  void EditKennwortEditingFinished();

  QString FCaption;
  QString FTitl;
  QString FLastChangeText;  // the edit text of the last change event
};

// Shows the dialog modally. Password and score are copied back whatever the result; the result
// is true exactly when the user accepted with "Übernehmen".
bool ExecutePasswdGen(const QString& ACaption, const QString& ATitl, QString& AKennwort, int& ASecure);
