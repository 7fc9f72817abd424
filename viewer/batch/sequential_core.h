#pragma once
// The headless part of the sequential conversion: bitmap names of a series, the elapsed-time
// text and the re-read of one series file into the active window's slot.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "batch/animation_writer.h"

// Bitmap name of each series entry in `folder`: the entry's name part with its extension
// replaced by ".bmp". Every entry gets a bitmap of its own, so that no file of the series
// overwrites another's bitmap:
// - names that differ only in their extension (such as time-step numbers) keep their whole
//   name part and get ".bmp" appended: RESULT.001.bmp, RESULT.002.bmp;
// - an entry whose bitmap name an earlier entry has already taken (the same name part in
//   another folder, or the same file twice) gets "-2", "-3" ... before ".bmp", the smallest
//   number that gives a name no other entry takes: run1/STEP.V and run2/STEP.V give STEP.bmp
//   and STEP-2.bmp.
QStringList SeriesBitmapNames(const QStringList &seriesPaths, const QString &folder);

// The elapsed time of a run in progress: seconds as "%3.2f" + " 秒".
QString ElapsedTimeText(std::uint32_t elapsedMs);
// The time a finished run took: "計算終了 " + seconds as "%3.2f" + " 秒".
QString FinishedTimeText(std::uint32_t elapsedMs);
// Which file of the series a run is at: "k / N".
QString SeriesPositionText(int k, int count);

// What a run writes besides reading the series: the bitmaps (named after the series files, in
// Path_Sequential_Save) and the whole series as one animation. Kept for the whole program run,
// like the chosen series.
struct SeriesOutputs {
  bool bitmaps = true;
  bool animate = false;
  QString animation;  // full path of the GIF or MP4
  double delaySeconds = kAnimationDelayDefault;
  // How long the programs that make an MP4 may go without progress before they are ended.
  HelperLimits helperLimits;
};
extern SeriesOutputs Sequence_Outputs;

// Re-reads one series file into the slot of the active window, by its kind. Returns false on
// a format error (the values read until then stay) — the caller warns and goes on.
bool ReadSeriesValues(const QString &path);
