#!/usr/bin/env bash
# A throw-away PostgreSQL server on 127.0.0.1 (the installed PostgreSQL), for the tests and for
# scripts/cluster.sh: its own data folder and port, and no way in without the password
# (scram-sha-256 on TCP and on the socket).
#
#   throwaway-postgres.sh create DATADIR PORT PASSFILE
#       Makes the data folder DATADIR (new, or an empty folder) with a new random password for the
#       superuser postgres, writes it to PASSFILE (a libpq password file, mode 0600, owned by the
#       caller) and prints the connection URI of the server's postgres database; the URI names
#       PASSFILE and holds no secret.
#   throwaway-postgres.sh start DATADIR PORT
#       Starts the server on 127.0.0.1:PORT (the socket in DATADIR) and waits until it is ready.
#   throwaway-postgres.sh stop DATADIR
#       Stops it, ending open sessions.
#   throwaway-postgres.sh createdb PORT PASSFILE NAME
#       Creates the database NAME on the running server and prints its connection URI.
#   throwaway-postgres.sh events-role PORT PASSFILE NAME ROLE ROLE_PASSFILE
#       Sets the database NAME up for the service's usage events, as the owner: the table
#       usage_events, and the login role ROLE, which may connect to NAME, insert into that table and
#       read its event ids, and nothing else. ROLE's new random password goes to ROLE_PASSFILE (a password file of its
#       own, mode 0600: the replicas get it, never the superuser's); prints ROLE's connection URI.
#
# PostgreSQL refuses to run as root: as root the server runs as the postgres user, while PASSFILE
# and the clients stay root's. A failure is said on standard error with a non-zero exit.
set -euo pipefail

NAME="throwaway-postgres.sh"
COMMAND="${1:-}"
shift || true
# What a create that fails midway leaves to remove.
PWFILE=""
NEW_PASSFILE=""
NEW_DATADIR=""
cleanup() {
  if [ -n "$PWFILE" ]; then rm -f "$PWFILE"; fi
  if [ -n "$NEW_PASSFILE" ]; then rm -f "$NEW_PASSFILE"; fi
  if [ -n "$NEW_DATADIR" ]; then rm -rf "$NEW_DATADIR"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "$NAME: $COMMAND: $*" >&2
  exit 1
}

usage() {
  echo "usage: $NAME create DATADIR PORT PASSFILE | start DATADIR PORT | stop DATADIR" \
    "| createdb PORT PASSFILE NAME | events-role PORT PASSFILE NAME ROLE ROLE_PASSFILE" >&2
  exit 2
}

case "$COMMAND" in
  create | start | stop | createdb | events-role) ;;
  *) usage ;;
esac

PG_BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
if [ -z "$PG_BIN" ] || [ ! -x "$PG_BIN/initdb" ]; then
  fail "PostgreSQL is not installed (scripts/install-deps.sh installs it)"
fi
if [ "$(id -u)" -eq 0 ]; then
  id -u postgres >/dev/null 2>&1 ||
    fail "running as root without a postgres user to run PostgreSQL as"
fi

