// A wrong password on the decrypt tab: before any success message the window asks whether to keep
// a result that cannot be what its name promises; "Nein" leaves the old output as it was.
#include <QFile>
#include <QTest>

#include "MainFrmTestKit.h"
#include "lib/FileOperations.h"
#include "lib/MessageDialogService.h"
#include "support/ScriptedMessageDialogService.h"
#include "ui/ActionButton.h"
#include "ui/TabControl.h"

class TestMainFrmWrongPassword : public TMainFrmTest {
  Q_OBJECT

  // Decrypts Brief.txt, encrypted under another password, into an existing output with the
  // dialogs answered in turn; the dialogs shown.
  std::vector<ScriptedMessageDialogService::TShownDialog> DecryptWrongly(std::initializer_list<int> Answers) {
    const QString Plain = Path(QStringLiteral("Brief.txt"));
    WriteFile(Plain, QByteArray("Sehr geehrte Damen und Herren,\n").repeated(100));
    QFile::remove(Encrypted);
    {
      ScopedScriptedDialogs Quiet;
      if (!EncryptFile(Plain.toStdU16String(), Encrypted.toStdU16String(), u"richtig 123"))
        qFatal("cannot encrypt the test file");
    }
    WriteFile(Output, Old);
    Ui.TabControlMain->setCurrentWidget(Ui.TabItemDecrypt);
    Ui.EditDecryptInputFile->setText(Encrypted);
    Ui.EditDecryptOutputFile->setText(Output);
    Ui.EditDecryptPassword->setText(QStringLiteral("falsch 456"));
    ScopedScriptedDialogs Dialogs(Answers);
    if (!QTest::qWaitFor([this] { return Ui.ButtonOK->isEnabled(); })) qFatal("decrypt stays disabled");
    QTest::mouseClick(Ui.ButtonOK, Qt::LeftButton);
    return Dialogs->Shown();
  }

  const QString Encrypted = Path(QStringLiteral("Brief-Crypted.txt"));
  const QString Output = Path(QStringLiteral("Brief-Decrypted.txt"));
  const QByteArray Old = "the old output, kept byte for byte\n";

 private slots:
  void neinKeepsTheOldOutputAndShowsNoSuccess() {
    const auto Shown = DecryptWrongly({mrYes, mrNo});  // replace the old output, keep the result
    QCOMPARE(Shown.size(), std::size_t{2});
    const QString Question = QString::fromStdU16String(Shown[1].Text);
    QVERIFY2(Question.startsWith(QStringLiteral("Der Inhalt der Datei %1 passt nicht zum Dateityp ").arg(Output)),
             qPrintable(Question));
    QVERIFY(Question.endsWith(QStringLiteral("Entschlüsselte Datei trotzdem behalten?")));
    QVERIFY(Shown[1].DefaultButton == TMsgDlgBtn::mbNo);
    QCOMPARE(ReadFile(Output), Old);
  }

  void jaKeepsTheResultAndReportsSuccess() {
    const auto Shown = DecryptWrongly({mrYes, mrYes, mrOk});
    QCOMPARE(Shown.size(), std::size_t{3});
    QVERIFY(QString::fromStdU16String(Shown[2].Text).contains(QStringLiteral("erfolgreich entschlüsselt")));
    QCOMPARE(ReadFile(Output).size(), qsizetype{3100});
    QVERIFY(ReadFile(Output) != Old);
  }
};

QTEST_MAIN(TestMainFrmWrongPassword)
#include "test_mainfrm_wrong_password.moc"
