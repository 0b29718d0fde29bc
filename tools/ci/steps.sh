# Sourced by .ci/run: its steps, timed, some of them in the background, and
# a table of every step's time printed when the run ends (passed or not), so
# that a change that slows CI shows in its own run.
#   ci_step NAME CMD...         runs CMD now; a failure ends the run
#   ci_background NAME CMD...   starts CMD in the background, its output in
#                               $CI_LOG_DIR/NAME.log; with CI_LOW=1 at the lowest
#                               priority (processor and disk), for what later
#                               steps need while the suites in front wait on
#                               clocks; with CI_AFTER="STEP..." once those
#                               background steps have ended
#   ci_wait NAME...             waits for those background steps; a failed one
#                               prints the end of its log and ends the run
# Steps in the background run beside the tests in front, so they may only
# make what no test in front looks at: the cache, folders of their own.

CI_START=$(date +%s)
CI_LOG_DIR=$(realpath -m "${QVX_LOG_DIR:-${QVX_BUILD_DIR:-build}/logs}")/ci
mkdir -p "$CI_LOG_DIR"
CI_ROWS=()
declare -A CI_PIDS=() CI_BEGAN=() CI_WHERE=()

ci_row() { # NAME WHERE BEGAN ENDED STATUS
  CI_ROWS+=("$(printf '%-22s %-10s %6d %6d  %s' "$1" "$2" $(($3 - CI_START)) $(($4 - $3)) "$5")")
}

ci_table() {
  local status=$? name
  # Whatever still runs in the background is ended with the run (a run that
  # failed in front).
  for name in "${!CI_PIDS[@]}"; do
    kill -- -"${CI_PIDS[$name]}" 2>/dev/null || kill "${CI_PIDS[$name]}" 2>/dev/null || true
    ci_row "$name" "${CI_WHERE[$name]}" "${CI_BEGAN[$name]}" "$(date +%s)" "stopped"
  done
  echo
  echo "== CI's steps (seconds from the start, and each step's own time)"
  printf '%-22s %-10s %6s %6s  %s\n' step where start time status
  printf '%s\n' "${CI_ROWS[@]}"
  echo "== the whole run: $(($(date +%s) - CI_START)) s, status $status"
  return "$status"
}
trap ci_table EXIT

ci_step() {
  local name=$1 began status=0
  shift
  began=$(date +%s)
  echo "== $name"
  "$@" || status=$?
  ci_row "$name" front "$began" "$(date +%s)" "$( ((status == 0)) && echo ok || echo "FAILED ($status)")"
  ((status == 0)) || { echo "FAIL: the step '$name' ended with status $status" >&2; exit 1; }
}

ci_background() {
  local name=$1
  shift
  local priority=()
  [ "${CI_LOW:-0}" = 1 ] && priority=(nice -n 19 ionice -c 3)
  CI_BEGAN[$name]=$(date +%s)
  CI_WHERE[$name]=$([ "${CI_LOW:-0}" = 1 ] && echo "background" || echo "beside")
  rm -f "$CI_LOG_DIR/$name.ended" "$CI_LOG_DIR/$name.ended.began" "$CI_LOG_DIR/$name.ended.status"
  local after=() step
  for step in ${CI_AFTER:-}; do after+=("$CI_LOG_DIR/$step.ended"); done
  # A process group of its own, so that the run's end can stop it whole. It
  # starts once the steps it comes after have written the time they ended
  # beside their logs, and writes its own when it ends.
  setsid "${priority[@]}" bash -c '
    ended=$1 low=$2 count=$3
    shift 3
    # A session of its own is a scheduling group of its own, which shares the
    # processor with the run'"'"'s as an equal whatever its processes'"'"' nice
    # values; the group itself is made the lowest too.
    [ "$low" = 1 ] && { echo 19 >/proc/self/autogroup; } 2>/dev/null
    for ((i = 0; i < count; i++)); do
      until [ -s "$1" ]; do sleep 1; done
      shift
    done
    date +%s >"$ended.began"
    status=0
    "$@" || status=$?
    echo "$status" >"$ended.status"
    date +%s >"$ended"
    exit "$status"' \
    ci-step "$CI_LOG_DIR/$name.ended" "${CI_LOW:-0}" "${#after[@]}" "${after[@]}" "$@" \
    >"$CI_LOG_DIR/$name.log" 2>&1 </dev/null &
  CI_PIDS[$name]=$!
  echo "== $name: started ($([ "${CI_LOW:-0}" = 1 ] && echo "low priority, ")log $CI_LOG_DIR/$name.log)"
}

ci_wait() {
  local name status
  for name in "$@"; do
    [ -n "${CI_PIDS[$name]:-}" ] || continue
    status=0
    wait "${CI_PIDS[$name]}" || status=$?
    # A step that ended long before may be reaped already, its status no
    # longer kept by the shell (wait says 127): it wrote its own.
    if ((status == 127)) && [ -s "$CI_LOG_DIR/$name.ended.status" ]; then
      status=$(cat "$CI_LOG_DIR/$name.ended.status")
    fi
    unset "CI_PIDS[$name]"
    ci_row "$name" "${CI_WHERE[$name]}" "$(cat "$CI_LOG_DIR/$name.ended.began" 2>/dev/null || echo "${CI_BEGAN[$name]}")" \
      "$(cat "$CI_LOG_DIR/$name.ended" 2>/dev/null || date +%s)" \
      "$( ((status == 0)) && echo ok || echo "FAILED ($status)")"
    if ((status != 0)); then
      echo "FAIL: the step '$name' ended with status $status; the end of its log:" >&2
      tail -n 80 "$CI_LOG_DIR/$name.log" >&2
      exit 1
    fi
    echo "== $name: done ($(tail -n 1 "$CI_LOG_DIR/$name.log"))"
  done
}
