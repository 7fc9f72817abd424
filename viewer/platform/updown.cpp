/*
 * Steps an integer kept between min_ and max_, from the arrow buttons, the arrow keys or an
 * associated edit's arrow keys. All of these go through step(), which takes in a typed number,
 * announces the change, moves and shows the position, then reports the click.
 */
#include "platform/updown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TUpDown::TUpDown(QWidget *parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton *button : {up_, down_}) {
    // Clicking an arrow leaves the keyboard focus where it was, for instance in the edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setFixedSize(17, 11);
    layout->addWidget(button);
  }
  connect(up_, &QToolButton::clicked, this, [this] { step(btNext); });
  connect(down_, &QToolButton::clicked, this, [this] { step(btPrev); });
}

void TUpDown::setRange(int minimum, int maximum) {
  min_ = minimum;
  // A maximum below the minimum gives a range of one value, (5, 2) becoming 5..5, because
  // std::clamp needs ordered bounds.
  max_ = std::max(minimum, maximum);
  setPosition(position_);
}

void TUpDown::setPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  showPositionInAssociate();
}

void TUpDown::setAssociate(QLineEdit *edit) {
  // The former edit must lose the filter, or it would go on sending its events here.
  if (associate_) associate_->removeEventFilter(this);
  associate_ = edit;
  if (associate_) associate_->installEventFilter(this);
  showPositionInAssociate();
}

void TUpDown::step(Button button) {
  // Must come before changing(), so that handlers see the typed number as the old position: with
  // range 0..100 and increment 1, typing 40 and pressing up reports 40, then 41.
  takePositionFromAssociate();
  emit changing();
  const int delta = button == btNext ? increment_ : -increment_;
  position_ = std::clamp(position_ + delta, min_, max_);
  showPositionInAssociate();
  emit clicked(button);
}

void TUpDown::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Up) {
    step(btNext);
  } else if (event->key() == Qt::Key_Down) {
    step(btPrev);
  } else {
    QWidget::keyPressEvent(event);
  }
}

// The arrow keys step the position from the associated edit too.
bool TUpDown::eventFilter(QObject *watched, QEvent *event) {
  if (watched == associate_ && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      step(key->key() == Qt::Key_Up ? btNext : btPrev);
      // Consumes the key so that the edit doesn't handle it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TUpDown::takePositionFromAssociate() {
  if (!associate_) return;
  bool ok = false;
  const int typed = associate_->text().trimmed().toInt(&ok);
  // Text that is no integer leaves the position alone, and the step then overwrites it.
  if (ok) position_ = std::clamp(typed, min_, max_);
}

void TUpDown::showPositionInAssociate() {
  if (associate_) associate_->setText(QString::number(position_));
}
