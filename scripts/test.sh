#!/usr/bin/env bash
# Sets up, builds, checks the formatting of the C++ sources and runs every test.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVEL_BUILD_DIR:-$root/build}"

# Every C++ file must be as clang-format writes it with the repository's .clang-format: the
# tracked files of a git checkout, else every *.cpp and *.h outside .git and build folders.
# Lists the files that differ and fails when there are any.
check_format() (
  cd "$root"
  sources=()
  if prefix="$(git rev-parse --show-prefix 2>/dev/null)" && [ -z "$prefix" ]; then
    while IFS= read -r -d '' f; do
      if [ -f "$f" ]; then sources+=("$f"); fi
    done < <(git ls-files -z -- '*.cpp' '*.h')
  else
    while IFS= read -r -d '' f; do
      sources+=("${f#./}")
    done < <(find . \( -type d \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) \) -prune \
               -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
  fi
  if ((${#sources[@]} == 0)); then return 0; fi
  unformatted="$(printf '%s\0' "${sources[@]}" |
    xargs -0 -n 16 -P "${KORVEL_JOBS:-$(nproc)}" sh -c \
      'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || printf "%s\n" "$f"; done' sh |
    sort)"
  if [ -n "$unformatted" ]; then
    echo "Not formatted as .clang-format asks (clang-format -i FILE mends it):" >&2
    sed 's/^/  /' <<<"$unformatted" >&2
    return 1
  fi
)

KORVEL_TEST_SERVERS=1 "$root/scripts/setup.sh"
check_format
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${KORVEL_JOBS:-$(nproc)}" "$@"
