#!/usr/bin/env bash
# End-to-end test of the native pinmark on X11, in a private Xvfb display with a compositing
# manager (xcompmgr or picom) or without one: the overlay's pixels at the centre plus the
# offsets, clicks passing through it, its return on top of a window mapped above it, F2/F3/F4
# through XTest, the state file, a second start and --action, the tray's menu over a private
# D-Bus session bus, and the end through the menu's "Quit" (with a compositor) or SIGTERM.
#
# Without a compositor it then starts pinmark again on the state of the editor's golden frame
# general_tab.png and compares the editor window with that picture.
#
# Usage: pinmark_x11_e2e.sh PINMARK STAND_IN compositor|no-compositor
# Prints "ok - ..." or "not ok - ..." per check and ends with "e2e: N passed, M failed".
# Exits 77 (skipped) only when a tool the variant needs is not installed.
set -uo pipefail

pinmark="${1:?pinmark}"
stand_in="${2:?x11-stand-in}"
variant="${3:?compositor or no-compositor}"

skip() {
  echo "e2e: skipped: $*"
  exit 77
}
for tool in Xvfb xdotool xwininfo import compare dbus-daemon gdbus; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-native-deps.sh installs it)"
done
compositor=()
if [ "$variant" = compositor ]; then
  if command -v xcompmgr >/dev/null; then
    compositor=(xcompmgr)
  elif command -v picom >/dev/null; then
    compositor=(picom --backend xrender)
  else
    skip "neither xcompmgr nor picom is installed"
  fi
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/pinmark-x11-e2e.XXXXXX")"
pids=()
pid=""
passed=0
failed=0
cleanup() {
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done  # the display last
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/e2e_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e_checks.sh"

# --- Display, compositor, the window beneath ---------------------------------------------------

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_until 10 test -s "$work/display" || { echo "e2e: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
if ((${#compositor[@]})); then
  "${compositor[@]}" >/dev/null 2>&1 &
  pids+=($!)
  "$stand_in" wait-compositor 10 || { echo "e2e: ${compositor[0]} did not start"; exit 1; }
fi
# A blue screen-sized window beneath everything; it logs the clicks it gets.
"$stand_in" window 0 0 1280 720 0000ff >"$work/below.log" &
pids+=($!)
wait_until 10 grep -q mapped "$work/below.log" || { echo "e2e: no stand-in window"; exit 1; }

# A private session bus for the tray icon.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid" ||
  { echo "e2e: dbus-daemon did not start"; exit 1; }
pids+=("$(cat "$work/bus.pid")")
DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
export DBUS_SESSION_BUS_ADDRESS

# --- Start ----------------------------------------------------------------------------------------

# libxkbcommon-x11 copies atom names with strndup from buffers that are not terminated, which
# is correct (it reads at most the length it passes) but fails ASan's strict string checks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}strict_string_checks=0"
export XDG_CONFIG_HOME="$work/config"
cfg="$XDG_CONFIG_HOME/pinmark/config.json"
mkdir -p "$(dirname "$cfg")"
# Offsets move the overlay clear of the editor window in the middle of the screen.
printf '{"config": {"offsetX": 520, "offsetY": -200}}' >"$cfg"
cfg_before="$(cat "$cfg")"

# pixels_are X Y "R G B" [X Y "R G B"...]: the screen's pixels as the compositor shows them
# (read from the root window); last_seen keeps the first that differed.
pixels_are() { last_seen="$("$stand_in" pixels "$@")"; }
# The same from a screenshot taken by ImageMagick's import.
screenshot_pixels_are() {
  import -window root -depth 8 "$work/shot.ppm" 2>/dev/null &&
    last_seen="$("$stand_in" ppm-pixels "$work/shot.ppm" "$@")"
}
window() { xdotool search --name "^$1\$" 2>/dev/null | head -n1; }
shown() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }
hidden() { ! shown "$1"; }
geometry() {  # geometry NAME: "X Y W H" of the window (nothing when there is none)
  local id
  id="$(window "$1")"
  [ -n "$id" ] || return 1
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
saved_preset() { grep -q "\"activePreset\": \"$1\"" "$cfg" 2>/dev/null; }

# 1280 x 720: top-left ((1280 - 256) / 2 + 520, (720 - 256) / 2 - 200) = (1032, 32), the
# right quarter off the screen. The default crosshair: bitmap (128, 114) is the cyan top
# line, (126, 113) its black outline, (200, 20) transparent (right of the editor window).
ox=1032
oy=32
line=("$((ox + 128))" "$((oy + 114))")
outline=("$((ox + 126))" "$((oy + 113))")
clear=("$((ox + 200))" "$((oy + 20))")
cyan="0 180 255"

started="$(date +%s%N)"
"$pinmark" >"$work/pinmark.log" 2>&1 &
pid=$!
check "the crosshair appears" wait_until 20 pixels_are "${line[@]}" "$cyan"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "e2e: pinmark ended at start:"
  cat "$work/pinmark.log"
  exit 1
fi
echo "# start to the crosshair on screen: $((($(date +%s%N) - started) / 1000000)) ms"
check "the editor window appears" wait_until 10 shown Pinmark
check "overlay window at the centre plus the offsets" \
  test "$(geometry 'Pinmark Overlay')" = "$ox $oy 256 256"
check "crosshair colour, outline and transparent pixels exact over the window beneath" \
  screenshot_pixels_are "${line[@]}" "$cyan" "${outline[@]}" "0 0 0" "${clear[@]}" "0 0 255"
echo "# resident memory with the editor shown: $(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")"

# --- Clicks pass through ------------------------------------------------------------------------

xdotool mousemove "${line[@]}" click 1
check "a click on the crosshair reaches the window beneath" \
  wait_until 5 grep -q "button 1 ${line[0]} ${line[1]}" "$work/below.log"

# --- Back on top after another window is mapped above it ----------------------------------------

"$stand_in" window "$ox" "$oy" 256 256 ff0000 override >"$work/above.log" &
top=$!
pids+=($top)
wait_until 10 grep -q mapped "$work/above.log"
check "the crosshair returns above a window mapped over it, which shows through" \
  wait_until 5 pixels_are "${line[@]}" "$cyan" "${clear[@]}" "255 0 0"
kill "$top" 2>/dev/null
wait_until 5 pixels_are "${clear[@]}" "0 0 255"

# --- Hotkeys --------------------------------------------------------------------------------------

xdotool key F3
check "F3 hides the crosshair" wait_until 5 pixels_are "${line[@]}" "0 0 255"
xdotool key F3
check "F3 shows it again" wait_until 5 pixels_are "${line[@]}" "$cyan"
check "F3 saves nothing" test "$(cat "$cfg")" = "$cfg_before"

# --- Tray menu ---------------------------------------------------------------------------------------

tray() {  # tray METHOD ARGS...: calls the tray icon's menu
  gdbus call --session --dest "org.kde.StatusNotifierItem-$pid-1" --object-path /MenuBar \
    --method "com.canonical.dbusmenu.$1" -- "${@:2}"
}
layout="$(tray GetLayout 0 -1 '[]')"
check "the tray menu lists its three commands" \
  bash -c '[[ "$1" == *"Open Pinmark"*"Toggle Overlay (F3)"*separator*"Quit"* ]]' _ "$layout"
check "the log says once that no tray host shows the icon" \
  test "$(grep -c 'no tray host' "$work/pinmark.log")" = 1
xdotool key F2
wait_until 5 hidden Pinmark
tray Event 1001 clicked '<0>' 0 >/dev/null
check "\"Open Pinmark\" shows the editor" wait_until 5 shown Pinmark
tray Event 1002 clicked '<0>' 0 >/dev/null
check "\"Toggle Overlay (F3)\" hides the crosshair" wait_until 5 pixels_are "${line[@]}" "0 0 255"
tray Event 1002 clicked '<0>' 0 >/dev/null
check "... and shows it again" wait_until 5 pixels_are "${line[@]}" "$cyan"

# A game that holds the keyboard grabbed still gets F3, and F3 still toggles the crosshair.
"$stand_in" window 0 0 100 100 00ff00 grab >"$work/game.log" &
game=$!
pids+=($game)
wait_until 10 grep -q mapped "$work/game.log"
xdotool key F3
check "F3 hides the crosshair while a game grabs the keyboard" \
  wait_until 5 pixels_are "${line[@]}" "0 0 255"
check "... and the game gets the key too" wait_until 5 grep -q "key F3" "$work/game.log"
xdotool key F3
wait_until 5 pixels_are "${line[@]}" "$cyan"
kill "$game" 2>/dev/null

xdotool key F4
check "F4 steps to the next built-in preset and saves" wait_until 5 saved_preset "Precision Dot (Red)"
check "F4 redraws the overlay" wait_until 5 pixels_are "${line[@]}" "0 0 255"
xdotool key F2
check "F2 hides the editor" wait_until 5 hidden Pinmark

# --- Second start and actions -------------------------------------------------------------------

check "a second start ends at once with status 0" timeout 10 "$pinmark"
check "a second start shows the running editor" wait_until 5 shown Pinmark
check "--action next-preset steps the preset" timeout 10 "$pinmark" --action next-preset
check "... and saves it" wait_until 5 saved_preset "Tactical Dual"
check "an unknown action is refused" test "$(timeout 10 "$pinmark" --action nothing 2>/dev/null; echo $?)" = 2

# --- The end --------------------------------------------------------------------------------------

rm -f "$cfg"
if [ "$variant" = compositor ]; then
  tray Event 1003 clicked '<0>' 0 >/dev/null
  how="\"Quit\" in the tray menu"
else
  kill -TERM "$pid"
  how="SIGTERM"
fi
check "$how ends the program" wait_until 10 bash -c "! kill -0 $pid 2>/dev/null"
wait "$pid"
status=$?
pid=""
check "... status 0" test "$status" = 0
check "... after saving the state" saved_preset "Tactical Dual"
grep -q "X11.*error" "$work/pinmark.log" && { echo "# log:"; cat "$work/pinmark.log"; }
check "no X errors in the log" bash -c "! grep -q 'X11.*error' '$work/pinmark.log'"

# --- The editor window's frame ------------------------------------------------------------------

if [ "$variant" = no-compositor ]; then
  # The golden frame's state: three own presets, "Night Ops" active (the offsets keep the
  # crosshair off the editor window, which shows none of them).
  night='"color": "#ff8800", "outline": true, "centerDot": true, "innerOffset": 6, "outerShow": true,
    "outerOffset": 18, "outerHorizLength": 5, "outerVertLength": 5, "offsetX": 520, "offsetY": -200'
  printf '{"activePreset": "Night Ops", "config": {%s},
    "customPresets": {"Night Ops": {%s}, "Custom 1": {}, "Custom 10": {}}}' "$night" "$night" >"$cfg"
  golden="$(dirname "$0")/../../fixtures/editor/general_tab.png"
  "$pinmark" >>"$work/pinmark.log" 2>&1 &
  pid=$!
  wait_until 10 shown Pinmark
  # Without a window manager the editor sits where it asked to: centred, (160, 50).
  xdotool mousemove 164 660  # the golden frame's parked mouse, (4, 610) in the window
  frame_is_golden() {
    import -window root -crop 960x620+160+50 +repage "$work/editor.png" 2>/dev/null &&
      last_seen="$(compare -metric AE "$work/editor.png" "$golden" null: 2>&1)" &&
      [ "$last_seen" = 0 ]
  }
  check "the editor window's frame is the golden frame general_tab.png" wait_until 10 frame_is_golden
  kill -TERM "$pid"
  wait "$pid"
  pid=""
fi

echo "e2e: $passed passed, $failed failed"
[ "$failed" = 0 ]
