// The several-files tab: dropped files collected in a list with their names and creation times.
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "MainFrmTestKit.h"
#include "ui/ActionButton.h"
#include "ui/FileListBox.h"
#include "ui/TabControl.h"

// Drives the several-files tab through drops on the list's viewport, then compares the list, its
// current row, the name label and the memo with what was dropped. The page starts hidden, so each
// test first calls ShowCryptFilesTab, and the listed names are read back through ListedTexts. The
// tests share the files that initTestCase writes once into the temporary folder and leave them
// unchanged.
class TestMainFrmCryptFiles : public TMainFrmTest {
  Q_OBJECT

  QWidget* List() const { return Ui.ListBoxCryptFiles->viewport(); }

  QStringList ListedTexts() const {
    QStringList Texts;
    for (int Row = 0; Row < Ui.ListBoxCryptFiles->count(); ++Row) Texts.append(Ui.ListBoxCryptFiles->item(Row)->text());
    return Texts;
  }

  // The tab is hidden in normal use; the tests bring it up.
  void ShowCryptFilesTab() {
    // The page is shown first, because only a page that is among the tabs can be made the current
    // one.
    Ui.TabControlMain->SetPageShown(Ui.TabItemCryptFiles, true);
    Ui.TabControlMain->setCurrentWidget(Ui.TabItemCryptFiles);
  }

 private slots:
  void initTestCase() {
    QVERIFY(Folder.isValid());
    // Two of the names differ only in letter case, for the test that lists both. The content plays
    // no part here.
    for (const char* Name : {"eins.txt", "zwei.pdf", "drei.doc", "Eins.txt"}) WriteFile(Path(QLatin1String(Name)), "x");
    QVERIFY(QDir(Folder.path()).mkdir(QStringLiteral("Ordner")));
  }

  void tabFocusesTheListAtFirst() {
    ShowCryptFilesTab();
    // The focus moves while events are processed, so the check is repeated until it holds.
    QTRY_COMPARE(QApplication::focusWidget(), Ui.ListBoxCryptFiles);
    QCOMPARE(Form->ActiveCryptFilesControl(), Ui.ListBoxCryptFiles);
    QCOMPARE(Ui.LabelFileName->text(), QStringLiteral("LabelFileName"));
    QVERIFY(!Ui.ButtonClipboard->isHidden());
    QCOMPARE(Ui.ButtonOK->text(), QStringLiteral("Verschlüsseln"));
    QVERIFY(!Ui.ButtonOK->isEnabled());
  }

  void droppedFilesAreListedInDropOrder() {
    ShowCryptFilesTab();
    const QStringList Names{Path(QStringLiteral("eins.txt")), Path(QStringLiteral("zwei.pdf")),
                            Path(QStringLiteral("drei.doc"))};
    const auto Data = FileDragData(Names);
    QCOMPARE(DragEnter(List(), *Data), Qt::CopyAction);
    QVERIFY(DragAndDrop(List(), *Data));
    QCOMPARE(ListedTexts(), (QStringList{"eins.txt", "zwei.pdf", "drei.doc"}));
    // The file dropped last becomes current: row 2 of three. The list shows bare file names, the
    // label the full path.
    QCOMPARE(Ui.ListBoxCryptFiles->currentRow(), 2);
    QCOMPARE(Ui.LabelFileName->text(), Names[2]);
    // The time is optional in the pattern: "05.03.2024 14:07:09" matches, and so does
    // "05.03.2024".
    static const QRegularExpression DateAndTime(QStringLiteral(R"(^\d\d\.\d\d\.\d{4}( \d\d:\d\d:\d\d)?$)"));
    QVERIFY2(DateAndTime.match(Ui.MemoContents->toPlainText()).hasMatch(), qPrintable(Ui.MemoContents->toPlainText()));
    QCOMPARE(Ui.TabItemCryptFiles->LoadedFiles().size(), std::size_t{3});

    QTest::keyClick(Ui.ListBoxCryptFiles, Qt::Key_Up);
    QCOMPARE(Ui.LabelFileName->text(), Names[1]);
    Ui.ListBoxCryptFiles->clearSelection();  // the last shown values stay
    QCOMPARE(Ui.LabelFileName->text(), Names[1]);
    QVERIFY(!Ui.MemoContents->toPlainText().isEmpty());
  }

  void aListedFileIsSelectedNotAddedAgain() {
    ShowCryptFilesTab();
    // The drag data is a temporary that lives until the end of the whole statement, long enough
    // for the drop to read it.
    QVERIFY(DragAndDrop(List(), *FileDragData({Path(QStringLiteral("eins.txt")), Path(QStringLiteral("zwei.pdf"))})));
    QVERIFY(DragAndDrop(List(), *FileDragData({Path(QStringLiteral("eins.txt"))})));
    QCOMPARE(ListedTexts(), (QStringList{"eins.txt", "zwei.pdf"}));
    // The first drop left row 1 current, so row 0 shows that the repeated file was selected.
    QCOMPARE(Ui.ListBoxCryptFiles->currentRow(), 0);
    QCOMPARE(Ui.LabelFileName->text(), Path(QStringLiteral("eins.txt")));
    QVERIFY(DragAndDrop(List(), *FileDragData({Path(QStringLiteral("Eins.txt"))})));  // letter case counts
    QCOMPARE(ListedTexts(), (QStringList{"eins.txt", "zwei.pdf", "Eins.txt"}));
  }

  // A folder ends the drop with an error; the files before it stay, those after it are not added.
  void aFolderEndsTheDrop() {
    ShowCryptFilesTab();
    const auto Data = FileDragData(
        {Path(QStringLiteral("eins.txt")), Path(QStringLiteral("Ordner")), Path(QStringLiteral("zwei.pdf"))});
    // Starting from IgnoreAction shows that CopyAction was set by the handler. A folder among the
    // names does not yet refuse the drag.
    Qt::DropAction Operation = Qt::IgnoreAction;
    Ui.TabItemCryptFiles->ListBoxCryptFilesDragOver(Data.get(), Operation);
    QCOMPARE(Operation, Qt::CopyAction);
    // The handler is called directly, not by an event, so that its exception reaches the macro
    // without passing through Qt's event delivery.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Ui.TabItemCryptFiles->ListBoxCryptFilesDragDrop(Data.get()));
    QCOMPARE(ListedTexts(), QStringList{"eins.txt"});
    QCOMPARE(Ui.TabItemCryptFiles->LoadedFiles().size(), std::size_t{1});
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             Ui.TabItemCryptFiles->AddLoadedFile(Path(QStringLiteral("fehlt.txt"))));
    QCOMPARE(Ui.ListBoxCryptFiles->count(), 1);
  }

  void dragsWithoutFilesOrOnAnotherTabAreRefused() {
    ShowCryptFilesTab();
    QMimeData Text;
    // The text is the path of an existing file, so the refusal comes from the kind of data and not
    // from a missing file.
    Text.setText(Path(QStringLiteral("eins.txt")));
    QCOMPARE(DragEnter(List(), Text), Qt::IgnoreAction);
    QVERIFY(!DragAndDrop(List(), Text));
    Ui.TabControlMain->setCurrentWidget(Ui.TabItemCrypt);
    const auto Files = FileDragData({Path(QStringLiteral("eins.txt"))});
    QCOMPARE(DragEnter(List(), *Files), Qt::IgnoreAction);
    QVERIFY(!DragAndDrop(List(), *Files));
    QCOMPARE(Ui.ListBoxCryptFiles->count(), 0);
  }
};

QTEST_MAIN(TestMainFrmCryptFiles)
#include "test_mainfrm_cryptfiles.moc"
