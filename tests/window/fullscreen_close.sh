# A close request ends the full-screen program at once with status 0: in the
# running show, and in the middle of the exit sequence.
# Arguments: intro-fullscreen, window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2
title=$WIN_TITLE

win_setup
win_start_x 24
win_start_wm
win_data "$tool"

for when in show exit; do
  win_run "$WIN_TMP" "intro-$when" "$intro"
  win_find_window "$title"
  win_sleep 1
  if [ "$when" = exit ]; then
    win_key "$WIN_WINDOW" Escape
    win_sleep 1
    win_running "$WIN_PID" || win_fail "the program ended 1 s into the exit sequence"
  fi
  win_closes_at_once "$WIN_WINDOW" "a close request during the $when"
  win_wait_until 2 "the window is still there ($when)" win_no_window "$title"
done
echo "ok"
