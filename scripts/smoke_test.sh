#!/usr/bin/env bash
# Smoke test of the viewer on a real X server: starts Nami on the bundled sample project under
# xvfb-run, finds its main window by its caption, opens the grid window, takes a screenshot and
# checks that it is not blank, marks the project changed through the project dialog, then
# closes the program through its exit command: Cancel on the save question keeps it running,
# No ends it with status 0.
#
#   scripts/smoke_test.sh [path/to/Nami] [sample folder] [output folder]
#
# Exit status 0 on success, 77 when the X tools are missing (the test is skipped), else 1.
set -euo pipefail
# xdotool matches the Japanese window captions only under a UTF-8 locale; C.UTF-8 is part of
# every Debian system.
export LC_ALL=C.UTF-8

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
nami="${1:-$root/build/Nami}"
sample="${2:-$root/samples/cylinder}"
out="${3:-}"

for tool in xvfb-run xdotool xdpyinfo import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "smoke test skipped: $tool is not installed (scripts/install-deps.sh)" >&2
    exit 77
  fi
done
[ -x "$nami" ] || { echo "no program at $nami" >&2; exit 1; }
[ -f "$sample/CYLINDER.NMI" ] || { echo "no sample project in $sample" >&2; exit 1; }

# Re-run inside a private X server of its own.
if [ -z "${NAMI_SMOKE_INSIDE_X:-}" ]; then
  export NAMI_SMOKE_INSIDE_X=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$nami" "$sample" "$out"
fi
unset QT_QPA_PLATFORM

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
[ -n "$out" ] || out="$work"
mkdir -p "$out"

# The sample is copied so that nothing is written into the source tree, and the remembered
# folders go to a settings folder of the test's own.
cp -r "$sample" "$work/sample"
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
project="$work/sample/CYLINDER.NMI"

fail() {
  echo "smoke test failed: $*" >&2
  exit 1
}

# Waits up to $2 tenths of a second for a window whose name matches $1; prints its id.
wait_window() {
  local id=""
  for _ in $(seq 1 "$2"); do
    id="$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Gives the main window the keyboard (there is no window manager to do it) and types keys.
keys() {
  xdotool windowfocus --sync "$main_window"
  sleep 0.3
  xdotool key "$@"
  sleep 0.8
}

# ファイル(F) → 終了(X): the File menu is opened with a click on its title, the first of the
# menu bar, as the keyboard alone does not reach it again once a message box was shown.
exit_command() {
  xdotool windowfocus --sync "$main_window"
  sleep 0.3
  xdotool mousemove --window "$main_window" 30 8 click 1
  sleep 0.8
  xdotool key x
  sleep 0.8
}

# The server must answer before the program starts.
for _ in $(seq 1 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

"$nami" "$project" >"$work/nami.log" 2>&1 &
pid=$!

main_window="$(wait_window "^NAMI - .*CYLINDER\.NMI$" 150)" ||
  fail "no main window captioned with the project (log: $(cat "$work/nami.log"))"
echo "main window $main_window: $(xdotool getwindowname "$main_window")"

# Alt+G puts the focus on the grid list, Enter opens the grid window (a child inside the
# main window, drawn by the time the picture is taken).
keys alt+g Return
sleep 1.5

shot="$out/smoke_main_window.png"
import -window root "$shot"
colours="$(convert "$shot" -format '%k' info:)"
echo "screenshot $shot: $colours colours"
[ "$colours" -gt 16 ] || fail "the screenshot is blank ($colours colours)"

# プロジェクト(P) → ファイルの削除と追加(F), then OK: the project now counts as changed.
keys alt+p f
wait_window "^ファイルの追加と削除" 50 >/dev/null || fail "the project dialog did not open"
xdotool key alt+o
sleep 1

# Exit closes the main window; Cancel on the save question keeps it open.
exit_command
wait_window "^NAMIVer1\.1β5$" 50 >/dev/null || fail "no save question on exit"
xdotool key Escape
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended although the save question was cancelled"

# Once more, answering No: the program ends without saving.
exit_command
wait_window "^NAMIVer1\.1β5$" 50 >/dev/null || fail "no save question on the second exit"
xdotool key n
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after No"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
cmp -s "$sample/CYLINDER.NMI" "$project" || fail "the project file was written although No was answered"
echo "smoke test passed"
