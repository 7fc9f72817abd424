#include "view/gra_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "data/tables.h"
#include "main/registry_paths.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "view/gra_export.h"

QFileDialog *CreateGRAFileSaveDialog(QWidget *parent) {
  auto *dialog = new QFileDialog(parent);
  dialog->setObjectName(QStringLiteral("GRAFileSaveDialog"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(QStringLiteral("GRAファイル(*.GRA) (*.gra)"));
  dialog->setDefaultSuffix(QStringLiteral("gra"));
  // The question goes through the message layer, like every other box of the viewer.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  return dialog;
}

namespace {

// The name the user chose, with the default extension when none was typed; empty on cancel.
QString askFileName(QFileDialog &dialog) {
  if (dialog.exec() != QDialog::Accepted) return {};
  QString path = dialog.selectedFiles().value(0);
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty() && !path.endsWith('.'))
    path += QStringLiteral(".gra");
  return path;
}

bool agreesToReplace(const QString &path) {
  const QString text =
      QStringLiteral("%1 は既に存在します。\n上書きしますか?").arg(QDir::toNativeSeparators(path));
  return askQuestion(text, MessageButtons::YesNo, MessageIcon::Warning) == MessageResult::Yes;
}

}  // namespace

bool ExportGra(QFileDialog &GRAFileSaveDialog, QSize picture) {
  if (!Path_Images.isEmpty()) GRAFileSaveDialog.setDirectory(Path_Images);
  QString path;
  for (;;) {
    path = askFileName(GRAFileSaveDialog);
    if (path.isEmpty()) return false;
    if (!QFileInfo::exists(path) || agreesToReplace(path)) break;
  }

  Path_Images = FolderPart(path);
  WriteRegistryPaths();

  QString error;
  if (!ExportGraToFile(path, picture, &error)) {
    errorBox(error);
    return false;
  }
  return true;
}
