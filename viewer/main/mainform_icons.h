#pragma once
// The pictures of the main window's speed buttons, drawn in code so that they scale and need
// no image files.
#include <QIcon>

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
