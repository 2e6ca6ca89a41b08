#!/usr/bin/env bash
# End-to-end test of the native pinmark on Wayland, under sway headless (pixman renderer) with
# screenshots from grim:
#  - with XWayland: the overlay is a layer surface above the editor window (an X11 window) and
#    stays above it made fullscreen; its pixels at the centre plus the offsets; what lies beneath
#    shows through its transparent pixels; F3 through XTest (XInput2 raw keys under XWayland),
#    which stands down while a stand-in for the desktop portal delivers the hotkeys and not
#    when it declines;
#    --action toggle-overlay and next-preset over the single-instance socket; a second start;
#    SIGTERM; then the X11 overlay through XWayland when PINMARK_OVERLAY=x11 asks for it;
#  - without XWayland (no DISPLAY): the overlay over the background, exact; the protocol
#    requests that make it click-through and keyboard-less (read from WAYLAND_DEBUG, since the
#    headless seat has no pointer to click with); --action toggle-overlay; the hotkeys bound
#    through a stand-in for the desktop portal's GlobalShortcuts on a private session bus, and
#    its activations acted on; the "monitor" setting on a second output, and that output at
#    scale 2; the editor as a Wayland window: its frame against the golden frame, Escape typed
#    with wtype, clicks from a virtual pointer, copy and paste with wl-clipboard, hidden and
#    shown through the portal.
# sway refuses to run as root: as root the test runs sway and pinmark as a throw-away system
# user (pinmark-e2e, created when missing).
#
# Usage: pinmark_wayland_e2e.sh PINMARK STAND_IN FAKE_PORTAL POINTER_STAND_IN
# Prints "ok - ..." or "not ok - ..." per check and ends with "e2e: N passed, M failed".
# Exits 77 (skipped) when sway or grim is not installed or sway cannot start here.
set -uo pipefail

pinmark="${1:?pinmark}"
stand_in="${2:?x11-stand-in}"
fake_portal="${3:?fake-portal}"
pointer_stand_in="${4:?wayland-pointer-stand-in}"

skip() {
  echo "e2e: skipped: $*"
  exit 77
}
for tool in sway swaymsg grim dbus-daemon; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-native-deps.sh installs it)"
done
have_xwayland=0
command -v Xwayland >/dev/null && have_xwayland=1

user=""
made_user=0
if [ "$(id -u)" = 0 ]; then
  user="pinmark-e2e"
  if ! id "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null ||
      skip "sway cannot run as root and the user $user cannot be created"
    made_user=1
  fi
  command -v runuser >/dev/null || skip "runuser is missing"
fi

# The user must reach the test's directory: under /tmp, whatever TMPDIR says.
work="$(mktemp -d "$([ -n "$user" ] && echo /tmp || echo "${TMPDIR:-/tmp}")/pinmark-wayland-e2e.XXXXXX")"
# XWayland's sockets go to /tmp/.X11-unix, which an X server made as root would have made.
[ -n "$user" ] && [ ! -d /tmp/.X11-unix ] && mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
chmod 755 "$work"
mkdir -p "$work/run" "$work/config/pinmark"
chmod 700 "$work/run"
if [ -n "$user" ]; then
  # The user may not reach the build tree (a checkout under /root): the programs it runs are
  # copied into the test's directory, pinmark with its assets.
  mkdir -p "$work/program"
  cp "$pinmark" "$fake_portal" "$pointer_stand_in" "$work/program/"
  cp -r "$(dirname "$pinmark")/assets" "$work/program/"
  pinmark="$work/program/$(basename "$pinmark")"
  fake_portal="$work/program/$(basename "$fake_portal")"
  pointer_stand_in="$work/program/$(basename "$pointer_stand_in")"
  chown -R "$user:" "$work"
fi
pid=""
sway_pid=""
bus_pid=""
portal_pid=""
passed=0
failed=0
cleanup() {
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null
  [ -n "$portal_pid" ] && kill -TERM "$portal_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill -TERM "$bus_pid" 2>/dev/null
  [ -n "$sway_pid" ] && kill -TERM "$sway_pid" 2>/dev/null
  wait 2>/dev/null
  [ -n "${KEEP:-}" ] || rm -rf "$work"
  # The user made for this run goes again (it stays while a process of its lingers).
  [ "$made_user" = 1 ] && userdel "$user" 2>/dev/null
  return 0
}
trap cleanup EXIT

