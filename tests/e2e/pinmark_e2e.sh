#!/usr/bin/env bash
# End-to-end tests of pinmark.exe under Wine, in the X display and Wine prefix that
# scripts/with-wine.sh provides: the program runs from a copy of its directory, xdotool sends
# keys, ImageMagick's import takes screenshots, and the state file shows what was saved. The
# tray icon is clicked in Wine's own tray window, which Wine shows when the display has no
# desktop tray (without it, pinmark-probe.exe sends the menu's Quit command instead).
#
# Usage: pinmark_e2e.sh PROGRAM_DIR PROBE_EXE
#   PROGRAM_DIR  the directory with pinmark.exe and assets/
#   PROBE_EXE    pinmark-probe.exe (quits the program, measures it)
# Prints "ok - ..." or "not ok - ..." per check and ends with "e2e: N passed, M failed".
set -uo pipefail

program_dir="${1:?program directory}"
probe="${2:?probe exe}"
for tool in wine xdotool xwininfo import python3; do
  command -v "$tool" >/dev/null || {
    echo "e2e: $tool is missing (scripts/install-windows-deps.sh installs it)"
    exit 1
  }
done
[ -n "${DISPLAY:-}" ] || {
  echo "e2e: no DISPLAY (run through scripts/with-wine.sh)"
  exit 1
}

work="$(mktemp -d "${TMPDIR:-/tmp}/pinmark-e2e.XXXXXX")"
app="$work/app"
mkdir -p "$app"
cp "$program_dir/pinmark.exe" "$app/"
cp -R "$program_dir/assets" "$app/"
cfg="$app/config.json"
pid=""
passed=0
failed=0

cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    wine "$probe" quit >/dev/null 2>&1
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # check NAME COMMAND...: runs the command, counts and reports the result
  local name="$1"
  shift
  last_seen=""
  if "$@"; then
    echo "ok - $name"
    passed=$((passed + 1))
  else
    echo "not ok - $name${last_seen:+ (last pixel seen: $last_seen)}"
    failed=$((failed + 1))
  fi
}

