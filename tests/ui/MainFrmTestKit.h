#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "QtTestBase.h"
#include "ui/ElidedLabel.h"
#include "ui/FieldEdit.h"
#include "ui/MainFrm.h"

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

  QTemporaryDir Folder;
  std::unique_ptr<TMainFrmForm> Form;

 private slots:
  void init() { Form = OpenMainFrm(); }
  void cleanup() {
    Form.reset();
    QVERIFY(!ScriptedDialogsFailed());
  }
};
