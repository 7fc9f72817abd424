#!/usr/bin/env bash
# The long follow-mode soak: 10 000 refresh rounds (or the number given) of ten plot windows
# over a solver that keeps rewriting its files, reporting memory, open files and objects.
#   ./scripts/soak.sh [rounds]      (build directory: NAMI_BUILD_DIR, default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NAMI_BUILD_DIR:-$root/build}"
rounds="${1:-10000}"
"$root/scripts/build.sh" --target test_follow_soak > /dev/null
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
# Qt Test stops a test function after five minutes unless told otherwise.
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$config" LC_ALL=C.UTF-8 NAMI_SOAK_ROUNDS="$rounds" \
  QTEST_FUNCTION_TIMEOUT=86400000 \
  "$build/tests/soak/test_follow_soak" -maxwarnings 0 2>&1 |
  # The offscreen platform says at every window fit that it cannot pass size hints on; Qt Test
  # would stop printing after 2 000 such lines, the report at the end with them.
  grep -v 'does not support propagateSizeHints'
exit "${PIPESTATUS[0]}"
