#!/usr/bin/env bash
# The whole test suite again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a headless run of 20,000 frames (more than
# two cycles of the text pages) ended by the exit sequence. Any sanitizer
# report fails: a report ends the program with a status of its own (86 from
# AddressSanitizer and LeakSanitizer, 87 from UndefinedBehaviorSanitizer),
# which no test takes for the programs' own 0 or 1, and the tests compare
# standard error with the exact message expected. Only what the system's
# libraries keep to the end of the process goes unreported: the suppressions
# in tests/window/lsan.supp and tests/music_server_lsan.supp.
#   tools/ci/sanitize.sh [FRAMES]     (default 20000)
#   tools/ci/sanitize.sh --build      the build alone (CI makes it ahead)
# The build folder is build-sanitize (QVX_SANITIZE_BUILD_DIR to change it).
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${QVX_SANITIZE_BUILD_DIR:-build-sanitize}
frames=${1:-20000}
build_only=0
[ "$frames" = --build ] && build_only=1

started=$(date +%s)
# The benchmark program proves nothing here and costs build time.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVX_SANITIZE=ON \
  -DQVX_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
built=$(date +%s)
if [ "$build_only" = 1 ]; then
  echo "sanitize: built in $((built - started)) s"
  exit 0
fi

run_dir=$(mktemp -d "${TMPDIR:-/tmp}/qvx-sanitize-XXXXXX")
trap 'rm -rf "$run_dir"' EXIT
export ASAN_OPTIONS="exitcode=86:detect_leaks=1"
export UBSAN_OPTIONS="exitcode=87:print_stacktrace=1:halt_on_error=1"

status=0
# One test a core: under the sanitizers the show runs several times slower,
# and more at once starve the sound tests' output.
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" || status=1
tested=$(date +%s)

# The real data file when the build made one.
data="$build_dir/data.qvx"
[ -s "$data" ] || { echo "sanitize: no $data" >&2; exit 1; }
cp "$data" "$run_dir/data.qvx"
capture=$(cd "$build_dir" && pwd)/intro-capture
set +e
(cd "$run_dir" && "$capture" --escape-at "$frames" 2>"$run_dir/errors")
run_status=$?
set -e
if [ "$run_status" != 0 ] || [ -s "$run_dir/errors" ]; then
  echo "sanitize: $frames frames and the exit sequence ended with status $run_status" >&2
  cat "$run_dir/errors" >&2
  status=1
fi
ran=$(date +%s)

echo "sanitize: build $((built - started)) s, tests $((tested - built)) s," \
  "$frames frames and exit $((ran - tested)) s"
exit "$status"
