// A file operation of the library run through the Qt long-work runner: the progress window
// appears, "Abbrechen" stops the codec, and the partial output is gone without a message.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "QtTestBase.h"
#include "lib/FileOperations.h"
#include "lib/MessageDialogService.h"
#include "ui/QtLongWorkRunner.h"

using namespace std::chrono_literals;

namespace {

// Counts the dialogs of a run that should show none. It still answers, with mrNo, so that an
// unexpected question gets its callback.
class TCountingDialogs : public IMessageDialogService {
 public:
  int Shown = 0;
  void MessageDialog(const std::u16string&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn,
                     const TDialogCloseProc& CloseProc) override {
    ++Shown;
    if (CloseProc) CloseProc(mrNo);
  }
};

// Answers "Ja" to the first dialog and "Nein" to the others, and notes whether each ran on the
// application's thread.
class TThreadNotingDialogs : public IMessageDialogService {
 public:
  // One entry for each dialog, in order; its length also decides the next answer.
  std::vector<bool> OnUiThread;
  void MessageDialog(const std::u16string&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn,
                     const TDialogCloseProc& CloseProc) override {
    OnUiThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    // The entry for this dialog is already in the list, so size 1 means the first question.
    if (CloseProc) CloseProc(OnUiThread.size() == 1 ? mrYes : mrNo);
  }
};

// Null while no progress window is visible, so a timer can call it repeatedly until the button is
// there.
QPushButton* VisibleCancelButton() {
  for (QWidget* Widget : QApplication::topLevelWidgets())
    if (Widget->objectName() == "ProgressWindow" && Widget->isVisible())
      return Widget->findChild<QPushButton*>("ButtonAbbrechen");
  return nullptr;
}

}  // namespace

class TestLongWorkFileOperation : public TQtTestBase {
  Q_OBJECT

 private slots:
  void CancelledEncryptionLeavesNoOutput() {
    QTemporaryDir Folder;
    QVERIFY(Folder.isValid());
    const QString Plain = Folder.filePath("gross.bin");
    const QString Encrypted = Folder.filePath("gross.crypt.bin");
    {
      QFile File(Plain);
      QVERIFY(File.open(QIODevice::WriteOnly));
      // 32 blocks of 1 MiB make the operation long enough for the timer to find the window while
      // the codec still works.
      const QByteArray Block(1 << 20, 'x');
      for (int I = 0; I < 32; ++I) File.write(Block);
    }
    auto Dialogs = std::make_shared<TCountingDialogs>();
    SetMessageDialogService(Dialogs);
    SetLongWorkRunner(std::make_shared<TQtLongWorkRunner>(0ms));

    bool Cancelled = false;
    QTimer Drive;
    // EncryptFile does not return until the work ends, so the click has to come from a timer that
    // fires in the event loop running meanwhile.
    connect(&Drive, &QTimer::timeout, [&] {
      if (QPushButton* Cancel = VisibleCancelButton()) {
        // Stopped before the click, so that events handled during it cannot bring a second one.
        Drive.stop();
        QTest::mouseClick(Cancel, Qt::LeftButton);
        Cancelled = true;
      }
    });
    Drive.start(1);

    const bool Result = EncryptFile(Plain.toStdU16String(), Encrypted.toStdU16String(), u"Kennwort1");
    // Both services are global. They are reset before the checks because a failing QVERIFY returns
    // at once and would leave them installed for the next test.
    SetLongWorkRunner(nullptr);
    SetMessageDialogService(nullptr);
    QVERIFY(Cancelled);
    QVERIFY(!Result);
    QVERIFY(!QFile::exists(Encrypted));
    QVERIFY(QFile::exists(Plain));
    // The source must keep its full 32 * 1048576 = 33554432 bytes.
    QCOMPARE(QFile(Plain).size(), qint64(32) << 20);
    QCOMPARE(Dialogs->Shown, 0);
  }

  // The codec judges its output on the worker thread; the question goes to the UI thread.
  void WrongPasswordAsksOnTheUiThreadAndNeinKeepsTheOldOutput() {
    QTemporaryDir Folder;
    QVERIFY(Folder.isValid());
    const QString Plain = Folder.filePath("Bericht.txt");
    const QString Encrypted = Folder.filePath("Bericht.crypt");
    const QString Output = Folder.filePath("Bericht-alt.txt");
    const QByteArray Text = QByteArray("Sehr geehrte Damen und Herren,\n").repeated(200);
    const QByteArray Old("the old output, kept byte for byte\n");
    for (const auto& [Name, Bytes] : {std::pair{Plain, Text}, std::pair{Output, Old}}) {
      QFile File(Name);
      QVERIFY(File.open(QIODevice::WriteOnly));
      File.write(Bytes);
    }
    // Encrypted before the dialogs and the runner are installed, so the list below records the
    // questions of the decryption alone.
    QVERIFY(EncryptFile(Plain.toStdU16String(), Encrypted.toStdU16String(), u"richtig 123"));
    auto Dialogs = std::make_shared<TThreadNotingDialogs>();
    SetMessageDialogService(Dialogs);
    SetLongWorkRunner(std::make_shared<TQtLongWorkRunner>(0ms));
    // "Ja" to replacing the old output, "Nein" to keeping the implausible new one.
    const bool Result = DecryptFile(Output.toStdU16String(), Encrypted.toStdU16String(), u"falsch 456", true);
    SetLongWorkRunner(nullptr);
    SetMessageDialogService(nullptr);
    QVERIFY(!Result);
    // Exactly two questions, replacing and keeping, each asked on the application's thread.
    QCOMPARE(Dialogs->OnUiThread, (std::vector<bool>{true, true}));
    QFile Kept(Output);
    QVERIFY(Kept.open(QIODevice::ReadOnly));
    QCOMPARE(Kept.readAll(), Old);
    // The plain, encrypted and old output files are all that may remain; a leftover temporary
    // file, even a hidden one, would make it four.
    QCOMPARE(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
  }
};

QTEST_MAIN(TestLongWorkFileOperation)
#include "test_long_work_file_operation.moc"
