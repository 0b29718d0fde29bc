# What the windowed program's real-window tests share, on top of lib.sh.
#
#   ww_start_wm                  Starts openbox with its default configuration
#                                less the Alt+Space key binding, which would
#                                otherwise open openbox's own window menu (the
#                                key never reaches the program, as on most
#                                desktops).
#   ww_data TOOL CAPTURE         Writes data.qvx into $WIN_TMP and, from the
#                                capture program, the closing picture as the
#                                Frame holds it: $WIN_TMP/closing.png.
#   ww_open DEPTH WxH INTRO TOOL CAPTURE
#                                The usual start: Xvfb, openbox (ww_start_wm),
#                                the data (ww_data), the program with the dummy
#                                audio driver, its window found (WIN_WINDOW) and
#                                its frame read (ww_extents) and WW_EXPECT set to
#                                the client area it opens at (zoom 1).
#                                With QVX_STAND_IN_CARD naming the stand-in
#                                display library (tests/render_reset_shim.cpp),
#                                the program draws through its "graphics card",
#                                which loses its device after 60 frames.
#   ww_check_card                With QVX_STAND_IN_CARD: fails unless the
#                                program drew through the card and went on
#                                showing frames after the loss (call after it
#                                ended).
#   ww_extents ID                Sets WW_LEFT WW_RIGHT WW_TOP WW_BOTTOM from the
#                                frame openbox put around the window.
#   ww_client ID                 Prints "X Y W H" of the client area on the screen.
#   ww_expect_zoom Z SW SH       Sets WW_EXPECT to the client area "X Y W H" the
#                                zoom geometry gives at factor Z on a SW x SH
#                                screen, from the frame and the opening size
#                                (call ww_extents first).
#   ww_wait_client ID RECT       Waits up to 5 s for the client area to be RECT.
#   ww_pixel FILE X Y            Prints the colour at X, Y of a PNG as rrggbb.
#   ww_colour_is FILE X Y RRGGBB DEPTH
#                                True when the colour at X, Y is RRGGBB as far as
#                                a screen of that depth keeps it.
#   ww_menu_key ID KEY...        Alt+Space, then the keys, each a moment apart.
#   ww_check_still CHECK RECT DEPTH NAME [MODE]
#                                Takes screenshots ($WIN_TMP/NAME.png) until the
#                                client area RECT shows the closing picture
#                                stretched over it, as windowed-check CHECK sees
#                                it: exactly as scaling MODE (default sharp)
#                                makes it, or, with QVX_STAND_IN_CARD, where the
#                                card stretches it: in sharp mode within
#                                QVX_CARD_TOLERANCE ("LARGEST MEAN", the channel
#                                difference allowed), otherwise within the
#                                check's tolerance for a stretch; fails when the
#                                program ($WIN_PID) ends first or it never does
#                                within $WIN_CLOSING_S s. The picture covers the
#                                scene from the 121st frame of the exit sequence
#                                on (2 s at 60 frames a second): call it right
#                                after Escape, the tries before then simply fail.

ww_start_wm() {
  local config="$WIN_TMP/openbox-rc.xml"
  [ -r /etc/xdg/openbox/rc.xml ] || win_fail "openbox's default configuration is missing"
  sed '/<keybind key="A-space">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$config"
  win_start_wm "$config"
}

ww_open() {
  local depth=$1 size=$2 intro=$3 tool=$4 capture=$5
  win_setup
  win_start_x "$depth" "$size"
  ww_start_wm
  ww_data "$tool" "$capture"
  export SDL_AUDIODRIVER=dummy
  local preload=()
  if [ -n "${QVX_STAND_IN_CARD:-}" ]; then
    preload=(env LD_PRELOAD="$QVX_STAND_IN_CARD")
    export QVX_RESET_KIND=device QVX_RESET_AT=60 QVX_RESET_LOG="$WIN_TMP/reset.log"
    # A sanitizer build wants its own run-time first; the library may come after it.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
  fi
  win_run "$WIN_TMP" intro "${preload[@]}" "$intro"
  win_find_window "$WIN_TITLE"
  ww_extents "$WIN_WINDOW"
  ww_expect_zoom 1 "${size%x*}" "${size#*x}"
}

ww_check_card() {
  [ -n "${QVX_STAND_IN_CARD:-}" ] || return 0
  [ -s "$WIN_TMP/reset.log" ] || win_fail "the program never drew through the graphics card"
  cat "$WIN_TMP/reset.log"
  grep -qE ', [1-9][0-9]* frames shown' "$WIN_TMP/reset.log" ||
    win_fail "no frame was shown after the card lost its device"
}

ww_data() {
  local tool=$1 capture=$2
  "$tool" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
  mkdir -p "$WIN_TMP/capture"
  (cd "$WIN_TMP" && "$capture" --escape-at 5 --frames 305 --out "$WIN_TMP/capture" >/dev/null) ||
    win_fail "the capture program failed"
  mv "$WIN_TMP/capture/frame-000305.png" "$WIN_TMP/closing.png" || win_fail "no closing picture"
}

ww_extents() {
  local values
  values=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  read -r WW_LEFT WW_RIGHT WW_TOP WW_BOTTOM <<<"$values"
  [ -n "$WW_BOTTOM" ] || win_fail "the window has no frame extents"
}

ww_client() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
}

ww_expect_zoom() {
  local z=$1 sw=$2 sh=$3
  local ow=$((640 + WW_LEFT + WW_RIGHT)) oh=$((480 + WW_TOP + WW_BOTTOM))
  local x=$(((sw - ow * z) >> 1)) y=$(((sh - oh * z) >> 1))
  WW_EXPECT="$((x + WW_LEFT)) $((y + WW_TOP)) $((ow * z - WW_LEFT - WW_RIGHT)) $((oh * z - WW_TOP - WW_BOTTOM))"
}

ww_wait_client() {
  win_wait_until 5 "the client area is not at '$2' (x y w h)" ww_client_at "$1" "$2"
}

ww_client_at() {
  WIN_SEEN=$(ww_client "$1")
  [ "$WIN_SEEN" = "$2" ]
}

ww_pixel() {
  convert "$1" -format "%[hex:u.p{$2,$3}]" info: | tr 'A-F' 'a-f' | cut -c1-6
}

ww_colour_is() {
  local mask=0xffffff got
  [ "$5" = 16 ] && mask=0xf8fcf8
  [ "$5" = 15 ] && mask=0xf8f8f8
  got=$(ww_pixel "$1" "$2" "$3")
  [ $((0x$got & mask)) = $((0x$4 & mask)) ]
}

ww_menu_key() {
  local id=$1 key
  shift
  win_key "$id" alt+space
  for key in "$@"; do
    sleep 0.15
    win_key "$id" "$key"
  done
}

ww_check_still() {
  local check=$1 rect=$2 depth=$3 name=$4 mode=${5:-sharp}
  if [ -n "${QVX_STAND_IN_CARD:-}" ]; then
    if [ "$mode" = sharp ]; then mode="sharp $QVX_CARD_TOLERANCE"; else mode=""; fi
  fi
  win_wait_picture "$WIN_CLOSING_S" \
    "the still frames do not show the closing picture stretched over the client area" \
    ww_still_shown "$check" "$rect" "$name" "$depth" $mode
  cat "$WIN_TMP/check.txt"
}

ww_still_shown() {
  local check=$1 rect=$2 name=$3
  shift 3
  win_screenshot "$WIN_TMP/$name.png"
  "$check" "$WIN_TMP/closing.png" "$WIN_TMP/$name.png" $rect "$@" >"$WIN_TMP/check.txt" 2>&1
}
