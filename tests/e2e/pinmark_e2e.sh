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

# shellcheck source=scripts/lib/wine-pids.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine-pids.sh"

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
game_pid=""
arena_pid=""
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
passed=0
failed=0

cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    wine "$probe" quit >/dev/null 2>&1
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null
  fi
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$arena_pid" ] && kill "$arena_pid" 2>/dev/null
  # The start-with-Windows entry lives in the shared prefix: never leave one behind.
  wine reg delete "$run_key" /v Pinmark /f >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT


# shellcheck source=tests/support/e2e_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_checks.sh"
last_seen_label="last pixel seen" polls_per_second=10

window() { xdotool search --name "^$1\$" 2>/dev/null | head -n1; }
shown() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }
hidden() { ! shown "$1"; }
running() { kill -0 "$pid" 2>/dev/null; }

# geometry NAME: "X Y W H" of the window, absolute; geometry_of ID the same for a window id.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
geometry() { geometry_of "$(window "$1")"; }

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
# screen; the right mouse button hides the crosshair while held; a stand-in game (the probe under
# another name) has a preset of its own. Nobody is signed in: the settings are reached from the
# header's settings button. The rest of the state is the defaults.
game="$work/game.exe"
cp "$probe" "$game"
printf '%s' '{"config": {"offsetX": 700, "offsetY": -300},
  "hideWhileAiming": {"button": "right", "mode": "hold"},
  "gamePresets": [{"program": "GAME.EXE", "preset": "Classic Green"}]}' >"$cfg"
cfg_before="$(cat "$cfg")"
# The program inherits the probe's output: a file, never a pipe someone waits on.
(cd "$app" && wine "$probe" start 'pinmark.exe' >"$work/start.txt" 2>/dev/null)
start_info="$(tr -d '\r' <"$work/start.txt")"
pid="$(wine_pid 'pinmark\.exe' || true)"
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

# --- A game in front -------------------------------------------------------------------------------

# The stand-in game opens an always-on-top window over the overlay and takes the foreground; it
# reports when the overlay is above it again in the window order.
game_says() { grep -q "$1" "$work/game.txt" 2>/dev/null; }
(cd "$work" && exec wine "$game" window $((ox - 40)) $((oy - 40)) 340 340 >"$work/game.txt" 2>/dev/null) &
game_pid=$!
check "the game's window comes up over the overlay" wait_until 20 game_says shown
check "the overlay is back above the game's window" wait_until 5 game_says "overlay above"
raised_in="$(tr -d '\r' <"$work/game.txt" | sed -n 's/^overlay above after \([0-9]*\) ms$/\1/p')"
echo "# overlay above the game's window after ${raised_in:-?} ms"
check "... within half a second" test "${raised_in:-999999}" -le 500
# Classic Green, linked to the game: its green top line crosses bitmap (128, 120), the default
# crosshair's cyan one too; the game's magenta shows where the overlay is clear.
check "the game's own preset shows while it is in front" \
  wait_until 5 pixel_is $((ox + 128)) $((oy + 120)) "0 255 0"
check "the game's window shows through the clear overlay" pixel_is $((ox + 10)) $((oy + 10)) "255 0 255"

xdotool mousemove $((ox + 20)) $((oy + 20)) mousedown 3
check "the right button held over the game hides the crosshair" \
  wait_until 5 pixel_is $((ox + 128)) $((oy + 120)) "255 0 255"
xdotool mouseup 3
check "released, the crosshair is back" wait_until 5 pixel_is $((ox + 128)) $((oy + 120)) "0 255 0"

wine "$game" close >/dev/null 2>&1
check "the game's window closes" wait_until 10 bash -c "! kill -0 $game_pid 2>/dev/null"
game_pid=""
check "without the game in front the previous crosshair returns" \
  wait_until 5 pixel_is $((ox + 128)) $((oy + 120)) "0 180 255"

# Another always-on-top window raised over the overlay without taking the foreground.
(cd "$work" && exec wine "$probe" window $((ox - 40)) $((oy - 40)) 340 340 quiet >"$work/game.txt" 2>/dev/null) &
game_pid=$!
check "a window is raised over the overlay without taking the foreground" \
  wait_until 20 game_says shown
