// The password dialog on its real widgets: generating, rating, accepting and discarding.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "ModalDriver.h"
#include "QtTestBase.h"
#include "ui/ActionButton.h"
#include "ui/PasswdGen.h"

namespace {

struct TClassCount {
  int Special = 0, Upper = 0, Lower = 0, Digits = 0;
};

TClassCount CountClasses(const QString& Text) {
  TClassCount Count;
  for (QChar C : Text) {
    const char16_t U = C.unicode();
    if (U >= u'A' && U <= u'Z')
      ++Count.Upper;
    else if (U >= u'a' && U <= u'z')
      ++Count.Lower;
    else if (U >= u'0' && U <= u'9')
      ++Count.Digits;
    else if (U > 32 && U < 127 && U != u'\'')
      ++Count.Special;
  }
  return Count;
}

bool HasEqualNeighbours(const QString& Text) {
  for (qsizetype I = 1; I < Text.size(); ++I)
    if (Text[I] == Text[I - 1]) return true;
  return false;
}

void SetChecked(QCheckBox* Box, bool Checked) {
  if (Box->isChecked() == Checked) return;
  Box->setFocus();
  QTest::keyClick(Box, Qt::Key_Space);
}

void TypeLength(QSpinBox* Spin, int Length) {
  Spin->setFocus();
  QTest::keyClick(Spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Spin, QString::number(Length));
  QTest::keyClick(Spin, Qt::Key_Return);
}

// Replaces the edit text the way a user does: select all, type, Enter.
void TypePassword(QLineEdit* Edit, const QString& Text) {
  Edit->setFocus();
  QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
  if (Text.isEmpty()) QTest::keyClick(Edit, Qt::Key_Delete);
  QTest::keyClicks(Edit, Text);
  QTest::keyClick(Edit, Qt::Key_Return);
}

}  // namespace

class TestPasswdGen : public TQtTestBase {
  Q_OBJECT

  std::unique_ptr<TPasswdGenFrm> Open(const QString& Kennwort) {
    auto Dialog =
        std::make_unique<TPasswdGenFrm>(nullptr, "Neues Kennwort generieren", "Kennwort generieren", Kennwort);
    Dialog->show();
    if (!QTest::qWaitForWindowActive(Dialog.get())) QTest::qFail("dialog did not become active", __FILE__, __LINE__);
    return Dialog;
  }

 private slots:
  void OpensWithIncomingPasswordRated() {
    auto Dialog = Open("AB12CD");
    QCOMPARE(Dialog->windowTitle(), QString("Neues Kennwort generieren"));
    QCOMPARE(Dialog->LabelTitl->text(), QString("Kennwort generieren"));
    QCOMPARE(Dialog->EditKennwort->text(), QString("AB12CD"));
    QCOMPARE(Dialog->ProgressBarSecure->value(), 33);  // 6 * 3300 div 600
    QCOMPARE(Dialog->LabelSecure->text(), QString("Mittelmäßig"));
    QVERIFY(Dialog->LabelStatus->text().isEmpty());
    QVERIFY(!Dialog->ButtonOK->isEnabled());
    QVERIFY(Dialog->ButtonCancel->isEnabled());
    QCOMPARE(QApplication::focusWidget(), Dialog->EditKennwort);
    QCOMPARE(Dialog->ButtonNeu->text(), QString("Generiere neu"));
    QCOMPARE(Dialog->ButtonOK->text(), QString("Übernehmen"));
    QCOMPARE(Dialog->ButtonCancel->text(), QString("Abbrechen"));
    QVERIFY(!Dialog->ButtonOK->Image()->pixmap().isNull());
  }

  // "Übernehmen" and "Abbrechen" stand 6 pixels apart, as the main window's buttons do.
  void ButtonsAreSpacedLikeTheMainWindows() {
    auto Dialog = Open("");
    QCOMPARE(Dialog->ButtonOK->height(), 30);
    QCOMPARE(Dialog->ButtonCancel->x() - (Dialog->ButtonOK->x() + Dialog->ButtonOK->width()), 6);
    QCOMPARE(Dialog->ButtonOK->y(), Dialog->ButtonCancel->y());
  }

