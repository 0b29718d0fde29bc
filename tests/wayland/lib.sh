# A bash library for tests that run the real programs on a real Wayland
# compositor: weston, drawn by its pixman renderer into an X window on Xvfb,
# which gives it a keyboard and a pointer that xdotool drives. Source it
# after tests/window/lib.sh (win_setup, win_run, win_wait_exit, win_fail ...).
#
#   wl_need                     Exits 77 (skip) when weston, its screenshot
#                               tool or Xwayland is missing, or 1 instead when
#                               QVX_WAYLAND_REQUIRED is set (CI).
#   wl_start WxH [xwayland] [SCALE]
#                               Starts Xvfb, a little larger than the output,
#                               and weston on it with one WxH output (times
#                               SCALE in pixels), a plain background, no
#                               panel, its own socket in a private
#                               XDG_RUNTIME_DIR; with "xwayland" also its X
#                               server; with WL_OUTPUTS set, that many
#                               outputs, side by side. Exports WAYLAND_DISPLAY, and DISPLAY
#                               for Xwayland's clients (Xvfb's is in
#                               $WL_XVFB); sets $WL_WINDOW, weston's X window.
#   wl_run NAME wayland|x11 CMD...
#                               win_run in $WIN_TMP with SDL's Wayland or
#                               X11 video driver and the dummy audio driver.
#   wl_screenshot FILE          The whole output as a PNG (weston-screenshooter).
#   wl_pointer_to X Y           Moves the pointer to X, Y on the output.
#   wl_pointer_away             Moves the pointer off the output, so that
#                               screenshots show no cursor.
#   wl_click BUTTON             A click of the pointer's button (1 left, 3 right).
#   wl_key KEY...               Key presses (xdotool names) to the focused window.
#   wl_window_box FILE          Sets WL_BOX to "X Y W H", the box around every
#                               pixel of the screenshot that is not the
#                               background: the window with its decorations.
#   wl_wait_window SECONDS      Takes screenshots ($WIN_TMP/appear.png) until a
#                               window has appeared and stays still; sets WL_BOX.
#   wl_closing_corner FILE      Sets WL_CORNER to "X Y", where the closing
#                               picture's top-left pixel shows.
#   wl_closing_shown [AREA]     Takes a screenshot ($WIN_TMP/still.png) and is
#                               true when it, or its AREA (WxH+X+Y), shows
#                               exactly the closing picture (sharp, depth 24);
#                               for win_wait_picture.
#
# weston places windows itself, so the tests find them by their pictures;
# set WL_TOOL to window-tool (tests/window/window_tool.cpp) first.

# Exactly this colour, no panel: every other pixel on a screenshot belongs
# to a window (or to its decorations).
WL_BACKGROUND=10a040

WL_XVFB=""
WL_WINDOW=""
WL_BOX=""
WL_CORNER=""
WL_WIDTH=0
WL_HEIGHT=0

