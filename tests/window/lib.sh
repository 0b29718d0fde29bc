# A bash library for tests that run the real programs in a real X window.
# Source it from a test script (bash, not sh); every helper fails the test
# with a message through win_fail.
#
#   win_setup                   Makes a private temp dir ($WIN_TMP) and a trap
#                               that stops everything started here on exit and
#                               removes the dir (a failed test's stays when
#                               QVX_KEEP_FAILED is set).
#   win_start_x DEPTH [WxH]     Starts Xvfb (default size 640x480) on a free display
#                               and waits until it answers; exports DISPLAY.
#   win_start_xorg DEPTH [2]    Starts a real X server (Xorg with the dummy video
#                               driver) on a free display: a 1024x768 desktop that can
#                               switch to 640x480; given 2, two such monitors (RandR
#                               outputs DUMMY0, the primary, and DUMMY1 right of it:
#                               a 2048x768 screen). Exits 77 (skip) when Xorg, its
#                               dummy driver or root rights are missing.
#   win_start_desktop MANAGER TOOL
#                               win_setup, Xvfb at depth 24 (its pid in
#                               $WIN_SERVER), openbox when MANAGER is "wm", and
#                               the data file (window-tool TOOL) in $WIN_TMP.
#   win_data TOOL               Writes data.qvx into $WIN_TMP (window-tool TOOL)
#                               and exports SDL's dummy audio driver.
#   win_expect_box NAME DIR MESSAGE PROGRAM
#                               Runs PROGRAM in DIR and expects a failure's box
#                               ("QVX IV Invitation") with MESSAGE first on
#                               standard error (at most one line after it: the
#                               way out), no window of the intro's, and
#                               status 1 once Return dismisses the box.
#   win_escape_ends ESCAPE_MS   After an Escape sent at ESCAPE_MS: the program
#                               ends with 0 after the whole exit sequence (5 s)
#                               and said nothing on standard error.
#   win_closes_at_once ID WHAT  A close request to window ID ends the program
#                               within $WIN_AT_ONCE_MS with 0, nothing said.
#   win_screen_size             Prints the screen's size now, as WIDTHxHEIGHT.
#   win_start_wm [CONFIG]       Starts openbox on $DISPLAY and waits until it
#                               manages windows: a probe window must be mapped
#                               by it and gone again before this returns.
#   win_run DIR NAME CMD...     Starts CMD in folder DIR in the background, its
#                               standard output and error in $WIN_TMP/NAME.out and
#                               $WIN_TMP/NAME.err; its pid in $WIN_PID. CMD inherits
#                               the environment, so set SDL_AUDIODRIVER first.
#   win_wait_exit PID SECONDS   Waits for a program started by win_run to end and
#                               sets $WIN_STATUS to its exit status (124, and the
#                               program is stopped, when it still runs after
#                               SECONDS). Call it directly, never inside $(...):
#                               only the shell that started a program can wait.
#   win_running PID             True while the process lives.
#   win_ends_after WHAT STATUS CMD...
#                               Runs CMD (a signal to the program, the end of its
#                               display), then fails unless the last program
#                               started by win_run ($WIN_PID) ends with STATUS
#                               within $WIN_SOON_MS; prints how long it took.
#   win_says NAME LINE          Fails unless the last line that the program run
#                               as NAME wrote on standard error matches LINE (an
#                               extended regular expression) and it did not abort
#                               ("terminate called"); prints the line.
#   win_find_window TITLE [S]   Sets $WIN_WINDOW to the id of the visible window
#                               named exactly TITLE (taken literally), waiting up
#                               to S seconds (default 10). The id is only taken once
#                               it has stayed the same for half a second: SDL
#                               recreates its X window when a renderer is made.
#                               Fails at once when the last program started by
#                               win_run ($WIN_PID) has ended.
#   win_window_ids TITLE        Prints the ids of the mapped windows named exactly
#                               TITLE, one a line (none: prints nothing).
#   win_window_count TITLE      Prints how many mapped windows are named exactly TITLE.
#   win_key ID KEY...           Sends key presses (xdotool key names) to window ID.
#   win_close ID                Sends a close request (as a window manager's close
#                               button does); needs win_start_wm.
#   win_screenshot FILE         Writes the whole screen as a 24-bit PNG.
#   win_wait_closing TOOL DEPTH WHAT [MODE [LARGEST MEAN]]
#                               Takes screenshots ($WIN_TMP/still.png) until one
#                               shows exactly the closing picture (window-tool
#                               TOOL's check at DEPTH, scaled in MODE, sharp
#                               unless given; with LARGEST and MEAN within that
#                               channel difference) while the program ($WIN_PID)
#                               still runs; fails saying WHAT does not show it
#                               when the program ends first, or $WIN_CLOSING_S
#                               seconds after the call. Call it right after
#                               Escape: the tries before the picture covers the
#                               screen simply fail.
#   win_wait_picture S MESSAGE CMD...
#                               Runs CMD (a screenshot and a check of it, which
#                               may write what it saw to $WIN_TMP/check.txt)
#                               every fifth of a second until it succeeds while
#                               the program ($WIN_PID) runs; fails with MESSAGE
#                               at once when the program has ended, or S seconds
#                               after the call.
#   win_geometry ID             Prints "X Y WIDTH HEIGHT" of the window.
#   win_wait_geometry ID RECT [S]
#                               Waits up to S seconds (default 5) for the window
#                               to be at RECT ("X Y WIDTH HEIGHT") as a whole:
#                               a window manager may apply a move after the
#                               resize it belongs to.
#   win_wait_until S MESSAGE CMD...
#                               Runs CMD every tenth of a second until it
#                               succeeds; fails with MESSAGE (and the window
#                               manager's view) after S seconds, adding
#                               $WIN_SEEN when CMD set it to what it saw.
#   win_screen_is WxH           True when the screen's size is WxH now.
#   win_has_focus ID            True when window ID has the keyboard focus.
#   win_no_window TITLE         True when no window named TITLE is mapped.
#   win_wm_view                 Prints what the window manager and the X server
#                               know of the windows named $WIN_TITLE (for logs).
#   win_says_no_display FILE [WORDS]
#                               Fails unless FILE (a program's standard error) is
#                               the one line that says no display could be opened,
#                               holding WORDS when given.
#   win_stop PID                Ends a process started here (TERM, then KILL).
#   win_fail MESSAGE            Prints the message and every log in $WIN_TMP (a
#                               sanitizer's report whole); exits 1.
#   win_sleep SECONDS           Sleeps (fractions allowed).
#   win_now_ms                  Prints the time in milliseconds (for durations).
#
# Values come back in globals ($WIN_PID, $WIN_STATUS, $WIN_WINDOW) so that a
# failure ends the test itself rather than a subshell.
#
# Every process started through the library is stopped by its pid at exit,
# newest first; nothing is stopped by name.

