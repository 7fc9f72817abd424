#pragma once
// A host that writes down every call the core makes on the window side, in order, so that a
// test can check what the core shows and asks for.
#include <QStringList>

#include "data/host.h"

class RecordingHost : public ViewerHost {
 public:
  RecordingHost() { previous_ = SetHost(this); }
  ~RecordingHost() override { SetHost(previous_); }
  RecordingHost(const RecordingHost &) = delete;
  RecordingHost &operator=(const RecordingHost &) = delete;

  void setPositionBarRanges(int xMin, int xMax, int yMin, int yMax) override {
    calls << QStringLiteral("bars %1..%2 %3..%4").arg(xMin).arg(xMax).arg(yMin).arg(yMax);
    ViewerHost::setPositionBarRanges(xMin, xMax, yMin, yMax);
  }
  void showMagnification(int magni) override { calls << QStringLiteral("magni %1").arg(magni); }
  void redrawActive() override { calls << "redraw"; }
  void resetMainCaption() override { calls << "main caption"; }

  QStringList calls;

 private:
  ViewerHost *previous_ = nullptr;
};
