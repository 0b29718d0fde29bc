# Start-up failures under Wine: without data.qvx, and without any sound
# output (no sound server for Wine's PulseAudio driver, no sound card), the
# intro programs show their message box and end with status 1 once it is
# dismissed; a display that is not there, or a scaling mode that is none of
# the three, ends them at once with status 1 and one line, no box.
source "$(dirname "$0")/lib.sh"
wn_require
wn_setup
win_start_x 24
win_start_wm
mkdir -p "$WIN_TMP/empty" "$WIN_TMP/pulse"
"$WN_TOOL" data "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
# No server answers here, and none is started for the programs.
printf 'autospawn = no\n' >"$WIN_TMP/pulse/client.conf"
export PULSE_CLIENTCONFIG="$WIN_TMP/pulse/client.conf" PULSE_SERVER="unix:$WIN_TMP/pulse/none"

for program in intro-windowed intro-fullscreen; do
  # No data file.
  SDL_AUDIODRIVER=dummy win_run "$WIN_TMP/empty" "$program-data" "$WN_WINE" "$(wn_exe "$program")"
  wn_box_wait
  win_wait_exit "$WIN_PID" 30
  [ "$WIN_STATUS" = 1 ] || win_fail "$program without data.qvx: status $WIN_STATUS, not 1"
  grep -q "Error reading data, get a fresh copy." "$WIN_TMP/$program-data.err" ||
    win_fail "$program without data.qvx did not say so"
  # No sound output.
  win_run "$WIN_TMP" "$program-sound" "$WN_WINE" "$(wn_exe "$program")"
  wn_box_wait
  win_wait_exit "$WIN_PID" 30
  [ "$WIN_STATUS" = 1 ] || win_fail "$program without sound output: status $WIN_STATUS, not 1"
  grep -q "Can't initialize device" "$WIN_TMP/$program-sound.err" ||
    win_fail "$program without sound output did not say so"
  echo "$program: both boxes, status 1"
  for case in "QVX_DISPLAY=3|There is no display 3: this machine has 1 (run the program with QVX_DISPLAY=list to list them)." \
    'QVX_SCALE=blurry|QVX_SCALE is "blurry": it must be sharp, integer or nearest.'; do
    IFS='|' read -r choice line <<<"$case"
    SDL_AUDIODRIVER=dummy win_run "$WIN_TMP" "$program-choice" env "$choice" "$WN_WINE" "$(wn_exe "$program")"
    win_wait_exit "$WIN_PID" 60
    said=$(tr -d '\r' <"$WIN_TMP/$program-choice.err")
    [ "$WIN_STATUS" = 1 ] && [ "$said" = "$line" ] ||
      win_fail "$program with $choice: status $WIN_STATUS, said '$said'"
    win_no_window "QVX IV Invitation" || win_fail "$program with $choice showed a box"
    echo "$program with $choice: $said"
  done
done
echo "ok"
