# Where the display cannot be opened the full-screen program ends with status
# 1 and says why in one line on standard error, with no message box: a screen
# of 8 bits a pixel (no converter handles it), and no X display at all.
# Arguments: intro-fullscreen, window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2
title=" ( Velmora and ZARN ) - QVX IV Invitation - ( Vek! )"

win_setup
win_start_x 8
"$tool" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
export SDL_AUDIODRIVER=dummy

win_run "$WIN_TMP" depth8 "$intro"
win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 1 ] || win_fail "exit status $WIN_STATUS on a screen of depth 8 (1 expected)"
win_says_no_display "$WIN_TMP/depth8.err"
[ ! -s "$WIN_TMP/depth8.out" ] || win_fail "the program wrote on standard output at depth 8"

# A private runtime folder keeps the Wayland probe quiet.
mkdir -m 700 "$WIN_TMP/runtime"
win_run "$WIN_TMP" nodisplay env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$WIN_TMP/runtime" "$intro"
win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 1 ] || win_fail "exit status $WIN_STATUS with no display (1 expected)"
win_says_no_display "$WIN_TMP/nodisplay.err"
echo "ok"
