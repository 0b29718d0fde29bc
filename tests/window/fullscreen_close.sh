# A close request ends the full-screen program at once with status 0: in the
# running show, and in the middle of the exit sequence.
# Arguments: intro-fullscreen, window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2
title=$WIN_TITLE

win_setup
win_start_x 24
win_start_wm
"$tool" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
export SDL_AUDIODRIVER=dummy

# Ends within this many milliseconds of the request, or it was not at once
# (the exit sequence still has 4 s to go; a busy machine is slow: 2.7 s seen
# with twenty processes waiting for the two cores).
at_once_ms=3500

for when in show exit; do
  win_run "$WIN_TMP" "intro-$when" "$intro"
  win_find_window "$title"
  win_sleep 1
  if [ "$when" = exit ]; then
    win_key "$WIN_WINDOW" Escape
    win_sleep 1
    win_running "$WIN_PID" || win_fail "the program ended 1 s into the exit sequence"
  fi
  close_ms=$(win_now_ms)
  win_close "$WIN_WINDOW"
  win_wait_exit "$WIN_PID" 10
  took=$(($(win_now_ms) - close_ms))
  [ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after a close request ($when)"
  echo "closed during the $when after $took ms"
  [ "$took" -le "$at_once_ms" ] || win_fail "a close request ($when) took $took ms to end the program"
  [ ! -s "$WIN_TMP/intro-$when.err" ] || win_fail "the program wrote on standard error ($when)"
  win_wait_until 2 "the window is still there ($when)" win_no_window "$title"
done
echo "ok"
