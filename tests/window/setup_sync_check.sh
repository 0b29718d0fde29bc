# The setup program's sync check on a real sound server: PulseAudio with two
# null sinks, "Hall A" (the default) and "Hall desk B", the latter saved as
# the show's output. Enter on "Sync check" starts it in the show's own
# program, which clicks on that sink and on no other, once a second (the
# click's place against its flash frame is the core's test); Right there
# makes the sound later, a key other than Left and Right brings the screen
# back with the delay changed, and "Start" saves it.
# Arguments: intro-setup, the build folder (its data.qvx).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../pulse_lib.sh"
setup=$1 build=$2
title="QVX IV - set up the show"
rate=44100

command -v pulseaudio >/dev/null && command -v parec >/dev/null ||
  { echo "SKIP: needs pulseaudio and pulseaudio-utils"; exit 77; }

win_setup
cp "$build/data.qvx" "$WIN_TMP/" || win_fail "no data.qvx in $build"
export XDG_CONFIG_HOME=$WIN_TMP/config
mkdir -p "$XDG_CONFIG_HOME/qvx-iv"
printf 'sound = Hall desk B\n' >"$XDG_CONFIG_HOME/qvx-iv/settings.conf"
unset QVX_DISPLAY QVX_SCALE QVX_AUDIO_DEVICE

pulse_setup
pulse_start "$(pulse_sink hall_a $rate "Hall A")" "$(pulse_sink hall_b $rate "Hall desk B")"
pactl set-default-sink hall_a || win_fail "pulseaudio did not answer"

win_start_x 24
win_start_wm

pulse_record hall_a a $rate
rec_a=$WIN_PID
pulse_record hall_b b $rate
rec_b=$WIN_PID

win_run "$WIN_TMP" setup "$setup"
setup_pid=$WIN_PID
win_find_window "$title" 20
window=$WIN_WINDOW
win_wait_until 10 "the setup screen did not get the focus" win_has_focus "$window"
win_key "$window" Up Return
win_find_window "QVX IV sync check" 20
check=$WIN_WINDOW

# Onsets of the clicks: a sample above a quarter of the click's height after
# a tenth of a second of silence.
onsets() {
  python3 - "$1" <<'PYTHON'
import array, sys
data = open(sys.argv[1], "rb").read()  # still being written: whole sample frames only
samples = array.array("h", data[: len(data) // 4 * 4])
left = samples[0::2]
quiet, found = 4410, []
for i, v in enumerate(left):
    if abs(v) > 5000:
        if quiet >= 4410:
            found.append(i)
        quiet = 0
    else:
        quiet += 1
print(" ".join(str(x) for x in found))
PYTHON
}
four_clicks() {
  WIN_SEEN=$(onsets "$WIN_TMP/b.raw")
  [ "$(wc -w <<<"$WIN_SEEN")" -ge 4 ]
}
win_wait_until 20 "Hall desk B did not hear four clicks" four_clicks
win_key "$check" Right Right Right space
win_wait_until 10 "the sync check did not end on a key" win_no_window "QVX IV sync check"
win_stop "$rec_a"
win_stop "$rec_b"
read -r -a at <<<"$(onsets "$WIN_TMP/b.raw")"
# A second apart: the pace of the frames and that of the sound card are both
# one second a second. Within a tenth of a second: a frame held up on a busy
# machine lets the queue run dry and takes the next click with it.
for ((i = 1; i < ${#at[@]}; i++)); do
  gap=$((at[i] - at[i - 1]))
  echo "click $i: $gap samples after the one before"
  [ "$gap" -ge $((rate - rate / 10)) ] && [ "$gap" -le $((rate + rate / 10)) ] ||
    win_fail "the clicks are $gap samples apart, not a second"
done
[ -z "$(onsets "$WIN_TMP/a.raw")" ] || win_fail "the default output clicked too"
sox -t raw -r $rate -e signed -b 16 -c 2 "$WIN_TMP/a.raw" -n stats 2>&1 | grep -q "RMS lev dB *-inf" ||
  win_fail "the default output was not silent"

# Back on the setup screen, "Start" saves the delay set in the check.
win_find_window "$title" 10
win_wait_until 10 "the setup screen did not get the focus back" win_has_focus "$window"
win_key "$window" Down
# The last key held down: the window is gone before it would be let go.
xdotool keydown --window "$window" Return || win_fail "xdotool keydown Return failed"
conf=$XDG_CONFIG_HOME/qvx-iv/settings.conf
saved_delay() { grep -qx 'delay = +30' "$conf"; }
win_wait_until 10 "the delay set in the sync check was not saved: $(cat "$conf")" saved_delay
xdotool keyup Return
win_find_window "$WIN_TITLE" 20
win_key "$WIN_WINDOW" Escape
win_wait_exit "$setup_pid" "$WIN_CLOSING_S"
[ "$WIN_STATUS" = 0 ] || win_fail "the show after the sync check: status $WIN_STATUS"
echo "sync check: ${#at[@]} clicks on Hall desk B, none on Hall A; delay = +30 saved"
