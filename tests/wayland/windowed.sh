# The windowed program on weston, natively (SDL's Wayland driver) or through
# Xwayland (its X11 driver): its window appears where weston puts it, the
# right-button menu zooms it 2 or 4 times, and after Escape the closing
# picture shows stretched over the whole window, exactly, as far as the
# output shows it; the program ends with status 0. On an output of scale 2
# (natively only) every picture pixel shows as 2 x 2 output pixels.
# Arguments: intro-windowed, window-tool, windowed-check, intro-capture,
# wayland|x11, the zoom factor (1, 2 or 4), the output's scale (default 1).
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/windowed_lib.sh"
source "$(dirname "$0")/lib.sh"
intro=$1 WL_TOOL=$2 check=$3 capture=$4 driver=$5 zoom=$6 scale=${7:-1}

wl_need
win_setup
wl_start 1024x768 "$([ "$driver" = x11 ] && echo xwayland)" "$scale"
ww_data "$WL_TOOL" "$capture"
wl_run intro "$driver" "$intro"
wl_wait_window 20
echo "the window, decorations included, at $WL_BOX (x y w h)"

# The zoom menu opens with its corner at the pointer; its items are 24
# pixels high inside a 2-pixel frame, 150 pixels wide (times the scale on
# the output).
if [ "$zoom" != 1 ]; then
  read -r bx by bw bh <<<"$WL_BOX"
  px=$((bx + bw / 2)) py=$((by + bh / 2))
  case $zoom in 2) item=1 ;; 4) item=2 ;; *) win_fail "no menu item for zoom $zoom" ;; esac
  wl_pointer_to $px $py
  wl_click 3
  win_sleep 0.4
  wl_pointer_to $((px + 75 * scale)) $((py + (2 + 24 * item + 12) * scale))
  win_sleep 0.3
  wl_click 1
  wl_pointer_away
  opening=$WL_BOX
  resized() {
    wl_screenshot "$WIN_TMP/zoomed.png" || win_fail "screenshot failed"
    wl_window_box "$WIN_TMP/zoomed.png"
    WIN_SEEN=$WL_BOX
    [ "$WL_BOX" != "$opening" ]
  }
  win_wait_until 5 "the window did not change size after 'Zoom $zoom x $zoom'" resized
  echo "zoomed: the window at $WL_BOX"
fi

# The size the picture must fill. Natively SDL cannot learn the decorations'
# size, so the client area is the zoom of 640 x 480 itself; through
# Xwayland weston's frame counts, and X says how large the client area is.
width=$((640 * zoom * scale)) height=$((480 * zoom * scale))
if [ "$driver" = x11 ]; then
  win_find_window "$WIN_TITLE"
  zoomed_size() {
    read -r _ _ width height <<<"$(win_geometry "$WIN_WINDOW")"
    WIN_SEEN="${width}x$height"
    [ "$zoom" = 1 ] || [ "$width" -gt 640 ]
  }
  win_wait_until 5 "the X window did not take the zoomed size" zoomed_size
fi
echo "the client area is ${width}x$height"

# True when a screenshot shows the closing picture stretched over the window.
stretched_closing() {
  wl_screenshot "$WIN_TMP/still.png" || win_fail "screenshot failed"
  wl_closing_corner "$WIN_TMP/still.png"
  echo "no corner of the closing picture seen" >"$WIN_TMP/check.txt"
  [ -n "$WL_CORNER" ] &&
    "$check" "$WIN_TMP/closing.png" "$WIN_TMP/still.png" $WL_CORNER $width $height 24 \
      >"$WIN_TMP/check.txt" 2>&1
}
wl_key Escape
win_wait_picture "$WIN_CLOSING_S" "the closing picture does not fill the window" stretched_closing
echo "the closing picture at $WL_CORNER: $(cat "$WIN_TMP/check.txt")"

win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
if [ -n "${QVX_KEEP_SHOTS:-}" ]; then cp "$WIN_TMP"/*.png "$QVX_KEEP_SHOTS"/; fi
echo "ok"
