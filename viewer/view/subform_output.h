#pragma once
// What takes the plot out of its window: the File, Edit and Option menus of the plot window,
// the bitmap and PNG files, the clipboard, the printer, and the SVG and PDF files. The bitmap,
// PNG, clipboard and printer take Image1's bitmap as the last drawing left it, marker and
// rubber band included; SVG and PDF are the plot drawn again as vectors (vector_export.h).
#include <QImage>
#include <QString>

class QFileDialog;
class QPrinter;
class QWidget;
enum class PictureFormat;

// The current printer, shared by all plot windows: the printer set-up dialog changes it and
// every print goes to it.
QPrinter &CurrentPrinter();

// Draws the picture on one page of the printer with its top left corner at the page's
// origin, one picture pixel per printer pixel (not scaled to the page), and ends the job.
// Returns false with the reason in `error` when the job cannot be started or finished
// (no printer, output file not writable).
bool PrintPicture(QPrinter &printer, const QImage &picture, QString *error);

// Places the picture on the clipboard, replacing its content. Returns false with the reason
// when the clipboard did not take it.
bool CopyPictureToClipboard(const QImage &picture, QString *error);

// A save dialog named `objectName` with one name filter, a default extension and an editable
// file name. The overwrite question is not the dialog's own: ChooseSaveFileName asks it
// through the message layer.
QFileDialog *CreateSaveFileDialog(QWidget *parent, const char *objectName, const char *filter,
                                  const char *suffix);

// Runs such a dialog in Path_Images and returns the file name chosen, with the default
// extension when none was typed. An existing file is replaced only when the user agrees (No
// shows the dialog again). Empty on cancel.
QString ChooseSaveFileName(QFileDialog &dialog, const char *suffix);

// The save dialog of a PNG, SVG or PDF file (SaveAsPngDialog, SaveAsSvgDialog,
// SaveAsPdfDialog): the format's filter and default extension, an editable file name. The
// overwrite question is asked through the message layer, not by the dialog.
QFileDialog *CreateSavePictureDialog(QWidget *parent, PictureFormat format);

// Texts of the error reports of the output commands.
extern const char kBitmapWriteError[];
extern const char kPngWriteError[];
extern const char kSvgWriteError[];
extern const char kPdfWriteError[];
extern const char kPrintError[];
extern const char kClipboardError[];
