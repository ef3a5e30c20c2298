// Field validation: pictures and status texts of the six fields, refresh on entering a field, and
// the commands that follow the pictures.
#include <QAction>
#include <QDir>
#include <QTemporaryDir>

#include "MainFrmTestKit.h"
#include "platform/Utf16.h"
#include "support/FileLinks.h"
#include "ui/ActionButton.h"
#include "ui/TabControl.h"

// Checks what the six fields of the main window make of their text: which picture shows, what the
// status label says and which commands become available. The large data-driven test puts one text
// into one field per row and compares picture, status and the unchanged text. It relies on the
// files, folder and links that initTestCase lays out once in the temporary folder. The remaining
// tests reach the same validation by other ways: typing, entering a field and activating the
// window. FieldRow turns a field's name into its edit and pictures, and Expand is applied to row
// texts that hold "%D".
class TestMainFrmValidation : public TMainFrmTest {
  Q_OBJECT

  bool Links = false;

  // Passes the name on as UTF-16, so the links are made without a detour over a narrow character
  // set.
  std::filesystem::path Name(const QString& FileName) const {
    return platform::ToPath(Path(FileName).toStdU16String());
  }

 private slots:
  // Runs once before the tests; a failed check here keeps all of them from running. "fehlt.txt" is
  // deliberately not created, because the missing-file rows and the dangling link depend on its
  // absence.
  void initTestCase() {
    QVERIFY(Folder.isValid());
    WriteFile(Folder.filePath(QStringLiteral("Brief.txt")), "Brief");
    QVERIFY(QDir(Folder.path()).mkdir(QStringLiteral("Daten")));
    // Qt links by a shell shortcut on Windows, an ordinary file: the links are the system's own.
    Links = filelinks::MakeLink(Name(QStringLiteral("Brief.txt")), Name(QStringLiteral("Verweis.txt"))) &&
            filelinks::MakeLink(Name(QStringLiteral("fehlt.txt")), Name(QStringLiteral("Tot.txt")));
#ifndef _WIN32
    // Only Windows may refuse to make links. There Links stays false and the link rows are
    // skipped.
    QVERIFY(Links);
#endif
  }

