// Qt's own dialogs and buttons read Japanese like the rest of the viewer, and the general error
// report puts a Japanese sentence before a reason worded by the run time.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/messagebox_backend.h"
#include "platform/namiapplication.h"

// The tests after initTestCase() rely on the translations it loads, since Qt looks up the texts of
// its dialogs while they are being built. The dialogs are built but never shown, so nothing waits
// for a user.
class TestJapaneseUi : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void messageBoxButtons_data();
  void messageBoxButtons();
  void fileDialogTexts();
  void printDialogTitle();
  void generalErrorText_data();
  void generalErrorText();
};

// QtTest runs this once before the other tests and skips them all if it fails, so a missing
// translation file gives one clear message instead of a failure in each test.
void TestJapaneseUi::initTestCase() {
  QVERIFY2(LoadQtJapaneseTranslations(*QCoreApplication::instance()),
           "qtbase_ja.qm not found (Debian package qt6-translations-l10n)");
}

// The button set travels as an int and is cast back in the test. The "&" in a caption marks the
// shortcut letter and is part of what text() returns, so it has to be in the expected string.
void TestJapaneseUi::messageBoxButtons_data() {
  QTest::addColumn<int>("buttons");
  QTest::addColumn<QStringList>("captions");
  QTest::newRow("OK") << int(MessageButtons::Ok) << QStringList{"OK"};
  QTest::newRow("OK / Cancel") << int(MessageButtons::OkCancel) << QStringList{"OK", "キャンセル"};
  QTest::newRow("Yes / No") << int(MessageButtons::YesNo) << QStringList{"はい(&Y)", "いいえ(&N)"};
  QTest::newRow("Yes / No / Cancel")
      << int(MessageButtons::YesNoCancel) << QStringList{"はい(&Y)", "いいえ(&N)", "キャンセル"};
}

void TestJapaneseUi::messageBoxButtons() {
  QFETCH(int, buttons);
  QFETCH(QStringList, captions);
  MessageRequest request;
  request.buttons = MessageButtons(buttons);
  request.text = QStringLiteral("ほんとに？");
  const auto box = BuildMessageBox(request, nullptr);
  QStringList shown;
  for (QAbstractButton *button : box->buttons()) shown << button->text();
  // The order of the buttons follows the platform's layout, so both lists are sorted and only the
  // set of captions counts.
  shown.sort();
  captions.sort();
  QCOMPARE(shown, captions);
  QCOMPARE(box->text(), QStringLiteral("ほんとに？"));
  QCOMPARE(box->windowTitle(), QStringLiteral("NAMIVer1.1β5"));
}

// The dialog the viewer opens for projects, bitmaps and GRA files (Qt's own, not the desktop's).
void TestJapaneseUi::fileDialogTexts() {
  QFileDialog dialog(nullptr, QString(), QDir::tempPath(), QStringLiteral("(*.NMI)"));
  // Only Qt's own dialog has the child widgets looked up below; a native one would leave nothing
  // to find.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // A label that is not found gives a marker text instead of a null pointer being followed, and
  // the loop reports it by name.
  const auto label = [&dialog](const char *name) {
    auto *widget = dialog.findChild<QLabel *>(QLatin1String(name));
    return widget ? widget->text() : QStringLiteral("(missing)");
  };
  for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
    const QString text = label(name);
    QVERIFY2(text != QStringLiteral("(missing)"), name);
    // Three Latin letters in a row count as untranslated: "Look in:" fails on "Loo", while shorter
    // runs are let through.
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))),
             qPrintable(QStringLiteral("%1 reads \"%2\"").arg(QLatin1String(name), text)));
  }
  auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
  QVERIFY(buttons);
  QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
  QVERIFY2(!buttons->button(QDialogButtonBox::Open)->text().contains(QLatin1String("Open")),
           qPrintable(buttons->button(QDialogButtonBox::Open)->text()));
}

void TestJapaneseUi::printDialogTitle() {
  QPrinter printer;
  QPrintDialog dialog(&printer);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("印刷"));
}

// The kind picks the exception thrown in generalErrorText(). The viewer's own message (0) must
// come through unchanged, while the other two are put on a second line below a Japanese sentence.
void TestJapaneseUi::generalErrorText_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("expected");
  QTest::newRow("worded by the viewer")
      << 0 << QStringLiteral("図のビットマップ（9 × 9 ドット）を作れません。");
  QTest::newRow("arithmetic error")
      << 1
      << QStringLiteral("計算できない値が出たため、処理を中止しました。\nRound: value not finite");
  QTest::newRow("run time fault") << 2
                                  << QStringLiteral(
                                         "エラーが発生したため、処理を中止しました。\nvector::at");
}

void TestJapaneseUi::generalErrorText() {
  QFETCH(int, kind);
  QFETCH(QString, expected);
  QString shown;
  try {
    if (kind == 0) throw PlatformError("図のビットマップ（9 × 9 ドット）を作れません。");
    if (kind == 1) throw ArithmeticError("Round: value not finite");
    throw std::out_of_range("vector::at");
  } catch (const std::exception &error) {
    shown = GeneralErrorText(error);
  }
  QCOMPARE(shown, expected);
}

QTEST_MAIN(TestJapaneseUi)
#include "test_japanese_ui.moc"
