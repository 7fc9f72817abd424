// The help window over the installed pages: where the pages are found, the contents, the
// keyword index, the full-text search, and the pages' own links.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

#include "platform/helpwindow.h"

namespace {
// NAMI_SOURCE_DIR has to expand to a string literal, because it is joined to the literal after it
// at compile time.
const QString kSourcePages = QStringLiteral(NAMI_SOURCE_DIR "/docs/help");

// Gives bare file names sorted by name, so the lists of two folders can be compared directly, and
// a resource folder such as ":/help" works like one on disk. A folder that does not exist gives an
// empty list.
QStringList pageFiles(const QString &folder) {
  return QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// A file that cannot be opened reads as an empty string. In pagesHangTogether() such a page then
// fails the charset check instead of passing as a page without links.
QString readText(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Returns the first HelpWindow among the top-level widgets, or null. The answer is only clear
// while a single help window exists, so the other tests keep theirs as locals that are gone when
// they end.
HelpWindow *sharedHelpWindow() {
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (auto *help = qobject_cast<HelpWindow *>(widget)) return help;
  return nullptr;
}
}  // namespace

// Tests of the window's parts build their own HelpWindow on kSourcePages, while the last two go
// through the ShowHelp functions. A test that clicks or types shows its window first, so that the
// widgets are laid out and item rectangles are real.
class TestHelpWindow : public QObject {
  Q_OBJECT

 private slots:
  void pagesAreFoundAndBuiltIn() {
    // canonicalPath() resolves links and "..", so two spellings of one folder compare equal. It is
    // empty for a missing folder, and two missing folders would match too; the check for
    // index.html below rules that out.
    QCOMPARE(QDir(HelpFolder()).canonicalPath(), QDir(kSourcePages).canonicalPath());
    const QStringList files = pageFiles(kSourcePages);
    QVERIFY(files.contains("index.html"));
    // The copy built into the program holds the same pages.
    QCOMPARE(pageFiles(QStringLiteral(":/help")), files);
    HelpWindow builtIn(nullptr, QStringLiteral(":/help"));
    QCOMPARE(int(builtIn.pages().size()), files.size());
    QCOMPARE(builtIn.currentPage(), QString("index.html"));
    // currentPage() only gives a name; the heading in the browser's text shows that the page's
    // content was loaded from the resource.
    QVERIFY(builtIn.Browser->toPlainText().contains(QStringLiteral("目次")));
  }

  // Every page is listed on the contents page, has a title and keywords, and every link
  // between pages leads to a page that exists.
  void pagesHangTogether() {
    HelpWindow window(nullptr, kSourcePages);
    const QStringList files = pageFiles(kSourcePages);
    // contentsOrder() leaves out index.html, the contents page itself, so it is added before
    // comparing. Both lists are sorted because reading order differs from name order. Comparing
    // whole lists also catches a page listed twice, which a lookup for each file would miss.
    QStringList listed = window.contentsOrder();
    listed.prepend("index.html");
    QStringList sortedListed = listed;
    sortedListed.sort();
    QStringList sortedFiles = files;
    sortedFiles.sort();
    QCOMPARE(sortedListed, sortedFiles);
    QCOMPARE(window.ContentsTree->topLevelItemCount(), files.size());
    // Captures the target up to the closing quote: href="follow.html" gives follow.html. A target
    // that is only a fragment, such as "#top", does not match and is not looked up as a file.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)\""));
    for (const HelpPage &page : window.pages()) {
      QVERIFY2(!page.title.isEmpty(), qPrintable(page.file));
      QVERIFY2(!page.keywords.isEmpty(), qPrintable(page.file));
      const QString html = readText(kSourcePages + '/' + page.file);
      QVERIFY2(html.contains("charset=\"utf-8\""), qPrintable(page.file));
      for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        QVERIFY2(QFileInfo::exists(kSourcePages + '/' + target),
                 qPrintable(page.file + " -> " + target));
      }
    }
  }

  void fullTextSearch_data() {
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("expectedFirst");
    QTest::addColumn<QStringList>("alsoFound");
    QTest::newRow("one word") << "鏃の開き"
                              << "settings.html" << QStringList{};
    QTest::newRow("several words, all required") << "追尾開始 ビットマップ"
                                                 << "follow.html" << QStringList{};
    QTest::newRow("letter case ignored") << "ngraph"
                                         << "gra.html" << QStringList{};
    // With expectedFirst empty and alsoFound filled, the pages must be among the results but their
    // order is left open.
    QTest::newRow("found on several pages") << "ドライブの準備ができていません"
                                            << "" << QStringList{"project.html", "messages.html"};
    QTest::newRow("no such text") << "存在しない語句XYZ"
                                  << "" << QStringList{};
  }
  void fullTextSearch() {
    QFETCH(QString, words);
    QFETCH(QString, expectedFirst);
    QFETCH(QStringList, alsoFound);
    HelpWindow window(nullptr, kSourcePages);
    const QStringList found = window.search(words);
    // value(0) gives an empty string when nothing was found, so the comparison fails cleanly
    // instead of reading past the end of the list.
    if (!expectedFirst.isEmpty()) QCOMPARE(found.value(0), expectedFirst);
    for (const QString &file : alsoFound) QVERIFY2(found.contains(file), qPrintable(file));
    // Both expectations empty means that the row must find nothing at all.
    if (expectedFirst.isEmpty() && alsoFound.isEmpty()) QVERIFY(found.isEmpty());
    // Every page found holds every word.
    for (const QString &file : found)
      for (const QString &word : words.split(' '))
        QVERIFY(readText(kSourcePages + '/' + file).contains(word, Qt::CaseInsensitive));
  }

  void searchTabOpensThePageFound() {
    HelpWindow window(nullptr, kSourcePages);
    window.show();
    // Tab 2 is the full-text search; the other tests find the contents at 0 and the keyword index
    // at 1.
    window.Tabs->setCurrentIndex(2);
    window.SearchEdit->setText(QStringLiteral("連番画像の保存先"));  // typed (not Latin-1)
    QTest::mouseClick(window.SearchButton, Qt::LeftButton);
    QVERIFY(window.SearchResults->count() >= 1);
    // A result row shows the page's title, not its file name.
    QCOMPARE(window.SearchResults->item(0)->text(), QString("シーケンシャル変換"));
    QListWidgetItem *first = window.SearchResults->item(0);
    // An item view receives its mouse events on the viewport, and visualItemRect() is in viewport
    // coordinates.
    QTest::mouseClick(window.SearchResults->viewport(), Qt::LeftButton, {},
                      window.SearchResults->visualItemRect(first).center());
    QCOMPARE(window.currentPage(), QString("sequential.html"));
    // Opening a result also selects the words searched for in the page.
    QCOMPARE(window.Browser->textCursor().selectedText(), QString("連番画像の保存先"));

    window.SearchEdit->setText(QStringLiteral("存在しない語句XYZ"));
    QTest::keyClick(window.SearchEdit, Qt::Key_Return);
    // A search without hits still leaves one row, the message, so a count of 1 does not by itself
    // mean that a page was found.
    QCOMPARE(window.SearchResults->count(), 1);
    QCOMPARE(window.SearchResults->item(0)->text(), QString("該当するページはありません"));
  }

  void keywordIndex_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("firstKeyword");
    QTest::addColumn<QString>("page");
    QTest::newRow("follow mode") << "ファイル追尾"
                                 << "ファイル追尾モード"
                                 << "follow.html";
    QTest::newRow("letter case ignored") << "xgridstep"
                                         << "XGridStep"
                                         << "mainwindow.html";
    QTest::newRow("prefix of a longer keyword") << "縦横比の"
                                                << "縦横比の変更"
                                                << "settings.html";
    // The typed text stands in the middle of the keyword, so matching only the start of keywords
    // would leave the list without it.
    QTest::newRow("contained, not leading") << "GrayScale"
                                            << "Color/GrayScaleの切り替え"
                                            << "views.html";
  }
  void keywordIndex() {
    QFETCH(QString, typed);
    QFETCH(QString, firstKeyword);
    QFETCH(QString, page);
    HelpWindow window(nullptr, kSourcePages);
    window.show();
    window.showTopicSearch();
    QCOMPARE(window.Tabs->currentIndex(), 1);
    window.KeywordEdit->setText(typed);  // typed (not Latin-1)
    QVERIFY(window.KeywordList->count() >= 1);
    // The row need only begin with the keyword, so it may carry more text after it.
    QVERIFY2(window.KeywordList->item(0)->text().startsWith(firstKeyword),
             qPrintable(window.KeywordList->item(0)->text()));
    // A keyword can belong to several pages and the expected one need not be the first, so it is
    // looked for among all of them. The page that Enter opens is compared with the file name kept
    // in the first row's UserRole.
    QVERIFY(window.pagesForKeyword(firstKeyword).contains(page));
    // Enter opens the first page listed for the first keyword shown.
    QTest::keyClick(window.KeywordEdit, Qt::Key_Return);
    QCOMPARE(window.currentPage(), window.KeywordList->item(0)->data(Qt::UserRole).toString());
    QVERIFY(window.pagesForKeyword(firstKeyword).contains(window.currentPage()));
  }

