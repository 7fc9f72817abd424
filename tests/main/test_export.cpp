// The headless export run in this process: the outputs it writes and its exit status for
// each kind of request.
#include <unistd.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <cmath>
#include <cstdio>

#include "data/tables.h"
#include "main/headless_export.h"

namespace {

// NAMI_TEST_DIR must be a string literal, since it is joined to the folder name at compile time.
// The fixtures are therefore found whatever the working directory is.
QString fixture(const char *name) {
  return QStringLiteral(NAMI_TEST_DIR "/fixtures/") + QString::fromLatin1(name);
}

// The smallest rectangle holding every pixel that is not white.
QRect inkBox(const QImage &image) {
  // A default QRect is null, and uniting it with a pixel gives just that pixel, so the first ink
  // found starts the box. The mask drops the alpha byte, so white counts as white at any opacity.
  // An all-white picture gives a null rectangle.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

// Most tests call the export inside this process through run(); program() starts the real
// executable instead, because it checks the output streams and the exit code. The functions share
// one temporary folder, where each picks its own file names. Qt Test calls each function once for
// every row of its _data partner.
class TestExport : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Parses and runs as two steps, like a command line after --export. A refusal by the parser
  // gives -1, a value that no test expects, so a status of 2 in refusals() shows that the
  // arguments were parsed and the run itself refused them.
  int run(const QStringList &arguments) {
    HeadlessExportRequest request;
    QString error;
    if (!ParseHeadlessExportArguments(arguments, &request, &error)) return -1;
    return RunHeadlessExportRequest(request);
  }

 private slots:
  // A failure here makes Qt Test skip the remaining test functions, so they can build paths from
  // the folder without checking it.
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // The picture's size follows the magnification, a fixed ratio and video mode.
  void bitmapSize_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QSize>("size");
    // The sizes in this table follow from 500 pixels at 100 %: 800 % gives 500 * 8 = 4000 each
    // way, and a ratio of 2 doubles the height only.
    QTest::newRow("grid at 100 %") << "square.grd" << QStringList{} << QSize(500, 500);
    QTest::newRow("grid at 800 %") << "square.grd" << QStringList{"magni=800"} << QSize(4000, 4000);
    QTest::newRow("fixed ratio 2")
        << "square.grd" << QStringList{"ratio_set=1", "ratio=2"} << QSize(500, 1000);
    // Video mode overrides the magnification: 300 % would give 1500 pixels each way, yet the
    // picture stays 640 × 480.
    QTest::newRow("video mode") << "square.grd" << QStringList{"video_mode=1", "magni=300"}
                                << QSize(640, 480);
    QTest::newRow("vector window") << "square.v" << QStringList{} << QSize(500, 500);
    // The plot keeps its 500 × 500 pixels and the colour bar adds 100 rows, hence 600.
    QTest::newRow("colour fill adds its bar")
        << "square.p" << QStringList{"ScalarViewType=5"} << QSize(500, 600);
  }
  void bitmapSize() {
    QFETCH(QString, open);
    QFETCH(QStringList, sets);
    QFETCH(QSize, size);
    const QString out = dir_.filePath(QStringLiteral("size.bmp"));
    // --open takes the name that the project gives the window, not a path, so only the project
    // goes through fixture(). Every setting gets a --set of its own.
    QStringList arguments{"--project", fixture("square.NMI"), "--open", open, "--bmp", out};
    for (const QString &set : sets) arguments << "--set" << set;
    QCOMPARE(run(arguments), 0);
    QImage picture(out, "BMP");
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), size);
  }

  // The square range of the square grid fills columns and rows 25..475 of the 500 × 500
  // picture: the outline, 3 pixels wide, is centred on them.
  void squareRangeFillsNinetyPercent() {
    const QString out = dir_.filePath(QStringLiteral("square.bmp"));
    QCOMPARE(run({"--grid", fixture("square.grd"), "--open", "square.grd", "--bmp", out}), 0);
    const QImage picture(out, "BMP");
    // Both corners of this QRect are inclusive. A 3 pixel line centred on 25 covers 24 to 26 and
    // one centred on 475 covers 474 to 476, so the ink reaches from 24 to 476.
    QCOMPARE(inkBox(picture), QRect(QPoint(24, 24), QPoint(476, 476)));
    QCOMPARE(picture.pixel(25, 250), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(475, 250), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(250, 25), qRgb(0, 0, 0));
    // The inner grid lines lie every 112.5 pixels, rounded halves to even.
    QCOMPARE(picture.pixel(137, 250), qRgb(192, 192, 192));
    // The step is rounded before it is added to the edge: 112.5 becomes 112, so the column is 25 +
    // 112 = 137 and the row, counted up from the bottom, is 475 - 112 = 363. Rounding the sum
    // 137.5 instead would give column 138.
    QCOMPARE(picture.pixel(250, 363), qRgb(192, 192, 192));
  }

  // The settings reach the entry before the redraw: a narrowed range is what is drawn.
  void rangeSetting() {
    const QString out = dir_.filePath(QStringLiteral("range.bmp"));
    // The grid lines are numbered 1 to 5, so starting at 3 leaves two of the four columns of
    // cells.
    QCOMPARE(run({"--project", fixture("square.NMI"), "--open", "square.grd", "--set", "x_start=3",
                  "--bmp", out}),
             0);
    const QImage picture(out, "BMP");
    // Two columns of cells over four rows: half as wide as high.
    QCOMPARE(picture.size(), QSize(500, 1000));
  }

  // The expected statuses fall into three groups: 2 for a request or input that cannot be used, 3
  // for a redraw that fails, 4 for an output that cannot be written.
  void refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    const QString project = fixture("square.NMI");
    QTest::newRow("unknown field")
        << QStringList{"--project", project, "--open", "square.p", "--set", "colour=1"} << 2;
    QTest::newRow("bad value") << QStringList{"--project", project, "--open",
                                              "square.p",  "--set", "magni=big"}
                               << 2;
    // bitmapSize() has 800 accepted, so the upper limit lies from 800 to below 900. Moving it past
    // either number breaks one of the two tests.
    QTest::newRow("value out of range")
        << QStringList{"--project", project, "--open", "square.p", "--set", "magni=900"} << 2;
    // Caption is a field that the dump prints, but it cannot be set.
    QTest::newRow("window's name")
        << QStringList{"--project", project, "--open", "square.p", "--set", "Caption=x"} << 2;
    QTest::newRow("unreadable project")
        << QStringList{"--project", fixture("missing.NMI"), "--open", "square.p"} << 2;
    QTest::newRow("no such file in the project")
        << QStringList{"--project", project, "--open", "other.p"} << 2;
    QTest::newRow("unreadable grid")
        << QStringList{"--grid", fixture("missing.grd"), "--open", "missing.grd"} << 2;
    // Unlike the missing grid above, this file gets past reading and fails only in the redraw,
    // hence 3 and not 2.
    QTest::newRow("grid without extent")
        << QStringList{"--grid", fixture("line.grd"), "--open", "line.grd"} << 3;
    QTest::newRow("bitmap into a missing folder")
        << QStringList{"--project", project, "--open",
                       "square.p",  "--bmp", "/nonexistent/folder/x.bmp"}
        << 4;
  }
  void refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QCOMPARE(run(arguments), status);
  }

  // These rows test the parser alone, so the short names need not belong to real files. A missing
  // file is a matter for the run, as refusals() shows with status 2.
  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("project") << QStringList{"--project", "p.NMI", "--open", "g"} << true;
    // --scalar may be given more than once, whereas a second --bmp, --png, --svg or --pdf is
    // refused further down.
    QTest::newRow("files") << QStringList{"--grid",   "g", "--vector", "v", "--scalar", "s",
                                          "--scalar", "t", "--open",   "s", "--dump"}
                           << true;
    QTest::newRow("neither project nor grid") << QStringList{"--open", "g"} << false;
    QTest::newRow("both") << QStringList{"--project", "p", "--grid", "g", "--open", "g"} << false;
    QTest::newRow("vectors with a project")
        << QStringList{"--project", "p", "--vector", "v", "--open", "v"} << false;
    QTest::newRow("no window named") << QStringList{"--project", "p"} << false;
    // A setting without an equals sign is refused here by the parser. One with an unusable value,
    // such as magni=big, gets through and is refused by the run.
    QTest::newRow("set without value")
        << QStringList{"--project", "p", "--open", "g", "--set", "magni"} << false;
    QTest::newRow("option without value") << QStringList{"--project", "p", "--open"} << false;
    QTest::newRow("unknown option")
        << QStringList{"--project", "p", "--open", "g", "--jpg", "x"} << false;
    QTest::newRow("png, svg and pdf")
        << QStringList{"--project", "p", "--open", "g", "--png", "a", "--svg", "b", "--pdf", "c"}
        << true;
    for (const char *option : {"--png", "--svg", "--pdf"})
      QTest::addRow("%s twice", option)
          << QStringList{"--project", "p", "--open", "g", option, "a", option, "b"} << false;
    QTest::newRow("twice") << QStringList{"--project", "p", "--open", "g",
                                          "--bmp",     "a", "--bmp",  "b"}
                           << false;
    // A negative coordinate is a valid pixel, and its leading minus sign must not make the parser
    // take it for an option.
    QTest::newRow("readouts") << QStringList{"--project", "p",     "--open",    "g",
                                             "--readout", "10,20", "--readout", "-3,7"}
                              << true;
    // A readout needs exactly two whole numbers with one comma between them; each row breaks that
    // in a different way.
    for (const char *pixel : {"10", "10,", "1,2,3", "a,b", "1.5,2"})
      QTest::addRow("readout %s", pixel)
          << QStringList{"--project", "p", "--open", "g", "--readout", pixel} << false;
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    HeadlessExportRequest request;
    QString error;
    QCOMPARE(ParseHeadlessExportArguments(arguments, &request, &error), accepted);
    // The parser must give a reason whenever it refuses, and must leave the text empty when it
    // accepts.
    QCOMPARE(error.isEmpty(), accepted);
  }

  // The program itself: the dump on standard output, each message on standard error as its
  // box would show it, and the exit status.
  void program_data() {
    // An empty "out" list means that standard output is not compared for that row, while an empty
    // "err" list requires standard error to be empty. A row that expects one blank line must
    // therefore give a list holding one empty string.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QStringList>("err");
    const QString project = fixture("square.NMI");
    QTest::newRow("dump of a colour fill")
        << QStringList{"--project",        project, "--open",        "square.p", "--set",
                       "ScalarViewType=5", "--set", "SB_divided=10", "--dump"}
        << 0
        << QStringList{"active=1",
                       "Caption=square.p",
                       "Same_number=0",
                       "x_start=1",
                       "y_start=1",
                       "x_end=5",
                       "y_end=5",
                       "magni=100",
                       "x_grid_step=1",
                       "y_grid_step=1",
                       "x_dot_step=1",
                       "y_dot_step=1",
                       "length=5",
                       "line num=20",
                       "XPos=1",
                       "YPos=1",
                       "Detail_Axis_Location=0",
                       "Scalar_min=-20",
                       "Scalar_max=24",
                       "show_grid=False",
                       "FileType=Scalar",
                       "Color=False",
                       "Broken=False",
                       "grid_x_step",
                       "grid_y_step",
                       "Detail = Line"}
        << QStringList{};
    // A warning while reading does not stop the run: the message goes to standard error and the
    // status stays 0.
    QTest::newRow("read warning of a scalar file")
        << QStringList{"--grid", fixture("square.grd"), "--scalar", fixture("bad.p"), "--open",
                       "bad.p"}
        << 0 << QStringList{} << QStringList{"計算出力結果書き込み中!"};
    QTest::newRow("grid without extent")
        << QStringList{"--grid", fixture("line.grd"), "--open", "line.grd"} << 3 << QStringList{}
        << QStringList{"2度目のエラーなら再起動して下さい！",
                       "2度目のエラーなら再起動してください！ファイルが正常に読み込まれていないかも"
                       "しれません。",
                       "Nami --export: the redraw stopped on an arithmetic error"};
    // The square range fills pixels 25..475 at 112.5 pixels per grid unit; only the scalar
    // file is read, so the vector values are 0. A point on the top or right boundary of the
    // grid lies in no cell.
    QTest::newRow("readouts")
        << QStringList{"--project", project,     "--open",    "square.p",  "--readout",
                       "25,475",    "--readout", "0,0",       "--readout", "300,250",
                       "--readout", "470,30",    "--readout", "475,250"}
        << 0
        << QStringList{" i=0\t j= 0\tgrid_x=0.0000000\tgrid_y=0.0000000\tVx=0.0000000\t"
                       "Vy=0.0000000\tS=-20.0000000",
                       "",
                       " i=2\t j= 2\tgrid_x=2.0000000\tgrid_y=2.0000000\tVx=0.0000000\t"
                       "Vy=0.0000000\tS=2.0000000",
                       " i=4\t j= 4\tgrid_x=4.0000000\tgrid_y=4.0000000\tVx=0.0000000\t"
                       "Vy=0.0000000\tS=24.0000000",
                       ""}
        << QStringList{};
    // The readout still gets its line, left blank, so that lines and requested pixels keep
    // matching one to one.
    QTest::newRow("no readout in a profile view")
        << QStringList{"--project",        project,     "--open", "square.p", "--set",
                       "ScalarViewType=2", "--readout", "25,475"}
        << 0 << QStringList{""} << QStringList{};
    QTest::newRow("unknown field in the program")
        << QStringList{"--project", project, "--open", "square.p", "--set", "colour=1"} << 2
        << QStringList{} << QStringList{"Nami --export: unknown field colour"};
  }
  void program() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);
    QProcess nami;
    nami.start(QStringLiteral(NAMI_EXECUTABLE), QStringList{"--export"} + arguments);
    QVERIFY(nami.waitForFinished(60000));
    QCOMPARE(nami.exitStatus(), QProcess::NormalExit);
    QCOMPARE(nami.exitCode(), status);
    // Drops the empty piece that splitting leaves after a final line break. No output at all
    // splits into one empty string, which is dropped too, so it equals the empty list of a row
    // without messages.
    auto lines = [](const QByteArray &bytes) {
      QStringList list = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
      if (!list.isEmpty() && list.last().isEmpty()) list.removeLast();
      return list;
    };
    if (!out.isEmpty()) {
      QStringList written = QString::fromUtf8(nami.readAllStandardOutput()).split('\n');
      QCOMPARE(written.takeLast(), QString());  // every line ends with a line break
      QCOMPARE(written, out);
    }
    QCOMPARE(lines(nami.readAllStandardError()), err);
  }

  // The readout answers at every pixel of the cylinder sample's picture that lies between the
  // cylinder and the outer boundary, and at none well inside the cylinder or outside the grid.
  // The grid is closed (its last i line is its first) and i runs round clockwise.
  void readoutOverTheWholeCylinder() {
    const QString project = QStringLiteral(NAMI_SOURCE_DIR "/samples/cylinder/CYLINDER.NMI");
    const QString out = dir_.filePath(QStringLiteral("cylinder.bmp"));
    // This first run gives the picture size, from which the list of pixels is built.
    QCOMPARE(run({"--project", project, "--open", "CYLINDER.GRD", "--bmp", out}), 0);
    const QSize size = QImage(out, "BMP").size();
    QVERIFY(!size.isEmpty());

    // The request is filled in directly, without the parser, as it holds a readout for every
    // pixel. They are added row by row, so line k of the output belongs to pixel x = k % width, y
    // = k / width.
    HeadlessExportRequest request;
    request.project = project;
    request.open = QStringLiteral("CYLINDER.GRD");
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) request.readouts << QPoint(x, y);
    QTemporaryFile output;
    // The file must be open before handle() can give a descriptor for dup2().
    QVERIFY(output.open());
    // Text still in the buffer belongs to the real standard output; without this flush it would
    // end up in the file and upset the line count.
    std::fflush(stdout);
    // Keeps a second descriptor for the real standard output, because the dup2() below closes the
    // original one.
    const int savedStdout = dup(fileno(stdout));
    dup2(output.handle(), fileno(stdout));
    // The test's own log also goes to standard output: the platform's notes are kept out of it.
    const QtMessageHandler testLog =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // No check may stand between the redirection and its undoing: a failing QCOMPARE returns at
    // once and would leave the test's log going into the file. The status is therefore kept and
    // compared later.
    const int status = RunHeadlessExportRequest(request);
    qInstallMessageHandler(testLog);
    // Pushes the last readouts into the file while the descriptor still points there; after the
    // next line they would go to the real standard output.
    std::fflush(stdout);
    dup2(savedStdout, fileno(stdout));
    close(savedStdout);
    QCOMPARE(status, 0);
    QFile written(output.fileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), QString());
    // Pixels without an answer must give a line as well, or the index k below would pair lines
    // with the wrong pixels.
    QCOMPARE(lines.size(), request.readouts.size());

    // The sample: radius 1 to 6, 40 cells round; the sides of both boundary polygons lie
    // inside their circles by up to r (1 - cos(pi / 40)).
    constexpr double kPi = 3.14159265358979323846;
    // Each of the 40 sides spans 2 pi / 40, so its middle lies at r cos(pi / 40), about 0.9969 r.
    // The outer polygon thus holds every point up to radius 5.98, and the inner one reaches no
    // further out than 1.
    const double sideDepth = std::cos(kPi / 40);
    const double inner = 1.0, outer = 6.0 * sideDepth;
    // The map values are globals left by the redraw. They turn pixels back into grid coordinates
    // below, where a scale of 0 would divide by zero.
    QVERIFY(map_scale_x > 0 && map_scale_y > 0);
    int answered = 0;
    for (int k = 0; k < lines.size(); ++k) {
      const QPoint pixel = request.readouts[k];
      // Pixel rows count downwards and grid y upwards, hence the reversed difference for gy. With
      // the square fixture's 112.5 pixels per unit, pixel 300,250 gives (300 - 25) / 112.5 = 2.44
      // and (475 - 250) / 112.5 = 2, and its readout names point 2,2.
      const double gx = (pixel.x() - map_offset_x) / map_scale_x;
      const double gy = (map_offset_y - pixel.y()) / map_scale_y;
      const double r = std::hypot(gx, gy);
      const QString where = QStringLiteral("pixel %1,%2 at radius %3: %4")
                                .arg(pixel.x())
                                .arg(pixel.y())
                                .arg(r)
                                .arg(lines[k]);
      // Only radii with a certain answer are judged. In the narrow bands around 1 and 6, whether a
      // pixel lies in a cell depends on where it falls along a polygon side, so those pixels are
      // passed over.
      if (r > inner + 1e-4 && r < outer - 1e-4) {
        // A full answer has seven fields parted by tabs: i, j, grid_x, grid_y, Vx, Vy and S.
        QVERIFY2(lines[k].split(QLatin1Char('\t')).size() == 7, qPrintable(where));
        ++answered;
      } else if (r < 0.999 * inner * sideDepth || r > 6.001) {
        QVERIFY2(lines[k].isEmpty(), qPrintable(where));
      }
    }
    // Without this count the loop would also pass if hardly any pixel fell into the answered band,
    // for instance with a wrong map scale.
    QVERIFY(answered > lines.size() / 2);
  }

  // The PNG holds the bitmap's pixels; the SVG and the PDF are vector drawings of the
  // picture's size. A file that cannot be written gives status 4 and keeps the others.
  void pictureFiles() {
    const QString bmp = dir_.filePath("fill.bmp"), png = dir_.filePath("fill.png"),
                  svg = dir_.filePath("fill.svg"), pdf = dir_.filePath("fill.pdf");
    const QStringList common{"--project", fixture("square.NMI"), "--open", "square.p",
                             "--set",     "ScalarViewType=5"};
    QCOMPARE(run(common + QStringList{"--bmp", bmp, "--png", png, "--svg", svg, "--pdf", pdf}), 0);
    // Both pictures are brought to one pixel format, since QImage's comparison also takes the
    // format into account and the two file types may load differently.
    const QImage bitmap = QImage(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
    QVERIFY(!bitmap.isNull());
    QCOMPARE(QImage(png, "PNG").convertToFormat(QImage::Format_RGB32), bitmap);
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    // With the colour bar the picture is 500 × 600, so the text looked for is viewBox="0 0 500
    // 600".
    QVERIFY(svgText.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"")
                                 .arg(bitmap.width())
                                 .arg(bitmap.height())
                                 .toLatin1()));
    QFile pdfFile(pdf);
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    // The page measures one PDF unit per pixel, here 500.000000 by 600.000000. The search needs
    // the page entry to stand in the file as plain text.
    QVERIFY(pdfFile.readAll().contains(QStringLiteral("/MediaBox [0 0 %1.000000 %2.000000]")
                                           .arg(bitmap.width())
                                           .arg(bitmap.height())
                                           .toLatin1()));

    // The folder "nowhere" is never created, so the SVG cannot be written; the run must not create
    // the folder or the file.
    const QString missing = dir_.filePath("nowhere/fill.svg");
    QCOMPARE(run(common + QStringList{"--svg", missing, "--png", png}), 4);
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(QFileInfo::exists(png));
  }

  // The GRA export is written when asked for.
  void graFile() {
    const QString out = dir_.filePath(QStringLiteral("plot.gra"));
    // No bitmap is asked for, so the GRA file has to come out on its own.
    QCOMPARE(run({"--project", fixture("square.NMI"), "--open", "square.grd", "--gra", out}), 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.size() > 0);
  }
};

// The export draws inside this process, so the test needs a GUI application object, which
// QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestExport)
#include "test_export.moc"
