#!/bin/sh
# Rewrites tests/fixtures/ui/gallery.png, the interface toolkit's review sheet, from the current
# code, and writes a picture of what changed (differing pixels in red over the old sheet).
# Run only when a change to the toolkit's pictures is intended, then look at both pictures
# before committing. Usage: scripts/regen_ui_golden.sh [build-dir]   (default build/linux)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/linux"}
out="$build/ui-golden"
[ -f "$build/CMakeCache.txt" ] || cmake --preset linux -B "$build"
cmake --build "$build" -j2 --target test_ui
mkdir -p "$out"
rm -f "$out/gallery_actual.png" "$out/gallery_diff.png"
# The comparison against the old golden leaves the visual diff in $out (if anything changed).
PINMARK_GOLDEN_OUT="$out" "$build/tests/test_ui" --gtest_filter='GallerySheet.*' >/dev/null || true
PINMARK_REGEN_GOLDEN=1 "$build/tests/test_ui" --gtest_filter='GallerySheet.*'
"$build/tests/test_ui" --gtest_filter='GallerySheet.*'
echo "golden picture: $root/tests/fixtures/ui/gallery.png"
if [ -f "$out/gallery_diff.png" ]; then
  echo "what changed:   $out/gallery_diff.png"
else
  echo "no pixel changed"
fi
