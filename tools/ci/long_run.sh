#!/usr/bin/env bash
# An hour of the show, headless: 216,000 frames (an hour at 60 a second) and
# the exit sequence through intro-capture, with the resident memory sampled
# from /proc as it runs. The memory must stay flat: the largest resident size
# after the first CHECK frames may not exceed that of the first CHECK frames
# by more than a small margin (start-up allocates everything; the frames
# allocate nothing).
#   tools/ci/long_run.sh BUILD_DIR [FRAMES [CHECK]]   (216000 and 20000)
# BUILD_DIR holds intro-capture and data.qvx. Prints the figures.
set -euo pipefail
build_dir=$(cd "${1:?usage: long_run.sh BUILD_DIR [FRAMES [CHECK]]}" && pwd)
frames=${2:-216000}
check=${3:-20000}
margin_kb=512

run_dir=$(mktemp -d "${TMPDIR:-/tmp}/qvx-long-run-XXXXXX")
trap 'rm -rf "$run_dir"' EXIT
cp "$build_dir/data.qvx" "$run_dir/data.qvx"

# Resident size (VmRSS, KB) of a process, empty once it has gone.
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }

# The largest resident size seen while the process runs, sampled five times
# a second.
largest_rss() {
  local pid=$1 largest=0 now
  while kill -0 "$pid" 2>/dev/null; do
    now=$(rss_kb "$pid")
    [ -n "$now" ] && [ "$now" -gt "$largest" ] && largest=$now
    sleep 0.2
  done
  echo "$largest"
}

run() {
  local last=$1 started pid largest status
  started=$(date +%s)
  (cd "$run_dir" && exec "$build_dir/intro-capture" --escape-at "$last") 2>"$run_dir/errors" &
  pid=$!
  largest=$(largest_rss "$pid")
  status=0
  wait "$pid" || status=$?
  if [ "$status" != 0 ] || [ -s "$run_dir/errors" ]; then
    echo "long run: $last frames ended with status $status" >&2
    cat "$run_dir/errors" >&2
    exit 1
  fi
  RUN_RSS=$largest
  RUN_SECONDS=$(($(date +%s) - started))
}

run "$check"
short_rss=$RUN_RSS
echo "long run: $check frames and the exit: largest resident size $short_rss KB ($RUN_SECONDS s)"
run "$frames"
long_rss=$RUN_RSS
echo "long run: $frames frames and the exit: largest resident size $long_rss KB ($RUN_SECONDS s)"
if [ "$long_rss" -gt $((short_rss + margin_kb)) ]; then
  echo "long run: the memory grew by $((long_rss - short_rss)) KB" >&2
  exit 1
fi
echo "long run: memory flat (within $margin_kb KB)"
