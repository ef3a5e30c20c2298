// The window program's command line: help and version on the terminal, else the file to open.
#include <QTest>

#include "QtTestBase.h"
#include "ui/StartArguments.h"

// Lets the vector pass through Qt's meta-type system, which addColumn and QFETCH rely on.
Q_DECLARE_METATYPE(std::vector<std::string>)

class TestStartArguments : public TQtTestBase {
  Q_OBJECT

 private slots:
  // QtTest finds this by its name and runs readsTheCommandLine once per row. Each row must give
  // its values in the order and with the types of the columns, hence the plain true, -1 and
  // QStringList().
  void readsTheCommandLine_data() {
    QTest::addColumn<std::vector<std::string>>("Arguments");
    QTest::addColumn<bool>("ToolkitOptionsRemoved");
    QTest::addColumn<int>("ExitCode");  // -1: the window starts
    // Compared as a beginning only, so a row need not repeat the whole help or error text.
    QTest::addColumn<QString>("Output");
    QTest::addColumn<QStringList>("FileNames");
    using V = std::vector<std::string>;
    QTest::newRow("nothing") << V{"sealwise"} << true << -1 << "" << QStringList();
    QTest::newRow("a file") << V{"sealwise", "Brief.txt"} << true << -1 << "" << QStringList{"Brief.txt"};
    // Once a file name has come, a later argument with a leading dash is a name too and no unknown
    // option.
    QTest::newRow("several files, the later ones taken as names")
        << V{"sealwise", "Brief.txt", "zweite.txt", "-dritte.txt"} << true << -1 << ""
        << QStringList{"Brief.txt", "zweite.txt", "-dritte.txt"};
    QTest::newRow("a file after --") << V{"sealwise", "--", "-Brief.txt"} << true << -1 << ""
                                     << QStringList{"-Brief.txt"};
    QTest::newRow("version") << V{"sealwise", "--version"} << false << 0 << "sealwise 1.0.0\n" << QStringList();
    QTest::newRow("help among toolkit options")
        << V{"sealwise", "-platform", "xcb", "-h"} << false << 0 << "Usage: sealwise [FILE]" << QStringList();
    // With ToolkitOptionsRemoved false, -platform and its value are neither an error nor a file
    // name.
    QTest::newRow("toolkit options wait") << V{"sealwise", "-platform", "xcb"} << false << -1 << "" << QStringList();
    // The byte FC never occurs in UTF-8, so the name is refused with exit code 1; the expected
    // text ends before that byte.
    QTest::newRow("a name that is not UTF-8")
        << V{"sealwise", "--", "Gr\xFC\xDF!.txt"} << true << 1 << "sealwise: file name 'Gr" << QStringList();
    // A bad option ends with 2, unlike the 1 of a bad name, and the file after it is not taken.
    QTest::newRow("unknown option") << V{"sealwise", "--verbose", "Brief.txt"} << true << 2
                                    << "sealwise: unknown option --verbose" << QStringList();
  }
  void readsTheCommandLine() {
    QFETCH(std::vector<std::string>, Arguments);
    QFETCH(bool, ToolkitOptionsRemoved);
    QFETCH(int, ExitCode);
    QFETCH(QString, Output);
    QFETCH(QStringList, FileNames);
    const TStartRequest Request = ReadStartArguments(Arguments, ToolkitOptionsRemoved);
    // A request without an exit code becomes the -1 of the table.
    QCOMPARE(Request.ExitCode.value_or(-1), ExitCode);
    QVERIFY2(QString::fromStdString(Request.Output).startsWith(Output), Request.Output.c_str());
    QStringList Names;
    for (const std::string& Name : Request.FileNames) Names << QString::fromStdString(Name);
    QCOMPARE(Names, FileNames);
  }
};

// The parser needs no window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestStartArguments)
#include "test_start_arguments.moc"
