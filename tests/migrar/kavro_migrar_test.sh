#!/usr/bin/env bash
# The migrate command against a database of the test cluster, with a login
# that proves its password: what it applies to an empty database, that it
# applies only what is missing, that it refuses a database newer than its
# files and stops at a failing file, and that the password never reaches a
# command line or an environment. Each psql the command runs goes through a
# wrapper that writes down its arguments and environment.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
MIGRAR=$ROOT/scripts/kavro-migrar
CLUSTER=${KAVRO_BUILD_DIR:?run through ctest}/test-cluster
RUN=$(sed -n 's/^host=//p' "$CLUSTER/kavro.ini" | head -n1 | tr -d '"')
[ -S "$RUN/.s.PGSQL.5432" ] || { echo "test cluster not running ($RUN)"; exit 1; }

WORK=$(mktemp -d)
DB=t_migrar_$$
LOGIN=migrador_$$
PW=$(tr -dc 'a-z0-9' </dev/urandom | head -c 24 || true)
su_psql() { psql -X -q -v ON_ERROR_STOP=1 -d "host='$RUN' dbname=${1:-postgres} user=postgres" "${@:2}"; }
cleanup() {
  su_psql postgres -c "DROP DATABASE IF EXISTS $DB WITH (FORCE)" -c "DROP ROLE IF EXISTS $LOGIN" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
su_psql postgres -c "CREATE DATABASE $DB"
# on standard input: no password in the test's own process list either
printf "CREATE ROLE %s LOGIN SUPERUSER PASSWORD '%s';\n" "$LOGIN" "$PW" | su_psql postgres -f -

FAILS=0
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }
q() { su_psql "$DB" -tA -c "$1"; }

# migrations folders: the package at three releases, and one whose newest file fails
mk() { printf '%s\n' "$3" >"$WORK/$1/$2"; }
for d in r1 r2 r3 velha falha; do mkdir -p "$WORK/$d"; done
A="CREATE TABLE public.a (x int); INSERT INTO public.a VALUES (1);"
B="CREATE TABLE public.b (y text);"
C="ALTER TABLE public.a ADD COLUMN z int;"
for d in r1 r2 r3 velha falha; do mk "$d" 0001_a.sql "$A"; mk "$d" 0002_b.sql "$B"; done
for d in r2 r3 falha; do mk "$d" 0003_c.sql "$C"; done
mk r3 0004_d.sql "CREATE TABLE public.d ();"
mk velha 0004_d.sql "CREATE TABLE public.d ();"
mk falha 0004_falha.sql "CREATE TABLE public.e (); SELECT 1 / 0;"

CONFIG=$WORK/desossa.ini
cat >"$CONFIG" <<INI
[database]
host="$RUN"
dbname=$DB
user=operador
password=nao-e-esta
role_password=nem-esta
[migration]
user=$LOGIN
password=$PW   ; the login that owns the schema
INI

# every psql the command starts: its arguments, its environment and the
# mode of the password file it is given
mkdir -p "$WORK/bin"
REAL_PSQL=$(command -v psql)
cat >"$WORK/bin/psql" <<WRAP
#!/usr/bin/env bash
{ printf 'ARGV'; printf ' %q' "\$@"; echo; env; [ -z "\${PGPASSFILE:-}" ] || echo "PASSFILE_MODE \$(stat -c %a "\$PGPASSFILE")"; } >>"$WORK/psql.log"
exec "$REAL_PSQL" "\$@"
WRAP
chmod +x "$WORK/bin/psql"

run() { # folder, args...: output to $WORK/out, exit code in RC
  local dir=$1; shift
  RC=0
  PATH=$WORK/bin:$PATH "$MIGRAR" --config "$CONFIG" --dir "$WORK/$dir" "$@" >"$WORK/out" 2>&1 || RC=$?
}
has() { grep -qF -- "$1" "$WORK/out" || fail "$2: no '$1' in: $(cat "$WORK/out")"; }
hasnt() { ! grep -qF -- "$1" "$WORK/out" || fail "$2: '$1' in: $(cat "$WORK/out")"; }

