#!/bin/sh
# Runs a Windows program under Wine, in a Wine prefix of the project's own
# (made on first use, outside the clone) rather than the user's ~/.wine, with
# Wine's debug chatter off and no offer to install its .NET and HTML parts.
#   windows/wine.sh PROGRAM.exe ARGS...
export WINEPREFIX="${WINEPREFIX:-${QVX_CACHE_DIR:-$HOME/.cache/qvx-iv}/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
mkdir -p "$WINEPREFIX"
exec wine "$@"
