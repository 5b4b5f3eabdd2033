# Shared by scripts/db, scripts/test and scripts/demo.
# shellcheck shell=bash
REPO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

log() { printf '%s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

# Everything the project builds, tests and runs with, by Debian package name.
KAVRO_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-multimedia-dev qt6-tools-dev qt6-l10n-tools
  libqt6svg6 qt6-qpa-plugins fonts-dejavu-core
  libpq-dev postgresql-15 postgresql-client-15
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcups2-dev socat
)

ensure_packages() {
  local missing=() p
  for p in "${KAVRO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || die "missing packages (${missing[*]}); run as root to install them"
  log "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build_project() {
  local build_dir=${1:-$REPO_ROOT/build} type=${2:-RelWithDebInfo}
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$REPO_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  fi
  cmake --build "$build_dir" --parallel "$(nproc)"
}