# shellcheck source=tests/support/e2e_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e_checks.sh"

# found_below NAME PID: sets found to the process NAME started under PID (by runuser, env or a
# subshell), the one to signal.
found_below() {
  local p="$2" c
  while c="$(pgrep -P "$p" | head -n1)" && [ -n "$c" ]; do
    p="$c"
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" = "$1" ] && found="$p" && return 0
  done
  return 1
}

# as_user VAR=VALUE... COMMAND...: runs the command as the test's user with only these variables
# (and the sanitizers' options) set.
as_user() {
  local keep=(PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$work/run")
  local v
  for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!v:-}" ] && keep+=("$v=${!v}")
  done
  if [ -n "$user" ]; then
    runuser -u "$user" -- env -i "${keep[@]}" "$@"
  else
    env -i "${keep[@]}" "$@"
  fi
}

# --- The compositor -----------------------------------------------------------------------------

cat >"$work/sway.conf" <<EOF
xwayland $([ "$have_xwayland" = 1 ] && echo enable || echo disable)
output * bg #0000ff solid_color
output HEADLESS-1 resolution 1280x720 position 0 0
output HEADLESS-2 resolution 800x600 position 1280 0
for_window [app_id="pinmark"] floating enable, border none
exec env > $work/sway.env
EOF
[ -n "$user" ] && chown "$user:" "$work/sway.conf"
as_user WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  WLR_HEADLESS_OUTPUTS=2 sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
wait_until 5 found_below sway $! && sway_pid="$found"
if ! wait_until 15 grep -q '^WAYLAND_DISPLAY=' "$work/sway.env" 2>/dev/null; then
  echo "# sway's log:"
  tail -n 20 "$work/sway.log"
  skip "sway headless did not start here"
fi
wayland="$(sed -n 's/^WAYLAND_DISPLAY=//p' "$work/sway.env")"
swaysock="$(sed -n 's/^SWAYSOCK=//p' "$work/sway.env")"
display="$(sed -n 's/^DISPLAY=//p' "$work/sway.env")"
[ "$have_xwayland" = 1 ] && [ -z "$display" ] && have_xwayland=0

# libxkbcommon-x11 copies atom names with strndup from buffers that are not terminated, which
# is correct (it reads at most the length it passes) but fails ASan's strict string checks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}strict_string_checks=0"
cfg="$work/config/pinmark/config.json"
on_wayland=(WAYLAND_DISPLAY="$wayland" XDG_CONFIG_HOME="$work/config")
on_both=("${on_wayland[@]}" DISPLAY="$display")

# Two outputs: HEADLESS-1, 1280 x 720, where the compositor puts the overlay (and the editor
# window), and HEADLESS-2, 800 x 600, right of it.
shot() { as_user WAYLAND_DISPLAY="$wayland" grim -o "${output:-HEADLESS-1}" -t ppm "$work/shot.ppm" 2>/dev/null; }
# pixels_are X Y "R G B" [X Y "R G B"...]: the output's pixels in a grim screenshot.
pixels_are() { shot && last_seen="$("$stand_in" ppm-pixels "$work/shot.ppm" "$@")"; }
# pixel_at X Y: "R G B" of the newest screenshot.
pixel_at() {
  "$stand_in" ppm-pixels "$work/shot.ppm" "$1" "$2" "-1 -1 -1" | sed -n 's/.* is \(.*\), not .*/\1/p'
}
export -f as_user shot pixels_are
export work wayland user stand_in output

saved_preset() { grep -q "\"activePreset\": \"$1\"" "$cfg" 2>/dev/null; }
write_config() {
  printf '{"config": {"offsetX": 520, "offsetY": -200}}' >"$cfg"
  [ -n "$user" ] && chown "$user:" "$cfg"
}
# pid is pinmark's own process (runuser, or the function's subshell, waits for it: wrapper).
start_pinmark() {  # start_pinmark LOG VAR=VALUE...: starts pinmark as the user
  local log="$1"
  shift
  as_user "$@" "$pinmark" >"$log" 2>&1 &
  wrapper=$!
  pid=""
  wait_until 5 found_below pinmark "$wrapper" && pid="$found"
}
stop_pinmark() {  # stop_pinmark: SIGTERM; true when it ended with status 0
  [ -n "$pid" ] && kill -TERM "$pid"
  wait "$wrapper"
  local status=$?
  pid=""
  last_seen="status $status"
  [ "$status" = 0 ]
}

