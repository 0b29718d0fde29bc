# "Zoom 4 x 4" on a screen smaller than the zoomed window: the window is
# centred and overhangs every edge of the screen; the exit sequence's closing
# picture, once it covers the scene, shows stretched over the whole client
# area (the part of it on the screen); Escape ends the program with status 0.
# Arguments: intro-windowed, window-tool, windowed-check,
# intro-capture.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/windowed_lib.sh"
intro=$1 tool=$2 check=$3 capture=$4
screen_w=1024 screen_h=768

ww_open 24 "${screen_w}x${screen_h}" "$intro" "$tool" "$capture"
window=$WIN_WINDOW
ww_wait_client "$window" "$WW_EXPECT"

ww_menu_key "$window" Down Down Return
ww_expect_zoom 4 $screen_w $screen_h
zoom4=$WW_EXPECT
ww_wait_client "$window" "$zoom4"
echo "client area at zoom 4: $zoom4"
read -r x y w h <<<"$zoom4"
# The outer rectangle overhangs each edge, by the same amount on opposite
# sides give or take the odd pixel.
left=$((WW_LEFT - x)) top=$((WW_TOP - y))
right=$((x + w + WW_RIGHT - screen_w)) bottom=$((y + h + WW_BOTTOM - screen_h))
echo "overhang: left $left, right $right, top $top, bottom $bottom"
for side in $left $right $top $bottom; do [ "$side" -gt 0 ] || win_fail "the window does not overhang every edge"; done
[ $((right - left)) -ge 0 ] && [ $((right - left)) -le 1 ] || win_fail "not centred across"
[ $((bottom - top)) -ge 0 ] && [ $((bottom - top)) -le 1 ] || win_fail "not centred down"

win_sleep 0.3
win_key "$window" Escape
ww_check_still "$check" "$zoom4" 24 still-zoom4
win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
[ ! -s "$WIN_TMP/intro.err" ] || win_fail "the program wrote on standard error"
if [ -n "${QVX_KEEP_SHOTS:-}" ]; then cp "$WIN_TMP"/*.png "$QVX_KEEP_SHOTS"/; fi
echo "ok"
