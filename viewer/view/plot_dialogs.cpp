/*
 * Keeps one replaceable runner that modal dialogs go through, and builds the bitmap save dialog
 * without showing it.
 */
#include "view/plot_dialogs.h"

#include <QDialog>
#include <QFileDialog>

namespace {
// The function-local static is built on first use, so other static initialisers may call this too.
DialogRunner &runner() {
  static DialogRunner current;
  return current;
}
}  // namespace

const char kBitmapFilter[] = " ビットマップ(*.bmp)";

DialogRunner SetDialogRunner(DialogRunner next) {
  DialogRunner previous = std::move(runner());
  runner() = std::move(next);
  return previous;
}

int RunDialog(QDialog &dialog) {
  if (runner()) return runner()(dialog);
  return dialog.exec();
}

QFileDialog *CreateSaveAsBitmapDialog(QWidget *parent) {
  auto *dialog = new QFileDialog(parent);
  dialog->setObjectName(QStringLiteral("SaveAsBitmapDialog"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  // An existing file is replaced without a question.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog->setNameFilter(QString::fromUtf8(kBitmapFilter));
  // A name typed without an extension gets this one: "plot" becomes "plot.BMP".
  dialog->setDefaultSuffix(QStringLiteral("BMP"));
  return dialog;
}
