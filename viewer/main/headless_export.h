#pragma once
// The headless export: the viewer run without a display, driven by its command line, to
// write one plot window's picture, GRA file or state dump and exit.
//
//   Nami --export (--project P.NMI | --grid G [--vector V]... [--scalar S]...) --open NAME
//        [--set FIELD=VALUE]... [--bmp OUT.bmp] [--png OUT.png] [--svg OUT.svg] [--pdf OUT.pdf]
//        [--gra OUT.gra] [--dump] [--readout X,Y]...
//
// The real main window and plot window are built on the offscreen platform and the same
// routines run as in the program with a screen: the project is loaded, NAME is opened as a
// double click in its file list would open it, each --set changes a field of the window's
// entry (or closed_grid_show, video_mode), the window is activated and redrawn once, and the
// outputs are written. Each --readout then writes one line on standard output: the seven
// readout texts that the mouse at pixel (X, Y) of the picture shows in the status bar,
// separated by tabs, or an empty line where no node answers there. Every message the program would
// show in a box is written to standard error.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "main/headless_common.h"

// Whether the command line asks for the headless export (its first argument is --export).
bool IsHeadlessExport(int argc, char **argv);

// Runs the export and returns the exit status: 0 when every requested output was written;
// 2 for a command line, project or value that cannot be used; 3 when the redraw stopped on an
// arithmetic error (the outputs are still written as far as the picture got); 4 when an
// output could not be written. Creates its own application object: call it before any other.
int RunHeadlessExport(int argc, char **argv);

// The parsed command line (exposed for tests).
struct HeadlessExportRequest : HeadlessFiles {
  QString bmp;
  QString png;
  QString svg;
  QString pdf;
  QString gra;
  bool dump = false;
  QList<QPoint> readouts;  // picture pixels, in the order given
};

// Parses the arguments after --export; false with *error set when they cannot be used.
bool ParseHeadlessExportArguments(const QStringList &arguments, HeadlessExportRequest *request,
                                  QString *error);

// Sets a field of the active window's entry (or closed_grid_show, video_mode) from its text.
// False with *error set for an unknown field, a field that cannot be set or a value that does
// not fit.
bool SetViewField(const QString &assignment, QString *error);

// The readout line of pixel (x, y) of the active window's picture: the seven texts joined by
// tabs, or an empty text where no node answers (outside the cells, or in a profile view).
QString ReadoutLine(int x, int y);

// Runs a parsed request in an application that already exists (the main window is created
// and destroyed here). Messages and outputs as RunHeadlessExport; returns its exit status.
int RunHeadlessExportRequest(const HeadlessExportRequest &request);
