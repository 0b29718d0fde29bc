# The sound delay through a real sound server: PulseAudio with a null sink
# whose monitor is recorded from before the windowed program starts.
#   1. QVX_SOUND_DELAY=+300 and -300: the show's first note comes 300 ms
#      later and earlier than with none, and so does the end of its fade
#      after Escape, within a few frames of a run without (two runs each,
#      taken in turns with two runs without a delay).
#   2. A delay out of range or not a number: one line on standard error,
#      and the show plays with none.
#   3. The capture program with a delay set: its WAV is the one without.
# Times are read from the recording: the recorder's position when the
# program's window is found and when Escape is sent, against the first and
# the last sound after them. The window opens once the data and the music
# are loaded and the sound server answered, which take longer or shorter on
# a busy machine; the show's clock starts with it.
# Arguments: intro-windowed, music-test-data, intro-capture.
source "$(dirname "$0")/window/lib.sh"
source "$(dirname "$0")/pulse_lib.sh"
intro=$1 make_data=$2 capture=$3
title=$WIN_TITLE
rate=44100
frame_ms=16.667

command -v pulseaudio >/dev/null && command -v parec >/dev/null ||
  { echo "SKIP: needs pulseaudio and pulseaudio-utils"; exit 77; }

win_setup
"$make_data" "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
# No saved choices of the machine's user.
export XDG_CONFIG_HOME="$WIN_TMP/config"
unset QVX_SOUND_DELAY QVX_AUDIO_DEVICE

pulse_setup
pulse_start "$(pulse_sink hall $rate)"

# Seconds recorded so far into a raw recording.
recorded() { awk -v b="$(stat -c %s "$1")" -v r=$rate 'BEGIN { printf "%.4f", b / (4 * r) }'; }

# True once a raw recording holds 0.2 s of silence after its sound.
silence_after_sound() {
  awk -v e="$(pulse_sound_end $rate "$1")" -v r="$(recorded "$1")" 'BEGIN { exit !(r > e + 0.2) }'
}

ms_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", 1000 * (b - a) }'; }

# Runs the show with QVX_SOUND_DELAY=$2 (unset when empty) as run $1, with
# Escape after the music's first second: sets $first (ms from the window
# found to the first note) and $last (ms from Escape to the sound's end).
show_run() {
  local name=$1 delay=$2 started sent
  pulse_record hall "$name" $rate
  local recorder=$WIN_PID
  if [ -n "$delay" ]; then
    QVX_SOUND_DELAY=$delay win_run "$WIN_TMP" "$name" "$intro"
  else
    win_run "$WIN_TMP" "$name" "$intro"
  fi
  local show=$WIN_PID
  win_find_window "$title" 20
  started=$(recorded "$WIN_TMP/$name.raw")
  win_wait_until 40 "$name: no music recorded within 40 s of the window" \
    pulse_sound_recorded 1 $rate "$WIN_TMP/$name.raw"
  first=$(ms_between "$started" "$(pulse_leading_silence $rate "$WIN_TMP/$name.raw")")
  sent=$(recorded "$WIN_TMP/$name.raw")
  win_key "$WIN_WINDOW" Escape
  win_wait_exit "$show" 20
  [ "$WIN_STATUS" = 0 ] || win_fail "$name: status $WIN_STATUS"
  # The server plays what it was given before the stream went: the end is
  # read once the recording holds silence after it.
  win_wait_until 5 "$name: the recording ends in sound" silence_after_sound "$WIN_TMP/$name.raw"
  win_stop "$recorder"
  last=$(ms_between "$sent" "$(pulse_sound_end $rate "$WIN_TMP/$name.raw")")
}

