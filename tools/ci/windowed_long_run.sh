#!/usr/bin/env bash
# The windowed program left running under a virtual X server (with openbox)
# for a while, then ended by Escape: it must still be running, answer the key
# with the exit sequence and end with status 0, having said nothing, and its
# resident memory may not grow after the first minute.
#   tools/ci/windowed_long_run.sh BUILD_DIR [SECONDS]
# BUILD_DIR holds intro-windowed and data.qvx; SECONDS defaults to 300.
source "$(dirname "$0")/../../tests/window/lib.sh"
build_dir=$(cd "${1:?usage: windowed_long_run.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-300}
margin_kb=1024
title=$WIN_TITLE

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

win_setup
win_start_x 24
win_start_wm
export SDL_AUDIODRIVER=dummy
cp "$build_dir/data.qvx" "$WIN_TMP/data.qvx"
win_run "$WIN_TMP" windowed "$build_dir/intro-windowed"
win_find_window "$title" 30
started=$(date +%s)
first_rss=""
largest_rss=0
while [ $(($(date +%s) - started)) -lt "$seconds" ]; do
  win_running "$WIN_PID" || win_fail "the program ended after $(($(date +%s) - started)) s"
  now=$(rss_kb "$WIN_PID")
  if [ -n "$now" ]; then
    if [ -z "$first_rss" ] && [ $(($(date +%s) - started)) -ge 60 ]; then first_rss=$now; fi
    [ -n "$first_rss" ] && [ "$now" -gt "$largest_rss" ] && largest_rss=$now
  fi
  sleep 1
done
win_key "$WIN_WINDOW" Escape
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape (0 expected)"
[ ! -s "$WIN_TMP/windowed.err" ] || win_fail "the program wrote on standard error"
echo "windowed long run: $seconds s, then Escape: status 0"
if [ -n "$first_rss" ]; then
  echo "windowed long run: resident size $first_rss KB after a minute, largest after $largest_rss KB"
  [ "$largest_rss" -le $((first_rss + margin_kb)) ] ||
    win_fail "the memory grew by $((largest_rss - first_rss)) KB"
fi
