/*
 * Lets the user step the contour line width of the active plot window between 1 and 30. A click on
 * the up-down writes its position straight into the window's ViewInfoTable entry. OK therefore has
 * nothing left to store: it asks the host to redraw the active window and closes the dialog.
 * Closing it any other way keeps a width already clicked, but asks for no redraw here.
 */
#include "plot/linewidth_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "data/host.h"
#include "data/tables.h"
#include "platform/updown.h"

TScalarLineWidth *ScalarLineWidth = nullptr;

TScalarLineWidth::TScalarLineWidth(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ScalarLineWidth"));
  setWindowTitle(QStringLiteral("線の太さ"));
  setModal(true);

  SLWidth_Edit = new QLineEdit(this);
  SLWidth_Edit->setObjectName(QStringLiteral("SLWidth_Edit"));
  SLWidth_Edit->setFixedWidth(60);
  SLWidth_UpDown = new TUpDown(this);
  SLWidth_UpDown->setObjectName(QStringLiteral("SLWidth_UpDown"));
  SLWidth_UpDown->setRange(1, 30);
  SLWidth_UpDown->setIncrement(1);
  SLWidth_UpDown->setPosition(1);
  SLWidth_UpDown->setAssociate(SLWidth_Edit);
  SLWidth_OK = new QPushButton(QStringLiteral("OK"), this);
  SLWidth_OK->setObjectName(QStringLiteral("SLWidth_OK"));
  SLWidth_OK->setDefault(true);

  auto *row = new QHBoxLayout;
  row->addWidget(SLWidth_Edit);
  row->addWidget(SLWidth_UpDown);
  row->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(SLWidth_OK, 0, Qt::AlignHCenter);
  setFixedSize(180, 100);

  connect(SLWidth_UpDown, &TUpDown::clicked, this, &TScalarLineWidth::SLWidth_UpDownClick);
  connect(SLWidth_OK, &QPushButton::clicked, this, &TScalarLineWidth::SLWidth_OKClick);
}

void TScalarLineWidth::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The dialog stands in the middle of the screen, wherever the plot window is.
  if (QScreen *shownOn = screen()) move(shownOn->availableGeometry().center() - rect().center());
}

// A window number outside 1..kViewInfoCount selects entry 0, so the write stays at a valid index
// and touches no real window's entry.
void TScalarLineWidth::SLWidth_UpDownClick() {
  const int n = current_active_window;
  ViewInfoTable[(n >= 1 && n <= kViewInfoCount) ? n : 0].line_width = SLWidth_UpDown->Position();
}

void TScalarLineWidth::SLWidth_OKClick() {
  Host().redrawActive();
  accept();
}
