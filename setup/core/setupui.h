#pragma once
// What the installation run needs of the installer's windows. The dialogs answer with the
// result numbers of their buttons; the widget layer implements this with real dialogs, tests
// with a scripted fake.
#include <QString>
#include <array>

// Results of the modal dialogs, numbered as the dialog resources number them.
enum class DialogResult {
  Ok = 1,      // "継続", "ｲﾝｽﾄｰﾙ開始", "終了" in the cancel confirmation
  Cancel = 2,  // "中止", "戻る" in the cancel confirmation, Escape, the close box
  Stop = 3,    // problem dialog "中止" (1015)
  Force = 4,   // problem dialog "強行" (1014)
  Back = 101,  // confirmation "戻る" (1004)
  Skip = 102,  // problem dialog "ｽｷｯﾌﾟ" (1013)
};

// The problem dialog (136): five text lines, unset ones empty, and which buttons are enabled.
struct ProblemReport {
  std::array<QString, 5> lines;
  bool skipEnabled = true;
  bool forceEnabled = true;
  bool stopEnabled = true;
};

class SetupUi {
 public:
  virtual ~SetupUi() = default;

  virtual void Beep() = 0;          // the simple beep
  virtual void AsteriskBeep() = 0;  // the beep of the disk prompt
  // Shows or ends the wait cursor; calls nest.
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  virtual void RedrawBackground() = 0;

  // 129: "継続" Ok, "中止" Cancel.
  virtual DialogResult Welcome(const std::array<QString, 5> &startMessages) = 0;
  // 130: folder is shown in the edit and holds its text when the dialog ends.
  virtual DialogResult InstallFolder(QString &folder) = 0;
  // 131: "ｲﾝｽﾄｰﾙ開始" Ok, "戻る" Back, "中止" Cancel.
  virtual DialogResult Confirmation(const QString &windowsFolder, const QString &systemFolder,
                                    const QString &installFolder) = 0;
  // 133: drive is shown in the edit and holds its text when the dialog ends, by any button.
  virtual DialogResult DiskPrompt(const QString &label, QString &drive) = 0;
  // 134: "終了" Ok, "戻る" Cancel.
  virtual DialogResult CancelConfirmation() = 0;
  // 136: Skip, Force, Stop, or Cancel when closed otherwise.
  virtual DialogResult Problem(const ProblemReport &report) = 0;

  // 132, modeless: the file being copied.
  virtual void OpenCopyWindow() = 0;
  virtual void ShowCopyPaths(const QString &source, const QString &destination) = 0;
  virtual void CloseCopyWindow() = 0;
  // 138, modeless: while the menu entries are made.
  virtual void OpenMenuWaitWindow() = 0;
  virtual void CloseMenuWaitWindow() = 0;
};

// Shows the wait cursor for the life of the object.
class WaitCursor {
 public:
  explicit WaitCursor(SetupUi &ui) : ui_(ui) { ui_.BeginWaitCursor(); }
  ~WaitCursor() { ui_.EndWaitCursor(); }
  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;

 private:
  SetupUi &ui_;
};
