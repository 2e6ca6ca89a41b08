#!/usr/bin/env bash
# wine-measure.sh BUILD_DIR OUT_FILE: run by scripts/bench-report.sh inside scripts/with-wine.sh.
# Starts pinmark.exe and pinmark-baseline.exe alternately (each after the previous process is
# gone) and records one line per figure in OUT_FILE:
#   nostart PROGRAM 1       a start that showed no overlay and editor within 30 s (or whose
#                           process was not found)
#   start PROGRAM MS        start to first overlay window (pinmark-probe start), every start;
#                           PROGRAM "pinmark-again" is pinmark.exe started the moment its last
#                           run is gone (a restart right after a quit)
#   quit PROGRAM MS         the Quit command posted until the process has ended as Windows
#                           programs see it (the probe waits on its handle), every start
#   gone PROGRAM MS         from before that post until Wine's Unix process is gone too
#                           (Wine's own teardown after the exit, the same for every program)
#   memory PROGRAM WS_MB PRIVATE_MB   with the editor shown, 3 s after the last start
#   idle PROGRAM PERCENT    CPU of the process over PINMARK_IDLE_SECONDS untouched (last start);
#                           PROGRAM "pinmark-hidden" is pinmark.exe with its editor hidden (F2)
set -uo pipefail

bdir="${1:?build directory}"
out="${2:?output file}"
starts="${PINMARK_STARTS:-5}"
idle_seconds="${PINMARK_IDLE_SECONDS:-30}"
probe="$bdir/tests/e2e/pinmark-probe.exe"
for f in "$probe" "$bdir/pinmark/pinmark.exe" "$bdir/tools/baseline/pinmark-baseline.exe"; do
  [ -f "$f" ] || {
    echo "wine-measure: $f is missing" >&2
    exit 1
  }
done
: >"$out"

work="$(mktemp -d "${TMPDIR:-/tmp}/pinmark-measure.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pinmark" "$work/baseline"
cp "$bdir/pinmark/pinmark.exe" "$work/pinmark/"
cp -R "$bdir/pinmark/assets" "$work/pinmark/"
cp "$bdir/tools/baseline/pinmark-baseline.exe" "$work/baseline/"
ticks="$(getconf CLK_TCK)"

# shellcheck source=scripts/lib/wine-pids.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-pids.sh"

cpu_ticks() {
  local stat fields
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

# idle NAME PID: the process's CPU share over idle_seconds, in percent of one core.
idle() {
  local before after
  before="$(cpu_ticks "$2")" || return 0
  sleep "$idle_seconds"
  after="$(cpu_ticks "$2")" || return 0
  python3 -c "print('idle $1 %.2f' % (($after - $before) / $ticks / $idle_seconds * 100))" >>"$out"
}

editor_shown() { [ -n "$(xdotool search --onlyvisible --name '^Pinmark$' 2>/dev/null)" ]; }

# run NAME DIR EXE LAST: one start, the measurements of the last round, the quit.
run() {
  local name="$1" dir="$2" exe="$3" last="$4" pid line ms t0
  # The program inherits the probe's output: a file, never a pipe someone waits on.
  (cd "$dir" && wine "$probe" start "$exe" >"$work/start.txt" 2>/dev/null)
  line="$(tr -d '\r' <"$work/start.txt")"
  ms="$(sed -n 's/^overlay after \([0-9]*\) ms.*/\1/p' <<<"$line")"
  pid="$(wine_pid "${exe//./\\.}" || true)"
  if [ -z "$ms" ] || [ -z "$pid" ]; then
    echo "wine-measure: $name did not start ($line)" >&2
    echo "nostart $name 1" >>"$out"
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    return 1
  fi
  echo "start $name $ms" >>"$out"
  if [ "$last" = 1 ]; then
    sleep 3
    wine "$probe" memory 2>/dev/null | tr -d '\r' |
      sed -n "s/^working set \([0-9.]*\) MB.* private \([0-9.]*\) MB.*/memory $name \1 \2/p" >>"$out"
    idle "$name" "$pid"
    if [ "$name" = pinmark ]; then
      xdotool windowfocus "$(xdotool search --name '^Pinmark$' | head -n1)" 2>/dev/null
      sleep 0.3
      xdotool keydown F2 && sleep 0.15 && xdotool keyup F2
      for _ in $(seq 1 50); do editor_shown || break; sleep 0.1; done
      if editor_shown; then
        echo "wine-measure: F2 did not hide the editor" >&2
      else
        sleep 2
        idle pinmark-hidden "$pid"
      fi
    fi
  fi
  t0="$(date +%s%N)"
  wine "$probe" quit wait 2>/dev/null | tr -d '\r' >"$work/quit.txt"
  if grep -q '^quit after' "$work/quit.txt"; then
    sed -n "s/^quit after \([0-9]*\) ms/quit $name \1/p" "$work/quit.txt" >>"$out"
  else
    echo "wine-measure: the probe did not see $name quit ($(tr '\n' ' ' <"$work/quit.txt"))" >&2
  fi
  for _ in $(seq 1 400); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "wine-measure: $name did not quit within 20 s" >&2
    kill "$pid" 2>/dev/null
    return 1
  fi
  echo "gone $name $((($(date +%s%N) - t0) / 1000000))" >>"$out"
}

status=0
for i in $(seq 1 "$starts"); do
  last=0
  [ "$i" -lt "$starts" ] || last=1
  run baseline "$work/baseline" pinmark-baseline.exe "$last" || status=1
  run pinmark "$work/pinmark" pinmark.exe "$last" || status=1
done
# Started again as soon as the last run is gone: the start right after a quit.
run pinmark-again "$work/pinmark" pinmark.exe 0 || status=1
exit "$status"