  void OpensEmptyWithDesignRating() {
    auto Dialog = Open("");
    QCOMPARE(Dialog->ProgressBarSecure->value(), 0);
    QCOMPARE(Dialog->LabelSecure->text(), QString("Sehr unsicher"));
    QVERIFY(!Dialog->ButtonOK->isEnabled());
  }

  void GeneratesWithTheChosenLengthAndClasses_data() {
    QTest::addColumn<int>("Length");
    QTest::addColumn<bool>("Digits");
    QTest::addColumn<bool>("Upper");
    QTest::addColumn<bool>("Lower");
    QTest::addColumn<bool>("Special");
    QTest::addColumn<int>("Score");
    QTest::addColumn<QString>("Rating");
    QTest::newRow("defaults") << 6 << true << true << false << false << 33 << "Mittelmäßig";
    QTest::newRow("lower only") << 8 << false << false << true << false << 15 << "Sehr unsicher";
    QTest::newRow("digits only, longest") << 32 << true << false << false << false << 60 << "Sicher";
    QTest::newRow("both letter cases") << 10 << false << true << true << false << 55 << "Sicher";
    QTest::newRow("three classes") << 9 << true << false << true << true << 58 << "Sicher";
    QTest::newRow("all four, shortest") << 6 << true << true << true << true << 45 << "Mittelmäßig";
    QTest::newRow("all four, capped") << 14 << true << true << true << true << 100 << "Sehr sicher";
  }

  void GeneratesWithTheChosenLengthAndClasses() {
    QFETCH(int, Length);
    QFETCH(bool, Digits);
    QFETCH(bool, Upper);
    QFETCH(bool, Lower);
    QFETCH(bool, Special);
    QFETCH(int, Score);
    QFETCH(QString, Rating);
    auto Dialog = Open("AB12CD");
    TypeLength(Dialog->SpinBoxLength, Length);
    SetChecked(Dialog->CheckBoxNumbr, Digits);
    SetChecked(Dialog->CheckBoxUpper, Upper);
    SetChecked(Dialog->CheckBoxLower, Lower);
    SetChecked(Dialog->CheckBoxSpeci, Special);
    QTest::mouseClick(Dialog->ButtonNeu, Qt::LeftButton);

    const QString Password = Dialog->EditKennwort->text();
    QCOMPARE(Password.size(), Length);
    const TClassCount Count = CountClasses(Password);
    QCOMPARE(Count.Digits > 0, Digits);
    QCOMPARE(Count.Upper > 0, Upper);
    QCOMPARE(Count.Lower > 0, Lower);
    QCOMPARE(Count.Special > 0, Special);
    QCOMPARE(Count.Digits + Count.Upper + Count.Lower + Count.Special, Length);
    QVERIFY2(!HasEqualNeighbours(Password), qPrintable(Password));
    QCOMPARE(Dialog->ProgressBarSecure->value(), Score);
    QCOMPARE(Dialog->LabelSecure->text(), Rating);
    QVERIFY(Dialog->ButtonOK->isEnabled());
  }

  void GeneratingWithNoClassEmptiesThePassword() {
    auto Dialog = Open("AB12CD");
    SetChecked(Dialog->CheckBoxNumbr, false);
    SetChecked(Dialog->CheckBoxUpper, false);
    QTest::mouseClick(Dialog->ButtonNeu, Qt::LeftButton);
    QVERIFY(Dialog->EditKennwort->text().isEmpty());
    QCOMPARE(Dialog->ProgressBarSecure->value(), 0);
    QVERIFY(Dialog->LabelSecure->text().isEmpty());
    QVERIFY(Dialog->ButtonOK->isEnabled());  // an empty password differs from the incoming one
  }

  void LengthStaysBetween6And32() {
    auto Dialog = Open("");
    QSpinBox* Spin = Dialog->SpinBoxLength;
    Spin->setFocus();
    QTest::keyClick(Spin, Qt::Key_Down);
    QCOMPARE(Spin->value(), 6);
    for (int I = 0; I < 40; ++I) QTest::keyClick(Spin, Qt::Key_Up);
    QCOMPARE(Spin->value(), 32);
    TypeLength(Spin, 40);  // the spin box refuses what lies outside its range
    QVERIFY(Spin->value() >= 6 && Spin->value() <= 32);
    QTest::mouseClick(Dialog->ButtonNeu, Qt::LeftButton);
    QVERIFY(Dialog->EditKennwort->text().size() >= 6 && Dialog->EditKennwort->text().size() <= 32);
  }

