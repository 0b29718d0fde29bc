# Two outputs of weston, side by side, natively (SDL's Wayland driver) or
# through Xwayland (its X11 driver, where they are two RandR outputs of one
# screen): QVX_DISPLAY=list names both; natively, with QVX_DISPLAY=2 the
# full-screen program covers the second output alone and its closing picture
# fills it exactly (sharp). Where a window goes is the compositor's choice.
# Arguments: intro-fullscreen, intro-windowed, window-tool, wayland|x11.
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/lib.sh"
fullscreen=$1 windowed=$2 WL_TOOL=$3 driver=$4
width=800 height=600

wl_need
win_setup
WL_OUTPUTS=2 wl_start "${width}x${height}" "$([ "$driver" = x11 ] && echo xwayland)"
"$WL_TOOL" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"

wl_run list "$driver" env QVX_DISPLAY=list "$windowed"
win_wait_exit "$WIN_PID" 20
cat "$WIN_TMP/list.out"
[ "$WIN_STATUS" = 0 ] || win_fail "QVX_DISPLAY=list: status $WIN_STATUS"
[ "$(wc -l <"$WIN_TMP/list.out")" = 2 ] &&
  grep -qE "^1: .*, $width x $height at 0,0, " "$WIN_TMP/list.out" &&
  grep -qE "^2: .*, $width x $height at $width,0, " "$WIN_TMP/list.out" ||
  win_fail "the list is not the two outputs side by side"

# Through Xwayland weston's window manager puts an X program's windows, full
# screen ones too, on the output it chooses, whatever place the program asks
# for: there only the list is the program's.
if [ "$driver" = x11 ]; then
  echo "ok"
  exit 0
fi

wl_run intro "$driver" env QVX_DISPLAY=2 "$fullscreen"
wl_wait_window 20
[ "$WL_BOX" = "$width 0 $width $height" ] ||
  win_fail "the full-screen program covers $WL_BOX (x y w h), not the second output"
echo "the full-screen program covers the second output"
wl_key Escape
win_wait_picture "$WIN_CLOSING_S" "the second output does not show the closing picture" \
  wl_closing_shown "${width}x${height}+${width}+0"
echo "the closing picture fills the second output"
win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
echo "ok"
