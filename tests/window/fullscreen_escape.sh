# The full-screen program at a given depth, with a window manager or on a
# bare X server: it takes the whole screen, Escape runs the exit sequence,
# whose still frames show exactly the closing picture as the depth keeps it,
# and the program ends with status 0. On a screen without a 640 x 480 mode the
# picture is scaled up in the scaling mode (QVX_SCALE; sharp when not set),
# centred, black around it. With QVX_STAND_IN_CARD naming the stand-in
# graphics card (tests/render_reset_shim.cpp) the card scales, and the
# picture is checked within QVX_CARD_TOLERANCE ("LARGEST MEAN", the channel
# difference allowed), the figures measured printed; with QVX_NO_RENDER_TARGETS
# too, the card cannot draw into a texture, and the program says so in one
# line and scales by the card's nearest neighbour.
# Arguments: intro-fullscreen, window-tool, depth, screen size, "bare" for no
# window manager, the scaling mode (none: QVX_SCALE unset).
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2 depth=$3 size=${4:-640x480} manager=${5:-openbox} mode=${6:-}
title=$WIN_TITLE
[ -z "$mode" ] || export QVX_SCALE=$mode

win_setup
win_start_x "$depth" "$size"
[ "$manager" = bare ] || win_start_wm
win_data "$tool"

preload=()
tolerance=()
if [ -n "${QVX_STAND_IN_CARD:-}" ]; then
  preload=(env LD_PRELOAD="$QVX_STAND_IN_CARD")
  read -ra tolerance <<<"$QVX_CARD_TOLERANCE"
  # A sanitizer build wants its own run-time first; the library may come after it.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
fi
win_run "$WIN_TMP" intro "${preload[@]}" "$intro"
win_find_window "$title"
window=$WIN_WINDOW
win_wait_geometry "$window" "0 0 ${size/x/ }"
xprop -id "$window" WM_CLASS | grep -qF "\"$title\", \"$title\"" ||
  win_fail "class name: $(xprop -id "$window" WM_CLASS)"
xprop -id "$window" _NET_WM_ICON | grep -qF 'Icon (32 x 32)' || win_fail "no 32 x 32 icon"

# Escape during the fade-in.
win_sleep 0.5
win_key "$window" Escape
escape_ms=$(win_now_ms)
# A second Escape during the exit sequence is ignored.
win_sleep 1
win_key "$window" Escape

# The closing picture covers the screen from the 122nd exit frame (2 s at
# 60 frames a second); the still frames run from 3.3 s to 5 s. A busy machine
# may show frames late, so screenshots are taken from now on until one shows
# the whole closing picture while the program still runs.
win_wait_closing "$tool" "$depth" "the still frames" "${mode:-sharp}" "${tolerance[@]}"
if [ ${#tolerance[@]} != 0 ]; then
  measured=$("$tool" closing "$WIN_TMP/still.png" "$depth" "${mode:-sharp}" "${tolerance[@]}")
  echo "$measured"
  # Our own scaling is exact: a picture without a difference was not the card's.
  [[ $measured != *"difference 0,"* ]] || win_fail "the graphics card did not scale the picture"
  if [ -n "${QVX_NO_RENDER_TARGETS:-}" ]; then
    [ "$(wc -l <"$WIN_TMP/intro.err")" = 1 ] &&
      grep -q '^The graphics card cannot draw into a texture (.*): the picture is scaled by nearest neighbour\.$' \
        "$WIN_TMP/intro.err" || win_fail "standard error does not say, in one line, that sharp fell back"
    # Set aside, still written to by the program: nothing more may come.
    mv "$WIN_TMP/intro.err" "$WIN_TMP/intro.said"
  else
    [ ! -s "$WIN_TMP/intro.err" ] || win_fail "the program wrote on standard error"
  fi
fi

win_escape_ends "$escape_ms"
[ ! -f "$WIN_TMP/intro.said" ] || [ "$(wc -l <"$WIN_TMP/intro.said")" = 1 ] ||
  win_fail "the program wrote more on standard error: $(cat "$WIN_TMP/intro.said")"
echo "ok"
