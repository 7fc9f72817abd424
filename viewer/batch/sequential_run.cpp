#include "batch/sequential_run.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "batch/sequential_core.h"
#include "common/regularfile.h"
#include "data/batch_tables.h"
#include "data/readers.h"
#include "data/tables.h"
#include "main/mainform.h"
#include "main/redraw.h"
#include "main/viewstate.h"
#include "platform/messages.h"
#include "platform/namepart.h"
#include "platform/trackbarex.h"
#include "view/subform.h"

void SetToolBarWidgetVisible(QWidget *widget, bool visible) {
  if (!widget) return;
  if (auto *bar = qobject_cast<QToolBar *>(widget->parentWidget())) {
    for (QAction *entry : bar->actions())
      if (bar->widgetForAction(entry) == widget) {
        entry->setVisible(visible);
        return;
      }
  }
  widget->setVisible(visible);
}

void ApplySequentialControls() {
  TNami_Main_Form *main = Nami_Main_Form;
  if (!main) return;
  for (QAction *item :
       {main->SaveProject1, main->SaveAsProject1, main->FileAddDelete1, main->CloseProject1})
    if (item) item->setEnabled(false);
  for (QWidget *button :
       {static_cast<QWidget *>(main->SaveOvewriteSB), static_cast<QWidget *>(main->MagniUpSB),
        static_cast<QWidget *>(main->MagniDownSB), static_cast<QWidget *>(main->WholeShowSB),
        static_cast<QWidget *>(main->FollowSB)})
    if (button) button->setEnabled(false);
  if (main->Sq_StartSB) {
    main->Sq_StartSB->setEnabled(true);
    SetToolBarWidgetVisible(main->Sq_StartSB, true);
  }
  // Video mode draws every picture at 640 × 480: the magnification does not apply.
  for (QWidget *control :
       {static_cast<QWidget *>(main->Magnification), static_cast<QWidget *>(main->MagniNumber),
        static_cast<QWidget *>(main->MagnificationBar)})
    if (control) control->setEnabled(false);
}

void SetUpSequentialConversion() {
  video_mode = true;
  sequential_mode = true;
  ApplySequentialControls();
  if (Sequence_Grid_Number == 1) {
    // The grid comes first: the window of the first series file is drawn on it.
    ReadGridFile(Sequence_File_Name[0]);
    if (Sequence_Kind == QLatin1String("Vector") && Sequence_File_Number > 0)
      OpenVectorWindow(Sequence_File_Name[1]);
    else if (Sequence_Kind == QLatin1String("Scalar") && Sequence_File_Number > 0)
      OpenScalarWindow(Sequence_File_Name[1]);
    else
      // Without a series the window shows the grid, so that it has an entry of its own.
      OpenGridWindow(Sequence_File_Name[0]);
  }
  // Opening the window switches on what a plot window needs; the mode keeps its own set.
  ApplySequentialControls();
}

SeriesReadResult ReadSeriesFile(const QString &path) {
  // Checked without opening it for reading: a FIFO named in the series would block the run.
  if (!CheckRegularFile(path, kDataFileSizeLimit)) return SeriesReadResult::NotOpened;
  const bool whole = ReadSeriesValues(path);
  if (!whole) warningBox(QString::fromUtf8(kSeriesFormatWarning));

  if (TNami_Sub_Form *form = ActivePlotWindow()) {
    form->setCaption(path);
    // The entry and the slot are named after the file now shown, so that the window's title
    // still leads to its entry (window activation looks the entry up by the title).
    if (current_active_window >= 1 && current_active_window <= kViewInfoCount) {
      ViewInfo &entry = ViewInfoTable[size_t(current_active_window)];
      const QString name = NamePart(path);
      if (entry.FileType == FileType::Vector || entry.FileType == FileType::Scalar) {
        if (data_slot >= 1 && data_slot <= kDataSlotCount) {
          if (entry.FileType == FileType::Vector)
            VectorData[size_t(data_slot)].Name = name;
          else
            ScalarData[size_t(data_slot)].Name = name;
        }
        entry.Caption = name;
      }
    }
  }
  RedrawActive();
  return whole ? SeriesReadResult::Read : SeriesReadResult::FormatError;
}

QString BitmapWriteErrorText(const QString &path, const QString &reason) {
  QString text = QStringLiteral("入出力エラー: ビットマップファイルを書き込めません\n") + path;
  if (!reason.isEmpty()) text += QLatin1Char('\n') + reason;
  return text;
}

QString SeriesOpenErrorText(const QString &path) {
  QString text = QStringLiteral("入出力エラー: ファイルを開けません\n") + path;
  if (RegularFileLargerThan(path, kDataFileSizeLimit))
    text += QLatin1Char('\n') + DataFileTooLargeWarning(path);
  return text;
}