wl_need() {
  local tool missing=()
  for tool in weston weston-screenshooter Xwayland; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  ((${#missing[@]} == 0)) && return 0
  echo "SKIP: needs ${missing[*]} (Debian: weston, xwayland)"
  [ -n "${QVX_WAYLAND_REQUIRED:-}" ] && exit 1
  exit 77
}

# A cursor theme whose every cursor is one transparent pixel, for weston,
# its clients and Xwayland's: weston keeps drawing the pointer where it last
# was when the pointer leaves its window, so screenshots would show it.
wl_blank_cursors() {
  local dir="$WIN_TMP/icons/default/cursors"
  mkdir -p "$dir" || win_fail "cannot make $dir"
  python3 - "$dir" <<'PYTHON' || win_fail "cannot write the blank cursors"
import struct, sys
names = '''left_ptr default arrow top_left_arrow right_ptr xterm text hand1 hand2 pointer
grab grabbing openhand move fleur watch wait progress left_ptr_watch crosshair cross
top_side bottom_side left_side right_side top_left_corner top_right_corner
bottom_left_corner bottom_right_corner n-resize s-resize e-resize w-resize ne-resize
nw-resize se-resize sw-resize ns-resize ew-resize nesw-resize nwse-resize
sb_h_double_arrow sb_v_double_arrow all-scroll not-allowed X_cursor'''.split()
# Xcursor: a header, one table entry, one 1 x 1 image chunk (ARGB 0).
image = struct.pack('<9I', 36, 0xFFFD0002, 1, 1, 1, 1, 0, 0, 0) + struct.pack('<I', 0)
data = b'Xcur' + struct.pack('<3I', 16, 0x10000, 1) + struct.pack('<3I', 0xFFFD0002, 1, 28) + image
for name in names:
    open(sys.argv[1] + '/' + name, 'wb').write(data)
PYTHON
  export XCURSOR_PATH="$WIN_TMP/icons" XCURSOR_THEME=default XCURSOR_SIZE=1
}

wl_start() {
  local size=$1 xwayland=${2:-} scale=${3:-1} i
  WL_WIDTH=$((${size%x*} * scale)) WL_HEIGHT=$((${size#*x} * scale))
  # The pointer can leave weston's window for the strip beside it.
  win_start_x 24 "$((WL_WIDTH + 64))x$((WL_HEIGHT + 64))"
  WL_XVFB=$DISPLAY
  wl_blank_cursors
  export XDG_RUNTIME_DIR="$WIN_TMP/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR" || win_fail "cannot make $XDG_RUNTIME_DIR"
  cat >"$WIN_TMP/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xff$WL_BACKGROUND
panel-position=none
locking=false
INI
  local options=(--backend=x11-backend.so --use-pixman --debug --socket=qvx-test
                 --width="${size%x*}" --height="${size#*x}" --scale="$scale"
                 --config="$WIN_TMP/weston.ini")
  [ "$xwayland" = xwayland ] && options+=(--xwayland)
  [ -n "${WL_OUTPUTS:-}" ] && options+=(--output-count="$WL_OUTPUTS")
  weston "${options[@]}" >"$WIN_TMP/weston.out" 2>"$WIN_TMP/weston.err" &
  WIN_PIDS+=($!)
  local weston=$!
  export WAYLAND_DISPLAY=qvx-test
  # Ready once a screenshot shows the background drawn.
  for i in $(seq 100); do
    win_running "$weston" || win_fail "weston did not start"
    if [ -S "$XDG_RUNTIME_DIR/qvx-test" ] && wl_screenshot "$WIN_TMP/ready.png" 2>/dev/null &&
      [ "$(wl_pixel "$WIN_TMP/ready.png" 1 1)" = "$WL_BACKGROUND" ]; then
      break
    fi
    [ "$i" = 100 ] && win_fail "weston did not come up"
    sleep 0.1
  done
  WL_WINDOW=$(sed -n 's/.*x11 output .*, window id \([0-9]*\).*/\1/p' "$WIN_TMP/weston.err" | head -n 1)
  [ -n "$WL_WINDOW" ] || win_fail "weston did not say which X window it draws in"
  # Keys go to weston's window wherever the pointer is.
  xdotool windowfocus --sync "$WL_WINDOW" || win_fail "cannot focus weston's window"
  wl_pointer_away
  if [ "$xwayland" = xwayland ]; then
    # weston starts its X server on the first free display and says which.
    local number=""
    for i in $(seq 100); do
      number=$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$WIN_TMP/weston.out" \
        "$WIN_TMP/weston.err" | head -n 1)
      [ -n "$number" ] && break
      sleep 0.1
    done
    [ -n "$number" ] || win_fail "weston's X server did not start"
    export DISPLAY=":$number"
  fi
}

wl_run() {
  local name=$1 driver=$2
  shift 2
  win_run "$WIN_TMP" "$name" env SDL_VIDEODRIVER="$driver" SDL_AUDIODRIVER=dummy "$@"
}

wl_screenshot() {
  local dir="$WIN_TMP/shot" file
  rm -rf "$dir" && mkdir "$dir" || return 1
  (cd "$dir" && timeout 10 weston-screenshooter) >/dev/null 2>>"$WIN_TMP/screenshooter.err" || return 1
  file=$(ls "$dir"/*.png 2>/dev/null | head -n 1)
  [ -n "$file" ] && mv "$file" "$1"
}

wl_pixel() {
  convert "$1" -format "%[hex:u.p{$2,$3}]" info: | tr 'A-F' 'a-f' | cut -c1-6
}

wl_pointer_to() { DISPLAY=$WL_XVFB xdotool mousemove --sync "$1" "$2"; }

wl_pointer_away() { wl_pointer_to $((WL_WIDTH + 32)) $((WL_HEIGHT + 32)); }

wl_click() { DISPLAY=$WL_XVFB xdotool click "$1" || win_fail "xdotool click $1 failed"; }

wl_key() {
  DISPLAY=$WL_XVFB xdotool key --delay 100 "$@" || win_fail "xdotool key $* failed"
}

wl_window_box() {
  WL_BOX=$("$WL_TOOL" box "$1" "$WL_BACKGROUND") || WL_BOX=""
}

wl_wait_window() {
  local seconds=$1 last="" i
  for ((i = 0; i < seconds * 4; i++)); do
    win_running "$WIN_PID" || win_fail "the program ended before its window appeared"
    wl_screenshot "$WIN_TMP/appear.png" || win_fail "screenshot failed"
    wl_window_box "$WIN_TMP/appear.png"
    [ -n "$WL_BOX" ] && [ "$WL_BOX" = "$last" ] && return 0
    last=$WL_BOX
    sleep 0.25
  done
  win_fail "no window appeared within $seconds s${last:+ (last seen at $last)}"
}

wl_closing_corner() {
  WL_CORNER=$("$WL_TOOL" corner "$1") || WL_CORNER=""
}

wl_closing_shown() {
  local shot="$WIN_TMP/still.png"
  wl_screenshot "$shot" || win_fail "screenshot failed"
  if [ -n "${1:-}" ]; then
    convert "$shot" -crop "$1" +repage "$WIN_TMP/area.png" || win_fail "cannot cut $1 from $shot"
    shot="$WIN_TMP/area.png"
  fi
  "$WL_TOOL" closing "$shot" 24 2>"$WIN_TMP/check.txt"
}
