/*
 * Carries a headless command from argv to an exit status. RunHeadlessCommand decodes the
 * arguments, hands them to the caller's reader, and only then builds the application and calls the
 * caller's run function. In a HeadlessOptions table each option is a closure that writes into a
 * slot owned by the caller, so the slots must outlive the reading. While a HeadlessSession lives,
 * message boxes become lines on standard error and can raise its status. The path helpers make
 * names absolute, check files and match names.
 */
#include "main/headless_common.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "common/regularfile.h"
#include "data/readers.h"
#include "main/mainform.h"
#include "main/viewstate.h"
#include "platform/inifile.h"
#include "platform/namepart.h"
#include "platform/namiapplication.h"

// ---- options -------------------------------------------------------------------------------

HeadlessOptions &HeadlessOptions::add(const char *name, Takes takes, Take take) {
  options_.push_back({QString::fromLatin1(name), takes, std::move(take)});
  return *this;
}

HeadlessOptions &HeadlessOptions::once(const char *name, QString *slot) {
  return add(name, Takes::Value, [name, slot](const QString &value) {
    // A non-empty slot is the only sign that the option was seen, so the slot must start empty;
    // read supports this by refusing empty values. In --open a --open b the first stores a and the
    // second is refused.
    if (!slot->isEmpty()) return QStringLiteral("%1 is given twice").arg(QLatin1String(name));
    *slot = value;
    return QString();
  });
}

