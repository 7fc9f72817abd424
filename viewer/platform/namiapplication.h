#pragma once
// The application object. Exceptions that reach the event loop are caught here and shown in
// the general error report; the program goes on.
#include <QApplication>
#include <exception>

class QCoreApplication;

class NamiApplication : public QApplication {
 public:
  NamiApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};

// The general error report, for code that catches an error of its own late.
void ReportGeneralError(const QString &message);
// The same for an exception: an error the viewer worded itself is shown as it is; any other
// (an arithmetic error, a fault of the run time) gets a Japanese sentence before its reason.
void ReportGeneralError(const std::exception &error);
QString GeneralErrorText(const std::exception &error);

// Loads Qt's own Japanese texts, those of the file, print, page set-up and message dialogs and
// of the standard buttons, from Qt's translations folder (Debian: qt6-translations-l10n).
// False when they are not installed; Qt's dialogs then read English.
bool LoadQtJapaneseTranslations(QCoreApplication &app);
