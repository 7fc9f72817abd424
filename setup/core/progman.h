#pragma once
// The Program Manager client: the command texts of the Program Manager's command interface,
// sent to whatever carries them out (the freedesktop menu here, a fake in tests).
#include <QString>

// The other end of the conversation.
class ProgmanServer {
 public:
  virtual ~ProgmanServer() = default;
  // Opens the conversation; false when nothing answers.
  virtual bool Connect() = 0;
  // Starts the server when it did not answer; a second Connect follows.
  virtual void Start() = 0;
  // Carries out one command text; true when it succeeded.
  virtual bool Execute(const QString &command) = 0;
  virtual void Disconnect() = 0;
  // Asks a server that setup started to close again.
  virtual void Close() = 0;
};

class ProgmanClient {
 public:
  explicit ProgmanClient(ProgmanServer &server) : server_(server) {}

  // Connects, starting the server once when it does not answer at first.
  bool Connect();
  bool ShowGroup(const QString &group, int showCommand);
  bool CreateGroup(const QString &group);
  bool ReplaceItem(const QString &title);
  bool AddItem(const QString &commandLine, const QString &title);
  // Ends the conversation and closes a server that setup started.
  void Disconnect();

  bool startedServer() const { return startedServer_; }

  static QString ShowGroupCommand(const QString &group, int showCommand);
  static QString CreateGroupCommand(const QString &group);
  static QString ReplaceItemCommand(const QString &title);
  static QString AddItemCommand(const QString &commandLine, const QString &title);

 private:
  ProgmanServer &server_;
  bool connected_ = false;
  bool startedServer_ = false;
};
