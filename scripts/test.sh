#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${KORVEL_JOBS:-$(nproc)}" "$@"