# A private session bus with the stand-in portal on it.
as_user dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid" ||
  { echo "e2e: dbus-daemon did not start"; exit 1; }
bus_pid="$(cat "$work/bus.pid")"
bus="$(head -n1 "$work/bus")"
mkfifo "$work/portal.fifo"
[ -n "$user" ] && chown "$user:" "$work/portal.fifo"
as_user DBUS_SESSION_BUS_ADDRESS="$bus" "$fake_portal" "$work/portal.fifo" >"$work/portal.log" 2>&1 &
wait_until 5 found_below fake-portal $! && portal_pid="$found"
wait_until 5 grep -q ready "$work/portal.log" || { echo "e2e: the stand-in portal did not start"; exit 1; }

# 1280 x 720: top-left ((1280 - 256) / 2 + 520, (720 - 256) / 2 - 200) = (1032, 32). The
# default crosshair: bitmap (128, 114) is the cyan top line, (126, 113) its black outline,
# (200, 20) transparent.
ox=1032
oy=32
line=("$((ox + 128))" "$((oy + 114))")
outline=("$((ox + 126))" "$((oy + 113))")
clear=("$((ox + 200))" "$((oy + 20))")
cyan="0 180 255"

# --- With XWayland: the layer surface above the editor window -----------------------------------

if [ "$have_xwayland" = 1 ]; then
  write_config
  started="$(date +%s%N)"
  start_pinmark "$work/both.log" "${on_both[@]}"
  check "with XWayland the crosshair appears" wait_until 20 pixels_are "${line[@]}" "$cyan"
  echo "# start to the crosshair on screen: $((($(date +%s%N) - started) / 1000000)) ms"
  check "the log names the layer surface as the overlay" \
    grep -q "the overlay is a Wayland layer surface" "$work/both.log"
  check "without a portal the log says the hotkeys come from XInput2 and --action" \
    wait_until 5 grep -q "hotkeys come from XInput2 under XWayland.*pinmark --action" "$work/both.log"
  check "the editor window appears (through XWayland)" wait_until 10 bash -c \
    "SWAYSOCK='$swaysock' swaymsg -t get_tree 2>/dev/null | grep -q '\"class\": \"pinmark\"'"
  check "crosshair colour and outline exact at the centre plus the offsets" \
    pixels_are "${line[@]}" "$cyan" "${outline[@]}" "0 0 0"
  beneath="$(pixel_at "${clear[@]}")"
  as_user "${on_both[@]}" "$pinmark" --action toggle-overlay
  check "--action toggle-overlay hides the crosshair" \
    wait_until 5 bash -c '! pixels_are "$@"' _ "${line[@]}" "$cyan"
  check "... and the transparent pixels had shown what lies beneath" \
    pixels_are "${clear[@]}" "$beneath"
  as_user "${on_both[@]}" "$pinmark" --action toggle-overlay
  check "--action toggle-overlay shows it again" wait_until 5 pixels_are "${line[@]}" "$cyan"

  as_user SWAYSOCK="$swaysock" swaymsg '[class="pinmark"] fullscreen enable' >/dev/null
  check "the crosshair stays above a fullscreen window" \
    wait_until 5 bash -c 'as_user SWAYSOCK="$1" swaymsg -t get_tree | grep -q "\"fullscreen_mode\": 1" &&
      pixels_are "${@:2}"' _ "$swaysock" "${line[@]}" "$cyan" "${outline[@]}" "0 0 0"

  if command -v xdotool >/dev/null; then
    as_user DISPLAY="$display" xdotool key F3
    check "F3 (XInput2 raw keys under XWayland) hides the crosshair" \
      wait_until 5 bash -c '! pixels_are "$@"' _ "${line[@]}" "$cyan"
    as_user DISPLAY="$display" xdotool key F3
    check "F3 shows it again" wait_until 5 pixels_are "${line[@]}" "$cyan"
  fi

  check "a second start ends at once with status 0" as_user "${on_both[@]}" timeout 10 "$pinmark"
  check "--action next-preset steps the preset" \
    as_user "${on_both[@]}" timeout 10 "$pinmark" --action next-preset
  check "... saves it" wait_until 5 saved_preset "Precision Dot (Red)"
  check "... and redraws the overlay" wait_until 5 bash -c '! pixels_are "$@"' _ "${line[@]}" "$cyan"
  check "SIGTERM ends the program with status 0" stop_pinmark

  if command -v xdotool >/dev/null; then
    # With the portal's shortcuts bound the raw keys stand down, so that a key the desktop
    # also delivers does not act twice.
    write_config
    start_pinmark "$work/portal-both.log" "${on_both[@]}" DBUS_SESSION_BUS_ADDRESS="$bus"
    wait_until 20 pixels_are "${line[@]}" "$cyan"
    check "with XWayland and the portal the hotkeys are bound through the portal" \
      wait_until 5 grep -q "hotkeys are bound through the GlobalShortcuts portal" "$work/portal-both.log"
    as_user DISPLAY="$display" xdotool key F3
    sleep 0.5
    check "... then F3 through XWayland does nothing by itself" pixels_are "${line[@]}" "$cyan"
    echo "activate toggle-overlay" >"$work/portal.fifo"
    check "... and the portal's toggle-overlay hides the crosshair, once" \
      wait_until 5 bash -c '! pixels_are "$@"' _ "${line[@]}" "$cyan"
    check "... SIGTERM ends it with status 0" stop_pinmark

    # A portal that declines leaves the raw keys at work.
    write_config
    echo decline >"$work/portal.fifo"
    start_pinmark "$work/declined.log" "${on_both[@]}" DBUS_SESSION_BUS_ADDRESS="$bus"
    wait_until 20 pixels_are "${line[@]}" "$cyan"
    check "a portal that declines is named in the log" \
      wait_until 5 grep -q "no global shortcuts through the desktop portal (the user declined)" \
      "$work/declined.log"
    as_user DISPLAY="$display" xdotool key F3
    check "... and F3 through XWayland still hides the crosshair" \
      wait_until 5 bash -c '! pixels_are "$@"' _ "${line[@]}" "$cyan"
    check "... SIGTERM ends it with status 0" stop_pinmark
  fi

  # GNOME's way, asked for here: the X11 overlay window through XWayland.
  write_config
  start_pinmark "$work/x11.log" "${on_both[@]}" PINMARK_OVERLAY=x11
  check "PINMARK_OVERLAY=x11: the X11 overlay through XWayland shows the crosshair" \
    wait_until 20 pixels_are "${line[@]}" "$cyan" "${outline[@]}" "0 0 0"
  check "... and the log says so" grep -q "the overlay is an X11 window" "$work/x11.log"
  check "... SIGTERM ends it with status 0" stop_pinmark
