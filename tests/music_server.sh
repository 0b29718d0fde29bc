# The windowed program's sound through a real sound server: PulseAudio from
# Debian's packages, started here with a null sink whose monitor is recorded.
#   1. Silence through the fade-in, then the music at the level that the
#      capture program's WAV has, and after Escape a fade that ends near
#      silence.
#   2. The server stopped in the middle of the show: the show goes on, quietly
#      and without spinning; when the server is back the music is back.
#   3. The server stopped and not back: Escape still ends with status 0.
# Arguments: intro-windowed, music-test-data, intro-capture.
source "$(dirname "$0")/window/lib.sh"
source "$(dirname "$0")/pulse_lib.sh"
intro=$1 make_data=$2 capture=$3
title=$WIN_TITLE
rate=44100


command -v pulseaudio >/dev/null && command -v parec >/dev/null ||
  { echo "SKIP: needs pulseaudio and pulseaudio-utils"; exit 77; }

win_setup
"$make_data" "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"

pulse_setup

start_server() {
  pulse_start --load="module-null-sink sink_name=qvx rate=$rate"
  server=$WIN_PID
}

# Both set $WIN_PID: the program's own pid is kept in $show.

# Records the sink's monitor into $WIN_TMP/NAME.raw, and returns once the
# recording runs.
start_recording() {
  pulse_record qvx "$1" $rate
  recorder=$WIN_PID
}

# Level of a stretch (start, length in seconds) of a raw recording: RMS in
# dB, or -inf.
raw_rms() {
  sox -t raw -r $rate -e signed -b 16 -c 2 "$1" -n trim "$2" "$3" stats 2>&1 |
    awk '/^RMS lev dB/ { print $4 }'
}

add() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }

# The program's CPU ticks so far (user and system).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The level the capture program's WAV has over the same stretch of the show
# (1.5 s of music from 1 s after the fade-in: the music starts with frame 257,
# at 256/60 s).
(cd "$WIN_TMP" && "$capture" --last 600 --wav "$WIN_TMP/capture.wav" >/dev/null) ||
  win_fail "the capture program failed"
reference=$(sox "$WIN_TMP/capture.wav" -n trim 5.267 1.5 stats 2>&1 | awk '/^RMS lev dB/ { print $4 }')

win_start_x 24
start_server
start_recording show

# 1. The show with the server. The recording runs from before the program
# starts; the music starts with the 257th frame, 4.3 s after the first, so the
# recording's first 4.2 s at least are silence. The frames are counted, so
# on a busy machine the music comes later: it is waited for, until 2.5 s of
# it are recorded.
win_run "$WIN_TMP" intro "$intro"
show=$WIN_PID
win_find_window "$title"
window=$WIN_WINDOW
win_wait_until 40 "no music recorded within 40 s of the window" \
  pulse_sound_recorded 2.5 $rate "$WIN_TMP/show.raw"
silent=$(pulse_leading_silence $rate "$WIN_TMP/show.raw")
music=$(raw_rms "$WIN_TMP/show.raw" "$(add "$silent" 1)" 1.5)
echo "silence for ${silent} s; then music at ${music} dB; the capture has ${reference} dB"
awk -v s="$silent" 'BEGIN { exit !(s >= 4.2) }' || win_fail "sound during the fade-in (after ${silent} s)"
awk -v m="$music" -v r="$reference" 'BEGIN { exit !(m != "-inf" && m > r - 3 && m < r + 3) }' ||
  win_fail "the music is at ${music} dB, not at the capture's ${reference} dB"

# 2. The server goes away: the show goes on without sound, and without
# spinning on the lost output.
win_stop "$server"
win_stop "$recorder"
win_sleep 1
before=$(cpu_ticks "$show")
win_screenshot "$WIN_TMP/lost-1.png"
win_sleep 3
win_screenshot "$WIN_TMP/lost-2.png"
after=$(cpu_ticks "$show")
win_running "$show" || win_fail "the program ended when the server went away"
cmp -s "$WIN_TMP/lost-1.png" "$WIN_TMP/lost-2.png" && win_fail "the show stood still without its server"
ticks=$((after - before)) hz=$(getconf CLK_TCK)
echo "without a server: $ticks CPU ticks in 3 s"
[ "$ticks" -lt $((hz * 3 / 2)) ] || win_fail "the program spins without its server ($ticks ticks in 3 s)"

# The server comes back: within a few seconds, so does the music.
start_server
start_recording back
win_sleep 4
again=$(raw_rms "$WIN_TMP/back.raw" 2.5 1.5)
echo "music back at ${again} dB"
awk -v m="$again" -v r="$reference" 'BEGIN { exit !(m != "-inf" && m > r - 6) }' ||
  win_fail "the music did not come back with the server (${again} dB)"

# Escape: the exit sequence fades the music out over its still frames.
win_key "$window" Escape
win_wait_exit "$show" 20
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
win_sleep 0.5
win_stop "$recorder"
# The last sound, and the 0.1 s before it: the last still frames, volumes 6
# down to 1, and the release's ramp.
last=$(pulse_sound_end $rate "$WIN_TMP/back.raw")
ending=$(raw_rms "$WIN_TMP/back.raw" "$(add "$last" -0.1)" 0.1)
echo "the last 0.1 s of sound, ${last} s into the recording: ${ending} dB"
awk -v m="$again" -v e="$ending" 'BEGIN { exit !(e == "-inf" || e < m - 20) }' ||
  win_fail "the volume fade does not end near silence (${ending} dB against ${again} dB)"
[ ! -s "$WIN_TMP/intro.err" ] || win_fail "the program wrote on standard error: $(head -c 300 "$WIN_TMP/intro.err")"

# 3. The server goes away for good: Escape still ends the show with status 0.
start_server
win_run "$WIN_TMP" intro2 "$intro"
show=$WIN_PID
win_find_window "$title"
window=$WIN_WINDOW
win_sleep 1
win_stop "$server"
win_sleep 2
win_key "$window" Escape
win_wait_exit "$show" 20
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape without a server"
echo "ok"
