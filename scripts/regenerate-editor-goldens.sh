#!/bin/sh
# Rewrites the editor's golden frames (tests/fixtures/editor/*.png) from the current code, and
# writes, for every frame that changed, the new frame and a picture of what changed (differing
# pixels in red over a dimmed copy of the old frame). Run only when a change to the editor's
# pictures is intended; look at the pictures before committing.
# Usage: scripts/regenerate-editor-goldens.sh [build-dir]   (default build/linux)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/linux"}
out="$build/editor-golden"
filter='*Golden*:*Picture*'  # every test that compares with a committed picture
[ -f "$build/CMakeCache.txt" ] || cmake --preset linux -B "$build"
cmake --build "$build" -j2 --target test_editor
mkdir -p "$out"
rm -f "$out"/*_actual.png "$out"/*_diff.png
# The comparison against the old goldens leaves the changed frames and their diffs in $out.
PINMARK_GOLDEN_OUT="$out" "$build/tests/editor/test_editor" --gtest_filter="$filter" >/dev/null || true
PINMARK_REGEN_GOLDEN=1 "$build/tests/editor/test_editor" --gtest_filter="$filter" >/dev/null
"$build/tests/editor/test_editor" --gtest_filter="$filter"
echo "golden frames: $root/tests/fixtures/editor/"
changed=$(ls "$out"/*_diff.png 2>/dev/null || true)
if [ -n "$changed" ]; then
  echo "what changed:"
  for f in $changed; do echo "  $f"; done
else
  echo "no pixel changed"
fi
