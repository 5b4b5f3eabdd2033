#!/usr/bin/env bash
# What `cmake --install` lays out, used from where it lies: the installed
# migrate command finds the installed migrations, the installed launcher and
# host open the station with the module from <prefix>/lib/kavro (and say so
# when it is missing there), the desktop entry names the installed command
# and icon. Against a copy of the test cluster's migrated template.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${KAVRO_BUILD_DIR:?run through ctest}
CLUSTER=$BUILD/test-cluster
RUN=$(sed -n 's/^host=//p' "$CLUSTER/kavro.ini" | head -n1 | tr -d '"')
WORK=$(mktemp -d)
DB=t_instalacao_$$
VAZIA=t_instalacao_vazia_$$
su_psql() { psql -X -q -v ON_ERROR_STOP=1 -d "host='$RUN' dbname=postgres user=postgres" "$@"; }
cleanup() {
  su_psql -c "DROP DATABASE IF EXISTS $DB WITH (FORCE)" -c "DROP DATABASE IF EXISTS $VAZIA WITH (FORCE)" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
FAILS=0
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }

P=$WORK/usr
cmake --install "$BUILD" --prefix "$P" >/dev/null
for f in bin/kavro-host bin/kavro-desossa bin/kavro-migrar lib/kavro/libpesagemdesossa.so \
         share/applications/kavro-desossa.desktop share/icons/hicolor/scalable/apps/kavro-desossa.svg; do
  [ -e "$P/$f" ] || fail "not installed: $f"
done
for d in migrations demo; do
  a=$(cd "$ROOT/db/$d" && ls *.sql); b=$(cd "$P/share/kavro/db/$d" && ls *.sql)
  [ "$a" = "$b" ] || fail "share/kavro/db/$d is not db/$d"
done
grep -qx 'Exec=kavro-desossa' "$P/share/applications/kavro-desossa.desktop" || fail "the desktop entry does not run kavro-desossa"
grep -qx 'Icon=kavro-desossa' "$P/share/applications/kavro-desossa.desktop" || fail "the desktop entry's icon is not kavro-desossa"

# the installed command with the installed files: all of them pending on an
# empty database, none on the migrated template
su_psql -c "CREATE DATABASE $VAZIA" -c "CREATE DATABASE $DB TEMPLATE kavro_template"
n=$(ls "$ROOT/db/migrations"/*.sql | wc -l)
out=$("$P/bin/kavro-migrar" --conninfo "host='$RUN' dbname=$VAZIA user=postgres" --dry-run)
[ "$(grep -c '^would apply: ' <<<"$out")" = "$n" ] || fail "installed kavro-migrar on an empty database: $out"
out=$("$P/bin/kavro-migrar" --conninfo "host='$RUN' dbname=$DB user=postgres")
grep -q "nothing to apply: the database has all $n migrations" <<<"$out" || fail "installed kavro-migrar on the template: $out"

# the installed launcher opens the station and closes it
CONFIG=$WORK/desossa.ini
(umask 077
 { echo "[database]"; echo "host=\"$RUN\""; echo "dbname=$DB"; echo "user=operador"
   echo "password=$(sed -n '/^\[users\]/,/^\[/{s/^operador=//p}' "$CLUSTER/logins-demo.ini")"
   echo "role_password=$(sed -n 's/^role_password=//p' "$CLUSTER/kavro.ini")"; echo "default_company=1"
   echo "[station]"; echo "work_dir=\"$WORK/estacao\""; } >"$CONFIG")
mkdir -p "$WORK/estacao"
rc=0
out=$(QT_QPA_PLATFORM=offscreen timeout 60 "$P/bin/kavro-desossa" --config "$CONFIG" --close-after 200 2>&1) || rc=$?
[ "$rc" = 0 ] || fail "installed station: exit $rc: $out"
grep -q "Entrada Produção aberta" <<<"$out" || fail "installed station: the list did not open: $out"

# it looked in lib/kavro: without the module there it says so
mv "$P/lib/kavro/libpesagemdesossa.so" "$WORK/"
rc=0
out=$(QT_QPA_PLATFORM=offscreen timeout 60 "$P/bin/kavro-desossa" --config "$CONFIG" --close-after 200 2>&1) || rc=$?
[ "$rc" = 70 ] || fail "no module in lib/kavro: exit $rc: $out"
grep -qF "$P/lib/kavro/libpesagemdesossa.so" <<<"$out" || fail "no module in lib/kavro: the path is not named: $out"

if [ "$FAILS" -gt 0 ]; then echo "$FAILS failed"; exit 1; fi
echo "installed layout: all cases passed"
