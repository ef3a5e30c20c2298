// File selection, drops, proposed output names, and encrypting and decrypting through the window.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include "MainFrmTestKit.h"
#include "ModalDriver.h"
#include "lib/MessageDialogService.h"
#include "support/ScriptedMessageDialogService.h"
#include "support/Wine.h"
#include "ui/ActionButton.h"
#include "ui/GermanFileColumns.h"
#include "ui/OutputName.h"
#include "ui/PasswdGen.h"
#include "ui/TabControl.h"

namespace {

// The array starts uninitialized because the loop sets each byte. bounded(256) excludes its limit
// and so gives 0 to 255. The global generator makes the content differ from run to run.
QByteArray RandomBytes(int Size) {
  QByteArray Bytes(Size, Qt::Uninitialized);
  for (char& Byte : Bytes) Byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return Bytes;
}

QString QStr(const std::u16string& Text) { return QString::fromStdU16String(Text); }

// Chooses Name in the next file dialog; an empty name cancels it.
void AnswerFileDialog(const QString& Name) {
  // Has to be called before the click that opens the dialog, since that click does not return
  // until the dialog is closed. Name is captured by value because the handler runs after this
  // function has returned.
  WhenModalShown([Name](QWidget* Modal) {
    auto* Dialog = qobject_cast<QFileDialog*>(Modal);
    QVERIFY(Dialog);
    if (Name.isEmpty()) {
      Dialog->reject();
      return;
    }
    Dialog->selectFile(Name);
    // accept is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual and still reaches the version of QFileDialog.
    static_cast<QDialog*>(Dialog)->accept();  // QFileDialog::accept checks the name
  });
}

// Every file under Folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> FolderContents(const QString& Folder) {
  QMap<QString, QByteArray> Contents;
  // Hidden and system entries are asked for explicitly, since the iterator would otherwise pass
  // over names such as those with a leading dot.
  QDirIterator Files(Folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (Files.hasNext()) {
    const QString Name = Files.next();
    // Keys relative to the folder and whole contents as values let two snapshots be compared with
    // ==, which notices added, removed and changed files alike.
    Contents.insert(QDir(Folder).relativeFilePath(Name), ReadFile(Name));
  }
  return Contents;
}

// The keys and values of Qt's own settings, where its dialogs write: a file on POSIX, a registry key
// on Windows.
QVariantMap QtSettings() {
  const QSettings Settings(QSettings::UserScope, QStringLiteral("QtProject"));
  QVariantMap Values;
  // allKeys also returns the keys inside groups, with the group in front, such as
  // "FileDialog/history", so one flat map holds the complete settings.
  for (const QString& Key : Settings.allKeys()) Values.insert(Key, Settings.value(Key));
  return Values;
}

}  // namespace

// Takes the window through its file work: names arrive by typing, drop, dialog or program start,
// the window proposes an output name, and the run button encrypts or decrypts. Modal dialogs are
// answered by handlers set up before the click that opens them, message boxes by a scripted
// service that also records them. The slots share one temporary folder filled by initTestCase, so
// a file written by one slot must not bear a name that another expects to be missing.
class TestMainFrmFiles : public TMainFrmTest {
  Q_OBJECT

