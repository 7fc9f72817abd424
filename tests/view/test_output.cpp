// The plot window's File, Edit and Option menus and the outputs: the bitmap file (initial
// folder, default extension, replacing, cancel, failed writes that keep the old file and the
// remembered folder, the saved file equal to the picture), the clipboard, the printer (a PDF
// page whose picture has the bitmap's size at the printer's resolution, the print button,
// printer set-up, failures), and closing windows and the program.
#include <sys/stat.h>

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "common/safe_file.h"
#include "file_size_limit.h"
#include "interact/interact_fixture.h"
#include "main_window_fixture.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "view/plot_dialogs.h"
#include "view/subform_output.h"

using namespace interact;

namespace {

// Answers every dialog the output commands run, in place of the user.
class DialogScript {
 public:
  explicit DialogScript(DialogRunner answer) { previous_ = SetDialogRunner(std::move(answer)); }
  ~DialogScript() { SetDialogRunner(previous_); }

 private:
  DialogRunner previous_;
};

// What the bitmap dialog looked like when it was shown, and the name typed into it.
struct BitmapDialogSeen {
  int shown = 0;
  QString objectName;
  QString directory;
  QStringList filters;
  QString defaultSuffix;
  bool confirmsOverwrite = true;
};

DialogRunner typeFileName(const QString &name, BitmapDialogSeen *seen) {
  return [name, seen](QDialog &dialog) {
    auto *files = qobject_cast<QFileDialog *>(&dialog);
    if (!files) return int(QDialog::Rejected);
    if (seen) {
      ++seen->shown;
      seen->objectName = files->objectName();
      seen->directory = files->directory().absolutePath();
      seen->filters = files->nameFilters();
      seen->defaultSuffix = files->defaultSuffix();
      seen->confirmsOverwrite = !files->testOption(QFileDialog::DontConfirmOverwrite);
    }
    if (name.isEmpty()) return int(QDialog::Rejected);
    files->selectFile(name);
    return int(QDialog::Accepted);
  };
}

QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The facts of a one-page PDF that Qt's PDF printer wrote: the page size in points, the size
// of its one image, and the page's drawing commands.
struct PdfPage {
  QSizeF mediaBox;
  QSize image;
  QString content;
};

PdfPage readPdfPage(const QString &path) {
  const QByteArray pdf = readAll(path);
  PdfPage page;
  static const QRegularExpression media(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])");
  const auto m = media.match(QString::fromLatin1(pdf));
  if (m.hasMatch()) page.mediaBox = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
  static const QRegularExpression image(R"(/Subtype /Image\s*/Width (\d+)\s*/Height (\d+))");
  const auto i = image.match(QString::fromLatin1(pdf));
  if (i.hasMatch()) page.image = QSize(i.captured(1).toInt(), i.captured(2).toInt());
  // The content stream is the compressed stream that draws the image ("Do").
  qsizetype at = 0;
  while ((at = pdf.indexOf("/FlateDecode", at)) >= 0) {
    const qsizetype start = pdf.indexOf("stream\n", at) + 7;
    const qsizetype end = pdf.indexOf("endstream", start);
    at = end;
    QByteArray packed = pdf.mid(start, end - start);
    QByteArray sized(4, '\0');
    sized[1] = 0x10;  // a first guess of the unpacked size (1 MiB); it grows as needed
    const QByteArray text = qUncompress(sized + packed);
    if (text.contains(" Do")) page.content = QString::fromLatin1(text);
  }
  return page;
}

// The image's own placement: "w 0 0 -h 0 h cm /ImN Do" in the page's pixel units.
QString imagePlacement(const PdfPage &page) {
  static const QRegularExpression placed(R"((\d+ 0 0 -\d+ 0 \d+) cm /Im\d+\s+Do)");
  return placed.match(page.content).captured(1);
}

// The scale from printer pixels to points set at the start of the page.
double pixelScale(const PdfPage &page) {
  static const QRegularExpression scale(R"(([\d.]+) 0 0 -([\d.]+) [\d.]+ [\d.]+ cm)");
  return scale.match(page.content).captured(1).toDouble();
}

