# Where the display cannot be opened, a program ends with status 1 and says
# why in one line on standard error, with no message box: here a screen of 8
# bits a pixel, which no converter handles (hostile_test runs the programs
# with no X display at all).
# Arguments: the program (intro-fullscreen or intro-windowed), window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2

win_setup
win_start_x 8
win_data "$tool"

win_run "$WIN_TMP" depth8 "$intro"
win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 1 ] || win_fail "exit status $WIN_STATUS on a screen of depth 8 (1 expected)"
win_says_no_display "$WIN_TMP/depth8.err"
[ ! -s "$WIN_TMP/depth8.out" ] || win_fail "the program wrote on standard output at depth 8"
echo "ok"
