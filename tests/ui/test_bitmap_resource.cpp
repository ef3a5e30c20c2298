// Every picture the windows load is a readable PNG of the size the layout expects.
#include <QTest>
#include <stdexcept>

#include "QtTestBase.h"
#include "ui/BitmapResource.h"

class TestBitmapResource : public TQtTestBase {
  Q_OBJECT

 private slots:
  // Qt runs LoadsEveryPicture once for each row added here, because of the _data suffix.
  void LoadsEveryPicture_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QSize>("Size");
    for (const char* Name : {"NEW_24", "COPY_24", "WARNING_24", "CHECKED_24", "CRYPT_24", "DECRYPT_24", "REFRESH_24",
                             "OK_24", "CANCEL_24"})
      QTest::newRow(Name) << QString(Name) << QSize(24, 24);
    QTest::newRow("KEY_48") << QString("KEY_48") << QSize(48, 48);
    QTest::newRow("LOGO") << QString("LOGO") << QSize(218, 87);
  }

  void LoadsEveryPicture() {
    QFETCH(QString, Name);
    QPixmap Bitmap;
    LoadBitmapFromResource(Bitmap, Name.toStdString());
    // QTEST takes the expected value from the current row, e.g. 24 by 24 for NEW_24 and 218 by 87
    // for LOGO.
    QTEST(Bitmap.size(), "Size");
    QVERIFY(Bitmap.hasAlphaChannel());
  }

  void UnknownNameThrows() {
    QPixmap Bitmap;
    // A near miss of NEW_24: the lookup must throw and leave the pixmap null.
    QVERIFY_THROWS_EXCEPTION(std::exception, LoadBitmapFromResource(Bitmap, "NEW_32"));
    QVERIFY(Bitmap.isNull());
  }
};

QTEST_MAIN(TestBitmapResource)
#include "test_bitmap_resource.moc"
