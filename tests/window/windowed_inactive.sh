# The windowed program keeps showing its frames while another window is the
# active one.
# Arguments: intro-windowed, window-tool, windowed-check,
# intro-capture.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/windowed_lib.sh"
intro=$1 tool=$2 check=$3 capture=$4
title=$WIN_TITLE

win_setup
win_start_x 24 1280x1024
ww_start_wm
ww_data "$tool" "$capture"
export SDL_AUDIODRIVER=dummy

win_run "$WIN_TMP" intro "$intro"
intro_pid=$WIN_PID
win_find_window "$title"
window=$WIN_WINDOW
# The show runs from its window's showing, which is before now.
shown_ms=$(win_now_ms)
ww_extents "$window"
ww_expect_zoom 1 1280 1024
ww_wait_client "$window" "$WW_EXPECT"
read -r cx cy cw ch <<<"$WW_EXPECT"

# Another program's window, away from ours, becomes the active one.
win_run "$WIN_TMP" other xmessage -geometry +0+0 -name other other
win_find_window other
other=$WIN_WINDOW
wmctrl -i -a "$other"
other_active() {
  WIN_SEEN=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# *//p')
  [ $((WIN_SEEN)) = $((other)) ]
}
win_wait_until 5 "the other window did not become active" other_active

# The picture in the client area goes on changing once the scene runs, 6 s
# into the show (the title stands still from 2 s to 4.3 s, at the top of its
# fade-in).
client_sum() {
  win_screenshot "$WIN_TMP/$1.png"
  convert "$WIN_TMP/$1.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage rgb:- | md5sum
}
wait_ms=$((6000 - ($(win_now_ms) - shown_ms)))
[ "$wait_ms" -gt 0 ] && win_sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
first=$(client_sum inactive-1)
win_sleep 0.5
second=$(client_sum inactive-2)
win_sleep 0.5
third=$(client_sum inactive-3)
[ "$first" != "$second" ] && [ "$second" != "$third" ] ||
  win_fail "the picture stood still while another window was active"
other_active || win_fail "the other window lost its focus meanwhile"

win_close "$window"
win_wait_exit "$intro_pid" 10
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after a close request"
[ ! -s "$WIN_TMP/intro.err" ] || win_fail "the program wrote on standard error"
echo "ok"
