# intro-windowed.exe's sound under Wine, through Wine's PulseAudio driver
# into a real server's null sink, whose monitor is recorded: silence through
# the fade-in, then the music at the level of the capture program's WAV.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../pulse_lib.sh"
wn_require
command -v pulseaudio >/dev/null && command -v parec >/dev/null ||
  { echo "SKIP: needs pulseaudio and pulseaudio-utils"; exit 77; }
rate=44100
wn_setup
win_start_x 24
win_start_wm
"$WN_TOOL" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
(cd "$(dirname "$WN_CAPTURE")" && "$WN_CAPTURE" --last 600 --wav "$WIN_TMP/capture.wav" --quiet) ||
  win_fail "the capture program failed"
reference=$(sox "$WIN_TMP/capture.wav" -n trim 5.267 1.5 stats 2>&1 | awk '/^RMS lev dB/ { print $4 }')

pulse_setup
# Wine's own driver talks to the server; SDL inside the program picks the
# Windows outputs it knows.
unset SDL_AUDIODRIVER
pulse_start --load="module-null-sink sink_name=qvx rate=$rate"
pulse_record qvx show $rate

win_run "$WIN_TMP" intro "$WN_WINE" "$(wn_exe intro-windowed)"
show=$WIN_PID
win_find_window "$WIN_TITLE" 60
window=$WIN_WINDOW
# Eight seconds of the show heard: the fade-in's silence, then its music.
win_sleep 8
win_key "$window" Escape
win_wait_exit "$show" 30
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"

raw=(-t raw -r $rate -e signed -b 16 -c 2 "$WIN_TMP/show.raw")
total=$(sox "${raw[@]}" -n stat 2>&1 | awk '/^Length/ { print $3 }')
rest=$(sox "${raw[@]}" -n silence 1 1 0 stat 2>&1 | awk '/^Length/ { print $3 }')
silent=$(awk -v t="$total" -v r="${rest:-0}" 'BEGIN { printf "%.3f", t - r }')
music=$(sox "${raw[@]}" -n trim "$(awk -v s="$silent" 'BEGIN { print s + 1 }')" 1.5 stats 2>&1 |
  awk '/^RMS lev dB/ { print $4 }')
echo "silence for ${silent} s of ${total} s; then music at ${music} dB; the capture has ${reference} dB"
awk -v s="$silent" 'BEGIN { exit !(s >= 4.2) }' || win_fail "sound during the fade-in (after ${silent} s)"
awk -v m="$music" -v r="$reference" 'BEGIN { exit !(m != "-inf" && m > r - 3 && m < r + 3) }' ||
  win_fail "the music is at ${music} dB, not at the capture's ${reference} dB"
echo "ok"
