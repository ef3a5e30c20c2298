// Errors raised inside the window's handlers reach the application's error handler, which shows
// them; the window keeps its state and goes on working.
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include "MainFrmTestKit.h"
#include "support/ScriptedMessageDialogService.h"
#include "ui/ActionButton.h"
#include "ui/FileListBox.h"
#include "ui/SealwiseApplication.h"
#include "ui/TabControl.h"

// Provokes failures inside the window's handlers with real clicks and drops, and lets a scripted
// dialog service answer and record the messages. The tests need the main function below: it runs
// them under TSealwiseApplication, whose error handling turns the exceptions into the messages
// checked here.
class TestMainFrmErrors : public TMainFrmTest {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(Folder.isValid());
    // The content is six bytes long, which the size check after the successful run counts on.
    WriteFile(Path(QStringLiteral("LIESMICH")), "bleibt");
    QVERIFY(QDir(Folder.path()).mkdir(QStringLiteral("Ordner")));
  }

  void anOutputThatCannotBeCreatedIsReported() {
    Ui.TabControlMain->setCurrentWidget(Ui.TabItemCrypt);
    Ui.EditCryptInputFile->setText(Path(QStringLiteral("LIESMICH")));
    Ui.EditCryptOutputFile->setText(Path(QStringLiteral("Ordner")));  // a folder of that name
    // A folder as output does not disable the button, so the failure arises during the run itself.
    QTRY_VERIFY(Ui.ButtonOK->isEnabled());
    {
      // One answer is prepared for one expected message. The block ends this script before the
      // next one is set up.
      ScopedScriptedDialogs Dialogs({mrOk});
      QTest::mouseClick(Ui.ButtonOK, Qt::LeftButton);
      QCOMPARE(Dialogs->Shown().size(), std::size_t{1});
      QVERIFY(Dialogs->Shown()[0].DlgType == TMsgDlgType::mtError);
      QCOMPARE(QString::fromStdU16String(Dialogs->Shown()[0].Text),
               QStringLiteral("Datei \"%1\" kann nicht erstellt werden. Der Name bezeichnet einen Ordner, keine Datei.")
                   .arg(Path(QStringLiteral("Ordner"))));
    }
    QCOMPARE(ReadFile(Path(QStringLiteral("LIESMICH"))), QByteArray("bleibt"));
    QVERIFY(QFileInfo(Path(QStringLiteral("Ordner"))).isDir());

    Ui.EditCryptOutputFile->setText(Path(QStringLiteral("Ordner/LIESMICH")));
    ScopedScriptedDialogs Dialogs({mrOk});
    QTest::mouseClick(Ui.ButtonOK, Qt::LeftButton);
    QVERIFY(Dialogs->Shown().at(0).DlgType == TMsgDlgType::mtInformation);
    // The same window encrypts after the failure: 6 bytes of input plus 8 give 14.
    QCOMPARE(ReadFile(Path(QStringLiteral("Ordner/LIESMICH"))).size(), 6 + 8);
  }

  void aDroppedFolderIsReportedAndTheListKeepsWhatCameBefore() {
    Ui.TabControlMain->SetPageShown(Ui.TabItemCryptFiles, true);
    Ui.TabControlMain->setCurrentWidget(Ui.TabItemCryptFiles);
    const auto Data = FileDragData({Path(QStringLiteral("LIESMICH")), Path(QStringLiteral("Ordner"))});
    ScopedScriptedDialogs Dialogs({mrOk});
    // The return value is left unchecked, because the handler raises its error in the middle of
    // the drop. The message and the list tell the outcome.
    DragAndDrop(Ui.ListBoxCryptFiles->viewport(), *Data);
    QCOMPARE(Dialogs->Shown().size(), std::size_t{1});
    QCOMPARE(QString::fromStdU16String(Dialogs->Shown()[0].Text),
             QStringLiteral("Datei \"%1\" existiert nicht!").arg(Path(QStringLiteral("Ordner"))));
    QCOMPARE(Ui.ListBoxCryptFiles->count(), 1);
    QCOMPARE(Ui.ListBoxCryptFiles->item(0)->text(), QStringLiteral("LIESMICH"));
  }
};

// The application object must exist before the tests create a window. Declared first, it also
// outlives the test object.
int main(int argc, char** argv) {
  TSealwiseApplication Application(argc, argv);
  TestMainFrmErrors Test;
  return QTest::qExec(&Test, argc, argv);
}
#include "test_mainfrm_errors.moc"
