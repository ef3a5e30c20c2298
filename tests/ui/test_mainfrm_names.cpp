// Names the window cannot keep as they are: refused with a message before they reach a field.
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "MainFrmTestKit.h"
#include "lib/CryptoConsts.h"
#include "lib/MessageFormat.h"
#include "support/FileBytes.h"
#include "support/ScriptedMessageDialogService.h"
#include "ui/FileListBox.h"
#include "ui/SealwiseApplication.h"
#include "ui/TabControl.h"

class TestMainFrmNames : public TMainFrmTest {
  Q_OBJECT

  // A Latin-1 name: its byte 0xFF is no UTF-8.
  const QByteArray Latin1Name = QByteArrayLiteral(
      "Gr\xFC\xDF"
      "e.txt");

  QByteArray Latin1Path() const { return QFile::encodeName(Folder.path()) + '/' + Latin1Name; }

  // Drag data as a file manager sends it for the Latin-1 name: the bytes percent-encoded.
  std::unique_ptr<QMimeData> Latin1DragData() const {
    auto Data = std::make_unique<QMimeData>();
    Data->setUrls({QUrl::fromEncoded("file://" + Latin1Path().toPercentEncoding("/"))});
    return Data;
  }

  void ExpectRefusedDrop(QWidget* Target) {
    const auto Data = Latin1DragData();
    ScopedScriptedDialogs Dialogs({mrOk});
    QVERIFY(!DragAndDrop(Target, *Data));
    QCOMPARE(Dialogs->Shown().size(), std::size_t{1});
    QVERIFY(Dialogs->Shown()[0].DlgType == TMsgDlgType::mtError);
    QCOMPARE(Dialogs->Shown()[0].Text,
             FormatMessage(SFileNameNotUtf8, {Data->urls().front().toLocalFile().toStdU16String()}));
  }

 private slots:
  void initTestCase() {
    QVERIFY(Folder.isValid());
    filebytes::WriteFile(Latin1Path().toStdString(), "bleibt");
  }
  // Qt cannot name the file to remove it with the folder.
  void cleanupTestCase() { std::remove(Latin1Path().constData()); }
  void cleanup() {
    Form.reset();
    QVERIFY(!ScriptedDialogsFailed());
    QCOMPARE(filebytes::ReadFile(Latin1Path().toStdString()), std::string("bleibt"));
  }

  void aDroppedNameThatIsNotUtf8IsRefused() {
    for (TFieldEdit* Field : {Ui.EditCryptInputFile, Ui.EditDecryptInputFile}) {
      Ui.TabControlMain->setCurrentWidget(Field->parentWidget());
      ExpectRefusedDrop(Field);
      QCOMPARE(Field->text(), QString());
    }
    Ui.TabControlMain->SetPageShown(Ui.TabItemCryptFiles, true);
    Ui.TabControlMain->setCurrentWidget(Ui.TabItemCryptFiles);
    ExpectRefusedDrop(Ui.ListBoxCryptFiles->viewport());
    QCOMPARE(Ui.ListBoxCryptFiles->count(), 0);
  }
};

int main(int argc, char** argv) {
  TSealwiseApplication Application(argc, argv);
  TestMainFrmNames Test;
  return QTest::qExec(&Test, argc, argv);
}
#include "test_mainfrm_names.moc"
