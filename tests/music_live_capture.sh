# The windowed program's live sound against the capture's WAV, sample for
# sample: the fade-in, a minute of music and the exit sequence, through SDL's
# disk driver. The driver writes into a pipe that is read as a sound card
# plays, 44100 sample frames a second by the clock, so the output keeps the
# show's pace. The live sound, aligned at the music's first sample, must
# equal the capture of a run with Escape on the frame where it landed live
# (read from where the exit's volume steps begin), to where the live sound
# ends (the program may end with its last few blocks still queued). The
# music before Escape must be exact in every run; the exit sequence only
# where the show kept its pace through it, so a run whose exit differs is
# made again, up to three times.
# Arguments: intro-windowed, intro-capture, the data file.
source "$(dirname "$0")/window/lib.sh"
intro=$1 capture=$2 data=$3
music_seconds=${QVX_LIVE_MUSIC_SECONDS:-60}

win_setup
cp "$data" "$WIN_TMP/data.qvx"
win_start_x 24
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WIN_TMP/output.pipe" SDL_DISKAUDIODELAY=0

# One live run, its sound in $WIN_TMP/live.raw.
live_run() {
rm -f "$WIN_TMP/output.pipe" "$WIN_TMP/live.raw" "$WIN_TMP/whole.wav" "$WIN_TMP/exit.wav"
mkfifo "$WIN_TMP/output.pipe"
# The sound card: reads the pipe at 176,400 bytes a second from its first byte.
win_run "$WIN_TMP" card python3 -c '
import sys, time
rate = 44100 * 4
with open(sys.argv[1], "rb", buffering=0) as pipe, open(sys.argv[2], "wb") as out:
    data = pipe.read(4096)
    start, got = time.monotonic(), 0
    while data:
        out.write(data)
        got += len(data)
        while (time.monotonic() - start) * rate < got - 4096:
            time.sleep(0.002)
        data = pipe.read(4096)
' "$WIN_TMP/output.pipe" "$WIN_TMP/live.raw"
card=$WIN_PID

win_run "$WIN_TMP" intro "$intro"
win_find_window "$WIN_TITLE" 20
# The fade-in and the opening take 5.3 s.
win_sleep $((5 + music_seconds))
win_key "$WIN_WINDOW" Escape
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
win_wait_exit "$card" 30
[ "$WIN_STATUS" = 0 ] || win_fail "the pipe's reader ended with $WIN_STATUS"

# The capture of a run longer than the live one, with no Escape.
frames=$(($(stat -c %s "$WIN_TMP/live.raw") / 2940 + 400))
(cd "$WIN_TMP" && "$capture" --wav whole.wav --last "$frames" --quiet) ||
  win_fail "intro-capture --wav whole.wav --last $frames"
}
# Compares live.raw with the captures: status 0 when equal, 3 when only the
# exit sequence differs, 1 otherwise.
compare() {
python3 - "$WIN_TMP" "$capture" "$music_seconds" <<'PYTHON'
import array, os, subprocess, sys
folder, capture, music_seconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
block = 735  # sample frames a shown frame

def samples(path, skip):
    values = array.array("h")
    with open(path, "rb") as f:
        f.seek(skip)
        values.frombytes(f.read())
    return values

def first_sound(values):
    for i, v in enumerate(values):
        if v != 0:
            return i // 2
    sys.exit("no sound at all")

def first_difference(a, b):
    n = min(len(a), len(b))
    lo = 0
    step = 1 << 16
    while lo < n:
        hi = min(n, lo + step)
        if a[lo:hi] != b[lo:hi]:
            for i in range(lo, hi):
                if a[i] != b[i]:
                    return i // 2
        lo = hi
    return n // 2

live = samples(os.path.join(folder, "live.raw"), 0)
whole = samples(os.path.join(folder, "whole.wav"), 44)
live_start, capture_start = first_sound(live), first_sound(whole)
# The music starts with the frame after the fade-in's 256.
into_block = capture_start - 256 * block
assert 0 <= into_block < block, capture_start
live_music = live[2 * live_start:]
same = first_difference(live_music, whole[2 * capture_start:])
print("live: music from %.3f s; the same as the capture without Escape for %.3f s"
      % (live_start / 44100, same / 44100))
# After Escape at frame E: 200 frames of the closing picture, then 100 still
# frames whose volume steps down after each; frame E + 203 is the first one
# quieter.
differing_frame = 257 + (same + into_block) // block
escape = differing_frame - 203
print("Escape landed on frame %d" % escape)
# Escape was sent 5 s and the minute after the window showed (50 frames a
# second allows for a busy machine's late frames); a difference before that
# is in the music itself.
if escape < 257 + 50 * music_seconds:
    sys.exit("the live sound differs from the capture's before Escape, %.3f s into the music"
             % (same / 44100))
subprocess.run([capture, "--wav", "exit.wav", "--escape-at", str(escape), "--quiet"],
               cwd=folder, check=True)
exit_run = samples(os.path.join(folder, "exit.wav"), 44)[2 * capture_start:]
# The program ends with the exit sequence's last frame and closes the output
# then: what is still queued for it (a few blocks and the output's buffer,
# at the end of the volume's fade) is not played.
missing = max(0, len(exit_run) - len(live_music)) // 2
most_missing = 12 * block
if missing > most_missing:
    print("the live sound ends %d sample frames before the capture's (at most %d may be "
          "left unplayed at the end)" % (missing, most_missing))
    sys.exit(3)
if missing:
    print("the last %d sample frames (%.3f s) were still queued when the program ended"
          % (missing, missing / 44100))
exit_run = exit_run[:len(exit_run) - 2 * missing]
compared = len(exit_run) // 2
equal = first_difference(live_music[:len(exit_run)], exit_run)
print("the capture with Escape at %d: %d sample frames (%.3f s) of music, equal for %.3f s"
      % (escape, compared, compared / 44100, equal / 44100))
if equal != compared:
    print("the exit sequence differs from the capture's at %.3f s into the music" % (equal / 44100))
    sys.exit(3)
PYTHON
}

# The exit sequence is exact when the show kept its pace through it; on a
# machine too busy for that (a frame more than its time late) the run is
# made again, up to three times. The music before Escape must be exact in
# every run.
for attempt in 1 2 3; do
  live_run
  compare
  status=$?
  [ "$status" = 0 ] && { echo "ok (run $attempt)"; exit 0; }
  [ "$status" = 3 ] || win_fail "the live sound is not the capture's"
  echo "run $attempt: the show or its output lost its pace in the exit sequence; again"
done
win_fail "the exit sequence differed from the capture's in three runs"
