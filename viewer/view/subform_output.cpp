// The plot window's File, Edit and Option menus and the commands that take the picture out of
// the window.
#include "view/subform_output.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "common/safe_file.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/registry_paths.h"
#include "main/viewstate.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "platform/namiapplication.h"
#include "view/bitmap_file.h"
#include "view/gra_dialog.h"
#include "view/plot_dialogs.h"
#include "view/subform.h"
#include "view/vector_export.h"

// These are the headlines handed to reportFailure, which decodes them as UTF-8. A const array at
// namespace scope is private to its source file unless it was declared extern before, so the
// declarations in subform_output.h must be seen first for other files to link to them.
const char kBitmapWriteError[] = "ビットマップファイルを保存できませんでした。";
const char kPrintError[] = "印刷できませんでした。";
const char kClipboardError[] = "クリップボードにコピーできませんでした。";
const char kPngWriteError[] = "PNGファイルを保存できませんでした。";
const char kSvgWriteError[] = "SVGファイルを保存できませんでした。";
const char kPdfWriteError[] = "PDFファイルを保存できませんでした。";

namespace {

// The report of a failed platform operation: what failed, on what, and why.
void reportFailure(const char *what, const QString &subject, const QString &reason) {
  // Empty parts are left out, so the box has no blank lines. A clipboard failure passes an empty
  // subject and shows the headline followed directly by the reason.
  QStringList lines{QString::fromUtf8(what)};
  if (!subject.isEmpty()) lines << subject;
  if (!reason.isEmpty()) lines << reason;
  ReportGeneralError(lines.join(QLatin1Char('\n')));
}

// Nothing is connected to the item here. It is returned so that the caller can disable it in the
// same statement.
QAction *addPlaceholder(QMenu *menu, const QString &caption, const char *name) {
  QAction *item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

}  // namespace

// ---- menus -------------------------------------------------------------------------------

void TNami_Sub_Form::createOutputMenus() {
  using F = TNami_Sub_Form;
  addItem(fileMenu, SaveAsBitmap, "SaveAsBitmap",
          QStringLiteral("ビットマップファイルとして保存(&B)"), QStringLiteral("Ctrl+Shift+B"),
          &F::SaveAsBitmapClick);
  addItem(fileMenu, SaveAsPng, "SaveAsPng", QStringLiteral("PNGファイルとして保存(&N)"), {},
          &F::SaveAsPngClick);
  addItem(fileMenu, SaveAsSvg, "SaveAsSvg", QStringLiteral("SVGファイルとして保存(&S)"), {},
          &F::SaveAsSvgClick);
  addItem(fileMenu, SaveAsPdf, "SaveAsPdf", QStringLiteral("PDFファイルとして保存(&D)"), {},
          &F::SaveAsPdfClick);
  addItem(fileMenu, Close_File, "Close_File", QStringLiteral("ウインドウを閉じる(&C)"), {},
          &F::Close_FileClick);
  addItem(fileMenu, Close_All_File, "Close_All_File", QStringLiteral("ウインドウを全て閉じる(&L)"),
          {}, &F::Close_All_FileClick);
  // A separator goes in at the point where the call stands, so the order of these statements is
  // what groups the menu.
  fileMenu->addSeparator();
  addItem(fileMenu, File_GRAFile, "File_GRAFile", QStringLiteral("GRAファイル出力(&G)"),
          QStringLiteral("Ctrl+Shift+G"), &F::File_GRAFileClick);
  fileMenu->addSeparator();
  addItem(fileMenu, PrinterSetup, "PrinterSetup", QStringLiteral("プリンタの設定"),
          QStringLiteral("Ctrl+Shift+E"), &F::PrinterSetupClick);
  addItem(fileMenu, Print, "Print", QStringLiteral("印刷"), QStringLiteral("Ctrl+Shift+P"),
          &F::PrintClick);
  fileMenu->addSeparator();
  addItem(fileMenu, Exit_Nami, "Exit_Nami", QStringLiteral("終了(&X)"), {}, &F::Exit_NamiClick);

  addItem(editMenu, Copy, "Copy", QStringLiteral("コピー(&C)"), QStringLiteral("Ctrl+C"),
          &F::CopyClick);
  // No handler is passed for this item or for Undo, so both are disabled at once. The member
  // pointers are used straight after addItem, which therefore has to have filled them.
  addItem(editMenu, CopyArea, "CopyArea", QStringLiteral("コピー領域の大きさ(&M)"), {}, nullptr);
  CopyArea->setEnabled(false);
  addItem(editMenu, Undo, "Undo", QStringLiteral("アンドゥ(&U)"), QStringLiteral("Ctrl+Z"),
          nullptr);
  Undo->setEnabled(false);

  // The Option menu holds items without a function, all disabled.
  addPlaceholder(optionMenu, QStringLiteral("スピードボタンの表示･非表示(&T)"), "SpeedButtonShow")
      ->setEnabled(false);
  QMenu *environment = optionMenu->addMenu(QStringLiteral("環境設定(&E)"));
  environment->setObjectName(QStringLiteral("Environment"));
  // Disabling the submenu's own entry keeps it from opening, which is why the items inside it, and
  // the language menu below them, are not disabled one by one.
  environment->menuAction()->setEnabled(false);
  addPlaceholder(environment, QStringLiteral("音声メッセージ(&M)"), "VoiceMessage");
  addPlaceholder(environment, QStringLiteral("サウンド(&S)"), "Sound");
  QMenu *language = environment->addMenu(QStringLiteral("言語(&L)"));
  language->setObjectName(QStringLiteral("Language"));
  addPlaceholder(language, QStringLiteral("東京弁(&T)"), "Language_Tokyo");
  addPlaceholder(language, QStringLiteral("静岡弁(&S)"), "Language_Shizuoka");
  addPlaceholder(language, QStringLiteral("大阪弁(&O)"), "Language_Osaka");
  addPlaceholder(language, QStringLiteral("英語(&E)"), "Language_English");
  addPlaceholder(language, QStringLiteral("ドイツ語(&G)"), "Language_German");
  addPlaceholder(language, QStringLiteral("中国語(&C)"), "Language_Chinese");
}

// ---- bitmap file -----------------------------------------------------------------------

void TNami_Sub_Form::SaveAsBitmapClick() {
  // The dialog also has the form as parent, but the unique_ptr deletes it on each return path.
  // Without that, every use of the command would leave one more dialog alive until the form goes.
  std::unique_ptr<QFileDialog> SaveAsBitmapDialog(CreateSaveAsBitmapDialog(this));
  if (!Path_Images.isEmpty()) SaveAsBitmapDialog->setDirectory(Path_Images);
  if (RunDialog(*SaveAsBitmapDialog) != QDialog::Accepted) return;
  // value(0) gives an empty string for an empty list, where an index would be out of range. The
  // check below then ends the command quietly.
  QString path = SaveAsBitmapDialog->selectedFiles().value(0);
  if (path.isEmpty()) return;
  // A name typed without an extension gets the default one.
  if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.')))
    path += QStringLiteral(".BMP");

  QString reason;
  if (!SavePictureAsBitmap(Image1->picture(), path, &reason)) {
    // The remembered folder changes only after a good write.
    reportFailure(kBitmapWriteError, path, reason);
    return;
  }
  // Path_Images is shared with the PNG, SVG and PDF commands, so a folder used for one kind of
  // file becomes the starting folder of the others.
  Path_Images = FolderPart(path);
  WriteRegistryPath(Path_Images);
}

// ---- PNG, SVG and PDF files -------------------------------------------------------------

namespace {

// The pointers refer to strings that live as long as the program, so nothing is owned here. The
// filter is decoded as UTF-8, but dialogName and suffix as Latin-1, so those two must not hold
// Japanese text.
struct PictureFileKind {
  const char *dialogName;
  const char *filter;
  const char *suffix;
  const char *writeError;
};

// The entries are static, so the returned reference stays valid after the call. Pdf leaves the
// switch to reach the final return, which means a format added without its own case would be
// treated as PDF.
const PictureFileKind &pictureFileKind(PictureFormat format) {
  static const PictureFileKind png{"SaveAsPngDialog", "PNGファイル(*.png)", "png", kPngWriteError};
  static const PictureFileKind svg{"SaveAsSvgDialog", "SVGファイル(*.svg)", "svg", kSvgWriteError};
  static const PictureFileKind pdf{"SaveAsPdfDialog", "PDFファイル(*.pdf)", "pdf", kPdfWriteError};
  switch (format) {
    case PictureFormat::Png:
      return png;
    case PictureFormat::Svg:
      return svg;
    case PictureFormat::Pdf:
      break;
  }
  return pdf;
}

// Common path of the three commands below. The form serves only as the dialog's parent; the plot
// written is that of the active window, which WriteActivePlot looks up itself. An empty path means
// the user cancelled or gave no name, and ends the command without a message.
void savePicture(TNami_Sub_Form &form, PictureFormat format) {
  const PictureFileKind &kind = pictureFileKind(format);
  std::unique_ptr<QFileDialog> dialog(CreateSavePictureDialog(&form, format));
  const QString path = ChooseSaveFileName(*dialog, kind.suffix);
  if (path.isEmpty()) return;
  QString reason;
  if (!WriteActivePlot(format, path, &reason)) {
    // The remembered folder changes only after a good write.
    reportFailure(kind.writeError, path, reason);
    return;
  }
  Path_Images = FolderPart(path);
  WriteRegistryPath(Path_Images);
}

}  // namespace

// The caller gets a heap object that the parent would delete only with itself, so callers hold it
// in a unique_ptr to free it after use.
QFileDialog *CreateSaveFileDialog(QWidget *parent, const char *objectName, const char *filter,
                                  const char *suffix) {
  auto *dialog = new QFileDialog(parent);
  dialog->setObjectName(QString::fromLatin1(objectName));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  // The question goes through the message layer, like every other box of the viewer.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog->setNameFilter(QString::fromUtf8(filter));
  dialog->setDefaultSuffix(QString::fromLatin1(suffix));
  return dialog;
}

QString ChooseSaveFileName(QFileDialog &dialog, const char *suffix) {
  if (!Path_Images.isEmpty()) dialog.setDirectory(Path_Images);
  // The loop ends on cancel, on an empty selection, on a name not yet in use, or on Yes. Any other
  // answer runs the same dialog object again.
  for (;;) {
    if (RunDialog(dialog) != QDialog::Accepted) return {};
    QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty()) return {};
    // With the suffix png, "plot" becomes "plot.png", while "plot.txt" and "plot." stay as typed.
    // This must come before the existence test: otherwise "plot" would be looked up and an
    // existing "plot.png" replaced without a question.
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.')))
      path += QLatin1Char('.') + QLatin1String(suffix);
    if (!QFileInfo::exists(path)) return path;
    // Only the text of the question gets native separators; the path returned keeps Qt's forward
    // slashes.
    const QString question = QStringLiteral("%1 は既に存在します。\n上書きしますか?")
                                 .arg(QDir::toNativeSeparators(path));
    if (askQuestion(question, MessageButtons::YesNo, MessageIcon::Warning) == MessageResult::Yes)
      return path;
  }
}

