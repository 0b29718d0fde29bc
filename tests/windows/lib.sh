# What the tests of the Windows programs under Wine share, on top of the
# real-window libraries (tests/window/lib.sh and windowed_lib.sh). Arguments
# of every test: the Windows build folder (./build.sh windows makes it in
# build/windows), then the native intro-capture, window-tool and
# windowed-check.
#
#   wn_require              Exits 77 (skip) when the Windows build or Wine is
#                           missing; with QVX_WINDOWS_REQUIRED=1 that fails.
#   wn_setup                win_setup, then the test's own Wine prefix in
#                           $WIN_TMP/wine ($WINEPREFIX), a copy of the Windows
#                           build's ($WN_BUILD/wine, made by windows/wine.sh
#                           when it is not there). At exit its server is
#                           ended, and every program in it, before
#                           win_cleanup; one that does not end within 30 s
#                           fails the test.
#   wn_server_end           Waits up to 30 s for the test's Wine server to end
#                           by itself (it lingers a few seconds after its last
#                           program); false when it does not.
#   wn_exe NAME             Prints the path of NAME.exe in the Windows build.
#   wn_path PATH            Prints a Linux path as Wine's programs see it (Z:\...).
#   wn_tool ACTION ARGS...  Runs the tests' wine-window-tool.exe on the intro's
#                           window (tests/windows/wine_window_tool.cpp).
#   wn_wait_client W H [OUTER]
#                           Waits up to 20 s for the client area to be W x H
#                           and, given OUTER ("X Y W H"), the whole window to
#                           be there too (Wine and the window manager apply a
#                           move after the resize); sets WN_CLIENT to the
#                           client area's "X Y W H" on the screen and WN_OUTER
#                           to the whole window's.
#   wn_wait_menu open|closed
#                           Waits up to 20 s for a pop-up menu to be open, or
#                           for none to be.
#   wn_box_wait             Waits for the message box titled "QVX IV
#                           Invitation" and closes it: close requests until it
#                           is gone, within 30 s.
#   wn_wait_closing DEPTH WHAT
#                           Takes screenshots ($WIN_TMP/still.png) until one
#                           shows exactly the closing picture, sharp (the
#                           window-tool's check at DEPTH), while the program
#                           ($WIN_PID) runs; fails saying WHAT does not show
#                           it within 15 s.
#   wn_wait_still RECT DEPTH
#                           The same for the window's client area RECT
#                           ("X Y W H") against $WIN_TMP/closing.png
#                           (windowed-check, ww_data), in $WIN_TMP/still.png.
# The closing picture covers the scene from 2 s after Escape until the
# program ends at 5 s: the two waits start on Escape and look until then.
#
# Each test's programs run in its own Wine prefix, so that it has a Wine
# server of its own: the tests can run at once, and ending one test's server
# ends no other's.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../window/lib.sh"
source "$here/../window/windowed_lib.sh"
WN_WINE=$(cd "$here/../.." && pwd)/windows/wine.sh
WN_BUILD=$1 WN_CAPTURE=$2 WN_TOOL=$3 WN_CHECK=$4
WN_SERVER=$(command -v wineserver || ls /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver 2>/dev/null | head -n 1)
WN_PREFIX=""
# Wine draws Direct3D in software here: SDL's own software renderer is the
# cheaper way (a real graphics card would take Direct3D).
export SDL_RENDER_DRIVER=software

wn_require() {
  local missing=""
  command -v wine >/dev/null && [ -n "$WN_SERVER" ] || missing="Wine"
  [ -f "$WN_BUILD/intro-capture.exe" ] && [ -f "$WN_BUILD/wine-window-tool.exe" ] ||
    missing="${missing:+$missing and }the Windows build in $WN_BUILD (./build.sh windows)"
  [ -z "$missing" ] && return 0
  [ "${QVX_WINDOWS_REQUIRED:-0}" = 1 ] && { echo "FAIL: needs $missing" >&2; exit 1; }
  echo "SKIP: needs $missing"
  exit 77
}

# A copy, not the build's prefix itself: a server shared with another test
# would take this test's programs into its session, with that test's
# display, which may be gone.
wn_setup() {
  win_setup
  WINEPREFIX="$WN_BUILD/wine" "$WN_WINE" --prefix || win_fail "no Wine prefix in $WN_BUILD/wine"
  cp -a "$WN_BUILD/wine" "$WIN_TMP/wine" || win_fail "cannot copy the Wine prefix $WN_BUILD/wine"
  WN_PREFIX=$WIN_TMP/wine
  export WINEPREFIX=$WN_PREFIX
  trap wn_cleanup EXIT
}

