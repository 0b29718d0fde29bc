#!/usr/bin/env bash
# The data file fuzzed with libFuzzer (clang 14) for a bounded time: first
# every input of tests/fuzz/corpus once, then new inputs from them for
# SECONDS. A crash or a sanitizer report fails; the input that caused it is
# kept in the work folder, printed, and belongs in tests/fuzz/corpus once
# mended. New inputs found on the way are not kept.
#   tools/ci/fuzz.sh [SECONDS]    (default 60)
#   tools/ci/fuzz.sh --build      the build alone (CI makes it ahead)
# The build folder is build-fuzz (QVX_FUZZ_BUILD_DIR to change it).
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${QVX_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${1:-60}
corpus=tests/fuzz/corpus

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQVX_FUZZ=ON -DQVX_SANITIZE=ON -DQVX_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" --target data_pack_fuzz -j"$(nproc)"
[ "$seconds" = --build ] && { echo "fuzz: built"; exit 0; }
fuzzer=$(cd "$build_dir" && pwd)/data_pack_fuzz

work=$(mktemp -d "${TMPDIR:-/tmp}/qvx-fuzz-XXXXXX")
failed() {
  echo "fuzz: $1; the input that caused it:" >&2
  local input
  for input in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -e "$input" ] || continue
    echo "  $input ($(stat -c %s "$input") bytes): $(head -c 96 "$input" | base64 -w0)" >&2
  done
  echo "fuzz: work folder kept: $work" >&2
  exit 1
}

# Slow inputs are no fault here: a whole show takes seconds under the
# sanitizers, so the report of slow inputs is turned off.
options=(-artifact_prefix="$work/" -report_slow_units=100000 -timeout=300 -print_final_stats=1)
"$fuzzer" "${options[@]}" -runs=0 "$corpus" >"$work/replay.log" 2>&1 ||
  { tail -n 60 "$work/replay.log" >&2; failed "a corpus input fails"; }
echo "fuzz: every corpus input ran clean"

# One fuzzer a core, each with a seed of its own; every one must end clean.
workers=$(nproc)
pids=()
for ((i = 1; i <= workers; i++)); do
  mkdir "$work/new-$i"
  "$fuzzer" "${options[@]}" -seed="$i" -max_total_time="$seconds" "$work/new-$i" "$corpus" \
    >"$work/fuzz-$i.log" 2>&1 &
  pids+=($!)
done
bad=0
for ((i = 1; i <= workers; i++)); do
  wait "${pids[i - 1]}" || { bad=1; tail -n 60 "$work/fuzz-$i.log" >&2; }
done
[ "$bad" = 0 ] || failed "a new input fails"
runs=0
for ((i = 1; i <= workers; i++)); do
  n=$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$work/fuzz-$i.log")
  runs=$((runs + ${n:-0}))
done
echo "fuzz: $seconds s on $workers cores ran clean: $runs inputs run," \
  "$(find "$work" -path '*/new-*' -type f | wc -l) new inputs found (not kept)"
rm -rf "$work"
