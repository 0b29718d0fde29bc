#!/usr/bin/env bash
# What presenting costs: the share of one core that each program uses while
# the show runs, measured from its own CPU time over a stretch of seconds
# (20 by default) under Xvfb, at 24 bits, with openbox. Cases: the full-screen
# program on 1920x1080 and 2560x1440 screens, the windowed program at zoom 1,
# 2 and 4 on a 1920x1080 screen. The goal is under 10 % in every case. The
# X server's share in the same seconds follows: the copies the program hands
# it are its work.
# With --versus, another build (an older commit's) runs each case too, the
# two taking turns --rounds times (3 by default), so that both see the same
# load; --case picks cases (full-1920x1080, full-2560x1440, zoom1, zoom2,
# zoom4; all by default).
# The data is the product's own: the data.qvx the measured build made (both
# builds are fed the same file; --data picks another). The tests' flat pack
# (`window-tool data`) changes almost nothing after its first frame and so
# hides most of the cost of showing a frame; every figure is for the data it
# was measured on, which each line names. --scale sets QVX_SCALE (sharp,
# integer or nearest) for the programs that read it.
#   tools/benchmark/present_cost.sh [--versus BUILD_DIR] [--rounds N] [--case NAME]...
#                                   [--data FILE] [--scale MODE] [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
versus=""
rounds=1
cases=()
data=""
scale=""
ratios=0
while [ $# -gt 0 ]; do
  case $1 in
    --ratios) ratios=1; rounds=3; cases=(full-640x480 full-1920x1080); shift ;;
    --versus) versus=$(cd "$2" && pwd); rounds=3; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --case) cases+=("$2"); shift 2 ;;
    --data) data=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    *) break ;;
  esac
done
[ ${#cases[@]} -gt 0 ] || cases=(full-1920x1080 full-2560x1440 zoom1 zoom2 zoom4)
# Each case's shares of a core, one a round, for the ratios.
declare -A shares
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-20}
data=${data:-$build/data.qvx}
[ -f "$data" ] || { echo "no data file $data: build the data_file target first" >&2; exit 2; }
source "$root/tests/window/lib.sh"
source "$root/tests/window/windowed_lib.sh"
# After the window tests' set-up, which clears it for them.
[ -z "$scale" ] || export QVX_SCALE=$scale
export SDL_AUDIODRIVER=dummy
title=$WIN_TITLE
ticks_per_second=$(getconf CLK_TCK)

# CPU ticks (user and system) the process has used so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One case: build, program, screen size, zoom (windowed only; 0 for full screen).
measure() {
  local build=$1 program=$2 size=$3 zoom=$4
  win_setup
  win_start_x 24 "$size"
  local server=${WIN_PIDS[0]}
  ww_start_wm
  cp "$data" "$WIN_TMP/data.qvx" || win_fail "cannot copy the data file"
  win_run "$WIN_TMP" intro "$build/$program"
  win_find_window "$title"
  local window=$WIN_WINDOW
  case $zoom in
    2) ww_menu_key "$window" Down Return ;;
    4) ww_menu_key "$window" Down Down Return ;;
  esac
  win_sleep 3  # past the window's start-up and the zoom
  local before after server_before server_after
  before=$(cpu_ticks "$WIN_PID")
  server_before=$(cpu_ticks "$server")
  win_sleep "$seconds"
  after=$(cpu_ticks "$WIN_PID")
  server_after=$(cpu_ticks "$server")
  local client
  client=$(win_geometry "$window" | awk '{print $3 "x" $4}')
  win_key "$window" Escape
  win_wait_exit "$WIN_PID" 20
  [ "$WIN_STATUS" = 0 ] || win_fail "$program ended with status $WIN_STATUS"
  shares[$size]+="$(awk -v t=$((after - before)) -v n="$seconds" -v hz="$ticks_per_second" \
    'BEGIN { printf "%.4f ", 100 * t / (n * hz) }')"
  awk -v p="$program$([ -n "$versus" ] && echo " ($build)")" -v s="$size" -v z="$zoom" -v c="$client" -v t=$((after - before)) \
    -v x=$((server_after - server_before)) -v n="$seconds" -v hz="$ticks_per_second" \
    -v d="$data" -v m="${QVX_SCALE:-default}" 'BEGIN {
      label = z == 0 ? "full screen" : "zoom " z
      printf "%-18s %-11s screen %-10s picture area %-10s %5.1f %% of a core (%d ticks in %d s), X server %5.1f %%, data %s, scale %s\n",
             p, label, s, c, 100 * t / (n * hz), t, n, 100 * x / (n * hz), d, m }'
  # Everything this case started goes before the next one.
  trap - EXIT
  win_cleanup
}

for case in "${cases[@]}"; do
  case $case in
    full-640x480) what=(intro-fullscreen 640x480 0) ;;
    full-1920x1080) what=(intro-fullscreen 1920x1080 0) ;;
    full-2560x1440) what=(intro-fullscreen 2560x1440 0) ;;
    zoom1) what=(intro-windowed 1920x1080 1) ;;
    zoom2) what=(intro-windowed 1920x1080 2) ;;
    zoom4) what=(intro-windowed 1920x1080 4) ;;
    *) echo "unknown case $case" >&2; exit 2 ;;
  esac
  for ((round = 1; round <= rounds; ++round)); do
    [ -z "$versus" ] || measure "$versus" "${what[@]}"
    measure "$build" "${what[@]}"
  done
done

[ "$ratios" = 1 ] || exit 0
# The floor: the capture's own CPU time a frame for drawing and sound, over
# 20,000 frames less a run of one (its start-up: the data, the module).
floor_dir=$(mktemp -d)
cp "$data" "$floor_dir/data.qvx"
TIMEFORMAT='%3U %3S'
capture_seconds() {
  { time (cd "$floor_dir" && "$build/intro-capture" --last "$1" --wav "$floor_dir/floor.wav" \
    --quiet); } 2>&1 | awk '{ print $1 + $2 }'
}
floor_seconds=$(awk -v a="$(capture_seconds 20000)" -v b="$(capture_seconds 1)" \
  'BEGIN { print a - b }')
rm -rf "$floor_dir"
mean() { awk '{ s = 0; for (i = 1; i <= NF; ++i) s += $i; printf "%.4f", s / NF }' <<<"$1"; }
small=$(mean "${shares[640x480]}") large=$(mean "${shares[1920x1080]}")
awk -v f="$floor_seconds" -v s="$small" -v l="$large" -v m="${QVX_SCALE:-sharp}" 'BEGIN {
  floor = 100 * f / 19999 * 60
  printf "floor: %.1f us a frame for drawing and sound, %.2f %% of a core at 60 a second\n", 1e6 * f / 19999, floor
  printf "A: full screen 1920x1080 (%s) / 640x480 screen: %.2f %% / %.2f %% = %.2f\n", m, l, s, l / s
  printf "B: 640x480 screen / floor: %.2f %% / %.2f %% = %.2f\n", s, floor, s / floor }'
