#!/bin/sh
# Rewrites tests/fixtures/render/golden/composite_sheet.png from the current renderer. Run only
# when a change to the crosshair pictures is intended, then look at the new picture before
# committing it. Usage: scripts/regen_render_golden.sh [build-dir]   (default build/linux)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/linux"}
[ -f "$build/CMakeCache.txt" ] || cmake --preset linux -B "$build"
cmake --build "$build" -j2 --target test_render
PINMARK_REGEN_GOLDEN=1 "$build/tests/render/test_render" --gtest_filter='GoldenSheet.*'
"$build/tests/render/test_render" --gtest_filter='GoldenSheet.*'
echo "golden picture: $root/tests/fixtures/render/golden/composite_sheet.png"
