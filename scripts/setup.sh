#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing),
# then configures and builds into build/ (or $KORVEL_BUILD_DIR).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVEL_BUILD_DIR:-$root/build}"

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libsqlite3-dev libzip-dev zlib1g-dev libcurl4-openssl-dev libssl-dev openssl
  libxlsxwriter-dev libgtest-dev libgmock-dev clang-format
  poppler-utils cups-client python3 python3-pyftpdlib python3-aiosmtpd python3-openssl python3-openpyxl
  fonts-dejavu-core fonts-liberation2
)

# Servers the tests start on loopback ports of their own (scripts/test.sh asks for them). Their
# packages start system services, which are stopped and disabled again after installing. Exim
# replaces any other mail server, so it is installed only where there is none.
test_servers=()
if [ "${KORVEL_TEST_SERVERS:-}" = "1" ]; then
  test_servers=(vsftpd)
  mta="$(dpkg-query -S /usr/sbin/sendmail 2>/dev/null | cut -d: -f1 || true)"
  if [ -z "$mta" ] || [[ "$mta" == exim4* ]]; then test_servers+=(exim4-daemon-light); fi
  packages+=("${test_servers[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  for service in vsftpd exim4; do
    if [[ " ${missing[*]} " == *" ${service}"* ]]; then
      if [ -d /run/systemd/system ]; then
        "${sudo_cmd[@]}" systemctl disable --now "$service" >/dev/null 2>&1 || true
      else
        "${sudo_cmd[@]}" service "$service" stop >/dev/null 2>&1 || true
      fi
    fi
  done
fi

# CI builds with warnings as errors; elsewhere the build folder keeps what it was configured with.
werror=()
if [ "${CI:-}" = "true" ]; then werror=(-DKORVEL_WERROR=ON); fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}"
elif ((${#werror[@]})); then
  cmake -S "$root" -B "$build" "${werror[@]}" >/dev/null
fi

# Ninja's moc step watches only the files it scanned last time: when headers were added or
# removed (a merge, a new form), make every moc step run again.
headers="$(cd "$root" && find app src tests tools plugins bench -name '*.h' 2>/dev/null | sort | sha1sum)"
if [ "$(cat "$build/.korvel-headers" 2>/dev/null)" != "$headers" ]; then
  find "$build" -path '*_autogen/timestamp' -delete
  printf '%s\n' "$headers" > "$build/.korvel-headers"
fi

cmake --build "$build" --parallel "${KORVEL_JOBS:-$(nproc)}"