else
  echo "# Xwayland is not installed: the checks with the editor window are left out"
fi

# --- Without XWayland: the overlay, the portal's shortcuts, the Wayland editor window -----------

write_config
start_pinmark "$work/alone.log" "${on_wayland[@]}" WAYLAND_DEBUG=1 DBUS_SESSION_BUS_ADDRESS="$bus"
check "without DISPLAY the crosshair appears over the background, exact" \
  wait_until 20 pixels_are "${line[@]}" "$cyan" "${outline[@]}" "0 0 0" "${clear[@]}" "0 0 255"
# The editor is a Wayland window of its own there (floating and without a border by the
# configuration above: centred, (160, 50) to (1120, 670), clear of the crosshair's pixels).
editor_shown() {
  as_user SWAYSOCK="$swaysock" swaymsg -t get_tree 2>/dev/null | grep -q '"app_id": "pinmark"'
}
export -f editor_shown
export swaysock
check "without XWayland the editor is a Wayland window" wait_until 10 editor_shown

# What the compositor was asked for: the overlay layer (3), no anchor (centred), no keyboard,
# an input region with nothing added to it on both surfaces.
requested() { grep -q -- "$1" "$work/alone.log"; }
check "a layer surface in the overlay layer" requested 'get_layer_surface(.*, 3, "pinmark")'
check "... unanchored" requested 'zwlr_layer_surface_v1@[0-9]*\.set_anchor(0)'
check "... without keyboard interactivity" \
  requested 'zwlr_layer_surface_v1@[0-9]*\.set_keyboard_interactivity(0)'
