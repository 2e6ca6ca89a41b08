#!/usr/bin/env bash
# Measures the native pinmark beside a minimal X11 program with the same two windows (an ARGB
# override-redirect overlay and a plain 960 x 620 window: x11-stand-in two-windows), in one
# display session: the time from start until each one's crosshair is on the screen, the
# resident memory (RSS and PSS) with the editor window shown, and the CPU time each uses over
# 60 s left alone. Not a test (it takes over a minute): run it by hand.
#   x11      a private Xvfb display with xcompmgr
#   wayland  sway headless (as the throw-away user pinmark-e2e when run as root) with XWayland:
#            pinmark's overlay is a layer surface, the minimal program's an XWayland window
#   wayland-native  the same, pinmark without DISPLAY (its editor a Wayland window)
#
# Usage: measure_host.sh PINMARK STAND_IN x11|wayland|wayland-native [IDLE_SECONDS]
set -uo pipefail

pinmark="${1:?pinmark}"
stand_in="${2:?x11-stand-in}"
mode="${3:?x11 or wayland}"
idle="${4:-60}"

work="$(mktemp -d "${TMPDIR:-/tmp}/pinmark-measure.XXXXXX")"
chmod 755 "$work"
mkdir -p "$work/run" "$work/config/pinmark"
chmod 700 "$work/run"
user=""
made_user=0
if [ "$mode" != x11 ] && [ "$(id -u)" = 0 ]; then
  user="pinmark-e2e"
  if ! id "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" && made_user=1
  fi
  chown -R "$user:" "$work"
fi
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -TERM "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
  [ "$made_user" = 1 ] && userdel "$user" 2>/dev/null
  return 0
}
trap cleanup EXIT

# shellcheck source=tests/support/e2e_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e_checks.sh"
polls_per_second=100
found_below() {  # found_below NAME PID: sets found to the process NAME started under PID
  local p="$2" c
  while c="$(pgrep -P "$p" | head -n1)" && [ -n "$c" ]; do
    p="$c"
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" = "$1" ] && found="$p" && return 0
  done
  return 1
}
as_user() {
  local keep=(PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$work/run")
  if [ -n "$user" ]; then
    runuser -u "$user" -- env -i "${keep[@]}" "$@"
  else
    env -i "${keep[@]}" "$@"
  fi
}

if [ "$mode" = x11 ]; then
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  wait_until 10 test -s "$work/display" || { echo "Xvfb did not start"; exit 1; }
  display=":$(head -n1 "$work/display")"
  DISPLAY="$display" xcompmgr >/dev/null 2>&1 &
  pids+=($!)
  DISPLAY="$display" "$stand_in" wait-compositor 10 || { echo "xcompmgr did not start"; exit 1; }
  env_both=(DISPLAY="$display")
  env_pinmark=("${env_both[@]}")
  pixel() { DISPLAY="$display" "$stand_in" pixels "$@" >/dev/null; }
else
  printf 'xwayland enable\noutput * bg #0000ff solid_color\noutput HEADLESS-1 resolution 1280x720\nexec env > %s/sway.env\n' \
    "$work" >"$work/sway.conf"
  as_user WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
    sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
  wait_until 5 found_below sway $! && pids+=("$found")
  wait_until 15 grep -q '^DISPLAY=' "$work/sway.env" 2>/dev/null || { echo "sway did not start"; exit 1; }
  display="$(sed -n 's/^DISPLAY=//p' "$work/sway.env")"
  wayland="$(sed -n 's/^WAYLAND_DISPLAY=//p' "$work/sway.env")"
  env_both=(DISPLAY="$display" WAYLAND_DISPLAY="$wayland")
  env_pinmark=("${env_both[@]}")
  [ "$mode" = wayland-native ] && env_pinmark=(WAYLAND_DISPLAY="$wayland")
  pixel() {
    as_user WAYLAND_DISPLAY="$wayland" grim -t ppm "$work/shot.ppm" 2>/dev/null &&
      "$stand_in" ppm-pixels "$work/shot.ppm" "$@" >/dev/null
  }
fi

# start NAME X Y "R G B" COMMAND...: starts the program, prints the time until that pixel shows.
start() {
  local name="$1" x="$2" y="$3" rgb="$4"
  shift 4
  local began env=("${env_both[@]}")
  [ "$name" = pinmark ] && env=("${env_pinmark[@]}")
  began="$(date +%s%N)"
  as_user "${env[@]}" XDG_CONFIG_HOME="$work/config" "$@" >"$work/$name.log" 2>&1 &
  wait_until 5 found_below "$(basename "$1" | cut -c1-15)" $! && pids+=("$found")
  eval "pid_$name=$found"
  wait_until 20 pixel "$x" "$y" "$rgb" || { echo "$name: its crosshair never showed"; exit 1; }
  printf '%-8s start to crosshair on screen: %d ms\n' "$name" "$((($(date +%s%N) - began) / 1000000))"
}
memory() {  # memory PID: "RSS kB, PSS kB"
  printf '%s kB RSS, %s kB PSS' "$(awk '/^VmRSS/ {print $2}' "/proc/$1/status")" \
    "$(awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup")"
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The minimal program's cross is white at the centre (640, 360); pinmark's cyan top line sits
# at the centre plus its offsets, clear of the minimal program's overlay.
printf '{"config": {"offsetX": 520, "offsetY": -200}}' >"$work/config/pinmark/config.json"
[ -n "$user" ] && chown -R "$user:" "$work/config"
start minimal 640 360 "255 255 255" "$stand_in" two-windows
start pinmark 1160 146 "0 180 255" "$pinmark"
sleep 2
echo "minimal  memory with both windows shown: $(memory "$pid_minimal")"
echo "pinmark  memory with the editor shown:   $(memory "$pid_pinmark")"
m0="$(cpu_ticks "$pid_minimal")"
p0="$(cpu_ticks "$pid_pinmark")"
sleep "$idle"
echo "minimal  CPU over ${idle} s idle: $(($(cpu_ticks "$pid_minimal") - m0)) ticks of $(getconf CLK_TCK)/s"
echo "pinmark  CPU over ${idle} s idle: $(($(cpu_ticks "$pid_pinmark") - p0)) ticks of $(getconf CLK_TCK)/s"
