#pragma once
// A slider that also reports the release of the mouse button and of keys, because many
// settings are applied on release rather than while the slider is dragged.
#include <QSlider>

class TTrackBarEx : public QSlider {
  Q_OBJECT
 public:
  explicit TTrackBarEx(QWidget *parent = nullptr);

 signals:
  void mouseReleased();       // OnMouseUp
  void keyReleased(int key);  // OnKeyUp
  void keyPressed(int key);   // OnKeyDown

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
};
