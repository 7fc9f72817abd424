// A vector file whose arrows all have length zero was not read right: the warning is shown
// and the project is closed once the redraw has unwound.
#include "test_viewstate_fixture.h"

using namespace fixture;

class TestVectorCloser : public QObject {
  Q_OBJECT
 private slots:
  void allZeroVectorsCloseTheProject() {
    TNami_Main_Form main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    loadSquareProject();
    ProjectFileName = path("square.NMI");
    Vector_File_Name[2] = path("zero.v");
    Vector_File_Number = 2;
    OpenGridWindow(Grid_File_Name);
    QCOMPARE(info_number_max, 1);

    MessageRecorder messages;
    messages.answerNext(MessageResult::Ok);  // the arrow plot's warning
    OpenVectorWindow(Vector_File_Name[2]);
    QCOMPARE(messages.texts().value(0),
             QStringLiteral("ファイルが正しく読み込めていないぞ！プロジェクトを作り直して下さい｡"));
    // The windows are still there while the redraw that warned is on the stack.
    QCOMPARE(info_number_max, 2);
    QTRY_COMPARE(info_number_max, 0);
    flushDeletes();
    QVERIFY(main.MdiArea->subWindowList().isEmpty());
    QVERIFY(ProjectFileName.isEmpty());
    QCOMPARE(Vector_File_Number, 0);
  }
};

QTEST_MAIN(TestVectorCloser)
#include "test_vector_closer.moc"
