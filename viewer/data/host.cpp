#include "data/host.h"

namespace {
ViewerHost defaultHost;
ViewerHost *current = &defaultHost;
}  // namespace

ViewerHost &Host() { return *current; }

ViewerHost *SetHost(ViewerHost *host) {
  ViewerHost *previous = current == &defaultHost ? nullptr : current;
  current = host ? host : &defaultHost;
  return previous;
}
