#pragma once
// The installer's one message layer: every box goes through here, so that tests record the
// texts instead of a window blocking them. The installer's boxes have an OK button only.
#include <QString>
#include <QStringList>
#include <functional>

using SetupMessageBackend = std::function<void(const QString &text)>;

// Installs the backend that shows the boxes; returns the previous one. Without a backend
// the text goes to stderr.
SetupMessageBackend SetSetupMessageBackend(SetupMessageBackend backend);

// A plain message box with an OK button and the installer's name as caption.
void SetupMessageBox(const QString &text);

// Records every text while it lives and restores the previous backend afterwards. An observer
// sees each text as it is shown (tests put it into one log with the dialogs).
class SetupMessageRecorder {
 public:
  explicit SetupMessageRecorder(std::function<void(const QString &)> observer = {});
  ~SetupMessageRecorder();
  SetupMessageRecorder(const SetupMessageRecorder &) = delete;
  SetupMessageRecorder &operator=(const SetupMessageRecorder &) = delete;

  const QStringList &texts() const { return texts_; }

 private:
  SetupMessageBackend previous_;
  QStringList texts_;
  std::function<void(const QString &)> observer_;
};

// The texts of the installer's messages.
namespace setup_text {
inline const QString kScriptReadFailed = QStringLiteral(
    "初期化ファイル(SETUP.INI)の読み込みに失敗しました。\n(SETUP.INIの記述に問題があります。)");
inline const QString kInstallFolderFailed =
    QStringLiteral("ｲﾝｽﾄｰﾙ先のﾃﾞｨﾚｸﾄﾘの作成に失敗しました。");
inline const QString kTargetFolderFailed = QStringLiteral(
    "ｲﾝｽﾄｰﾙ先のﾃﾞｨﾚｸﾄﾘの作成に失敗しました。\nSETUP.INIに誤りがあります。ｾｯﾄｱｯﾌﾟを中止します。");
inline const QString kNoProgramManager =
    QStringLiteral("ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰとDDEﾌﾟﾛﾄｺﾙが確立できません。");
inline const QString kGroupFailed =
    QStringLiteral("ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰのｸﾞﾙｰﾌﾟ作成要求に失敗しました。");
inline const QString kItemFailed = QStringLiteral("ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰのｱｲﾃﾑ作成要求に失敗しました。");
inline const QString kFinished = QStringLiteral("セットアップが終了しました。");
// A folder or file name of the script that leads out of the install folder (%1: the name as
// the script writes it).
inline const QString kNameOutsideInstallFolder = QStringLiteral(
    "SETUP.INIに、ｲﾝｽﾄｰﾙ先のﾃﾞｨﾚｸﾄﾘの外を指す名前があります。\n%1\nｾｯﾄｱｯﾌﾟを中止します。");
}  // namespace setup_text
