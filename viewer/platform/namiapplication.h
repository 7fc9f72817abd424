#pragma once
// The application object. Exceptions that reach the event loop are caught here and shown in
// the general error report; the program goes on.
#include <QApplication>

class NamiApplication : public QApplication {
 public:
  NamiApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};

// The general error report, for code that catches an error of its own late.
void ReportGeneralError(const QString &message);
