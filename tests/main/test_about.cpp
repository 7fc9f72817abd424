// The about box: its texts, its look and its one button.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "main/aboutwindow.h"

class TestAbout : public QObject {
  Q_OBJECT

 private slots:
  void textsAndLook() {
    TAboutWindow about;
    QCOMPARE(about.VersionEdit->text(), QString("Version 1.1β5 (1997/10/1)"));
    const QList<QLineEdit *> lines = {about.VersionEdit, about.CreditEdit1, about.CreditEdit2,
                                      about.CreditEdit3};
    for (QLineEdit *line : lines) QVERIFY(line->isReadOnly());
    QVERIFY(about.CreditEdit1->text().contains(QStringLiteral("Nami 開発チーム")));
    QCOMPARE(about.size(), QSize(431, 419));
    // Equal minimum and maximum sizes leave the user no room to resize the box.
    QCOMPARE(about.minimumSize(), about.maximumSize());  // not sizeable
    QCOMPARE(about.palette().color(QPalette::Window), QColor(0, 128, 128));
    QVERIFY(about.isModal());
  }

  void pictureIsDrawn() {
    TAboutWindow about;
    about.show();
    const QImage picture = about.PicturePanel->grab().toImage();
    QVERIFY(!picture.isNull());
    // Dark sky at the top, lighter waves at the bottom, white lettering between.
    const QColor sky = picture.pixelColor(2, 2);
    const QColor sea = picture.pixelColor(2, picture.height() - 3);
    QVERIFY(sky.lightness() < 80);
    // Lightness runs from 0 to 255. With a sky of 50, for example, the sea must reach at least
    // 111.
    QVERIFY(sea.lightness() > sky.lightness() + 60);
    bool lettering = false;
    // Stops at the first pure white pixel in rows 20 to 109; blended edge pixels of a letter do
    // not count.
    for (int x = 0; x < picture.width() && !lettering; ++x)
      for (int y = 20; y < 110 && !lettering; ++y)
        lettering = picture.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY(lettering);
  }

  void okCloses() {
    TAboutWindow about;
    QSignalSpy accepted(&about, &QDialog::accepted);
    // Queued before exec(), which blocks in its own event loop; the timer fires inside that loop
    // and clicks the button. Clicking after exec() would be too late, as nothing would have closed
    // the box.
    QTimer::singleShot(0, &about, [&about] { QTest::mouseClick(about.OKButton, Qt::LeftButton); });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
    QCOMPARE(accepted.count(), 1);
  }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestAbout)
#include "test_about.moc"
