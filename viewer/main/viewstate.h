#pragma once
// The per-window view state: opening and closing plot windows, finding the active window's
// entry when windows are switched, the view switches of the plot window's menus and the
// state dump. Every routine here works on the active plot window.
#include <QString>

class TNami_Sub_Form;

// Openers, called from the main window's file lists (double click or Enter).
void OpenGridWindow(const QString &path);
void OpenVectorWindow(const QString &path);
void OpenScalarWindow(const QString &path);

// Closes every plot window, last to first; each frees its entry (Close project).
void CloseAllPlotWindows();

// The active plot window (nullptr when none is open).
TNami_Sub_Form *ActivePlotWindow();

// Writes the active entry into the hidden memos.
void DumpState();
