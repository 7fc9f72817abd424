#include "plot/ratio_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "data/host.h"
#include "data/tables.h"
#include "platform/errors.h"
#include "platform/namiapplication.h"
#include "platform/numbers.h"
#include "platform/textconvert.h"
#include "platform/updown.h"

TChangeRatio *ChangeRatio = nullptr;

namespace {
// The entry of the window the dialog works on; entry 0 (no window) is a harmless spare.
ViewInfo &activeEntry() {
  const int n = current_active_window;
  return ViewInfoTable[(n >= 1 && n <= kViewInfoCount) ? n : 0];
}
}  // namespace

TChangeRatio::TChangeRatio(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChangeRatio"));
  setWindowTitle(QStringLiteral("縦横比の変更"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  C_Ratio_Edit = new QLineEdit(this);
  C_Ratio_Edit->setObjectName(QStringLiteral("C_Ratio_Edit"));
  C_Ratio_Edit->setFixedWidth(90);
  C_Ratio_UpDown = new TUpDown(this);
  C_Ratio_UpDown->setObjectName(QStringLiteral("C_Ratio_UpDown"));
  C_Ratio_UpDown->setRange(100, 1000);
  C_Ratio_UpDown->setIncrement(50);
  C_Ratio_UpDown->setPosition(100);
  C_Ratio_OK = new QPushButton(QStringLiteral("OK"), this);
  C_Ratio_OK->setObjectName(QStringLiteral("C_Ratio_OK"));
  C_Ratio_OK->setDefault(true);

  auto *row = new QHBoxLayout;
  row->addWidget(C_Ratio_Edit);
  row->addWidget(C_Ratio_UpDown);
  row->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(C_Ratio_OK, 0, Qt::AlignHCenter);
  setFixedSize(200, 100);

  connect(C_Ratio_UpDown, &TUpDown::changing, this, &TChangeRatio::C_Ratio_UpDownChanging);
  connect(C_Ratio_UpDown, &TUpDown::clicked, this, &TChangeRatio::C_Ratio_UpDownClick);
  connect(C_Ratio_OK, &QPushButton::clicked, this, &TChangeRatio::C_Ratio_OKClick);
}

void TChangeRatio::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The dialog stands in the middle of the screen, wherever the plot window is.
  if (QScreen *shownOn = screen()) move(shownOn->availableGeometry().center() - rect().center());
  FormShow();
}

void TChangeRatio::FormShow() {
  C_Ratio_Edit->setText(numbers::FormatFixed(activeEntry().ratio, 3));
  C_Ratio_UpDown->setFocus();
}

void TChangeRatio::C_Ratio_UpDownChanging() { storeRatioFromPosition(); }

void TChangeRatio::C_Ratio_UpDownClick() { storeRatioFromPosition(); }

void TChangeRatio::storeRatioFromPosition() {
  try {
    const double ratio = numbers::Divide(differ_y, differ_x) * C_Ratio_UpDown->Position() * 0.01;
    activeEntry().ratio = ratio;
    C_Ratio_Edit->setText(numbers::FormatFixed(ratio, 3));
  } catch (const ArithmeticError &error) {
    ReportGeneralError(error);
  }
}

void TChangeRatio::C_Ratio_OKClick() {
  double ratio = 0;
  if (!ConvertReal(C_Ratio_Edit->text(), &ratio)) return;
  // A picture needs a height: a ratio of 0 or below (or no finite ratio at all) would shrink
  // the window to its title bar. It is refused as a text that is no number is.
  if (!(ratio > 0) || !std::isfinite(ratio)) {
    ReportGeneralError(ConversionErrorText(C_Ratio_Edit->text()));
    return;
  }
  ViewInfo &entry = activeEntry();
  entry.ratio = ratio;
  // A ratio equal to the natural one is no fixed ratio: the frame keeps following the range.
  entry.ratio_set = !(differ_x != 0 && ratio == differ_y / differ_x);
  Host().redrawActive();
  accept();
}
