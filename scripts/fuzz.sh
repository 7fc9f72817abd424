#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and
# runs each for a while: ./scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNAMI_FUZZ=ON -DBUILD_TESTING=OFF -DNAMI_BENCH=OFF > "$build/configure.log"
cmake --build "$build" --parallel "$(nproc)" --target $(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//' | tr '\n' ' ')
status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/seeds/$name"/* "$corpus"/ 2>/dev/null || true
  echo "== $name ($seconds s)"
  (cd "$build" && "$target" -max_total_time="$seconds" -max_len=65536 "$corpus") || {
    echo "$name found a crash; the input is in $build (crash-*): keep it under tests/ as a regression case"
    status=1
  }
done
exit $status
