#!/usr/bin/env bash
# What presenting costs: the share of one core that each program uses while
# the show runs, measured from its own CPU time over a stretch of seconds
# (20 by default) under Xvfb, at 24 bits, with openbox. Cases: the full-screen
# program on 1920x1080 and 2560x1440 screens, the windowed program at zoom 1,
# 2 and 4 on a 1920x1080 screen. The goal is under 10 % in every case.
#   tools/benchmark/present_cost.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-20}
source "$root/tests/window/lib.sh"
source "$root/tests/window/windowed_lib.sh"
export SDL_AUDIODRIVER=dummy
title=$WIN_TITLE
ticks_per_second=$(getconf CLK_TCK)

# CPU ticks (user and system) the process has used so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One case: program, screen size, zoom (windowed only; 0 for full screen).
measure() {
  local program=$1 size=$2 zoom=$3
  win_setup
  win_start_x 24 "$size"
  ww_start_wm
  "$build/window-tool" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
  win_run "$WIN_TMP" intro "$build/$program"
  win_find_window "$title"
  local window=$WIN_WINDOW
  case $zoom in
    2) ww_menu_key "$window" Down Return ;;
    4) ww_menu_key "$window" Down Down Return ;;
  esac
  win_sleep 3  # past the window's start-up and the zoom
  local before after
  before=$(cpu_ticks "$WIN_PID")
  win_sleep "$seconds"
  after=$(cpu_ticks "$WIN_PID")
  local client
  client=$(win_geometry "$window" | awk '{print $3 "x" $4}')
  win_key "$window" Escape
  win_wait_exit "$WIN_PID" 20
  [ "$WIN_STATUS" = 0 ] || win_fail "$program ended with status $WIN_STATUS"
  awk -v p="$program" -v s="$size" -v z="$zoom" -v c="$client" -v t=$((after - before)) \
    -v n="$seconds" -v hz="$ticks_per_second" 'BEGIN {
      label = z == 0 ? "full screen" : "zoom " z
      printf "%-18s %-11s screen %-10s picture area %-10s %5.1f %% of a core (%d ticks in %d s)\n",
             p, label, s, c, 100 * t / (n * hz), t, n }'
  # Everything this case started goes before the next one.
  trap - EXIT
  win_cleanup
}

measure intro-fullscreen 1920x1080 0
measure intro-fullscreen 2560x1440 0
measure intro-windowed 1920x1080 1
measure intro-windowed 1920x1080 2
measure intro-windowed 1920x1080 4