region="$(sed -n 's/.*-> wl_compositor@[0-9]*\.create_region(new id \(wl_region@[0-9]*\)).*/\1/p' \
  "$work/alone.log" | head -n1)"
check "... an empty input region on both surfaces" bash -c \
  '[ -n "$1" ] && [ "$(grep -c "set_input_region($1)" "$2")" = 2 ] && ! grep -q "$1\.add(" "$2"' \
  _ "$region" "$work/alone.log"
check "... buffers with their scale set" requested 'wl_surface@[0-9]*\.set_buffer_scale(1)'
check "... ARGB8888 (format 0) shared memory" requested 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, 256, 256, 1024, 0)'

as_user "${on_wayland[@]}" "$pinmark" --action toggle-overlay
check "--action toggle-overlay hides it" wait_until 5 pixels_are "${line[@]}" "0 0 255"
as_user "${on_wayland[@]}" "$pinmark" --action toggle-overlay
check "... and shows it again" wait_until 5 pixels_are "${line[@]}" "$cyan"

check "the portal is asked for the three shortcuts with the hotkeys as preferred triggers" \
  wait_until 5 bash -c 'grep -q "bound show-editor F2" "$1" && grep -q "bound toggle-overlay F3" "$1" &&
    grep -q "bound next-preset F4" "$1"' _ "$work/portal.log"
check "... and the log says they are bound" \
  wait_until 5 grep -q "hotkeys are bound through the GlobalShortcuts portal" "$work/alone.log"
echo "activate toggle-overlay" >"$work/portal.fifo"
check "the portal's toggle-overlay hides the crosshair" wait_until 5 pixels_are "${line[@]}" "0 0 255"
echo "activate toggle-overlay" >"$work/portal.fifo"
check "... and shows it again" wait_until 5 pixels_are "${line[@]}" "$cyan"
echo "activate next-preset" >"$work/portal.fifo"
check "the portal's next-preset steps the preset and saves it" \
  wait_until 5 saved_preset "Precision Dot (Red)"
check "SIGTERM ends it with status 0" stop_pinmark

# The monitor setting names an output: the crosshair goes to its centre.
printf '{"monitor": "HEADLESS-2"}' >"$cfg"
[ -n "$user" ] && chown "$user:" "$cfg"
start_pinmark "$work/output.log" "${on_wayland[@]}" WAYLAND_DEBUG=1
check "\"monitor\": \"HEADLESS-2\" puts the crosshair at that output's centre" \
  wait_until 20 env output=HEADLESS-2 bash -c 'pixels_are "$@"' _ 400 286 "$cyan" 398 285 "0 0 0"
check "... and not on the other output" bash -c '! pixels_are 640 346 "$1" 638 345 "0 0 0"' _ "$cyan"
# A HiDPI output: at scale 2 the buffers say so, and the crosshair keeps its device pixels
# (unscaled it would be drawn twice as large, over the transparent pixel above its top line).
as_user SWAYSOCK="$swaysock" swaymsg output HEADLESS-2 scale 2 >/dev/null
check "at output scale 2 the buffers carry scale 2" \
  wait_until 5 grep -q 'wl_surface@[0-9]*\.set_buffer_scale(2)' "$work/output.log"
check "... and the crosshair keeps its pixels at the output's centre" \
  wait_until 5 env output=HEADLESS-2 bash -c 'pixels_are "$@"' _ 400 286 "$cyan" 398 285 "0 0 0" \
  400 282 "0 0 255"
as_user SWAYSOCK="$swaysock" swaymsg output HEADLESS-2 scale 1 >/dev/null
check "... SIGTERM ends it with status 0" stop_pinmark
# The editor window's frame: the golden frame's state (three own presets, "Night Ops" active;
# the offsets keep the crosshair off the window) and no pointer (the headless seat has none).
night='"color": "#ff8800", "outline": true, "centerDot": true, "innerOffset": 6, "outerShow": true,
  "outerOffset": 18, "outerHorizLength": 5, "outerVertLength": 5, "offsetX": 520, "offsetY": -200'