  void fieldShowsItsPictureAndStatus_data() {
    QTest::addColumn<QString>("Row");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Valid");
    QTest::addColumn<QString>("Status");  // "<untouched>": the status label keeps what it had

    // Empty is invalid but gives no message, unlike a text that names nothing usable.
    QTest::newRow("input empty") << "CryptInputFile"
                                 << "" << false << "";
    QTest::newRow("input existing file") << "CryptInputFile"
                                         << "%D/Brief.txt" << true << "";
    // The blank in front is ignored for the lookup.
    QTest::newRow("input with blank before") << "CryptInputFile"
                                             << " %D/Brief.txt" << true << "";
    QTest::newRow("input through a link") << "CryptInputFile"
                                          << "%D/Verweis.txt" << true << "";
    // The link itself exists, but its target does not, so the check has to follow the link.
    QTest::newRow("input dangling link") << "CryptInputFile"
                                         << "%D/Tot.txt" << false << "Datei \"%D/Tot.txt\" existiert nicht!";
    QTest::newRow("input folder") << "CryptInputFile"
                                  << "%D/Daten" << false << "Datei \"%D/Daten\" existiert nicht!";
    // The message quotes the text as typed, with its blank.
    QTest::newRow("input missing keeps blank")
        << "CryptInputFile"
        << " %D/fehlt.txt" << false << "Datei \" %D/fehlt.txt\" existiert nicht!";
    // Three blanks do not count as empty: they get a message, which "" does not.
    QTest::newRow("input only blanks") << "CryptInputFile"
                                       << "   " << false << "Datei \"   \" existiert nicht!";
    QTest::newRow("decrypt input missing") << "DecryptInputFile"
                                           << "%D/fehlt.txt" << false << "Datei \"%D/fehlt.txt\" existiert nicht!";
    QTest::newRow("decrypt input existing") << "DecryptInputFile"
                                            << "%D/Brief.txt" << true << "";

    QTest::newRow("password empty") << "CryptPassword"
                                    << "" << false << "";
    // Ten characters, of which the six between the blanks count.
    QTest::newRow("password six with blanks") << "CryptPassword"
                                              << "  abcdef  " << true << "";
    QTest::newRow("password six blanks") << "CryptPassword"
                                         << "      " << false << "Das Kennwort muss mindestens 6 Zeichen haben.";
    QTest::newRow("password five") << "CryptPassword"
                                   << "abcde" << false << "Das Kennwort muss mindestens 6 Zeichen haben.";
    // Seven characters, but without the tabs only five are left.
    QTest::newRow("password tab counts as blank")
        << "CryptPassword"
        << "\tabcde\t" << false << "Das Kennwort muss mindestens 6 Zeichen haben.";
    // Over 16 characters the key is made from Windows-1252 bytes, where "ж" would become "?".
    QTest::newRow("password lossy") << "CryptPassword" << QString(17, QChar(0x436)) << false
                                    << "Ein Kennwort mit mehr als 16 Zeichen darf nur westeuropäische Zeichen "
                                       "enthalten, sonst öffnen auch andere Kennwörter die Datei.";
    // The limit is inclusive: 16 such characters pass, 17 do not.
    QTest::newRow("password 16 outside the code page") << "CryptPassword" << QString(16, QChar(0x436)) << true << "";
    // With 22 characters this is over the limit too, but "Ü" and "ä" exist in Windows-1252, so
    // nothing is lost.
    QTest::newRow("password long in the code page") << "CryptPassword"
                                                    << "Überweisung März 2024!" << true << "";
    // For decryption the length alone decides here: the 17 characters refused above are valid.
    // This field writes no status in either case, so the marker text survives.
    QTest::newRow("decrypt password lossy") << "DecryptPassword" << QString(17, QChar(0x436)) << true << "<untouched>";
    QTest::newRow("decrypt password five") << "DecryptPassword"
                                           << "abcde" << false << "<untouched>";
    QTest::newRow("decrypt password six") << "DecryptPassword"
                                          << "abcdef" << true << "<untouched>";

    QTest::newRow("output empty") << "CryptOutputFile"
                                  << "" << false << "";
    QTest::newRow("output in missing folder")
        << "CryptOutputFile"
        << "%D/Neu/Brief.txt" << false << "Kann Verzeichnis \"%D/Neu\" nicht erstellen!";
    // A bare name has an empty folder part, hence the empty quotes. It is not taken as relative to
    // the current folder.
    QTest::newRow("output without folder") << "CryptOutputFile"
                                           << "Brief.txt" << false << "Kann Verzeichnis \"\" nicht erstellen!";
    // Nothing stands before the slash here either, yet this counts as the root folder, not as a
    // missing one.
    QTest::newRow("output in root") << "CryptOutputFile"
                                    << "/Brief.txt" << true << "";
    QTest::newRow("output existing file") << "CryptOutputFile"
                                          << "%D/Brief.txt" << true << "";
    QTest::newRow("output trimmed") << "CryptOutputFile"
                                    << " %D/Daten/x.bin " << true << "";
    // The parent exists but is a file, so existence alone is not enough for it.
    QTest::newRow("output folder is a file")
        << "DecryptOutputFile"
        << "%D/Brief.txt/x" << false << "Kann Verzeichnis \"%D/Brief.txt\" nicht erstellen!";
    QTest::newRow("decrypt output valid") << "DecryptOutputFile"
                                          << "%D/Daten/x.bin" << true << "";
  }
  void fieldShowsItsPictureAndStatus() {
    QFETCH(QString, Row);
    QFETCH(QString, Text);
    QFETCH(bool, Valid);
    QFETCH(QString, Status);
    // Looks at the text before Expand, so the name of the temporary folder cannot cause a skip.
    if (Text.contains(QStringLiteral("Verweis")) || Text.contains(QStringLiteral("Tot")))
      if (!Links) QSKIP(filelinks::NoLinks);
    const TFieldRow Field = FieldRow(*Form, Row);
    // A line edit reports a change only if the text differs. Without this step the rows with an
    // empty text might set what is already there and validate nothing.
    Field.Edit->setText(QStringLiteral("vorher"));
    // Must come after "vorher", whose own validation may write to the label, and before the text
    // under test.
    Ui.LabelStatus->setText(QStringLiteral("<untouched>"));
    Field.Edit->setText(Expand(Text));
    QCOMPARE(ShowsOK(Field), Valid);
    QCOMPARE(Ui.LabelStatus->text(), Expand(Status));
    // Validation may ignore blanks but must not remove them from the field.
    QCOMPARE(Field.Edit->text(), Expand(Text));
  }

