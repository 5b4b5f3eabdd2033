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
  libqt6svg6 qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core
  libpq-dev postgresql-15 postgresql-client-15
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcups2-dev socat cups cups-client iproute2
  nodejs npm zbar-tools poppler-utils
)

ensure_packages() {
  # A package counts as present when it is installed or an installed package
  # provides it (a Node.js build that bundles npm provides and conflicts
  # with the npm package: asking apt for npm there would fail).
  local missing=() p
  local -A have=()
  while read -r p; do have[$p]=1; done < <(
    dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Provides}\n' 2>/dev/null |
      awk -F'|' '$1 ~ /^[hi]i/ { print $2; n = split($3, v, ","); for (i = 1; i <= n; i++) { sub(/^ +/, "", v[i]); sub(/ .*/, "", v[i]); if (v[i] != "") print v[i] } }')
  for p in "${KAVRO_PACKAGES[@]}"; do
    [ -n "${have[$p]:-}" ] || missing+=("$p")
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

# The label tests render ZPL to PNG with a pinned npm package
# (tools/zpl-render). Installs it from the lock file when it is missing or
# the lock file changed since; the download cache under .cache/npm lets a
# later install run without the network.
ensure_zpl_render() {
  local dir=$REPO_ROOT/tools/zpl-render out
  local stamp=$dir/node_modules/.kavro-package-lock.json
  [ -f "$dir/node_modules/zpl-renderer-js/package.json" ] && cmp -s "$dir/package-lock.json" "$stamp" && return 0
  command -v npm >/dev/null 2>&1 || die "npm is missing: cannot install tools/zpl-render"
  if ! out=$(cd "$dir" && npm ci --prefer-offline --ignore-scripts --no-audit --no-fund --loglevel=error \
               --cache "$REPO_ROOT/.cache/npm" 2>&1); then
    log "$out"
    die "npm ci failed in tools/zpl-render"
  fi
  cp "$dir/package-lock.json" "$stamp"
}
