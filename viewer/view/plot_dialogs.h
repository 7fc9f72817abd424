#pragma once
// The modal dialogs of the plot window's output commands (bitmap save, print, printer set-up)
// are created here and run through one replaceable runner: the program runs each with exec();
// a test installs a runner that fills the dialog in as a user would and returns at once, so
// that no test ever waits on a dialog.
#include <QString>
#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

// Runs a dialog and returns its result (QDialog::Accepted or QDialog::Rejected).
using DialogRunner = std::function<int(QDialog &dialog)>;

// Installs a runner (an empty one: exec()). Returns the previous runner.
DialogRunner SetDialogRunner(DialogRunner runner);
int RunDialog(QDialog &dialog);

// The plot window's SaveAsBitmapDialog: a save dialog with the filter " ビットマップ(*.bmp)",
// the default extension "BMP" and an editable file name. Replacing an existing file is not
// asked about.
QFileDialog *CreateSaveAsBitmapDialog(QWidget *parent);
// The name filter of that dialog, as the user sees it.
extern const char kBitmapFilter[];
