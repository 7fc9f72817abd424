#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and
# runs each for a while, several processes at once sharing one corpus (clang-14 and its fuzzer
# run-time, libclang-rt-14-dev, are installed first when missing, through sudo when not root):
#   ./scripts/fuzz.sh [seconds per target, default 60] [processes per target, default 1] [target ...]
# Without target names every fuzz/fuzz_*.cpp is run, one target after the other. The corpus of
# each target grows in build-fuzz/corpus/<target> (seeded from fuzz/seeds/<target>), the logs are
# in build-fuzz/logs, and an input that crashes is kept in build-fuzz/findings/<target>.
# At the end the executions of every target run are added up from the logs. Extra libFuzzer
# flags can be given in NAMI_FUZZ_FLAGS (they come last, so they win over the defaults).
# Inputs may grow up to NAMI_FUZZ_MAX_LEN bytes (default 1 MiB, more than a full 150 x 150
# file), so that faults driven by size can be reached; a single input that takes more than 30 s
# (a parse that grows faster than its input) is a finding too. libFuzzer lets inputs grow
# slowly; NAMI_FUZZ_FLAGS=-len_control=0 tries long inputs from the start.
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
# The compiler and the fuzzer run-time library it links with -fsanitize=fuzzer.
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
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

max_len="${NAMI_FUZZ_MAX_LEN:-1048576}"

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
    "$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -print_final_stats=1 \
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
