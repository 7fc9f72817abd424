/*
 * Lets the user set the arrow head's opening and length for the active plot window with two
 * sliders. Showing the dialog loads both measures from that window's table entry into the sliders,
 * the text fields and the pending values new_width and new_span, which live outside the dialog
 * class. Moving a slider changes only its pending value and text. OK copies the pending values
 * into the entry and asks the host for a redraw, while Cancel closes without touching the entry.
 */
#include "plot/arrow_shape_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "data/dialog_values.h"
#include "data/host.h"
#include "data/tables.h"
#include "platform/numbers.h"
#include "platform/trackbarex.h"

TArrow_Shape_Change *Arrow_Shape_Change = nullptr;

namespace {
// Returns a reference into the table, so writes through it change the stored entry. An active
// window number outside 1..kViewInfoCount falls back to entry 0, which keeps the index valid.
ViewInfo &activeEntry() {
  const int n = current_active_window;
  return ViewInfoTable[(n >= 1 && n <= kViewInfoCount) ? n : 0];
}

TTrackBarEx *makeShapeBar(QWidget *parent, const QString &name) {
  auto *bar = new TTrackBarEx(parent);
  bar->setObjectName(name);
  bar->setRange(100, 1000);
  // Positions are thousandths of the measure, so a single step is 0.03 and a page step 0.1.
  bar->setSingleStep(30);
  bar->setPageStep(100);
  bar->setTickInterval(100);
  bar->setValue(100);
  bar->setFixedWidth(220);
  return bar;
}

QLineEdit *makeShapeEdit(QWidget *parent, const QString &name) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setFixedWidth(60);
  return edit;
}

// A bar position for a head measure; a measure far outside the bar's range still maps to
// one of its ends.
int barPosition(double measure) {
  // The limits keep the product well within int before truncation. A measure of 2.5 gives 2500,
  // which the slider's own range then cuts to 1000.
  return numbers::Trunc(std::clamp(measure * 1000, -1.0e6, 1.0e6));
}
}  // namespace

TArrow_Shape_Change::TArrow_Shape_Change(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Arrow_Shape_Change"));
  setWindowTitle(QStringLiteral("鏃の形状"));
  setModal(true);

  Arrow_Panel = new QFrame(this);
  Arrow_Panel->setObjectName(QStringLiteral("Arrow_Panel"));
  Arrow_Panel->setFrameShape(QFrame::Panel);
  Arrow_Panel->setFrameShadow(QFrame::Sunken);
  Arrow_Panel->setFixedSize(120, 120);
  Arrow_Image = new QLabel(Arrow_Panel);
  Arrow_Image->setObjectName(QStringLiteral("Arrow_Image"));
  Arrow_Image->setGeometry(4, 4, 112, 112);

  Arrow_Width_Label = new QLabel(QStringLiteral("鏃の開き："), this);
  Arrow_Width_TBEx = makeShapeBar(this, QStringLiteral("Arrow_Width_TBEx"));
  Arrow_Width_Edit = makeShapeEdit(this, QStringLiteral("Arrow_Width_Edit"));
  Arrow_Span_Label = new QLabel(QStringLiteral("鏃の長さ："), this);
  Arrow_Span_TBEx = makeShapeBar(this, QStringLiteral("Arrow_Span_TBEx"));
  Arrow_Span_Edit = makeShapeEdit(this, QStringLiteral("Arrow_Span_Edit"));

  Arrow_OK = new QPushButton(QStringLiteral("&OK"), this);
  Arrow_OK->setObjectName(QStringLiteral("Arrow_OK"));
  Arrow_OK->setDefault(true);
  Arrow_Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  Arrow_Cancel->setObjectName(QStringLiteral("Arrow_Cancel"));

  auto *controls = new QGridLayout;
  controls->addWidget(Arrow_Width_Label, 0, 0);
  controls->addWidget(Arrow_Width_TBEx, 0, 1);
  controls->addWidget(Arrow_Width_Edit, 0, 2);
  controls->addWidget(Arrow_Span_Label, 1, 0);
  controls->addWidget(Arrow_Span_TBEx, 1, 1);
  controls->addWidget(Arrow_Span_Edit, 1, 2);
  auto *top = new QHBoxLayout;
  top->addWidget(Arrow_Panel);
  top->addLayout(controls);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Arrow_OK);
  buttons->addWidget(Arrow_Cancel);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);

  connect(Arrow_Width_TBEx, &QSlider::valueChanged, this,
          &TArrow_Shape_Change::Arrow_Width_TBExChange);
  connect(Arrow_Span_TBEx, &QSlider::valueChanged, this,
          &TArrow_Shape_Change::Arrow_Span_TBExChange);
  connect(Arrow_OK, &QPushButton::clicked, this, &TArrow_Shape_Change::Arrow_OKClick);
  connect(Arrow_Cancel, &QPushButton::clicked, this, &TArrow_Shape_Change::Arrow_CancelClick);
}

void TArrow_Shape_Change::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  FormShow();
}

void TArrow_Shape_Change::FormShow() {
  const ViewInfo &entry = activeEntry();
  {
    // Blocked so that loading does not run the change slots, which would take the measure back
    // from the slider. Text and pending values come from the entry instead: a stored 0.05 leaves
    // the slider at 100 but stays 0.05 if OK is pressed without moving it.
    const QSignalBlocker blockWidth(Arrow_Width_TBEx);
    const QSignalBlocker blockSpan(Arrow_Span_TBEx);
    Arrow_Width_TBEx->setValue(barPosition(entry.arrow_width));
    Arrow_Span_TBEx->setValue(barPosition(entry.arrow_span));
  }
  Arrow_Width_Edit->setText(numbers::FormatFixed(entry.arrow_width, 2));
  Arrow_Span_Edit->setText(numbers::FormatFixed(entry.arrow_span, 2));
  new_width = entry.arrow_width;
  new_span = entry.arrow_span;
}

void TArrow_Shape_Change::Arrow_Width_TBExChange() {
  // Position 437 gives 0.437; the pending value keeps the thousandths that the two-decimal text
  // cannot show.
  new_width = Arrow_Width_TBEx->value() * 0.001;
  Arrow_Width_Edit->setText(numbers::FormatFixed(new_width, 2));
}

void TArrow_Shape_Change::Arrow_Span_TBExChange() {
  new_span = Arrow_Span_TBEx->value() * 0.001;
  Arrow_Span_Edit->setText(numbers::FormatFixed(new_span, 2));
}

void TArrow_Shape_Change::Arrow_OKClick() {
  // The entry is looked up again here, not kept from FormShow, and both measures are stored before
  // the redraw is requested.
  ViewInfo &entry = activeEntry();
  entry.arrow_width = new_width;
  entry.arrow_span = new_span;
  Host().redrawActive();
  accept();
}

// The pending values keep what the sliders last set until the next FormShow overwrites them.
void TArrow_Shape_Change::Arrow_CancelClick() { reject(); }
