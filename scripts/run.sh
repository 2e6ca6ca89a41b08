#!/usr/bin/env bash
# Installs what is needed, builds Pinmark's Windows program pinmark.exe and runs it under Wine
# from its directory build/windows/pinmark/ (assets/ and the state file config.json beside it):
#   - with DISPLAY set, on that display until it is quit from its tray menu or with Ctrl-C;
#   - without DISPLAY, in a private Xvfb display (see scripts/with-wine.sh) for a few seconds;
#     then a screenshot of that screen (overlay and editor) is saved to a path it prints, and
#     the program is stopped.
#
# Usage: scripts/run.sh [--native] [PINMARK-CLI ARGS...]
#   (none)    pinmark.exe as above
#   --native  build and run the native Linux command-line companion pinmark-cli instead
#   ARGS      run pinmark-cli.exe with these arguments under Wine (in its directory)
# Environment: PINMARK_SKIP_DEPS=1 skips the package and library installers;
# PINMARK_RUN_SECONDS (default 6) is how long the headless run lasts before the screenshot.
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
((${#args[@]})) || [ "$mode" = native ] || mode=program
((${#args[@]})) || args=(state check config.json)

# run_program: builds pinmark.exe and runs it as described at the top.
run_program() {
  local bdir="$root/build/windows"
  mkdir -p "$bdir"
  log "building pinmark.exe (windows preset, log: $bdir/run-build.log)"
  {
    cmake --preset windows && cmake --build "$bdir" -j"${PINMARK_JOBS:-2}" --target pinmark
  } >"$bdir/run-build.log" 2>&1 || {
    tail -n 40 "$bdir/run-build.log" >&2
    die "building pinmark.exe failed"
  }
  local dir="$bdir/pinmark"
  [ -f "$dir/pinmark.exe" ] || die "$dir/pinmark.exe was not built"
  cd "$dir"
  if [ -n "${DISPLAY:-}" ]; then
    # The Wine prefix is made (once) by with-wine.sh; the program then runs on this display.
    "$root/scripts/with-wine.sh" true
    export WINEPREFIX="${PINMARK_WINEPREFIX:-$root/build/wineprefix}" WINEDEBUG=-all
    log "running pinmark.exe in $dir on $DISPLAY (quit from its tray menu, or Ctrl-C)"
    wine pinmark.exe &
    local pid=$!
    trap 'kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; exit 130' INT TERM
    wait "$pid"
    exit $?
  fi
  local shot="$dir/screenshot.png"
  log "no DISPLAY: running pinmark.exe in a private Xvfb display for ${PINMARK_RUN_SECONDS:-6} s"
  PINMARK_SHOT="$shot" PINMARK_RUN_SECONDS="${PINMARK_RUN_SECONDS:-6}" \
    "$root/scripts/with-wine.sh" bash -c '
      wine pinmark.exe >/dev/null 2>&1 &
      pid=$!
      sleep "$PINMARK_RUN_SECONDS"
      kill -0 "$pid" 2>/dev/null || { echo "pinmark.exe ended early" >&2; exit 1; }
      import -window root "$PINMARK_SHOT"
      status=$?
      kill -TERM "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      exit "$status"' || die "the headless run failed"
  log "screenshot of the screen (overlay and editor): $shot"
  exit 0
}

if [ "${PINMARK_SKIP_DEPS:-0}" != 1 ]; then
  bash scripts/install-native-deps.sh
  [ "$mode" = native ] || bash scripts/install-windows-deps.sh
fi

if [ "$mode" = program ]; then
  run_program
elif [ "$mode" = native ]; then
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