QFileDialog *CreateSavePictureDialog(QWidget *parent, PictureFormat format) {
  const PictureFileKind &kind = pictureFileKind(format);
  return CreateSaveFileDialog(parent, kind.dialogName, kind.filter, kind.suffix);
}

void TNami_Sub_Form::SaveAsPngClick() { savePicture(*this, PictureFormat::Png); }
void TNami_Sub_Form::SaveAsSvgClick() { savePicture(*this, PictureFormat::Svg); }
void TNami_Sub_Form::SaveAsPdfClick() { savePicture(*this, PictureFormat::Pdf); }

// ---- GRA file --------------------------------------------------------------------------

void TNami_Sub_Form::File_GRAFileClick() {
  std::unique_ptr<QFileDialog> GRAFileSaveDialog(CreateGRAFileSaveDialog(this));
  ExportGra(*GRAFileSaveDialog);
}

// ---- clipboard ---------------------------------------------------------------------------

bool CopyPictureToClipboard(const QImage &picture, QString *error) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  // A missing picture has its own text, but a missing clipboard gives an empty reason, so the user
  // then sees the headline alone.
  if (!clipboard || picture.isNull()) {
    if (error) *error = picture.isNull() ? QStringLiteral("コピーする図がありません。") : QString();
    return false;
  }
  clipboard->setImage(picture);
  // The clipboard gives no result of its own: a picture that cannot be read back was not taken.
  if (clipboard->image().isNull()) {
    // Clearing the string keeps a text left from an earlier call from being shown as the reason.
    if (error) error->clear();
    return false;
  }
  return true;
}

