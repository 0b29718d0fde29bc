# With no data file the full-screen program reports "Error reading data, get a
# fresh copy." on standard error and in a message box, opens no window of its
# own, and ends with status 1 once the box is dismissed (hostile_test runs the
# programs with no display, where the message goes to standard error alone).
# Arguments: the program (intro-fullscreen or intro-windowed), window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2
message="Error reading data, get a fresh copy."

win_setup
win_start_x 24
win_start_wm
export SDL_AUDIODRIVER=dummy
mkdir "$WIN_TMP/empty"

win_expect_box box "$WIN_TMP/empty" "$message" "$intro"
echo "ok"
