# intro-capture.exe under Wine against the native intro-capture on the same
# run: data.qvx made by make-data.exe equals the native one, and the frames
# over every phase (fade-in, opening, main loop, text pages, the exit
# sequence) and the WAV are the same byte for byte. The Windows run takes its
# paths with backslashes and a drive letter, makes the missing parents of
# --out, replaces a WAV that is already there, and leaves no temporary file.
# A run stopped by Ctrl-C (Wine hands SIGINT to the console's handler) leaves
# its whole frames and nothing half-written.
source "$(dirname "$0")/lib.sh"
wn_require
wn_setup

cmp "$WN_BUILD/data.qvx" "$(dirname "$WN_CAPTURE")/data.qvx" ||
  win_fail "data.qvx from make-data.exe differs from the native one"

frames=1,128,256,257,290,316,317,700,1000,1199,1201,1280,1321,1400,1500
run=(--frames "$frames" --escape-at 1200 --quiet)
mkdir -p "$WIN_TMP/native" "$WIN_TMP/windows/sound"
cp "$WN_BUILD/data.qvx" "$WIN_TMP/windows/data.qvx"
(cd "$(dirname "$WN_CAPTURE")" &&
  "$WN_CAPTURE" "${run[@]}" --out "$WIN_TMP/native" --wav "$WIN_TMP/native/show.wav") ||
  win_fail "the native capture failed"

echo "an older file" >"$WIN_TMP/windows/sound/show.wav"
start=$(win_now_ms)
(cd "$WIN_TMP" &&
  "$WN_WINE" "$(wn_exe intro-capture)" "${run[@]}" --data "$(wn_path "$WIN_TMP/windows/data.qvx")" \
    --out "$(wn_path "$WIN_TMP/windows/deep/er/frames")" \
    --wav "$(wn_path "$WIN_TMP/windows/sound/show.wav")" >"$WIN_TMP/wine.out" 2>"$WIN_TMP/wine.err") ||
  win_fail "intro-capture.exe ended with status $?"
echo "intro-capture.exe: $(($(win_now_ms) - start)) ms for 1500 frames and their sound"

count=0
for native in "$WIN_TMP"/native/frame-*.png; do
  name=$(basename "$native")
  cmp "$native" "$WIN_TMP/windows/deep/er/frames/$name" || win_fail "$name differs"
  count=$((count + 1))
done
[ "$count" = 15 ] || win_fail "$count frames written natively, not 15"
[ "$(ls -A "$WIN_TMP/windows/deep/er/frames" | wc -l)" = 15 ] || win_fail "the Windows run wrote other files"
cmp "$WIN_TMP/native/show.wav" "$WIN_TMP/windows/sound/show.wav" || win_fail "the WAV files differ"
leftover=$(find "$WIN_TMP/windows" -name '.*' | head -n 3)
[ -z "$leftover" ] || win_fail "temporary files left: $leftover"
echo "15 frames and $(stat -c %s "$WIN_TMP/native/show.wav") bytes of WAV the same"

stopped=$WIN_TMP/stopped
win_run "$WIN_TMP" stopped "$WN_WINE" "$(wn_exe intro-capture)" --frames 1-5000 --quiet \
  --data "$(wn_path "$WIN_TMP/windows/data.qvx")" --out "$(wn_path "$stopped")" \
  --wav "$(wn_path "$stopped/show.wav")"
at_frame_20() {
  win_running "$WIN_PID" || win_fail "the run to stop ended by itself"
  [ -f "$stopped/frame-000020.png" ]
}
win_wait_until 60 "the run to stop wrote no 20th frame" at_frame_20
kill -INT "$WIN_PID"
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" != 0 ] && [ "$WIN_STATUS" != 124 ] || win_fail "status $WIN_STATUS after Ctrl-C"
leftover=$(find "$stopped" -name '.*' | head -n 3)
[ -z "$leftover" ] || win_fail "temporary files left after Ctrl-C: $leftover"
[ ! -e "$stopped/show.wav" ] || win_fail "a WAV was left after Ctrl-C"
for frame in "$stopped"/frame-*.png; do
  identify "$frame" >/dev/null 2>&1 || win_fail "$(basename "$frame") is not whole"
done
cmp "$stopped/frame-000001.png" "$WIN_TMP/native/frame-000001.png" || win_fail "frame 1 differs"
echo "stopped by Ctrl-C after $(ls "$stopped" | wc -l) whole frames, status $WIN_STATUS; ok"
