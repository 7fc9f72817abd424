#!/bin/sh
# Rewrites the baseline images of the plot tests from what the code draws now.
# Usage: scripts/update_golden.sh [build-dir]   (default: build)
# Look at the changed pictures (git diff --stat tests/plot/golden) before committing them.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build"
NAMI_UPDATE_GOLDEN=1 QT_QPA_PLATFORM=offscreen ctest --test-dir "$build/tests/plot" --output-on-failure
