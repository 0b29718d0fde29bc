# The X server goes away in the middle of the show: the program ends within
# moments with status 1 and, as the last line on standard error, one line
# saying that the display was lost and which; it does not abort ("terminate
# called", a core dump) and tries no message box.
# Arguments: the program (intro-windowed or intro-fullscreen), window-tool,
# then "wm" (under openbox) or "bare" (no window manager).
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2 manager=$3

win_setup
win_start_x 24
server=${WIN_PIDS[-1]}
[ "$manager" = wm ] && win_start_wm
"$tool" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
export SDL_AUDIODRIVER=dummy

# Within this many milliseconds of the server's end (a second, and the
# slack of a busy machine).
soon_ms=2500

win_run "$WIN_TMP" intro "$intro"
win_find_window "$WIN_TITLE"
win_sleep 1
killed_ms=$(win_now_ms)
kill -KILL "$server"
win_wait_exit "$WIN_PID" 10
took=$(($(win_now_ms) - killed_ms))
echo "status $WIN_STATUS $took ms after the X server $DISPLAY was killed"
[ "$WIN_STATUS" = 1 ] || win_fail "exit status $WIN_STATUS after the X server went away, not 1"
[ "$took" -le "$soon_ms" ] || win_fail "the program took $took ms to end after the X server went away"
line="The display was lost: the connection to the X server $DISPLAY broke."
[ "$(tail -n 1 "$WIN_TMP/intro.err")" = "$line" ] ||
  win_fail "the last line on standard error is not '$line'"
! grep -q "terminate called" "$WIN_TMP/intro.err" || win_fail "the program aborted"
echo "ok"
