#!/usr/bin/env bash
# Builds pinmark.exe (windows preset) and makes the zip a Windows user downloads:
#   pinmark/pinmark.exe        the program (static: needs no DLL beside it)
#   pinmark/assets/            font (with its licence OFL.txt), crosshair images, icon
#   pinmark/licenses/          the licences of the libraries linked into pinmark.exe
# and the installer pinmark-setup.exe (installer/pinmark.nsi, built with NSIS) of the same files.
# Output: build/windows/pinmark-windows-x64.zip and build/windows/pinmark-setup.exe (their paths
# are printed).
#
# Environment: PINMARK_SKIP_DEPS=1 skips the package and library installers.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# shellcheck source=scripts/lib/windows-package.sh
source "$root/scripts/lib/windows-package.sh"

log() { printf '[package-windows] %s\n' "$*" >&2; }
die() {
  log "error: $*"
  exit 1
}

if [ "${PINMARK_SKIP_DEPS:-0}" != 1 ]; then
  bash scripts/install-native-deps.sh
  bash scripts/install-windows-deps.sh
fi

bdir="$root/build/windows"
mkdir -p "$bdir"
log "building pinmark.exe (log: $bdir/package-build.log)"
{
  cmake --preset windows && cmake --build "$bdir" -j"${PINMARK_JOBS:-2}" --target pinmark
} >"$bdir/package-build.log" 2>&1 || {
  tail -n 40 "$bdir/package-build.log" >&2
  die "building pinmark.exe failed"
}

stage="$(mktemp -d "${TMPDIR:-/tmp}/pinmark-package.XXXXXX")"
trap 'rm -rf "$stage"' EXIT
dest="$stage/pinmark"
stage_windows_program "$bdir/pinmark" "$dest" || die "staging the program failed"

zip_file="$bdir/pinmark-windows-x64.zip"
rm -f "$zip_file"
(cd "$stage" && python3 -m zipfile -c "$zip_file" pinmark)
log "package: $zip_file"

setup_file="$bdir/pinmark-setup.exe"
log "building the installer (log: $setup_file.log)"
build_windows_installer "$dest" "$setup_file" || die "building pinmark-setup.exe failed"
log "installer: $setup_file"
echo "$zip_file"
echo "$setup_file"
