#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server tests and benchmarks, on 127.0.0.1 only, with a
# random password and durability switched off (the data is thrown away).
#
#   scripts/pg-test-cluster.sh start DIR   starts a cluster, writes its address to DIR/url
#                                          (a postgresql:// URI with database pinmark_test)
#   scripts/pg-test-cluster.sh stop DIR    stops it and removes its data
#
# The data lives in a fresh directory under ${TMPDIR:-/tmp}; DIR keeps only the address and
# where the data is. PostgreSQL refuses to run as root, so as root the cluster runs as the
# "postgres" user that Debian's postgresql package creates.
# PINMARK_TEST_POSTGRES=skip: start does nothing (for machines known to have no PostgreSQL;
# the tests then skip their PostgreSQL cases, and fail without that setting).
set -euo pipefail

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}
(($# == 2)) || usage
action="$1"
state="$2"

bindir=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V); do
  [ -x "$d/initdb" ] && bindir="$d"
done

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  [ -f "$state/data-dir" ] || return 0
  local data
  data="$(cat "$state/data-dir")"
  if [ -n "$bindir" ] && [ -f "$data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$(dirname "$data")"
  rm -f "$state/data-dir" "$state/url"
}

case "$action" in
  stop)
    stop_cluster
    exit 0
    ;;
  start) ;;
  *) usage ;;
esac

mkdir -p "$state"
stop_cluster  # a cluster left over from an interrupted run
if [ "${PINMARK_TEST_POSTGRES:-}" = skip ]; then
  echo "[pg-test-cluster] PINMARK_TEST_POSTGRES=skip: no cluster started" >&2
  exit 0
fi
[ -n "$bindir" ] || {
  echo "[pg-test-cluster] PostgreSQL server programs not found (install the postgresql package)" >&2
  exit 1
}

top="$(mktemp -d "${TMPDIR:-/tmp}/pinmark-pg.XXXXXX")"
chmod 700 "$top"
data="$top/data"
password="$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')"
printf '%s\n' "$password" >"$top/pwfile"
if [ "$(id -u)" -eq 0 ]; then
  chown -R postgres: "$top"
fi
echo "$data" >"$state/data-dir"

as_owner "$bindir/initdb" -D "$data" -U pinmark --pwfile="$top/pwfile" --auth=scram-sha-256 \
  -E UTF8 --locale=C >"$top/initdb.log" 2>&1 || {
  cat "$top/initdb.log" >&2
  exit 1
}
rm -f "$top/pwfile"
cat >>"$data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$top'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
CONF

started=0
for attempt in 1 2 3 4 5 6 7 8; do
  port=$((20000 + (RANDOM % 30000)))
  if as_owner "$bindir/pg_ctl" -D "$data" -l "$top/server.log" -o "-p $port" -w -t 30 start \
    >/dev/null 2>&1; then
    started=1
    break
  fi
done
((started)) || {
  tail -n 20 "$top/server.log" >&2 || true
  echo "[pg-test-cluster] the cluster did not start" >&2
  exit 1
}
as_owner env PGPASSWORD="$password" "$bindir/createdb" -h 127.0.0.1 \
  -p "$port" -U pinmark pinmark_test
umask 077
echo "postgresql://pinmark:$password@127.0.0.1:$port/pinmark_test" >"$state/url"
echo "[pg-test-cluster] running on 127.0.0.1:$port (data in $data)" >&2
