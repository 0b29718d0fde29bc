# SIGINT, SIGTERM and SIGHUP once the show runs are close requests, as the
# window's close button is: the window goes at once, the program ends with
# status 0 and nothing on standard error, in the fade-in, the main loop and
# the exit sequence alike. The window's end is what is timed: in the
# sanitizer build the leak check at the process's exit takes seconds more
# on a busy machine.
# Arguments: the program (intro-windowed or intro-fullscreen), window-tool,
# then "wm" (under openbox) or "bare" (no window manager).
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2 manager=$3

win_start_desktop "$manager" "$tool"
export SDL_AUDIODRIVER=dummy

# Phase, seconds after the window was found, signal. The fade-in lasts 4.3 s
# from the first frame and the opening 1 s; the exit sequence 5 s from Escape.
while read -r phase after signal; do
  win_run "$WIN_TMP" "$phase-$signal" "$intro"
  win_find_window "$WIN_TITLE"
  if [ "$phase" = exit ]; then
    win_key "$WIN_WINDOW" Escape
  fi
  win_sleep "$after"
  win_running "$WIN_PID" || win_fail "the program ended before SIG$signal ($phase)"
  sent_ms=$(win_now_ms)
  kill "-$signal" "$WIN_PID"
  win_wait_until 10 "the window is still there 10 s after SIG$signal ($phase)" \
    win_no_window "$WIN_TITLE"
  took=$(($(win_now_ms) - sent_ms))
  win_wait_exit "$WIN_PID" 10
  echo "SIG$signal in the $phase: the window gone after $took ms, status $WIN_STATUS"
  [ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after SIG$signal in the $phase, not 0"
  [ "$took" -le "$WIN_SOON_MS" ] || win_fail "SIG$signal in the $phase: the window went after $took ms"
  [ ! -s "$WIN_TMP/$phase-$signal.err" ] || win_fail "the program wrote on standard error ($phase)"
done <<TABLE
fade-in 0.5 TERM
main-loop 6 INT
exit 1 TERM
exit 1 HUP
TABLE
echo "ok"
