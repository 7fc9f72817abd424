#pragma once
// The project commands of the main window: New, Open, Save, Save as, File add/delete, Close,
// the save question and the close query, and the project named on the command line. They
// work on the project state of the global tables and on the main window Nami_Main_Form.
#include <QString>
#include <QStringList>

// Opens the project in ProjectFileName (set by the caller): caption, remembered folder, the
// file, the file lists, the grid, the menu items.
void LoadProject();
// Writes the project to ProjectFileName. A file that cannot be written is reported; false then.
bool SaveProject();

// Asked before a command would drop unsaved changes. True when the command goes on: No, or
// Yes and the project was saved. Cancel, or Yes with the save not done (the Save-as dialog
// cancelled, the file not writable), ends the command so that no change is lost unasked.
bool SaveQuestion();
// The main window's close query: true when the window may close.
bool CloseQuery();

void NewProject();
void OpenProject();
// Save: an untitled project is saved through Save as. True when written.
bool SaveProjectCommand();
// Save as: true when a file was chosen and written.
bool SaveProjectAs();
void FileAddDelete();
void CloseProject();

// The command line of the program and the folder it was started in; read when the main
// window is first shown.
void SetCommandLine(const QStringList &arguments, const QString &startDir);
void LoadCommandLineProject();

// The project dialog, shown modally by New and File add/delete.
void ShowProjectDialog();

// The file dialogs of Open and Save as. Empty when cancelled.
QString ChooseProjectToOpen();
QString ChooseProjectToSave();
