# intro-windowed.exe under Wine, Xvfb and openbox: a 640 x 480 client area;
# the three zoom commands, sent as WM_SYSCOMMAND by another program, and the
# three zoom items of the window's own system menu (opened by Alt+Space and
# by the right button) zoom the whole window
# (frame and caption included) 2, 4 and 1 times, centred on the screen;
# after Escape the still frames show the closing picture exactly, and the
# program ends with status 0. A second run ends with status 0 on a close.
source "$(dirname "$0")/lib.sh"
wn_require
screen_w=2800 screen_h=2100
wn_setup
win_start_x 24 "${screen_w}x$screen_h"
ww_start_wm
ww_data "$WN_TOOL" "$WN_CAPTURE"
export SDL_AUDIODRIVER=dummy
intro=$(wn_exe intro-windowed)

win_run "$WIN_TMP" intro "$WN_WINE" "$intro"
win_find_window "$WIN_TITLE" 60
wn_wait_client 640 480
read -r _ _ outer_w outer_h <<<"$WN_OUTER"
echo "client area at open: $WN_CLIENT, the whole window: $WN_OUTER"

# At factor z the whole window is z times its size at open, centred on the
# screen (no panels here); the client area keeps the frame's width.
zoomed() {
  local z=$1
  wn_wait_client $((outer_w * z - outer_w + 640)) $((outer_h * z - outer_h + 480)) \
    "$(((screen_w - outer_w * z) >> 1)) $(((screen_h - outer_h * z) >> 1)) $((outer_w * z)) $((outer_h * z))"
  echo "zoom $z: client area $WN_CLIENT, the whole window $WN_OUTER"
}
for step in "1026 2" "1028 4" "1025 1"; do
  read -r id z <<<"$step"
  wn_tool syscommand "$id"
  zoomed "$z"
done

# The menu itself, its items the last three: Alt+Space opens it on its first
# item, and Up wraps round to the last, "Zoom 4 x 4"; the right button on the
# picture opens it where the pointer is.
menu_choice() { # UPS: how many times Up, then Enter
  local i
  wn_wait_menu open
  for ((i = 0; i < $1; i++)); do
    win_key "$WIN_WINDOW" Up
    win_sleep 0.2
  done
  win_key "$WIN_WINDOW" Return
  wn_wait_menu closed
}
win_key "$WIN_WINDOW" alt+space
menu_choice 2
zoomed 2
read -r x y _ <<<"$WN_CLIENT"
xdotool mousemove --sync $((x + 100)) $((y + 100)) || win_fail "the pointer did not move"
xdotool click 3
menu_choice 1
zoomed 4
win_key "$WIN_WINDOW" alt+space
menu_choice 3
zoomed 1

win_key "$WIN_WINDOW" Escape
wn_wait_still "$WN_CLIENT" 24
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"

win_run "$WIN_TMP" intro2 "$WN_WINE" "$intro"
win_find_window "$WIN_TITLE" 60
wn_wait_client 640 480
wn_tool close
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after a close"
echo "ok"