# wait_until SECONDS COMMAND...: polls the command every 0.1 s until it succeeds.
wait_until() {
  local limit=$(($1 * 10))
  shift
  for _ in $(seq 1 "$limit"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

window() { xdotool search --name "^$1\$" 2>/dev/null | head -n1; }
shown() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }
hidden() { ! shown "$1"; }
running() { kill -0 "$pid" 2>/dev/null; }

# geometry NAME: "X Y W H" of the window, absolute.
geometry() {
  xwininfo -id "$(window "$1")" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

shot() { import -window root -depth 8 "$work/shot.ppm" 2>/dev/null; }
# pixel X Y: "R G B" of the last screenshot.
pixel() {
  python3 - "$work/shot.ppm" "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
parts, pos = [], 0
while len(parts) < 4:  # magic, width, height, maxval, with comments skipped
    while data[pos:pos + 1].isspace(): pos += 1
    if data[pos:pos + 1] == b"#":
        pos = data.index(b"\n", pos); continue
    end = pos
    while not data[end:end + 1].isspace(): end += 1
    parts.append(data[pos:end]); pos = end
pos += 1
if parts[0] != b"P6" or parts[3] != b"255":
    sys.exit("not an 8-bit binary PPM")
w = int(parts[1]); x, y = int(sys.argv[2]), int(sys.argv[3])
i = pos + (y * w + x) * 3
print(data[i], data[i + 1], data[i + 2])
PY
}
# pixel_is X Y "R G B": takes a screenshot and compares one pixel (last_seen keeps it).
last_seen=""
pixel_is() {
  shot && last_seen="$(pixel "$1" "$2")" && [ "$last_seen" = "$3" ]
}
pixel_is_not() {
  shot && last_seen="$(pixel "$1" "$2")" && [ "$last_seen" != "$3" ]
}

focus_editor() {
  xdotool windowfocus "$(window Pinmark)" 2>/dev/null
  sleep 0.3
}
# press KEY: held long enough for the 25 ms keyboard poll to see it.
press() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}
saved_preset() {  # saved_preset NAME: the state file names NAME as the active preset
  [ -f "$cfg" ] && grep -q "\"activePreset\": \"$1\"" "$cfg"
}
second_start() {  # a second start: ends at once with status 0
  (cd "$app" && timeout 20 wine pinmark.exe >/dev/null 2>&1 </dev/null)
}

# --- Start --------------------------------------------------------------------------------------

# Offsets move the overlay from the centre, clear of the editor window in the middle of the
# screen; the rest of the state is the defaults.
printf '{"config": {"offsetX": 700, "offsetY": -300}}' >"$cfg"
cfg_before="$(cat "$cfg")"
# The program inherits the probe's output: a file, never a pipe someone waits on.
(cd "$app" && wine "$probe" start 'pinmark.exe' >"$work/start.txt" 2>/dev/null)
start_info="$(tr -d '\r' <"$work/start.txt")"
pid="$(pgrep -n -f 'pinmark\.exe' || true)"
echo "# start: ${start_info:-not measured}"
check "the overlay and editor windows appear" wait_until 30 shown Pinmark
[ -n "$(window 'Kovra Overlay')" ] || { echo "e2e: no overlay window"; exit 1; }
sleep 1  # the first frames

# --- Overlay position and pixels ----------------------------------------------------------------

# 1920 x 1080: top-left ((1920 - 256) / 2 + 700, (1080 - 256) / 2 - 300) = (1532, 112).
ox=1532
oy=112
check "overlay window at the centre plus the offsets" test "$(geometry 'Kovra Overlay')" = "$ox $oy 256 256"
# The default crosshair: bitmap (128, 114) is the cyan top line, (126, 113) its black outline.
check "crosshair colour pixel at its screen position" pixel_is $((ox + 128)) $((oy + 114)) "0 180 255"
check "crosshair outline pixel at its screen position" pixel_is $((ox + 126)) $((oy + 113)) "0 0 0"
wine "$probe" memory >"$work/memory.txt" 2>/dev/null
echo "# memory with the editor shown: $(tr -d '\r' <"$work/memory.txt")"

# --- Idle ---------------------------------------------------------------------------------------

# frames_drawn: the editor's count of frames drawn, as the program reports it to the probe.
frames_drawn() { wine "$probe" frames 2>/dev/null | tr -d '\r' | sed -n 's/^frames \([0-9]*\)$/\1/p'; }
# no_frames_for SECONDS: the count is read, and stands still over SECONDS untouched.
no_frames_for() {
  local before after
  before="$(frames_drawn)" && [ -n "$before" ] || return 1
  sleep "$1"
  after="$(frames_drawn)" && [ -n "$after" ] || return 1
  echo "# frames drawn: $before, then $after after $1 s"
  [ "$before" = "$after" ] && [ "$before" -gt 0 ]
}
# The start's own work (first frames, the first cloud download's answer) ends within seconds;
# from then on the editor, left alone, draws nothing.
settles() {
  for _ in $(seq 1 10); do no_frames_for 1 && return 0; done
  return 1
}
check "the editor settles after the start" settles
check "the editor left alone draws no frame" no_frames_for 3

# --- Hotkeys ------------------------------------------------------------------------------------

focus_editor
press F3
check "F3 hides the crosshair" wait_until 5 pixel_is_not $((ox + 128)) $((oy + 114)) "0 180 255"
press F3
check "F3 shows it again" wait_until 5 pixel_is $((ox + 128)) $((oy + 114)) "0 180 255"
check "F3 saves nothing" test "$(cat "$cfg")" = "$cfg_before"

press F4
check "F4 steps to the next built-in preset and saves" wait_until 5 saved_preset "Precision Dot (Red)"
check "F4 redraws the overlay" wait_until 5 pixel_is_not $((ox + 128)) $((oy + 114)) "0 180 255"

rm -f "$cfg"
press F2
check "F2 hides the editor" wait_until 5 hidden Pinmark
check "hiding the editor saves" wait_until 5 saved_preset "Precision Dot (Red)"

check "a second start ends at once with status 0" second_start
check "a second start shows the running editor" wait_until 10 shown Pinmark

focus_editor
rm -f "$cfg"
press Escape
check "Escape hides the editor" wait_until 5 hidden Pinmark
check "Escape saves" wait_until 5 test -f "$cfg"

tray_icon() {  # the first icon of Wine's own tray window, which it shows without a desktop tray
  local geo
  geo="$(geometry 'Wine System Tray' 2>/dev/null)" || return 1
  read -r tx ty _ _ <<<"$geo"
  [ -n "$tx" ] && tray_x=$((tx + 10)) && tray_y=$((ty + 10))
}
if tray_icon; then
  xdotool mousemove "$tray_x" "$tray_y" click 1
  check "a left click on the tray icon shows the editor" wait_until 10 shown Pinmark
else
  echo "# no tray window under this display: the editor is shown by a second start"
  second_start
  wait_until 10 shown Pinmark
fi
focus_editor
xdotool key alt+F4
check "closing the editor hides it" wait_until 5 hidden Pinmark
sleep 0.5
check "the program keeps running after the editor is closed" running

# --- Resizing -----------------------------------------------------------------------------------

second_start
wait_until 10 shown Pinmark
xdotool windowsize "$(window Pinmark)" 1200 800
resized() { test "$(geometry Pinmark | cut -d' ' -f3-)" = "1200 800"; }
check "the editor window takes the new size" wait_until 5 resized
sleep 0.5
# The frame fills the new client area: its bottom-right corner shows the same page background
# as the frame's left edge at the same height (an unpainted area would stay black).
read -r ex ey _ _ <<<"$(geometry Pinmark)"
frame_fills() {
  shot && [ "$(pixel $((ex + 1195)) $((ey + 795)))" = "$(pixel $((ex + 4)) $((ey + 795)))" ] &&
    [ "$(pixel $((ex + 1195)) $((ey + 795)))" != "0 0 0" ]
}
check "resizing gives a frame of the new size" wait_until 5 frame_fills

# --- Quit -----------------------------------------------------------------------------------------

rm -f "$cfg"
if tray_icon; then
  # The menu opens at the pointer; the last item is "Quit".
  xdotool mousemove "$tray_x" "$tray_y" click 3
  sleep 1
  xdotool key Up
  sleep 0.2
  xdotool key Return
else
  echo "# no tray window under this display: Quit is sent as the tray menu's command"
  wine "$probe" quit >/dev/null 2>&1
fi
check "Quit ends the program" wait_until 15 bash -c "! kill -0 $pid 2>/dev/null"
check "Quit saves the state file" test -f "$cfg"
pid=""

echo "e2e: $passed passed, $failed failed"
((failed == 0))
