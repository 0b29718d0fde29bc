# The window resized by hand to a size that is no whole factor of 640 x 480,
# nor 4:3: after Escape the closing picture fills the client area exactly as
# the scaling mode makes it (QVX_SCALE; sharp when not set), and the program
# ends with status 0. Through the stand-in graphics card (QVX_STAND_IN_CARD)
# the card scales, and the picture is checked within windowed-check's
# tolerance for a stretch.
# Arguments: intro-windowed, window-tool, windowed-check, intro-capture, the
# scaling mode (none: QVX_SCALE unset).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/windowed_lib.sh"
intro=$1 tool=$2 check=$3 capture=$4 mode=${5:-}
[ -z "$mode" ] || export QVX_SCALE=$mode

ww_open 24 1920x1080 "$intro" "$tool" "$capture"
window=$WIN_WINDOW
ww_wait_client "$window" "$WW_EXPECT"
xdotool windowsize "$window" 1000 700
win_wait_until 5 "the client area is not 1000 x 700" \
  eval 'read -r _ _ cw ch <<<"$(ww_client "$window")"; [ "$cw $ch" = "1000 700" ]'
rect=$(ww_client "$window")
echo "client area resized: $rect"

win_sleep 0.3
win_key "$window" Escape
ww_check_still "$check" "$rect" 24 still-resized "${mode:-sharp}"
win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
ww_check_card
[ ! -s "$WIN_TMP/intro.err" ] || win_fail "the program wrote on standard error"
echo "ok"
