#!/usr/bin/env bash
# Sets up, builds and starts the program.
# The program's home folder is its current directory at start: the folder given as the first
# argument, or ~/.local/share/KorvelLone. Further arguments go to the program ("/ENG").
# A first argument that is "/ENG" in any letter case is the language switch, as the program
# reads it, and not a home folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVEL_BUILD_DIR:-$root/build}"

home="${XDG_DATA_HOME:-$HOME/.local/share}/KorvelLone"
if [ $# -gt 0 ] && [ "${1^^}" != "/ENG" ]; then
  home="$1"
  shift
fi

"$root/scripts/setup.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: the program needs a graphical desktop (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  echo "Start it from a desktop session, or under Xvfb: xvfb-run scripts/run.sh" >&2
  exit 1
fi

mkdir -p "$home"
if [ -x "$build/bin/korvel-install" ]; then
  "$build/bin/korvel-install" "$home"
fi
cd "$home"
exec "$build/bin/korvel" "$@"
