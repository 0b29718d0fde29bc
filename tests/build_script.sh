# build.sh checks what it was asked before it installs or builds anything:
# --help prints the usage with status 0; a typo or an extra word prints it on
# standard error with status 2; neither makes a build folder.
# Arguments: the build script.
script=$1
out=$(mktemp -d "${TMPDIR:-/tmp}/qvx-build-script-XXXXXX")
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

while read -r status stream args; do
  QVX_BUILD_DIR="$out/build" bash "$script" $args >"$out/stdout" 2>"$out/stderr"
  got=$?
  [ "$got" = "$status" ] || fail "'$args': status $got ($status expected)"
  grep -q "^usage: .*\[run|test|build|" "$out/$stream" || fail "'$args': no usage on $stream"
  [ ! -e "$out/build" ] || fail "'$args': a build folder was made"
done <<'CASES'
0 stdout --help
0 stdout -h
2 stderr tset
2 stderr --bogus
2 stderr run extra
CASES
echo "ok"
