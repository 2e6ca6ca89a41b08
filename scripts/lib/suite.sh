# Shared by the test entry points (sourced, not run): configure, build and test one CMake
# preset, count its results from CTest's JUnit report, time the phases (wall clock and CPU),
# print summaries. Expects $root (the repository) to be set; uses bash associative arrays.
#
# Environment: PINMARK_PHASE_LOG, when set, receives one line "NAME WALL_S CPU_S" per finished
# phase (a parent script shares it with the scripts it runs, to print every stage at its end).

declare -A suite_passed=() suite_failed=() phase_seconds=() phase_began=() phase_cpu=()
declare -A phase_cpu_began=()
phase_order=()

# cpu_seconds [PID]: CPU seconds (user and system) used so far by the programs this shell (or the
# shell PID) ran and waited for, with everything they waited for in turn.
cpu_seconds() {
  local stat fields ticks
  stat="$(cat "/proc/${1:-$$}/stat" 2>/dev/null)" || {
    echo 0
    return
  }
  read -r -a fields <<<"${stat##*) }"
  ticks="$(getconf CLK_TCK 2>/dev/null || echo 100)"
  # After the command name: state is field 0, cutime and cstime are fields 13 and 14.
  echo $(((fields[13] + fields[14]) / ticks))
}

# use_ccache: builds go through ccache when it is installed and no launcher is set yet. The
# cache lives in build/ccache unless CCACHE_DIR names another.
use_ccache() {
  command -v ccache >/dev/null || return 0
  [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] || return 0
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_DIR="${CCACHE_DIR:-$root/build/ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
}

phase_start() {
  phase_began[$1]=$SECONDS
  phase_cpu_began[$1]="$(cpu_seconds)"
  printf '\n=== %s ===\n' "$1"
}

phase_end() {
  phase_seconds[$1]=$((SECONDS - ${phase_began[$1]}))
  phase_cpu[$1]=$(($(cpu_seconds) - ${phase_cpu_began[$1]}))
  phase_order+=("$1")
  if [ -n "${PINMARK_PHASE_LOG:-}" ]; then
    printf '%s %s %s\n' "$1" "${phase_seconds[$1]}" "${phase_cpu[$1]}" >>"$PINMARK_PHASE_LOG"
  fi
}

# phase_spawn NAME LOG CMD...: runs CMD in the background as the phase NAME, its output going to
# LOG; phase_join NAME waits for it, prints LOG and ends the phase, and is false when CMD
# failed. The phase's CPU is what CMD used; the shell counts it in whichever phase is running when
# CMD ends, too.
declare -A phase_pid=() phase_log=()
phase_spawn() {
  local name="$1" log="$2"
  shift 2
  phase_began[$name]=$SECONDS
  phase_log[$name]="$log"
  (
    status=0
    "$@" || status=$?
    cpu_seconds "$BASHPID" >"$log.cpu"
    exit "$status"
  ) >"$log" 2>&1 </dev/null &
  phase_pid[$name]=$!
}

phase_join() {
  local name="$1" status=0 cpu
  wait "${phase_pid[$name]}" || status=$?
  printf '\n=== %s (run in the background) ===\n' "$name"
  cat "${phase_log[$name]}"
  cpu="$(cat "${phase_log[$name]}.cpu" 2>/dev/null || echo 0)"
  rm -f "${phase_log[$name]}.cpu"
  phase_cpu_began[$name]=$(($(cpu_seconds) - cpu))
  phase_end "$name"
  return "$status"
}

print_phase_times() {
  local p
  printf '\nPhase times (wall clock, CPU of what the phase ran):\n'
  for p in "${phase_order[@]}"; do
    printf '  %-12s %6s s wall %7s s CPU\n' "$p" "${phase_seconds[$p]}" "${phase_cpu[$p]}"
  done
}