# a settings file others may read is refused before anything is done
chmod 644 "$CONFIG"
run r1
[ "$RC" = 64 ] || fail "loose settings: exit $RC"
has "chmod 600" "loose settings"
[ "$(q "SELECT to_regclass('public.schema_migrations') IS NULL")" = t ] || fail "loose settings: the record table was made"
chmod 600 "$CONFIG"

# a dry run says what it would do and does nothing
run r1 --dry-run
[ "$RC" = 0 ] || fail "dry run: exit $RC"
has "would apply: 0001_a.sql" "dry run"
[ "$(q "SELECT to_regclass('public.a') IS NULL")" = t ] || fail "dry run applied 0001_a.sql"

# an empty database gets every file, in order, each recorded
run r1
[ "$RC" = 0 ] || fail "empty database: exit $RC: $(cat "$WORK/out")"
has "applied 0001_a.sql" "empty database"
has "applied 0002_b.sql" "empty database"
has "2 migrations applied" "empty database"
[ "$(q "SELECT string_agg(versao, ',' ORDER BY versao) FROM public.schema_migrations")" = "0001_a.sql,0002_b.sql" ] \
  || fail "empty database: records $(q "SELECT string_agg(versao, ',') FROM public.schema_migrations")"
# what they make is the bootstrap superuser's, whose default grants the
# migrations count on, not the login's
[ "$(q "SELECT tableowner FROM pg_tables WHERE schemaname = 'public' AND tablename = 'a'")" = postgres ] \
  || fail "empty database: public.a is owned by $(q "SELECT tableowner FROM pg_tables WHERE tablename = 'a'")"

# again: nothing to do
run r1
[ "$RC" = 0 ] || fail "up to date: exit $RC"
has "nothing to apply" "up to date"

# a newer package: only what is missing
run r2
[ "$RC" = 0 ] || fail "newer package: exit $RC"
has "applied 0003_c.sql" "newer package"
hasnt "0001_a.sql" "newer package"
[ "$(q "SELECT count(*) FROM public.a")" = 1 ] || fail "newer package: 0001_a.sql ran again"

# an older package (it lacks 0003, has a 0004 of its own) is refused and applies nothing
run velha
[ "$RC" = 3 ] || fail "older package: exit $RC"
has "newer than this package" "older package"
has "0003_c.sql" "older package"
[ "$(q "SELECT to_regclass('public.d') IS NULL")" = t ] || fail "older package applied its 0004_d.sql"

# a failing file: nothing of it stays, not even its record; the files
# before it stay applied
run falha
[ "$RC" = 1 ] || fail "failing file: exit $RC"
has "0004_falha.sql failed" "failing file"
[ "$(q "SELECT to_regclass('public.e') IS NULL")" = t ] || fail "failing file: its table stayed"
[ "$(q "SELECT count(*) FROM public.schema_migrations WHERE versao = '0004_falha.sql'")" = 0 ] || fail "failing file recorded"

# a password on the command line is refused, not used
RC=0
"$MIGRAR" --conninfo "host='$RUN' dbname=$DB user=$LOGIN password=$PW" --dir "$WORK/r2" >"$WORK/out" 2>&1 || RC=$?
[ "$RC" = 64 ] || fail "password in --conninfo: exit $RC"
has "process list" "password in --conninfo"

# what every psql was given: the password in no argument and no environment,
# only a password file readable by its owner alone, gone afterwards
[ -s "$WORK/psql.log" ] || fail "the wrapper saw no psql"
grep -qF -- "$PW" "$WORK/psql.log" && fail "the password reached a psql's arguments or environment"
grep -q '^PGPASSWORD=' "$WORK/psql.log" && fail "PGPASSWORD was set"
grep -q '^PASSFILE_MODE ' "$WORK/psql.log" || fail "no password file given"
grep '^PASSFILE_MODE ' "$WORK/psql.log" | grep -qv '^PASSFILE_MODE 600$' && fail "a password file others may read"
for f in $(sed -n 's/^PGPASSFILE=//p' "$WORK/psql.log" | sort -u); do
  [ ! -e "$f" ] || fail "password file $f left behind"
done

if [ "$FAILS" -gt 0 ]; then echo "$FAILS failed"; exit 1; fi
echo "kavro-migrar: all cases passed"