check "the overlay is back above it" wait_until 5 game_says "overlay above"
raised_in="$(tr -d '\r' <"$work/game.txt" | sed -n 's/^overlay above after \([0-9]*\) ms$/\1/p')"
echo "# overlay above the raised window after ${raised_in:-?} ms"
check "... within half a second" test "${raised_in:-999999}" -le 500
wine "$probe" close >/dev/null 2>&1
check "the raised window closes" wait_until 10 bash -c "! kill -0 $game_pid 2>/dev/null"
game_pid=""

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

# The first icon of Wine's own tray window, which it shows without a desktop tray: its icons
# take the bottom 20 pixels of the window, whether Wine draws a caption above them or not.
tray_icon() {
  local geo
  geo="$(geometry 'Wine System Tray' 2>/dev/null)" || return 1
  read -r tx ty _ th <<<"$geo"
  [ -n "$th" ] && tray_x=$((tx + 12)) && tray_y=$((ty + th - 12))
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

# --- Settings: a rebound hotkey and the start with Windows --------------------------------------

# The settings dialog (580 x 360) sits in the middle of the 1200 x 800 editor; it opens from the
# header's settings button, the square left of the Sign In button at the header's right end:
# Sign In ends 18 pixels from the edge and is its label (49 pixels of Raleway) plus 47 wide, the
# settings button's centre 25 pixels left of it.
click_at() {  # click_at X Y: a left click, with time for the editor to draw what it opened
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.3
}
mx=$((ex + 310))
my=$((ey + 220))
focus_editor
click_at $((ex + 1200 - 49 - 90)) $((ey + 27))  # the settings button
click_at $((mx + 72)) $((my + 119))  # the Hotkeys page
click_at $((mx + 264)) $((my + 175))  # Toggle Overlay's row waits for keys
combo() {  # Ctrl+Shift+F9, held long enough for the key poll
  xdotool keydown ctrl keydown shift keydown F9
  sleep 0.15
  xdotool keyup F9 keyup shift keyup ctrl
}
combo
check "the Hotkeys page takes Ctrl+Shift+F9 and saves it" \
  wait_until 5 grep -q '"toggleOverlay": "Ctrl+Shift+F9"' "$cfg"
# The red dot of Precision Dot (Red) at the bitmap's centre; the preset brought its own offsets.
read -r px py _ _ <<<"$(geometry 'Kovra Overlay')"
dot=($((px + 128)) $((py + 128)))
dot_red() { pixel_is "${dot[@]}" "255 0 0"; }
dot_gone() { pixel_is_not "${dot[@]}" "255 0 0"; }
# The keys pressed to choose the combination are not a press of it.
sleep 0.5
check "choosing the combination leaves the crosshair shown" dot_red
combo
check "Ctrl+Shift+F9 hides the crosshair" wait_until 5 dot_gone
# F3 would show it and the combination hide it again: seen shown, F3 did nothing.
press F3
combo
check "F3 no longer toggles it (and Ctrl+Shift+F9 shows it again)" wait_until 5 dot_red

run_entry() { wine reg query "$run_key" /v Pinmark 2>/dev/null | tr -d '\r' >"$work/run.txt"; grep -q Pinmark "$work/run.txt"; }
no_run_entry() { ! wine reg query "$run_key" /v Pinmark >/dev/null 2>&1; }
wine reg delete "$run_key" /v Pinmark /f >/dev/null 2>&1
click_at $((mx + 72)) $((my + 77))  # the Overlay page
click_at $((mx + 536)) $((my + 214))  # the Start with Windows switch
check "the Start with Windows switch writes the Run entry" wait_until 10 run_entry
check "... which starts this pinmark.exe with --tray" grep -qi 'app\\pinmark.exe" --tray' "$work/run.txt"
click_at $((mx + 536)) $((my + 214))
check "switched off, the entry is gone" wait_until 10 no_run_entry

# The Games page picks a program from the open windows (the probe as arena.exe, first by name)
# and links it to the preset chosen, the active one to begin with.
arena="$work/arena.exe"
cp "$probe" "$arena"
(cd "$work" && exec wine "$arena" window 0 0 100 100 >"$work/arena.txt" 2>/dev/null) &
arena_pid=$!
wait_until 20 grep -q shown "$work/arena.txt"
click_at $((mx + 72)) $((my + 161))  # the Games page
click_at $((mx + 350)) $((my + 172))  # Pick
click_at $((mx + 535)) $((my + 172))  # Link
linked_arena() { tr -d ' \n' <"$cfg" | grep -q '{"program":"arena.exe","preset":"PrecisionDot(Red)"}'; }
check "the Games page links a program picked from the open windows" wait_until 5 linked_arena
wine "$arena" close >/dev/null 2>&1
wait_until 10 bash -c "! kill -0 $arena_pid 2>/dev/null"
arena_pid=""

# --- Quit -----------------------------------------------------------------------------------------

rm -f "$cfg"
if tray_icon; then
  # The menu opens at the pointer, as the program's one visible window without a title; its
  # last item is "Quit", clicked with the mouse (the keyboard focus may stay with the tray).
  # A click that only brought up the icon's tooltip is repeated.
  tray_menu() {
    local w
    for w in $(xdotool search --onlyvisible --class '^pinmark\.exe$' 2>/dev/null); do
      [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] && menu="$w" && return 0
    done
    return 1
  }
  menu=""
  for _ in 1 2 3; do
    xdotool mousemove "$tray_x" "$tray_y" click 3
    wait_until 10 tray_menu && break
    xdotool mousemove 600 600
  done
  if [ -n "$menu" ]; then
    read -r menu_x menu_y _ menu_h <<<"$(geometry_of "$menu")"
    xdotool mousemove $((menu_x + 20)) $((menu_y + menu_h - 10)) click 1
  fi
else
  echo "# no tray window under this display: Quit is sent as the tray menu's command"
  wine "$probe" quit >/dev/null 2>&1
fi
check "Quit ends the program" wait_until 15 bash -c "! kill -0 $pid 2>/dev/null"
check "Quit saves the state file" test -f "$cfg"
pid=""

# --- Started with --tray, as at login ------------------------------------------------------------

(cd "$app" && exec wine pinmark.exe --tray >/dev/null 2>&1 </dev/null) &
exists() { [ -n "$(window "$1")" ]; }
check "--tray starts the overlay" wait_until 30 exists 'Kovra Overlay'
pid="$(wine_pid 'pinmark\.exe' || true)"
check "--tray makes the editor window hidden" wait_until 10 exists Pinmark
check "--tray shows no editor window" hidden Pinmark
wine "$probe" quit >/dev/null 2>&1
check "the tray start quits" wait_until 15 bash -c "! kill -0 $pid 2>/dev/null"
pid=""

# --- Started again while the last one quits -----------------------------------------------------

(cd "$app" && exec wine pinmark.exe --tray >/dev/null 2>&1 </dev/null) &
check "a start for the restart shows the overlay" wait_until 30 exists 'Kovra Overlay'
old_pid="$(wine_pid 'pinmark\.exe' || true)"
rm -f "$cfg"
wine "$probe" quit >/dev/null 2>&1
# The quit has begun once the state is saved; the program then still removes its tray icon
# and ends its background work.
wait_until 15 test -f "$cfg"
(cd "$app" && exec wine pinmark.exe --tray >/dev/null 2>&1 </dev/null) &
check "the quitting instance ends" wait_until 15 bash -c "! kill -0 $old_pid 2>/dev/null"
pid="$(wine_pid 'pinmark\.exe' || true)"
# Handed over to the quitting instance, the new start would have ended with it.
check "a start while the last one quits runs on" wait_until 30 exists 'Kovra Overlay'
check "... as a new program" test -n "$pid"
wine "$probe" quit >/dev/null 2>&1
check "the restarted program quits" wait_until 15 bash -c "! kill -0 $pid 2>/dev/null"
pid=""

echo "e2e: $passed passed, $failed failed"
((failed == 0))
