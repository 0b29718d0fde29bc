# Sourced by the test scripts that drive a command rather than a window: a
# folder of the test's own, and a failure that says what the command wrote.
#   scratch_folder NAME        makes the folder ($SCRATCH, named after NAME)
#                              and a trap that removes it at exit, except a
#                              failed test's when QVX_KEEP_FAILED is set;
#                              runs $SCRATCH_AT_EXIT first, when set
#   scratch_fail MESSAGE LOG...  prints MESSAGE and the last 20 lines of each
#                              LOG that is not empty; exits 1

scratch_folder() {
  SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/qvx-$1-XXXXXX")
  trap scratch_cleanup EXIT
}

scratch_cleanup() {
  local status=$?
  [ -n "${SCRATCH_AT_EXIT:-}" ] && eval "$SCRATCH_AT_EXIT"
  if [ "$status" != 0 ] && [ -n "${QVX_KEEP_FAILED:-}" ]; then
    echo "kept the failed test's folder: $SCRATCH" >&2
  else
    rm -rf "$SCRATCH"
  fi
}

scratch_fail() {
  local log
  echo "FAIL: $1" >&2
  shift
  for log in "$@"; do
    [ -s "$log" ] && { echo "--- ${log##*/}"; tail -n 20 "$log"; } >&2
  done
  exit 1
}
