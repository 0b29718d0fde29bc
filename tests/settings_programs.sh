# The windowed program started with each kind of settings file, in a real
# window under Xvfb: it always shows, and what it passed over is said in one
# line on standard error (nothing for a good file or none), a display or an
# output that is gone since included. What is not a regular file (a folder,
# a named pipe with no writer, a device that never ends) is passed over at
# once: the window shows within the same limit. --save names what it refuses.
# Arguments: intro-windowed, music-test-data.
source "$(dirname "$0")/window/lib.sh"
intro=$1 make_data=$2
title=$WIN_TITLE

win_setup
"$make_data" "$WIN_TMP/data.qvx" || win_fail "cannot write the data file"
export XDG_CONFIG_HOME="$WIN_TMP/config" SDL_AUDIODRIVER=dummy
unset QVX_AUDIO_DEVICE QVX_DISPLAY QVX_SCALE
folder=$XDG_CONFIG_HOME/qvx-iv file=$XDG_CONFIG_HOME/qvx-iv/settings.conf
win_start_x 24
win_start_wm

# Each case writes the file (or not), then names what standard error says.
case_none() { :; }
case_good() { printf 'mode = window\nscale = sharp\n' >"$file"; }
case_folder() { mkdir "$file"; }
case_fifo() { mkfifo "$file"; }
case_device() { ln -s /dev/zero "$file"; }
case_not_text() { head -c 600 /dev/urandom | tr -d '\n' | sed 's/^/\x00/' >"$file"; }
case_huge() { { echo "mode = window"; head -c 100000 /dev/zero | tr '\0' '#'; } >"$file"; }
case_unknown() { printf 'colour = red\nscale = blurry\ndisplay = 1\n' >"$file"; }
case_output_gone() { printf 'sound = HDMI pulled out\n' >"$file"; }
case_display_gone() { printf 'display = 7\n' >"$file"; }

while IFS='|' read -r name said; do
  rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$folder"
  "case_$name"
  win_run "$WIN_TMP" "$name" "$intro"
  win_find_window "$title" 20
  win_close "$WIN_WINDOW"
  win_wait_exit "$WIN_PID" 20
  [ "$WIN_STATUS" = 0 ] || win_fail "$name: status $WIN_STATUS after the window was closed"
  got=$(cat "$WIN_TMP/$name.err")
  [ "$got" = "${said//'$file'/$file}" ] || win_fail "$name: standard error '$got'"
  echo "$name: shown, closed, said ${got:-nothing}"
done <<'TABLE'
none|
good|
folder|Settings $file: a folder, not a file, ignored
fifo|Settings $file: a named pipe, not a file, ignored
device|Settings $file: a device, not a file, ignored
not_text|Settings $file: not text, ignored
huge|Settings $file: longer than 4096 bytes, ignored
unknown|Settings $file: ignored line 1 (unknown key 'colour' (the keys: display, scale, mode, sound, delay)), line 2 (scale 'blurry' is not sharp, integer or nearest)
output_gone|The sound output "HDMI pulled out" is not there; the show plays on the default output.
display_gone|The saved display 7 is not there: this machine has 1; the show goes on the primary one.
TABLE

# --save refuses the whole command for one wrong part, and says which.
while IFS='|' read -r pair said; do
  rm -rf "$XDG_CONFIG_HOME"
  "$intro" --save mode=window "$pair" >/dev/null 2>"$WIN_TMP/save.err" && win_fail "--save $pair was taken"
  [ "$(cat "$WIN_TMP/save.err")" = "$said" ] || win_fail "--save $pair: standard error '$(cat "$WIN_TMP/save.err")'"
  [ ! -e "$file" ] || win_fail "--save $pair wrote $file"
  echo "--save $pair: $said"
done <<'TABLE'
scale=bogus|Not saved: scale 'bogus' is not sharp, integer or nearest
volume=11|Not saved: unknown key 'volume' (the keys: display, scale, mode, sound, delay)
scale|Not saved: 'scale' is not KEY=VALUE (the keys: display, scale, mode, sound, delay)
TABLE
echo "ok"
