# A window manager that takes every window and never maps it
# (never-map-wm): the start-up waits for its window at most 10 s, then ends
# with status 1 and one line that says so and names the window manager.
# While it waits, SIGINT, SIGTERM and SIGHUP end it at once, as they end a
# program that does not handle them (a shell sees 128 + the signal).
# Arguments: the program (intro-windowed or intro-fullscreen), window-tool,
# never-map-wm.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2 never_map=$3
wm_name="QVX never-map test"
wait_s=10  # the start-up's limit

win_setup
win_start_x 24
"$never_map" "$wm_name" >"$WIN_TMP/wm.out" 2>"$WIN_TMP/wm.err" &
WIN_PIDS+=($!)
wm=$!
for i in $(seq 100); do
  grep -qx ready "$WIN_TMP/wm.out" && break
  win_running "$wm" || win_fail "never-map-wm did not start"
  [ "$i" = 100 ] && win_fail "never-map-wm did not come up"
  win_sleep 0.1
done
"$tool" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
export SDL_AUDIODRIVER=dummy

# Starts the program and returns once the window manager has swallowed its
# map request: the program is then waiting for its window to be shown.
start_waiting() {
  local name=$1 before i
  before=$(grep -c '^map request' "$WIN_TMP/wm.out")
  START_MS=$(win_now_ms)
  win_run "$WIN_TMP" "$name" "$intro"
  for i in $(seq 200); do
    [ "$(grep -c '^map request' "$WIN_TMP/wm.out")" -gt "$before" ] && return 0
    win_running "$WIN_PID" || win_fail "$name: the program ended before it asked for its window"
    win_sleep 0.05
  done
  win_fail "$name: the program did not ask for its window within 10 s"
}

# Left alone it gives up after the limit.
start_waiting limit
win_wait_exit "$WIN_PID" $((wait_s + 10))
took=$(($(win_now_ms) - START_MS))
echo "left waiting: status $WIN_STATUS after $took ms"
[ "$WIN_STATUS" = 1 ] || win_fail "exit status $WIN_STATUS when the window was never shown, not 1"
[ "$took" -ge $((wait_s * 1000)) ] || win_fail "gave up after $took ms, before the ${wait_s} s limit"
line="The window was not shown within $wait_s s (window manager: $wm_name)."
[ "$(cat "$WIN_TMP/limit.err")" = "$line" ] ||
  win_fail "standard error is not the one line '$line'"

# A stop signal while it waits ends it at once.
while read -r signal status; do
  start_waiting "$signal"
  win_ends_after "SIG$signal while waiting" "$status" kill "-$signal" "$WIN_PID"
done <<TABLE
INT 130
TERM 143
HUP 129
TABLE
echo "ok"
