# What the tests of the Windows programs under Wine share, on top of the
# real-window libraries (tests/window/lib.sh and windowed_lib.sh). Arguments
# of every test: the Windows build folder (./build.sh windows makes it in
# build/windows), then the native intro-capture, window-tool and
# windowed-check.
#
#   wn_require              Exits 77 (skip) when the Windows build or Wine is
#                           missing; with QVX_WINDOWS_REQUIRED=1 that fails.
#                           Else waits until the Wine server of an earlier
#                           test has ended.
#   wn_exe NAME             Prints the path of NAME.exe in the Windows build.
#   wn_path PATH            Prints a Linux path as Wine's programs see it (Z:\...).
#   wn_tool ACTION ARGS...  Runs the tests' wine-window-tool.exe on the intro's
#                           window (tests/windows/wine_window_tool.cpp).
#   wn_wait_client W H [OUTER]
#                           Waits up to 10 s for the client area to be W x H
#                           and, given OUTER ("X Y W H"), the whole window to
#                           be there too (Wine and the window manager apply a
#                           move after the resize); sets WN_CLIENT to the
#                           client area's "X Y W H" on the screen and WN_OUTER
#                           to the whole window's.
#   wn_wait_menu open|closed
#                           Waits up to 10 s for a pop-up menu to be open, or
#                           for none to be.
#   wn_box_wait             Waits for the message box titled "QVX IV
#                           Invitation" and closes it.
#
# Every program runs in one Wine prefix, made on first use outside the clone
# (windows/wine.sh); the tests run one at a time, as they share its server.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../window/lib.sh"
source "$here/../window/windowed_lib.sh"
WN_WINE=$(cd "$here/../.." && pwd)/windows/wine.sh
WN_BUILD=$1 WN_CAPTURE=$2 WN_TOOL=$3 WN_CHECK=$4
# A test may move HOME; the prefix stays where it is.
export WINEPREFIX="${WINEPREFIX:-${QVX_CACHE_DIR:-$HOME/.cache/qvx-iv}/wine}"
# Wine draws Direct3D in software here: SDL's own software renderer is the
# cheaper way (a real graphics card would take Direct3D).
export SDL_RENDER_DRIVER=software

wn_require() {
  local missing=""
  command -v wine >/dev/null || missing="Wine"
  [ -f "$WN_BUILD/intro-capture.exe" ] && [ -f "$WN_BUILD/wine-window-tool.exe" ] ||
    missing="${missing:+$missing and }the Windows build in $WN_BUILD (./build.sh windows)"
  if [ -z "$missing" ]; then
    wn_server_gone
    return 0
  fi
  [ "${QVX_WINDOWS_REQUIRED:-0}" = 1 ] && { echo "FAIL: needs $missing" >&2; exit 1; }
  echo "SKIP: needs $missing"
  exit 77
}

# The Wine server of the test before (it lingers a few seconds after its last
# program) would take this test's programs into its session, with that
# test's display, which may be gone: it is ended and waited for.
wn_server_gone() {
  local server
  server=$(command -v wineserver || ls /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver 2>/dev/null | head -n 1)
  [ -n "$server" ] || return 0
  "$server" -k 2>/dev/null || true
  timeout 30 "$server" -w 2>/dev/null || true
}

wn_exe() { echo "$WN_BUILD/$1.exe"; }

wn_path() { echo "Z:$1" | tr / '\\'; }

wn_tool() {
  local action=$1
  shift
  "$WN_WINE" "$(wn_exe wine-window-tool)" "$action" "$WIN_TITLE" "$@"
}

wn_wait_client() {
  local i x y w h ox oy ow oh
  for i in $(seq 50); do
    read -r x y w h ox oy ow oh <<<"$(wn_tool client 2>/dev/null | tr -d '\r')"
    WN_CLIENT="$x $y $w $h" WN_OUTER="$ox $oy $ow $oh"
    [ "$w $h" = "$1 $2" ] && [ -z "${3:-}" -o "$WN_OUTER" = "${3:-}" ] && return 0
    sleep 0.2
  done
  win_fail "the client area is '$WN_CLIENT' (x y w h), not $1 x $2${3:+, the whole window at '$WN_OUTER', not '$3'}"
}

wn_wait_menu() {
  local want=$1 i
  for i in $(seq 50); do
    if wn_tool menu >/dev/null 2>&1; then
      [ "$want" = open ] && return 0
    else
      [ "$want" = closed ] && return 0
    fi
    sleep 0.2
  done
  win_fail "the menu is not $want after 10 s"
}

wn_box_wait() {
  win_find_window "QVX IV Invitation" 30
  win_sleep 0.5
  win_close "$WIN_WINDOW"
}
