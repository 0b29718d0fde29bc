#!/bin/sh
# Runs a Windows program under Wine, in a Wine prefix of the project's own
# rather than the user's ~/.wine: $WINEPREFIX when set (the Windows build
# sets its build folder's, every test under Wine one of its own), else
# ~/.cache/qvx-iv/wine (QVX_CACHE_DIR), with Wine's debug chatter off and no
# offer to install its .NET and HTML parts.
#   windows/wine.sh PROGRAM.exe ARGS...
#   windows/wine.sh --prefix       makes the prefix alone
# A prefix that is not there yet is made whole first: wineboot run and its
# server ended, in a folder beside it that is then renamed into place, all
# under a lock (PREFIX.lock). Programs started at once on a new prefix (the
# build's parallel steps, two builds, a build and the tests) so find it
# whole or wait for it: Wine's own making of a prefix, begun by two programs
# at the same time, fails one of them ("chdir to .../server-...: No such
# file or directory", or a part of Windows not found).
# A prefix's server that does not end within a minute fails the making.
export WINEPREFIX="${WINEPREFIX:-${QVX_CACHE_DIR:-$HOME/.cache/qvx-iv}/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

fail() {
  echo "windows/wine.sh: $*" >&2
  exit 1
}

make_prefix() {
  prefix=$WINEPREFIX
  server=$(command -v wineserver || ls /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver 2>/dev/null | head -n 1)
  [ -n "$server" ] || fail "Wine's wineserver is not installed"
  mkdir -p "$(dirname "$prefix")" || fail "cannot make the folder of $prefix"
  exec 9>>"$prefix.lock" || fail "cannot open the lock $prefix.lock"
  flock 9 || fail "cannot take the lock $prefix.lock"
  # Made while this waited for the lock.
  [ -f "$prefix/system.reg" ] && { exec 9>&-; return 0; }
  # An empty folder is taken as none; anything else is not ours to replace.
  rmdir "$prefix" 2>/dev/null
  [ -e "$prefix" ] && fail "$prefix is not a whole Wine prefix (it has no system.reg): remove it"
  # What a making that was stopped left (only the lock's holder makes them).
  rm -rf "$prefix".new-*
  new=$(mktemp -d "$prefix.new-XXXXXX") || fail "cannot make a folder beside $prefix"
  trap 'WINEPREFIX="$new" "$server" -k 2>/dev/null; rm -rf "$new"' EXIT
  trap 'exit 130' INT TERM
  # No display: nothing of the making shows on the user's desktop.
  log=$(WINEPREFIX="$new" DISPLAY="" wine wineboot -i 2>&1) ||
    fail "wineboot could not make the Wine prefix $prefix: $log"
  WINEPREFIX="$new" timeout 60 "$server" -w ||
    fail "the Wine server of the new prefix $prefix did not end within 60 s"
  [ -f "$new/system.reg" ] || fail "wineboot left no system.reg in the new prefix $prefix"
  mv -T "$new" "$prefix" || fail "cannot move the new prefix into $prefix"
  trap - EXIT INT TERM
  exec 9>&-
}

[ -f "$WINEPREFIX/system.reg" ] || make_prefix
[ "${1:-}" = --prefix ] && [ $# = 1 ] && exit 0
exec wine "$@"
