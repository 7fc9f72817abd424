#include "platform/namiapplication.h"

#include "platform/canvas.h"
#include "platform/messagebox_backend.h"
#include "platform/messages.h"

#include <exception>

NamiApplication::NamiApplication(int &argc, char **argv) : QApplication(argc, argv) {
  setOrganizationName(QStringLiteral("NAMI"));
  setApplicationName(QStringLiteral("Nami"));
  RegisterFontSubstitutions();
  InstallMessageBoxBackend();
}

bool NamiApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &error) {
    ReportGeneralError(QString::fromUtf8(error.what()));
  } catch (...) {
    ReportGeneralError(QStringLiteral("不明なエラーが発生しました。"));
  }
  return false;
}

void ReportGeneralError(const QString &message) { errorBox(message); }
