#pragma once
// The program's main window for the tests that drive it: shown at a given size and exposed
// (made the active window too when the test sends it keys), and at the end deleted with every
// plot window closed first.
#include <QCoreApplication>
#include <QSize>
#include <QtTest>

#include "main/mainform.h"
#include "main/viewstate.h"

// The shown main window, or null (and nothing left over) when it could not be exposed or
// made active; check it with QVERIFY.
inline TNami_Main_Form *ShowMainWindow(QSize size = QSize(1200, 900), bool makeActive = false) {
  auto *main = new TNami_Main_Form;
  main->resize(size);
  main->show();
  bool ready = QTest::qWaitForWindowExposed(main);
  if (ready && makeActive) {
    main->activateWindow();
    ready = QTest::qWaitForWindowActive(main);
  }
  if (!ready) {
    delete main;
    return nullptr;
  }
  return main;
}

// Closes every plot window, lets their deferred deletes run and deletes the main window.
inline void CloseMainWindow(TNami_Main_Form *&main) {
  CloseAllPlotWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  delete main;
  main = nullptr;
}
