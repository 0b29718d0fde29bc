# The sync check where the show will be: two monitors of one X screen
# (Xorg's dummy driver, 1024 x 768 each, the second right of the first),
# under openbox, the settings naming display 2 and a window. Enter on
# "Sync check" flashes in the show's window, centred on the second monitor,
# while the first stays as it was; a key brings the setup screen back, and
# Escape leaves with 0. Skipped where Xorg's dummy driver
# or root rights are missing.
# Arguments: intro-setup, the build folder (its data.qvx), flash-watch.
source "$(dirname "$0")/lib.sh"
setup=$1 build=$2 watch=$3
title="QVX IV - set up the show"

win_setup
cp "$build/data.qvx" "$WIN_TMP/" || win_fail "no data.qvx in $build"
export XDG_CONFIG_HOME=$WIN_TMP/config SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME/qvx-iv"
printf 'display = 2\nmode = window\nsound = none\n' >"$XDG_CONFIG_HOME/qvx-iv/settings.conf"
unset QVX_DISPLAY QVX_SCALE QVX_AUDIO_DEVICE QVX_SOUND_DELAY
win_start_xorg 24 2
win_start_wm
[ "$(win_screen_size)" = 2048x768 ] || win_fail "the screen is $(win_screen_size), not 2048x768"

win_run "$WIN_TMP" setup "$setup"
setup_pid=$WIN_PID
win_find_window "$title" 20
window=$WIN_WINDOW
win_wait_until 10 "the setup screen did not get the focus" win_has_focus "$window"
win_key "$window" Up Return
win_find_window "QVX IV sync check" 20
check=$WIN_WINDOW
# The middle of the second monitor, inside the window, flashes; a corner of
# the first, outside the setup's window, stays as it was.
"$watch" 1536 384 4 4 10 >"$WIN_TMP/watch.out" || win_fail "$(cat "$WIN_TMP/watch.out")"
echo "sync check on display 2: $(cat "$WIN_TMP/watch.out"), the first monitor unchanged"
win_key "$check" space
win_wait_until 10 "the sync check did not end on a key" win_no_window "QVX IV sync check"
win_find_window "$title" 10
win_wait_until 10 "the setup screen did not get the focus back" win_has_focus "$window"
xdotool keydown --window "$window" Escape || win_fail "xdotool keydown Escape failed"
win_wait_exit "$setup_pid" 10
xdotool keyup Escape
[ "$WIN_STATUS" = 0 ] || win_fail "Escape after the sync check: status $WIN_STATUS"
