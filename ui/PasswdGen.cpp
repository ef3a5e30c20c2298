#include "ui/PasswdGen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "lib/CryptoConsts.h"
#include "lib/FileNameText.h"
#include "lib/MessageDialogService.h"
#include "lib/PasswordGenerator.h"
#include "lib/PasswordStrength.h"
#include "ui/ActionButton.h"
#include "ui/BitmapResource.h"
#include "ui/MainFrmConsts.h"
#include "ui/QtText.h"

namespace {

QFont FontOfSize(const QWidget* Widget, int PixelSize) {
  QFont Font = Widget->font();
  Font.setPixelSize(PixelSize);
  return Font;
}

// A button bound to Action with Picture in its picture frame; Enter moves the focus instead of
// pressing it.
TActionButton* PictureButton(QWidget* Parent, QAction* Action, std::string_view Picture) {
  auto* Button = new TActionButton(Parent);
  QPixmap Bitmap;
  LoadBitmapFromResource(Bitmap, Picture);
  Button->Image()->setPixmap(Bitmap);
  Button->SetAction(Action);
  Button->setAutoDefault(false);
  Button->setFixedSize(160, 30);
  return Button;
}

QLabel* CaptionFor(const QString& Text, QWidget* Buddy) {
  auto* Label = new QLabel(Text, Buddy->parentWidget());
  Label->setBuddy(Buddy);
  return Label;
}

}  // namespace

TPasswdGenFrm::TPasswdGenFrm(QWidget* AOwner, const QString& ACaption, const QString& ATitl, const QString& AKennwort)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      FKennwort(AKennwort),
      FCaption(ACaption),
      FTitl(ATitl) {
  BuildControls();
  FormCreate();
}

// The edit box reports its lost focus while the base class destroys the controls.
TPasswdGenFrm::~TPasswdGenFrm() { EditKennwort->disconnect(this); }

void TPasswdGenFrm::BuildControls() {
  setObjectName("PasswdGenFrm");
  setWindowTitle(QStr(SPasswdGenCaption));
  setFixedSize(540, 350);

  CreatePassCmd = new QAction(QStr(SPasswdGenCreateCmd), this);
  OKCmd = new QAction(QStr(SPasswdGenOKCmd), this);
  CancelCmd = new QAction(QStr(SPasswdGenCancelCmd), this);
  connect(CreatePassCmd, &QAction::triggered, this, &TPasswdGenFrm::CreatePassCmdExecute);
  connect(OKCmd, &QAction::triggered, this, &TPasswdGenFrm::OKCmdExecute);
  connect(CancelCmd, &QAction::triggered, this, &TPasswdGenFrm::CancelCmdExecute);

  ImageTitl = new QLabel(this);
  ImageTitl->setObjectName("ImageTitl");
  ImageTitl->setFixedSize(48, 48);
  LabelTitl = new QLabel(this);
  LabelTitl->setObjectName("LabelTitl");
  LabelTitl->setFont(FontOfSize(this, 16));

  RectTrenner = new QFrame(this);
  RectTrenner->setObjectName("RectTrenner");
  RectTrenner->setFixedHeight(4);
  RectTrenner->setFrameShape(QFrame::NoFrame);

  EditKennwort = new QLineEdit(this);
  EditKennwort->setObjectName("EditKennwort");
  EditKennwort->setFont(FontOfSize(this, 14));
  connect(EditKennwort, &QLineEdit::editingFinished, this, &TPasswdGenFrm::EditKennwortEditingFinished);
  connect(EditKennwort, &QLineEdit::textChanged, this, &TPasswdGenFrm::OKCmdUpdate);

  SpinBoxLength = new QSpinBox(this);
  SpinBoxLength->setObjectName("SpinBoxLength");
  SpinBoxLength->setRange(6, 32);
  SpinBoxLength->setValue(6);
  SpinBoxLength->setMinimumWidth(80);

  ProgressBarSecure = new QProgressBar(this);
  ProgressBarSecure->setObjectName("ProgressBarSecure");
  ProgressBarSecure->setRange(0, 100);
  ProgressBarSecure->setValue(0);
  ProgressBarSecure->setTextVisible(false);
  LabelSecure = new QLabel(QStr(SStrengthVeryWeak), ProgressBarSecure);
  LabelSecure->setObjectName("LabelSecure");
  LabelSecure->setAlignment(Qt::AlignCenter);
  auto* SecureLayout = new QHBoxLayout(ProgressBarSecure);
  SecureLayout->setContentsMargins(0, 0, 0, 0);
  SecureLayout->addWidget(LabelSecure);

  CheckBoxNumbr = new QCheckBox(QStr(SCheckBoxNumbr), this);
  CheckBoxUpper = new QCheckBox(QStr(SCheckBoxUpper), this);
  CheckBoxLower = new QCheckBox(QStr(SCheckBoxLower), this);
  CheckBoxSpeci = new QCheckBox(QStr(SCheckBoxSpeci), this);
  CheckBoxNumbr->setChecked(true);
  CheckBoxUpper->setChecked(true);

  ButtonNeu = PictureButton(this, CreatePassCmd, "REFRESH_24");
  ButtonOK = PictureButton(this, OKCmd, "OK_24");
  ButtonCancel = PictureButton(this, CancelCmd, "CANCEL_24");

  auto* StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  LabelStatus = new QLabel(QStr(SLabelStatus), StatusBar);
  LabelStatus->setObjectName("LabelStatus");
  StatusBar->addWidget(LabelStatus);

  for (auto [Name, Widget] : {std::pair<const char*, QWidget*>{"CheckBoxNumbr", CheckBoxNumbr},
                              {"CheckBoxUpper", CheckBoxUpper},
                              {"CheckBoxLower", CheckBoxLower},
                              {"CheckBoxSpeci", CheckBoxSpeci},
                              {"ButtonNeu", ButtonNeu},
                              {"ButtonOK", ButtonOK},
                              {"ButtonCancel", ButtonCancel}})
    Widget->setObjectName(Name);

  auto* Header = new QHBoxLayout;
  Header->setSpacing(12);
  Header->addWidget(ImageTitl);
  Header->addWidget(LabelTitl, 1);

  auto* LengthColumn = new QVBoxLayout;
  LengthColumn->addWidget(CaptionFor(QStr(SLabelLength), SpinBoxLength));
  LengthColumn->addWidget(SpinBoxLength);
  auto* LengthRow = new QHBoxLayout;
  LengthRow->setSpacing(12);
  LengthRow->addLayout(LengthColumn);
  LengthRow->addWidget(ProgressBarSecure, 1, Qt::AlignBottom);

  auto* Classes = new QHBoxLayout;
  Classes->setSpacing(24);
  for (QCheckBox* Box : {CheckBoxNumbr, CheckBoxUpper, CheckBoxLower, CheckBoxSpeci}) Classes->addWidget(Box);
  Classes->addStretch(1);

  auto* Buttons = new QHBoxLayout;
  Buttons->setSpacing(CommandButtonSpacing);
  Buttons->addWidget(ButtonNeu);
  Buttons->addStretch(1);
  Buttons->addWidget(ButtonOK);
  Buttons->addWidget(ButtonCancel);

  auto* Content = new QVBoxLayout;
  Content->setContentsMargins(15, 10, 15, 6);
  Content->addLayout(Header);
  Content->addWidget(RectTrenner);
  Content->addSpacing(8);
  Content->addWidget(CaptionFor(QStr(SLabelKennwort), EditKennwort));
  Content->addWidget(EditKennwort);
  Content->addSpacing(8);
  Content->addLayout(LengthRow);
  Content->addSpacing(8);
  Content->addWidget(new QLabel(QStr(SLabelCharacters), this));
  Content->addLayout(Classes);
  Content->addStretch(1);
  Content->addLayout(Buttons);

  auto* Outer = new QVBoxLayout(this);
  Outer->setContentsMargins(0, 0, 0, 0);
  Outer->setSpacing(0);
  Outer->addLayout(Content, 1);
  Outer->addWidget(StatusBar);
}

