// The installer: reads setup.ini from its own folder and runs once from start to end.
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstring>

#include "common/stop_signals.h"
#include "core/freedesktopmenu.h"
#include "core/install.h"
#include "core/messages.h"
#include "core/sequence.h"
#include "core/versioncheck.h"
#include "ui/backgroundwindow.h"
#include "ui/messagebox.h"
#include "ui/qtsetupui.h"

namespace {
const char kVersion[] = "setup (Nami 1.1β5)\n";

const char kUsage[] =
    "usage: setup\n"
    "       setup --help | --version\n"
    "\n"
    "Installs Nami for the current user: reads setup.ini from the folder setup lies in, asks\n"
    "for the install folder, copies the files listed there and adds Nami to the desktop menu.\n"
    "Exit status 0 when the installation finished, 1 when it was cancelled or stopped.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n";

// Answered before the application object exists, so that they work without a display.
bool answerInformationOption(int argc, char *argv[]) {
  if (argc != 2) return false;
  const char *text = nullptr;
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
    text = kUsage;
  else if (std::strcmp(argv[1], "--version") == 0)
    text = kVersion;
  if (!text) return false;
  std::fputs(text, stdout);
  return true;
}

// Qt's own texts (the standard buttons) in Japanese, when the translations are installed.
void loadQtJapaneseTranslations(QApplication &app) {
  auto *translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}
}  // namespace

int main(int argc, char *argv[]) {
  if (answerInformationOption(argc, argv)) return 0;
  // A file-size limit fails the copy of a file instead of killing the installer in the middle
  // of it, and the stop signals remove the temporary file of a copy in progress.
  SetUpSignalHandling();

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Setup"));
  loadQtJapaneseTranslations(app);
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
  InstallSetupMessageBoxes(nullptr);

  SetupScript script;
  InitFolders(script, QCoreApplication::applicationFilePath());
  if (ReadSetupScript(script) != 0) {
    SetupMessageBox(setup_text::kScriptReadFailed);
    return 1;
  }

  BackgroundWindow background(script.title);
  background.show();
  InstallSetupMessageBoxes(&background);
  QtSetupUi ui(&background);
  FileVersionCheck versions;
  FreedesktopMenu menu;
  Installer installer(script, ui, versions, menu);
  const RunOutcome outcome = RunInstallation(installer);
  return outcome == RunOutcome::Finished ? 0 : 1;
}
