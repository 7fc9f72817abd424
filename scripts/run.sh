#!/usr/bin/env bash
# Installs what is missing, builds Nami (the program only) and starts it on the bundled sample
# calculation. Without a display it runs on a virtual X server and saves a screenshot to show
# that it is up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Qt needs a UTF-8 locale for the Japanese texts; C.UTF-8 is part of every Debian system.
case "$(locale charmap 2>/dev/null || true)" in
  UTF-8) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac
"$root/scripts/install-deps.sh" --run
# The options test.sh builds with, so that the tests later reuse what is compiled here.
"$root/scripts/build.sh" --target Nami -DNAMI_WERROR=ON
project="$root/samples/cylinder/CYLINDER.NMI"
nami="${NAMI_BUILD_DIR:-$root/build}/Nami"
echo "Nami is built: $nami (start it with a project file: $nami path/to/project.NMI)"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$nami" "$project"
fi

shot="${NAMI_BUILD_DIR:-$root/build}/nami-screenshot.png"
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
