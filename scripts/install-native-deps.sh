#!/usr/bin/env bash
# Installs the Debian packages the native build, the tests and the benchmarks need.
# Idempotent: packages already present are not fetched again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev ccache
  libfreetype-dev libspng-dev zlib1g-dev libcurl4-openssl-dev libsodium-dev
  libgtest-dev libbenchmark-dev libcpp-httplib-dev libboost-dev
)
# Text in every script: shaping, bidi and the fallback font lookup; the fonts the shaped-text
# tests draw with (also read by the Windows tests under Wine).
packages+=(
  libharfbuzz-dev libfribidi-dev libfontconfig-dev
  fonts-dejavu-core fonts-wqy-microhei fonts-noto-color-emoji
)
# The native Linux program pinmark: Xlib with SHAPE, XFixes, RandR, XInput2 and MIT-SHM,
# xkbcommon, sd-bus (the tray); its end-to-end tests: Xvfb, a compositing manager, xdotool,
# ImageMagick's import, xwininfo, a D-Bus daemon and gdbus.
packages+=(
  libx11-dev libx11-xcb-dev libxext-dev libxfixes-dev libxrandr-dev libxi-dev
  libxkbcommon-dev libxkbcommon-x11-dev libsystemd-dev
  xvfb xcompmgr xdotool imagemagick x11-utils dbus-daemon libglib2.0-bin
)
# Its Wayland overlay: libwayland-client, wayland-scanner and wayland-protocols (the layer-shell
# XML is kept in the tree); the Wayland end-to-end test: sway headless with XWayland, grim,
# wtype (a virtual keyboard), wl-clipboard.
packages+=(libwayland-dev libwayland-bin wayland-protocols sway grim xwayland wtype wl-clipboard)
# pinmark-server: SQLite and libpq for its storage; the PostgreSQL server for its tests.
packages+=(libsqlite3-dev libpq-dev postgresql)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "[install-native-deps] installing ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
