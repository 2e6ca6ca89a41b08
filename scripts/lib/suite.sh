# Shared by the test entry points (sourced, not run): configure, build and test one CMake
# preset, count its results from CTest's JUnit report, time the phases, print summaries.
# Expects $root (the repository) to be set; uses bash associative arrays.

declare -A suite_passed=() suite_failed=() phase_seconds=() phase_began=()
phase_order=()

phase_start() {
  phase_began[$1]=$SECONDS
  printf '\n=== %s ===\n' "$1"
}

phase_end() {
  phase_seconds[$1]=$((SECONDS - ${phase_began[$1]}))
  phase_order+=("$1")
}

print_phase_times() {
  local p
  printf '\nPhase times:'
  for p in "${phase_order[@]}"; do
    printf ' %s %ss;' "$p" "${phase_seconds[$p]}"
  done
  printf '\n'
}

# count_junit FILE: prints "PASSED FAILED" from a CTest JUnit report. Tests that did not
# pass and were neither skipped nor disabled (failed, timed out, not run) count as failed.
count_junit() {
  local file="$1" tests skipped disabled passed
  [ -s "$file" ] || return 1
  tests="$(grep -o -m1 'tests="[0-9]*"' "$file" | head -n1 | tr -dc '0-9')"
  skipped="$(grep -o -m1 'skipped="[0-9]*"' "$file" | head -n1 | tr -dc '0-9')"
  disabled="$(grep -o -m1 'disabled="[0-9]*"' "$file" | head -n1 | tr -dc '0-9')"
  passed="$(grep -o 'status="run"' "$file" | wc -l)"
  [ -n "$tests" ] || return 1
  printf '%s %s\n' "$passed" "$((tests - passed - ${skipped:-0} - ${disabled:-0}))"
}

# run_suite NAME PRESET [RUNNER...]: configures, builds and tests the preset, ctest run
# through RUNNER when given (for example scripts/with-wine.sh). Records the counts under
# NAME; a failed configure or build counts as one failure (tests that did build still run).
# run_suite NAME PRESET --targets TEST...: the same for those test programs only (the ones the
# preset defines; none defined counts as no test run).
run_suite() {
  local name="$1" preset="$2"
  shift 2
  local runner=() wanted=() targets=()
  if [ "${1:-}" = --targets ]; then
    shift
    wanted=("$@")
  else
    runner=("$@")
  fi
  local bdir="$root/build/$preset"
  local junit="$bdir/ctest-junit.xml"
  local jobs="${PINMARK_JOBS:-2}"
  suite_passed[$name]=0
  suite_failed[$name]=0
  phase_start "$name"
  mkdir -p "$bdir"
  rm -f "$junit"
  if ! cmake --preset "$preset" >"$bdir/configure.log" 2>&1; then
    tail -n 60 "$bdir/configure.log"
    printf '%s: configure failed (log: %s)\n' "$name" "$bdir/configure.log"
    suite_failed[$name]=1
    phase_end "$name"
    return
  fi
  local build_args=() ctest_args=()
  if ((${#wanted[@]})); then
    local defined t
    defined="$(cmake --build "$bdir" --target help 2>/dev/null | sed -n 's/^\([^: ]*\): .*/\1/p')"
    for t in "${wanted[@]}"; do
      grep -qxF "$t" <<<"$defined" && targets+=("$t")
    done
    if ((${#targets[@]} == 0)); then
      printf '%s: none of %s is defined\n' "$name" "${wanted[*]}"
      phase_end "$name"
      return
    fi
    build_args=(--target "${targets[@]}")
    ctest_args=(-R "^($(IFS='|' && echo "${targets[*]}"))\$")
  fi
  # Keep building past a failure so that the tests that did build still run and report; the
  # failed build itself counts as one more failure.
  local build_failed=0
  if ! cmake --build "$bdir" -j"$jobs" "${build_args[@]}" -- -k 0; then
    printf '%s: build failed (counted as one failure)\n' "$name"
    build_failed=1
  fi
  local counts
  "${runner[@]}" ctest --test-dir "$bdir" --output-on-failure -j"$jobs" \
    --output-junit "$junit" "${ctest_args[@]}" || true
  if counts="$(count_junit "$junit")"; then
    suite_passed[$name]="${counts% *}"
    suite_failed[$name]="$((${counts#* } + build_failed))"
  else
    printf '%s: ctest wrote no results\n' "$name"
    suite_failed[$name]=1
  fi
  phase_end "$name"
}

print_summary() {
  printf '%s: %s passed, %s failed\n' "$1" "${suite_passed[$1]}" "${suite_failed[$1]}"
}

# suites_ok NAME...: true when every named suite ran tests and none failed.
suites_ok() {
  local n ok=0
  for n in "$@"; do
    if ((suite_failed[$n] > 0 || suite_passed[$n] == 0)); then
      ok=1
    fi
  done
  return "$ok"
}
