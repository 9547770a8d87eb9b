#!/usr/bin/env bash
# Builds, then writes a PNG of every landed form, in each of its states and pages, into
# build/screens/ (or $KORVEL_BUILD_DIR/screens/), drawn offscreen on a 1024 x 768 screen at each
# form's own size:
# NAME.png in Afrikaans, NAME-ENG.png with /ENG. Look at them before a change to a form lands.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVEL_BUILD_DIR:-$root/build}"

if [ $# -gt 1 ] || { [ $# -eq 1 ] && [ "${1^^}" != "/ENG" ]; }; then
  echo "usage: scripts/screens.sh [/ENG]" >&2
  exit 2
fi

"$root/scripts/setup.sh"
mkdir -p "$build/screens"
# The screen the program is made for: 1024 x 768 at 96 dots per inch.
QT_QPA_PLATFORM="offscreen:configfile=$root/tools/screenshots/Screen1024x768.json" \
  "$build/bin/korvel-screenshots" "$build/screens" "$@"
