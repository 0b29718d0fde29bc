# With no data file the full-screen program reports "Error reading data, get a
# fresh copy." on standard error and in a message box, opens no window of its
# own, and ends with status 1 once the box is dismissed (hostile_test runs the
# programs with no display, where the message goes to standard error alone).
# Arguments: the program (intro-fullscreen or intro-windowed), window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2
title=$WIN_TITLE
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
echo "ok"
