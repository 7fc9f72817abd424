#pragma once
// What the table routines and file readers need of the window side. The main window
// installs itself as the host at start; headless code and tests run with the default host,
// which has no windows and so does nothing, or with a recording host of their own.
#include <QString>

class ViewerHost {
 public:
  virtual ~ViewerHost() = default;
  // Caption of the active plot window (the window the opener has just created).
  virtual void setActivePlotCaption(const QString &caption) { (void)caption; }
  // The main window's XPosBar / YPosBar ranges; minimum is set before maximum.
  virtual void setPositionBarRanges(int xMin, int xMax, int yMin, int yMax) {
    (void)xMin; (void)xMax; (void)yMin; (void)yMax;
  }
  // Shows a window's magnification on the main window's magnification bar and edit.
  virtual void showMagnification(int magni) { (void)magni; }
  // Control sets of the view state.
  virtual void showVectorControlSet() {}
  virtual void showScalarControlSet() {}
  virtual void showContourControlSet() {}
  // The one redraw entry of the active plot window.
  virtual void redrawActive() {}
  // The main window's caption back to its no-project text.
  virtual void resetMainCaption() {}
};

ViewerHost &Host();
// Installs a host (nullptr: the default host). Returns the previous one.
ViewerHost *SetHost(ViewerHost *host);
