# On a real X server whose desktop runs at 1024 x 768 and which also offers
# 640 x 480, the full-screen program switches the display to 640 x 480 (at
# depth 24, and at depth 16 with the 5-6-5 converter), shows the closing
# picture exactly over the whole screen, and gives the desktop its mode back
# when it ends. No window manager, so nothing but the program places its
# window. Skipped where Xorg's dummy driver is not installed.
# Arguments: intro-fullscreen, window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2
title=$WIN_TITLE

win_setup
win_data "$tool"

for depth in 24 16; do
  win_start_xorg "$depth"
  server=${WIN_PIDS[-1]}
  [ "$(win_screen_size)" = 1024x768 ] || win_fail "the desktop is $(win_screen_size), not 1024x768"

  win_run "$WIN_TMP" "intro$depth" "$intro"
  win_find_window "$title"
  window=$WIN_WINDOW
  win_wait_until 5 "the display does not run at 640x480 (depth $depth)" win_screen_is 640x480
  win_wait_geometry "$window" "0 0 640 480"

  win_key "$window" Escape
  win_wait_closing "$tool" "$depth" "the screen at depth $depth"
  win_wait_exit "$WIN_PID" 20
  [ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS (depth $depth)"
  win_wait_until 5 "the desktop did not come back to 1024x768 (depth $depth)" win_screen_is 1024x768
  win_stop "$server"
done
echo "ok"
