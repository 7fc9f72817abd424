/*
 * Hands mouse and key events to QSlider first and emits its own signal afterwards, so that
 * handlers see the slider with the event already applied.
 */
#include "platform/trackbarex.h"

#include <QKeyEvent>
#include <QMouseEvent>

TTrackBarEx::TTrackBarEx(QWidget *parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::TicksBelow);
  setFixedWidth(140);
}

void TTrackBarEx::mouseReleaseEvent(QMouseEvent *event) {
  QSlider::mouseReleaseEvent(event);
  emit mouseReleased();
}

void TTrackBarEx::keyReleaseEvent(QKeyEvent *event) {
  QSlider::keyReleaseEvent(event);
  // A held key also sends auto-repeat releases; only the final one is signalled.
  if (!event->isAutoRepeat()) emit keyReleased(event->key());
}

void TTrackBarEx::keyPressEvent(QKeyEvent *event) {
  QSlider::keyPressEvent(event);
  emit keyPressed(event->key());
}
