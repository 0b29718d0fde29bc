# The display goes from under the show: another program destroys the
# window, or the X server goes away. The program ends within moments with
# status 1 and, as the last line on standard error, one line saying that
# the display was lost and how; it does not abort ("terminate called", a
# core dump) and tries no message box.
# Arguments: the program (intro-windowed or intro-fullscreen), window-tool,
# then "wm" (under openbox) or "bare" (no window manager).
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2 manager=$3

win_start_desktop "$manager" "$tool"
export SDL_AUDIODRIVER=dummy

win_run "$WIN_TMP" destroyed "$intro"
win_find_window "$WIN_TITLE"
win_sleep 1
win_ends_after "the window destroyed" 1 xdotool windowclose "$WIN_WINDOW"
# Whichever request meets the window first is refused: one on the window
# (BadWindow) or a picture drawn into it (BadDrawable, shared memory's).
win_says destroyed "The display was lost: the X server $DISPLAY refused request [0-9.]+ \((BadWindow|BadDrawable).*\)\."

win_run "$WIN_TMP" killed "$intro"
win_find_window "$WIN_TITLE"
win_sleep 1
win_ends_after "the X server $DISPLAY killed" 1 kill -KILL "$WIN_SERVER"
win_says killed "The display was lost: the connection to the X server $DISPLAY broke\."
echo "ok"