  // Crosses the limit of six in both directions: five characters fail, the sixth passes, and
  // deleting it fails again. The field is cleared first because it starts with a generated
  // password.
  void typingValidatesOnEveryChange() {
    const TFieldRow Field = FieldRow(*Form, QStringLiteral("CryptPassword"));
    Field.Edit->clear();
    QTest::keyClicks(Field.Edit, QStringLiteral("abcde"));
    QVERIFY(!ShowsOK(Field));
    QTest::keyClick(Field.Edit, Qt::Key_F);
    QVERIFY(ShowsOK(Field));
    QTest::keyClick(Field.Edit, Qt::Key_Backspace);
    QVERIFY(!ShowsOK(Field));
  }

  void enteringAFieldRevalidatesItsText() {
    const QString Name = Path(QStringLiteral("bald weg.txt"));
    WriteFile(Name, "x");
    const TFieldRow Field = FieldRow(*Form, QStringLiteral("DecryptInputFile"));
    Field.Edit->setText(Name);
    QVERIFY(ShowsOK(Field));
    // The file vanishes without a change of text, so the picture is now out of date until
    // something validates again.
    QVERIFY(QFile::remove(Name));
    // The focus has to be elsewhere first: focusing a field that already has the focus sends no
    // event.
    Ui.EditDecryptOutputFile->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditDecryptOutputFile);
    Field.Edit->setFocus(Qt::TabFocusReason);
    QVERIFY(!ShowsOK(Field));
    QCOMPARE(Ui.LabelStatus->text(), QStringLiteral("Datei \"%1\" existiert nicht!").arg(Name));
    QVERIFY(!Ui.LabelStatus->isHidden());
    Ui.EditDecryptPassword->setFocus(Qt::TabFocusReason);  // a field without enter handler
    QCOMPARE(Ui.LabelStatus->text(), QString());
    QVERIFY(Ui.LabelStatus->isHidden());
  }

  void runCommandsFollowTheirTabsPictures() {
    Ui.EditDecryptInputFile->setText(Path(QStringLiteral("Brief.txt")));
    Ui.EditDecryptOutputFile->setText(Path(QStringLiteral("Daten/aus.txt")));
    QTest::keyClicks(Ui.EditDecryptPassword, QStringLiteral("abcde"));
    QVERIFY(!Ui.ButtonOK->isEnabled());
    QTest::keyClick(Ui.EditDecryptPassword, Qt::Key_F);
    // QTRY_VERIFY keeps the event loop running while it waits, as the commands may follow the
    // pictures a moment later.
    QTRY_VERIFY(Ui.ButtonOK->isEnabled());
    // The generated password is valid, but both file fields of the encrypt tab are still empty.
    QVERIFY(!Ui.CryptCmd->isEnabled());

    // Both rules hold whichever tab is active.
    Ui.TabControlMain->setCurrentWidget(Ui.TabItemCrypt);
    Ui.EditCryptInputFile->setText(Path(QStringLiteral("Brief.txt")));
    Ui.EditCryptOutputFile->setText(Path(QStringLiteral("Daten/aus.txt")));
    QTRY_VERIFY(Ui.ButtonOK->isEnabled());
    QVERIFY(Ui.DecryptCmd->isEnabled());
    // Changes the field of the tab that is not showing; only that tab's command may go.
    Ui.EditDecryptPassword->clear();
    QTRY_VERIFY(!Ui.DecryptCmd->isEnabled());
    QVERIFY(Ui.CryptCmd->isEnabled());
    // A name without a folder is an invalid output, which takes the command away again.
    Ui.EditCryptOutputFile->setText(QStringLiteral("Brief.txt"));
    QTRY_VERIFY(!Ui.ButtonOK->isEnabled());
  }

  void activationRevalidatesBothPasswords() {
    // Sets both pairs of pictures to the opposite of what the texts deserve: the generated
    // password is valid, the empty decryption password is not. As no text changes, only the
    // activation event can put them right.
    Ui.ImageCryptPasswordOK->hide();
    Ui.ImageCryptPasswordError->show();
    Ui.ImageDecryptPasswordOK->show();
    Ui.ImageDecryptPasswordError->hide();
    QEvent Activate(QEvent::WindowActivate);
    QApplication::sendEvent(Form.get(), &Activate);
    QVERIFY(ShowsOK(FieldRow(*Form, QStringLiteral("CryptPassword"))));
    QVERIFY(!ShowsOK(FieldRow(*Form, QStringLiteral("DecryptPassword"))));
  }
};

QTEST_MAIN(TestMainFrmValidation)
#include "test_mainfrm_validation.moc"
