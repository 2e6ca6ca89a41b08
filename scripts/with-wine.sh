#!/usr/bin/env bash
# with-wine.sh CMD [ARG...]: runs CMD with Wine ready for Windows programs: a private Xvfb
# display (DISPLAY set to it), WINEPREFIX=build/wineprefix (created on first use),
# WINEDEBUG=-all and a warmed, persistent wineserver. Stops what it started on every way out
# and exits with CMD's status.
#
# Safe to run concurrently: each run has its own display; the wineserver of the prefix is
# shared, and a lock tells whether another run still uses it, so only the last run leaving
# stops it.
#
# Environment: PINMARK_WINEPREFIX (default build/wineprefix), PINMARK_XVFB_SCREEN (default
# 1920x1080x24).
set -euo pipefail

if (($# == 0)); then
  echo "usage: $0 CMD [ARG...]" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${PINMARK_WINEPREFIX:-$root/build/wineprefix}"
export WINEDEBUG=-all
export WINEARCH=win64
# Wine maps Windows file names to Unix ones through the locale's character set: without a
# UTF-8 locale (CI, cron, env -i) every non-ASCII path fails.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
  export LC_ALL=C.UTF-8
fi
screen="${PINMARK_XVFB_SCREEN:-1920x1080x24}"
lock_file="$WINEPREFIX.lock"

log() { printf '[with-wine] %s\n' "$*" >&2; }

for tool in Xvfb wine wineserver wineboot flock; do
  command -v "$tool" >/dev/null || {
    log "error: $tool not found; run scripts/install-windows-deps.sh"
    exit 127
  }
done

mkdir -p "$(dirname "$WINEPREFIX")"
work_dir="$(mktemp -d "${TMPDIR:-/tmp}/with-wine.XXXXXX")"
xvfb_pid=""
child_pid=""
locked=0

# The lock descriptor (9) must not reach any child: Wine's daemons would keep the lock for as
# long as they live. Every command started below closes it with 9>&-.
exec 9>>"$lock_file"

cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [ -n "$child_pid" ] && kill -0 "$child_pid" 2>/dev/null; then
    kill -TERM "$child_pid" 2>/dev/null || true
    wait "$child_pid" 2>/dev/null || true
  fi
  if ((locked)); then
    # Only the last run leaving may stop the shared wineserver.
    flock -u 9
    if flock -n -x 9; then
      wineserver -k 9>&- >/dev/null 2>&1 || true
      flock -u 9
    fi
  fi
  exec 9>&-
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work_dir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- Private X display ----------------------------------------------------------------------

# Xvfb picks a free display number itself and writes it to the given descriptor. Keys do not
# repeat (a delay of 30 s): X repeats a held key as a release and a new press, which Wine passes
# on, so a test's key held a little long on a busy machine would press it twice.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -ardelay 30000 3>"$work_dir/display" 9>&- \
  </dev/null >"$work_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work_dir/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
display_number="$(tr -dc '0-9' <"$work_dir/display")"
if [ -z "$display_number" ]; then
  log "error: Xvfb did not start:"
  cat "$work_dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display_number"

# --- Wine prefix and wineserver -------------------------------------------------------------

# Creation needs the prefix to itself.
if [ ! -f "$WINEPREFIX/.pinmark-ready" ]; then
  flock -w 600 -x 9 || {
    log "error: timed out waiting for the Wine prefix lock $lock_file"
    exit 1
  }
  locked=1
  if [ ! -f "$WINEPREFIX/.pinmark-ready" ]; then
    log "creating Wine prefix $WINEPREFIX"
    wineserver -k 9>&- >/dev/null 2>&1 || true
    # No Mono/Gecko install dialogs: nothing would answer them.
    WINEDLLOVERRIDES="mscoree=;mshtml=" wineboot -i 9>&- </dev/null >"$work_dir/wineboot.log" 2>&1 || {
      log "error: wineboot failed:"
      cat "$work_dir/wineboot.log" >&2
      exit 1
    }
    timeout 120 wineserver -w 9>&- >/dev/null 2>&1 || true
    touch "$WINEPREFIX/.pinmark-ready"
  fi
fi

# The display has no window manager. Wine's own tray window (explorer.exe shows one where no
# desktop tray exists) must be told so: otherwise hiding it, which Wine does when the last icon
# goes, waits 2 s for a window manager's answer that never comes, and a program removing its
# tray icon at quit waits with it. The programs' own windows stay managed, as on a desktop.
# Prefixes made before this setting get it once, with the prefix to themselves.
if [ ! -f "$WINEPREFIX/.pinmark-unmanaged" ]; then
  if ((!locked)); then
    flock -w 600 -x 9 || {
      log "error: timed out waiting for the Wine prefix lock $lock_file"
      exit 1
    }
    locked=1
  fi
  if [ ! -f "$WINEPREFIX/.pinmark-unmanaged" ]; then
    wine reg add 'HKCU\Software\Wine\AppDefaults\explorer.exe\X11 Driver' /v Managed /t REG_SZ \
      /d N /f 9>&- </dev/null >"$work_dir/reg.log" 2>&1 || {
      log "error: could not set up Wine's tray window:"
      cat "$work_dir/reg.log" >&2
      exit 1
    }
    # explorer.exe, started with the old setting, ends with this wineserver.
    wineserver -k 9>&- >/dev/null 2>&1 || true
    touch "$WINEPREFIX/.pinmark-unmanaged"
  fi
fi

# Shared use from here on (converting an exclusive lock is fine: nothing stops a server that
# is not started yet).
flock -w 600 -s 9 || {
  log "error: timed out waiting for the Wine prefix lock $lock_file"
  exit 1
}
locked=1

# A cold wineserver makes every program's exit wait on Wine's services: start a persistent
# one and run one program through it. Their output must go to files, never to a pipe that
# someone reads to the end (the daemons inherit it and keep it open).
wineserver -p 9>&- </dev/null >/dev/null 2>&1 || true
wine cmd /c exit 0 9>&- </dev/null >"$work_dir/warmup.log" 2>&1 || {
  log "error: Wine does not start programs:"
  cat "$work_dir/warmup.log" >&2
  exit 1
}

# --- The command ----------------------------------------------------------------------------

# Started in the background so that INT/TERM reach the trap at once; it keeps our stdin.
exec 8<&0
"$@" <&8 8<&- 9>&- &
child_pid=$!
exec 8<&-
set +e
wait "$child_pid"
status=$?
set -e
child_pid=""
exit "$status"
