// A vector file whose velocities are all 0 (a solver starting from rest) is data: its window
// opens and shows the frame and outline without arrows, the status bar says so, no box asks
// anything and the project stays open.
#include "test_viewstate_fixture.h"

using namespace fixture;

class TestVectorAtRest : public QObject {
  Q_OBJECT
 private slots:
  void fieldAtRestKeepsTheProject() {
    TNami_Main_Form main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    loadSquareProject();
    ProjectFileName = path("square.NMI");
    Vector_File_Name[2] = path("zero.v");
    Vector_File_Number = 2;
    OpenGridWindow(Grid_File_Name);
    const QImage grid = ActivePlotWindow()->Image1->picture().copy();

    MessageRecorder messages;
    OpenVectorWindow(Vector_File_Name[2]);
    QCoreApplication::processEvents();
    flushDeletes();
    QVERIFY2(messages.empty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(info_number_max, 2);
    QCOMPARE(main.MdiArea->subWindowList().size(), 2);
    QCOMPARE(ProjectFileName, path("square.NMI"));
    QCOMPARE(Vector_File_Number, 2);
    QCOMPARE(Host().statusText(kStatusNoticeEdit), QStringLiteral("速度がすべて0です"));
    QVERIFY(main.DrawingNotice_Edit->isVisible());

    // Frame and outline only: the picture is white but for the outline, which the grid
    // window draws in the same places.
    const QImage atRest = ActivePlotWindow()->Image1->picture();
    QCOMPARE(atRest.size(), grid.size());
    int black = 0;
    for (int y = 0; y < atRest.height(); ++y)
      for (int x = 0; x < atRest.width(); ++x)
        if (atRest.pixel(x, y) != qRgb(255, 255, 255)) {
          QCOMPARE(grid.pixel(x, y), atRest.pixel(x, y));
          ++black;
        }
    QVERIFY(black > 0);
  }
};

QTEST_MAIN(TestVectorAtRest)
#include "test_vector_at_rest.moc"