# print_phase_log FILE: the phases a PINMARK_PHASE_LOG file recorded, in the same form.
print_phase_log() {
  local name wall cpu
  printf '\nStage times (wall clock, CPU of what the stage ran):\n'
  while read -r name wall cpu; do
    printf '  %-12s %6s s wall %7s s CPU\n' "$name" "$wall" "$cpu"
  done <"$1"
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
  if [ "${1:-}" = --targets ]; then
    build_suite "$name" "$preset" "$@" && run_ctest "$name"
  else
    build_suite "$name" "$preset" && run_ctest "$name" "$@"
  fi
  count_suite "$name"
}

# The halves of run_suite, for a caller that runs a suite's tests beside other work:
#   build_suite NAME PRESET [--targets TEST...]   starts the phase NAME, configures and builds;
#                                                 false when there is nothing to test
#   run_ctest NAME [RUNNER...]                    runs the tests (writes the JUnit report only,
#                                                 so it may run in a background job)
#   count_suite NAME                              counts the report and ends the phase
declare -A suite_dir=() suite_build_failed=() suite_ctest_args=() suite_counted=()
build_suite() {
  local name="$1" preset="$2"
  shift 2
  local wanted=() targets=()
  if [ "${1:-}" = --targets ]; then
    shift
    wanted=("$@")
  fi
  local bdir="$root/build/$preset"
  local jobs="${PINMARK_JOBS:-2}"
  suite_dir[$name]="$bdir"
  suite_passed[$name]=0
  suite_failed[$name]=0
  suite_build_failed[$name]=0
  suite_ctest_args[$name]=""
  suite_counted[$name]=0
  phase_start "$name"
  mkdir -p "$bdir"
  rm -f "$bdir/ctest-junit.xml"
  if ! cmake --preset "$preset" >"$bdir/configure.log" 2>&1; then
    tail -n 60 "$bdir/configure.log"
    printf '%s: configure failed (log: %s)\n' "$name" "$bdir/configure.log"
    suite_failed[$name]=1
    suite_counted[$name]=1
    phase_end "$name"
    return 1
  fi
  local build_args=()
  if ((${#wanted[@]})); then
    local defined t
    defined="$(cmake --build "$bdir" --target help 2>/dev/null | sed -n 's/^\([^: ]*\): .*/\1/p')"
    for t in "${wanted[@]}"; do
      grep -qxF "$t" <<<"$defined" && targets+=("$t")
    done
    if ((${#targets[@]} == 0)); then
      printf '%s: none of %s is defined\n' "$name" "${wanted[*]}"
      suite_counted[$name]=1
      phase_end "$name"
      return 1
    fi
    build_args=(--target "${targets[@]}")
    # A program registered in shards runs as NAME-1, NAME-2, ... (pinmark_test SHARDS).
    suite_ctest_args[$name]="^($(IFS='|' && echo "${targets[*]}"))(-[0-9]+)?\$"
  fi
  # Keep building past a failure so that the tests that did build still run and report; the
  # failed build itself counts as one more failure.
  if ! cmake --build "$bdir" -j"$jobs" "${build_args[@]}" -- -k 0; then
    printf '%s: build failed (counted as one failure)\n' "$name"
    suite_build_failed[$name]=1
  fi
  return 0
}

run_ctest() {
  local name="$1"
  shift
  local bdir="${suite_dir[$name]}" filter=()
  [ -z "${suite_ctest_args[$name]}" ] || filter=(-R "${suite_ctest_args[$name]}")
  "$@" ctest --test-dir "$bdir" --output-on-failure -j"${PINMARK_JOBS:-2}" \
    --output-junit "$bdir/ctest-junit.xml" "${filter[@]}" || true
}

count_suite() {
  local name="$1" counts
  ((suite_counted[$name] == 0)) || return 0
  suite_counted[$name]=1
  if counts="$(count_junit "${suite_dir[$name]}/ctest-junit.xml")"; then
    suite_passed[$name]="${counts% *}"
    suite_failed[$name]="$((${counts#* } + ${suite_build_failed[$name]}))"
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
