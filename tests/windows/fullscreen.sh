# intro-fullscreen.exe under Wine on a 1920 x 1080 screen: after Escape the
# still frames show exactly the closing picture, 1440 x 1080 in the middle
# (nearest neighbour), black around it; status 0.
source "$(dirname "$0")/lib.sh"
wn_require
wn_setup
win_start_x 24 1920x1080
win_start_wm
"$WN_TOOL" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
export SDL_AUDIODRIVER=dummy

win_run "$WIN_TMP" intro "$WN_WINE" "$(wn_exe intro-fullscreen)"
win_find_window "$WIN_TITLE" 60
# Escape a second into the show, during its fade-in.
win_sleep 1
win_key "$WIN_WINDOW" Escape
wn_wait_closing 24 "the screen"
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
echo "ok"
