/*
 * Sets up the application and turns exceptions thrown while an event is handled into error boxes.
 * notify wraps the delivery of events and hands what it catches to ReportGeneralError; a
 * std::exception is worded by GeneralErrorText first. The constructor installs the message box
 * backend, since without one these reports would go to stderr.
 */
#include "platform/namiapplication.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <exception>

#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/messagebox_backend.h"
#include "platform/messages.h"

NamiApplication::NamiApplication(int &argc, char **argv) : QApplication(argc, argv) {
  setOrganizationName(QStringLiteral("NAMI"));
  setApplicationName(QStringLiteral("Nami"));
  LoadQtJapaneseTranslations(*this);
  RegisterFontSubstitutions();
  InstallMessageBoxBackend();
}

bool NamiApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &error) {
    ReportGeneralError(error);
  } catch (...) {
    ReportGeneralError(QStringLiteral("不明なエラーが発生しました。"));
  }
  // An event whose handler threw is reported to Qt as not handled, and the event loop carries on.
  return false;
}

void ReportGeneralError(const QString &message) { errorBox(message); }

QString GeneralErrorText(const std::exception &error) {
  const QString reason = QString::fromUtf8(error.what());
  if (dynamic_cast<const PlatformError *>(&error)) return reason;
  if (dynamic_cast<const ArithmeticError *>(&error))
    return QStringLiteral("計算できない値が出たため、処理を中止しました。\n") + reason;
  return QStringLiteral("エラーが発生したため、処理を中止しました。\n") + reason;
}

void ReportGeneralError(const std::exception &error) { errorBox(GeneralErrorText(error)); }

bool LoadQtJapaneseTranslations(QCoreApplication &app) {
  // qtbase holds the texts of every dialog and button the viewer takes from Qt.
  auto *translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // The application is its parent and would otherwise keep the unused translator until it ends.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}