void TNami_Sub_Form::CopyClick() {
  QString reason;
  if (!CopyPictureToClipboard(Image1->picture(), &reason))
    reportFailure(kClipboardError, {}, reason);
}

// ---- printer -----------------------------------------------------------------------------

namespace {

// Returns the owning pointer itself, not the printer, so that CurrentPrinter can fill it and
// renewStuckPrinter can replace what it holds. It is null until the first use.
std::unique_ptr<QPrinter> &printerSlot() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

// A printer whose job could not start stays busy for good and takes no new settings: a fresh
// one with the same settings takes its place.
void renewStuckPrinter() {
  QPrinter &stuck = CurrentPrinter();
  // Only a printer left in the Active state is replaced. After other failures, such as a missing
  // picture, the same object stays in use.
  if (stuck.printerState() != QPrinter::Active) return;
  auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
  fresh->setOutputFormat(stuck.outputFormat());
  // The name is carried over only for native output, since PDF output has no device to name.
  if (stuck.outputFormat() == QPrinter::NativeFormat) fresh->setPrinterName(stuck.printerName());
  fresh->setOutputFileName(stuck.outputFileName());
  fresh->setResolution(stuck.resolution());
  fresh->setPageLayout(stuck.pageLayout());
  fresh->setCopyCount(stuck.copyCount());
  fresh->setColorMode(stuck.colorMode());
  // The assignment destroys the old printer, so every setting has to be read from it before this
  // point. Any QPrinter reference taken earlier is dangling afterwards.
  printerSlot() = std::move(fresh);
}

}  // namespace

