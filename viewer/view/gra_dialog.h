#pragma once
// The plot window's GRA export command: its save dialog and the handler body of the File
// menu's "GRAファイル出力(&G)".
class QFileDialog;
class QWidget;

// The plot window's GRAFileSaveDialog: a save dialog for GRA files (filter
// "GRAファイル(*.GRA)", default extension "gra", file name editable). The overwrite question
// is not the dialog's own: ExportGra asks it through the message layer.
QFileDialog *CreateGRAFileSaveDialog(QWidget *parent);

// File_GRAFileClick: runs the dialog in Path_Images; on cancel nothing changes. An existing
// file is replaced only after the user agrees (No goes back to the dialog). The chosen
// folder becomes Path_Images and the remembered folders are written, then the active
// window's plot is written. A failed
// export is shown in an error box and leaves no file under the chosen name. Returns true
// when the file was written.
bool ExportGra(QFileDialog &GRAFileSaveDialog);
