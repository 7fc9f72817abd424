// The help window and the end of the program: closing the main window closes the help window
// opened from it, and the help never keeps the program running on its own.
#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "main_window_fixture.h"
#include "platform/helpwindow.h"
#include "platform/messages.h"

namespace {
// Runs `action` in the program's event loop, as a user's click runs, and counts the signals
// that the last window has closed (the signal that ends the program; the event loop sends it
// only while it runs). The loop ends right after the action whatever happened.
int lastWindowClosedSignalsOf(const std::function<void()> &action) {
  QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
  QTimer::singleShot(0, qApp, [action] {
    action();
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  });
  QApplication::exec();
  return static_cast<int>(lastWindowClosed.count());
}

HelpWindow *sharedHelpWindow() {
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (auto *help = qobject_cast<HelpWindow *>(widget)) return help;
  return nullptr;
}
}  // namespace

class TestMainformHelp : public QObject {
  Q_OBJECT

 private slots:
  // F1 opens the help; closing the main window then closes it too and is the last window to
  // close, which ends the program's event loop.
  void closingTheMainWindowClosesTheHelp() {
    TNami_Main_Form *main = ShowMainWindow(QSize(1200, 900), /*makeActive=*/true);
    QVERIFY(main);
    QTest::keyClick(main, Qt::Key_F1);
    HelpWindow *help = sharedHelpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());

    MessageRecorder answers;  // no project is open: no save question is expected
    QCOMPARE(lastWindowClosedSignalsOf([main] { main->close(); }), 1);
    QVERIFY(answers.empty());
    QVERIFY(!main->isVisible());
    QVERIFY(!help->isVisible());
    CloseMainWindow(main);
  }

  // Closed on its own, the help window does not end the program.
  void closingTheHelpAloneKeepsTheProgram() {
    TNami_Main_Form *main = ShowMainWindow(QSize(1200, 900), /*makeActive=*/true);
    QVERIFY(main);
    QTest::keyClick(main, Qt::Key_F1);
    HelpWindow *help = sharedHelpWindow();
    QVERIFY(help && help->isVisible());
    QCOMPARE(lastWindowClosedSignalsOf([help] { help->close(); }), 0);
    QVERIFY(!help->isVisible());
    QVERIFY(main->isVisible());
    CloseMainWindow(main);
  }
};

QTEST_MAIN(TestMainformHelp)
#include "test_mainform_help.moc"