// The printer is made on the first call. The reference holds only until renewStuckPrinter swaps
// the object, so each command should fetch it anew and not store it.
QPrinter &CurrentPrinter() {
  std::unique_ptr<QPrinter> &printer = printerSlot();
  if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer;
}

namespace {

// The picture placed at the page's origin, one picture pixel per device pixel, stored without
// loss: a printer or PDF engine would otherwise keep a colour picture as JPEG.
void drawPicture(QPainter &painter, const QImage &picture) {
  // A render hint can be set only on an active painter, so callers must have begun painting. No
  // scaling is applied: a picture 600 pixels wide comes out one inch wide at 600 dots per inch.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  painter.drawImage(QPoint(0, 0), picture);
}

// Printing to a PDF file: the document is written through SafeFile, so a file that cannot be
// written completely leaves the old one (or none) as it was.
bool printToPdfFile(const QPrinter &printer, const QImage &picture, QString *error) {
  const QString path = printer.outputFileName();
  SafeFile file(path);
  // Each failure cancels the file before reporting, so commit is never reached with a partial
  // document.
  auto fail = [&](const QString &reason) {
    file.cancel();
    // The two-argument form of arg fills both places in one pass, so a path that itself contains
    // "%2" is not mistaken for a place marker.
    if (error) *error = QStringLiteral("出力先 %1 に書き込めません。\n%2").arg(path, reason);
    return false;
  };
  if (!file.open()) return fail(file.errorString());
  {
    // The inner block destroys the painter and then the writer before commit, because both work on
    // the file's device.
    QPdfWriter pdf(&file.device());
    // The printer's resolution and page layout are copied so that the picture covers the same area
    // of paper as on the printer itself. With another resolution, one pixel per dot would give
    // another size.
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setTitle(printer.docName());
    pdf.setCreator(printer.creator());
    QPainter painter;
    if (!painter.begin(&pdf)) return fail(file.errorString());
    drawPicture(painter, picture);
    if (!painter.end()) return fail(file.errorString());
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

}  // namespace

bool PrintPicture(QPrinter &printer, const QImage &picture, QString *error) {
  auto fail = [&](const QString &reason) {
    if (error) *error = reason;
    return false;
  };
  // Tested before painting begins, so no job is started for a null picture and the printer's state
  // does not change.
  if (picture.isNull()) return fail(QStringLiteral("印刷する図がありません。"));
  // A PDF printer with a file name is only read for its settings; its own paint engine is never
  // started. All other output is painted on the printer directly.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    return printToPdfFile(printer, picture, error);
  QPainter painter;
  if (!painter.begin(&printer)) {
    return fail(QStringLiteral("プリンタがありません。プリンタの設定を確かめて下さい。"));
  }
  // The painter's units are printer pixels: the picture keeps its size in pixels.
  drawPicture(painter, picture);
  // Both are checked because the painter can end normally while the printer reports an error for
  // the job.
  if (!painter.end() || printer.printerState() == QPrinter::Error)
    return fail(QStringLiteral("印刷ジョブを終了できません。"));
  return true;
}

// The dialog's result is not needed: on acceptance it writes the page settings into the shared
// printer itself, and on cancel it leaves them alone.
void TNami_Sub_Form::PrinterSetupClick() {
  QPageSetupDialog PrinterSetupDialog(&CurrentPrinter(), this);
  PrinterSetupDialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
  RunDialog(PrinterSetupDialog);
}

void TNami_Sub_Form::PrintClick() {
  QPrinter &printer = CurrentPrinter();
  QPrintDialog PrintDialog(&printer, this);
  PrintDialog.setObjectName(QStringLiteral("PrintDialog"));
  // On acceptance the dialog has already stored the user's choices in the printer, so PrintPicture
  // finds them there.
  if (RunDialog(PrintDialog) != QDialog::Accepted) return;
  QString reason;
  if (!PrintPicture(printer, Image1->picture(), &reason)) {
    // Renewing comes before the report, so the shared printer is usable again while the message is
    // shown. The local reference may be dangling from here on and must not be used.
    renewStuckPrinter();
    reportFailure(kPrintError, {}, reason);
  }
}

// ---- windows -----------------------------------------------------------------------------

namespace {
// A form inside an MDI window is closed through that window; one without such a window is closed
// directly.
void closePlotWindow(TNami_Sub_Form *form) {
  // The window's close handler counts it out and frees its entry.
  if (QMdiSubWindow *window = form->subWindow())
    window->close();
  else
    form->close();
}
}  // namespace

void TNami_Sub_Form::Close_FileClick() {
  // The active plot window is the one closed, even if the command came from another form. This
  // form is the fallback when none is active.
  TNami_Sub_Form *form = ActivePlotWindow();
  closePlotWindow(form ? form : this);
}

void TNami_Sub_Form::Close_All_FileClick() { CloseAllPlotWindows(); }

void TNami_Sub_Form::Exit_NamiClick() {
  // Leaving the program is left to the main form's own command; without a main form the item does
  // nothing.
  if (Nami_Main_Form) Nami_Main_Form->Exit1Click();
}
