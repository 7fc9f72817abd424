#pragma once
// An up-down control: two small arrow buttons that step an integer position within a range.
// As with the desktop control it stands for, the owner hears of a step twice: `changing`
// before the position moves (the handler still sees the old position) and `clicked` after.
// An associated edit, when there is one, shows the position; a number typed into it is taken
// as the position when the arrows are next used.
#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
  Q_OBJECT
 public:
  enum Button { btNext, btPrev };  // up arrow, down arrow

  explicit TUpDown(QWidget *parent = nullptr);

  void setRange(int minimum, int maximum);
  int Min() const { return min_; }
  int Max() const { return max_; }
  void setIncrement(int increment) { increment_ = increment; }
  int Increment() const { return increment_; }
  // Sets the position (kept within the range) without telling the owner.
  void setPosition(int position);
  int Position() const { return position_; }
  // The edit that shows the position (nullptr: none).
  void setAssociate(QLineEdit *edit);

  QToolButton *upButton() const { return up_; }
  QToolButton *downButton() const { return down_; }

  // One step as a click on an arrow gives it.
  void step(Button button);

 signals:
  void changing();
  void clicked(TUpDown::Button button);

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void takePositionFromAssociate();
  void showPositionInAssociate();

  QToolButton *up_ = nullptr;
  QToolButton *down_ = nullptr;
  QLineEdit *associate_ = nullptr;
  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
  int position_ = 0;
};
