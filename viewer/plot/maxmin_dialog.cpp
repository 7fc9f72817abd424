/*
 * Edits both ends of the active window's scalar scale on the working values new_max and new_min,
 * which reach the window's ViewInfo entry only on OK. Showing the dialog loads them from that
 * entry, along with the extremes of the window's data. A bar movement recomputes its own end and
 * writes the edit's text; Enter in an edit takes the typed value and repositions the bars with
 * their signals blocked, so it does not come back through the bar handlers. Both paths finish by
 * refreshing the two labels.
 */
#include "plot/maxmin_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "data/dialog_values.h"
#include "data/host.h"
#include "data/tables.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/textconvert.h"
#include "platform/trackbarex.h"

TMaxMinSet *MaxMinSet = nullptr;

namespace {
// Returned by reference, so that OK can write through it into the table. An active window number
// outside 1..kViewInfoCount selects entry 0.
ViewInfo &activeEntry() {
  const int n = current_active_window;
  return ViewInfoTable[(n >= 1 && n <= kViewInfoCount) ? n : 0];
}

// The scalar data of the active window; slot 0 (no data) is an all-zero spare.
const NodeArray &activeScalar() {
  const int slot = data_slot;
  return ScalarData[(slot >= 1 && slot <= kDataSlotCount) ? slot : 0].S;
}

QString format8(double value) { return numbers::FormatFixed(value, 8); }

// How far `part` goes into `whole`, in percent, as the bars count. A zero span (a constant
// field) counts as the whole way; the result is kept to a range that Round can take.
int percentOf(double part, double whole) {
  const double ratio = whole == 0 ? 1.0 : part / whole;
  return numbers::Round(std::clamp(100.0 * ratio, -1.0e6, 1.0e6));
}

TTrackBarEx *makeBoundBar(QWidget *parent, const QString &name) {
  auto *bar = new TTrackBarEx(parent);
  bar->setObjectName(name);
  bar->setRange(1, 100);
  bar->setSingleStep(2);
  bar->setPageStep(10);
  bar->setTickInterval(10);
  bar->setFixedWidth(200);
  return bar;
}
}  // namespace

TMaxMinSet::TMaxMinSet(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MaxMinSet"));
  setWindowTitle(QStringLiteral("最大値と最小値の設定"));
  setModal(true);

  // Builds one bound's group and hands its edit and label back through the reference parameters,
  // which are the dialog's own members. The prefix, Max or Min, supplies the object names.
  auto makeGroup = [this](const QString &title, const QString &prefix, QLineEdit *&edit,
                          QLabel *&definition) {
    auto *group = new QGroupBox(title, this);
    group->setObjectName(prefix + QStringLiteral("_GroupBox"));
    edit = new QLineEdit(group);
    edit->setObjectName(prefix + QStringLiteral("_Edit"));
    edit->setFixedWidth(150);
    // Lets eventFilter see the edit's key presses before the edit does.
    edit->installEventFilter(this);
    definition = new QLabel(group);
    definition->setObjectName(prefix + QStringLiteral("_Definition"));
    return group;
  };
  Max_GroupBox =
      makeGroup(QStringLiteral("最大値(&J)"), QStringLiteral("Max"), Max_Edit, Max_Definition);
  Min_GroupBox =
      makeGroup(QStringLiteral("最小値(&K)"), QStringLiteral("Min"), Min_Edit, Min_Definition);
  Max_TrackBarEx = makeBoundBar(Max_GroupBox, QStringLiteral("Max_TrackBarEx"));
  Min_TrackBarEX = makeBoundBar(Min_GroupBox, QStringLiteral("Min_TrackBarEX"));

  for (auto [group, edit, bar, definition] :
       {std::tuple{Max_GroupBox, Max_Edit, Max_TrackBarEx, Max_Definition},
        std::tuple{Min_GroupBox, Min_Edit, Min_TrackBarEX, Min_Definition}}) {
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(bar);
    auto *box = new QVBoxLayout(group);
    box->addLayout(row);
    box->addWidget(definition);
  }

  MaxMIn_OK = new QPushButton(QStringLiteral("&OK"), this);
  MaxMIn_OK->setObjectName(QStringLiteral("MaxMIn_OK"));
  MaxMIn_Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  MaxMIn_Cancel->setObjectName(QStringLiteral("MaxMIn_Cancel"));
  // Enter belongs to the edits (it takes a typed bound), never to a default button.
  for (QPushButton *button : {MaxMIn_OK, MaxMIn_Cancel}) button->setAutoDefault(false);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(MaxMIn_OK);
  buttons->addWidget(MaxMIn_Cancel);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(Max_GroupBox);
  layout->addWidget(Min_GroupBox);
  layout->addLayout(buttons);
  setFixedWidth(440);

  // Connected only after the bars have their range, because raising the minimum to 1 can move a
  // bar and would run a handler before FormShow has loaded the bounds.
  connect(Max_TrackBarEx, &QSlider::valueChanged, this, &TMaxMinSet::Max_TrackBarExChange);
  connect(Min_TrackBarEX, &QSlider::valueChanged, this, &TMaxMinSet::Min_TrackBarEXChange);
  connect(MaxMIn_OK, &QPushButton::clicked, this, &TMaxMinSet::MaxMIn_OKClick);
  connect(MaxMIn_Cancel, &QPushButton::clicked, this, &TMaxMinSet::MaxMIn_CancelClick);
}

void TMaxMinSet::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The dialog stands in the middle of the screen, wherever the plot window is.
  if (QScreen *shownOn = screen()) move(shownOn->availableGeometry().center() - rect().center());
  // The same dialog object is shown again and again, so reloading here drops bounds left over from
  // a cancelled use.
  FormShow();
}