HeadlessOptions &HeadlessOptions::output(const char *name, QString *slot) {
  once(name, slot);
  // once has just appended its entry, so back() is that entry. Its closure is moved out and kept
  // inside the new one, which tests the name before passing it on.
  Take take = std::move(options_.back().take);
  options_.back().take = [name, take](const QString &value) {
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole value; for dir/out.bmp it
    // gives 3, and mid(4) is out.bmp.
    const QString last = value.mid(value.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
      return QStringLiteral("%1 needs the name of a file, not the folder %2")
          .arg(QLatin1String(name), value);
    return take(value);
  };
  return *this;
}

HeadlessOptions &HeadlessOptions::many(const char *name, QStringList *slot) {
  return add(name, Takes::Value, [slot](const QString &value) {
    *slot << value;
    return QString();
  });
}

HeadlessOptions &HeadlessOptions::flag(const char *name, bool *slot) {
  return add(name, Takes::Nothing, [slot](const QString &) {
    *slot = true;
    return QString();
  });
}

HeadlessOptions &HeadlessOptions::files(const char *name, QStringList *slot) {
  many(name, slot);
  options_.back().takes = Takes::Files;
  return *this;
}

HeadlessOptions &HeadlessOptions::checked(const char *name, Take take) {
  return add(name, Takes::Value, std::move(take));
}

HeadlessOptions &HeadlessOptions::fileOptions(HeadlessFiles *files) {
  once("--project", &files->project);
  once("--grid", &files->grid);
  many("--vector", &files->vectors);
  many("--scalar", &files->scalars);
  once("--open", &files->open);
  return checked("--set", [files](const QString &value) {
    // Only the presence of = is tested; the field name and the value are not looked at here, so =5
    // passes.
    if (!value.contains(QLatin1Char('=')))
      return QStringLiteral("--set needs FIELD=VALUE, not %1").arg(value);
    files->sets << value;
    return QString();
  });
}

// Slots are filled while reading, so after a refusal the options before it have already been
// stored. Use them only when this returns true.
bool HeadlessOptions::read(const QStringList &arguments, QString *error) const {
  auto refuse = [error](const QString &text) {
    if (error) *error = text;
    return false;
  };
  for (int k = 0; k < arguments.size(); ++k) {
    const QString &name = arguments[k];
    const auto option = std::find_if(options_.begin(), options_.end(),
                                     [&name](const Option &o) { return o.name == name; });
    if (option == options_.end()) return refuse(QStringLiteral("unknown option %1").arg(name));
    QStringList values;
    if (option->takes == Takes::Files) {
      // The list ends at an argument that starts with two hyphens. A single value, below, is taken
      // whatever it looks like: --open --grid stores --grid as the name.
      while (k + 1 < arguments.size() && !arguments[k + 1].startsWith(QLatin1String("--")))
        values << arguments[++k];
      if (values.isEmpty()) return refuse(QStringLiteral("%1 needs at least one file").arg(name));
    } else if (option->takes == Takes::Value) {
      if (k + 1 >= arguments.size()) return refuse(QStringLiteral("%1 needs a value").arg(name));
      values << arguments[++k];
    } else {
      values << QString();
    }
    for (const QString &value : values) {
      // An empty name would be passed over as if the option were not given.
      if (option->takes != Takes::Nothing && value.isEmpty())
        return refuse(QStringLiteral("%1 is given an empty value").arg(name));
      if (const QString reason = option->take(value); !reason.isEmpty()) return refuse(reason);
    }
  }
  return true;
}

bool CheckHeadlessFiles(const HeadlessFiles &files, QString *error) {
  auto refuse = [error](const QString &text) {
    if (error) *error = text;
    return false;
  };
  if (files.project.isEmpty() == files.grid.isEmpty())
    return refuse(QStringLiteral("give either --project or --grid"));
  if (!files.project.isEmpty() && (!files.vectors.isEmpty() || !files.scalars.isEmpty()))
    return refuse(QStringLiteral("--vector and --scalar go with --grid, not with --project"));
  if (files.open.isEmpty()) return refuse(QStringLiteral("--open NAME is missing"));
  return true;
}

// ---- files ---------------------------------------------------------------------------------

QString HeadlessAbsolute(const QString &path, const QDir &base) {
  // absoluteFilePath would turn an empty path into the base folder, and a file that was not given
  // would then look given.
  if (path.isEmpty()) return path;
  // With base /work, ./a//../b.dat becomes /work/a/../b.dat.
  const QStringList parts = base.absoluteFilePath(path).split(QLatin1Char('/'));
  QStringList kept;
  for (const QString &part : parts)
    if (!part.isEmpty() && part != QLatin1String(".")) kept << part;
  return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

bool DecodeHeadlessArguments(int argc, char **argv, QStringList *arguments, QString *error) {
  arguments->clear();
  for (int k = 2; k < argc; ++k) {
    const QByteArray bytes(argv[k]);
    const QString text = QFile::decodeName(bytes);
    // Bytes that cannot be decoded are replaced, so encoding the text again gives other bytes and
    // the comparison catches them.
    if (QFile::encodeName(text) != bytes) {
      if (error)
        *error = QStringLiteral("the argument %1 is not valid UTF-8; such a name cannot be used")
                     .arg(text);
      return false;
    }
    *arguments << text;
  }
  return true;
}

// open stays as typed, so HeadlessFileNamed can still match a bare name.
void MakeHeadlessFilesAbsolute(HeadlessFiles *files, const QDir &base) {
  files->project = HeadlessAbsolute(files->project, base);
  files->grid = HeadlessAbsolute(files->grid, base);
  for (QStringList *list : {&files->vectors, &files->scalars})
    for (QString &path : *list) path = HeadlessAbsolute(path, base);
}

bool HeadlessProjectReadable(const char *command, const QString &path) {
  QString reason;
  if (CheckRegularFile(path, IniFile::kFileSizeLimit, &reason)) return true;
  PrintHeadlessFailure(command,
                       QStringLiteral("cannot read the project file %1: %2").arg(path, reason));
  return false;
}

bool HeadlessDataReadable(const char *command, const QString &what, const QString &path) {
  QString reason;
  if (path.isEmpty())
    reason = QStringLiteral("the project names no %1").arg(what);
  else if (!CheckRegularFile(path, kDataFileSizeLimit, &reason))
    reason = QStringLiteral("cannot read the %1 %2: %3").arg(what, path, reason);
  if (reason.isEmpty()) return true;
  PrintHeadlessFailure(command, reason);
  return false;
}

int HeadlessFileNamed(const char *command, const QString &name, const QStringList &paths,
                      const QDir &base, const QString &none, const QString &many) {
  // A path counts once even if it matches in several ways, but a file listed twice counts twice.
  // With /a/p.dat and /b/p.dat, the name p.dat finds both and gives -1, while /a/p.dat finds one
  // and gives 0.
  QList<int> named;
  for (int k = 0; k < paths.size(); ++k) {
    const QString &path = paths[k];
    if (!path.isEmpty() && (NamePart(path) == name || path == name ||
                            HeadlessAbsolute(path, base) == HeadlessAbsolute(name, base)))
      named << k;
  }
  if (named.size() == 1) return named.first();
  PrintHeadlessFailure(command, (named.isEmpty() ? none : many).arg(name));
  return -1;
}

void PrintHeadlessLine(std::FILE *stream, const QString &text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

void PrintHeadlessFailure(const char *command, const QString &text) {
  PrintHeadlessLine(stderr, QStringLiteral("Nami %1: %2").arg(QLatin1String(command), text));
}

// ---- session -------------------------------------------------------------------------------

HeadlessSession::HeadlessSession()
    : previous_(setMessageBackend([this](const MessageRequest &request) {
        PrintHeadlessLine(stderr, request.text);
        // An error sets the status outright, a warning only while it is still kHeadlessOk, so a
        // later warning does not lower 4 to 3.
        if (request.icon == MessageIcon::Error) status_ = kHeadlessOutputFailed;
        if (request.icon == MessageIcon::Warning && status_ == kHeadlessOk)
          status_ = kHeadlessWarned;
        switch (request.buttons) {
          case MessageButtons::YesNo:
          case MessageButtons::YesNoCancel:
            return MessageResult::Yes;
          default:
            return MessageResult::Ok;
        }
      })) {}

HeadlessSession::~HeadlessSession() {
  // Plot windows go first, while the main form still exists. No event loop is running here, so
  // objects waiting on deleteLater are deleted by sending those events by hand, after each step.
  // The previous backend returns last, so a box raised during closing still becomes a line.
  CloseAllPlotWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete main_;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  setMessageBackend(std::move(previous_));
}

TNami_Main_Form &HeadlessSession::createMainForm() {
  // Call this once per session: main_ holds a single form for the destructor to delete. An
  // application object must already exist, as for any widget.
  main_ = new TNami_Main_Form;
  main_->show();
  QCoreApplication::processEvents();
  return *main_;
}

// ---- the program's run ---------------------------------------------------------------------

bool IsHeadlessCommand(int argc, char **argv, const char *command) {
  return argc > 1 && std::strcmp(argv[1], command) == 0;
}

// Standard error carries the program's own messages only: the platform's notes about the
// missing display are not for the user of a headless command.
static void quietPlatformNotes(QtMsgType type, const QMessageLogContext &, const QString &message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) PrintHeadlessLine(stderr, message);
}

int RunHeadlessCommand(int argc, char **argv, const char *command, const char *usage,
                       const std::function<bool(const QStringList &, QString *)> &read,
                       const std::function<int()> &run) {
  QStringList arguments;
  QString error;
  if (!DecodeHeadlessArguments(argc, argv, &arguments, &error) || !read(arguments, &error)) {
    PrintHeadlessFailure(command, error);
    PrintHeadlessLine(stderr, QString::fromLatin1(usage));
    return kHeadlessUnusable;
  }
  // No display: the offscreen platform carries the same windows as the screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // This and the variable above must be set before the application object is made, because Qt
  // chooses its platform plugin during that construction.
  qInstallMessageHandler(quietPlatformNotes);
  NamiApplication app(argc, argv);
  // app is destroyed when this function returns, so run must have destroyed its session and
  // windows by then.
  return run();
}
