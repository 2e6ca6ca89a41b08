# Sourced by the end-to-end scripts, which start with passed=0 and failed=0.
#
# check NAME COMMAND...: runs the command, counts it in passed or failed and reports
# "ok - NAME" or "not ok - NAME", the latter with what the command last saw when it set
# last_seen (named by last_seen_label, default "last seen").
check() {
  local name="$1"
  shift
  last_seen=""
  if "$@"; then
    echo "ok - $name"
    passed=$((passed + 1))
  else
    echo "not ok - $name${last_seen:+ (${last_seen_label:-last seen}: $last_seen)}"
    failed=$((failed + 1))
  fi
}

# wait_until SECONDS COMMAND...: polls the command until it succeeds, polls_per_second times a
# second (default 20); fails after SECONDS.
wait_until() {
  local rate="${polls_per_second:-20}"
  local limit=$(($1 * rate))
  # The pause is worked out once per rate, so that timed waits do not pay for it.
  if [ "${e2e_pause_rate:-}" != "$rate" ]; then
    e2e_pause="$(awk -v r="$rate" 'BEGIN { printf "%.3f", 1 / r }')"
    e2e_pause_rate="$rate"
  fi
  shift
  for _ in $(seq 1 "$limit"); do
    "$@" && return 0
    sleep "$e2e_pause"
  done
  return 1
}
