#pragma once
// The GRA export of the active plot window: the plot as a vector drawing in the text format of
// the Ngraph plotting program, on a page box of the plot area's proportions that, with the
// colour bars and scales below the plot, fills the width or the height of an A4 portrait
// page. The export uses the values of the window's last screen redraw (extents of the shown
// range, screen scales for the page's proportions and arrow thinning, draw_magni).
#include <QString>

class QIODevice;

// Writes the whole file (header, the plot kinds and overlays of the active window, trailer)
// to an open device. Throws ArithmeticError with a readable reason on a zero divisor or a
// number beyond the file's integers (a window not drawn yet has no extent), PlatformError when
// the device cannot be written.
void WriteGra(QIODevice &device);

// Writes the file at `path` through a temporary file that takes the name only when the whole
// file has been written, so a failed export never leaves a half-written file under that name
// (an existing file of that name is replaced only on success). Returns false with a message
// for the user in *error when the export ended on an error.
bool ExportGraToFile(const QString &path, QString *error);