  void AcceptIsEnabledOnlyForADifferentTrimmedText_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<bool>("Enabled");
    QTest::newRow("same again") << "AB12CD" << false;
    QTest::newRow("blanks around") << "  AB12CD  " << false;
    QTest::newRow("other case") << "ab12cd" << true;
    QTest::newRow("one more character") << "AB12CDE" << true;
    QTest::newRow("empty") << "" << true;
  }

  void AcceptIsEnabledOnlyForADifferentTrimmedText() {
    QFETCH(QString, Typed);
    QFETCH(bool, Enabled);
    auto Dialog = Open("AB12CD");
    TypePassword(Dialog->EditKennwort, "changed");
    QVERIFY(Dialog->ButtonOK->isEnabled());
    TypePassword(Dialog->EditKennwort, Typed);
    QCOMPARE(Dialog->ButtonOK->isEnabled(), Enabled);
  }

  void RatingFollowsACompletedEdit() {
    auto Dialog = Open("AB12CD");
    Dialog->EditKennwort->setFocus();
    QTest::keyClick(Dialog->EditKennwort, Qt::Key_End);
    QTest::keyClicks(Dialog->EditKennwort, "ef!");
    QCOMPARE(Dialog->ProgressBarSecure->value(), 33);  // not yet completed
    QTest::keyClick(Dialog->EditKennwort, Qt::Key_Return);
    QCOMPARE(Dialog->ProgressBarSecure->value(), 67);  // nine characters of four classes: 9 * 4500 div 600
    QCOMPARE(Dialog->LabelSecure->text(), QString("Sicher"));
  }

  void EnterMovesTheFocus() {
    auto Dialog = Open("AB12CD");
    QTest::keyClick(Dialog->EditKennwort, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Dialog->SpinBoxLength);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Dialog->CheckBoxNumbr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Dialog->SpinBoxLength);
    QVERIFY(Dialog->isVisible());  // Enter pressed no button
  }

  // ExecutePasswdGen with the dialog answered by the user, as the main window calls it.
  void ResultPaths_data() {
    QTest::addColumn<QString>("Answer");
    QTest::addColumn<bool>("Result");
    QTest::addColumn<QString>("Password");
    QTest::addColumn<int>("Score");
    QTest::newRow("accept keeps the blanks") << "accept" << true << "  neu1  " << 22;
    QTest::newRow("Abbrechen empties") << "cancel" << false << "" << 0;
    QTest::newRow("Escape is Abbrechen") << "escape" << false << "" << 0;
    QTest::newRow("close button keeps the password") << "close" << false << "AB12CD" << 0;
  }

  void ResultPaths() {
    QFETCH(QString, Answer);
    QFETCH(bool, Result);
    QFETCH(QString, Password);
    QFETCH(int, Score);
    WhenModalShown([Answer](QWidget* Modal) {
      auto* Dialog = qobject_cast<TPasswdGenFrm*>(Modal);
      QVERIFY(Dialog);
      TypePassword(Dialog->EditKennwort, "  neu1  ");
      if (Answer == "accept")
        QTest::mouseClick(Dialog->ButtonOK, Qt::LeftButton);
      else if (Answer == "cancel")
        QTest::mouseClick(Dialog->ButtonCancel, Qt::LeftButton);
      else if (Answer == "escape")
        QTest::keyClick(Dialog, Qt::Key_Escape);
      else
        Dialog->close();
    });
    QString Kennwort = "AB12CD";
    int Secure = -1;
    QCOMPARE(ExecutePasswdGen("Neues Kennwort generieren", "Kennwort generieren", Kennwort, Secure), Result);
    QCOMPARE(Kennwort, Password);
    QCOMPARE(Secure, Score);
  }
};

QTEST_MAIN(TestPasswdGen)
#include "test_passwd_gen.moc"
