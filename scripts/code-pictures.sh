#!/bin/sh
# Redraws docs/codes/: for each game-code vector that is a cross, the game's geometry at 1080
# lines (drawn by test_codes from the code's values) beside Pinmark's rendering of the
# imported crosshair (pinmark-cli code import, then pinmark-cli render), both 64x64 on a grey
# backdrop, plus sheet.png: every pair enlarged eight times (needs ImageMagick's montage).
# Usage: scripts/code-pictures.sh [BUILD_DIR]   (default build/linux, already built)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/linux}
out=$root/docs/codes
cli=$build/tools/cli/pinmark-cli
mkdir -p "$out"

PINMARK_CODE_PICTURES_DIR=$out "$build/tests/codes/test_codes" --gtest_filter='GameGeometry.*' \
  >/dev/null

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
pairs=""
while read -r name code; do
  "$cli" code import "$code" >"$tmp" 2>/dev/null
  "$cli" render --settings "$tmp" --size 64x64 --background '#404040' -o "$out/$name-pinmark.png"
  pairs="$pairs $out/$name-game.png $out/$name-pinmark.png"
done <<'VECTORS'
cs-legacy-1 CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkG
cs-legacy-2 CSGO-LibdP-VCVEd-ESayK-rSivi-2UBtG
cs-legacy-3 CSGO-WsnnD-eHaMw-QNDf9-oxuDh-ydOUD
cs-legacy-4 CSGO-rUuMj-MY8W3-85qXc-xVDi5-L9ksF
cs-current-1 CSvbPubOq37zTGqtsPTP5QTrp5CB4xFXiKRLfzJsm49ZRe
valorant-1 0;P;c;1;o;1;d;1;0l;4;0o;2;0a;1;0f;0;1b;0
valorant-2 0;s;1;P;c;8;u;50C878FF;h;0;b;1;f;0;0l;3;0v;2;0o;0;0a;1;0f;0;1t;0;1l;0;1o;0;1a;1;1m;0;1f;0
valorant-3 0
VECTORS

if command -v montage >/dev/null 2>&1; then
  # shellcheck disable=SC2086
  montage $pairs -filter point -resize 800% -tile 2x -geometry +8+8 -background '#202020' \
    "$out/sheet.png"
fi
