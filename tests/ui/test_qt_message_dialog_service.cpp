// The Qt message dialog service: German captions and buttons, the default button, the modal result.
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "ModalDriver.h"
#include "QtTestBase.h"
#include "ui/MessageText.h"
#include "ui/QtMessageDialogService.h"

Q_DECLARE_METATYPE(TMsgDlgType)
Q_DECLARE_METATYPE(TMsgDlgBtn)
Q_DECLARE_METATYPE(TMsgDlgButtons)

namespace {

struct TSeenBox {
  QString Caption;
  QString Text;
  QStringList Buttons;
  QString DefaultButton;
};

// Shows one dialog and answers it with Key (or by clicking the button named Click).
int ShowAndAnswer(TMsgDlgType Type, TMsgDlgButtons Buttons, TMsgDlgBtn Default, const QString& Click, int Key,
                  TSeenBox& Seen) {
  WhenModalShown([&Seen, Click, Key](QWidget* Modal) {
    auto* Box = qobject_cast<QMessageBox*>(Modal);
    QVERIFY(Box);
    Seen.Caption = Box->windowTitle();
    Seen.Text = Box->text();
    for (QAbstractButton* Button : Box->buttons()) Seen.Buttons << Button->text();
    Seen.Buttons.sort();
    if (Box->defaultButton()) Seen.DefaultButton = Box->defaultButton()->text();
    if (!Click.isEmpty()) {
      for (QAbstractButton* Button : Box->buttons())
        if (Button->text() == Click) QTest::mouseClick(Button, Qt::LeftButton);
    } else {
      QTest::keyClick(Box, Qt::Key(Key));
    }
  });
  int Result = -1;
  int Calls = 0;
  TQtMessageDialogService().MessageDialog(u"Datei a.txt ist bereits vorhanden!\r\nErsetzen?", Type, Buttons, Default,
                                          [&](int ModalResult) {
                                            Result = ModalResult;
                                            ++Calls;
                                          });
  return Calls == 1 ? Result : -100 - Calls;  // the callback has run exactly once on return
}

}  // namespace

class TestQtMessageDialogService : public TQtTestBase {
  Q_OBJECT