wn_server_end() { timeout 30 "$WN_SERVER" -w 2>/dev/null; }

wn_cleanup() {
  local status=$? folder=""
  if [ -n "$WN_PREFIX" ]; then
    # Debian's Wine keeps a server's socket and lock in a folder named by
    # the prefix's device and inode, inside the temporary folder whose name
    # the prefix holds (the build's, copied): this server's is removed once
    # it has ended.
    [ -s "$WN_PREFIX/wineserver" ] && folder=${TMPDIR:-/tmp}/$(cat "$WN_PREFIX/wineserver")/server-$(
      stat -c %D "$WN_PREFIX")-$(printf %x "$(stat -c %i "$WN_PREFIX")")
    WINEPREFIX=$WN_PREFIX "$WN_SERVER" -k 2>/dev/null
    if WINEPREFIX=$WN_PREFIX wn_server_end; then
      [ -z "$folder" ] || rm -rf "$folder"
    else
      echo "FAIL: the Wine server of $WN_PREFIX did not end within 30 s of being told to" >&2
      WINEPREFIX=$WN_PREFIX "$WN_SERVER" -k9 2>/dev/null
      status=1
    fi
    WN_PREFIX=""
  fi
  win_cleanup
  exit "$status"
}

wn_exe() { echo "$WN_BUILD/$1.exe"; }

wn_path() { echo "Z:$1" | tr / '\\'; }

wn_tool() {
  local action=$1
  shift
  "$WN_WINE" "$(wn_exe wine-window-tool)" "$action" "$WIN_TITLE" "$@"
}

# Every try runs a Windows program, which takes a while on a busy machine:
# the limits are by the clock (win_wait_until).
wn_wait_client() {
  win_wait_until 20 "the client area is not $1 x $2${3:+ with the whole window at '$3'}" wn_client_is "$@"
}

wn_client_is() {
  local x y w h ox oy ow oh
  read -r x y w h ox oy ow oh <<<"$(wn_tool client 2>/dev/null | tr -d '\r')"
  WN_CLIENT="$x $y $w $h" WN_OUTER="$ox $oy $ow $oh"
  WIN_SEEN="client area '$WN_CLIENT', whole window '$WN_OUTER'"
  [ "$w $h" = "$1 $2" ] && [ -z "${3:-}" -o "$WN_OUTER" = "${3:-}" ]
}

wn_wait_menu() { win_wait_until 20 "the menu is not $1" wn_menu_is "$1"; }

wn_menu_is() {
  if wn_tool menu >/dev/null 2>&1; then [ "$1" = open ]; else [ "$1" = closed ]; fi
}

# A close request that comes while Wine still sets the box up can be lost:
# it is sent again until the box is gone.
wn_box_wait() {
  win_find_window "QVX IV Invitation" 30
  win_wait_until 30 "the message box did not close" wn_box_closed "$WIN_WINDOW"
}

wn_box_closed() {
  local deadline=$(($(win_now_ms) + 2000))
  wmctrl -i -c "$1" 2>/dev/null
  until win_no_window "QVX IV Invitation"; do
    [ "$(win_now_ms)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

wn_wait_closing() {
  win_wait_until 15 "$2 does not show the closing picture" wn_closing_shown "$1"
}

wn_closing_shown() {
  win_running "$WIN_PID" || win_fail "the program ended before the screen showed the closing picture"
  win_screenshot "$WIN_TMP/still.png"
  "$WN_TOOL" closing "$WIN_TMP/still.png" "$1" sharp 2>"$WIN_TMP/check.txt" && return 0
  WIN_SEEN=$(tail -n 1 "$WIN_TMP/check.txt")
  return 1
}

wn_wait_still() {
  win_wait_until 15 "the still frames do not show the closing picture over the client area" \
    wn_still_shown "$1" "$2"
}

wn_still_shown() {
  win_running "$WIN_PID" || win_fail "the program ended before its still frames were seen"
  win_screenshot "$WIN_TMP/still.png"
  "$WN_CHECK" "$WIN_TMP/closing.png" "$WIN_TMP/still.png" $1 "$2" sharp >"$WIN_TMP/check.log" 2>&1 &&
    { cat "$WIN_TMP/check.log"; return 0; }
  WIN_SEEN=$(tail -n 1 "$WIN_TMP/check.log")
  return 1
}
