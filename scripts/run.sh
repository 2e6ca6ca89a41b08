#!/usr/bin/env bash
# Installs what is needed, builds Pinmark's native Linux program pinmark and runs it from its
# directory build/linux/pinmark/ (assets/ beside it; the state file in ~/.config/pinmark/):
#   - with DISPLAY or WAYLAND_DISPLAY set, on that display until it is quit from its tray menu,
#     with Ctrl-C, or `pinmark --action ...` from another terminal (on Wayland the overlay is a
#     layer surface where the compositor offers one);
#   - without a display, in a private Xvfb display with a compositing manager for a few
#     seconds, with a state file of its own; then a screenshot of that screen (overlay and
#     editor) is saved to a path it prints, and the program is stopped.
# With --wine it does the same with the Windows program pinmark.exe under Wine, from its
# directory build/windows/pinmark/ (the state file config.json beside it).
#
# Usage: scripts/run.sh [--wine | --native ARGS... | ARGS...]
#   (none)    the native pinmark as above
#   --wine    pinmark.exe under Wine as above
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
# build PRESET TARGET NAME: configures and builds one target into build/PRESET, the output in
# build/PRESET/run-build.log (its end shown when the build fails).
build() {
  local bdir="$root/build/$1"
  mkdir -p "$bdir"
  log "building $3 ($1 preset, log: $bdir/run-build.log)"
  {
    cmake --preset "$1" && cmake --build "$bdir" -j"${PINMARK_JOBS:-2}" --target "$2"
  } >"$bdir/run-build.log" 2>&1 || {
    tail -n 40 "$bdir/run-build.log" >&2
    die "building $3 failed"
  }
}

mode=windows
if [ "${1:-}" = --native ]; then
  mode=native
  shift
elif [ "${1:-}" = --wine ]; then
  mode=program
  shift
  (($# == 0)) || die "--wine takes no arguments"
elif (($# == 0)); then
  mode=linux
fi
args=("$@")
((${#args[@]})) || args=(state check config.json)

# run_linux: builds the native pinmark and runs it as described at the top.
run_linux() {
  local bdir="$root/build/linux"
  build linux pinmark pinmark
  local dir="$bdir/pinmark"
  [ -x "$dir/pinmark" ] || die "$dir/pinmark was not built"
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    log "running $dir/pinmark on ${WAYLAND_DISPLAY:-$DISPLAY} (quit from its tray menu, or Ctrl-C)"
    exec "$dir/pinmark"
  fi
  local shot="$dir/screenshot.png" run="$bdir/pinmark-run"
  log "no DISPLAY: running pinmark in a private Xvfb display for ${PINMARK_RUN_SECONDS:-6} s"
  rm -rf "$run"
  mkdir -p "$run"
  PINMARK_SHOT="$shot" PINMARK_RUN_SECONDS="${PINMARK_RUN_SECONDS:-6}" RUN_DIR="$run" \
    PINMARK="$dir/pinmark" bash -c '
      Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$RUN_DIR/display" 2>/dev/null &
      xvfb=$!
      trap "kill \$xvfb 2>/dev/null" EXIT
      for _ in $(seq 1 100); do [ -s "$RUN_DIR/display" ] && break; sleep 0.05; done
      export DISPLAY=":$(head -n1 "$RUN_DIR/display")"
      xcompmgr >/dev/null 2>&1 &
      trap "kill $! \$xvfb 2>/dev/null" EXIT
      sleep 0.5
      XDG_CONFIG_HOME="$RUN_DIR/config" "$PINMARK" >"$RUN_DIR/pinmark.log" 2>&1 &
      pid=$!
      sleep "$PINMARK_RUN_SECONDS"
      kill -0 "$pid" 2>/dev/null || { cat "$RUN_DIR/pinmark.log" >&2; echo "pinmark ended early" >&2; exit 1; }
      import -window root "$PINMARK_SHOT"
      status=$?
      kill -TERM "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      exit "$status"' || die "the headless run failed"
  log "screenshot of the screen (overlay and editor): $shot"
  exit 0
}

# run_program: builds pinmark.exe and runs it as described at the top.
run_program() {
  local bdir="$root/build/windows"
  build windows pinmark pinmark.exe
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
  [ "$mode" = native ] || [ "$mode" = linux ] || bash scripts/install-windows-deps.sh
fi

if [ "$mode" = linux ]; then
  run_linux
elif [ "$mode" = program ]; then
  run_program
elif [ "$mode" = native ]; then
  preset=linux
  program=pinmark-cli
else
  preset=windows
  program=pinmark-cli.exe
fi
bdir="$root/build/$preset"
build "$preset" pinmark-cli pinmark-cli

bin_dir="$bdir/tools/cli"
[ -x "$bin_dir/$program" ] || [ -f "$bin_dir/$program" ] || die "$bin_dir/$program was not built"
cd "$bin_dir"
log "running $program ${args[*]} in $bin_dir"
if [ "$mode" = native ]; then
  exec "./$program" "${args[@]}"
fi
exec "$root/scripts/with-wine.sh" wine "$program" "${args[@]}"