void usePdfPrinter(const QString &file, int dpi) {
  QPrinter &printer = CurrentPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setResolution(dpi);
  printer.setPageOrientation(QPageLayout::Portrait);
}

QString menuPathOf(QAction *item) {
  QStringList path{item->text()};
  for (QObject *o = item->associatedObjects().value(0); auto *menu = qobject_cast<QMenu *>(o);
       o = menu->menuAction()->associatedObjects().value(0))
    path.prepend(menu->title());
  return path.join(QStringLiteral(" > "));
}

}  // namespace

class TestOutput : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;
  QTemporaryDir dir_;

  QString file(const QString &name) const { return dir_.filePath(name); }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    main_ = ShowMainWindow(QSize(1200, 900), /*makeActive=*/true);
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() {
    loadRectProject();
    project_modified = false;
    Path_Images = dir_.path() + QStringLiteral("/start/");
    QDir().mkpath(Path_Images);
    registry::WriteString(QStringLiteral("Path_Images"), Path_Images);
  }

  // ---- menus -----------------------------------------------------------------------------

  void menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    const QString f = "ファイル(&F) > ", e = "編集(&E) > ", o = "オプション(&O) > ",
                  env = "オプション(&O) > 環境設定(&E) > ", lang = env + "言語(&L) > ";
    auto row = [](const char *name, const QString &path, const char *key, bool enabled) {
      QTest::newRow(name) << QString::fromLatin1(name) << path << QString::fromLatin1(key)
                          << enabled;
    };
    row("SaveAsBitmap", f + "ビットマップファイルとして保存(&B)", "Ctrl+Shift+B", true);
    row("SaveAsPng", f + "PNGファイルとして保存(&N)", "", true);
    row("SaveAsSvg", f + "SVGファイルとして保存(&S)", "", true);
    row("SaveAsPdf", f + "PDFファイルとして保存(&D)", "", true);
    row("Close_File", f + "ウインドウを閉じる(&C)", "", true);
    row("Close_All_File", f + "ウインドウを全て閉じる(&L)", "", true);
    row("File_GRAFile", f + "GRAファイル出力(&G)", "Ctrl+Shift+G", true);
    row("PrinterSetup", f + "プリンタの設定", "Ctrl+Shift+E", true);
    row("Print", f + "印刷", "Ctrl+Shift+P", true);
    row("Exit_Nami", f + "終了(&X)", "", true);
    row("Copy", e + "コピー(&C)", "Ctrl+C", true);
    row("CopyArea", e + "コピー領域の大きさ(&M)", "", false);
    row("Undo", e + "アンドゥ(&U)", "Ctrl+Z", false);
    row("SpeedButtonShow", o + "スピードボタンの表示･非表示(&T)", "", false);
    row("VoiceMessage", env + "音声メッセージ(&M)", "", true);
    row("Sound", env + "サウンド(&S)", "", true);
    row("Language_Tokyo", lang + "東京弁(&T)", "", true);
    row("Language_Shizuoka", lang + "静岡弁(&S)", "", true);
    row("Language_Osaka", lang + "大阪弁(&O)", "", true);
    row("Language_English", lang + "英語(&E)", "", true);
    row("Language_German", lang + "ドイツ語(&G)", "", true);
    row("Language_Chinese", lang + "中国語(&C)", "", true);
  }
  void menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    TNami_Sub_Form form;
    QAction *item = form.findChild<QAction *>(name);
    QVERIFY(item);
    QCOMPARE(menuPathOf(item), path);
    QCOMPARE(item->shortcut(), QKeySequence(shortcut));
    QCOMPARE(item->isEnabled(), enabled);
  }

  // The order of the items, separators as "-"; the settings submenu cannot be opened.
  void menuOrder() {
    TNami_Sub_Form form;
    auto names = [](QMenu *menu) {
      QStringList list;
      for (QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-")
                 : a->menu()      ? a->menu()->objectName()
                                  : a->objectName());
      return list;
    };
    QCOMPARE(names(form.fileMenu),
             (QStringList{"SaveAsBitmap", "SaveAsPng", "SaveAsSvg", "SaveAsPdf", "Close_File",
                          "Close_All_File", "-", "File_GRAFile", "-", "PrinterSetup", "Print", "-",
                          "Exit_Nami"}));
    QCOMPARE(names(form.editMenu), (QStringList{"Copy", "CopyArea", "Undo"}));
    QCOMPARE(names(form.optionMenu), (QStringList{"SpeedButtonShow", "Environment"}));
    QMenu *environment = form.optionMenu->findChild<QMenu *>("Environment");
    QVERIFY(!environment->menuAction()->isEnabled());
    QCOMPARE(names(environment), (QStringList{"VoiceMessage", "Sound", "Language"}));
  }

  // The keys of the merged menus reach the active plot window's commands.
  void menuKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("dialog");
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Shift+B") << (ctrlShift | Qt::Key_B) << "SaveAsBitmapDialog";
    QTest::newRow("Ctrl+Shift+E") << (ctrlShift | Qt::Key_E) << "PrinterSetupDialog";
    QTest::newRow("Ctrl+Shift+P") << (ctrlShift | Qt::Key_P) << "PrintDialog";
  }
  void menuKeys() {
    QFETCH(int, key);
    QFETCH(QString, dialog);
    openScalarAfterVector();
    QStringList shown;
    DialogScript script([&shown](QDialog &d) {
      shown << d.objectName();
      return int(QDialog::Rejected);
    });
    const QKeyCombination combination = QKeyCombination::fromCombined(key);
    QTest::keyClick(main_, combination.key(), combination.keyboardModifiers());
    QCOMPARE(shown, QStringList{dialog});
  }

  void copyKey() {
    TNami_Sub_Form *form = openScalarAfterVector();
    QGuiApplication::clipboard()->clear();
    main_->setFocus();
    QTest::keyClick(main_, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(rgb(QGuiApplication::clipboard()->image()), rgb(form->Image1->picture()));
  }

  // ---- bitmap file -----------------------------------------------------------------------

  void saveAsBitmap_data() {
    QTest::addColumn<QString>("typed");       // "" cancels
    QTest::addColumn<QString>("written");     // the file that must hold the picture, or ""
    QTest::addColumn<bool>("existedBefore");  // a file of that name was there
    QTest::addColumn<bool>("failed");         // an error report is expected
    QTest::newRow("name with extension") << "out/plot.bmp"
                                         << "out/plot.bmp" << false << false;
    QTest::newRow("name without extension") << "out/plot"
                                            << "out/plot.BMP" << false << false;
    QTest::newRow("existing file replaced") << "out/old.bmp"
                                            << "out/old.bmp" << true << false;
    QTest::newRow("cancel") << ""
                            << "" << false << false;
    QTest::newRow("folder missing") << "nowhere/plot.bmp"
                                    << "" << false << true;
    QTest::newRow("a file in place of the folder") << "blocker/plot.bmp"
                                                   << "" << false << true;
  }
  void saveAsBitmap() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, existedBefore);
    QFETCH(bool, failed);
    QDir(dir_.path()).mkpath("out");
    QFile blocker(file("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    if (existedBefore) {
      QFile old(file(written));
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old contents");
    }
    TNami_Sub_Form *form = openScalarAfterVector();
    const QString startFolder = Path_Images;
    BitmapDialogSeen seen;
    MessageRecorder messages;
    {
      DialogScript script(typeFileName(typed.isEmpty() ? QString() : file(typed), &seen));
      form->SaveAsBitmap->trigger();
    }
    QCOMPARE(seen.shown, 1);
    QCOMPARE(seen.objectName, QString("SaveAsBitmapDialog"));
    QCOMPARE(QDir(seen.directory), QDir(startFolder));
    QCOMPARE(seen.defaultSuffix, QString("BMP"));
    QVERIFY(!seen.confirmsOverwrite);
    QVERIFY(seen.filters.value(0).contains(QStringLiteral("ビットマップ(*.bmp)")));

    if (!written.isEmpty()) {
      QImage saved(file(written), "BMP");
      QVERIFY(!saved.isNull());
      QCOMPARE(rgb(saved), rgb(form->Image1->picture()));
      QVERIFY(messages.empty());
      const QString folder = QFileInfo(file(written)).absolutePath() + QLatin1Char('/');
      QCOMPARE(Path_Images, folder);
      QCOMPARE(registry::ReadString("Path_Images"), folder);
    } else {
      QCOMPARE(Path_Images, startFolder);
      QCOMPARE(registry::ReadString("Path_Images"), startFolder);
      QCOMPARE(messages.texts().size(), failed ? 1 : 0);
      if (failed) {
        QCOMPARE(messages.messages()[0].icon, MessageIcon::Error);
        QVERIFY(messages.texts()[0].startsWith(QString::fromUtf8(kBitmapWriteError)));
        QVERIFY(messages.texts()[0].contains(file(typed)));
        QVERIFY(!QFileInfo::exists(file(typed)));
      }
    }
  }

  // A write that fails half-way (the disk full) leaves the old file as it was, no partial
  // file beside it, and the remembered folder unchanged.
  // A disk that fills up part-way, and a target that is a pipe: the old file (or the pipe)
  // stays, no temporary file is left, the box says why, and the remembered folder is kept.
  void failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<bool>("pipe");
    QTest::newRow("disk full part-way") << false;
    QTest::newRow("target is a pipe") << true;
  }
  void failedWriteKeepsTheOldFile() {
    QFETCH(bool, pipe);
    QDir(file("full")).removeRecursively();
    QDir(dir_.path()).mkpath("full");
    const QString target = file("full/plot.bmp");
    if (pipe)
      QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
    else
      QVERIFY(PutFileBytes(target, "old contents"));
    TNami_Sub_Form *form = openScalarAfterVector();
    MessageRecorder messages;
    {
      DialogScript script(typeFileName(target, nullptr));
      FileSizeLimit limit(4096);  // the picture takes far more
      form->SaveAsBitmap->trigger();
    }
    if (pipe)
      QVERIFY(QFileInfo(target).exists() && !QFileInfo(target).isFile());
    else
      QCOMPARE(FileBytes(target), QByteArray("old contents"));
    QCOMPARE(FolderEntries(file("full")), QStringList{"plot.bmp"});
    const QString reason = pipe ? QString::fromUtf8(kNotRegularFileReason) : FileTooLargeReason();
    QCOMPARE(messages.texts(),
             QStringList{QString::fromUtf8(kBitmapWriteError) + "\n" + target + "\n" + reason});
    QCOMPARE(Path_Images, dir_.path() + QStringLiteral("/start/"));
  }

  // The marker and the rubber band on the screen are part of the saved picture.
  void savedPictureHoldsMarkerAndBand() {
    TNami_Sub_Form *form = openScalarAfterVector();
    const QImage drawn = form->Image1->picture().copy();
    const QPoint first = cellPoint(1, 1, 0.25, 0.25);
    moveMouse(form, first);
    pressMouse(form, Qt::LeftButton, first);
    moveMouse(form, cellPoint(3, 2, 0.75, 0.75));
    {
      DialogScript script(typeFileName(file("marked.bmp"), nullptr));
      form->SaveAsBitmap->trigger();
    }
    const QImage saved = rgb(QImage(file("marked.bmp"), "BMP"));
    QCOMPARE(saved, rgb(form->Image1->picture()));
    QVERIFY(saved != rgb(drawn));
    QCOMPARE(saved.pixel(NodePixel(4, 3)),
             ~(0xFF0000u ^ drawn.pixel(NodePixel(4, 3))) | 0xFF000000u);
  }

  // After a save, the next bitmap save and the next GRA export start in the folder saved to.
  void nextDialogsStartInTheSavedFolder() {
    QDir(dir_.path()).mkpath("pictures");
    TNami_Sub_Form *form = openScalarAfterVector();
    {
      DialogScript script(typeFileName(file("pictures/a.bmp"), nullptr));
      form->SaveAsBitmap->trigger();
    }
    BitmapDialogSeen seen;
    {
      DialogScript script(typeFileName(QString(), &seen));
      form->SaveAsBitmap->trigger();
    }
    QCOMPARE(QDir(seen.directory), QDir(file("pictures")));

    // The GRA dialog is run by the export itself: answer it when it shows.
    QString graFolder;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (dialog && dialog->isVisible() && dialog->objectName() == "GRAFileSaveDialog") {
          graFolder = dialog->directory().absolutePath();
          dialog->reject();
        }
      }
    });
    poll.start(10);
    form->File_GRAFile->trigger();
    poll.stop();
    QCOMPARE(QDir(graFolder), QDir(file("pictures")));
  }

  // ---- PNG, SVG and PDF files -----------------------------------------------------------

  // Each format's dialog (name, filter, default extension, start folder), the question
  // before an existing file is replaced (No asks for another name), cancel, and the folder
  // remembered after a good write only.
  void saveAsPicture_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");    // "" cancels
    QTest::addColumn<QString>("written");  // the file that must be written, or ""
    QTest::addColumn<bool>("existed");     // a file of that name was there
    QTest::addColumn<int>("answer");       // to the overwrite question
    QTest::addColumn<QByteArray>("magic");
    const QByteArray png("\x89PNG"), svg("<?xml"), pdf("%PDF-");
    QTest::newRow("png") << "SaveAsPng"
                         << "SaveAsPngDialog"
                         << "PNGファイル(*.png)"
                         << "out/plot.png"
                         << "out/plot.png" << false << 0 << png;
    QTest::newRow("svg without extension") << "SaveAsSvg"
                                           << "SaveAsSvgDialog"
                                           << "SVGファイル(*.svg)"
                                           << "out/plot"
                                           << "out/plot.svg" << false << 0 << svg;
    QTest::newRow("pdf replacing") << "SaveAsPdf"
                                   << "SaveAsPdfDialog"
                                   << "PDFファイル(*.pdf)"
                                   << "out/old.pdf"
                                   << "out/old.pdf" << true << int(MessageResult::Yes) << pdf;
    QTest::newRow("pdf not replacing") << "SaveAsPdf"
                                       << "SaveAsPdfDialog"
                                       << "PDFファイル(*.pdf)"
                                       << "out/old.pdf"
                                       << "" << true << int(MessageResult::No) << pdf;
    QTest::newRow("svg cancelled") << "SaveAsSvg"
                                   << "SaveAsSvgDialog"
                                   << "SVGファイル(*.svg)"
                                   << ""
                                   << "" << false << 0 << svg;
  }
  void saveAsPicture() {
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, existed);
    QFETCH(int, answer);
    QFETCH(QByteArray, magic);
    QDir(file("out")).removeRecursively();
    QDir(dir_.path()).mkpath("out");
    if (existed) QVERIFY(PutFileBytes(file(typed), "old contents"));
    TNami_Sub_Form *form = openScalarAfterVector();
    const QString startFolder = Path_Images;
    BitmapDialogSeen seen;
    MessageRecorder messages;
    if (answer) messages.answerNext(MessageResult(answer));
    int runs = 0;
    {
      // The first run types the name; a second (after No) cancels.
      DialogRunner typing = typeFileName(typed.isEmpty() ? QString() : file(typed), &seen);
      DialogScript script(
          [&](QDialog &d) { return ++runs == 1 ? typing(d) : int(QDialog::Rejected); });
      form->findChild<QAction *>(item)->trigger();
    }
    QCOMPARE(seen.objectName, dialog);
    QCOMPARE(QDir(seen.directory), QDir(startFolder));
    QCOMPARE(seen.defaultSuffix, dialog.mid(6, 3).toLower());  // "SaveAsPngDialog": png
    QVERIFY(!seen.confirmsOverwrite);
    QVERIFY(seen.filters.value(0).startsWith(filter));
    const QStringList question{QStringLiteral("%1 は既に存在します。\n上書きしますか?")
                                   .arg(QDir::toNativeSeparators(file(typed)))};
    QCOMPARE(messages.texts(), existed ? question : QStringList());
    if (!written.isEmpty()) {
      QVERIFY(FileBytes(file(written)).startsWith(magic));
      const QString folder = QFileInfo(file(written)).absolutePath() + QLatin1Char('/');
      QCOMPARE(Path_Images, folder);
      QCOMPARE(registry::ReadString("Path_Images"), folder);
    } else {
      QCOMPARE(runs, existed ? 2 : 1);
      if (existed) QCOMPARE(FileBytes(file(typed)), QByteArray("old contents"));
      QCOMPARE(Path_Images, startFolder);
      QCOMPARE(registry::ReadString("Path_Images"), startFolder);
    }
  }

  // The PNG holds the same pixels as the bitmap file, marker and band included.
  void pngEqualsBitmap() {
    TNami_Sub_Form *form = openScalarAfterVector();
    moveMouse(form, cellPoint(2, 1, 0.5, 0.5));
    {
      DialogScript script(typeFileName(file("same.bmp"), nullptr));
      form->SaveAsBitmap->trigger();
    }
    {
      DialogScript script(typeFileName(file("same.png"), nullptr));
      form->SaveAsPng->trigger();
    }
    const QImage png(file("same.png"), "PNG");
    QVERIFY(!png.isNull());
    QCOMPARE(rgb(png), rgb(QImage(file("same.bmp"), "BMP")));
    QCOMPARE(rgb(png), rgb(form->Image1->picture()));
  }

  // A disk that fills up part-way: the old file stays, no temporary file is left, the box
  // says why, and the remembered folder is kept.
  void failedPictureWriteKeepsTheOldFile_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("report");
    QTest::newRow("png") << "SaveAsPng"
                         << "plot.png" << QString::fromUtf8(kPngWriteError);
    QTest::newRow("svg") << "SaveAsSvg"
                         << "plot.svg" << QString::fromUtf8(kSvgWriteError);
    QTest::newRow("pdf") << "SaveAsPdf"
                         << "plot.pdf" << QString::fromUtf8(kPdfWriteError);
  }
  void failedPictureWriteKeepsTheOldFile() {
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(QString, report);
    QDir(file("full")).removeRecursively();
    QDir(dir_.path()).mkpath("full");
    const QString target = file("full/" + name);
    QVERIFY(PutFileBytes(target, "old contents"));
    TNami_Sub_Form *form = openScalarAfterVector();
    MessageRecorder messages;
    messages.answerNext(MessageResult::Yes);
    {
      DialogScript script(typeFileName(target, nullptr));
      FileSizeLimit limit(100);  // every document takes more
      form->findChild<QAction *>(item)->trigger();
    }
    QCOMPARE(FileBytes(target), QByteArray("old contents"));
    QCOMPARE(FolderEntries(file("full")), QStringList{name});
    QCOMPARE(messages.texts().size(), 2);
    QCOMPARE(messages.texts()[1], report + "\n" + target + "\n" + FileTooLargeReason());
    QCOMPARE(Path_Images, dir_.path() + QStringLiteral("/start/"));
  }

  // ---- clipboard -------------------------------------------------------------------------

  void copyToClipboard() {
    TNami_Sub_Form *form = openScalarAfterVector();
    moveMouse(form, cellPoint(2, 2, 0.25, 0.25));  // the marker goes along
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    MessageRecorder messages;
    form->Copy->trigger();
    QVERIFY(messages.empty());
    QCOMPARE(rgb(QGuiApplication::clipboard()->image()), rgb(form->Image1->picture()));
  }

  // ---- printer ---------------------------------------------------------------------------

  // One picture pixel per printer pixel at the page's origin: a 500-pixel picture on a
  // 600 dpi printer is 60 points (about 21 mm) wide.
  void printedPage_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("percent");
    QTest::newRow("600 dpi, 100 %") << 600 << 100;
    QTest::newRow("300 dpi, 100 %") << 300 << 100;
    QTest::newRow("600 dpi, 200 %") << 600 << 200;
  }
  void printedPage() {
    QFETCH(int, dpi);
    QFETCH(int, percent);
    TNami_Sub_Form *form = openScalarAfterVector();
    if (percent != 100) form->SetRatio(percent);
    const QSize picture = form->Image1->picture().size();
    const QString pdf = file(QStringLiteral("page%1_%2.pdf").arg(dpi).arg(percent));
    usePdfPrinter(pdf, dpi);
    QString dialogName;
    QPrinter *dialogPrinter = nullptr;
    MessageRecorder messages;
    {
      DialogScript script([&](QDialog &dialog) {
        dialogName = dialog.objectName();
        if (auto *print = qobject_cast<QPrintDialog *>(&dialog)) dialogPrinter = print->printer();
        return int(QDialog::Accepted);
      });
      form->Print->trigger();
    }
    QVERIFY(messages.empty());
    QCOMPARE(dialogName, QString("PrintDialog"));
    QCOMPARE(dialogPrinter, &CurrentPrinter());
    const PdfPage page = readPdfPage(pdf);
    QCOMPARE(page.image, picture);
    QCOMPARE(imagePlacement(page),
             QString("%1 0 0 -%2 0 %2").arg(picture.width()).arg(picture.height()));
    QCOMPARE(pixelScale(page), 72.0 / dpi);
    const double widthMm = picture.width() * pixelScale(page) / 72.0 * 25.4;
    QCOMPARE(qRound(widthMm * 10), qRound(picture.width() * 254.0 / dpi));
    if (dpi == 600 && percent == 100) QCOMPARE(qRound(widthMm), 21);
  }

  // The main window's print button prints the active window.
  void printButton() {
    TNami_Sub_Form *form = openScalarAfterVector();
    usePdfPrinter(file("button.pdf"), 600);
    DialogScript script([](QDialog &) { return int(QDialog::Accepted); });
    QVERIFY(main_->PrintSB->isEnabled());
    QTest::mouseClick(main_->PrintSB, Qt::LeftButton);
    QCOMPARE(readPdfPage(file("button.pdf")).image, form->Image1->picture().size());
  }

  // The printer set-up dialog works on the current printer: what is chosen there holds for
  // the next print.
  void printerSetupHoldsForTheNextPrint() {
    TNami_Sub_Form *form = openScalarAfterVector();
    usePdfPrinter(file("landscape.pdf"), 300);
    {
      DialogScript script([](QDialog &dialog) {
        auto *setup = qobject_cast<QPageSetupDialog *>(&dialog);
        if (!setup || dialog.objectName() != "PrinterSetupDialog") return int(QDialog::Rejected);
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
      });
      form->PrinterSetup->trigger();
    }
    {
      DialogScript script([](QDialog &) { return int(QDialog::Accepted); });
      form->Print->trigger();
    }
    const PdfPage page = readPdfPage(file("landscape.pdf"));
    QVERIFY2(page.mediaBox.width() > page.mediaBox.height(), "landscape page");
  }

  void printFailures_data() {
    QTest::addColumn<QString>("output");  // PDF file name; "" none
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("reported");
    QTest::newRow("cancelled") << "cancelled.pdf" << false << false;
    QTest::newRow("no printer") << "" << true << true;
    QTest::newRow("output folder missing") << "missing/x.pdf" << true << true;
  }
  void printFailures() {
    QFETCH(QString, output);
    QFETCH(bool, accept);
    QFETCH(bool, reported);
    TNami_Sub_Form *form = openScalarAfterVector();
    usePdfPrinter(output.isEmpty() ? QString() : file(output), 600);
    MessageRecorder messages;
    {
      DialogScript script(
          [accept](QDialog &) { return int(accept ? QDialog::Accepted : QDialog::Rejected); });
      form->Print->trigger();
    }
    QCOMPARE(messages.texts().size(), reported ? 1 : 0);
    if (reported) {
      QCOMPARE(messages.messages()[0].icon, MessageIcon::Error);
      QVERIFY(messages.texts()[0].startsWith(QString::fromUtf8(kPrintError)));
    }
    if (!output.isEmpty()) QVERIFY(!QFileInfo::exists(file(output)));

    // The printer takes new settings after a failure, and the next print comes out.
    usePdfPrinter(file("after.pdf"), 600);
    QCOMPARE(CurrentPrinter().outputFileName(), file("after.pdf"));
    {
      DialogScript script([](QDialog &) { return int(QDialog::Accepted); });
      form->Print->trigger();
    }
    QCOMPARE(readPdfPage(file("after.pdf")).image, form->Image1->picture().size());
    QFile::remove(file("after.pdf"));
  }

  // Printing to a PDF file on a disk that fills up: the box gives the reason, and the old
  // file stays whole with no partial file beside it.
  void printToFullDisk() {
    TNami_Sub_Form *form = openScalarAfterVector();
    QDir(file("pdf")).removeRecursively();
    QDir(dir_.path()).mkpath("pdf");
    const QString pdf = file("pdf/full.pdf");
    QVERIFY(PutFileBytes(pdf, "old page"));
    usePdfPrinter(pdf, 600);
    MessageRecorder messages;
    {
      DialogScript script([](QDialog &) { return int(QDialog::Accepted); });
      FileSizeLimit limit(2000);  // the header fits, the picture does not
      form->Print->trigger();
    }
    QCOMPARE(messages.texts(), QStringList{QString::fromUtf8(kPrintError) + "\n" +
                                           QStringLiteral("出力先 %1 に書き込めません。").arg(pdf) +
                                           "\n" + FileTooLargeReason()});
    QCOMPARE(FileBytes(pdf), QByteArray("old page"));
    QCOMPARE(FolderEntries(file("pdf")), QStringList{"full.pdf"});
  }

  // The picture in a printed PDF is stored without loss: no JPEG stream, and the image taken
  // out of the file again has every pixel of the plot.
  void printedPictureIsLossless() {
    TNami_Sub_Form *form = openScalarAfterVector();
    const QString pdf = file("lossless.pdf");
    usePdfPrinter(pdf, 600);
    {
      DialogScript script([](QDialog &) { return int(QDialog::Accepted); });
      form->Print->trigger();
    }
    const QByteArray bytes = FileBytes(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY2(!bytes.contains("/DCTDecode"), "the picture is stored as JPEG");
    const QString extract = QStandardPaths::findExecutable("pdfimages");
    if (extract.isEmpty()) QSKIP("pdfimages (poppler-utils) is not installed");
    QProcess run;
    run.start(extract, {"-png", pdf, file("extracted")});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 0);
    const QImage extracted(file("extracted-000.png"));
    QCOMPARE(rgb(extracted), rgb(form->Image1->picture()));
  }

  // ---- windows and the program -----------------------------------------------------------

  void closeWindows() {
    openScalarAfterVector();
    TNami_Sub_Form *grid = openGrid();
    QCOMPARE(info_number_max, 3);
    QCOMPARE(PlotWindows().size(), 3);
    const int gridEntry = current_active_window;
    QCOMPARE(ViewInfoTable[gridEntry].Caption, QString("rect.grd"));

    grid->Close_File->trigger();
    flushDeletes();
    QCOMPARE(info_number_max, 2);
    QCOMPARE(PlotWindows().size(), 2);
    QVERIFY(ViewInfoTable[gridEntry].Caption.isEmpty());

    active()->Close_All_File->trigger();
    flushDeletes();
    QCOMPARE(info_number_max, 0);
    QVERIFY(PlotWindows().isEmpty());
    for (int n = 1; n <= 3; ++n) QVERIFY(ViewInfoTable[n].Caption.isEmpty());

    openGrid();
    QCOMPARE(current_active_window, 1);
  }

  // The program's exit asks about the unsaved project; Cancel keeps it running.
  void exitAsksAboutTheProject() {
    TNami_Sub_Form *form = openGrid();
    project_modified = true;
    ProjectFileName = QStringLiteral("rect.NMI");
    MessageRecorder messages;
    messages.answerNext(MessageResult::Cancel);
    form->Exit_Nami->trigger();
    QCOMPARE(messages.texts(), QStringList{"プロジェクト rect.NMI を保存しますか?"});
    QVERIFY(main_->isVisible());
    project_modified = false;
  }
};

QTEST_MAIN(TestOutput)
#include "test_output.moc"
