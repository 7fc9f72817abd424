// The folder tree of the file browser keeps the folder shown in view while the file system
// fills it in; a browser set to stop once the user moves about in the tree leaves it alone.
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWidget>
#include <QtTest>

#include "project/file_browser.h"

class TestFileBrowser : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString deepest_;

  // Whether the row of the folder shown is within the tree's height (deep folders may stand
  // right of a narrow tree; that is the horizontal scroll bar's business).
  static bool shown(const QTreeView *tree) {
    const QRect row = tree->visualRect(tree->currentIndex());
    return row.isValid() && row.bottom() >= 0 && row.top() < tree->viewport()->height();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Many folders side by side, so that the last one is far below the first in the tree.
    const QString top = QDir(dir_.path()).canonicalPath();
    for (int k = 0; k < 80; ++k)
      QVERIFY(QDir(top).mkdir(QStringLiteral("d%1").arg(k, 2, 10, QChar('0'))));
    deepest_ = top + QStringLiteral("/d79");
  }

  void folderKeptInView_data() {
    QTest::addColumn<bool>("followUntilTouched");
    QTest::addColumn<bool>("touched");
    QTest::addColumn<bool>("inView");
    QTest::newRow("always following, untouched") << false << false << true;
    QTest::newRow("always following, touched") << false << true << true;
    QTest::newRow("following until touched, untouched") << true << false << true;
    QTest::newRow("following until touched, touched") << true << true << false;
  }
  void folderKeptInView() {
    QFETCH(bool, followUntilTouched);
    QFETCH(bool, touched);
    QFETCH(bool, inView);
    QWidget dialog;
    FileBrowser browser(&dialog,
                        {{FileKind::Grid, FileKind::Vector, FileKind::Scalar, FileKind::Other},
                         followUntilTouched});
    auto *grid = new QGridLayout(&dialog);
    browser.placeIn(grid, 1);
    dialog.resize(500, 260);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy moved(&browser, &FileBrowser::directoryChanged);
    browser.start(deepest_);
    QCOMPARE(browser.directory(), deepest_);
    QCOMPARE(moved.count(), 1);
    QTreeView *tree = browser.DirectoryListBox1;
    auto *model = qobject_cast<QFileSystemModel *>(tree->model());
    QVERIFY(model);
    // All 80 folders are listed, and the last of them is brought into view.
    QTRY_COMPARE(model->rowCount(tree->currentIndex().parent()), 80);
    QTRY_VERIFY(shown(tree));
    QTest::qWait(200);  // what the listing still has queued (sorting, bringing into view) runs

    // Scrolled away: by the user (a key in the tree that moves nothing), or not at all.
    if (touched) QTest::keyClick(tree, Qt::Key_Shift);
    tree->verticalScrollBar()->setValue(0);
    QVERIFY(!shown(tree));
    // More of the tree arrives from the file system.
    emit model->directoryLoaded(QFileInfo(deepest_).path());
    QTest::qWait(50);
    QCOMPARE(shown(tree), inView);
    QCOMPARE(browser.directory(), deepest_);
  }
};

QTEST_MAIN(TestFileBrowser)
#include "test_file_browser.moc"
