/*
 * Locates the folder of help pages, reads its HTML files once when a window is constructed, and
 * answers contents, keyword and full-text lookups from the tables kept in memory. The Show
 * functions pick a window, move it to the wanted page or tab and then bring it to the front. Rows
 * of the tree and the lists carry a page's file name as item data, and opening one goes through
 * showPage, which gives the browser a URL built from the folder and that name. The tables must be
 * filled before the tree and the keyword list are built from them.
 */
#include "platform/helpwindow.h"

#include <QApplication>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kContentsPage = QStringLiteral("index.html");
// A row without a file name under this role opens nothing, see openListedPage.
constexpr int kPageRole = Qt::UserRole;

// A folder counts only when it has the contents page, so HelpFolder passes over an empty or
// partial one.
bool holdsPages(const QString &folder) {
  return QFileInfo::exists(folder + QLatin1Char('/') + kContentsPage);
}

// A file that can't be opened gives an empty string, so its page still enters the index, with no
// title, keywords or text. The bytes are read as UTF-8 whatever charset the page declares.
QString readPage(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QString firstMatch(const QString &html, const QRegularExpression &pattern) {
  const QRegularExpressionMatch match = pattern.match(html);
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The browser reads built-in pages through qrc URLs: ":/help" and "index.html" become
// "qrc:/help/index.html". Other paths become file URLs.
QUrl urlOf(const QString &folder, const QString &file) {
  const QString path = folder + QLatin1Char('/') + file;
  if (path.startsWith(QLatin1Char(':'))) return QUrl(QStringLiteral("qrc") + path);
  return QUrl::fromLocalFile(path);
}

// Overlapping hits count separately: "aa" occurs twice in "aaa".
int occurrences(const QString &text, const QString &word) {
  return text.count(word, Qt::CaseInsensitive);
}

// The window shared by the whole program, unless a modal dialog asks for help: a window of
// the program's own would be blocked by the dialog, so the dialog gets one of its own.
// The help window of the main window and the non-modal windows, made when first asked for.
QPointer<HelpWindow> &sharedWindow() {
  // The QPointer turns null when the window is deleted, so the next request makes a new one
  // instead of using a dangling pointer.
  static QPointer<HelpWindow> shared;
  return shared;
}

HelpWindow *helpWindowFor(QWidget *parent) {
  QPointer<HelpWindow> &shared = sharedWindow();
  QWidget *top = parent ? parent->window() : nullptr;
  if (top && top->isModal()) {
    // Looks among the dialog's direct children, so a second request from the same dialog reuses
    // its window. The dialog is the parent and deletes it.
    auto *own = top->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!own) {
      own = new HelpWindow(top);
      // Without this flag a widget with a parent would be laid inside the dialog instead of
      // opening as a window.
      own->setWindowFlag(Qt::Window, true);
      // A dialog that stays on top would hide its own help otherwise.
      own->setWindowFlag(Qt::WindowStaysOnTopHint,
                         top->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    return own;
  }
  if (!shared) {
    shared = new HelpWindow(nullptr);
    // The program ends when its main window closes, whether or not the help is still open.
    shared->setAttribute(Qt::WA_QuitOnClose, false);
  }
  return shared;
}

// show() does nothing for a window that is already visible behind others, hence the raise and the
// activation.
void present(HelpWindow *window) {
  window->show();
  window->raise();
  window->activateWindow();
}
}  // namespace

QString HelpFolder() {
  const QString programDir = QCoreApplication::applicationDirPath();
  const QStringList candidates = {
      programDir + QStringLiteral("/../share/nami/help"),
      programDir + QStringLiteral("/help"),
#ifdef NAMI_HELP_SOURCE_DIR
      QStringLiteral(NAMI_HELP_SOURCE_DIR),
#endif
  };
  // The first candidate with a contents page wins, so the order of the list is the order of
  // preference. cleanPath removes the "..": "/opt/bin/../share/nami/help" becomes
  // "/opt/share/nami/help".
  for (const QString &candidate : candidates)
    if (holdsPages(candidate)) return QDir::cleanPath(candidate);
  return QStringLiteral(":/help");
}

// Asks sharedWindow and not helpWindowFor, which would create a window just to close it.
void CloseSharedHelpWindow() {
  if (HelpWindow *window = sharedWindow()) window->close();
}

void ShowHelpContents(QWidget *parent) {
  HelpWindow *window = helpWindowFor(parent);
  window->showContents();
  present(window);
}

void ShowHelpTopicSearch(QWidget *parent) {
  HelpWindow *window = helpWindowFor(parent);
  window->showTopicSearch();
  present(window);
}

void ShowHelpPage(QWidget *parent, const QString &page) {
  HelpWindow *window = helpWindowFor(parent);
  window->showPage(page);
  present(window);
}

HelpWindow::HelpWindow(QWidget *parent, const QString &folder) : QWidget(parent), folder_(folder) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Nami ヘルプ"));
  resize(900, 640);

  // Widgets made here without a parent get one when they are added to a tab, splitter or layout,
  // and are deleted with the window.
  Tabs = new QTabWidget;
  ContentsTree = new QTreeWidget;
  ContentsTree->setObjectName(QStringLiteral("ContentsTree"));
  ContentsTree->setHeaderHidden(true);
  ContentsTree->setRootIsDecorated(false);
  Tabs->addTab(ContentsTree, QStringLiteral("目次"));

  auto *keywordPage = new QWidget;
  KeywordEdit = new QLineEdit;
  KeywordEdit->setObjectName(QStringLiteral("KeywordEdit"));
  KeywordEdit->setPlaceholderText(QStringLiteral("キーワードを入力"));
  KeywordList = new QListWidget;
  KeywordList->setObjectName(QStringLiteral("KeywordList"));
  auto *keywordLayout = new QVBoxLayout(keywordPage);
  auto *keywordLabel = new QLabel(QStringLiteral("調べたい語句の最初の文字(&W)："));
  keywordLabel->setBuddy(KeywordEdit);
  keywordLayout->addWidget(keywordLabel);
  keywordLayout->addWidget(KeywordEdit);
  keywordLayout->addWidget(KeywordList);
  Tabs->addTab(keywordPage, QStringLiteral("キーワード"));

  auto *searchPage = new QWidget;
  SearchEdit = new QLineEdit;
  SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
  SearchButton = new QPushButton(QStringLiteral("検索(&S)"));
  SearchButton->setObjectName(QStringLiteral("SearchButton"));
  SearchResults = new QListWidget;
  SearchResults->setObjectName(QStringLiteral("SearchResults"));
  auto *searchRow = new QHBoxLayout;
  searchRow->addWidget(SearchEdit);
  searchRow->addWidget(SearchButton);
  auto *searchLayout = new QVBoxLayout(searchPage);
  auto *searchLabel = new QLabel(QStringLiteral("検索する語句(&F)："));
  searchLabel->setBuddy(SearchEdit);
  searchLayout->addWidget(searchLabel);
  searchLayout->addLayout(searchRow);
  searchLayout->addWidget(SearchResults);
  Tabs->addTab(searchPage, QStringLiteral("検索"));

  Browser = new QTextBrowser;
  Browser->setObjectName(QStringLiteral("Browser"));
  Browser->setOpenExternalLinks(false);

  auto *splitter = new QSplitter;
  splitter->addWidget(Tabs);
  splitter->addWidget(Browser);
  // Only the browser has a stretch factor, so it takes the extra width when the window grows. The
  // starting sizes add up to the window's 900 pixels.
  splitter->setStretchFactor(1, 3);
  splitter->setSizes({260, 640});
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter);

  connect(ContentsTree, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem *item) { showPage(item->data(0, kPageRole).toString()); });
  connect(ContentsTree, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem *item) { showPage(item->data(0, kPageRole).toString()); });
  connect(KeywordEdit, &QLineEdit::textChanged, this, &HelpWindow::fillKeywords);
  // Enter opens the top row, which is a keyword beginning with the typed text if there is one.
  connect(KeywordEdit, &QLineEdit::returnPressed, this, [this] {
    if (KeywordList->count() > 0) openListedPage(KeywordList->item(0));
  });
  connect(KeywordList, &QListWidget::itemActivated, this, &HelpWindow::openListedPage);
  connect(KeywordList, &QListWidget::itemClicked, this, &HelpWindow::openListedPage);
  connect(SearchButton, &QPushButton::clicked, this, &HelpWindow::runSearch);
  connect(SearchEdit, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
  connect(SearchResults, &QListWidget::itemActivated, this, &HelpWindow::openListedPage);
  connect(SearchResults, &QListWidget::itemClicked, this, &HelpWindow::openListedPage);

  // loadPages comes first because the next two calls read its tables. The empty filter lists all
  // keywords.
  loadPages();
  fillContents();
  fillKeywords({});
  showContents();
}