  // Leaves the focused field with Tab.
  void LeaveWithTab(QWidget* Field) {
    // The key has to go to a field that really holds the focus, because the proposal of an output
    // name hangs on the field losing it. That is why the helper waits before it sends Tab.
    Field->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Field);
    QTest::keyClick(Field, Qt::Key_Tab);
  }

  void ShowCryptTab() {
    Ui.TabControlMain->setCurrentWidget(Ui.TabItemCrypt);
    // Changing the page moves the focus to its first field with some delay. Typing before that
    // could be disturbed by the late change of focus.
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditCryptInputFile);
  }

  // After a modal dialog the offscreen platform leaves the window inactive.
  void Reactivate() {
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }

  // Clicks the run button once it is enabled.
  void Run() {
    // The enabled state follows changes of the fields with a delay, and a click on a disabled
    // button does nothing, so the click waits for it.
    QTRY_VERIFY(Ui.ButtonOK->isEnabled());
    QTest::mouseClick(Ui.ButtonOK, Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    QVERIFY(Folder.isValid());
    // The three inputs have 3, 4 and 8 bytes. The 3 bytes of Bericht.pdf return in the size check
    // of a replaced output.
    WriteFile(Path(QStringLiteral("Bericht.pdf")), "PDF");
    WriteFile(Path(QStringLiteral("b.TXT")), "Text");
    WriteFile(Path(QStringLiteral("LIESMICH")), "Lies mich");
    // Both folders must exist before the files below are written, one of which lies in
    // Daten-Crypted.
    QVERIFY(QDir(Folder.path()).mkdir(QStringLiteral("Daten")));
    QVERIFY(QDir(Folder.path()).mkdir(QStringLiteral("Daten-Crypted")));
    for (const char* Name :
         {"Bericht-Crypted.pdf", "BRIEF-crypted.TXT", "LIESMICH-Crypted", "Crypted.txt", "Daten-Crypted/LIESMICH"})
      WriteFile(Path(QLatin1String(Name)), "x");
  }

  void proposedOutputNames_data() {
    QTest::addColumn<QString>("Input");
    QTest::addColumn<QString>("Suffix");
    QTest::addColumn<QString>("Proposal");
    // The extension begins at the last dot, so the suffix goes between "Bericht 2023.final" and
    // ".pdf".
    QTest::newRow("several dots") << "/Daten/Bericht 2023.final.pdf"
                                  << "Crypted"
                                  << "/Daten/Bericht 2023.final-Crypted.pdf";
    // A suffix that is already there is kept and the new one added behind it, so the proposal
    // differs from the name of the original file.
    QTest::newRow("decrypting it") << "/Daten/Bericht 2023.final-Crypted.pdf"
                                   << "Decrypted"
                                   << "/Daten/Bericht 2023.final-Crypted-Decrypted.pdf";
    QTest::newRow("root keeps one delimiter") << "/Brief.docx"
                                              << "Crypted"
                                              << "/Brief-Crypted.docx";
    QTest::newRow("no extension") << "/Daten/LIESMICH"
                                  << "Crypted"
                                  << "/Daten/LIESMICH-Crypted";
    // A dot at the start of the name counts as the start of the extension. The base name is then
    // empty and the suffix stands directly after the delimiter.
    QTest::newRow("only an extension") << "/Daten/.profil"
                                       << "Crypted"
                                       << "/Daten/-Crypted.profil";
    // Dots before the last delimiter do not count, or the suffix would land inside the folder's
    // name.
    QTest::newRow("dot in the folder") << "/Daten.alt/LIESMICH"
                                       << "Crypted"
                                       << "/Daten.alt/LIESMICH-Crypted";
    // A bare name has an empty folder part, and the delimiter is added all the same, which leads
    // to the root folder. The window gives the rule a complete name instead, as
    // relativeInputProposesBesideTheFile checks.
    QTest::newRow("relative") << "Bericht.pdf"
                              << "Crypted"
                              << "/Bericht-Crypted.pdf";
  }
  void proposedOutputNames() {
    QFETCH(QString, Input);
    QFETCH(QString, Suffix);
    QFETCH(QString, Proposal);
    // The rows are written with slashes. Input and expected result are both turned into the
    // platform's delimiters, so the same rows serve on Windows and POSIX.
    const QString Native = QDir::toNativeSeparators(Input);
    QCOMPARE(QStr(ProposeOutputName(Native.toStdU16String(), Suffix.toStdU16String())),
             QDir::toNativeSeparators(Proposal));
  }

  void leavingTheInputFieldProposesAnOutputName_data() {
    QTest::addColumn<QString>("Input");
    QTest::addColumn<QString>("OutputBefore");
    QTest::addColumn<QString>("OutputAfter");
    QTest::newRow("valid input, empty output") << "%D/Bericht.pdf"
                                               << ""
                                               << "%D/Bericht-Crypted.pdf";
    QTest::newRow("blanks are trimmed") << "  %D/Bericht.pdf "
                                        << ""
                                        << "%D/Bericht-Crypted.pdf";
    // An output name that is already filled in is never overwritten by a proposal, even if it does
    // not match the input.
    QTest::newRow("output kept") << "%D/Bericht.pdf"
                                 << "%D/meins.pdf"
                                 << "%D/meins.pdf";
    QTest::newRow("missing input") << "%D/fehlt.pdf"
                                   << ""
                                   << "";
  }
  void leavingTheInputFieldProposesAnOutputName() {
    QFETCH(QString, Input);
    QFETCH(QString, OutputBefore);
    QFETCH(QString, OutputAfter);
    ShowCryptTab();
    Ui.EditCryptOutputFile->setText(Expand(OutputBefore));
    QTest::keyClicks(Ui.EditCryptInputFile, Expand(Input));
    QTest::keyClick(Ui.EditCryptInputFile, Qt::Key_Tab);
    QCOMPARE(Ui.EditCryptOutputFile->text(), Expand(OutputAfter));
    // The blanks are trimmed for the proposal alone. The field keeps the text exactly as typed.
    QCOMPARE(Ui.EditCryptInputFile->text(), Expand(Input));
  }

  void leavingTowardsTheCloseButtonProposesNothing() {
    Ui.EditDecryptInputFile->setText(Path(QStringLiteral("Bericht.pdf")));
    Ui.EditDecryptInputFile->setFocus(Qt::TabFocusReason);
    // The pointer over the close button sets Closing, and a field left in that state proposes
    // nothing. The events are sent directly, so the flag has changed by the time sendEvent
    // returns.
    QEnterEvent PointerEnters(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(Ui.ButtonCancel, &PointerEnters);
    QVERIFY(Form->Closing());
    Ui.ButtonCancel->setFocus(Qt::MouseFocusReason);
    QCOMPARE(Ui.EditDecryptOutputFile->text(), QString());
    QEvent PointerLeaves(QEvent::Leave);
    QApplication::sendEvent(Ui.ButtonCancel, &PointerLeaves);
    QVERIFY(!Form->Closing());
    // The same field is left once more, now without the pointer over the button. The proposal
    // appears this time, which shows that the flag held it back before.
    LeaveWithTab(Ui.EditDecryptInputFile);
    QVERIFY(!Form->Closing());
    QCOMPARE(Ui.EditDecryptOutputFile->text(), Path(QStringLiteral("Bericht-Decrypted.pdf")));
  }

  // The proposal lies beside the file that a relative name names, not in the root folder.
  void relativeInputProposesBesideTheFile() {
    const QString Before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Folder.path()));
    Ui.EditDecryptInputFile->setText(QStringLiteral("Bericht.pdf"));
    LeaveWithTab(Ui.EditDecryptInputFile);
    // The current folder is restored before the comparisons, because a failed QCOMPARE returns at
    // once and would leave the changed folder to the following tests.
    QDir::setCurrent(Before);
    QCOMPARE(Ui.EditDecryptOutputFile->text(), Path(QStringLiteral("Bericht-Decrypted.pdf")));
    QCOMPARE(Ui.EditDecryptInputFile->text(), QStringLiteral("Bericht.pdf"));
  }

  // sealwise FILE: a name that the proposal rule marks as encrypted opens the decrypt tab.
  void startingWithAFileChoosesItsTab_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<bool>("Decrypt");
    QTest::addColumn<QString>("Output");
    QTest::newRow("plain file") << "%D/Bericht.pdf" << false << "%D/Bericht-Crypted.pdf";
    QTest::newRow("proposed encrypted name") << "%D/Bericht-Crypted.pdf" << true << "%D/Bericht-Crypted-Decrypted.pdf";
    QTest::newRow("letter case ignored") << "%D/BRIEF-crypted.TXT" << true << "%D/BRIEF-crypted-Decrypted.TXT";
    QTest::newRow("no extension") << "%D/LIESMICH-Crypted" << true << "%D/LIESMICH-Crypted-Decrypted";
    // The mark is the suffix with its dash at the end of the base name. "Crypted.txt" lacks the
    // dash, so it counts as a plain file and gets a suffix of its own.
    QTest::newRow("the word without the dash") << "%D/Crypted.txt" << false << "%D/Crypted-Crypted.txt";
    // Only the file's own name decides. The marked folder neither opens the decrypt tab nor
    // changes the proposal.
    QTest::newRow("the word only in the folder")
        << "%D/Daten-Crypted/LIESMICH" << false << "%D/Daten-Crypted/LIESMICH-Crypted";
    QTest::newRow("relative name") << "Bericht.pdf" << false << "%D/Bericht-Crypted.pdf";
    // The name chooses the tab even if the file is missing. The empty output tells the test that
    // the input is invalid, that nothing is proposed and that the focus stays in the input field.
    QTest::newRow("missing file") << "%D/fehlt-Crypted.pdf" << true << "";
  }
  void startingWithAFileChoosesItsTab() {
    QFETCH(QString, Name);
    QFETCH(bool, Decrypt);
    QFETCH(QString, Output);
    // The window is built anew because the file is handed over before the first show, as at the
    // start of the program.
    Form.reset();
    const QString Before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Folder.path()));
    NewForm();
    Form->StartWithFile(Expand(Name));
    // The folder is restored directly after the call, so a relative name must have been resolved
    // inside StartWithFile. Resolving it later would give a path in another folder.
    QDir::setCurrent(Before);
    Form->show();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    const QString Row = Decrypt ? QStringLiteral("Decrypt") : QStringLiteral("Crypt");
    const TFieldRow Input = FieldRow(*Form, Row + QStringLiteral("InputFile"));
    QCOMPARE(Ui.TabControlMain->currentWidget(), Decrypt ? static_cast<QWidget*>(Ui.TabItemDecrypt) : Ui.TabItemCrypt);
    // absoluteFilePath puts the folder before "Bericht.pdf" but returns a name that is already
    // absolute as it is, so one expression serves both kinds of row.
    QCOMPARE(Input.Edit->text(), QDir::toNativeSeparators(QDir(Folder.path()).absoluteFilePath(Expand(Name))));
    QCOMPARE(ShowsOK(Input), !Output.isEmpty());
    QCOMPARE(FieldRow(*Form, Row + QStringLiteral("OutputFile")).Edit->text(), Expand(Output));
    // Of an encrypted file that is there, the password comes next.
    const bool PasswordNext = Decrypt && !Output.isEmpty();
    QTRY_COMPARE(QApplication::focusWidget(), PasswordNext ? Ui.EditDecryptPassword : Input.Edit);
  }

  // "Öffnen mit" on several files: the first is taken, and the status bar says so until that
  // name is changed.
  void startingWithSeveralFilesTakesTheFirstAndSaysSo() {
    Form.reset();
    NewForm();
    Form->StartWithFiles(
        {Path(QStringLiteral("Bericht.pdf")), Path(QStringLiteral("b.TXT")), Path(QStringLiteral("LIESMICH"))});
    Form->show();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    QCOMPARE(Ui.EditCryptInputFile->text(), Path(QStringLiteral("Bericht.pdf")));
    QVERIFY(Ui.LabelNotice->isVisible());
    // The count covers all the names given, 3 here, and not just the two that are left out.
    QCOMPARE(Ui.LabelNotice->ShownText(), QStringLiteral("3 Dateien angegeben: nur die erste wird verwendet."));
    // Another name makes the notice untrue, so it disappears with the change.
    Ui.EditCryptInputFile->setText(Path(QStringLiteral("b.TXT")));
    QVERIFY(Ui.LabelNotice->isHidden());
  }

  void dropOnAnInputField_data() {
    QTest::addColumn<QStringList>("Names");
    QTest::addColumn<bool>("Accepted");
    QTest::addColumn<bool>("Valid");
    QTest::newRow("one file") << QStringList{"%D/Bericht.pdf"} << true << true;
    QTest::newRow("two files") << QStringList{"%D/Bericht.pdf", "%D/b.TXT"} << false << false;
    // Whether a drop is accepted depends on the number of names, not on what they denote. A single
    // folder is therefore taken into the field and then shown as invalid, like a missing file.
    QTest::newRow("a folder") << QStringList{"%D/Daten"} << true << false;
    QTest::newRow("a missing file") << QStringList{"%D/fehlt.pdf"} << true << false;
  }
  void dropOnAnInputField() {
    QFETCH(QStringList, Names);
    QFETCH(bool, Accepted);
    QFETCH(bool, Valid);
    for (QString& Name : Names) Name = Expand(Name);
    // Both input fields are tested in the same window. This works because neither drop touches the
    // other tab's fields, which are still empty when their turn comes.
    for (const QString& RowName : {QStringLiteral("CryptInputFile"), QStringLiteral("DecryptInputFile")}) {
      const TFieldRow Row = FieldRow(*Form, RowName);
      Ui.TabControlMain->setCurrentWidget(Row.Edit->parentWidget());
      const auto Data = FileDragData(Names);
      QCOMPARE(DragEnter(Row.Edit, *Data), Accepted ? Qt::CopyAction : Qt::IgnoreAction);
      QCOMPARE(DragAndDrop(Row.Edit, *Data), Accepted);
      QCOMPARE(Row.Edit->text(), Accepted ? Names.front() : QString());
      QCOMPARE(ShowsOK(Row), Valid);
      // A refused drop leaves the field empty, so there is neither focus nor selection to look at.
      if (!Accepted) continue;
      QTRY_COMPARE(QApplication::focusWidget(), Row.Edit);
      // The dropped name is selected as a whole, so typing replaces it.
      QCOMPARE(Row.Edit->selectedText(), Names.front());
      // An output name is proposed only when the field is left.
      QCOMPARE(
          FieldRow(*Form, QString(RowName).replace(QStringLiteral("Input"), QStringLiteral("Output"))).Edit->text(),
          QString());
    }
  }

  void onlyTheInputFieldsTakeFileDrops() {
    const auto Data = FileDragData({Path(QStringLiteral("Bericht.pdf"))});
    auto Text = std::make_unique<QMimeData>();
    Text->setText(Path(QStringLiteral("Bericht.pdf")));
    QCOMPARE(DragEnter(Ui.EditDecryptInputFile, *Text), Qt::IgnoreAction);
    // For these two fields the outcome of the drop itself is not looked at. What counts is that no
    // text arrives in them.
    for (QWidget* Field :
         {static_cast<QWidget*>(Ui.EditDecryptPassword), static_cast<QWidget*>(Ui.EditDecryptOutputFile)}) {
      DragAndDrop(Field, *Data);
      QCOMPARE(static_cast<QLineEdit*>(Field)->text(), QString());
    }
  }

  void inputDialogFillsTheFieldAndProposesTheOutput() {
    ShowCryptTab();
    AnswerFileDialog(Path(QStringLiteral("Bericht.pdf")));
    QTest::mouseClick(Ui.ButtonCryptInputFile, Qt::LeftButton);
    QCOMPARE(Ui.EditCryptInputFile->text(), Path(QStringLiteral("Bericht.pdf")));
    // After the dialog the proposal is there at once, without the field being left as it must be
    // after typing or a drop.
    QCOMPARE(Ui.EditCryptOutputFile->text(), Path(QStringLiteral("Bericht-Crypted.pdf")));
    Reactivate();
    // The focus can be checked only in an active window, hence the call of Reactivate before it.
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditCryptInputFile);
    QCOMPARE(Ui.EditCryptInputFile->selectedText(), Path(QStringLiteral("Bericht.pdf")));

    AnswerFileDialog(Path(QStringLiteral("b.TXT")));  // a filled output field stays
    QTest::mouseClick(Ui.ButtonCryptInputFile, Qt::LeftButton);
    QCOMPARE(Ui.EditCryptInputFile->text(), Path(QStringLiteral("b.TXT")));
    QCOMPARE(Ui.EditCryptOutputFile->text(), Path(QStringLiteral("Bericht-Crypted.pdf")));

    // The empty name makes the handler reject the dialog, and the field must keep the name chosen
    // before.
    AnswerFileDialog(QString());  // cancelled
    QTest::mouseClick(Ui.ButtonCryptInputFile, Qt::LeftButton);
    QCOMPARE(Ui.EditCryptInputFile->text(), Path(QStringLiteral("b.TXT")));
  }

  // Opening the dialog takes the window's activation, not the field's focus: the field is not left,
  // so the output name comes from the chosen file, not from the name the field held before.
  void inputDialogProposesFromTheChosenFile() {
    Ui.EditDecryptInputFile->setText(Path(QStringLiteral("LIESMICH")));
    Ui.EditDecryptInputFile->setFocus(Qt::TabFocusReason);
    AnswerFileDialog(Path(QStringLiteral("b.TXT")));
    QTest::mouseClick(Ui.ButtonDecryptInputFile, Qt::LeftButton);
    // Had the click counted as leaving the field, LIESMICH would already have filled the output
    // with LIESMICH-Decrypted, and a filled output is not replaced.
    QCOMPARE(Ui.EditDecryptOutputFile->text(), Path(QStringLiteral("b-Decrypted.TXT")));
  }

  void outputDialogTakesANameThatDoesNotExist() {
    Ui.EditDecryptOutputFile->setText(Path(QStringLiteral("alt.txt")));
    // The folder Daten exists but neu.txt does not, so the dialog must not insist on an existing
    // file as it may for an input.
    AnswerFileDialog(Path(QStringLiteral("Daten/neu.txt")));
    QTest::mouseClick(Ui.ButtonDecryptOutputFile, Qt::LeftButton);
    QCOMPARE(Ui.EditDecryptOutputFile->text(), Path(QStringLiteral("Daten/neu.txt")));
    Reactivate();
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditDecryptOutputFile);
    QCOMPARE(Ui.EditDecryptOutputFile->selectedText(), Path(QStringLiteral("Daten/neu.txt")));
  }

  // Qt's file dialog writes its last folder and a history of folders into the user's Qt settings:
  // after the dialog they are as they were, with or without settings of other programs there.
  void fileDialogLeavesTheSettingsAsTheyWere_data() {
    QTest::addColumn<bool>("OthersSettings");
    QTest::newRow("no settings yet") << false;
    QTest::newRow("settings of other programs") << true;
  }
  void fileDialogLeavesTheSettingsAsTheyWere() {
    QFETCH(bool, OthersSettings);
    const QString Config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The configuration folder is deleted with all its contents and created empty. XDG_CONFIG_HOME
    // therefore has to name a folder that belongs to the test run alone.
    QVERIFY(QDir(Config).removeRecursively() && QDir().mkpath(Config));
#ifdef _WIN32
    if (!RunsOnWine()) QSKIP("Qt's settings are the user's registry on Windows; only wine's is the test run's own");
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).clear();
#endif
    if (OthersSettings) {
      // The object lives only in this block. Its destructor writes the values out, so the
      // snapshots taken next already contain them.
      QSettings Others(QSettings::UserScope, QStringLiteral("QtProject"));
      Others.setValue(QStringLiteral("FileDialog/history"), QStringList{QStringLiteral("file:///srv/anderswo")});
      Others.setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///srv/anderswo"));
      Others.setValue(QStringLiteral("Qt/filedialog"), true);
    }
    // Two snapshots are needed: the bytes of the files show whether anything in the folder
    // changed, and the values read through QSettings also cover the registry, where there is no
    // file.
    const QMap<QString, QByteArray> Before = FolderContents(Config);
    const QVariantMap SettingsBefore = QtSettings();
    // Checks the starting point: without settings of other programs the map must be empty, or the
    // comparison at the end would not test the case named in the row.
    QCOMPARE(SettingsBefore.isEmpty(), !OthersSettings);
    AnswerFileDialog(Path(QStringLiteral("Daten/neu.txt")));
    QTest::mouseClick(Ui.ButtonDecryptOutputFile, Qt::LeftButton);
    QCOMPARE(Ui.EditDecryptOutputFile->text(), Path(QStringLiteral("Daten/neu.txt")));
    QCOMPARE(FolderContents(Config), Before);
    QCOMPARE(QtSettings(), SettingsBefore);
  }

  // Qt's dialog lists sizes and dates in the system's language (English under C); the window's
  // dialogs list them in German.
  void fileDialogListsSizesAndDatesInGerman() {
    // The flag stays false if no dialog appears, so the check after the click also fails in that
    // case.
    bool German = false;
    WhenModalShown([&German](QWidget* Modal) {
      auto* Dialog = qobject_cast<QFileDialog*>(Modal);
      QVERIFY(Dialog);
      German = qobject_cast<TGermanFileColumns*>(Dialog->proxyModel()) != nullptr;
      Dialog->reject();
    });
    QTest::mouseClick(Ui.ButtonDecryptInputFile, Qt::LeftButton);
    QVERIFY(German);

    QVERIFY(QDir(Folder.path()).mkpath(QStringLiteral("Liste")));
    const QString Name = Path(QStringLiteral("Liste/zahlen.bin"));
    // 2000 bytes divided by 1024 are 1.953, which the column shows as "1,95 KiB", with two
    // decimals and a comma.
    WriteFile(Name, QByteArray(2000, 'x'));
    QFileSystemModel Files;
    Files.setRootPath(Path(QStringLiteral("Liste")));
    TGermanFileColumns Columns;
    Columns.setSourceModel(&Files);
    // The index belongs to the file system model and must be mapped before the column model may
    // use it. Columns 0, 1 and 3 are name, size and date, as in QFileSystemModel.
    const QModelIndex File = Columns.mapFromSource(Files.index(Name));
    // QFileSystemModel gathers file details in a background thread, so the size may be missing at
    // first and is asked for until it arrives.
    QTRY_COMPARE(Columns.data(File.siblingAtColumn(1)).toString(), QStringLiteral("1,95 KiB"));
    // The pattern wants a year of two digits and no seconds, such as "24.12.23 08:05".
    static const QRegularExpression ShortDate(QStringLiteral(R"(^\d\d\.\d\d\.\d\d \d\d:\d\d$)"));
    const QString Date = Columns.data(File.siblingAtColumn(3)).toString();
    QVERIFY2(ShortDate.match(Date).hasMatch(), qPrintable(Date));
    QCOMPARE(Columns.data(File.siblingAtColumn(0)).toString(), QStringLiteral("zahlen.bin"));
    // A folder has no size to show, so its cell must be empty and not "0".
    QCOMPARE(
        Columns.data(Columns.mapFromSource(Files.index(Path(QStringLiteral("Liste")))).siblingAtColumn(1)).toString(),
        QString());
  }

  void passwordDialogHandsBackTheAcceptedPassword_data() {
    QTest::addColumn<bool>("Accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
  }
  void passwordDialogHandsBackTheAcceptedPassword() {
    QFETCH(bool, Accept);
    ShowCryptTab();
    const QString Before = Ui.EditCryptPassword->text();
    QString ShownPassword;
    // Capturing by reference is possible because the click below returns only after the dialog has
    // closed, while the local variables still exist.
    WhenModalShown([&](QWidget* Modal) {
      auto* Dialog = qobject_cast<TPasswdGenFrm*>(Modal);
      QVERIFY(Dialog);
      ShownPassword = Dialog->EditKennwort->text();
      // The blanks at both ends show that the password is handed back unaltered. File names are
      // trimmed for their proposal, a password must not be.
      Dialog->EditKennwort->setText(QStringLiteral(" Neues-Kennwort-42 "));
      if (Accept)
        Dialog->OKCmdExecute();
      else
        Dialog->CancelCmdExecute();
    });
    QTest::mouseClick(Ui.ButtonCryptPassword, Qt::LeftButton);
    QCOMPARE(ShownPassword, Before);
    QCOMPARE(Ui.EditCryptPassword->text(), Accept ? QStringLiteral(" Neues-Kennwort-42 ") : Before);
  }

  // The whole road: encrypt a file, pass the password on, decrypt it again.
  void encryptAndDecryptThroughTheWindow() {
    // An ODT document is a zip archive: its signature, then noise standing in for the content.
    const QByteArray Plain = QByteArray("PK\x03\x04", 4) + RandomBytes(4996);
    // The plain text has 5000 bytes: 4 of the signature and 4996 of noise.
    const QString PlainName = Path(QStringLiteral("Vertrag.odt"));
    WriteFile(PlainName, Plain);
    ShowCryptTab();
    QTest::keyClicks(Ui.EditCryptInputFile, PlainName);
    QTest::keyClick(Ui.EditCryptInputFile, Qt::Key_Tab);
    const QString Encrypted = Path(QStringLiteral("Vertrag-Crypted.odt"));
    QCOMPARE(Ui.EditCryptOutputFile->text(), Encrypted);
    // The password travels by the clipboard, as a user would carry it to the decrypt tab, so the
    // copy button is tested along the way.
    QTest::mouseClick(Ui.ButtonClipboard, Qt::LeftButton);
    const QString Password = QGuiApplication::clipboard()->text();
    QCOMPARE(Password, Ui.EditCryptPassword->text());
    {
      // The block limits the scripted answers to this one run. The decryption below sets up a
      // script of its own.
      ScopedScriptedDialogs Dialogs({mrOk});
      Run();
      QCOMPARE(Dialogs->Shown().size(), std::size_t{1});
      QCOMPARE(QStr(Dialogs->Shown()[0].Text),
               QStringLiteral("Datei %1 ist erfolgreich verschlüsselt!\r\n\r\nVerschlüsselte-Datei %2 ist erfolgreich "
                              "erstellt!")
                   .arg(PlainName, Encrypted));
      QVERIFY(Dialogs->Shown()[0].DlgType == TMsgDlgType::mtInformation);
      QVERIFY(Dialogs->Shown()[0].Buttons == TMsgDlgButtons({TMsgDlgBtn::mbOK}));
    }
    const QByteArray Cipher = ReadFile(Encrypted);
    // The encrypted file is 8 bytes longer than its input, so 5000 bytes become 5008.
    QCOMPARE(Cipher.size(), Plain.size() + 8);
    // The first 64 bytes of the input, signature included, must not appear anywhere in the result.
    QVERIFY(!Cipher.contains(Plain.left(64)));
    QCOMPARE(ReadFile(PlainName), Plain);

    Ui.TabControlMain->setCurrentWidget(Ui.TabItemDecrypt);
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditDecryptInputFile);
    QTest::keyClicks(Ui.EditDecryptInputFile, Encrypted);
    QTest::keyClick(Ui.EditDecryptInputFile, Qt::Key_Tab);
    const QString Decrypted = Path(QStringLiteral("Vertrag-Crypted-Decrypted.odt"));
    QCOMPARE(Ui.EditDecryptOutputFile->text(), Decrypted);
    QTest::keyClicks(Ui.EditDecryptPassword, Password);
    {
      ScopedScriptedDialogs Dialogs({mrOk});
      Run();
      QCOMPARE(Dialogs->Shown().size(), std::size_t{1});
      QCOMPARE(QStr(Dialogs->Shown()[0].Text),
               QStringLiteral("Datei %1 ist erfolgreich entschlüsselt!\r\n\r\nEntschlüsselte-Datei %2 ist erfolgreich "
                              "erstellt!")
                   .arg(Encrypted, Decrypted));
    }
    // Equal bytes after both runs show that the 8 additional bytes are gone again and that the
    // password survived the clipboard and the typing.
    QCOMPARE(ReadFile(Decrypted), Plain);
  }

  void runGivesTheOutputTheInputsExtension_data() {
    QTest::addColumn<QString>("Input");
    QTest::addColumn<QString>("Output");
    QTest::addColumn<QString>("Written");
    QTest::newRow("other extension") << "b.TXT"
                                     << "a.bin"
                                     << "a.TXT";
    // "txt" and "TXT" count as the same extension, so the output name keeps its own spelling.
    QTest::newRow("case ignored") << "b.TXT"
                                  << "A.txt"
                                  << "A.txt";
    QTest::newRow("output without extension") << "b.TXT"
                                              << "ohne"
                                              << "ohne.TXT";
    // An input without an extension takes the extension away from the output: "x.bin" becomes "x".
    QTest::newRow("input without extension") << "LIESMICH"
                                             << "x.bin"
                                             << "x";
  }
  void runGivesTheOutputTheInputsExtension() {
    QFETCH(QString, Input);
    QFETCH(QString, Output);
    QFETCH(QString, Written);
    ShowCryptTab();
    Ui.EditCryptInputFile->setText(Path(Input));
    Ui.EditCryptOutputFile->setText(Path(QStringLiteral("Daten/") + Output));
    ScopedScriptedDialogs Dialogs({mrOk});
    Run();
    // The corrected name is also written back to the field, so the window shows the name of the
    // file that was really created.
    QCOMPARE(Ui.EditCryptOutputFile->text(), Path(QStringLiteral("Daten/") + Written));
    QVERIFY(QFile::exists(Path(QStringLiteral("Daten/") + Written)));
    // The output is removed so that no later run meets it and asks whether to replace it.
    QVERIFY(QFile::remove(Path(QStringLiteral("Daten/") + Written)));
  }

  void existingOutputIsReplacedOnlyOnYes_data() {
    QTest::addColumn<int>("Answer");
    QTest::newRow("No") << mrNo;
    QTest::newRow("closed") << mrCancel;
    QTest::newRow("Yes") << mrYes;
  }
  void existingOutputIsReplacedOnlyOnYes() {
    QFETCH(int, Answer);
    const QString Output = Path(QStringLiteral("Daten/vorhanden.pdf"));
    // The old content has 12 bytes. The new one would have 3 + 8 = 11, so the size alone tells
    // whether the file was replaced.
    WriteFile(Output, "alter Inhalt");
    ShowCryptTab();
    Ui.EditCryptInputFile->setText(Path(QStringLiteral("Bericht.pdf")));
    Ui.EditCryptOutputFile->setText(Output);
    {
      ScopedScriptedDialogs Dialogs({Answer});
      // Only Yes leads on to the encryption and its closing message, which needs a second answer.
      // After No or closing, the question remains the single message.
      if (Answer == mrYes) Dialogs->Answer(mrOk);
      Run();
      QVERIFY(!Dialogs->Shown().empty());
      QCOMPARE(QStr(Dialogs->Shown()[0].Text),
               QStringLiteral("Datei %1 ist bereits vorhanden!\r\n\r\nDatei im Ziel ersetzen?").arg(Output));
      // No is the default button, so a hasty Enter keeps the existing file.
      QVERIFY(Dialogs->Shown()[0].DefaultButton == TMsgDlgBtn::mbNo);
      QCOMPARE(Dialogs->Shown().size(), std::size_t{Answer == mrYes ? 2u : 1u});
    }
    QCOMPARE(ReadFile(Output).size(), Answer == mrYes ? 3 + 8 : 12);
    QVERIFY(QFile::remove(Output));
  }

  // The two archive operations, bound to no control, on the window's fields.
  void archiveOperationsBundleAndListTheInputFile() {
    const QString Input = Path(QStringLiteral("Bericht.pdf"));
    Ui.EditCryptInputFile->setText(Input);
    Ui.EditCryptOutputFile->setText(Path(QStringLiteral("Daten/Paket.pdf")));
    const QString Bundle = Path(QStringLiteral("Daten/Paket.crypt"));
    {
      ScopedScriptedDialogs Dialogs({mrOk});
      // The method is called directly because no control leads to it. It replaces the output's
      // extension by ".crypt", so Paket.pdf in the field becomes Paket.crypt.
      Form->Button1Click();
      QCOMPARE(Dialogs->Shown().size(), std::size_t{1});
    }
    QCOMPARE(Ui.EditCryptOutputFile->text(), Bundle);
    QVERIFY(QFile::exists(Bundle));

    Ui.EditDecryptInputFile->setText(Bundle);
    Ui.EditDecryptPassword->setText(Ui.EditCryptPassword->text());
    {
      ScopedScriptedDialogs Dialogs({mrOk});
      Form->Button2Click();
      QCOMPARE(Dialogs->Shown().size(), std::size_t{1});
      // The listing names the bundled file with its full path, exactly as it stood in the input
      // field.
      QCOMPARE(QStr(Dialogs->Shown()[0].Text), Input);
    }
    QVERIFY(QFile::remove(Bundle));
  }

  // The commands are refreshed before a click is delivered, so an out-of-date enabled state never runs.
  void aCommandInvalidatedJustBeforeTheClickDoesNotRun() {
    ShowCryptTab();
    Ui.EditCryptInputFile->setText(Path(QStringLiteral("Bericht.pdf")));
    Ui.EditCryptOutputFile->setText(Path(QStringLiteral("Daten/nie.pdf")));
    QTRY_VERIFY(Ui.ButtonOK->isEnabled());
    // The password is now too short, but no events have been processed since the wait, so the
    // button is still enabled from before when the click arrives.
    Ui.EditCryptPassword->setText(QStringLiteral("kurz"));
    // No answers are prepared, because a command that does not run has nothing to report.
    ScopedScriptedDialogs NoDialogs;
    QTest::mouseClick(Ui.ButtonOK, Qt::LeftButton);
    QVERIFY(!QFile::exists(Path(QStringLiteral("Daten/nie.pdf"))));
    QVERIFY(!Ui.ButtonOK->isEnabled());
  }

  // Input checks made at the time of the command, when the pictures may be out of date.
  void badInputAtRunTimeIsReportedAndLosesNothing() {
    ShowCryptTab();
    const QString Input = Path(QStringLiteral("gleich.txt"));
    WriteFile(Input, "bleibt");
    Ui.EditCryptInputFile->setText(Input);
    // With the input's extension gleich.bin turns into gleich.txt, the input itself. The clash
    // thus arises only during the run, after the button was enabled for two different names.
    Ui.EditCryptOutputFile->setText(Path(QStringLiteral("gleich.bin")));  // takes the input's extension
    {
      ScopedScriptedDialogs Dialogs({mrOk});
      Run();
      QCOMPARE(Dialogs->Shown().size(), std::size_t{1});
      QVERIFY(Dialogs->Shown()[0].DlgType == TMsgDlgType::mtError);
      QVERIFY(QStr(Dialogs->Shown()[0].Text)
                  .startsWith(QStringLiteral("Datei %1 und Datei %1 sind dieselbe Datei!").arg(Input)));
    }
    QCOMPARE(ReadFile(Input), QByteArray("bleibt"));

    Ui.EditCryptOutputFile->setText(Path(QStringLiteral("Daten/neu.txt")));
    QTRY_VERIFY(Ui.ButtonOK->isEnabled());
    // The input disappears after the button was enabled. The run has to check for the file itself
    // and cannot rely on the earlier validation.
    QVERIFY(QFile::remove(Input));
    {
      ScopedScriptedDialogs Dialogs({mrOk});
      QTest::mouseClick(Ui.ButtonOK, Qt::LeftButton);
      QCOMPARE(Dialogs->Shown().size(), std::size_t{1});
      QCOMPARE(QStr(Dialogs->Shown()[0].Text), QStringLiteral("Datei %1 existiert nicht!").arg(Input));
    }
    // The missing input is noticed before an output is created, so no empty file remains behind.
    QVERIFY(!QFile::exists(Path(QStringLiteral("Daten/neu.txt"))));
  }
};

QTEST_MAIN(TestMainFrmFiles)
#include "test_mainfrm_files.moc"
