#pragma once
// The viewer's help: Japanese HTML pages installed with the program (and built into it, so
// they are always found), shown in a window of our own with a contents list, a keyword index
// and a full-text search.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The help window on its contents page (menu "目次", F1, the tool bar's help button).
void ShowHelpContents(QWidget *parent);
// The help window with its topic search open (menu "ﾄﾋﾟｯｸの検索").
void ShowHelpTopicSearch(QWidget *parent);
// The help window on one page, given by its file name ("project.html").
void ShowHelpPage(QWidget *parent, const QString &page);

// Closes the help window that the program's windows share, as the main window closes: the
// help never keeps the program running on its own.
void CloseSharedHelpWindow();

// The folder the pages are read from: the installed share folder next to the program, else
// the source tree's docs/help, else the copy built into the program (":/help").
QString HelpFolder();

// One help page as the index knows it.
struct HelpPage {
  QString file;   // "project.html"
  QString title;  // the page's <title>
  QStringList keywords;
  QString text;  // the page as plain text, for the full-text search
};

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget *parent = nullptr, const QString &folder = HelpFolder());

  QTabWidget *Tabs = nullptr;  // 目次 / キーワード / 検索
  QTreeWidget *ContentsTree = nullptr;
  QLineEdit *KeywordEdit = nullptr;
  QListWidget *KeywordList = nullptr;
  QLineEdit *SearchEdit = nullptr;
  QPushButton *SearchButton = nullptr;
  QListWidget *SearchResults = nullptr;
  QTextBrowser *Browser = nullptr;

  const std::vector<HelpPage> &pages() const { return pages_; }
  // File names of the pages listed on the contents page, in its order.
  QStringList contentsOrder() const { return contentsOrder_; }
  // Pages that hold every blank-separated word of `words` (letter case ignored), the pages
  // with most occurrences first.
  QStringList search(const QString &words) const;
  // Pages listed under a keyword of the index (exact keyword, letter case ignored).
  QStringList pagesForKeyword(const QString &keyword) const;
  // The file name of the page shown.
  QString currentPage() const;

 public slots:
  void showContents();
  void showTopicSearch();
  void showPage(const QString &file);
  void runSearch();

 private:
  void loadPages();
  void fillContents();
  void fillKeywords(const QString &filter);
  void openListedPage(QListWidgetItem *item);
  QString titleOf(const QString &file) const;

  QString folder_;
  std::vector<HelpPage> pages_;
  QStringList contentsOrder_;
  QMap<QString, QStringList> keywordIndex_;  // keyword -> pages
  QStringList searchWords_;
};
