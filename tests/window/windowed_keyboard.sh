# The windowed program under openbox, driven from the keyboard through its
# own menu: it opens centred with a 640 x 480 client area; Alt+Space opens
# the menu on its first item and Escape then only closes it; "Zoom 2 x 2"
# doubles the whole window, centred; "Zoom 1 x 1" brings the opening size
# back after a zoom, after a resize by hand and after a maximize; Escape runs the exit sequence,
# whose closing picture, once it covers the scene, shows stretched over the
# whole zoomed client area, and ends with status 0 after its 300 frames.
# Arguments: intro-windowed, window-tool, windowed-check,
# intro-capture, depth.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/windowed_lib.sh"
intro=$1 tool=$2 check=$3 capture=$4 depth=$5
screen_w=1280 screen_h=1024

ww_open "$depth" "${screen_w}x${screen_h}" "$intro" "$tool" "$capture"
window=$WIN_WINDOW
[ $((WW_LEFT + WW_RIGHT + WW_TOP + WW_BOTTOM)) -gt 0 ] || win_fail "openbox drew no frame"
opening=$WW_EXPECT
ww_wait_client "$window" "$opening"
echo "frame $WW_LEFT $WW_RIGHT $WW_TOP $WW_BOTTOM; client area at open: $opening"

# The menu from the keyboard, over the top-left of the client area, its
# first item highlighted; Escape closes it and nothing else happens.
read -r cx cy _ _ <<<"$opening"
# True when a screenshot ($WIN_TMP/NAME.png) shows the menu open, its first
# item highlighted.
menu_open() {
  win_screenshot "$WIN_TMP/$1.png"
  ww_colour_is "$WIN_TMP/$1.png" $((cx + 6)) $((cy + 6)) 2a5caa "$depth"
}
win_key "$window" alt+space
win_wait_until 5 "Alt+Space shows no menu with its first item highlighted" menu_open menu
ww_colour_is "$WIN_TMP/menu.png" $((cx + 6)) $((cy + 30)) f0f0f0 "$depth" ||
  win_fail "the menu's second item is not drawn plain"
win_key "$window" Escape
win_wait_until 5 "Escape did not close the menu" eval '! menu_open menu-closed'
win_running "$WIN_PID" || win_fail "Escape in the open menu ended the program"
ww_wait_client "$window" "$opening"

# "Zoom 2 x 2": the whole window twice its opening size, centred.
ww_menu_key "$window" Down Return
ww_expect_zoom 2 $screen_w $screen_h
zoom2=$WW_EXPECT
ww_wait_client "$window" "$zoom2"
echo "client area at zoom 2: $zoom2"

# "Zoom 1 x 1" after the zoom, and after a resize by hand.
ww_menu_key "$window" Return
ww_wait_client "$window" "$opening"
xdotool windowsize "$window" 900 300
ww_wait_client "$window" "$(echo "$opening" | awk '{print $1, $2}') 900 300"
ww_menu_key "$window" Return
ww_wait_client "$window" "$opening"
# And after the window was maximized: the first choice gives the opening
# size, and it stays.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz || win_fail "cannot maximize the window"
win_wait_until 5 "the window was not maximized" eval '! ww_client_at "$window" "$opening"'
echo "client area maximized: $(ww_client "$window")"
ww_menu_key "$window" Return
ww_wait_client "$window" "$opening"
win_sleep 0.5
ww_wait_client "$window" "$opening"

# Zoom 2 again; Escape; the closing picture fills the zoomed client area.
ww_menu_key "$window" Down Return
ww_wait_client "$window" "$zoom2"
win_sleep 0.3
win_key "$window" Escape
escape_ms=$(win_now_ms)
ww_check_still "$check" "$zoom2" "$depth" still
win_escape_ends "$escape_ms"
ww_check_card
if [ -n "${QVX_KEEP_SHOTS:-}" ]; then cp "$WIN_TMP"/*.png "$QVX_KEEP_SHOTS"/; fi
echo "ok"
