#pragma once
// Scripted stand-ins for the installer's windows, version check and Program Manager, each
// writing what happens into one log so that tests can compare whole sequences.
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "core/progman.h"
#include "core/setupui.h"
#include "core/versioncheck.h"

// Log entries: "beep", "asterisk", "wait+", "wait-", "redraw", "129", "130:<folder>",
// "131:<windows>|<system>|<install>", "133:<label>|<drive>", "134", "136:<line1>|...|<line5>|
// <skip><force><stop>" (1 enabled, 0 disabled), "132open", "132:<source>|<destination>",
// "132close", "138open", "138close"; messages are logged by the tests as "msg:<text>".
class FakeUi : public SetupUi {
 public:
  struct Answer {
    DialogResult result;
    bool setsText = false;
    QString text;  // typed into the dialog's edit before it ends
  };

  QStringList log;
  std::deque<Answer> answers;
  std::vector<ProblemReport> problems;
  int waitDepth = 0;
  bool ranOut = false;  // a dialog came up with no answer left

  void answer(DialogResult result) { answers.push_back({result, false, QString()}); }
  void answerTyping(DialogResult result, const QString &text) {
    answers.push_back({result, true, text});
  }

  void Beep() override { log << QStringLiteral("beep"); }
  void AsteriskBeep() override { log << QStringLiteral("asterisk"); }
  void BeginWaitCursor() override {
    ++waitDepth;
    log << QStringLiteral("wait+");
  }
  void EndWaitCursor() override {
    --waitDepth;
    log << QStringLiteral("wait-");
  }
  void RedrawBackground() override { log << QStringLiteral("redraw"); }

  DialogResult Welcome(const std::array<QString, 5> &messages) override {
    log << QStringLiteral("129:") +
               QStringList(messages.begin(), messages.end()).join(QLatin1Char('|'));
    return next(nullptr, DialogResult::Cancel);
  }
  DialogResult InstallFolder(QString &folder) override {
    log << QStringLiteral("130:") + folder;
    return next(&folder, DialogResult::Cancel);
  }
  DialogResult Confirmation(const QString &w, const QString &s, const QString &i) override {
    log << QStringLiteral("131:") + w + QLatin1Char('|') + s + QLatin1Char('|') + i;
    return next(nullptr, DialogResult::Cancel);
  }
  DialogResult DiskPrompt(const QString &label, QString &drive) override {
    log << QStringLiteral("133:") + label + QLatin1Char('|') + drive;
    return next(&drive, DialogResult::Cancel);
  }
  DialogResult CancelConfirmation() override {
    log << QStringLiteral("134");
    return next(nullptr, DialogResult::Ok);  // out of answers: end the installer
  }
  DialogResult Problem(const ProblemReport &report) override {
    problems.push_back(report);
    QString entry = QStringLiteral("136:");
    for (const QString &line : report.lines) entry += line + QLatin1Char('|');
    entry += QLatin1Char(report.skipEnabled ? '1' : '0');
    entry += QLatin1Char(report.forceEnabled ? '1' : '0');
    entry += QLatin1Char(report.stopEnabled ? '1' : '0');
    log << entry;
    return next(nullptr, DialogResult::Stop);
  }
  void OpenCopyWindow() override { log << QStringLiteral("132open"); }
  void ShowCopyPaths(const QString &source, const QString &destination) override {
    log << QStringLiteral("132:") + source + QLatin1Char('|') + destination;
  }
  void CloseCopyWindow() override { log << QStringLiteral("132close"); }
  void OpenMenuWaitWindow() override { log << QStringLiteral("138open"); }
  void CloseMenuWaitWindow() override { log << QStringLiteral("138close"); }

 private:
  DialogResult next(QString *text, DialogResult whenOut) {
    if (answers.empty()) {
      ranOut = true;
      return whenOut;
    }
    const Answer a = answers.front();
    answers.pop_front();
    if (a.setsText && text) *text = a.text;
    return a.result;
  }
};

// Reports the results queued per target name, one per call (0 once the queue is empty), and
// logs each call as "find:<name>" and "install:<name>" or "force:<name>". A file whose
// install call succeeds is really written, so that later steps can see it.
class FakeVersionCheck : public VersionCheck {
 public:
  QStringList *log = nullptr;
  QMap<QString, std::deque<unsigned>> results;
  QMap<QString, FoundFile> found;  // inUse / buffersTooSmall per name
  QStringList calls;

  FoundFile FindFile(const QString &targetName, const QString &,
                     const QString &applicationFolder) override {
    calls << QStringLiteral("find:") + targetName;
    if (log) log->append(calls.last());
    FoundFile f = found.value(targetName);
    f.destinationFolder = applicationFolder;
    return f;
  }
  unsigned InstallFile(bool force, const QString &sourceName, const QString &targetName,
                       const QString &sourceFolder, const QString &destinationFolder,
                       const QString &) override {
    calls << (force ? QStringLiteral("force:") : QStringLiteral("install:")) + targetName;
    if (log) log->append(calls.last());
    lastSource = sourceFolder + sourceName;
    std::deque<unsigned> &queue = results[targetName];
    unsigned result = 0;
    if (!queue.empty()) {
      result = queue.front();
      queue.pop_front();
    }
    if (result == 0) QFile::copy(lastSource, JoinPath(destinationFolder, targetName));
    return result;
  }
  QString lastSource;
};

// Answers Connect and Execute as told and logs every command text it receives.
class FakeProgman : public ProgmanServer {
 public:
  QStringList *log = nullptr;
  std::deque<bool> connects;            // results of Connect, true once empty
  QMap<QString, bool> failingCommands;  // command name prefix (e.g. "[ShowGroup(") → fails
  QStringList commands;
  int starts = 0;
  int closes = 0;
  int disconnects = 0;

  bool Connect() override {
    const bool ok = connects.empty() ? true : connects.front();
    if (!connects.empty()) connects.pop_front();
    note(QStringLiteral("connect:") + (ok ? QStringLiteral("ok") : QStringLiteral("fail")));
    return ok;
  }
  void Start() override {
    ++starts;
    note(QStringLiteral("start"));
  }
  bool Execute(const QString &command) override {
    commands << command;
    note(command);
    for (auto it = failingCommands.cbegin(); it != failingCommands.cend(); ++it)
      if (command.startsWith(it.key()) && it.value()) return false;
    return true;
  }
  void Disconnect() override {
    ++disconnects;
    note(QStringLiteral("disconnect"));
  }
  void Close() override {
    ++closes;
    note(QStringLiteral("close"));
  }

 private:
  void note(const QString &entry) {
    if (log) log->append(entry);
  }
};
