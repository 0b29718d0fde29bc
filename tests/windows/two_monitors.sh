# The Windows programs under Wine on an X server with two monitors (Xorg's
# dummy driver: two RandR outputs of 1024 x 768, the second right of the
# first), which Wine shows its programs as two displays: QVX_DISPLAY=list
# names both; with QVX_DISPLAY=2 the full-screen program switches the
# second monitor alone to 640 x 480 and its closing picture fills it
# exactly while the first shows what it showed before, and the monitor has
# its mode back once the program ends; the windowed program opens centred
# on the second monitor and shows its closing picture there. Skipped
# without root rights and Xorg's dummy driver, as the native two_monitors
# test is.
source "$(dirname "$0")/lib.sh"
wn_require
wn_setup
win_start_xorg 24 2
ww_data "$WN_TOOL" "$WN_CAPTURE"
export SDL_AUDIODRIVER=dummy

# The displays as the program lists them, in $WIN_SEEN, each refresh rate
# written as N (Wine rounds the modes' rates its own way); true when they
# are LIST.
displays_are() {
  (cd "$WIN_TMP" && QVX_DISPLAY=list "$WN_WINE" "$(wn_exe intro-windowed)" >"$WIN_TMP/list.out" 2>"$WIN_TMP/list.err") ||
    win_fail "QVX_DISPLAY=list failed"
  WIN_SEEN=$(tr -d '\r' <"$WIN_TMP/list.out" | sed -E 's/, [0-9]+ Hz/, N Hz/')
  [ "$WIN_SEEN" = "$1" ]
}
desktop="1: Display1, 1024 x 768 at 0,0, N Hz, primary
2: Display2, 1024 x 768 at 1024,0, N Hz"
# Wine learns the X server's monitors as its desktop process starts; on a
# busy machine the first program may come before the second is known.
win_wait_until 20 "QVX_DISPLAY=list does not list the two monitors" displays_are "$desktop"
echo "$WIN_SEEN"

crop() { convert "$1" -crop "$2" +repage "PNG24:$3" || win_fail "cannot cut $2 from $1"; }

win_screenshot "$WIN_TMP/before.png"
crop "$WIN_TMP/before.png" 1024x768+0+0 "$WIN_TMP/first-before.png"
QVX_DISPLAY=2 win_run "$WIN_TMP" fullscreen "$WN_WINE" "$(wn_exe intro-fullscreen)"
win_find_window "$WIN_TITLE" 60
win_wait_geometry "$WIN_WINDOW" "1024 0 640 480" 10
win_wait_until 20 "the second monitor does not run at 640 x 480" displays_are \
  "1: Display1, 1024 x 768 at 0,0, N Hz, primary
2: Display2, 640 x 480 at 1024,0, N Hz"
echo "the full screen: $(tr '\n' ';' <<<"$WIN_SEEN")"
second_closing() {
  win_running "$WIN_PID" || win_fail "the program ended before its closing picture was seen"
  win_screenshot "$WIN_TMP/still.png"
  crop "$WIN_TMP/still.png" 640x480+1024+0 "$WIN_TMP/second.png"
  "$WN_TOOL" closing "$WIN_TMP/second.png" 24 2>"$WIN_TMP/check.txt" && return 0
  WIN_SEEN=$(tail -n 1 "$WIN_TMP/check.txt")
  return 1
}
win_key "$WIN_WINDOW" Escape
win_wait_until 15 "the second monitor does not show the closing picture" second_closing
crop "$WIN_TMP/still.png" 1024x768+0+0 "$WIN_TMP/first.png"
[ "$(compare -metric AE "$WIN_TMP/first-before.png" "$WIN_TMP/first.png" null: 2>&1)" = 0 ] ||
  win_fail "the first monitor changed"
echo "the closing picture fills the second monitor; the first as before"
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "the full screen: exit status $WIN_STATUS after Escape"
win_wait_until 20 "the second monitor did not get its mode back" displays_are "$desktop"

# The window as Windows sees it (frame and caption included) centred on the
# second monitor, its client area 640 x 480.
QVX_DISPLAY=2 win_run "$WIN_TMP" windowed "$WN_WINE" "$(wn_exe intro-windowed)"
win_find_window "$WIN_TITLE" 60
wn_wait_client 640 480
read -r ox oy ow oh <<<"$WN_OUTER"
[ "$ox $oy" = "$((1024 + (1024 - ow) / 2)) $(((768 - oh) / 2))" ] ||
  win_fail "the window at '$WN_OUTER' (x y w h) is not centred on the second monitor"
echo "the window: client area $WN_CLIENT, the whole window $WN_OUTER"
win_key "$WIN_WINDOW" Escape
wn_wait_still "$WN_CLIENT" 24
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "the window: exit status $WIN_STATUS after Escape"
echo "ok"
