#!/usr/bin/env bash
# Configures and builds everything into build/ (NAMI_WERROR=ON makes warnings errors).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NAMI_BUILD_DIR:-$root/build}"
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --parallel "$(nproc)"