# In sanitizer builds: what the libraries under SDL's video (D-Bus, Mesa's
# OpenGL) keep to the end of the process is not ours to free (lsan.supp).
# Options given from outside (a test's own unwinding) come after these.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The programs' choices of scaling and display start from their defaults;
# a test that wants another sets them after sourcing this.
unset QVX_SCALE QVX_DISPLAY

# The intro window's title (intro_title), which the tests find it by.
WIN_TITLE=" ( Velmora and ZARN ) - QVX IV Invitation - ( Vek! )"

# "At once": a second, and the slack of a machine running several builds
# (and of the sanitizer build). The faults this catches are waits without
# end, or of the start-up's 10 s limit; each test prints what it measured.
# Milliseconds.
WIN_SOON_MS=5000
# A close request ends the show at once: well before the 4 s that the exit
# sequence still has to run one second into it (a busy machine took 2.7 s).
WIN_AT_ONCE_MS=3500
WIN_NAME=""

WIN_PIDS=()
WIN_TMP=""
WIN_PID=""
WIN_STATUS=""
WIN_WINDOW=""
WIN_SEEN=""
WIN_WM_PID=""
WIN_SERVER=""
WIN_FAILED=""

# Every log in $WIN_TMP: the programs' output (*.out, *.err, out, err), files
# set aside (*.said), the servers' logs (*.log) and the checks' reports. A
# sanitizer's report is printed whole, from its first line to the end of the
# log; the rest of a log by its last 20 lines. The programs are stopped
# first, so that what they say as they end is there too (not from a
# subshell, which cannot wait for them).
win_fail() {
  local log start i
  echo "FAIL: $*" >&2
  WIN_FAILED=1
  if [ "$BASHPID" = "$$" ]; then
    for ((i = ${#WIN_PIDS[@]} - 1; i >= 0; i--)); do win_stop "${WIN_PIDS[i]}"; done
    WIN_PIDS=()
  fi
  if [ -n "$WIN_TMP" ]; then
    for log in "$WIN_TMP"/{*.out,*.err,out,err,*.said,*.log,*.txt,*.diff,*.warnings}; do
      [ -f "$log" ] && [ -s "$log" ] || continue
      echo "--- $(basename "$log")" >&2
      start=$(grep -nE -m 1 '^={65}$|^==[0-9]+==(ERROR|WARNING)|: runtime error: ' "$log" | cut -d: -f1)
      if [ -n "$start" ]; then
        head -n "$((start - 1))" "$log" | tail -n 20 >&2
        tail -n "+$start" "$log" >&2
      else
        tail -n 20 "$log" >&2
      fi
    done
  fi
  exit 1
}

win_sleep() { sleep "$1"; }

win_now_ms() { echo $(($(date +%s%N) / 1000000)); }

win_running() { kill -0 "$1" 2>/dev/null; }

win_stop() {
  local pid=$1 i
  win_running "$pid" || { wait "$pid" 2>/dev/null || true; return 0; }
  kill -TERM "$pid" 2>/dev/null
  for i in $(seq 50); do
    win_running "$pid" || break
    sleep 0.1
  done
  win_running "$pid" && kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true  # its status is not ours (callers may run with set -e)
  return 0
}

# A failed test's folder (win_fail, or an exit status other than 0 and 77)
# stays when QVX_KEEP_FAILED is set, with everything its programs left there.
win_cleanup() {
  local status=$? i
  for ((i = ${#WIN_PIDS[@]} - 1; i >= 0; i--)); do win_stop "${WIN_PIDS[i]}"; done
  WIN_PIDS=()
  [ -n "$WIN_TMP" ] && [ -d "$WIN_TMP" ] || return 0
  if [ -z "$WIN_FAILED" ] && { [ "$status" = 0 ] || [ "$status" = 77 ]; }; then
    rm -rf "$WIN_TMP"
  elif [ -n "${QVX_KEEP_FAILED:-}" ]; then
    echo "kept the failed test's folder: $WIN_TMP" >&2
  else
    echo "(QVX_KEEP_FAILED=1 keeps the failed test's folder)" >&2
    rm -rf "$WIN_TMP"
  fi
}

win_setup() {
  WIN_TMP=$(mktemp -d "${TMPDIR:-/tmp}/qvx-window-XXXXXX") || win_fail "cannot make a temp dir"
  trap win_cleanup EXIT
  trap 'exit 130' INT TERM
}

# Starts an X server, given as a command without a display number, on a free
# display that the server picks itself and reports on a descriptor once it
# listens, so that tests run beside a desktop or another run of the suite.
# NAME names its logs; exports DISPLAY.
win_start_server() {
  local name=$1 number="" i
  shift
  local reported="$WIN_TMP/$name.display"
  # Made here, so that it is there to read before the server's shell opens it.
  : >"$reported"
  "$@" -displayfd 3 3>"$reported" >"$WIN_TMP/$name.out" 2>"$WIN_TMP/$name.err" &
  WIN_PIDS+=($!)
  local server=$!
  for i in $(seq 200); do
    win_running "$server" || win_fail "$name did not start"
    # The number is whole once its line ends.
    if [ "$(wc -l <"$reported")" -ge 1 ]; then
      number=$(head -n 1 "$reported")
      export DISPLAY=":$number"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  win_fail "$name${number:+ on :$number} did not answer"
}

win_start_x() {
  local depth=$1 size=${2:-640x480}
  win_start_server xvfb Xvfb -screen 0 "${size}x${depth}" -nolisten tcp -noreset
}

win_start_xorg() {
  local depth=$1 monitors=${2:-1}
  local config="$WIN_TMP/xorg.conf"
  if ! command -v Xorg >/dev/null || [ "$(id -u)" != 0 ] ||
    ! ls /usr/lib/xorg/modules/drivers/dummy_drv.so >/dev/null 2>&1; then
    echo "SKIP: needs root, Xorg and its dummy video driver (xserver-xorg-video-dummy)"
    exit 77
  fi
  local timings='  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "1024x768" 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
  Modeline "640x480" 23.75 640 664 720 800 480 483 487 500 -hsync +vsync'
  # The dummy driver has 16 outputs, of which only the first is connected
  # until a mode is set on another: "Enable" sets one on the second at start.
  local outputs="" second=""
  if [ "$monitors" = 2 ]; then
    outputs='  Option "monitor-DUMMY0" "monitor"
  Option "monitor-DUMMY1" "second"'
    second="Section \"Monitor\"
  Identifier \"second\"
$timings
  Option \"Enable\" \"true\"
  Option \"RightOf\" \"monitor\"
  Option \"PreferredMode\" \"1024x768\"
EndSection"
  fi
  cat >"$config" <<CONFIG
Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam 32768
$outputs
EndSection
Section "Monitor"
  Identifier "monitor"
$timings
  Option "Primary" "true"
EndSection
$second
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "monitor"
  DefaultDepth $depth
  SubSection "Display"
    Depth $depth
    Modes "1024x768" "640x480"
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
EndSection
CONFIG
  win_start_server xorg Xorg -config "$config" -noreset -nolisten tcp -sharevts -novtswitch \
    -logfile "$WIN_TMP/xorg.log"
}

win_start_desktop() {
  local manager=$1 tool=$2
  win_setup
  win_start_x 24
  WIN_SERVER=${WIN_PIDS[-1]}
  [ "$manager" = wm ] && win_start_wm
  win_data "$tool"
}

win_data() {
  "$1" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
  export SDL_AUDIODRIVER=dummy
}

win_expect_box() {
  local name=$1 dir=$2 message=$3 program=$4
  win_run "$dir" "$name" "$program"
  win_find_window "QVX IV Invitation" 20
  local box=$WIN_WINDOW
  win_running "$WIN_PID" || win_fail "$name: the program ended before the box was dismissed"
  [ "$(win_window_count "$WIN_TITLE")" = 0 ] || win_fail "$name: the intro's window opened"
  grep -qxF "$message" "$WIN_TMP/$name.err" || win_fail "$name: standard error does not hold '$message'"
  win_key "$box" Return
  win_wait_exit "$WIN_PID" 20
  [ "$WIN_STATUS" = 1 ] || win_fail "$name: exit status $WIN_STATUS after the message (1 expected)"
  [ "$(head -n 1 "$WIN_TMP/$name.err")" = "$message" ] && [ "$(wc -l <"$WIN_TMP/$name.err")" -le 2 ] ||
    win_fail "$name: standard error holds more than the message and its way out: $(cat "$WIN_TMP/$name.err")"
}

win_escape_ends() {
  local escape_ms=$1 took
  win_wait_exit "$WIN_PID" 20
  took=$(($(win_now_ms) - escape_ms))
  [ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
  echo "the exit sequence took $took ms"
  [ "$took" -ge 4500 ] || win_fail "the exit sequence took only $took ms (300 frames at 60 a second are 5 s)"
  win_said_nothing
}

win_closes_at_once() {
  WIN_SOON_MS=$WIN_AT_ONCE_MS win_ends_after "$2" 0 win_close "$1"
  win_said_nothing
}

# Nothing on standard error from the last program started by win_run.
win_said_nothing() {
  [ ! -s "$WIN_TMP/$WIN_NAME.err" ] || win_fail "the program wrote on standard error: $(head -n 3 "$WIN_TMP/$WIN_NAME.err")"
}

win_screen_size() { xdpyinfo | awk '/dimensions:/ { print $2; exit }'; }

win_screen_is() {
  WIN_SEEN=$(win_screen_size)
  [ "$WIN_SEEN" = "$1" ]
}

win_has_focus() {
  WIN_SEEN=$(xdotool getwindowfocus 2>/dev/null)
  [ "$WIN_SEEN" = "$1" ]
}

win_start_wm() {
  local options=(--sm-disable)
  [ -n "${1:-}" ] && options+=(--config-file "$1")
  openbox "${options[@]}" >"$WIN_TMP/openbox.out" 2>"$WIN_TMP/openbox.err" &
  WIN_PIDS+=($!)
  local wm=$!
  WIN_WM_PID=$wm
  # openbox claims the screen (wmctrl sees it) before its event loop runs; a
  # window mapped in between can have its map request read during the
  # start-up and left queued while the loop sleeps on the connection, until
  # some other event wakes it (seen on a busy machine: 2 starts in 32, the
  # window never shown). So openbox counts as ready once it has mapped a
  # probe window, woken by a change of a root property while it has not; the
  # probe is closed again before the test goes on.
  win_wait_until 30 "openbox did not come up" win_wm_claimed "$wm"
  local probe=qvx-window-manager-probe
  xmessage -name "$probe" -title "$probe" -geometry 40x20+0+0 probe >"$WIN_TMP/probe.out" 2>&1 &
  local probe_pid=$!
  WIN_PIDS+=($probe_pid)
  win_wait_until 20 "openbox did not map a window within 20 s" win_probe_mapped "$wm" "$probe"
  win_stop "$probe_pid"
  win_wait_until 10 "openbox did not take the probe window away" win_no_window "$probe"
}

win_wm_claimed() {
  win_running "$1" || win_fail "openbox did not start"
  wmctrl -m >/dev/null 2>&1
}

win_probe_mapped() {
  win_running "$1" || win_fail "openbox ended while starting"
  [ -n "$(win_window_ids "$2")" ] && return 0
  xprop -root -f _QVX_WAKE 32c -set _QVX_WAKE 1 2>/dev/null
  return 1
}

win_no_window() { [ -z "$(win_window_ids "$1")" ]; }

win_wait_until() {
  local seconds=$1 message=$2 deadline
  shift 2
  WIN_SEEN=""
  # By the clock, not by a count of tries: on a busy machine a try itself
  # takes long.
  deadline=$(($(win_now_ms) + seconds * 1000))
  until "$@"; do
    if [ "$(win_now_ms)" -ge "$deadline" ]; then
      win_wm_view >&2
      win_fail "$message${WIN_SEEN:+ (last seen: $WIN_SEEN)}"
    fi
    sleep 0.1
  done
}

win_wm_view() {
  local id
  echo "--- the window manager's view"
  [ -n "$WIN_WM_PID" ] && ps -o pid,stat,wchan:32,etime,time,cmd -p "$WIN_WM_PID"
  [ -s "$WIN_TMP/openbox.err" ] && tail -n 5 "$WIN_TMP/openbox.err"
  wmctrl -m 2>&1 | head -n 2
  wmctrl -l -G 2>&1
  xwininfo -root -tree 2>/dev/null | grep -F -e "\"$WIN_TITLE\"" -e '"qvx-window-manager-probe"' | while read -r id _; do
    echo "window $id: $(xwininfo -id "$id" 2>/dev/null | grep -E 'Map State|geometry' | tr -s ' ' | tr '\n' ';')"
    xprop -id "$id" WM_STATE _NET_WM_STATE 2>/dev/null | tr '\n' ';'
    echo
  done
}

win_run() {
  local dir=$1 name=$2
  shift 2
  (cd "$dir" && exec "$@") >"$WIN_TMP/$name.out" 2>"$WIN_TMP/$name.err" &
  WIN_PID=$!
  WIN_NAME=$name
  WIN_PIDS+=($WIN_PID)
}

win_wait_exit() {
  local pid=$1 seconds=$2 i
  for ((i = 0; i < seconds * 20; i++)); do
    win_running "$pid" || break
    sleep 0.05
  done
  if win_running "$pid"; then
    win_stop "$pid"
    WIN_STATUS=124
    return 0
  fi
  wait "$pid"
  WIN_STATUS=$?
  # In sanitizer builds the leak check at exit stops every thread through a
  # tracer thread of its own, which once in a long while crashes on a thread
  # that is ending (seen under the card's tests, on two busy cores): it says
  # "LeakSanitizer has encountered a fatal error" and reports nothing. The
  # checker failed, not the program, whose own status was 0 and whose
  # standard error is what is left without the checker's lines.
  if [ "$WIN_STATUS" = 86 ] && [ "$pid" = "$WIN_PID" ] &&
    win_leak_check_crashed "$WIN_TMP/$WIN_NAME.err"; then
    echo "note: the leak check itself crashed as $WIN_NAME ended; it reported no leak" >&2
    win_drop_leak_check_lines "$WIN_TMP/$WIN_NAME.err"
    WIN_STATUS=0
  fi
}

# What the leak checker says when it crashed itself.
WIN_LEAK_CHECK_CRASH='LeakSanitizer has encountered a fatal error'

# Whether the log holds the leak checker's own crash and no report of a fault.
win_leak_check_crashed() {
  grep -q "$WIN_LEAK_CHECK_CRASH" "$1" 2>/dev/null &&
    ! grep -q -e 'ERROR: [A-Za-z]*Sanitizer' -e 'runtime error:' -e 'SUMMARY: ' "$1"
}

# Moves the leak checker's own lines out of FILE, a program's standard error,
# into FILE.leak-check, so that the checks of what the program wrote read the
# program's lines alone.
win_drop_leak_check_lines() {
  local checker="^Tracer caught signal |^==[0-9]+==($WIN_LEAK_CHECK_CRASH|HINT: )"
  grep -E "$checker" "$1" >"$1.leak-check" || true
  grep -vE "$checker" "$1" >"$1.program" || true
  mv "$1.program" "$1"
}

# The title as an anchored extended regular expression matching it literally.
win_title_pattern() {
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\\.^$*+?(){}|/]/\\&/g')"
}

# Ids of the mapped windows named exactly TITLE, one a line. xdotool misses
# names stored as UTF-8 only (SDL's message box), so xwininfo's tree is read too.
win_window_ids() {
  local title=$1 id
  {
    xdotool search --onlyvisible --name "$(win_title_pattern "$title")" 2>/dev/null
    xwininfo -root -tree 2>/dev/null | awk -v t="\"$title\":" 'index($0, t) { print $1 }' |
      while read -r id; do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && printf '%d\n' "$id"
      done
  } | sort -un
}

win_find_window() {
  local title=$1 seconds=${2:-10} id last="" since=0 i
  for ((i = 0; i < seconds * 10; i++)); do
    if [ -n "$WIN_PID" ] && ! win_running "$WIN_PID"; then
      local status=0
      wait "$WIN_PID" 2>/dev/null || status=$?
      win_fail "the program ended with status $status before a window named '$title' appeared"
    fi
    id=$(win_window_ids "$title" | tail -n 1)
    if [ -n "$id" ] && [ "$id" = "$last" ]; then
      since=$((since + 1))
      if [ "$since" -ge 5 ]; then
        WIN_WINDOW=$id
        return 0
      fi
    else
      since=0
    fi
    last=$id
    sleep 0.1
  done
  win_wm_view >&2
  win_fail "no window named '$title' after $seconds s"
}

win_window_count() { win_window_ids "$1" | wc -l; }

win_key() {
  local id=$1
  shift
  xdotool key --window "$id" "$@" || win_fail "xdotool key $* failed"
}

win_close() { wmctrl -i -c "$1" || win_fail "close request to $1 failed"; }

win_screenshot() {
  timeout 10 import -window root "PNG24:$1" 2>>"$WIN_TMP/import.err" ||
    win_fail "screenshot $1 failed"
}

win_wait_closing() {
  local tool=$1 depth=$2 what=$3 mode=${4:-sharp}
  shift $(($# < 4 ? $# : 4))
  win_wait_picture "$WIN_CLOSING_S" "$what does not show the closing picture" \
    win_closing_shown "$tool" "$depth" "$mode" "$@"
}

win_closing_shown() {
  local tool=$1 depth=$2 mode=$3
  shift 3
  win_screenshot "$WIN_TMP/still.png"
  "$tool" closing "$WIN_TMP/still.png" "$depth" "$mode" "$@" 2>"$WIN_TMP/check.txt"
}

win_says_no_display() {
  local file=$1 words=${2:-}
  [ "$(wc -l <"$file")" = 1 ] && grep -q '^No display could be opened: .' "$file" ||
    win_fail "standard error does not say, in one line, that no display could be opened: $(cat "$file")"
  [ -z "$words" ] || grep -qF "$words" "$file" || win_fail "the reason does not name the $words: $(cat "$file")"
}

win_wait_geometry() {
  local id=$1 rect=$2 seconds=${3:-5}
  win_wait_until "$seconds" "the window is not at '$rect' (x y w h)" win_at "$id" "$rect"
}

win_at() {
  WIN_SEEN=$(win_geometry "$1")
  [ "$WIN_SEEN" = "$2" ]
}

win_geometry() {
  xdotool getwindowgeometry --shell "$1" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

win_ends_after() {
  local what=$1 status=$2 sent took
  shift 2
  sent=$(win_now_ms)
  "$@" || win_fail "$what: $* failed"
  win_wait_exit "$WIN_PID" 10
  took=$(($(win_now_ms) - sent))
  echo "$what: status $WIN_STATUS after $took ms"
  [ "$WIN_STATUS" = "$status" ] || win_fail "$what: exit status $WIN_STATUS, not $status"
  [ "$took" -le "$WIN_SOON_MS" ] || win_fail "$what: the program took $took ms to end"
}

win_says() {
  local name=$1 line=$2
  echo "said: $(tail -n 1 "$WIN_TMP/$name.err")"
  tail -n 1 "$WIN_TMP/$name.err" | grep -qxE "$line" ||
    win_fail "$name: the last line on standard error does not match '$line'"
  ! grep -q "terminate called" "$WIN_TMP/$name.err" || win_fail "$name: the program aborted"
}

# Escape to the end of the closing picture's still frames is 5 s at 60
# frames a second; the program ends then, which ends a wait for them at once.
# This is the limit for a show that goes on without ever showing them: the
# frames are counted, not timed, so on a busy machine the sequence stretches
# (26 s seen through the software graphics card at 1920 x 1080, six tests on
# two cores).
# Seconds.
WIN_CLOSING_S=60

win_wait_picture() {
  local seconds=$1 message=$2 deadline
  shift 2
  # By the clock, counted from the call: on a busy machine a screenshot
  # itself takes long.
  deadline=$(($(win_now_ms) + seconds * 1000))
  rm -f "$WIN_TMP/check.txt"
  while :; do
    if ! win_running "$WIN_PID"; then
      [ -s "$WIN_TMP/check.txt" ] && cat "$WIN_TMP/check.txt" >&2
      win_fail "$message (the program ended)"
    fi
    "$@" && return 0
    [ "$(win_now_ms)" -lt "$deadline" ] || break
    sleep 0.2
  done
  [ -s "$WIN_TMP/check.txt" ] && cat "$WIN_TMP/check.txt" >&2
  win_fail "$message within $seconds s"
}
