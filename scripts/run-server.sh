#!/usr/bin/env bash
# Installs what is needed, builds pinmark-server (native Linux) and runs it on the embedded
# default: 127.0.0.1:8080 with the SQLite file pinmark-server.db in build/server-data/. The
# program (pinmark.exe under Wine, pinmark-cli service) finds it there with no setup.
#
# Usage: scripts/run-server.sh [PINMARK-SERVER ARGS...]   e.g. --listen 127.0.0.1:9090
# Environment: PINMARK_SKIP_DEPS=1 skips the package installer; PINMARK_SERVER_DIR changes the
# working directory (where the SQLite file lives).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

log() { printf '[run-server] %s\n' "$*" >&2; }

if [ "${PINMARK_SKIP_DEPS:-0}" != 1 ]; then
  bash scripts/install-native-deps.sh
fi

bdir="$root/build/linux"
mkdir -p "$bdir"
log "building pinmark-server (log: $bdir/run-server-build.log)"
{
  cmake --preset linux && cmake --build "$bdir" -j"${PINMARK_JOBS:-2}" --target pinmark-server
} >"$bdir/run-server-build.log" 2>&1 || {
  tail -n 40 "$bdir/run-server-build.log" >&2
  log "error: building pinmark-server failed"
  exit 1
}

data="${PINMARK_SERVER_DIR:-$root/build/server-data}"
mkdir -p "$data"
cd "$data"
log "running in $data (stop with Ctrl+C)"
exec "$bdir/src/server/pinmark-server" "$@"
