#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <type_traits>

#include "QtTestBase.h"
#include "ui/ActionButton.h"
#include "ui/ElidedLabel.h"
#include "ui/FieldEdit.h"
#include "ui/FileListBox.h"
#include "ui/MainFrm.h"
#include "ui/TabControl.h"
#include "ui/tabs/CryptFilesTab.h"
#include "ui/tabs/CryptTab.h"
#include "ui/tabs/DecryptTab.h"

// Helpers for the main-window tests: a shown, active window, field rows by name, desktop drags.

// A failure of the running test, from a helper that cannot return from it.
#define SEALWISE_FAIL_UNLESS(Condition, Text) \
  if (!(Condition)) QTest::qFail(Text, __FILE__, __LINE__)

inline std::unique_ptr<TMainFrmForm> OpenMainFrm() {
  auto Form = std::make_unique<TMainFrmForm>();
  Form->show();
  Form->activateWindow();
  SEALWISE_FAIL_UNLESS(QTest::qWaitForWindowActive(Form.get()), "main window did not become active");
  QCoreApplication::processEvents();
  return Form;
}

// The child of Form named Name, which must be there.
template <class TControl>
TControl* NamedChild(const TMainFrmForm& Form, const char* Name) {
  auto* Control = Form.findChild<TControl*>(QString::fromLatin1(Name));
  SEALWISE_FAIL_UNLESS(Control, Name);
  return Control;
}

// The window's controls and actions that the tests reach, found by the names the design gives them.
struct TMainFrmControls {
  TMainFrmControls() = default;
  explicit TMainFrmControls(const TMainFrmForm& Form)
#define SEALWISE_NAMED(Name) Name(NamedChild<std::remove_pointer_t<decltype(Name)>>(Form, #Name))
      : SEALWISE_NAMED(TabControlMain),
        SEALWISE_NAMED(TabItemCrypt),
        SEALWISE_NAMED(TabItemDecrypt),
        SEALWISE_NAMED(TabItemCryptFiles),
        SEALWISE_NAMED(EditCryptInputFile),
        SEALWISE_NAMED(EditCryptPassword),
        SEALWISE_NAMED(EditCryptOutputFile),
        SEALWISE_NAMED(EditDecryptInputFile),
        SEALWISE_NAMED(EditDecryptPassword),
        SEALWISE_NAMED(EditDecryptOutputFile),
        SEALWISE_NAMED(ButtonCryptInputFile),
        SEALWISE_NAMED(ButtonCryptPassword),
        SEALWISE_NAMED(ButtonCryptOutputFile),
        SEALWISE_NAMED(ButtonDecryptInputFile),
        SEALWISE_NAMED(ButtonDecryptPassword),
        SEALWISE_NAMED(ButtonDecryptOutputFile),
        SEALWISE_NAMED(ImageCryptPasswordOK),
        SEALWISE_NAMED(ImageCryptPasswordError),
        SEALWISE_NAMED(ImageDecryptInputFileOK),
        SEALWISE_NAMED(ImageDecryptInputFileError),
        SEALWISE_NAMED(ImageDecryptPasswordOK),
        SEALWISE_NAMED(ImageDecryptPasswordError),
        SEALWISE_NAMED(ListBoxCryptFiles),
        SEALWISE_NAMED(MemoContents),
        SEALWISE_NAMED(LabelFileName),
        SEALWISE_NAMED(ImageHeader),
        SEALWISE_NAMED(ButtonNeu),
        SEALWISE_NAMED(ButtonClipboard),
        SEALWISE_NAMED(ButtonOK),
        SEALWISE_NAMED(ButtonCancel),
        SEALWISE_NAMED(ImageNeu),
        SEALWISE_NAMED(ImageOK),
        SEALWISE_NAMED(ImageCancel),
        SEALWISE_NAMED(StatusBar),
        SEALWISE_NAMED(LabelHint),
        SEALWISE_NAMED(LabelStatus),
        SEALWISE_NAMED(LabelNotice),
        SEALWISE_NAMED(CryptCmd),
        SEALWISE_NAMED(DecryptCmd) {
  }
#undef SEALWISE_NAMED

