# While another window has the focus the full-screen program shows no frames,
# yet its timeline goes on (each skipped frame costs about a millisecond);
# given the focus back it shows the current frame again. Twice: on an
# 800 x 600 screen, with no 640 x 480 mode, the program covers the desktop's
# own mode and stays on the screen, unfocused, where it can be seen; on a
# 640 x 480 screen it has the mode to itself and is minimised when it loses
# the focus.
# Arguments: intro-fullscreen, window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2
title=$WIN_TITLE

win_setup
win_data "$tool"

same_screen() { compare -metric AE "$1" "$2" null: 2>/dev/null; }

# True once a screenshot ($WIN_TMP/NAME.png) is the same as the one before
# it: the screen's last change has landed.
screen_settled() {
  [ -f "$WIN_TMP/$1.png" ] && mv "$WIN_TMP/$1.png" "$WIN_TMP/$1-before.png"
  win_screenshot "$WIN_TMP/$1.png"
  [ -f "$WIN_TMP/$1-before.png" ] && same_screen "$WIN_TMP/$1-before.png" "$WIN_TMP/$1.png" >/dev/null
}

# True when a screenshot ($WIN_TMP/NAME.png) differs from FILE.
screen_changed() {
  win_screenshot "$WIN_TMP/$1.png"
  ! same_screen "$2" "$WIN_TMP/$1.png" >/dev/null
}

for size in 800x600 640x480; do
  win_start_x 24 "$size"
  server=${WIN_PIDS[-1]}
  win_start_wm
  wm=${WIN_PIDS[-1]}

  win_run "$WIN_TMP" intro "$intro"
  intro_pid=$WIN_PID
  win_find_window "$title"
  window=$WIN_WINDOW
  win_wait_geometry "$window" "0 0 ${size/x/ }"

  # Another window takes the focus.
  win_run "$WIN_TMP" other xmessage -name other -geometry 200x80+10+10 "other window"
  other_pid=$WIN_PID
  win_find_window other
  other=$WIN_WINDOW
  win_wait_until 5 "the other window did not take the focus" win_has_focus "$other"
  rm -f "$WIN_TMP/inactive1.png" "$WIN_TMP/inactive1-before.png"
  win_wait_until 5 "the screen did not stand still without the focus ($size)" screen_settled inactive1
  win_sleep 0.7
  win_screenshot "$WIN_TMP/inactive2.png"
  same_screen "$WIN_TMP/inactive1.png" "$WIN_TMP/inactive2.png" ||
    win_fail "the screen changed while the program had no focus ($size)"

  # Back in front: frames show again.
  wmctrl -i -a "$window" || win_fail "cannot give the focus back"
  win_wait_until 5 "the screen did not change once the program had the focus again ($size)" \
    screen_changed active "$WIN_TMP/inactive1.png"

  # Escape, then the focus goes away: the 300 frames of the exit sequence run
  # out fast. Shown at 60 a second the 280 or more frames left would take at
  # least 4.6 s; skipped, they take a millisecond or so each (more on a busy
  # machine).
  win_key "$window" Escape
  win_sleep 0.3
  xdotool windowactivate "$other" || win_fail "cannot focus the other window"
  away_ms=$(win_now_ms)
  win_wait_exit "$intro_pid" 10
  took=$(($(win_now_ms) - away_ms))
  [ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS"
  echo "$size: the rest of the exit sequence took $took ms without the focus"
  [ "$took" -lt 4000 ] || win_fail "the exit sequence went on at the shown pace without the focus ($took ms)"

  win_stop "$other_pid"
  win_stop "$wm"
  win_stop "$server"
done
echo "ok"