bool TMaxMinSet::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress && (watched == Max_Edit || watched == Min_Edit)) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == Max_Edit) {
      Max_EditKeyDown(key);
    } else {
      Min_EditKeyDown(key);
    }
    // Enter, from the main keys or the keypad, ends here and reaches neither the edit nor the
    // dialog. Other keys go on to the edit as usual.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The data extremes and both bounds must be set before SyncBoundBars and ShowBoundRanges, which
// read all four. The edits are filled here because the bars are moved with their signals blocked.
void TMaxMinSet::FormShow() {
  const NodeArray &s = activeScalar();
  data_max = ArrayMax(s);
  data_min = ArrayMin(s);
  const ViewInfo &entry = activeEntry();
  new_max = entry.Scalar_max;
  new_min = entry.Scalar_min;
  SyncBoundBars();
  Max_Edit->setText(format8(new_max));
  Min_Edit->setText(format8(new_min));
  ShowBoundRanges();
}

void TMaxMinSet::Max_TrackBarExChange() {
  // The position is the percentage of the way from new_min up to data_max: with new_min 2,
  // data_max 10 and position 25, new_max becomes 2 + 8 · 0.25 = 4.
  new_max = new_min + (data_max - new_min) * Max_TrackBarEx->value() * 0.01;
  Max_Edit->setText(format8(new_max));
  ShowBoundRanges();
}

void TMaxMinSet::Min_TrackBarEXChange() {
  // Measured downwards from new_max, so position − 100 is zero or negative: with new_max 10,
  // data_min 0 and position 40, new_min becomes 10 + 10 · (−60) · 0.01 = 4.
  new_min = new_max + (new_max - data_min) * (Min_TrackBarEX->value() - 100) * 0.01;
  Min_Edit->setText(format8(new_min));
  ShowBoundRanges();
}

void TMaxMinSet::Max_EditKeyDown(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  double typed = 0;
  // Text that does not convert leaves the bounds, the bars and the labels as they were.
  if (!ConvertReal(Max_Edit->text(), &typed)) return;
  // Equality is refused too, so a typed maximum stays strictly above the minimum. A value above
  // data_max is accepted; SyncBoundBars then disables the bar.
  if (typed <= new_min) {
    warningBox(QStringLiteral("現在の最小値以下の値は設定できません"));
    Max_Edit->setText(numbers::FormatGeneral(new_max));
  } else {
    new_max = typed;
  }
  SyncBoundBars();
  ShowBoundRanges();
}

void TMaxMinSet::Min_EditKeyDown(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  double typed = 0;
  if (!ConvertReal(Min_Edit->text(), &typed)) return;
  // The mirror of the check for the maximum: a typed minimum must lie strictly below new_max, but
  // may lie below data_min.
  if (typed >= new_max) {
    warningBox(QStringLiteral("現在の最大値以上の値は設定できません"));
    Min_Edit->setText(numbers::FormatGeneral(new_min));
  } else {
    new_min = typed;
  }
  SyncBoundBars();
  ShowBoundRanges();
}

void TMaxMinSet::SyncBoundBars() {
  // Positions set here are the bounds' own: they must not run the bars' change handlers.
  const QSignalBlocker blockMax(Max_TrackBarEx);
  const QSignalBlocker blockMin(Min_TrackBarEX);
  // A bound beyond the data has no place on the bar, which keeps its last position while disabled.
  // A bound equal to the extreme still counts as inside.
  if (data_max < new_max) {
    Max_TrackBarEx->setEnabled(false);
  } else {
    Max_TrackBarEx->setEnabled(true);
    Max_TrackBarEx->setValue(percentOf(new_max - new_min, data_max - new_min));
  }
  if (data_min > new_min) {
    Min_TrackBarEX->setEnabled(false);
  } else {
    Min_TrackBarEX->setEnabled(true);
    // The inverse of Min_TrackBarEXChange: with new_max 10, new_min 4 and data_min 0, the span
    // covers 60 percent, which gives position 40.
    Min_TrackBarEX->setValue(100 - percentOf(new_max - new_min, new_max - data_min));
  }
}

// Inside the data, a label shows the interval its bound can take, which ends at the other bound;
// moving one end therefore changes both labels. Outside, it shows the data's extreme and, in
// parentheses, the chosen bound.
void TMaxMinSet::ShowBoundRanges() {
  if (data_max < new_max) {
    Max_Definition->setText(QStringLiteral("Max:定義域外: ") + format8(data_max) +
                            QStringLiteral("以上→ (") + format8(new_max) + QStringLiteral(")"));
  } else {
    Max_Definition->setText(QStringLiteral("Max:定義範囲: ") + format8(new_min) +
                            QStringLiteral(" < ") + format8(data_max));
  }
  if (data_min > new_min) {
    Min_Definition->setText(QStringLiteral("Min:定義域外: ") + format8(data_min) +
                            QStringLiteral("以下→ (") + format8(new_min) + QStringLiteral(")"));
  } else {
    Min_Definition->setText(QStringLiteral("Min:定義範囲: ") + format8(data_min) +
                            QStringLiteral(" < ") + format8(new_max));
  }
}

// Stores the working values, not the edits' text, so digits beyond the eight decimals shown are
// kept. The entry is complete before the redraw is requested.
void TMaxMinSet::MaxMIn_OKClick() {
  ViewInfo &entry = activeEntry();
  entry.Scalar_max = new_max;
  entry.Scalar_min = new_min;
  // Both ends count as chosen, so later redraws keep them even when the data change.
  entry.max_changed = true;
  entry.min_changed = true;
  Host().redrawActive();
  accept();
}

void TMaxMinSet::MaxMIn_CancelClick() { reject(); }
