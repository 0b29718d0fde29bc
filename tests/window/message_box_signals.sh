# While the start-up's message box is up ("Can't initialize device": SDL's
# audio has started, and with it, unless told otherwise, SDL's own signal
# handlers, which only queue a quit event that no one reads), SIGINT and
# SIGTERM end the program at once, as they end one that does not handle
# them (a shell sees 128 + the signal).
# Arguments: the program (intro-windowed or intro-fullscreen), window-tool,
# then "wm" (under openbox) or "bare" (no window manager).
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2 manager=$3

win_start_desktop "$manager" "$tool"
export SDL_AUDIODRIVER=nonexistent

while read -r signal status; do
  win_run "$WIN_TMP" "$signal" "$intro"
  win_find_window "QVX IV Invitation"
  grep -qxF "Can't initialize device" "$WIN_TMP/$signal.err" ||
    win_fail "standard error does not hold the message"
  win_ends_after "SIG$signal with the message box up" "$status" kill "-$signal" "$WIN_PID"
done <<TABLE
INT 130
TERM 143
TABLE
echo "ok"
