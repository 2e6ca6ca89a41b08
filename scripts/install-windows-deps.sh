#!/usr/bin/env bash
# Installs what the Windows cross-build needs: the MinGW-w64 toolchain, LLVM's linker, Wine, Xvfb
# and NSIS from Debian packages, then zlib, libspng, FreeType, HarfBuzz, FriBidi and GoogleTest
# cross-compiled as static libraries from Debian's (patched) source packages into
# build/deps-windows/prefix.
#
# Idempotent and quick when nothing changed: each library has a stamp file naming its
# version and build recipe, and is rebuilt only when that stamp is missing.
# Environment: PINMARK_WIN_DEPS_DIR overrides build/deps-windows; PINMARK_WIN_DEPS_FORCE=1
# rebuilds every library.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps_dir="${PINMARK_WIN_DEPS_DIR:-$root/build/deps-windows}"
prefix="$deps_dir/prefix"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs="${PINMARK_JOBS:-2}"

# Bump when a build recipe below changes, so existing prefixes are rebuilt.
recipe=3

log() { printf '[install-windows-deps] %s\n' "$*" >&2; }
die() {
  log "error: $*"
  exit 1
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || die "not root and sudo is missing: cannot install packages"
  as_root=(sudo)
fi

# --- Debian packages ------------------------------------------------------------------------

# lld: the Windows programs are linked with LLVM's linker (see cmake/PinmarkCompile.cmake).
packages=(
  wine64 wine xvfb x11-utils xdotool g++-mingw-w64-x86-64-posix lld dpkg-dev
  googletest cmake ninja-build ca-certificates imagemagick nsis
)

apt_updated=0
apt_update() {
  if [ "$apt_updated" -eq 0 ]; then
    log "apt-get update"
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt_updated=1
  fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  apt_update
  log "installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# --- Which libraries need building ----------------------------------------------------------

mkdir -p "$deps_dir/stamps" "$deps_dir/src" "$deps_dir/build" "$prefix"
stamp_of() { printf '%s/stamps/%s.r%s' "$deps_dir" "$1" "$recipe"; }
needs_build() {
  [ "${PINMARK_WIN_DEPS_FORCE:-0}" = 1 ] || [ ! -f "$(stamp_of "$1")" ]
}

todo=()
for lib in zlib libspng freetype textlibs googletest; do
  needs_build "$lib" && todo+=("$lib")
done
if ((${#todo[@]} == 0)); then
  log "all Windows libraries are up to date in $prefix"
  exit 0
fi
log "to build: ${todo[*]}"

# --- deb-src entries ------------------------------------------------------------------------

# Adds deb-src twins of the machine's Debian package sources (deb822 .sources files and
# classic one-line lists) unless some deb-src entry exists already.
ensure_deb_src() {
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
  local f
  for f in "${lists[@]}"; do
    [ -f "$f" ] || continue
    if grep -Eq '^[[:space:]]*deb-src[[:space:]]|^Types:.*deb-src' "$f"; then
      # Entries present; the package lists may still lack their sources.
      [ -n "$(apt-cache showsrc zlib 2>/dev/null | head -n1)" ] || apt_update
      return 0
    fi
  done

  local added=0 out
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case "$(basename "$f")" in pinmark-*) continue ;; esac
    grep -Eq '^URIs:.*debian' "$f" || continue
    out="/etc/apt/sources.list.d/pinmark-src-$(basename "$f")"
    sed -E 's/^Types:.*/Types: deb-src/' "$f" | "${as_root[@]}" tee "$out" >/dev/null
    log "added $out"
    added=1
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    case "$(basename "$f")" in pinmark-*) continue ;; esac
    grep -Eq '^[[:space:]]*deb[[:space:]].*debian' "$f" || continue
    out="/etc/apt/sources.list.d/pinmark-src-$(basename "$f" .list).list"
    grep -E '^[[:space:]]*deb[[:space:]].*debian' "$f" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' |
      "${as_root[@]}" tee "$out" >/dev/null
    log "added $out"
    added=1
  done
  ((added)) || die "no Debian package source found in /etc/apt to add deb-src entries for"
  apt_updated=0
  apt_update
}

# --- Source packages ------------------------------------------------------------------------

# fetch_source PKG [PREFERRED_VERSION]: unpacks the Debian-patched source tree of PKG into
# $deps_dir/src/PKG and prints its path. Tries the preferred version first, then every other
# version the sources offer (a mirror may list a version whose files are gone).
fetch_source() {
  local pkg="$1" preferred="${2:-}"
  local dir="$deps_dir/src/$pkg"
  rm -rf "$dir"
  mkdir -p "$dir"
  local versions=()
  [ -n "$preferred" ] && versions+=("$preferred")
  local v
  while read -r v; do
    [ "$v" = "$preferred" ] || versions+=("$v")
  done < <(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -urV)
  ((${#versions[@]})) || die "apt knows no source package $pkg (deb-src missing?)"
  for v in "${versions[@]}"; do
    log "fetching source $pkg=$v"
    if (cd "$dir" && apt-get source -qq "$pkg=$v" >"$dir/apt-source.log" 2>&1); then
      local tree
      tree="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1)"
      [ -n "$tree" ] || die "apt-get source $pkg=$v unpacked nothing"
      printf '%s\n' "$tree"
      return 0
    fi
    log "  $pkg=$v could not be fetched (see $dir/apt-source.log); trying the next version"
    find "$dir" -mindepth 1 -maxdepth 1 ! -name apt-source.log -exec rm -rf {} +
  done
  die "no version of source package $pkg could be fetched"
}

# Every function and object in a section of its own, so that linking pinmark.exe with
# --gc-sections drops the parts of these libraries it never calls.
section_flags="-ffunction-sections -fdata-sections"

# cross_configure SRC BUILD [CMAKE_ARGS...]: the libraries inside pinmark.exe are optimised for
# size (they decode a few small PNG files and rasterise glyphs once per size); GoogleTest passes
# -DCMAKE_BUILD_TYPE=Release after them.
cross_configure() {
  local src="$1" bld="$2"
  shift 2
  rm -rf "$bld"
  cmake -S "$src" -B "$bld" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DPINMARK_WIN_DEPS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_C_FLAGS="${section_flags}" -DCMAKE_CXX_FLAGS="${section_flags}" \
    "$@" >"$bld.configure.log" 2>&1 || {
    tail -n 40 "$bld.configure.log" >&2
    die "configure failed in $src (log: $bld.configure.log)"
  }
}

cross_build() {
  local bld="$1"
  shift
  cmake --build "$bld" -j"$jobs" "$@" >"$bld.build.log" 2>&1 || {
    tail -n 40 "$bld.build.log" >&2
    die "build failed in $bld (log: $bld.build.log)"
  }
}

# zlib from the source package pins its explicit paths so that the MinGW sysroot's DLL import
# library of zlib (pulled in by Wine) is never picked instead of the static one.
zlib_args=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")

build_zlib() {
  local src bld="$deps_dir/build/zlib"
  # The newest listed version's files were seen missing from the mirror; this one is there.
  src="$(fetch_source zlib 1:1.2.13.dfsg-1)"
  cross_configure "$src" "$bld" -DSKIP_INSTALL_LIBRARIES=ON -DSKIP_INSTALL_FILES=ON
  # The dfsg tarball lacks win32/ (resource file of the DLL): build the static library only.
  cross_build "$bld" --target zlibstatic
  install -d "$prefix/lib" "$prefix/include"
  install -m 644 "$bld/libzlibstatic.a" "$prefix/lib/libz.a"
  install -m 644 "$src/zlib.h" "$bld/zconf.h" "$prefix/include/"
}

build_libspng() {
  local src bld="$deps_dir/build/libspng"
  src="$(fetch_source libspng)"
  # Upstream's static-only branch sets the include directories of the shared target.
  sed -i -E 's/target_include_directories\(spng +PUBLIC/target_include_directories(spng_static PUBLIC/' \
    "$src/CMakeLists.txt"
  if grep -q 'if(SPNG_STATIC)' "$src/CMakeLists.txt" &&
    ! grep -q 'target_include_directories(spng_static' "$src/CMakeLists.txt"; then
    die "libspng's CMakeLists.txt changed shape; check its static build"
  fi
  cross_configure "$src" "$bld" -DSPNG_SHARED=OFF -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF "${zlib_args[@]}"
  cross_build "$bld"
  cross_build "$bld" --target install
  [ -f "$prefix/lib/libspng_static.a" ] || die "libspng did not install lib/libspng_static.a"
}

build_freetype() {
  local src bld="$deps_dir/build/freetype"
  src="$(fetch_source freetype)"
  # Only what Pinmark's TrueType text needs: the TrueType driver with its SFNT tables, the
  # auto-hinter and the anti-aliasing renderer. The other font formats and renderers would
  # only make pinmark.exe larger.
  cat >"$src/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  cross_configure "$src" "$bld" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON "${zlib_args[@]}"
  cross_build "$bld"
  cross_build "$bld" --target install
  [ -f "$prefix/lib/libfreetype.a" ] || die "freetype did not install lib/libfreetype.a"
}

# HarfBuzz (its one-file amalgamation, with FreeType) and FriBidi, compiled by our own small
# CMake project: far quicker than their own builds.
build_textlibs() {
  local hb fb bld="$deps_dir/build/textlibs"
  hb="$(fetch_source harfbuzz)"
  fb="$(fetch_source fribidi)"
  cross_configure "$root/cmake/deps" "$bld" -DHARFBUZZ_SOURCE="$hb" -DFRIBIDI_SOURCE="$fb"
  cross_build "$bld"
  cross_build "$bld" --target install
  [ -f "$prefix/lib/libharfbuzz.a" ] && [ -f "$prefix/lib/libfribidi.a" ] ||
    die "harfbuzz or fribidi did not install"
}

build_googletest() {
  local bld="$deps_dir/build/googletest"
  [ -f /usr/src/googletest/CMakeLists.txt ] || die "/usr/src/googletest missing (package googletest)"
  cross_configure /usr/src/googletest "$bld" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF \
    -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
  cross_build "$bld"
  cross_build "$bld" --target install
  [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] || die "googletest installed no CMake config"
}

for lib in "${todo[@]}"; do
  [ "$lib" = googletest ] || {
    ensure_deb_src
    break
  }
done

for lib in "${todo[@]}"; do
  start=$SECONDS
  rm -f "$(stamp_of "$lib")"
  "build_$lib"
  date -u +%FT%TZ >"$(stamp_of "$lib")"
  log "$lib built in $((SECONDS - start)) s"
done
log "Windows libraries ready in $prefix"
