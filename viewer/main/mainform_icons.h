#pragma once
// The pictures of the main window's speed buttons and the program's own icon, drawn in code so
// that they scale and need no image files.
#include <QIcon>
#include <QImage>

enum class SpeedIcon {
  NewProject,
  OpenProject,
  Sequential,
  Save,
  Print,
  MagniUp,
  MagniDown,
  Help,
  Follow
};

QIcon SpeedButtonIcon(SpeedIcon kind);

// The program's icon, for the title bars of the main window, the plot windows and the help
// window: a curved grid with a wave over it, on a blue tile; drawn at 16 to 256 pixels.
QIcon NamiProgramIcon();
// The same picture at one size, for a file or a test.
QImage NamiProgramImage(int size);
