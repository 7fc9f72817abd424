/*
 * Asks for a target name and hands it to the export, turning a failure into an error box.
 */
#include "view/gra_dialog.h"

#include <QFileDialog>

#include "data/tables.h"
#include "main/registry_paths.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "view/gra_export.h"
#include "view/subform_output.h"

QFileDialog *CreateGRAFileSaveDialog(QWidget *parent) {
  return CreateSaveFileDialog(parent, "GRAFileSaveDialog", "GRAファイル(*.GRA) (*.gra)", "gra");
}

bool ExportGra(QFileDialog &GRAFileSaveDialog) {
  const QString path = ChooseSaveFileName(GRAFileSaveDialog, "gra");
  if (path.isEmpty()) return false;

  // Set and stored before the export runs, so the chosen folder is remembered even if writing
  // fails.
  Path_Images = FolderPart(path);
  WriteRegistryPaths();

  QString error;
  if (!ExportGraToFile(path, &error)) {
    errorBox(error);
    return false;
  }
  return true;
}