void HelpWindow::loadPages() {
  // The lazy match stops at the first closing tag, and the dot also matches line breaks, so a
  // title may run over several lines.
  static const QRegularExpression titlePattern(
      QStringLiteral("<title>(.*?)</title>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  // Matches only with name before content and both in double quotes; a page written otherwise gets
  // no keywords.
  static const QRegularExpression keywordPattern(
      QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
      QRegularExpression::CaseInsensitiveOption);
  // Captures the file name and drops an anchor: "plot.html#axes" gives "plot.html". Excluding the
  // colon leaves out links with a scheme, such as https.
  static const QRegularExpression linkPattern(QStringLiteral("href=\"([^\"#:]+\\.html)[^\"]*\""),
                                              QRegularExpression::CaseInsensitiveOption);
  // Sorting by name fixes the order of pages_, which also decides between equal search scores.
  const QStringList files =
      QDir(folder_).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
  for (const QString &file : files) {
    const QString html = readPage(folder_ + QLatin1Char('/') + file);
    HelpPage page;
    page.file = file;
    page.title = firstMatch(html, titlePattern);
    // Splits at the ASCII comma and the Japanese "、" alike.
    for (const QString &keyword :
         firstMatch(html, keywordPattern)
             .split(QRegularExpression(QStringLiteral("[,、]")), Qt::SkipEmptyParts)) {
      const QString trimmed = keyword.trimmed();
      if (trimmed.isEmpty()) continue;
      page.keywords << trimmed;
      // The [] operator makes an empty list for a new keyword. The check below keeps a page that
      // repeats a keyword from being listed twice.
      QStringList &listed = keywordIndex_[trimmed];
      if (!listed.contains(file)) listed << file;
    }
    page.text = QTextDocumentFragment::fromHtml(html).toPlainText();
    if (file == kContentsPage) {
      // The order of the links becomes the order of the contents tree; a page linked again keeps
      // its first place.
      for (auto it = linkPattern.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (!contentsOrder_.contains(target)) contentsOrder_ << target;
      }
    }
    pages_.push_back(page);
  }
}

// Falls back to the file name, so a contents link to a page that was not loaded still has a label.
QString HelpWindow::titleOf(const QString &file) const {
  for (const HelpPage &page : pages_)
    if (page.file == file) return page.title;
  return file;
}

void HelpWindow::fillContents() {
  ContentsTree->clear();
  auto *top = new QTreeWidgetItem(ContentsTree, {titleOf(kContentsPage)});
  top->setData(0, kPageRole, kContentsPage);
  for (const QString &file : contentsOrder_) {
    auto *item = new QTreeWidgetItem(ContentsTree, {titleOf(file)});
    item->setData(0, kPageRole, file);
  }
}

// Runs at each change of the typed text and rebuilds the list from the whole index.
void HelpWindow::fillKeywords(const QString &filter) {
  KeywordList->clear();
  QStringList keywords = keywordIndex_.keys();
  // The map's keys come in code order, so they are sorted again by Japanese rules.
  QCollator collator(QLocale(QLocale::Japanese));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(keywords.begin(), keywords.end(), collator);
  const QString wanted = filter.trimmed();
  // Keywords that begin with the typed text come first, then those that merely contain it.
  QStringList starting;
  QStringList containing;
  for (const QString &keyword : keywords) {
    if (wanted.isEmpty() || keyword.startsWith(wanted, Qt::CaseInsensitive)) {
      starting << keyword;
    } else if (keyword.contains(wanted, Qt::CaseInsensitive)) {
      containing << keyword;
    }
  }
  for (const QString &keyword : starting + containing) {
    const QStringList &files = keywordIndex_[keyword];
    for (const QString &file : files) {
      // A keyword of several pages gets one row for each, with the page title in brackets to tell
      // them apart.
      const QString text =
          files.size() == 1 ? keyword
                            : keyword + QStringLiteral("（") + titleOf(file) + QStringLiteral("）");
      auto *item = new QListWidgetItem(text, KeywordList);
      item->setData(kPageRole, file);
    }
  }
}

// Walks the map because its own lookup would distinguish letter case.
QStringList HelpWindow::pagesForKeyword(const QString &keyword) const {
  for (auto it = keywordIndex_.cbegin(); it != keywordIndex_.cend(); ++it)
    if (it.key().compare(keyword, Qt::CaseInsensitive) == 0) return it.value();
  return {};
}

QStringList HelpWindow::search(const QString &words) const {
  const QStringList wanted =
      words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  // Without this return a blank query would match each page, as no word could fail.
  if (wanted.isEmpty()) return {};
  std::vector<std::pair<int, QString>> found;
  for (const HelpPage &page : pages_) {
    // The line break keeps a word from matching across the end of the title and the start of the
    // text.
    const QString haystack = page.title + QLatin1Char('\n') + page.text;
    int total = 0;
    bool all = true;
    for (const QString &word : wanted) {
      const int count = occurrences(haystack, word);
      if (count == 0) {
        all = false;
        break;
      }
      // The score is the sum over the words: counts of 3 and 1 give 4 and rank above 2 and 1,
      // while 5 and 0 drops the page.
      total += count;
    }
    if (all) found.emplace_back(total, page.file);
  }
  // The stable sort leaves pages with equal scores in file name order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto &a, const auto &b) { return a.first > b.first; });
  QStringList files;
  for (const auto &entry : found) files << entry.second;
  return files;
}

void HelpWindow::runSearch() {
  SearchResults->clear();
  // Kept for openListedPage and split as in search(), so the first word here is one that the found
  // pages hold.
  searchWords_ =
      SearchEdit->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  const QStringList files = search(SearchEdit->text());
  // A blank query just leaves the list empty; the notice is for words that were not found.
  if (files.isEmpty() && !searchWords_.isEmpty()) {
    auto *none = new QListWidgetItem(QStringLiteral("該当するページはありません"), SearchResults);
    none->setFlags(Qt::NoItemFlags);
    return;
  }
  for (const QString &file : files) {
    auto *item = new QListWidgetItem(titleOf(file), SearchResults);
    item->setData(kPageRole, file);
  }
}

// Serves both the keyword list and the search results. The notice row carries no file name and is
// ignored here.
void HelpWindow::openListedPage(QListWidgetItem *item) {
  if (!item) return;
  const QString file = item->data(kPageRole).toString();
  if (file.isEmpty()) return;
  // The page must be loaded before the find below, which searches the document now in the browser.
  showPage(file);
  // A page found by the full-text search opens at the first place that holds the word.
  if (item->listWidget() == SearchResults && !searchWords_.isEmpty())
    Browser->find(searchWords_.front());
}

// Taken from the browser's URL, so it also follows links clicked inside a page.
QString HelpWindow::currentPage() const { return Browser->source().fileName(); }

void HelpWindow::showContents() {
  Tabs->setCurrentIndex(0);
  showPage(kContentsPage);
}

void HelpWindow::showTopicSearch() {
  Tabs->setCurrentIndex(1);
  KeywordEdit->setFocus();
  // With the old keyword selected, typing replaces it.
  KeywordEdit->selectAll();
  if (Browser->source().isEmpty()) showPage(kContentsPage);
}

// Expects a plain file name: for a folder on disk a "#" would be taken as part of the name, not as
// the start of an anchor.
void HelpWindow::showPage(const QString &file) { Browser->setSource(urlOf(folder_, file)); }
