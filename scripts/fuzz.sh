#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and
# runs each for a while, several processes at once sharing one corpus:
#   ./scripts/fuzz.sh [seconds per target, default 60] [processes per target, default 1] [target ...]
# Without target names every fuzz/fuzz_*.cpp is run, one target after the other. The corpus of
# each target grows in build-fuzz/corpus/<target> (seeded from fuzz/seeds/<target>), the logs are
# in build-fuzz/logs, and an input that crashes is kept in build-fuzz/findings/<target>.
# At the end the executions of every target run are added up from the logs. Extra libFuzzer
# flags can be given in NAMI_FUZZ_FLAGS (they come last, so they win over the defaults).
# AddressSanitizer keeps no allocation stacks and a small quarantine unless ASAN_OPTIONS says
# otherwise: that doubles the executions per second; run a finding again with full options
# (ASAN_OPTIONS= build-fuzz/fuzz/<target> <input>) for the whole report.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
processes="${2:-1}"
shift $(( $# < 2 ? $# : 2 ))
build="$root/build-fuzz"
mkdir -p "$build"
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNAMI_FUZZ=ON -DBUILD_TESTING=OFF -DNAMI_BENCH=OFF > "$build/configure.log"
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0:quarantine_size_mb=16}"
# Executions in the logs: the final count of a run that ended, else its last status line.
executions() {
  local sum=0 n
  for log in "$@"; do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    [ -n "$n" ] || n=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
    sum=$((sum + ${n:-0}))
  done
  echo "$sum"
}

status=0
for name in "${targets[@]}"; do
  target="$build/fuzz/$name"
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  logs="$build/logs/$name"
  mkdir -p "$corpus" "$findings" "$logs"
  cp -n "$root/fuzz/seeds/$name"/* "$corpus"/ 2>/dev/null || true
  echo "== $name: $processes process(es), $seconds s"
  pids=()
  for ((n = 1; n <= processes; n++)); do
    "$target" -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
      -artifact_prefix="$findings/" ${NAMI_FUZZ_FLAGS:-} "$corpus" > "$logs/run-$$-$n.log" 2>&1 &
    pids+=($!)
  done
  for ((n = 0; n < processes; n++)); do
    if ! wait "${pids[$n]}"; then
      echo "$name: process $((n + 1)) stopped on a finding; see $logs/run-$$-$((n + 1)).log and $findings"
      echo "  keep the input under tests/ as a regression case"
      status=1
    fi
  done
  runs=$(executions "$logs"/run-$$-*.log)
  total=$(executions "$logs"/*.log)
  echo "$name: ${runs:-0} executions in this run, ${total:-0} in all logged runs"
done
exit $status