void TPasswdGenFrm::FormCreate() {
  setWindowTitle(FCaption);
  LabelTitl->setText(FTitl);
  SetEditKennwortText(FKennwort);
  LabelStatus->clear();
  QPixmap Bitmap;
  LoadBitmapFromResource(Bitmap, "KEY_48");
  ImageTitl->setPixmap(Bitmap);
  OKCmdUpdate();
  CancelCmdUpdate();
}

void TPasswdGenFrm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!parentWidget()) {
    // No owner: centre over the active window (the main window), else over the screen.
    const QWidget* Over = QApplication::activeWindow();
    const QRect Area = Over && Over != this ? Over->frameGeometry() : screen()->availableGeometry();
    move(Area.center() - rect().center());
  }
  EditKennwort->setFocus();
}

void TPasswdGenFrm::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      focusNextPrevChild(!(Event->modifiers() & Qt::ShiftModifier));
      break;
    case Qt::Key_Escape:
      CancelCmd->trigger();
      break;
    default:
      QDialog::keyPressEvent(Event);
  }
}

// The change event comes when the program sets a different text and when the user completes
// an edit (Enter or leaving the box) that changed the text.
void TPasswdGenFrm::SetEditKennwortText(const QString& Text) {
  EditKennwort->setText(Text);
  EditKennwortEditingFinished();
}

void TPasswdGenFrm::EditKennwortEditingFinished() {
  if (EditKennwort->text() == FLastChangeText) return;
  FLastChangeText = EditKennwort->text();
  EditKennwortChange();
}

void TPasswdGenFrm::CreatePassCmdExecute() {
  SetEditKennwortText(QString::fromStdU16String(GeneratePassword(SpinBoxLength->value(), CheckBoxSpeci->isChecked(),
                                                                 CheckBoxUpper->isChecked(), CheckBoxLower->isChecked(),
                                                                 CheckBoxNumbr->isChecked())));
}

void TPasswdGenFrm::EditKennwortChange() {
  ProgressBarSecure->setValue(RatePasswordStrength(EditKennwort->text().toStdU16String()));
  LabelSecure->setText(QString::fromStdU16String(PasswordStrengthText(ProgressBarSecure->value())));
}

void TPasswdGenFrm::OKCmdUpdate() {
  OKCmd->setEnabled(QString::fromStdU16String(TrimText(EditKennwort->text().toStdU16String())) != FKennwort);
}

void TPasswdGenFrm::OKCmdExecute() {
  FKennwort = EditKennwort->text();
  FSecure = ProgressBarSecure->value();
  done(mrOk);
}

void TPasswdGenFrm::CancelCmdUpdate() { CancelCmd->setEnabled(true); }

void TPasswdGenFrm::CancelCmdExecute() {
  FKennwort.clear();
  FSecure = 0;
  done(mrCancel);
}

bool ExecutePasswdGen(const QString& ACaption, const QString& ATitl, QString& AKennwort, int& ASecure) {
  TPasswdGenFrm Dialog(nullptr, ACaption, ATitl, AKennwort);
  const bool Accepted = Dialog.exec() == mrOk;
  AKennwort = Dialog.FKennwort;
  ASecure = Dialog.FSecure;
  return Accepted;
}
