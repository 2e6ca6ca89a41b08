#!/usr/bin/env bash
# The installer's round trip under Wine, in the X display and Wine prefix that
# scripts/with-wine.sh provides: pinmark-setup.exe is built from the program directory, installs
# silently into the user's %LOCALAPPDATA%\Programs\Pinmark with the "start with Windows" entry,
# the installed program starts and quits through the probe (saving its settings), and the silent
# uninstall leaves nothing behind but config.json; a second round installs over the kept
# settings without the entry and uninstalls with /REMOVESETTINGS, leaving nothing. An uninstall
# and an install while the program runs close it first.
#
# Usage: installer_e2e.sh PROGRAM_DIR PROBE_EXE
# Prints "ok - ..." or "not ok - ..." per check and ends with "installer: N passed, M failed".
set -uo pipefail

# shellcheck source=scripts/lib/wine-pids.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine-pids.sh"

program_dir="${1:?program directory}"
probe="${2:?probe exe}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=scripts/lib/windows-package.sh
source "$root/scripts/lib/windows-package.sh"
[ -n "${DISPLAY:-}" ] || {
  echo "installer: no DISPLAY (run through scripts/with-wine.sh)"
  exit 1
}

work="$(mktemp -d "${TMPDIR:-/tmp}/pinmark-installer.XXXXXX")"
pid=""
passed=0
failed=0
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pinmark'

cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    wine "$probe" quit >/dev/null 2>&1
    sleep 1
    kill "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/e2e_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_checks.sh"
polls_per_second=10
finish() {
  echo "installer: $passed passed, $failed failed"
  ((failed == 0))
  exit
}

# reg_value KEY NAME: the value's data as `wine reg query` prints it, or nothing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
no_reg_value() { [ -z "$(reg_value "$1" "$2")" ]; }
no_reg_key() { ! wine reg query "$1" >/dev/null 2>&1; }

# --- Build and install ----------------------------------------------------------------------

setup="$work/pinmark-setup.exe"
if ! stage_windows_program "$program_dir" "$work/stage" ||
  ! build_windows_installer "$work/stage" "$setup"; then
  check "pinmark-setup.exe is built" false
  finish
fi

local_app="$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')"
install_win="$local_app\\Programs\\Pinmark"
install_dir="$(winepath -u "$install_win" 2>/dev/null)"
install_dir="${install_dir%/}"
menu_win="$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs"
shortcut="$(winepath -u "$menu_win" 2>/dev/null)"
shortcut="${shortcut%/}/Pinmark.lnk"
if [ -z "$local_app" ] || [ -z "$install_dir" ] || [ "$install_dir" = / ]; then
  check "the user's folders are known" false
  finish
fi
rm -rf "$install_dir"

# A silent setup returns when it is done.
wine "$setup" /S /STARTWITHWINDOWS >/dev/null 2>&1 </dev/null
check "silent install puts the program into %LOCALAPPDATA%\\Programs\\Pinmark" \
  test -f "$install_dir/pinmark.exe" -a -f "$install_dir/assets/Raleway.ttf" -a \
  -f "$install_dir/licenses/zlib.txt" -a -f "$install_dir/uninstall.exe"
check "the Start-menu shortcut is made" test -f "$shortcut"
check "the start-with-Windows entry starts the installed program in the tray" \
  test "$(reg_value "$run_key" Pinmark)" = "\"$install_win\\pinmark.exe\" --tray"
check "the uninstaller is listed in the user's installed apps" \
  test "$(reg_value "$uninstall_key" UninstallString)" = "\"$install_win\\uninstall.exe\""
check "the listing names the version" \
  test "$(reg_value "$uninstall_key" DisplayVersion)" = "$(pinmark_version)"

# start_installed: starts the installed program through the probe and sets pid; fails while
# another instance runs (a second start only wakes the first one and ends).
start_installed() {
  wine_pid 'pinmark\.exe' >/dev/null && return 1
  (cd "$install_dir" && wine "$probe" start 'pinmark.exe' >"$work/start.txt" 2>/dev/null)
  pid="$(wine_pid 'pinmark\.exe' || true)"
  [ -n "$pid" ]
}
gone() { ! kill -0 "$1" 2>/dev/null; }

# --- Start and quit -------------------------------------------------------------------------

check "the installed program starts" start_installed
wine "$probe" quit >/dev/null 2>&1
check "it quits through the tray's Quit" wait_until 30 gone "$pid"
pid=""
check "it saved its settings beside itself" test -f "$install_dir/config.json"

# --- Uninstall while the program runs, keeping the settings -------------------------------

left() { (cd "$install_dir" 2>/dev/null && find . -mindepth 1 | sort | tr '\n' ' '); }
check "the installed program starts again" start_installed
running="$pid"
# The uninstaller runs from a copy in the temporary folder: wait for its work to show.
wine "$install_dir/uninstall.exe" /S >/dev/null 2>&1 </dev/null
check "the uninstaller closes the running program" wait_until 30 gone "$running"
pid=""
only_settings() { [ "$(left)" = "./config.json " ]; }
check "silent uninstall leaves nothing but the settings" wait_until 30 only_settings
echo "# left behind: $(left)"
check "the shortcut is gone" test ! -e "$shortcut"
check "the start-with-Windows entry is gone" wait_until 10 no_reg_value "$run_key" Pinmark
check "the installed-apps entry is gone" wait_until 10 no_reg_key "$uninstall_key"

# --- Again, over the kept settings, then removing them --------------------------------------

cp "$install_dir/config.json" "$work/kept.json"
wine "$setup" /S >/dev/null 2>&1 </dev/null
check "a reinstall keeps the settings" cmp -s "$install_dir/config.json" "$work/kept.json"
check "without /STARTWITHWINDOWS no entry is written" no_reg_value "$run_key" Pinmark
check "the reinstalled program starts" start_installed
running="$pid"
wine "$setup" /S >/dev/null 2>&1 </dev/null
check "an install over the running program closes it first" wait_until 10 gone "$running"
pid=""
check "and puts the program in place" test -f "$install_dir/pinmark.exe"
wine "$install_dir/uninstall.exe" /S /REMOVESETTINGS >/dev/null 2>&1 </dev/null
check "uninstall with /REMOVESETTINGS leaves nothing" wait_until 30 test ! -e "$install_dir"
finish
