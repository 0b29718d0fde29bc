# The sound output chosen by name, through a real sound server: PulseAudio
# with two null sinks, "Hall A" (the default) and "Hall desk B".
#   1. --list-sound lists both, one a line, the default marked.
#   2. QVX_AUDIO_DEVICE naming the second: the show's stream is on that sink,
#      and what it plays there is the capture's WAV, sample for sample.
#   3. A name that is not there: one line says so, and the default plays.
#   4. "none": the show runs and plays nowhere.
# Arguments: intro-windowed, music-test-data, intro-capture.
source "$(dirname "$0")/window/lib.sh"
source "$(dirname "$0")/pulse_lib.sh"
intro=$1 make_data=$2 capture=$3
title=$WIN_TITLE
rate=44100
music_seconds=3

command -v pulseaudio >/dev/null && command -v parec >/dev/null ||
  { echo "SKIP: needs pulseaudio and pulseaudio-utils"; exit 77; }

win_setup
"$make_data" "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
# No saved choices of the machine's user.
export XDG_CONFIG_HOME="$WIN_TMP/config"

pulse_setup
pulse_start "$(pulse_sink hall_a $rate "Hall A")" "$(pulse_sink hall_b $rate "Hall desk B")"
pactl set-default-sink hall_a || win_fail "pulseaudio did not answer"

# 1. The list.
"$intro" --list-sound >"$WIN_TMP/list" 2>"$WIN_TMP/list.err" || win_fail "--list-sound: $(cat "$WIN_TMP/list.err")"
printf 'Hall A  (default)\nHall desk B\n' | cmp -s - <(sort "$WIN_TMP/list") ||
  win_fail "--list-sound: $(cat "$WIN_TMP/list")"
echo "--list-sound: $(paste -sd '|' "$WIN_TMP/list")"

# The sink (its name) that the show's one stream plays on; empty for none.
stream_sink() {
  local index
  index=$(pactl list short sink-inputs | awk 'NR == 1 { print $2 }')
  [ -n "$index" ] && pactl list short sinks | awk -v i="$index" '$1 == i { print $2 }'
}

# Runs the show with QVX_AUDIO_DEVICE=$1 until the music has played for
# $music_seconds s, then ends it with Escape; NAME ($2) names its files.
show() {
  pulse_record hall_a "$2-a" $rate
  local rec_a=$WIN_PID
  pulse_record hall_b "$2-b" $rate
  local rec_b=$WIN_PID
  QVX_AUDIO_DEVICE=$1 win_run "$WIN_TMP" "$2" "$intro"
  show_pid=$WIN_PID
  win_find_window "$title" 20
  # The music starts 4.3 s after the first frame (later on a busy machine):
  # it plays for $music_seconds s, on whichever sink the show took. Without
  # sound the show is watched for as long as the music would have played.
  if [ "$1" = none ]; then
    win_sleep $((5 + music_seconds))
  else
    win_wait_until $((30 + music_seconds)) "QVX_AUDIO_DEVICE=$1: no music recorded" \
      pulse_sound_recorded "$music_seconds" $rate "$WIN_TMP/$2-a.raw" "$WIN_TMP/$2-b.raw"
  fi
  stream=$(stream_sink)
  win_key "$WIN_WINDOW" Escape
  win_wait_exit "$show_pid" 20
  [ "$WIN_STATUS" = 0 ] || win_fail "QVX_AUDIO_DEVICE=$1: status $WIN_STATUS after Escape"
  win_stop "$rec_a"
  win_stop "$rec_b"
}

rms() {
  sox -t raw -r $rate -e signed -b 16 -c 2 "$1" -n stats 2>&1 | awk '/^RMS lev dB/ { print $4 }'
}

win_start_x 24
(cd "$WIN_TMP" && "$capture" --last 900 --wav "$WIN_TMP/capture.wav" --quiet) ||
  win_fail "the capture program failed"

# 2. The second sink by its name.
show "Hall desk B" chosen
[ "$stream" = hall_b ] || win_fail "the stream plays on '$stream', not on hall_b"
[ ! -s "$WIN_TMP/chosen.err" ] || win_fail "the program said: $(cat "$WIN_TMP/chosen.err")"
[ "$(rms "$WIN_TMP/chosen-a.raw")" = -inf ] || win_fail "the default sink played too"
# Every sample recorded, from the first sound for $music_seconds s, is the
# capture's, in order. Where the server found the stream late it played
# silence before going on: such gaps are passed over, and counted.
python3 - "$WIN_TMP/chosen-b.raw" "$WIN_TMP/capture.wav" "$music_seconds" <<'PYTHON' ||
import sys
live = open(sys.argv[1], "rb").read()
capture = open(sys.argv[2], "rb").read()[44:]
length = int(sys.argv[3]) * 44100 * 4

def first_sound(data):
    for i in range(0, len(data), 4):
        if data[i:i + 4] != b"\0\0\0\0":
            return i
    sys.exit("no sound at all")

live = live[first_sound(live):]
capture = capture[first_sound(capture):]
if len(live) < length:
    sys.exit("only %.3f s of music recorded" % (len(live) / 176400))

def common(a, i, b, j, most):
    lo, hi = 0, min(most, len(a) - i, len(b) - j) // 4
    while lo < hi:  # the longest equal prefix, in whole sample frames
        mid = (lo + hi + 1) // 2
        if a[i:i + 4 * mid] == b[j:j + 4 * mid]:
            lo = mid
        else:
            hi = mid - 1
    return 4 * lo

i = j = gaps = silent = 0
while i < length:
    n = common(live, i, capture, j, length - i)
    i, j = i + n, j + n
    if i >= length:
        break
    gap = i
    while gap < len(live) and live[gap:gap + 4] == b"\0\0\0\0":
        gap += 4
    if gap == i:
        sys.exit("the sound differs from the capture's %.4f s into the music" % (i / 176400))
    found = capture.find(live[gap:gap + 4096], j)
    while found >= 0 and found % 4:
        found = capture.find(live[gap:gap + 4096], found + 1)
    if found < 0 or found > j + (gap - i):
        sys.exit("after a silence %.4f s into the music the sound is not the capture's" % (i / 176400))
    gaps += 1
    silent += (gap - i) - (found - j)
    i, j = gap, found
print("the first %d s of music equal the capture's WAV (%d gaps of silence, %.1f ms in all, "
      "passed over)" % (length // 176400, gaps, silent / 176.4))
PYTHON
  win_fail "what the chosen output played is not the capture's sound"

# 3. An output that is not there: one line, and the default plays.
show "HDMI pulled out" gone
[ "$stream" = hall_a ] || win_fail "without its output the stream plays on '$stream', not the default"
expected='The sound output "HDMI pulled out" is not there; the show plays on the default output.'
[ "$(cat "$WIN_TMP/gone.err")" = "$expected" ] || win_fail "standard error: $(cat "$WIN_TMP/gone.err")"
level=$(rms "$WIN_TMP/gone-a.raw")
echo "an output not there: the default sink plays at $level dB, and the line is said"
awk -v m="$level" 'BEGIN { exit !(m != "-inf" && m > -40) }' || win_fail "the default sink is silent"
[ "$(rms "$WIN_TMP/gone-b.raw")" = -inf ] || win_fail "the other sink played"

# 4. none: the show runs, and no stream reaches the server.
show none silent
[ -z "$stream" ] || win_fail "QVX_AUDIO_DEVICE=none: a stream on '$stream'"
[ ! -s "$WIN_TMP/silent.err" ] || win_fail "the program said: $(cat "$WIN_TMP/silent.err")"
echo "ok"
