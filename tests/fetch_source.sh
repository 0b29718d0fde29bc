#!/usr/bin/env bash
# The source fetch against the archive itself (it needs the network, as the
# build's set-up does): a revision the archive serves is taken as asked, and
# quietly; a list of revisions it does not serve falls back to the suite's
# current one, which standard error names with the revision asked for. A
# second fetch finds the source unpacked. Debian's small `hello` stands in
# for the libraries.
#   tests/fetch_source.sh
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/scratch.sh"
scratch_folder fetch
out=$SCRATCH
# A failure prints what the last fetch said.
fail() { scratch_fail "$*" "$out/stdout" "$out/stderr"; }
fetch() { "$top/libs/fetch_debian_source.sh" "$out/work" hello "$@" >"$out/stdout" 2>"$out/stderr"; }

fetch 0.0-1 0.0-0 || { cat "$out/stderr" >&2; fail "no fallback for revisions that do not exist"; }
folder=$(cat "$out/stdout")
current=${folder##*/hello-}
[ "$(wc -l <"$out/stdout")" = 1 ] && [ -f "$folder/.unpacked" ] && [ -f "$folder/debian/control" ] ||
  fail "the fallback printed '$folder', not one unpacked source"
[ "$current" != 0.0-1 ] && [ "$current" != 0.0-0 ] || fail "the fallback claims $current"
grep -q "taking the suite's current $current" "$out/stderr" || fail "standard error does not name $current"
grep -q "not be the same bytes as a build from 0.0-1" "$out/stderr" ||
  fail "standard error does not say the build differs from one of 0.0-1"
echo "a missing revision: took $current and said so"

rm -rf "$out/work/hello-$current"
fetch "$current" 0.0-0 || fail "the served revision $current was not fetched"
[ "$(cat "$out/stdout")" = "$out/work/hello-$current" ] || fail "the served revision landed in $(cat "$out/stdout")"
! grep -q "current" "$out/stderr" || fail "a served revision was reported as a fallback"
fetch 0.0-1 "$current" && [ "$(cat "$out/stdout")" = "$out/work/hello-$current" ] ||
  fail "the unpacked source was not found again"
echo "a served revision: taken as asked, and found again"
echo "ok"
