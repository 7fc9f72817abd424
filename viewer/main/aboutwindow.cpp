/*
 * Builds and shows the modal version box. ShowAboutWindow runs the dialog, whose constructor
 * stacks a painted picture, read-only text lines and an OK button in one column. The child widgets
 * belong to the dialog through their Qt parent, so nothing is deleted by hand.
 */
#include "main/aboutwindow.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The picture panel: the program's name over a few waves, drawn rather than loaded so that
// nothing has to be installed for it.
class WavePicture : public QWidget {
 public:
  explicit WavePicture(QWidget *parent) : QWidget(parent) { setFixedSize(391, 230); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 64, 96));
    const QColor waveColours[] = {QColor(0, 160, 200), QColor(64, 200, 220), QColor(160, 230, 240)};
    for (int layer = 0; layer < 3; ++layer) {
      // Each layer is a closed shape from the bottom left corner, along the sine, to the bottom
      // right. The bases 150, 172 and 194 lie 22 apart and the swing is 10 either way, so the
      // crest lines never cross: the first stays within 140 to 160, the next within 162 to 182.
      QPainterPath wave;
      const double base = 150 + layer * 22;
      wave.moveTo(0, height());
      for (int x = 0; x <= width(); x += 3)
        wave.lineTo(x, base + 10 * std::sin((x + layer * 40) / 28.0));
      wave.lineTo(width(), height());
      wave.closeSubpath();
      painter.fillPath(wave, waveColours[layer]);
    }
    QFont title(QStringLiteral("ＭＳ Ｐゴシック"));
    // Sizes in pixels keep the text in proportion to the fixed panel whatever the screen's
    // resolution setting.
    title.setPixelSize(64);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 20, width(), 90), Qt::AlignCenter, QStringLiteral("Nami"));
    QFont subtitle(QStringLiteral("ＭＳ Ｐゴシック"));
    subtitle.setPixelSize(16);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, 100, width(), 30), Qt::AlignCenter,
                     QStringLiteral("2次元流れ計算結果ビューア"));
  }
};

QLineEdit *readOnlyLine(const QString &text, const QString &name, QWidget *parent) {
  auto *line = new QLineEdit(text, parent);
  line->setObjectName(name);
  // Read-only and without focus, the line edit serves as a label: it takes no typing and Tab
  // passes it by.
  line->setReadOnly(true);
  line->setFrame(false);
  line->setAlignment(Qt::AlignCenter);
  line->setFocusPolicy(Qt::NoFocus);
  return line;
}
}  // namespace

TAboutWindow::TAboutWindow(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutWindow"));
  setWindowTitle(QStringLiteral("バージョン情報"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  setFixedSize(431, 419);
  setAutoFillBackground(true);
  QPalette teal = palette();
  teal.setColor(QPalette::Window, QColor(0, 128, 128));
  // Line edits paint their background with Base; giving it the Window colour makes the frameless
  // text lines blend into the dialog.
  teal.setColor(QPalette::Base, QColor(0, 128, 128));
  teal.setColor(QPalette::Text, Qt::white);
  setPalette(teal);

  PicturePanel = new WavePicture(this);
  PicturePanel->setObjectName(QStringLiteral("PicturePanel"));
  VersionEdit = readOnlyLine(QStringLiteral("Version 1.1β5 (1997/10/1)"),
                             QStringLiteral("VersionEdit"), this);
  CreditEdit1 =
      readOnlyLine(QStringLiteral("制作：Nami 開発チーム"), QStringLiteral("CreditEdit1"), this);
  CreditEdit2 = readOnlyLine(QStringLiteral("2次元流れ計算の結果を見るためのビューアです"),
                             QStringLiteral("CreditEdit2"), this);
  CreditEdit3 = readOnlyLine(QStringLiteral("ご意見・ご質問は Nami 開発チームまで"),
                             QStringLiteral("CreditEdit3"), this);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  // Enter presses the default button, so it closes the box as a click does.
  OKButton->setDefault(true);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(PicturePanel, 0, Qt::AlignHCenter);
  layout->addWidget(VersionEdit);
  layout->addWidget(CreditEdit1);
  layout->addWidget(CreditEdit2);
  layout->addWidget(CreditEdit3);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);

  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowAboutWindow(QWidget *parent) {
  TAboutWindow about(parent);
  // Returns only once the box is closed, so the dialog can live on the stack.
  about.exec();
}