 private slots:
  void ShowsAndAnswers_data() {
    QTest::addColumn<TMsgDlgType>("Type");
    QTest::addColumn<TMsgDlgButtons>("Buttons");
    QTest::addColumn<TMsgDlgBtn>("Default");
    QTest::addColumn<QString>("Click");
    QTest::addColumn<int>("Key");
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<QStringList>("ButtonTexts");
    QTest::addColumn<QString>("DefaultText");
    QTest::addColumn<int>("ModalResult");
    const TMsgDlgButtons YesNo{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
    const TMsgDlgButtons Ok{TMsgDlgBtn::mbOK};
    const QStringList JaNein{"Ja", "Nein"};
    QTest::newRow("confirm, Ja clicked") << TMsgDlgType::mtConfirmation << YesNo << TMsgDlgBtn::mbNo << "Ja" << 0
                                         << "Bestätigen" << JaNein << "Nein" << mrYes;
    QTest::newRow("confirm, Nein clicked") << TMsgDlgType::mtConfirmation << YesNo << TMsgDlgBtn::mbNo << "Nein" << 0
                                           << "Bestätigen" << JaNein << "Nein" << mrNo;
    QTest::newRow("confirm, Enter takes default No") << TMsgDlgType::mtConfirmation << YesNo << TMsgDlgBtn::mbNo << ""
                                                     << int(Qt::Key_Return) << "Bestätigen" << JaNein << "Nein" << mrNo;
    QTest::newRow("confirm, Enter takes default Yes") << TMsgDlgType::mtConfirmation << YesNo << TMsgDlgBtn::mbYes << ""
                                                      << int(Qt::Key_Return) << "Bestätigen" << JaNein << "Ja" << mrYes;
    QTest::newRow("confirm, Escape is No") << TMsgDlgType::mtConfirmation << YesNo << TMsgDlgBtn::mbYes << ""
                                           << int(Qt::Key_Escape) << "Bestätigen" << JaNein << "Ja" << mrNo;
    QTest::newRow("error, OK") << TMsgDlgType::mtError << Ok << TMsgDlgBtn::mbOK << "OK" << 0 << "Fehler"
                               << QStringList{"OK"} << "OK" << mrOk;
    QTest::newRow("information, Escape is OK")
        << TMsgDlgType::mtInformation << Ok << TMsgDlgBtn::mbOK << "" << int(Qt::Key_Escape) << "Informationen"
        << QStringList{"OK"} << "OK" << mrOk;
  }

  void ShowsAndAnswers() {
    QFETCH(TMsgDlgType, Type);
    QFETCH(TMsgDlgButtons, Buttons);
    QFETCH(TMsgDlgBtn, Default);
    QFETCH(QString, Click);
    QFETCH(int, Key);
    TSeenBox Seen;
    QTEST(ShowAndAnswer(Type, Buttons, Default, Click, Key, Seen), "ModalResult");
    QTEST(Seen.Caption, "Caption");
    QTEST(Seen.Buttons, "ButtonTexts");
    QTEST(Seen.DefaultButton, "DefaultText");
    QCOMPARE(Seen.Text, QString("Datei a.txt ist bereits vorhanden!\r\nErsetzen?"));
  }

  // A name far wider than a line, without a blank in it: wrapped inside, every character shown
  // and selectable, the dialog no wider than the screen, Enter still the default button.
  void LongNamesAreWrappedAndStayWhole() {
    const QString Name = QStringLiteral("/home/anna/Dokumente/") + QString(212, QLatin1Char('x')) + ".txt";
    const QString Text = QStringLiteral("Datei %1 ist bereits vorhanden!\r\n\r\nDatei im Ziel ersetzen?").arg(Name);
    QString Copied;
    WhenModalShown([&](QWidget* Modal) {
      const QRect Screen = Modal->screen()->availableGeometry();
      QVERIFY2(Modal->frameGeometry().width() <= Screen.width(), qPrintable(QString::number(Modal->width())));
      auto* Shown = Modal->findChild<TMessageText*>();
      QVERIFY(Shown && Shown->isVisible());
      QVERIFY(Modal->rect().contains(QRect(Shown->mapTo(Modal, QPoint(0, 0)), Shown->size())));
      QCOMPARE(Shown->toPlainText().remove(QLatin1Char('\r')), QString(Text).remove(QLatin1Char('\r')));
      const int LineRoom = Shown->viewport()->width();
      int Lines = 0;
      for (QTextBlock Block = Shown->document()->begin(); Block.isValid(); Block = Block.next()) {
        for (int Index = 0; Index < Block.layout()->lineCount(); ++Index, ++Lines)
          QVERIFY(Block.layout()->lineAt(Index).naturalTextWidth() <= LineRoom + 0.5);
      }
      QVERIFY2(Lines >= 5, qPrintable(QString::number(Lines)));  // the name alone takes more than two
      QVERIFY(Shown->document()->documentLayout()->documentSize().height() <= Shown->viewport()->height());
      QVERIFY(Shown->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
      Shown->selectAll();
      Shown->copy();
      Copied = QGuiApplication::clipboard()->text();
      QTest::keyClick(Modal, Qt::Key_Return);
    });
    int Result = -1;
    TQtMessageDialogService().MessageDialog(Text.toStdU16String(), TMsgDlgType::mtConfirmation,
                                            {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, TMsgDlgBtn::mbNo,
                                            [&](int ModalResult) { Result = ModalResult; });
    QCOMPARE(Result, mrNo);
    QVERIFY2(Copied.contains(Name), qPrintable(Copied));
  }
};

QTEST_MAIN(TestQtMessageDialogService)
#include "test_qt_message_dialog_service.moc"
