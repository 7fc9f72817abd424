#!/usr/bin/env bash
# Installs the Debian 12 packages that Nami needs. Packages already present are left alone; the
# package lists are refreshed only when something is missing.
#   scripts/install-deps.sh          everything: building, running, testing and benchmarks
#   scripts/install-deps.sh --run    only what building and running Nami needs
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libgl-dev
  qt6-translations-l10n fonts-ipafont-gothic libgif-dev
  xvfb xauth imagemagick
)
test_packages=(
  xdotool x11-utils clang-format
  ngraph-gtk poppler-utils
  libbenchmark-dev
  python3-matplotlib python3-numpy
  ffmpeg
)

case "${1:-}" in
  --run) packages=("${run_packages[@]}") ;;
  "") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [--run]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    {
      echo "These Debian packages are missing: ${missing[*]}"
      echo "This user cannot install them (not root, and sudo is not installed). Run as root:"
      echo
      echo "    apt-get update && apt-get install -y ${missing[*]}"
      echo
      echo "(for example after 'su -'), then run this command again."
    } >&2
    exit 1
  fi
  SUDO=(sudo)
fi
echo "Installing: ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
