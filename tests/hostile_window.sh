# The real programs under a virtual X server (depth 24, openbox), tried as a
# new user would: a failing start-up shows its message in a box titled "QVX
# IV Invitation" and on standard error, opens no window of the intro's, and
# ends with status 1 once the box is dismissed with Return: no data file, a
# data file of zeros (the module cannot play), no sound device. A good data
# file with bytes after its last block plays, and Escape ends it with 0.
# Arguments: intro-windowed, intro-fullscreen, a good data file.
source "$(dirname "$0")/window/lib.sh"
windowed=$1 fullscreen=$2 data=$3
title=$WIN_TITLE
box_title="QVX IV Invitation"

[ -s "$data" ] || win_fail "no data file at $data"
win_setup

# Runs PROGRAM in DIR, waits for its window, sends Escape and expects the exit
# sequence (300 frames, 5 s) to end it with status 0 and nothing said.
expect_play() {
  local name=$1 dir=$2 program=$3
  win_run "$dir" "$name" "$program"
  win_find_window "$title" 30
  win_sleep 1
  win_running "$WIN_PID" || win_fail "$name: the program ended by itself"
  win_key "$WIN_WINDOW" Escape
  win_wait_exit "$WIN_PID" 30
  [ "$WIN_STATUS" = 0 ] || win_fail "$name: exit status $WIN_STATUS after Escape (0 expected)"
  [ ! -s "$WIN_TMP/$name.err" ] || win_fail "$name: the program wrote on standard error"
}

win_start_x 24
win_start_wm
export SDL_AUDIODRIVER=dummy
mkdir "$WIN_TMP/none" "$WIN_TMP/zeros" "$WIN_TMP/good" "$WIN_TMP/longer"
head -c 2569197 /dev/zero >"$WIN_TMP/zeros/data.qvx"
cp "$data" "$WIN_TMP/good/data.qvx"
{ cat "$data"; head -c 100000 /dev/urandom; } >"$WIN_TMP/longer/data.qvx"

win_expect_box no-data "$WIN_TMP/none" "Error reading data, get a fresh copy." "$windowed"
win_expect_box zeros "$WIN_TMP/zeros" "Can't play the file" "$windowed"
SDL_AUDIODRIVER=nonexistent win_expect_box no-device-windowed "$WIN_TMP/good" \
  "Can't initialize device" "$windowed"
SDL_AUDIODRIVER=nonexistent win_expect_box no-device-fullscreen "$WIN_TMP/good" \
  "Can't initialize device" "$fullscreen"
expect_play longer-windowed "$WIN_TMP/longer" "$windowed"
expect_play longer-fullscreen "$WIN_TMP/longer" "$fullscreen"
echo "ok"