  TTabControl* TabControlMain = nullptr;
  TCryptTab* TabItemCrypt = nullptr;
  TDecryptTab* TabItemDecrypt = nullptr;
  TCryptFilesTab* TabItemCryptFiles = nullptr;
  TFieldEdit* EditCryptInputFile = nullptr;
  TFieldEdit* EditCryptPassword = nullptr;
  TFieldEdit* EditCryptOutputFile = nullptr;
  TFieldEdit* EditDecryptInputFile = nullptr;
  TFieldEdit* EditDecryptPassword = nullptr;
  TFieldEdit* EditDecryptOutputFile = nullptr;
  QToolButton* ButtonCryptInputFile = nullptr;
  QToolButton* ButtonCryptPassword = nullptr;
  QToolButton* ButtonCryptOutputFile = nullptr;
  QToolButton* ButtonDecryptInputFile = nullptr;
  QToolButton* ButtonDecryptPassword = nullptr;
  QToolButton* ButtonDecryptOutputFile = nullptr;
  QLabel* ImageCryptPasswordOK = nullptr;
  QLabel* ImageCryptPasswordError = nullptr;
  QLabel* ImageDecryptInputFileOK = nullptr;
  QLabel* ImageDecryptInputFileError = nullptr;
  QLabel* ImageDecryptPasswordOK = nullptr;
  QLabel* ImageDecryptPasswordError = nullptr;
  TFileListBox* ListBoxCryptFiles = nullptr;
  QPlainTextEdit* MemoContents = nullptr;
  QLabel* LabelFileName = nullptr;
  QLabel* ImageHeader = nullptr;
  TActionButton* ButtonNeu = nullptr;
  TActionButton* ButtonClipboard = nullptr;
  TActionButton* ButtonOK = nullptr;
  TActionButton* ButtonCancel = nullptr;
  QLabel* ImageNeu = nullptr;
  QLabel* ImageOK = nullptr;
  QLabel* ImageCancel = nullptr;
  QStatusBar* StatusBar = nullptr;
  TElidedLabel* LabelHint = nullptr;
  TElidedLabel* LabelStatus = nullptr;
  TElidedLabel* LabelNotice = nullptr;
  QAction* CryptCmd = nullptr;
  QAction* DecryptCmd = nullptr;
};

// The edit box and the two pictures of a field row, e.g. "CryptInputFile".
struct TFieldRow {
  TFieldEdit* Edit;
  QLabel* ImageOK;
  QLabel* ImageError;
};

inline TFieldRow FieldRow(const TMainFrmForm& Form, const QString& Row) {
  return {Form.findChild<TFieldEdit*>(QStringLiteral("Edit") + Row),
          Form.findChild<QLabel*>(QStringLiteral("Image") + Row + QStringLiteral("OK")),
          Form.findChild<QLabel*>(QStringLiteral("Image") + Row + QStringLiteral("Error"))};
}

// Valid exactly when the OK picture shows; the two pictures of a row are always complementary.
inline bool ShowsOK(const TFieldRow& Row) {
  SEALWISE_FAIL_UNLESS(Row.ImageOK->isHidden() != Row.ImageError->isHidden(),
                       "pictures of a row are not complementary");
  return !Row.ImageOK->isHidden();
}

// Drag data as the desktop sends it: a list of file URLs.
inline std::unique_ptr<QMimeData> FileDragData(const QStringList& Names) {
  auto Data = std::make_unique<QMimeData>();
  QList<QUrl> Urls;
  for (const QString& Name : Names) Urls.append(QUrl::fromLocalFile(Name));
  Data->setUrls(Urls);
  return Data;
}

// Sends a drag entering Target; the operation the target accepts, or none.
inline Qt::DropAction DragEnter(QWidget* Target, const QMimeData& Data) {
  QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &Data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(Target, &Enter);
  return Enter.isAccepted() ? Enter.dropAction() : Qt::IgnoreAction;
}

// Drags Data onto Target and drops it there; true when the drop was taken.
inline bool DragAndDrop(QWidget* Target, const QMimeData& Data) {
  DragEnter(Target, Data);
  QDropEvent Drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &Data, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(Target, &Drop);
  return Drop.isAccepted();
}

inline void WriteFile(const QString& Name, const QByteArray& Bytes) {
  QFile File(Name);
  if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size()) qFatal("cannot write a test file");
}

inline QByteArray ReadFile(const QString& Name) {
  QFile File(Name);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The scripted message dialogs report through GoogleTest outside any GoogleTest test.
inline bool ScriptedDialogsFailed() { return testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); }

// The base of the main-window tests: a fresh, active window for every test and a folder for the
// test files; after each test the scripted dialogs must have seen what they expected.
class TMainFrmTest : public TQtTestBase {
  Q_OBJECT

 protected:
  // A name in the test folder as a person types it: with the platform's separators.
  QString Path(const QString& Name) const { return QDir::toNativeSeparators(Folder.filePath(Name)); }
  // %D in a test text stands for the test folder; names take the platform's separators.
  QString Expand(QString Text) const {
    return QDir::toNativeSeparators(Text.replace(QStringLiteral("%D"), Folder.path()));
  }

  // A new window, not yet shown, with its controls.
  void NewForm() {
    Form = std::make_unique<TMainFrmForm>();
    Ui = TMainFrmControls(*Form);
  }

  QTemporaryDir Folder;
  std::unique_ptr<TMainFrmForm> Form;
  TMainFrmControls Ui;

 private slots:
  void init() {
    Form = OpenMainFrm();
    Ui = TMainFrmControls(*Form);
  }
  void cleanup() {
    Form.reset();
    QVERIFY(!ScriptedDialogsFailed());
  }
};