  void contentsListOpensPages() {
    HelpWindow window(nullptr, kSourcePages);
    window.show();
    QTreeWidgetItem *item = window.ContentsTree->topLevelItem(2);
    QVERIFY(item);
    QTest::mouseClick(window.ContentsTree->viewport(), Qt::LeftButton, {},
                      window.ContentsTree->visualItemRect(item).center());
    // Tree item 2 is entry 1 of contentsOrder(), because the tree also has an item for index.html
    // and the list does not.
    QCOMPARE(window.currentPage(), window.contentsOrder().value(1));
    // Links inside the pages are followed in the window itself.
    window.showPage("index.html");
    // Setting the source stands in for a click on a link. The relative address is resolved against
    // the page shown, hence the return to index.html first, and currentPage() has to follow the
    // browser.
    window.Browser->setSource(QUrl("project.html"));
    QCOMPARE(window.currentPage(), QString("project.html"));
    QVERIFY(window.Browser->toPlainText().contains(QStringLiteral("ファイルの追加と削除")));
  }

  void commandsShowOneSharedWindow() {
    ShowHelpContents(nullptr);
    HelpWindow *help = sharedHelpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->currentPage(), QString("index.html"));
    QCOMPARE(help->Tabs->currentIndex(), 0);
    ShowHelpTopicSearch(nullptr);
    // The same pointer is expected: the second command switches the tab of the window already open
    // instead of making another.
    QCOMPARE(sharedHelpWindow(), help);
    QCOMPARE(help->Tabs->currentIndex(), 1);
    ShowHelpPage(nullptr, QStringLiteral("keys.html"));
    QCOMPARE(help->currentPage(), QString("keys.html"));
    help->close();
  }

  void modalDialogGetsItsOwnWindow() {
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // A modal dialog blocks input to windows outside its own children, so a shared help window
    // could not be used while it is open. Help asked for from such a dialog is therefore a child
    // of it, and is deleted with it.
    ShowHelpPage(&dialog, QStringLiteral("project.html"));
    auto *own = dialog.findChild<HelpWindow *>();
    QVERIFY(own);
    // Although the dialog is its parent, the help must be a window of its own and not a widget
    // placed inside the dialog.
    QVERIFY(own->isWindow());
    QVERIFY(own->isVisible());
    QCOMPARE(own->currentPage(), QString("project.html"));
  }
};

QTEST_MAIN(TestHelpWindow)
#include "test_helpwindow.moc"
