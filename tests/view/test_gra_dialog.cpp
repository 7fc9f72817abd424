// The GRA export command of the plot window: its save dialog, the overwrite question, the
// remembered image folder and the error report, with the dialog driven as a user would.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>

#include "gra/gra_fixture.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "view/gra_dialog.h"

using namespace gra_fixture;

namespace {

QByteArray readAll(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Answers each showing of the dialog with the next name typed into `folder` (accept) or ""
// (cancel). Should Save not close the dialog, the driver tries again on its next round and
// gives up (cancel) after a second, so that a fault cannot hang the test.
class DialogDriver : public QObject {
 public:
  DialogDriver(QFileDialog &dialog, const QString &folder, const QStringList &names)
      : dialog_(dialog), folder_(folder) {
    for (const QString &name : names) names_.push_back(name);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(5);
  }
  int shown() const { return shown_; }

 private:
  void poll() {
    if (!dialog_.isVisible()) return;
    if (names_.empty() || ++tries_ > 200) {  // not expected: end the run instead of hanging
      dialog_.reject();
      return;
    }
    const QString name = names_.front();
    if (name.isEmpty()) {
      dialog_.reject();
    } else {
      // Typed into the name field, as the user does, then Save.
      auto *nameEdit = dialog_.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
      if (!nameEdit) return;
      nameEdit->setText(QDir(folder_).filePath(name));
      static_cast<QDialog &>(dialog_).accept();
    }
    if (dialog_.isVisible()) return;
    names_.pop_front();
    ++shown_;
    tries_ = 0;
  }

  QFileDialog &dialog_;
  QString folder_;
  std::deque<QString> names_;
  QTimer timer_;
  int shown_ = 0;
  int tries_ = 0;
};

}  // namespace

class TestGraDialog : public QObject {
  Q_OBJECT

 private slots:
  void dialogComponent();
  void command_data();
  void command();
};

void TestGraDialog::dialogComponent() {
  std::unique_ptr<QFileDialog> dialog(CreateGRAFileSaveDialog(nullptr));
  QCOMPARE(dialog->objectName(), QString("GRAFileSaveDialog"));
  QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
  QCOMPARE(dialog->defaultSuffix(), QString("gra"));
  QCOMPARE(dialog->nameFilters(), QStringList{"GRAファイル(*.GRA) (*.gra)"});
  QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
}

void TestGraDialog::command_data() {
  QTest::addColumn<QStringList>("names");   // typed at each showing; "" cancels
  QTest::addColumn<bool>("existing");       // plot.gra is there before
  QTest::addColumn<QList<int>>("answers");  // to the overwrite question: 1 Yes, 0 No
  QTest::addColumn<bool>("failing");        // the window's export fails (all vectors zero)
  QTest::addColumn<bool>("written");        // plot.gra holds the new export afterwards
  QTest::addColumn<bool>("folderRemembered");
  QTest::addColumn<int>("questions");
  QTest::addColumn<int>("errors");
  QTest::newRow("new file") << QStringList{"plot.gra"} << false << QList<int>{} << false << true
                            << true << 0 << 0;
  QTest::newRow("name typed without extension")
      << QStringList{"plot"} << false << QList<int>{} << false << true << true << 0 << 0;
  QTest::newRow("cancel") << QStringList{""} << false << QList<int>{} << false << false << false
                          << 0 << 0;
  QTest::newRow("existing file replaced")
      << QStringList{"plot.gra"} << true << QList<int>{1} << false << true << true << 1 << 0;
  QTest::newRow("existing file kept, then cancel")
      << QStringList{"plot.gra", ""} << true << QList<int>{0} << false << false << false << 1 << 0;
  QTest::newRow("failed export: error box, no file")
      << QStringList{"plot.gra"} << false << QList<int>{} << true << false << true << 0 << 1;
}

void TestGraDialog::command() {
  QFETCH(QStringList, names);
  QFETCH(bool, existing);
  QFETCH(QList<int>, answers);
  QFETCH(bool, failing);
  QFETCH(bool, written);
  QFETCH(bool, folderRemembered);
  QFETCH(int, questions);
  QFETCH(int, errors);

  QTemporaryDir dir;
  const QString folder = dir.path() + "/";
  const QString path = dir.filePath("plot.gra");
  if (existing) {
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier export\r\n");
  }
  SetUpGrid({0, 1}, {0, 1});
  if (failing) ActiveView().FileType = FileType::Vector;  // every vector zero
  Path_Images = folder;
  QVERIFY(registry::WriteString("Path_Images", "before"));

  MessageRecorder messages;
  for (int answer : answers) messages.answerNext(answer ? MessageResult::Yes : MessageResult::No);
  std::unique_ptr<QFileDialog> dialog(CreateGRAFileSaveDialog(nullptr));
  DialogDriver driver(*dialog, folder, names);
  const bool result = ExportGra(*dialog);

  QCOMPARE(driver.shown(), names.size());
  QCOMPARE(result, written);
  QCOMPARE(readAll(path).startsWith("%Ngraph GRAF\r\n"), written);
  if (existing && !written) QCOMPARE(readAll(path), QByteArray("earlier export\r\n"));
  if (!existing && !written) QVERIFY(!QFile::exists(path));
  QCOMPARE(registry::ReadString("Path_Images"), folderRemembered ? folder : QString("before"));

  int asked = 0, errorBoxes = 0;
  for (const MessageRequest &m : messages.messages()) {
    if (m.buttons == MessageButtons::YesNo) {
      ++asked;
      QVERIFY2(m.text.contains(path) && m.text.contains(QStringLiteral("上書きしますか")),
               qPrintable(m.text));
    }
    if (m.icon == MessageIcon::Error) {
      ++errorBoxes;
      QVERIFY2(m.text.contains(QStringLiteral("ベクトルの大きさがすべて0です。")),
               qPrintable(m.text));
    }
  }
  QCOMPARE(asked, questions);
  QCOMPARE(errorBoxes, errors);
  QCOMPARE(int(messages.messages().size()), questions + errors);
}

QTEST_MAIN(TestGraDialog)
#include "test_gra_dialog.moc"
