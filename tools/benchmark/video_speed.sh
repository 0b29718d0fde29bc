#!/usr/bin/env bash
# Encoding speed of intro-capture --video: frames encoded a second, and as a
# multiple of real time (60 frames a second = 1x), for .mp4 at --scale 1 and
# at --size 1920x1080, .mkv at --scale 1, and .webm at --scale 1.
#   tools/benchmark/video_speed.sh [BUILD_DIR] [FRAMES]
# BUILD_DIR holds intro-capture and data.qvx (default: build); FRAMES is the
# run's length (default 1800: the fade-in, the opening and 1484 frames of the
# main loop with its text). The files go to a temporary folder, removed after.
# On a shared machine the wall-clock figures fall with the load; the CPU time
# a frame (all threads) says what the encoder itself costs.
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
frames=${2:-1800}
work=$(mktemp -d "${TMPDIR:-/tmp}/qvx-video-speed-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "$frames frames, $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg)"
printf '%-24s %8s %8s %9s %12s %8s\n' case seconds fps "x real" "CPU ms/frame" MB
for case in "mp4:--scale 1" "mp4:--size 1920x1080" "mkv:--scale 1" "webm:--scale 1"; do
  extension=${case%%:*}
  options=${case#*:}
  # shellcheck disable=SC2086
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$build_dir/intro-capture" \
    --data "$build_dir/data.qvx" --quiet --last "$frames" --video "$work/run.$extension" $options
  bytes=$(stat -c %s "$work/run.$extension")
  read -r wall user system <"$work/time"
  awk -v c=".$extension $options" -v t="$wall" -v cpu="$user + $system" -v n="$frames" \
    -v b="$bytes" 'BEGIN { split(cpu, p, " [+] "); printf "%-24s %8.1f %8.1f %8.2fx %12.1f %8.1f\n",
      c, t, n / t, n / t / 60, 1000 * (p[1] + p[2]) / n, b / 1e6 }'
  rm -f "$work/run.$extension"
done
