#!/usr/bin/env bash
# Configures and builds into build/ (or $NAMI_BUILD_DIR).
#   scripts/build.sh [--target NAME]... [-DOPTION=VALUE]...
# Without --target everything is built: the programs, the tests and the benchmarks. The options
# go to CMake and stay in the build folder's cache; the programs and tests are built with the
# same options by run.sh and test.sh, so that one never recompiles what the other built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NAMI_BUILD_DIR:-$root/build}"
targets=()
options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --target) targets+=(--target "$2"); shift 2 ;;
    *) options+=("$1"); shift ;;
  esac
done
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" \
  > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
