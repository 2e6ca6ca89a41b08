#!/usr/bin/env bash
# Installs everything, then builds and tests Pinmark twice: natively (preset linux) and as the
# Windows cross-build (preset windows) with its tests run under Wine. Ends with one summary
# line per suite, counted by CTest:
#   linux: N passed, M failed
#   windows: N passed, M failed
# and exits non-zero if a test failed, a build failed (counted as one failure) or a suite ran
# no test. Builds go through ccache when it is installed (cache in build/ccache).
#
# Environment: PINMARK_SKIP_DEPS=1 skips the package and library installers;
# PINMARK_SUMMARY_FILE, when set, also receives the two summary lines.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# shellcheck source=scripts/lib/suite.sh
source "$root/scripts/lib/suite.sh"
use_ccache

if [ "${PINMARK_SKIP_DEPS:-0}" != 1 ]; then
  phase_start deps
  bash scripts/install-native-deps.sh
  bash scripts/install-windows-deps.sh
  phase_end deps
fi

run_suite linux linux
run_suite windows windows scripts/with-wine.sh

print_phase_times
print_summary linux
print_summary windows
if [ -n "${PINMARK_SUMMARY_FILE:-}" ]; then
  { print_summary linux && print_summary windows; } >"$PINMARK_SUMMARY_FILE"
fi
suites_ok linux windows
