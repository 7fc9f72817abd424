#!/usr/bin/env bash
# Installs what is missing, builds Nami and starts it on the bundled sample calculation.
# Without a display it runs on a virtual X server and saves a screenshot to show that it is up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
project="$root/samples/cylinder/CYLINDER.NMI"
nami="$root/build/Nami"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$nami" "$project"
fi

shot="$root/build/nami-screenshot.png"
echo "No display is set: Nami runs on a virtual X server (xvfb-run)."
echo "A screenshot of its window is saved to $shot after a few seconds."
echo "To work with the window itself, run this command from a desktop session (DISPLAY set)."
echo "Press Ctrl-C to end Nami."
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" "$2" &
  pid=$!
  sleep 4
  import -window root "$3" && echo "Screenshot: $3"
  wait $pid
' _ "$nami" "$project" "$shot"
