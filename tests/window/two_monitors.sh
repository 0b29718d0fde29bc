# Two monitors of one X screen (Xorg's dummy driver: two RandR outputs,
# 1024 x 768 each, the second right of the first), no window manager:
# QVX_DISPLAY=list names both; with QVX_DISPLAY=2 the full-screen program
# covers the second monitor alone at its desktop mode, its closing picture
# fills it exactly (sharp, 1.6 times) while the first shows what it showed
# before, and both monitors are as they were once it ends; with
# QVX_DISPLAY=1 the first switches to 640 x 480 and the second stays; the
# windowed program opens centred on the second and shows its closing
# picture there. Skipped where Xorg's dummy driver or root rights are
# missing.
# Arguments: intro-fullscreen, intro-windowed, window-tool, windowed-check,
# intro-capture.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/windowed_lib.sh"
fullscreen=$1 windowed=$2 tool=$3 check=$4 capture=$5
desktop="1: DUMMY0, 1024 x 768 at 0,0, 60 Hz, primary
2: DUMMY1, 1024 x 768 at 1024,0, 60 Hz"

win_setup
win_start_xorg 24 2
ww_data "$tool" "$capture"
export SDL_AUDIODRIVER=dummy
[ "$(win_screen_size)" = 2048x768 ] || win_fail "the screen is $(win_screen_size), not 2048x768"

# The displays as the program lists them, in $WIN_SEEN.
displays_are() {
  (cd "$WIN_TMP" && QVX_DISPLAY=list "$windowed" >"$WIN_TMP/list.out" 2>"$WIN_TMP/list.err") ||
    win_fail "QVX_DISPLAY=list failed"
  WIN_SEEN=$(cat "$WIN_TMP/list.out")
  [ "$WIN_SEEN" = "$1" ]
}
displays_are "$desktop" || win_fail "QVX_DISPLAY=list does not list the two monitors: $WIN_SEEN"
echo "$WIN_SEEN"

# AREA (WxH+X+Y) of the screen, cut from a screenshot.
crop() { convert "$1" -crop "$2" +repage "PNG24:$3" || win_fail "cannot cut $2 from $1"; }

# True when AREA of a screenshot taken now ($WIN_TMP/still.png) shows
# exactly the closing picture.
area_closing() {
  win_screenshot "$WIN_TMP/still.png"
  crop "$WIN_TMP/still.png" "$1" "$WIN_TMP/area.png"
  "$tool" closing "$WIN_TMP/area.png" 24 sharp 2>"$WIN_TMP/check.txt"
}

# The show on display N: the window at RECT ("X Y W H"), the displays listed
# as LIST meanwhile; after Escape the closing picture fills AREA exactly,
# and the first monitor's area is as before when it is not AREA.
show_on() {
  local n=$1 rect=$2 list=$3 area=$4
  win_screenshot "$WIN_TMP/before.png"
  crop "$WIN_TMP/before.png" 1024x768+0+0 "$WIN_TMP/first-before.png"
  QVX_DISPLAY=$n win_run "$WIN_TMP" "fullscreen$n" "$fullscreen"
  win_find_window "$WIN_TITLE"
  win_wait_geometry "$WIN_WINDOW" "$rect"
  win_wait_until 10 "display $n: the displays are not as expected" displays_are "$list"
  echo "display $n: the window at $rect; $(tr '\n' ';' <"$WIN_TMP/list.out")"
  win_key "$WIN_WINDOW" Escape
  win_wait_picture "$WIN_CLOSING_S" "display $n: $area does not show the closing picture" \
    area_closing "$area"
  echo "display $n: the closing picture fills $area"
  if [ "$area" != 640x480+0+0 ]; then
    crop "$WIN_TMP/still.png" 1024x768+0+0 "$WIN_TMP/first.png"
    [ "$(compare -metric AE "$WIN_TMP/first-before.png" "$WIN_TMP/first.png" null: 2>&1)" = 0 ] ||
      win_fail "display $n: the first monitor changed"
    echo "display $n: the first monitor as before"
  fi
  win_wait_exit "$WIN_PID" 20
  [ "$WIN_STATUS" = 0 ] || win_fail "display $n: exit status $WIN_STATUS after Escape"
  win_wait_until 10 "display $n: the monitors did not come back as they were" displays_are "$desktop"
}

# SDL switches an X11 display's mode by sizing the whole screen to it: the
# second monitor keeps its desktop mode, the first switches.
show_on 2 "1024 0 1024 768" "$desktop" 1024x768+1024+0
show_on 1 "0 0 640 480" "1: DUMMY0, 640 x 480 at 0,0, 59 Hz, primary
2: DUMMY1, 1024 x 768 at 1024,0, 60 Hz" 640x480+0+0

# The window, 640 x 480 at zoom 1, centred on the second monitor.
QVX_DISPLAY=2 win_run "$WIN_TMP" windowed "$windowed"
win_find_window "$WIN_TITLE"
rect="$((1024 + (1024 - 640) / 2)) $(((768 - 480) / 2)) 640 480"
win_wait_geometry "$WIN_WINDOW" "$rect"
echo "the window at $rect"
win_key "$WIN_WINDOW" Escape
ww_check_still "$check" "$rect" 24 window
win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 0 ] || win_fail "the window: exit status $WIN_STATUS after Escape"
echo "ok"
