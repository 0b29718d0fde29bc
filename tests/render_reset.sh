# The full-screen program loses its display resources (a reset device, or
# lost textures, as SDL reports them; tests/render_reset_shim.cpp plays the
# display that loses them) a second into the fade-in. It must make them again
# and go on showing frames: after Escape the still frames show exactly the
# closing picture, and the program ends with status 0.
# Arguments: kind (targets, device or device-late), intro-fullscreen,
# window-tool, the shim library.
source "$(dirname "$0")/window/lib.sh"
kind=$1 intro=$2 tool=$3 shim=$4
title=$WIN_TITLE

win_setup
win_start_x 24
win_start_wm
win_data "$tool"
export QVX_RESET_KIND=$kind QVX_RESET_AT=60 QVX_RESET_LOG="$WIN_TMP/reset.log"
# A sanitizer build wants its own run-time first; the shim may come after it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

win_run "$WIN_TMP" intro env LD_PRELOAD="$shim" "$intro"
win_find_window "$title"
window=$WIN_WINDOW
# The loss comes after 60 shown frames, a second in; Escape two seconds later.
win_sleep 3
win_key "$window" Escape
win_sleep 2.5
win_wait_closing "$tool" 24 "after the loss ($kind) the screen"
win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
[ -s "$WIN_TMP/reset.log" ] || win_fail "the display never lost its resources"
cat "$WIN_TMP/reset.log"
grep -qE ', [1-9][0-9]* frames shown' "$WIN_TMP/reset.log" || win_fail "no frame was shown after the loss"
[ ! -s "$WIN_TMP/intro.err" ] || win_fail "the program wrote on standard error"
echo "ok"
