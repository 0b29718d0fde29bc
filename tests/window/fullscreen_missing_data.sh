# With no data file the full-screen program reports "Error reading data, get a
# fresh copy." on standard error and in a message box, opens no window of its
# own, and ends with status 1 once the box is dismissed. With no display it
# reports on standard error alone.
# Arguments: intro-fullscreen, window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2
title=" ( Velmora and ZARN ) - QVX IV Invitation - ( Vek! )"
message="Error reading data, get a fresh copy."

win_setup
win_start_x 24
win_start_wm
export SDL_AUDIODRIVER=dummy
mkdir "$WIN_TMP/empty"

win_run "$WIN_TMP/empty" box "$intro"
win_find_window "QVX IV Invitation"
box=$WIN_WINDOW
win_running "$WIN_PID" || win_fail "the program ended before the message box was dismissed"
[ "$(win_window_count "$title")" = 0 ] || win_fail "the intro's window opened"
grep -qxF "$message" "$WIN_TMP/box.err" || win_fail "standard error does not hold the message"
win_key "$box" Return
win_wait_exit "$WIN_PID" 10
[ "$WIN_STATUS" = 1 ] || win_fail "exit status $WIN_STATUS after the message (1 expected)"

mkdir -m 700 "$WIN_TMP/runtime"
win_run "$WIN_TMP/empty" plain env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$WIN_TMP/runtime" "$intro"
win_wait_exit "$WIN_PID" 10
[ "$WIN_STATUS" = 1 ] || win_fail "exit status $WIN_STATUS with no display (1 expected)"
[ "$(cat "$WIN_TMP/plain.err")" = "$message" ] || win_fail "standard error: $(cat "$WIN_TMP/plain.err")"
echo "ok"
