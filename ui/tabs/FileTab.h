#pragma once

#include <Qt>
#include <string_view>

#include "ui/FieldEdit.h"
#include "ui/tabs/MainFrmTab.h"
#include "ui/tabs/TabHost.h"

class QLabel;
class QMimeData;
class QToolButton;
struct TArchiveFlowFields;

// What the encrypt and the decrypt tab share: three rows (input file, password, output file), each
// an edit box whose validity is the visibility of its OK or error picture, and the rules that fill
// and check them.
class TFileTab : public TMainFrmTab {
  Q_OBJECT

 public:
  using TMainFrmTab::TMainFrmTab;

  QWidget* DefaultControl() const override { return InputField(); }
  // Also empties X11's primary selection (a middle click pastes it) when it holds the tab's
  // password or a part of it.
  void NewEntries() final;

  // Runs the password's validation on its text, as the window's activation does.
  virtual void ValidatePasswordAgain() = 0;
  // Takes the absolute name of a file the program was started with as a drop puts it into the
  // input field, with an output name proposed beside an existing file.
  virtual void TakeStartFile(const QString& Name);
  virtual TFieldEdit* InputField() const = 0;
  // The tab's three texts for the archive flows.
  virtual void GiveFlowFields(TArchiveFlowFields& Fields) const = 0;

 protected:
  // The tops of the three rows' edit boxes.
  static constexpr int InputRowTop = 35;
  static constexpr int PasswordRowTop = 100;
  static constexpr int OutputRowTop = 160;

  // The Visible property: set by the program, whatever the window's own visibility.
  static bool IsShown(const QWidget* Control) { return !Control->isHidden(); }

  virtual void ClearEntries() = 0;
  virtual const TFieldEdit* PasswordField() const = 0;
  virtual TFieldEdit* OutputField() const = 0;
  virtual const QLabel* InputOK() const = 0;
  virtual std::u16string_view OutputSuffix() const = 0;

  // A row: label, edit box "Edit<Row>" with its key as tool tip, and the pictures "Image<Row>OK"
  // and "Image<Row>Error", of which the error picture shows.
  TFieldEdit* BuildFieldRow(const QString& Row, int Top, std::u16string_view Label, std::u16string_view KeyTip,
                            QLabel*& OkImage, QLabel*& ErrorImage);
  // Gives an embedded button its name and hint, and names it for screen readers by the hint.
  static void DescribeButton(QToolButton* Button, const char* Name, std::u16string_view Hint);
  // Binds a field's validating event (textChanged) to Validating.
  template <class TTab>
  void ConnectValidating(TFieldEdit* Field, void (TTab::*Validating)(QObject*, const QString&)) {
    connect(Field, &QLineEdit::textChanged, this,
            [this, Field, Validating](const QString& Text) { (static_cast<TTab*>(this)->*Validating)(Field, Text); });
  }
  // Binds a field's enter, exit and pointer-enter events.
  template <class TTab>
  void ConnectFocus(TFieldEdit* Field, void (TTab::*Enter)(), void (TTab::*Exit)(), void (TTab::*MouseEnter)()) {
    auto* Tab = static_cast<TTab*>(this);
    connect(Field, &TFieldEdit::Entered, Tab, Enter);
    connect(Field, &TFieldEdit::Exited, Tab, Exit);
    connect(Field, &TFieldEdit::PointerEntered, Tab, MouseEnter);
  }
  // Binds the input field's drag-over and drop events.
  template <class TTab>
  void ConnectDrops(void (TTab::*DragOver)(const QMimeData*, Qt::DropAction&),
                    void (TTab::*DragDrop)(const QMimeData*)) {
    auto* Tab = static_cast<TTab*>(this);
    InputField()->SetDropHandlers(
        {[Tab, DragOver](const QMimeData* Data, Qt::DropAction& Operation) { (Tab->*DragOver)(Data, Operation); },
         [Tab, DragDrop](const QMimeData* Data) { (Tab->*DragDrop)(Data); }});
  }

  void ValidateInputFile(QLabel* OkImage, QLabel* ErrorImage, const QString& Text);
  // Acceptable false marks the password invalid whatever its length.
  void ValidatePassword(QLabel* OkImage, QLabel* ErrorImage, const QString& Text, bool Acceptable = true);
  void ValidateOutputFile(QLabel* OkImage, QLabel* ErrorImage, const QString& Text);
  void SetStatusMessage(const QString& Text, QLabel* ImageError, const QString& Message);
  // A field that receives the focus: its validation runs again on its text, and the status label shows.
  template <class TTab>
  void EnterField(TFieldEdit* Field, void (TTab::*Validating)(QObject*, const QString&)) {
    (static_cast<TTab*>(this)->*Validating)(Field, Field->text());
    Host().ShowStatus();
  }
  // Leaving the input field proposes an output name, unless the pointer is on its way to close.
  void ProposeOutputAfterExit();

  // The extension of the output name becomes that of the input name when they differ (letter case
  // ignored); the input's lack of an extension removes the output's.
  void TakeInputExtension();
  void ChooseInputFile();
  void ChooseOutputFile();
  // An input field takes exactly one file name.
  static void DecideInputFieldDrag(const QMimeData* Data, Qt::DropAction& Operation);
  void TakeDroppedFile(const QMimeData* Data);

 private:
  // Proposes an output name beside InputName when the input is valid and the output field empty.
  void ProposeOutput(const QString& InputName);
  // Puts Name into Field, then focuses the field with its text selected.
  void TakeFileName(TFieldEdit* Field, const QString& Name);
};
