#pragma once
// The installation run: folders, the version-checked copy of every file of every disk with
// its disk prompts, and the menu entries.
#include <QString>

#include "core/progman.h"
#include "core/setupscript.h"
#include "core/setupui.h"
#include "core/versioncheck.h"

// 0 when the folder exists or was created (the last level only), else 1. One trailing "/"
// is ignored; an empty name fails.
int MakeDirectory(const QString &path);

// "/" added when the text does not end in one.
QString WithTrailingSeparator(const QString &folder);
// One trailing "/" removed.
QString WithoutTrailingSeparator(const QString &folder);

enum class InstallOutcome {
  BackToFolderDialog,  // the install folder could not be created
  Finished,
  Stopped,  // the copy was stopped, or the script refused; nothing more is shown
};

class Installer {
 public:
  Installer(SetupScript &script, SetupUi &ui, VersionCheck &versions, ProgmanServer &menu)
      : script_(script), ui_(ui), versions_(versions), menu_(menu) {}

  InstallOutcome InstallAll();
  // The first folder or target name of the script, as the script writes it, that leads out
  // of the install folder: a folder that does not lie in it once its macros are expanded, or
  // a name with a ".." step or (a target name) an absolute path. Empty when there is none.
  QString NameOutsideInstallFolder() const;
  void MakeDirectories();
  // 0 when the disk with this check file is present.
  int CheckDisk(const QString &checkFile) const;
  // 0 when every disk was processed, 1 when stopped.
  int CopyFiles();
  void RegisterProgramGroups();

  SetupScript &script() { return script_; }
  SetupUi &ui() { return ui_; }

 private:
  enum class FileStep { Next, Stop };
  FileStep copyOneFile(const FileEntry &file);
  FileStep askAboutDifference(const std::array<QString, 2> &lines, const QString &destinationPath,
                              bool &forceAgain);

  SetupScript &script_;
  SetupUi &ui_;
  VersionCheck &versions_;
  ProgmanServer &menu_;
};

// The texts of the problem dialog.
namespace problem_text {
inline const QString kInUse1 = QStringLiteral("ｲﾝｽﾄｰﾙを行うﾌｧｲﾙが使用されています。");
inline const QString kInUse2 = QStringLiteral("全てのｱﾌﾟﾘｹｰｼｮﾝを終了して下さい。");
inline const QString kBuffers1 = QStringLiteral("この環境ではｾｯﾄｱｯﾌﾟを継続");
inline const QString kBuffers2 = QStringLiteral("できません。");
inline const QString kCodePage1 = QStringLiteral("ｲﾝｽﾄｰﾙするﾌｧｲﾙは、現在実行中のWindows");
inline const QString kCodePage2 = QStringLiteral("では、正常に表示できないと思われます。");
inline const QString kType1 = QStringLiteral("ｲﾝｽﾄｰﾙするﾌｧｲﾙは、既に存在するﾌｧｲﾙと");
inline const QString kType2 = QStringLiteral("内部種別が違っています。");
inline const QString kForce3 = QStringLiteral("強行するとWindowsの動作に影響が");
inline const QString kForce4 = QStringLiteral("でる可能性があります。");
inline const QString kSpace1 = QStringLiteral("ｲﾝｽﾄｰﾙ先のﾄﾞﾗｲﾌﾞの空き容量が不足");
inline const QString kSpace2 = QStringLiteral("しています。");
inline const QString kCannotGoOn = QStringLiteral("ｾｯﾄｱｯﾌﾟを継続することはできません。");
inline const QString kMemory1 = QStringLiteral("ﾒﾓﾘが不足しています。");
inline const QString kSource1 = QStringLiteral("転送元のﾌｧｲﾙが読み込めないか");
inline const QString kSource2 = QStringLiteral("または、下記のﾌｧｲﾙが見つかりません。");
inline const QString kWrite1 = QStringLiteral("ｲﾝｽﾄｰﾙ先のﾌｧｲﾙに書き込めません。");
inline const QString kWrite2 = QStringLiteral("書き込みの権限を確かめて下さい。");
}  // namespace problem_text
