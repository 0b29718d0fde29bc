# The full-screen program on weston, natively (SDL's Wayland driver) or
# through Xwayland (its X11 driver): it appears without being given the focus
# first and covers the whole output; after Escape the closing picture fills
# it, scaled up (sharp, the default) with 4:3 kept, centred on black, exactly;
# the program ends with status 0.
# Arguments: intro-fullscreen, window-tool, wayland|x11, output size WxH.
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/lib.sh"
intro=$1 WL_TOOL=$2 driver=$3 size=$4

wl_need
win_setup
wl_start "$size" "$([ "$driver" = x11 ] && echo xwayland)"
"$WL_TOOL" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
wl_run intro "$driver" "$intro"
wl_wait_window 20
[ "$WL_BOX" = "0 0 ${size%x*} ${size#*x}" ] ||
  win_fail "the program covers $WL_BOX (x y w h), not the whole $size output"
echo "the program covers the output"

wl_key Escape
win_wait_picture "$WIN_CLOSING_S" "the output does not show the closing picture" wl_closing_shown
echo "the closing picture fills the output, 4:3"

win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
if [ -n "${QVX_KEEP_SHOTS:-}" ]; then cp "$WIN_TMP"/*.png "$QVX_KEEP_SHOTS"/; fi
echo "ok"
