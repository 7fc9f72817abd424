#pragma once
// What the two headless commands (--export and --convert) share: the options that name the
// calculation's files, the window to open and the fields to set; the reading of a command line
// against a table of options; the session that turns every box into a line on standard error;
// the exit statuses; and the start of the run on the offscreen platform.
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/messages.h"
#include "platform/settings.h"

class TNami_Main_Form;

// The exit statuses of a headless run.
inline constexpr int kHeadlessOk = 0;
inline constexpr int kHeadlessUnusable = 2;  // a command line, project or value not to be used
inline constexpr int kHeadlessWarned = 3;    // drawn, but not from everything (see each command)
inline constexpr int kHeadlessOutputFailed = 4;

// The options both commands take: the grid, vector and scalar files (from a project, or named
// one by one), the file whose window is opened, and the fields set before it is drawn.
struct HeadlessFiles {
  QString project;
  QString grid;
  QStringList vectors;
  QStringList scalars;
  QString open;
  QStringList sets;  // FIELD=VALUE
};

// A command line's options, read in the order given. An option not in the table, an option
// without its value or with an empty one, and a single-valued option given twice refuse the
// whole line.
class HeadlessOptions {
 public:
  // What an option does with a value: the reason of a refusal, or an empty text.
  using Take = std::function<QString(const QString &value)>;

  // Takes a value, at most once.
  HeadlessOptions &once(const char *name, QString *slot);
  // Takes the name of a file to write, at most once: a name that ends in a folder ("out.bmp/",
  // "dir/..") is refused.
  HeadlessOptions &output(const char *name, QString *slot);
  // Takes a value, as often as given.
  HeadlessOptions &many(const char *name, QStringList *slot);
  // Takes no value.
  HeadlessOptions &flag(const char *name, bool *slot);
  // Takes the values up to the next option, at least one; as often as given.
  HeadlessOptions &files(const char *name, QStringList *slot);
  // Takes a value that `take` checks and keeps.
  HeadlessOptions &checked(const char *name, Take take);
  // The shared options: --project, --grid, --vector, --scalar, --open and --set.
  HeadlessOptions &fileOptions(HeadlessFiles *files);

  // Reads the arguments; false with *error set at the first one that cannot be used.
  bool read(const QStringList &arguments, QString *error) const;

 private:
  enum class Takes { Nothing, Value, Files };
  struct Option {
    QString name;
    Takes takes;
    Take take;
  };
  HeadlessOptions &add(const char *name, Takes takes, Take take);
  std::vector<Option> options_;
};

// The checks of the shared options once the whole line is read: either --project or --grid,
// --vector and --scalar only with --grid, and --open given. False with *error set.
bool CheckHeadlessFiles(const HeadlessFiles &files, QString *error);

// The arguments after the command (argv[2] on) as text. An argument that is not valid UTF-8
// would name another file once decoded: false with *error set at the first one.
bool DecodeHeadlessArguments(int argc, char **argv, QStringList *arguments, QString *error);

// The paths of the shared options made absolute against `base` (an empty path stays empty).
// Only "." parts and doubled slashes are taken out: a ".." stays, because after a symbolic link
// it leads to the parent of the link's target, not back to the folder holding the link.
QString HeadlessAbsolute(const QString &path, const QDir &base);
void MakeHeadlessFilesAbsolute(HeadlessFiles *files, const QDir &base);

// Whether `path` is a project file that the program reads; when it is not, says why as a
// failure of `command`, naming the file.
bool HeadlessProjectReadable(const char *command, const QString &path);
// Whether `path` is a grid, vector or scalar file that the readers read (a regular file
// within their size limit); when it is not, says why as a failure of `command`, naming it as
// `what` ("grid file") and the path.
bool HeadlessDataReadable(const char *command, const QString &what, const QString &path);

// The position in `paths` of the one file that NAME names: by its name part, or by its path
// (as given, or absolute against `base`); empty paths are passed over. -1 when none or more
// than one does, after writing `none` or `many` (with NAME for %1) as a failure of `command`.
int HeadlessFileNamed(const char *command, const QString &name, const QStringList &paths,
                      const QDir &base, const QString &none, const QString &many);

// One line of text in UTF-8, flushed at once.
void PrintHeadlessLine(std::FILE *stream, const QString &text);

// One headless run: the user's remembered folders stay as they are (the run reads them, as
// the program with a screen does, but writes none), every box the program would show becomes
// a line on standard error and a question takes its first answer. A warning box raises the
// session's status to kHeadlessWarned, an error box to kHeadlessOutputFailed. When the run ends,
// however it ends, the windows are closed and the message layer is given back.
class HeadlessSession {
 public:
  HeadlessSession();
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession &) = delete;
  HeadlessSession &operator=(const HeadlessSession &) = delete;

  // The main window, made and shown.
  TNami_Main_Form &createMainForm();
  int status() const { return status_; }

 private:
  registry::ReadOnlyScope keepSettings_;
  MessageBackend previous_;
  TNami_Main_Form *main_ = nullptr;
  int status_ = kHeadlessOk;
};

// Whether the command line's first argument is `command` ("--export", "--convert").
bool IsHeadlessCommand(int argc, char **argv, const char *command);

// The program's run of a headless command: `read` takes the arguments after the command (a
// refusal is written as "Nami COMMAND: reason" with the usage and ends the run with
// kHeadlessUnusable), then `run` runs in an application object of its own on the offscreen
// platform, with the platform's own notes kept off standard error. Returns the exit status.
int RunHeadlessCommand(int argc, char **argv, const char *command, const char *usage,
                       const std::function<bool(const QStringList &, QString *)> &read,
                       const std::function<int()> &run);

// Writes "Nami COMMAND: text" on standard error.
void PrintHeadlessFailure(const char *command, const QString &text);
