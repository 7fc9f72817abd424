#pragma once
// The full-screen background (dialog 102): blue bands, the installer's version, and the
// product title with a shadow.
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

class BackgroundWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BackgroundWindow(const QString &title, QWidget *parent = nullptr);

  // Paints the whole client area; also used by tests on an image.
  static void Paint(QPainter &painter, const QRect &client, const QString &title);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString title_;
};
