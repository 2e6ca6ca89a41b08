#!/usr/bin/env bash
# bench-report.sh: where Pinmark stands, in one command. Builds what it needs (the native
# benchmarks; pinmark.exe, pinmark-probe.exe and pinmark-baseline.exe for Windows), runs every
# benchmark under bench/ and the Wine measurements beside the minimal two-window program (start
# to first overlay frame, quit, memory with the editor shown, idle CPU with the editor shown
# and hidden), and prints one table: each figure, its goal and its ratio to that goal.
#
# Ratios of benchmarks are to the bare memory cost measured in the same run (CPU time, medians
# of repetitions); Wine figures are medians of alternating starts beside the baseline program.
#
# Environment: PINMARK_SKIP_DEPS=1 skips the installers; PINMARK_SKIP_WINE=1 measures the
# benchmarks only; PINMARK_BENCH_REPETITIONS (default 5); PINMARK_STARTS (alternating starts of
# each program, default 5); PINMARK_IDLE_SECONDS (each idle CPU window, default 30).
# Output: the table on standard output; raw results in build/bench-report/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# shellcheck source=scripts/lib/suite.sh
source "$root/scripts/lib/suite.sh"
use_ccache

out="$root/build/bench-report"
reps="${PINMARK_BENCH_REPETITIONS:-5}"
jobs="${PINMARK_JOBS:-2}"
log() { printf '[bench-report] %s\n' "$*" >&2; }
die() {
  log "error: $*"
  exit 1
}

if [ "${PINMARK_SKIP_DEPS:-0}" != 1 ]; then
  bash scripts/install-native-deps.sh
  [ "${PINMARK_SKIP_WINE:-0}" = 1 ] || bash scripts/install-windows-deps.sh
fi
rm -rf "$out"
mkdir -p "$out"

# --- Benchmarks ----------------------------------------------------------------------------

benches=()
for src in bench/*_bench.cpp; do
  name="$(basename "$src" .cpp)"
  benches+=("pinmark_bench_${name%_bench}")
done
log "building ${benches[*]} (log: $out/build-linux.log)"
{
  cmake --preset linux && cmake --build build/linux -j"$jobs" --target "${benches[@]}"
} >"$out/build-linux.log" 2>&1 || {
  tail -n 40 "$out/build-linux.log" >&2
  die "building the benchmarks failed"
}
# The server benchmark also measures the PostgreSQL store: a throwaway cluster on 127.0.0.1 (as in
# the server tests), unless PINMARK_BENCH_POSTGRES_URL names a database already.
pg_state=""
stop_postgres() {
  [ -z "$pg_state" ] || bash scripts/pg-test-cluster.sh stop "$pg_state" >/dev/null 2>&1 || true
  pg_state=""
}
trap stop_postgres EXIT
if [ -z "${PINMARK_BENCH_POSTGRES_URL:-}" ]; then
  pg_state="$out/postgres"
  if bash scripts/pg-test-cluster.sh start "$pg_state" >"$out/postgres.log" 2>&1; then
    export PINMARK_BENCH_POSTGRES_URL="$(cat "$pg_state/url")"
  else
    log "no PostgreSQL cluster (log: $out/postgres.log): its server benchmarks report an error"
    pg_state=""
  fi
fi
for b in "${benches[@]}"; do
  log "running $b"
  if ! "build/linux/bench/$b" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/$b.json" --benchmark_out_format=json >"$out/$b.txt" 2>&1 </dev/null; then
    log "$b failed (output: $out/$b.txt)"
  fi
done

stop_postgres

# --- Wine ----------------------------------------------------------------------------------

if [ "${PINMARK_SKIP_WINE:-0}" != 1 ]; then
  log "building pinmark.exe, pinmark-probe.exe, pinmark-baseline.exe (log: $out/build-windows.log)"
  {
    cmake --preset windows &&
      cmake --build build/windows -j"$jobs" --target pinmark pinmark-probe pinmark-baseline
  } >"$out/build-windows.log" 2>&1 || {
    tail -n 40 "$out/build-windows.log" >&2
    die "building the Windows programs failed"
  }
  log "measuring under Wine"
  scripts/with-wine.sh bash scripts/lib/wine-measure.sh "$root/build/windows" "$out/wine.txt" ||
    log "the Wine measurements failed (partial results: $out/wine.txt)"
fi

# --- Table ---------------------------------------------------------------------------------

size_line=""
if [ -f build/windows/pinmark/pinmark.exe ]; then
  size_line="$(stat -c %s build/windows/pinmark/pinmark.exe)"
fi
python3 scripts/lib/bench_table.py "$out" "$size_line"
