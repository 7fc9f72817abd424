/*
 * Draws the picture behind the installer's dialogs. The constructor spreads a frameless window
 * over the desktop, and paintEvent hands its rectangle and title to the static Paint, which works
 * from its arguments alone and draws from back to front.
 */
#include "ui/backgroundwindow.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

BackgroundWindow::BackgroundWindow(const QString &title, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), title_(title) {
  setObjectName(QStringLiteral("IDD_102"));
  setWindowTitle(title + QStringLiteral(" Setup"));
  // Qt does not clear the window before painting, so Paint has to cover each pixel itself; its
  // first black fill does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (QScreen *screen = QGuiApplication::primaryScreen()) setGeometry(screen->virtualGeometry());
}

void BackgroundWindow::Paint(QPainter &painter, const QRect &client, const QString &title) {
  painter.fillRect(client, Qt::black);
  // 30 bands of height/29 each: they run over the bottom edge rather than leave a gap.
  const int bandHeight = client.height() / 29;
  // For a height of 1080 a band is 37 pixels, and 30 bands reach 1110. The blue value falls from
  // 210 in the first band to 7 in the last.
  for (int s = 1; s <= 30; ++s) {
    painter.fillRect(
        QRect(client.left(), client.top() + (s - 1) * bandHeight, client.width(), bandHeight),
        QColor(0, 0, 217 - 7 * s));
  }

  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(Qt::white);
  QFont system = QGuiApplication::font();
  system.setBold(true);
  painter.setFont(system);
  const int right = client.left() + client.width();
  const int bottom = client.top() + client.height();
  const auto textAt = [&painter](int x, int y, const QString &text) {
    // Only the top left corner of the rectangle matters; its size keeps the text from wrapping.
    painter.drawText(QRect(x, y, 10000, 10000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     text);
  };
  textAt(right - 260, bottom - 40, QStringLiteral("SetUp Version 1.3"));
  // The platform check never reports Windows 95 here.
  textAt(client.left() + 5, bottom - 20, QStringLiteral("for WindowsNT"));

  QFont titleFont(QStringLiteral("serif"));
  titleFont.setStyleHint(QFont::Serif);
  titleFont.setPixelSize(96);
  titleFont.setBold(true);
  titleFont.setItalic(true);
  painter.setFont(titleFont);
  const QString caption = title + QStringLiteral(" Setup");
  painter.setPen(Qt::black);
  // The shadow is drawn first, 10 pixels to the right and below, so that the white title lies over
  // it.
  textAt(30, 30, caption);
  painter.setPen(Qt::white);
  textAt(20, 20, caption);
}

void BackgroundWindow::paintEvent(QPaintEvent *) {
  if (isMinimized()) return;
  QPainter painter(this);
  Paint(painter, rect(), title_);
}
