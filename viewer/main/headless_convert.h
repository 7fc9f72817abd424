#pragma once
// The headless sequential conversion: the viewer run without a display, driven by its command
// line, to turn a series of result files into bitmaps and / or one animation, and exit.
//
//   Nami --convert (--project P.NMI | --grid G [--vector V]... [--scalar S]...) --open NAME
//        --series FILE... [--set FIELD=VALUE]... [--bitmaps DIR] [--animate OUT.gif|OUT.mp4]
//        [--delay SECONDS]
//
// The real main window, plot window and conversion window are built on the offscreen platform
// and the same routines run as in the program with a screen: sequential conversion mode is set
// up on the grid with the plot window opened on NAME (a vector or scalar file of the project,
// by name part or path; it gives the kind of the series, its ranges and scale), each --set
// changes a field of the window's entry, and Start runs through the series files in the order
// given. --bitmaps writes each picture as a bitmap named after its series file in DIR;
// --animate writes the whole series as one animated GIF or MP4, each frame shown --delay
// seconds (0.5 unless given). Every message the program would show in a box is written to
// standard error; so is one line per converted file when standard error is a terminal, and a
// summary of what was written when the run ends ("12 bitmaps, 1 animation written").
//
// SIGINT, SIGTERM or SIGHUP stop the run as the conversion window's stop does: the file in
// progress is finished, the animation is written with the frames so far, and the program then
// ends by that signal.
#include <QString>
#include <QStringList>

#include "batch/animation_writer.h"
#include "main/headless_common.h"

// Whether the command line asks for the headless conversion (its first argument is --convert).
bool IsHeadlessConvert(int argc, char **argv);

// Runs the conversion and returns the exit status: 0 when every requested output was written;
// 2 for a command line, project or value that cannot be used; 3 when a series file held
// something that is not a number (its picture is drawn with the values read until then, and
// every output is written); 4 when a series file could not be opened or an output could not be
// written (the run ends there; an animation keeps the frames before). Creates its own
// application object: call it before any other. A run stopped by a signal does not return: the
// program ends by the signal.
int RunHeadlessConvert(int argc, char **argv);

// The parsed command line (exposed for tests).
struct HeadlessConvertRequest : HeadlessFiles {
  QStringList series;
  QString bitmaps;  // folder
  QString animate;  // .gif or .mp4
  double delaySeconds = kAnimationDelayDefault;
  bool progressLines = false;  // a line on standard error for every converted file
};

struct SequentialRunSummary;
// The last line of a run: "12 bitmaps, 1 animation written", only the outputs asked for, and
// how far a stopped run got.
QString ConversionSummaryText(const SequentialRunSummary &run, bool bitmapsAsked);

// Parses the arguments after --convert; false with *error set when they cannot be used.
bool ParseHeadlessConvertArguments(const QStringList &arguments, HeadlessConvertRequest *request,
                                   QString *error);

// Runs a parsed request in an application that already exists (the main window is created
// and destroyed here). Messages and exit status as RunHeadlessConvert.
int RunHeadlessConvertRequest(const HeadlessConvertRequest &request);
