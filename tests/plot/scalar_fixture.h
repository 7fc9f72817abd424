#pragma once
// Scalar windows for the contour, fill and profile tests: a field over the loaded grid in
// scalar slot 1, shown by view entry 1 with its opening values, and a redraw of one plot
// kind as the plot window performs it.
#include <QImage>
#include <functional>

#include "data/host.h"
#include "data/tables.h"
#include "plot_fixtures.h"

// Puts S = value(fi, fj) (file indices, from 0) at every node of the loaded grid into scalar
// slot 1 and opens entry 1 on it as the active scalar window, with the scale ends the scalar
// reader gives a new window.
inline ViewInfo &OpenScalarEntry(const std::function<double(int, int)> &value) {
  scalar_slot_count = 1;
  data_slot = 1;
  ScalarData[1].Name = QStringLiteral("fixture.s");
  for (int i = file_i_first + 1; i <= file_i_last + 1; ++i)
    for (int j = file_j_first + 1; j <= file_j_last + 1; ++j)
      ScalarData[1].S[i][j] = value(i - 1, j - 1);
  ViewInfo &entry = OpenTestEntry(FileType::Scalar);
  entry.Scalar_max = ArrayMax(ScalarData[1].S);
  entry.Scalar_min = ArrayMin(ScalarData[1].S);
  Host().setTrackBarPosition(TrackBar::Magnification, 100);
  Host().setTrackBarPosition(TrackBar::VectorLength, entry.length);
  Host().setTrackBarPosition(TrackBar::XGridStep, 1);
  return entry;
}

// A sheared 7 × 6 grid with a saddle-shaped field of both signs.
inline ViewInfo &OpenSaddleField() {
  LoadGrid(7, 6, [](int fi, int fj) { return QPointF(fi + 0.3 * fj, 0.8 * fj); });
  return OpenScalarEntry([](int fi, int fj) {
    return (fi - 3.0) * (fi - 3.0) - 1.5 * (fj - 2.5) * (fj - 2.5) + 0.3 * fi;
  });
}

// Any pixel of the picture other than white in the box left..right × top..bottom (inclusive).
inline bool AnyInk(const QImage &image, int left, int top, int right, int bottom) {
  for (int y = qMax(top, 0); y <= qMin(bottom, image.height() - 1); ++y)
    for (int x = qMax(left, 0); x <= qMin(right, image.width() - 1); ++x)
      if ((image.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu) return true;
  return false;
}

inline int CountColour(const QImage &image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u)) ++count;
  return count;
}
