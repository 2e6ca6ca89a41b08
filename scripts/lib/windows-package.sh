# shellcheck shell=bash
# What the Windows package and its installer are made of, shared by scripts/package-windows.sh
# and the installer's end-to-end test (tests/e2e/installer_e2e.sh). Source it; the functions
# print errors on standard error and return non-zero on failure.

# stage_windows_program PROGRAM_DIR DEST: DEST/pinmark.exe, DEST/assets/ (font with its licence,
# crosshair images, icon) and DEST/licenses/ (the licences of the libraries linked into
# pinmark.exe: Debian's copyright files of FreeType, zlib, libspng, the MinGW-w64 runtime and
# GCC's runtime libraries, and the font's OFL).
stage_windows_program() {
  local program_dir="$1" dest="$2" root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  mkdir -p "$dest/licenses" || return 1
  cp "$program_dir/pinmark.exe" "$dest/" || return 1
  cp -R "$root/assets" "$dest/assets" || return 1
  local -A licences=(
    [freetype]=libfreetype6 [zlib]=zlib1g [libspng]=libspng0
    [mingw-w64-runtime]=mingw-w64-x86-64-dev [gcc-runtime]=gcc-mingw-w64-base
  )
  local name src
  for name in "${!licences[@]}"; do
    src="/usr/share/doc/${licences[$name]}/copyright"
    if [ ! -f "$src" ]; then
      echo "licence text $src is missing (package ${licences[$name]})" >&2
      return 1
    fi
    cp "$src" "$dest/licenses/$name.txt" || return 1
  done
  cp "$root/assets/OFL.txt" "$dest/licenses/Raleway-OFL.txt"
}

# pinmark_version: the project's version from the top CMakeLists.txt (X.Y.Z).
pinmark_version() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  sed -n 's/^project(Pinmark VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"
}

# build_windows_installer STAGED_DIR OUTFILE: pinmark-setup.exe from a staged program directory
# with NSIS (Debian's nsis package, 64-bit stubs); the log goes to OUTFILE.log.
build_windows_installer() {
  local staged="$1" out="$2" root version
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  command -v makensis >/dev/null || {
    echo "makensis is missing (scripts/install-windows-deps.sh installs nsis)" >&2
    return 1
  }
  version="$(pinmark_version)"
  [ -n "$version" ] || {
    echo "no project version in CMakeLists.txt" >&2
    return 1
  }
  if ! makensis -V2 -DVERSION="$version" -DSOURCE_DIR="$staged" -DOUTFILE="$out" \
    "$root/installer/pinmark.nsi" >"$out.log" 2>&1; then
    tail -n 30 "$out.log" >&2
    return 1
  fi
  chmod +x "$out"
}