printf '{"activePreset": "Night Ops", "config": {%s},
  "customPresets": {"Night Ops": {%s}, "Custom 1": {}, "Custom 10": {}}}' "$night" "$night" >"$cfg"
[ -n "$user" ] && chown "$user:" "$cfg"
golden="$(cd "$(dirname "$0")/../../fixtures/editor" && pwd)/general_tab.png"
start_pinmark "$work/frame.log" "${on_wayland[@]}" DBUS_SESSION_BUS_ADDRESS="$bus"
wait_until 10 editor_shown
frame_is_golden() {
  as_user WAYLAND_DISPLAY="$wayland" grim -g "160,50 960x620" "$work/editor.png" 2>/dev/null &&
    last_seen="$(compare -metric AE "$work/editor.png" "$golden" null: 2>&1)" && [ "$last_seen" = 0 ]
}
if command -v compare >/dev/null; then
  check "the Wayland editor window's frame is the golden frame general_tab.png" \
    wait_until 10 frame_is_golden
fi
if command -v wtype >/dev/null; then
  # A virtual keyboard (the headless seat has none): Escape with nothing open hides the editor.
  # It waits a moment first: the window takes the new keyboard (and its keymap) only once the
  # seat has told it there is one.
  as_user WAYLAND_DISPLAY="$wayland" wtype -s 300 -k Escape
  check "Escape typed into the Wayland editor window hides it (keys through xkbcommon)" \
    wait_until 5 bash -c '! editor_shown'
  echo "activate show-editor" >"$work/portal.fifo"
  wait_until 5 editor_shown
fi
# A virtual mouse clicks the Center Dot switch: (903, 365) in the window, in a layout of the two
# outputs side by side (2080 x 720).
as_user WAYLAND_DISPLAY="$wayland" "$pointer_stand_in" click "$((160 + 903))" "$((50 + 365))" 2080 720
check "a click on the Wayland editor window's Center Dot switch turns it off and saves" \
  wait_until 5 grep -q '"centerDot": false' "$cfg"

if command -v wtype >/dev/null && command -v wl-copy >/dev/null; then
  # The clipboard both ways, in the colour field (880, 179): Ctrl+A, Ctrl+C puts its text on
  # the clipboard; another program's colour pasted with Ctrl+V then applies at its seventh
  # character.
  as_user WAYLAND_DISPLAY="$wayland" wl-copy "not a colour" >/dev/null 2>&1
  as_user WAYLAND_DISPLAY="$wayland" "$pointer_stand_in" click "$((160 + 880))" "$((50 + 179))" 2080 720
  as_user WAYLAND_DISPLAY="$wayland" wtype -s 300 -M ctrl a -m ctrl
  as_user WAYLAND_DISPLAY="$wayland" wtype -s 300 -M ctrl c -m ctrl
  check "Ctrl+A, Ctrl+C in the Wayland editor window put the field's text on the clipboard" \
    wait_until 5 bash -c '[ "$(as_user WAYLAND_DISPLAY="$1" timeout 5 wl-paste -n 2>/dev/null)" = "#FF8800" ]' \
    _ "$wayland"
  as_user WAYLAND_DISPLAY="$wayland" wl-copy "#00FF00" >/dev/null 2>&1
  as_user WAYLAND_DISPLAY="$wayland" wtype -s 300 -M ctrl a -m ctrl
  as_user WAYLAND_DISPLAY="$wayland" wtype -s 300 -M ctrl v -m ctrl
  check "... and Ctrl+V pastes another program's colour, which applies and saves" \
    wait_until 5 grep -qi '"color": "#00ff00"' "$cfg"
fi

echo "activate show-editor" >"$work/portal.fifo"
check "the portal's show-editor hides the editor window" \
  wait_until 5 bash -c '! editor_shown'
echo "activate show-editor" >"$work/portal.fifo"
check "... and shows it again" wait_until 5 editor_shown
check "... SIGTERM ends it with status 0" stop_pinmark

check "no Wayland errors in pinmark's logs" bash -c \
  '! cat "$1"/{both,portal-both,declined,x11,alone,output,frame}.log 2>/dev/null | grep -qi "\[Wayland\].*failed\|protocol error\|wl_display@1\.error"' _ "$work"

echo "e2e: $passed passed, $failed failed"
[ "$failed" = 0 ]