# The server's own commands; from / since the postgres user may not enter the caller's folder.
as_server() {
  if [ "$(id -u)" -eq 0 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

absolute() {
  [ -n "$1" ] || usage
  realpath -m -- "$1"
}

check_port() {
  if ! [[ "$1" =~ ^[0-9]{1,5}$ ]] || [ "$1" -lt 1 ] || [ "$1" -gt 65535 ]; then
    fail "not a port: '$1'"
  fi
}

check_datadir() {
  [ -f "$1/PG_VERSION" ] || fail "$1 is no PostgreSQL data folder ($NAME create makes one)"
}

# libpq decodes percent escapes in URI parameters; everything but the plain path characters is
# escaped, byte by byte.
uri_encode() {
  local LC_ALL=C
  local text="$1" out="" c i
  for ((i = 0; i < ${#text}; i++)); do
    c="${text:i:1}"
    case "$c" in
      [A-Za-z0-9/._~-]) out+="$c" ;;
      *) out+="$(printf '%%%02X' "'$c")" ;;
    esac
  done
  printf '%s' "$out"
}

# uri PORT PASSFILE DATABASE [ROLE]
uri() {
  echo "postgresql://${4:-postgres}@127.0.0.1:$1/$3?passfile=$(uri_encode "$2")"
}

check_name() {
  [[ "$1" =~ ^[a-z_][a-z0-9_]*$ ]] || fail "not a plain name: '$1'"
}

# Makes the new password file $1 (never over a file that appeared meanwhile, never readable by
# others) and remembers it for the clean-up of a failure.
new_passfile() {
  if [ -e "$1" ] || [ -L "$1" ]; then
    fail "$1 exists already (each server gets a password file of its own)"
  fi
  (
    set -C
    umask 077
    : >"$1"
  ) 2>/dev/null || fail "cannot write $1"
  NEW_PASSFILE="$1"
}

# A new random password, 64 hexadecimal digits from /dev/urandom, into the file $1.
draw_password() {
  od -An -tx1 -N32 /dev/urandom | tr -d ' \n' >"$1"
  [ "$(wc -c <"$1")" -eq 64 ] || fail "could not draw a password from /dev/urandom"
}

create() {
  [ $# -eq 3 ] || usage
  local datadir port passfile
  datadir="$(absolute "$1")"
  port="$2"
  check_port "$port"
  passfile="$(absolute "$3")"
  if [ -e "$passfile" ] || [ -L "$passfile" ]; then
    fail "$passfile exists already (each server gets a password file of its own)"
  fi
  if [ -e "$datadir" ]; then
    [ -d "$datadir" ] || fail "$datadir is not a folder"
    [ -z "$(ls -A -- "$datadir")" ] || fail "$datadir is not empty"
  fi
  # Taken before anything else is made.
  new_passfile "$passfile"
  if [ ! -e "$datadir" ]; then
    mkdir -m 700 -- "$datadir" 2>/dev/null || fail "cannot make the folder $datadir"
    NEW_DATADIR="$datadir"
  fi
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: -- "$datadir" || fail "cannot hand $datadir to the postgres user"
    as_server test -w "$datadir" -a -x "$datadir" ||
      fail "the postgres user cannot reach $datadir (a folder above it keeps it out)"
  fi

  # The password goes from /dev/urandom to files only: no command line or environment holds it.
  # initdb reads it from a file only the server's account can read, removed right after.
  # /tmp, not TMPDIR: the postgres user has to reach it.
  PWFILE="$(mktemp /tmp/throwaway-postgres-pw.XXXXXX)" || fail "no temporary file in /tmp"
  draw_password "$PWFILE"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$PWFILE" || fail "cannot hand the password to the postgres user"
  fi
  local out
  out="$(as_server "$PG_BIN/initdb" -D "$datadir" -U postgres --pwfile="$PWFILE" \
    --auth-host=scram-sha-256 --auth-local=scram-sha-256 -E UTF8 --locale=C.UTF-8 2>&1)" ||
    fail "initdb failed: $out"

  { printf '127.0.0.1:*:*:postgres:'; cat "$PWFILE"; printf '\n'; } >>"$passfile"
  chmod 600 "$passfile"
  rm -f "$PWFILE"
  PWFILE=""
  NEW_PASSFILE=""
  NEW_DATADIR=""
  uri "$port" "$passfile" postgres
}

start() {
  [ $# -eq 2 ] || usage
  local datadir port out
  datadir="$(absolute "$1")"
  port="$2"
  check_port "$port"
  check_datadir "$datadir"
  [[ "$datadir" != *"'"* ]] || fail "the folder's name may not hold a quote: $datadir"
  if ! out="$(as_server "$PG_BIN/pg_ctl" -D "$datadir" -l "$datadir/server.log" -w -t 60 \
    -o "-p $port -k '$datadir' -c listen_addresses=127.0.0.1" start 2>&1)"; then
    local log
    log="$(tail -n 5 "$datadir/server.log" 2>/dev/null || true)"
    fail "the server did not start on 127.0.0.1:$port: $out
$datadir/server.log ends with:
$log"
  fi
}

stop() {
  [ $# -eq 1 ] || usage
  local datadir out
  datadir="$(absolute "$1")"
  check_datadir "$datadir"
  out="$(as_server "$PG_BIN/pg_ctl" -D "$datadir" -m fast -w -t 60 stop 2>&1)" || fail "$out"
}

createdb() {
  [ $# -eq 3 ] || usage
  local port passfile name out
  port="$1"
  check_port "$port"
  passfile="$(absolute "$2")"
  name="$3"
  check_name "$name"
  out="$("$PG_BIN/psql" "$(uri "$port" "$passfile" postgres)" -X -q -w -v ON_ERROR_STOP=1 \
    -c "CREATE DATABASE $name" 2>&1)" || fail "$out"
  uri "$port" "$passfile" "$name"
}

events_role() {
  [ $# -eq 5 ] || usage
  local port passfile name role role_passfile password out
  port="$1"
  check_port "$port"
  passfile="$(absolute "$2")"
  name="$3"
  role="$4"
  check_name "$name"
  check_name "$role"
  role_passfile="$(absolute "$5")"
  new_passfile "$role_passfile"
  draw_password "$role_passfile"
  password="$(cat "$role_passfile")"
  # The password reaches psql on its standard input only. The session logs no statement, not even
  # a failed one, so that it stays out of the server's log. The role reads event_id alone: an
  # insert that skips an id stored already (ON CONFLICT) has to see the ids.
  out="$(
    printf '%s\n' "SET log_statement = 'none';" "SET log_min_error_statement = 'panic';" "BEGIN;" \
      "CREATE TABLE usage_events (event_id text PRIMARY KEY, received_at timestamptz NOT NULL," \
      " peer text NOT NULL, line bytea NOT NULL, replica text NOT NULL);" \
      "REVOKE ALL ON DATABASE $name FROM PUBLIC;" \
      "REVOKE CREATE ON SCHEMA public FROM PUBLIC;" \
      "CREATE ROLE $role LOGIN PASSWORD '$password';" \
      "GRANT CONNECT ON DATABASE $name TO $role;" \
      "GRANT INSERT ON usage_events TO $role;" \
      "GRANT SELECT (event_id) ON usage_events TO $role;" \
      "COMMIT;" |
      "$PG_BIN/psql" "$(uri "$port" "$passfile" "$name")" -X -q -w -v ON_ERROR_STOP=1 2>&1
  )" || fail "$out"
  # Written over in place: the file keeps its mode.
  printf '127.0.0.1:%s:%s:%s:%s\n' "$port" "$name" "$role" "$password" >"$role_passfile"
  NEW_PASSFILE=""
  uri "$port" "$role_passfile" "$name" "$role"
}

case "$COMMAND" in
  create) create "$@" ;;
  start) start "$@" ;;
  stop) stop "$@" ;;
  createdb) createdb "$@" ;;
  events-role) events_role "$@" ;;
  *) usage ;;
esac
