#pragma once
// What the core (tables, readers, drawing, export) needs of the window side. The main window
// installs itself as the host at start; headless code and tests run with the base host,
// which has no windows: it keeps the slider positions and the hidden memos in memory, so the
// core behaves the same with or without a screen. The core fills the tables and asks for
// redraws; naming a plot window, tying it to its entry and showing its controls are the main
// window's own work (main/viewstate, main/controlsets).
#include <QString>
#include <QStringList>
#include <array>

// The main window's sliders whose positions the drawing code reads.
enum class TrackBar {
  Magnification,     // MagnificationBar 100..800, start 100
  ScalarLineNumber,  // ScalarLineNumberBar 1..100, start 30
  SBDividedNumber,   // SBDividedNumberBar 10..255, start 10
  XGridStep,         // XGridStepBar 1..20, start 1
  YGridStep,         // YGridStepBar 1..20, start 1
  XStep,             // XStepBar 1..40, start 1
  YStep,             // YStepBar 1..40, start 1
  VectorLength,      // VectorLengthBar 1..100, start 5
  XPos,              // XPosBar, grid i range
  YPos,              // YPosBar, grid j range
};
constexpr int kTrackBarCount = 10;

// The status bar field of a drawing's notice, beside the readout edits.
constexpr int kStatusNoticeEdit = 8;

// The main window's hidden memos: Memo1 state dump, Memo2 diagnostics, Memo3 trace.
enum class Memo { Memo1, Memo2, Memo3 };

class ViewerHost {
 public:
  ViewerHost();
  virtual ~ViewerHost() = default;

  // The main window's XPosBar / YPosBar ranges; minimum is set before maximum.
  virtual void setPositionBarRanges(int xMin, int xMax, int yMin, int yMax);
  // Shows a window's magnification on the main window's magnification bar and edit.
  virtual void showMagnification(int magni) { setTrackBarPosition(TrackBar::Magnification, magni); }
  // The one redraw entry of the active plot window.
  virtual void redrawActive() {}
  // The main window's caption back to its no-project text.
  virtual void resetMainCaption() {}

  // Slider positions, read at the start of every drawing: the main window's sliders, or,
  // while a window other than the active one is drawn, the positions set for it.
  int trackBarPosition(TrackBar bar) const;
  virtual void setTrackBarPosition(TrackBar bar, int position);
  // Positions that trackBarPosition answers with instead of the sliders (nullptr: none).
  void setDrawingPositions(const std::array<int, kTrackBarCount> *positions) {
    drawingPositions_ = positions;
  }

  // The main window's ProgressBar1 (drawing routines leave it at 0).
  virtual void setProgress(int position, int maximum) {
    (void)position;
    (void)maximum;
  }

  // Hidden memos. The base host keeps the last lines in memory.
  virtual void appendMemo(Memo memo, const QString &line);
  virtual void clearMemo(Memo memo);
  virtual QStringList memoLines(Memo memo) const;

  // Room the main window has for a plot window of W × H pixels: the frame fits the
  // active plot window to its bitmap where there is room, and sets its scroll ranges.
  virtual void fitActivePlotWindow(int width, int height) {
    (void)width;
    (void)height;
  }

  // Lets the event loop run between long steps (batch modes, long redraws).
  virtual void processEvents() {}

  // The status bar's readout edits Edit1..Edit7 (index 1..7), KBMode_Edit (index 0) and
  // the notice of the last drawing (kStatusNoticeEdit). The base host keeps the texts in
  // memory.
  virtual void setStatusText(int edit, const QString &text);
  virtual QString statusText(int edit) const;

 protected:
  // The main window's slider; the base host keeps the positions in memory.
  virtual int sliderPosition(TrackBar bar) const;

 private:
  std::array<int, kTrackBarCount> positions_{};
  const std::array<int, kTrackBarCount> *drawingPositions_ = nullptr;
  std::array<QStringList, 3> memos_;
  std::array<QString, 9> statusTexts_;
};

// The number of lines a hidden memo keeps, so a long session cannot grow it without end.
constexpr int kMemoLineLimit = 5000;

ViewerHost &Host();
// Installs a host (nullptr: the base host). Returns the previous one (nullptr for the base).
ViewerHost *SetHost(ViewerHost *host);

// The main window's progress bar for the length of one drawing or export: it counts up by a
// fixed step, never beyond the maximum, and is back at 0 when the work ends, however it ends.
class Progress {
 public:
  explicit Progress(int maximum, int step = 1);
  ~Progress();
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;
  void step();

 private:
  int maximum_;
  int step_;
  int position_ = 0;
};
