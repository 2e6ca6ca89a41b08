#!/usr/bin/env bash
# Builds pinmark.exe (windows preset) and makes the zip a Windows user downloads:
#   pinmark/pinmark.exe        the program (static: needs no DLL beside it)
#   pinmark/assets/            font (with its licence OFL.txt), crosshair images, icon
#   pinmark/licenses/          the licences of the libraries linked into pinmark.exe
# Output: build/windows/pinmark-windows-x64.zip (its path is printed).
#
# Environment: PINMARK_SKIP_DEPS=1 skips the package and library installers.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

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
mkdir -p "$dest/licenses"
cp "$bdir/pinmark/pinmark.exe" "$dest/"
cp -R "$root/assets" "$dest/assets"

# Debian's copyright files of what is linked statically: FreeType, zlib, libspng, the MinGW-w64
# runtime (winpthreads) and GCC's runtime libraries.
declare -A licences=(
  [freetype]=libfreetype6 [zlib]=zlib1g [libspng]=libspng0
  [mingw-w64-runtime]=mingw-w64-x86-64-dev [gcc-runtime]=gcc-mingw-w64-base
)
for name in "${!licences[@]}"; do
  src="/usr/share/doc/${licences[$name]}/copyright"
  [ -f "$src" ] || die "licence text $src is missing (package ${licences[$name]})"
  cp "$src" "$dest/licenses/$name.txt"
done
cp "$root/assets/OFL.txt" "$dest/licenses/Raleway-OFL.txt"

zip_file="$bdir/pinmark-windows-x64.zip"
rm -f "$zip_file"
(cd "$stage" && python3 -m zipfile -c "$zip_file" pinmark)
log "package: $zip_file"
echo "$zip_file"
