#!/bin/sh
# Rewrites the whole-file GRA references (tests/view/gra/files: the small grid's files and the
# digest table of every grid) from what the export writes now.
# Usage: tests/view/gra/update_references.sh [build-dir]   (default: build)
# Look at the changed files (git diff tests/view/gra/files) before committing them.
set -e
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target test_gra_files
NAMI_WRITE_GRA_FILES="$root/tests/view/gra/files" QT_QPA_PLATFORM=offscreen \
  "$build/tests/view/test_gra_files" -silent
