# The windowed program with its sound through SDL's disk driver: silent
# during the fade-in, the module after it, and after Escape a volume fade that
# ends near silence; then status 0 and nothing on standard error but the disk
# driver's own notice. Also: no output device ends with "Can't initialize
# device" and status 1, before any window; a build that expects another SDL
# major version ends with status 1, silently, before any window.
# Arguments: intro-windowed, music-test-data, and the program
# built for another SDL version.
source "$(dirname "$0")/window/lib.sh"
intro=$1 make_data=$2 other_version=$3
title=$WIN_TITLE
rate=44100

win_setup
"$make_data" "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"

# Level of a stretch of the raw output (16-bit stereo): RMS in dB, or -inf.
raw_rms() {
  sox -t raw -r $rate -e signed -b 16 -c 2 "$1" -n trim "$2" "$3" stats 2>&1 |
    awk '/^RMS lev dB/ { print $4 }'
}

# No device: the message before any window, status 1. No display is set, so
# the message goes to standard error alone.
(unset DISPLAY; cd "$WIN_TMP" && SDL_AUDIODRIVER=nonexistent timeout 20 "$intro" 2>"$WIN_TMP/nodevice.err")
status=$?
[ "$status" = 1 ] || win_fail "no device: exit status $status"
grep -qx "Can't initialize device" "$WIN_TMP/nodevice.err" ||
  win_fail "no device: $(cat "$WIN_TMP/nodevice.err")"

win_start_x 24
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WIN_TMP/output.raw"

# Another SDL version: had the display opened, the show would run on until
# the timeout.
(cd "$WIN_TMP" && timeout 20 "$other_version" 2>"$WIN_TMP/version.err")
status=$?
[ "$status" = 1 ] || win_fail "another SDL version: exit status $status"
[ ! -s "$WIN_TMP/version.err" ] || win_fail "another SDL version: $(cat "$WIN_TMP/version.err")"
[ ! -e "$WIN_TMP/output.raw" ] || win_fail "another SDL version: the audio output was started"

win_run "$WIN_TMP" intro "$intro"
win_find_window "$title"
window=$WIN_WINDOW

# The fade-in lasts 256 frames, 4.3 s: the output's first 3 s are silence
# (however long a busy machine takes to show the window, the music cannot
# start before the fade-in's frames have been shown).
win_sleep 3
head -c $((rate * 4 * 3)) "$WIN_TMP/output.raw" >"$WIN_TMP/fade-in.raw"
fade_in_bytes=$(stat -c %s "$WIN_TMP/fade-in.raw")
[ "$fade_in_bytes" -eq $((rate * 4 * 3)) ] || win_fail "only $fade_in_bytes bytes of output after 3 s"
[ "$(tr -d '\000' <"$WIN_TMP/fade-in.raw" | wc -c)" = 0 ] || win_fail "sound during the fade-in"

# Escape well into the music; the exit sequence takes 5 s.
win_sleep 4
win_key "$window" Escape
win_wait_exit "$WIN_PID" 20
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
grep -v "^CRITICAL: " "$WIN_TMP/intro.err" | grep -q . && win_fail "the program wrote on standard error"

total=$(stat -c %s "$WIN_TMP/output.raw")
seconds=$(awk -v b="$total" -v r=$rate 'BEGIN { printf "%.2f", b / (4 * r) }')
music=$(raw_rms "$WIN_TMP/output.raw" 5 2)
# The last 0.1 s: the last six still frames, volumes 6 down to 1, and the
# release's ramp.
ending=$(raw_rms "$WIN_TMP/output.raw" "-0.1" "0.1")
echo "output ${seconds} s; RMS after the fade-in ${music} dB, over the last 0.1 s ${ending} dB"
awk -v m="$music" 'BEGIN { exit !(m > -30) }' || win_fail "no music after the fade-in (${music} dB)"
awk -v m="$music" -v e="$ending" 'BEGIN { exit !(e == "-inf" || e < m - 20) }' ||
  win_fail "the volume fade does not end near silence (${ending} dB against ${music} dB)"
echo "ok"
