# build.sh checks what it was asked before it installs or builds anything:
# --help prints the usage with status 0; a typo or an extra word prints it on
# standard error with status 2; neither makes a build folder. On a system
# without apt-get it installs nothing: it names the libraries the build needs
# and the CMake commands, and stops where there is no CMake either.
# Arguments: the build script.
script=$1
source "$(dirname "$0")/scratch.sh"
scratch_folder build-script
out=$SCRATCH
# A failure prints what the last run of build.sh said.
fail() { scratch_fail "$*" "$out/stdout" "$out/stderr"; }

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
# A system with no apt-get, dpkg-query or CMake: a folder of the few commands
# build.sh runs before it installs.
mkdir "$out/bin"
for tool in bash dirname cat git nproc; do
  ln -s "$(command -v "$tool")" "$out/bin/$tool"
done
QVX_BUILD_DIR="$out/build" PATH="$out/bin" bash "$script" build >"$out/stdout" 2>"$out/stderr"
got=$?
[ "$got" = 1 ] || fail "without apt-get: status $got (1 expected)"
for words in "no apt-get" SDL2 libopenmpt libpng zlib "cmake -S . -B build"; do
  grep -qF -- "$words" "$out/stderr" || fail "without apt-get, standard error does not say '$words'"
done
[ ! -e "$out/build" ] || fail "without apt-get: a build folder was made"
echo "ok"
