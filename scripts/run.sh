#!/usr/bin/env bash
# Installs what is needed, builds Pinmark's Windows program and runs it under Wine (in a
# private Xvfb display, see scripts/with-wine.sh). For now the program is pinmark-cli, and the
# default job is checking the state file config.json beside it (created with the defaults
# when missing).
#
# Usage: scripts/run.sh [--native] [PINMARK-CLI ARGS...]
#   --native  build and run the native Linux program instead of the Windows one
#   ARGS      replace the default "state check config.json" (run in the program's directory)
# Environment: PINMARK_SKIP_DEPS=1 skips the package and library installers.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

log() { printf '[run] %s\n' "$*" >&2; }
die() {
  log "error: $*"
  exit 1
}

mode=windows
if [ "${1:-}" = --native ]; then
  mode=native
  shift
fi
args=("$@")
((${#args[@]})) || args=(state check config.json)

if [ "${PINMARK_SKIP_DEPS:-0}" != 1 ]; then
  bash scripts/install-native-deps.sh
  [ "$mode" = native ] || bash scripts/install-windows-deps.sh
fi

if [ "$mode" = native ]; then
  preset=linux
  program=pinmark-cli
else
  preset=windows
  program=pinmark-cli.exe
fi
bdir="$root/build/$preset"
mkdir -p "$bdir"

log "building pinmark-cli ($preset preset, log: $bdir/run-build.log)"
{
  cmake --preset "$preset" && cmake --build "$bdir" -j"${PINMARK_JOBS:-2}" --target pinmark-cli
} >"$bdir/run-build.log" 2>&1 || {
  tail -n 40 "$bdir/run-build.log" >&2
  die "building pinmark-cli failed"
}

bin_dir="$bdir/tools/cli"
[ -x "$bin_dir/$program" ] || [ -f "$bin_dir/$program" ] || die "$bin_dir/$program was not built"
cd "$bin_dir"
log "running $program ${args[*]} in $bin_dir"
if [ "$mode" = native ]; then
  exec "./$program" "${args[@]}"
fi
exec "$root/scripts/with-wine.sh" wine "$program" "${args[@]}"
