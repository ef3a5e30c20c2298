// The window without a mouse and for screen readers: keys for the embedded buttons, accessible
// names and descriptions, labels tied to their fields, the hidden tab out of reach.
#include <QAccessible>
#include <QFileDialog>
#include <QToolButton>

#include "MainFrmTestKit.h"
#include "ModalDriver.h"
#include "ui/ActionButton.h"
#include "ui/PasswdGen.h"
#include "ui/TabControl.h"

namespace {

// Every interface of the accessible tree under Root, Root first.
QList<QAccessibleInterface*> AccessibleTree(QAccessibleInterface* Root) {
  QList<QAccessibleInterface*> All{Root};
  for (int Index = 0; Index < Root->childCount(); ++Index)
    if (QAccessibleInterface* Child = Root->child(Index)) All += AccessibleTree(Child);
  return All;
}

QAccessibleInterface* Accessible(QObject* Object) { return QAccessible::queryAccessibleInterface(Object); }

}  // namespace

class TestMainFrmAccess : public TMainFrmTest {
  Q_OBJECT

 private slots:
  // F4 and Alt+Down in a field do what its embedded button does; the button still takes no focus,
  // and the field's tool tip names the key.
  void keysRunTheEmbeddedButtons_data() {
    QTest::addColumn<QString>("Row");
    QTest::addColumn<QString>("Opens");
    for (const char* Row : {"CryptInputFile", "CryptOutputFile", "DecryptInputFile", "DecryptOutputFile"})
      QTest::addRow("%s", Row) << Row << "QFileDialog";
    QTest::newRow("CryptPassword") << "CryptPassword"
                                   << "TPasswdGenFrm";
  }
  void keysRunTheEmbeddedButtons() {
    QFETCH(QString, Row);
    QFETCH(QString, Opens);
    TFieldEdit* Field = FieldRow(*Form, Row).Edit;
    Ui.TabControlMain->setCurrentWidget(Field->parentWidget());
    QCOMPARE(Field->findChild<QToolButton*>()->focusPolicy(), Qt::NoFocus);
    QVERIFY2(Field->toolTip().startsWith(QStringLiteral("F4 oder Alt+Pfeil nach unten: ")),
             qPrintable(Field->toolTip()));
    for (const QKeyCombination Key : {QKeyCombination(Qt::Key_F4), QKeyCombination(Qt::AltModifier, Qt::Key_Down)}) {
      QString Opened;
      WhenModalShown([&Opened](QWidget* Modal) {
        Opened = QString::fromLatin1(Modal->metaObject()->className());
        static_cast<QDialog*>(Modal)->reject();
      });
      Field->setFocus(Qt::TabFocusReason);
      QTRY_COMPARE(QApplication::focusWidget(), Field);
      QTest::keyClick(Field, Key.key(), Key.keyboardModifiers());
      QCOMPARE(Opened, Opens);
      Form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    }
  }

  // The eye's key shows the decryption password until it is pressed again or the field is left.
  void keyTogglesTheClearViewOfThePassword() {
    TFieldEdit* Field = Ui.EditDecryptPassword;
    QTRY_COMPARE(QApplication::focusWidget(), Ui.EditDecryptInputFile);
    QTest::keyClick(Ui.EditDecryptInputFile, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Field);
    QTest::keyClick(Field, Qt::Key_F4);
    QCOMPARE(Field->echoMode(), QLineEdit::Normal);
    QTest::keyClick(Field, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(Field->echoMode(), QLineEdit::Password);
    QTest::keyClick(Field, Qt::Key_F4);
    QCOMPARE(Field->echoMode(), QLineEdit::Normal);
    QTest::keyClick(Field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Ui.EditDecryptOutputFile);
    QCOMPARE(Field->echoMode(), QLineEdit::Password);
  }

  // Fields are named by their labels, which are tied to them; the pictures say whether the field
  // is valid, the error picture with the field's message; the embedded buttons by their hints.
  void controlsHaveAccessibleNames() {
    const struct {
      QWidget* Control;
      QString Name;
    } Named[] = {{Ui.EditCryptInputFile, "Datei zum Verschlüsseln"},
                 {Ui.EditDecryptPassword, "Kennwort zum Entschlüsseln"},
                 {Ui.EditDecryptOutputFile, "Name und Speicherort für entschlüsselte Datei"},
                 {Ui.ImageDecryptInputFileOK, "gültig"},
                 {Ui.ImageDecryptInputFileError, "ungültig"},
                 {Ui.ButtonCryptInputFile, "Datei holen"},
                 {Ui.ButtonDecryptPassword, "Kennwort anzeigen"},
                 {Ui.ImageHeader, "Sealwise"}};
    for (const auto& [Control, Name] : Named) QCOMPARE(Accessible(Control)->text(QAccessible::Name), Name);
    const auto Labels = Accessible(Ui.EditCryptOutputFile)->relations(QAccessible::Label);
    QCOMPARE(Labels.size(), 1);
    QCOMPARE(Labels.front().first->text(QAccessible::Name),
             QStringLiteral("Name und Speicherort für verschlüsselte Datei:"));
    QCOMPARE(Accessible(Ui.ButtonCryptOutputFile)->text(QAccessible::Description),
             QStringLiteral("Verschlüsselte Datei unter einem neuen Namen speichern."));

    Ui.EditDecryptInputFile->setText(QStringLiteral("/fehlt.txt"));
    QCOMPARE(Accessible(Ui.ImageDecryptInputFileError)->text(QAccessible::Description),
             QStringLiteral("Datei \"/fehlt.txt\" existiert nicht!"));

    // No control of the window that a screen reader offers goes without a name; the pictures of
    // the command buttons are part of their buttons.
    const QList<QAccessible::Role> Controls{QAccessible::EditableText, QAccessible::Button,  QAccessible::PushButton,
                                            QAccessible::Graphic,      QAccessible::PageTab, QAccessible::PageTabList};
    for (QAccessibleInterface* Interface : AccessibleTree(Accessible(Form.get()))) {
      const QObject* Object = Interface->object();
      if (!Controls.contains(Interface->role()) || (Object && qobject_cast<TActionButton*>(Object->parent()))) continue;
      QVERIFY2(!Interface->text(QAccessible::Name).isEmpty(),
               Object ? Object->metaObject()->className() : qPrintable(Interface->text(QAccessible::Description)));
    }
  }

  // Assistive technology lists the pages of the tab control and can open each: the hidden
  // several-files tab is not among them, nor any of its controls.
  void hiddenTabIsAbsentFromTheAccessibleTree() {
    QStringList Tabs;
    for (QAccessibleInterface* Interface : AccessibleTree(Accessible(Form.get()))) {
      if (Interface->role() == QAccessible::PageTab) Tabs << Interface->text(QAccessible::Name);
      QObject* Object = Interface->object();
      QVERIFY(!Object ||
              (Object != Ui.TabItemCryptFiles && !Ui.TabItemCryptFiles->isAncestorOf(qobject_cast<QWidget*>(Object))));
    }
    QCOMPARE(Tabs, (QStringList{"Verschlüsseln", "Entschlüsseln"}));

    // Shown again (as the tests of the tab do), it is there at its place.
    Ui.TabControlMain->SetPageShown(Ui.TabItemCryptFiles, true);
    QCOMPARE(Ui.TabControlMain->indexOf(Ui.TabItemCryptFiles), 2);
    QCOMPARE(Ui.TabControlMain->tabText(2), QStringLiteral("mehrere Dateien Verschlüsseln"));
  }
};

QTEST_MAIN(TestMainFrmAccess)
#include "test_mainfrm_access.moc"
