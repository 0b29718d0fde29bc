# The Wayland compositor goes away in the middle of the show: the program
# ends within moments with status 1 and, as the last line on standard
# error, one line saying that the display was lost and which: natively the
# compositor, through Xwayland its X server, which goes with it.
# Arguments: the program (intro-windowed or intro-fullscreen), window-tool,
# wayland|x11 (SDL's video driver).
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/lib.sh"
intro=$1 WL_TOOL=$2 driver=$3

wl_need
win_setup
wl_start 1024x768 "$([ "$driver" = x11 ] && echo xwayland)"
weston=${WIN_PIDS[-1]}
"$WL_TOOL" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
wl_run intro "$driver" "$intro"
wl_wait_window 20
win_sleep 1
win_ends_after "weston killed" 1 kill -KILL "$weston"
# Through Xwayland the server may first refuse a request on the window it
# destroyed as its compositor went.
if [ "$driver" = wayland ]; then
  line="the Wayland compositor $WAYLAND_DISPLAY closed the connection"
else
  line="(the connection to the X server $DISPLAY broke|the X server $DISPLAY refused request [0-9.]+ \\(.*\\))"
fi
line="The display was lost: $line\\."
win_says intro "$line"
echo "ok"
