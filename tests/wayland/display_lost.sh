# The Wayland compositor goes away in the middle of the show: the program
# ends within moments with status 1 and, as the last line on standard
# error, one line saying that the display was lost and which: natively the
# compositor, through Xwayland its X server, which goes with it.
# Arguments: the program (intro-windowed or intro-fullscreen), window-tool,
# wayland|x11 (SDL's video driver).
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/lib.sh"
intro=$1 WL_TOOL=$2 driver=$3
soon_ms=2500  # a second, and the slack of a busy machine

wl_need
win_setup
wl_start 1024x768 "$([ "$driver" = x11 ] && echo xwayland)"
weston=${WIN_PIDS[-1]}
"$WL_TOOL" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
wl_run intro "$driver" "$intro"
wl_wait_window 20
win_sleep 1
killed_ms=$(win_now_ms)
kill -KILL "$weston"
win_wait_exit "$WIN_PID" 10
took=$(($(win_now_ms) - killed_ms))
echo "status $WIN_STATUS $took ms after weston was killed"
[ "$WIN_STATUS" = 1 ] || win_fail "exit status $WIN_STATUS after the compositor went away, not 1"
[ "$took" -le "$soon_ms" ] || win_fail "the program took $took ms to end after the compositor went away"
if [ "$driver" = wayland ]; then
  line="The display was lost: the Wayland compositor $WAYLAND_DISPLAY closed the connection."
else
  line="The display was lost: the connection to the X server $DISPLAY broke."
fi
[ "$(tail -n 1 "$WIN_TMP/intro.err")" = "$line" ] ||
  win_fail "the last line on standard error is not '$line'"
! grep -q "terminate called" "$WIN_TMP/intro.err" || win_fail "the program aborted"
echo "ok"
