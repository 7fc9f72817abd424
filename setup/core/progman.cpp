/*
 * Turns menu requests into bracketed command texts and hands them to a ProgmanServer. Connect has
 * to succeed first: until then a request returns false and the server never sees it. Disconnect
 * ends the conversation and also closes a server that Connect had to start.
 */
#include "core/progman.h"

namespace {
const QChar kQuote = QLatin1Char('"');
}

// For group Tools and show command 1 the text is [ShowGroup("Tools",1)].
QString ProgmanClient::ShowGroupCommand(const QString &group, int showCommand) {
  return QStringLiteral("[ShowGroup(") + kQuote + group + kQuote + QLatin1Char(',') +
         QString::asprintf("%d", showCommand) + QStringLiteral(")]");
}

QString ProgmanClient::CreateGroupCommand(const QString &group) {
  return QStringLiteral("[CreateGroup(") + kQuote + group + kQuote + QStringLiteral(")]");
}

QString ProgmanClient::ReplaceItemCommand(const QString &title) {
  return QStringLiteral("[ReplaceItem(") + kQuote + title + kQuote + QStringLiteral(")]");
}

// The command line goes in without quotes, unlike the title, so a caller that needs them supplies
// them. Command /a/b with title B gives [AddItem(/a/b,"B","",0,,,"",0,0)].
QString ProgmanClient::AddItemCommand(const QString &commandLine, const QString &title) {
  // Command line, title, no icon file, icon index 0, no position, no working folder,
  // no hot key, not minimized.
  return QStringLiteral("[AddItem(") + commandLine + QLatin1Char(',') + kQuote + title + kQuote +
         QLatin1Char(',') + QStringLiteral("\"\"") + QLatin1Char(',') + QStringLiteral("0") +
         QLatin1Char(',') + QLatin1Char(',') + QLatin1Char(',') + QStringLiteral("\"\"") +
         QLatin1Char(',') + QStringLiteral("0") + QLatin1Char(',') + QStringLiteral("0") +
         QStringLiteral(")]");
}

bool ProgmanClient::Connect() {
  connected_ = server_.Connect();
  if (!connected_) {
    server_.Start();
    // Set before the second attempt, so Disconnect closes the started server even when that
    // attempt fails too.
    startedServer_ = true;
    connected_ = server_.Connect();
  }
  return connected_;
}

bool ProgmanClient::ShowGroup(const QString &group, int showCommand) {
  return connected_ && server_.Execute(ShowGroupCommand(group, showCommand));
}

bool ProgmanClient::CreateGroup(const QString &group) {
  return connected_ && server_.Execute(CreateGroupCommand(group));
}

bool ProgmanClient::ReplaceItem(const QString &title) {
  return connected_ && server_.Execute(ReplaceItemCommand(title));
}

bool ProgmanClient::AddItem(const QString &commandLine, const QString &title) {
  return connected_ && server_.Execute(AddItemCommand(commandLine, title));
}

void ProgmanClient::Disconnect() {
  if (connected_) server_.Disconnect();
  connected_ = false;
  if (startedServer_) server_.Close();
}
