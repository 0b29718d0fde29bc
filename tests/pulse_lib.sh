# A real sound server for the sound tests: PulseAudio from Debian's
# packages, with null sinks whose monitors are recorded. Sourced after
# window/lib.sh (it uses $WIN_TMP, win_run and win_fail).

# In sanitizer builds: the leak suppressions for the sound server's client
# libraries, matched anywhere in a whole (slowly unwound) stack.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/music_server_lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"

# The server's and its clients' files stay in the test's own folder; no
# client ever starts a server of its own.
pulse_setup() {
  pulse="$WIN_TMP/pulse"
  mkdir -p "$pulse"
  printf 'autospawn = no\n' >"$pulse/client.conf"
  export HOME="$pulse" PULSE_RUNTIME_PATH="$pulse/run" PULSE_STATE_PATH="$pulse/state"
  export PULSE_CLIENTCONFIG="$pulse/client.conf" PULSE_SERVER="unix:$pulse/native"
  export SDL_AUDIODRIVER=pulseaudio
}

# The --load argument of a 16-bit stereo null sink: NAME, RATE and, when
# given, the DESCRIPTION that clients list it by.
pulse_sink() {
  local properties=
  [ -z "${3:-}" ] || properties=" sink_properties='device.description=\"$3\"'"
  echo "--load=module-null-sink sink_name=$1 rate=$2 format=s16le channels=2$properties"
}

# Starts the server with the sinks given as --load arguments, and returns
# once it answers; its pid is in $WIN_PID.
pulse_start() {
  win_run "$pulse" pulseaudio pulseaudio --daemonize=no --system=no -n --use-pid-file=no \
    --exit-idle-time=-1 "$@" \
    --load="module-native-protocol-unix socket=$pulse/native auth-anonymous=1" --log-target=stderr
  local server=$WIN_PID i
  for i in $(seq 100); do
    pactl info >/dev/null 2>&1 && { WIN_PID=$server; return 0; }
    win_running "$server" || win_fail "pulseaudio did not start"
    sleep 0.1
  done
  win_fail "pulseaudio did not answer"
}

# Records SINK's monitor into $WIN_TMP/NAME.raw (16-bit stereo at RATE) and
# returns once the recording runs; the recorder's pid is in $WIN_PID.
pulse_record() {
  win_run "$WIN_TMP" "rec-$2" parec -d "$1.monitor" --format=s16le --rate="$3" --channels=2 \
    --latency-msec=20 "$WIN_TMP/$2.raw"
  local recorder=$WIN_PID i
  for i in $(seq 100); do
    [ -s "$WIN_TMP/$2.raw" ] && { WIN_PID=$recorder; return 0; }
    win_running "$recorder" || win_fail "parec did not start"
    sleep 0.05
  done
  win_fail "parec records nothing"
}

# True once one of the raw recordings (16-bit stereo at RATE) holds SECONDS
# of sound after its leading silence: the show counts its frames, so on a
# busy machine its music starts late, and is waited for (win_wait_until).
#   pulse_sound_recorded SECONDS RATE RAW...
pulse_sound_recorded() {
  local seconds=$1 rate=$2 raw total rest
  shift 2
  for raw in "$@"; do
    [ -s "$raw" ] || continue
    total=$(sox -t raw -r "$rate" -e signed -b 16 -c 2 "$raw" -n stat 2>&1 | awk '/^Length/ { print $3 }')
    rest=$(sox -t raw -r "$rate" -e signed -b 16 -c 2 "$raw" -n silence 1 1 0 stat 2>&1 |
      awk '/^Length/ { print $3 }')
    awk -v r="${rest:-0}" -v s="$seconds" 'BEGIN { exit !(r >= s) }' && return 0
  done
  return 1
}

# Seconds of silence at the start of a raw 16-bit stereo recording at RATE
# (all of it when silent), and where its sound ends.
#   pulse_leading_silence RATE FILE
#   pulse_sound_end RATE FILE
pulse_leading_silence() {
  local total rest
  total=$(sox -t raw -r "$1" -e signed -b 16 -c 2 "$2" -n stat 2>&1 | awk '/^Length/ { print $3 }')
  rest=$(sox -t raw -r "$1" -e signed -b 16 -c 2 "$2" -n silence 1 1 0 stat 2>&1 |
    awk '/^Length/ { print $3 }')
  awk -v t="$total" -v r="${rest:-0}" 'BEGIN { printf "%.4f", t - r }'
}
pulse_sound_end() {
  sox -t raw -r "$1" -e signed -b 16 -c 2 "$2" -n reverse silence 1 1 0 reverse stat 2>&1 |
    awk '/^Length/ { print $3 }'
}
