#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The tests and the X tools of the smoke test find windows by their Japanese captions, which
# needs a UTF-8 locale whatever the machine is set to; C.UTF-8 is part of every Debian system.
export LC_ALL=C.UTF-8
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DNAMI_WERROR=ON
cd "${NAMI_BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
