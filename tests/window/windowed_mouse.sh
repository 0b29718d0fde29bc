# The windowed program's menu with the mouse, under openbox: the right button
# opens it at the pointer, the item under the pointer is highlighted, a click
# on "Zoom 2 x 2" doubles the whole window, centred; a click elsewhere only
# closes the menu; "Zoom 1 x 1" brings the opening size back; a close request
# ends the program at once with status 0. Skipped (77) where the X server
# does not let xdotool move the pointer.
# Arguments: intro-windowed, window-tool, windowed-check,
# intro-capture.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/windowed_lib.sh"
intro=$1 tool=$2 check=$3 capture=$4
screen_w=1280 screen_h=1024

ww_open 24 "${screen_w}x${screen_h}" "$intro" "$tool" "$capture"
window=$WIN_WINDOW
opening=$WW_EXPECT
ww_wait_client "$window" "$opening"
read -r cx cy _ _ <<<"$opening"

# Moves the pointer to a screen position and waits until it is there.
pointer_to() {
  local i
  xdotool mousemove "$1" "$2"
  for i in $(seq 20); do
    [ "$(xdotool getmouselocation | awk '{print $1, $2}')" = "x:$1 y:$2" ] && return 0
    sleep 0.05
  done
  return 1
}

# The menu opens with its corner at the pointer; its items are 24 pixels
# high inside a 2-pixel frame, 150 pixels wide in all.
px=$((cx + 200)) py=$((cy + 150))
if ! pointer_to $px $py; then
  echo "the pointer cannot be moved on this X server: skipped"
  exit 77
fi
item_y() { echo $((py + 2 + 24 * $1 + 12)); }
# True when a screenshot ($WIN_TMP/NAME.png) shows item ITEM of the menu
# at the last pointer position ($px, $py) in COLOUR (rrggbb).
item_is() {
  win_screenshot "$WIN_TMP/$1.png"
  WIN_SEEN=$(ww_pixel "$WIN_TMP/$1.png" $((px + 6)) "$(item_y "$2")")
  [ "$WIN_SEEN" = "$3" ]
}
# Opens the menu at the pointer: it is there once its first item shows plain
# (the pointer is on its frame).
open_menu() {
  xdotool click 3
  win_wait_until 5 "the right button opened no menu at the pointer" item_is menu 0 f0f0f0
}

open_menu
pointer_to $((px + 75)) "$(item_y 1)" || win_fail "the pointer did not move onto the menu"
win_wait_until 5 "the item under the pointer is not highlighted" item_is menu-hover 1 2a5caa
[ "$(ww_pixel "$WIN_TMP/menu-hover.png" $((px + 6)) "$(item_y 0)")" = f0f0f0 ] ||
  win_fail "an item away from the pointer is highlighted"
xdotool click 1
ww_expect_zoom 2 $screen_w $screen_h
zoom2=$WW_EXPECT
ww_wait_client "$window" "$zoom2"
echo "client area at zoom 2: $zoom2"

# A click away from the open menu closes it and changes nothing.
read -r zx zy _ _ <<<"$zoom2"
px=$((zx + 400)) py=$((zy + 300))
pointer_to $px $py || win_fail "the pointer did not move"
open_menu
pointer_to $((px - 200)) $((py + 40)) || win_fail "the pointer did not move"
xdotool click 1
win_wait_until 5 "a click elsewhere did not close the menu" eval '! item_is menu-gone 0 f0f0f0'
ww_wait_client "$window" "$zoom2"
win_running "$WIN_PID" || win_fail "the program ended"

# "Zoom 1 x 1" with the mouse.
pointer_to $px $py || win_fail "the pointer did not move"
open_menu
pointer_to $((px + 75)) "$(item_y 0)" || win_fail "the pointer did not move"
xdotool click 1
ww_wait_client "$window" "$opening"

# A close request ends the program at once.
win_sleep 0.3
win_closes_at_once "$window" "a close request"
if [ -n "${QVX_KEEP_SHOTS:-}" ]; then cp "$WIN_TMP"/*.png "$QVX_KEEP_SHOTS"/; fi
echo "ok"