# True when $1 ms, less the delay $2, is within $5 frames of the runs
# without a delay ($3 and $4): a run's start and its Escape land on a frame
# and an output buffer of their own, which those two runs span. The first
# note is timed from the window found, which is looked for every 100 ms:
# nine frames there, still far from the 300 ms looked for; three from
# Escape to the fade's end.
near_none() {
  awk -v g="$1" -v d="$2" -v a="$3" -v b="$4" -v n="$5" -v f=$frame_ms 'BEGIN {
    low = a < b ? a : b; high = a < b ? b : a
    exit !(g - d > low - n * f && g - d < high + n * f) }'
}

win_start_x 24

# 1. Two turns of: none, +300, -300.
declare -A firsts lasts
for turn in 1 2; do
  for delay in "" +300 -300; do
    name=run-$turn${delay:-0}
    show_run "$name" "$delay"
    [ ! -s "$WIN_TMP/$name.err" ] ||
      win_fail "QVX_SOUND_DELAY=$delay: the program said: $(cat "$WIN_TMP/$name.err")"
    firsts[$turn${delay:-0}]=$first
    lasts[$turn${delay:-0}]=$last
    echo "turn $turn, delay ${delay:-none}: first note ${first} ms after the window," \
      "the fade's end ${last} ms after Escape"
  done
done
# QVX_START_UNTIMED=1 (the sanitizer build, whose start varies by as much as
# the delay): the first notes are said, and only the fade's end is judged.
start_timed=$([ "${QVX_START_UNTIMED:-0}" = 1 ] && echo 0 || echo 1)
for delay in +300 -300; do
  for turn in 1 2; do
    [ "$start_timed" = 0 ] ||
      near_none "${firsts[$turn$delay]}" "$delay" "${firsts[10]}" "${firsts[20]}" 9 ||
      win_fail "QVX_SOUND_DELAY=$delay, turn $turn: the first note is not $delay ms off the runs without"
    near_none "${lasts[$turn$delay]}" "$delay" "${lasts[10]}" "${lasts[20]}" 3 ||
      win_fail "QVX_SOUND_DELAY=$delay, turn $turn: the fade's end is not $delay ms off the runs without"
  done
done

# 2. Not a delay: one line, and the first note as without one.
while IFS='|' read -r name delay; do
  show_run "$name" "$delay"
  said="QVX_SOUND_DELAY=$delay is not a delay from -500 to +500 ms; the show plays with none."
  [ "$(cat "$WIN_TMP/$name.err")" = "$said" ] || win_fail "$name: standard error '$(cat "$WIN_TMP/$name.err")'"
  if [ "$start_timed" = 1 ]; then
    near_none "$first" 0 "${firsts[10]}" "${firsts[20]}" 9 ||
      win_fail "$name: the first note ${first} ms after the window, not as without a delay"
  else
    near_none "$last" 0 "${lasts[10]}" "${lasts[20]}" 3 ||
      win_fail "$name: the fade's end ${last} ms after Escape, not as without a delay"
  fi
  echo "$name: said in one line; first note ${first} ms after the window"
done <<'TABLE'
out_of_range|+501
not_a_number|soon
TABLE

# 3. The capture's sound is the show's own, whatever the delay.
(cd "$WIN_TMP" && "$capture" --last 600 --wav "$WIN_TMP/plain.wav" --quiet) ||
  win_fail "the capture program failed"
for delay in +300 -300; do
  (cd "$WIN_TMP" && QVX_SOUND_DELAY=$delay "$capture" --last 600 --wav "$WIN_TMP/delayed.wav" --quiet) ||
    win_fail "the capture program failed with QVX_SOUND_DELAY=$delay"
  cmp -s "$WIN_TMP/plain.wav" "$WIN_TMP/delayed.wav" ||
    win_fail "the capture's WAV with QVX_SOUND_DELAY=$delay differs from the one without"
done
echo "the capture's WAV: the same with QVX_SOUND_DELAY=+300 and -300 ($(sox "$WIN_TMP/plain.wav" -n stats 2>&1 |
  awk '/^RMS lev dB/ { print $4 }') dB)"
echo "ok"
