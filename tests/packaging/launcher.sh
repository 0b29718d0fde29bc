# The qvx-iv launcher, installed as a package is staged (DESTDIR, under a
# temp folder) and run from /: its arguments as a table (status, standard
# output, standard error), and the programs it starts, in a real window under
# Xvfb: the right program, run in the installed data folder, its exit status
# passed on. The programs there name the launcher in their hints.
# Arguments: build folder, then the install folders (bin,
# libexec, data, man) as GNUInstallDirs names them, the version and the
# install prefix.
source "$(dirname "$0")/../window/lib.sh"
build=$1 bindir=$2 libexecdir=$3 datadir=$4 version=$6 install_prefix=$7
title=$WIN_TITLE

win_setup
prefix=$WIN_TMP/root$install_prefix
DESTDIR=$WIN_TMP/root cmake --install "$build" >"$WIN_TMP/install.log" 2>&1 ||
  win_fail "cmake --install: $(cat "$WIN_TMP/install.log")"
launcher=$prefix/$bindir/qvx-iv
programs=$prefix/$libexecdir/qvx-iv
data_dir=$prefix/$datadir/qvx-iv
usage_line="usage: qvx-iv [--fullscreen] [--window] [--scale MODE] [--display N]"
# The choices saved in the test's own folder, none to begin with.
export XDG_CONFIG_HOME=$WIN_TMP/config
settings=$XDG_CONFIG_HOME/qvx-iv/settings.conf
# The desktop entry's StartupWMClass, its escaped leading space read back.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/$datadir/applications/party.qvx.Invitation.desktop" |
  sed 's/^\\s/ /')

# Arguments that start nothing: status, then the first lines of standard
# output and of standard error ("-" for empty).
while IFS='|' read -r arguments status out err; do
  read -r -a args <<<"$arguments"
  (cd / && "$launcher" "${args[@]}" >"$WIN_TMP/out" 2>"$WIN_TMP/err")
  got=$?
  got_out=$(head -n 1 "$WIN_TMP/out") got_err=$(head -n 1 "$WIN_TMP/err")
  [ "$got" = "$status" ] || win_fail "qvx-iv $arguments: status $got, not $status"
  [ "${got_out:--}" = "$out" ] || win_fail "qvx-iv $arguments: standard output '$got_out', not '$out'"
  [ "${got_err:--}" = "$err" ] || win_fail "qvx-iv $arguments: standard error '$got_err', not '$err'"
  # Refusals end with the usage on standard error.
  if [ "$status" = 2 ]; then
    grep -qxF "$usage_line" "$WIN_TMP/err" || win_fail "qvx-iv $arguments: no usage on standard error"
    [ "$(wc -l <"$WIN_TMP/err")" -gt 1 ] || win_fail "qvx-iv $arguments: only one line"
  fi
  echo "qvx-iv $arguments: status $got"
done <<TABLE
--help|0|$usage_line|-
--version|0|qvx-iv $version|-
--fullscreen --help|0|$usage_line|-
--bogus|2|-|qvx-iv: unknown option '--bogus'
-f|2|-|qvx-iv: unknown option '-f'
extra|2|-|qvx-iv: unexpected argument 'extra'
--fullscreen extra|2|-|qvx-iv: unexpected argument 'extra'
--no-sound --version|0|qvx-iv $version|-
--scale|2|-|qvx-iv: option '--scale' needs a mode
--no-sound --scale blurry|1|-|QVX_SCALE is "blurry": it must be sharp, integer or nearest.
--fullscreen --scale nearest --help|0|$usage_line|-
--display|2|-|qvx-iv: option '--display' needs a number
--no-sound --display second|1|-|QVX_DISPLAY is "second": it must be a display's number, 1 for the first (qvx-iv --list-displays lists them).
--sound|2|-|qvx-iv: --sound needs the name of an output
--sound=|2|-|qvx-iv: unknown option '--sound='
--save|2|-|qvx-iv: --save needs a choice to save
--no-sound --save --sound|2|-|qvx-iv: --sound needs the name of an output
TABLE
[ ! -e "$settings" ] || win_fail "a refused --save wrote $settings"

# --list-sound: the outputs of SDL's driver, here the dummy's one.
(cd / && SDL_AUDIODRIVER=dummy "$launcher" --list-sound >"$WIN_TMP/out" 2>"$WIN_TMP/err") ||
  win_fail "--list-sound: status $?: $(cat "$WIN_TMP/err")"
[ "$(cat "$WIN_TMP/out")" = "System audio output device" ] || win_fail "--list-sound: $(cat "$WIN_TMP/out")"

# --save writes the choices given, beside those saved before, and starts
# nothing.
(cd / && "$launcher" --fullscreen --save >"$WIN_TMP/out" 2>"$WIN_TMP/err") ||
  win_fail "--fullscreen --save: $(cat "$WIN_TMP/err")"
[ "$(cat "$WIN_TMP/out")" = "Saved in $settings" ] || win_fail "--save said $(cat "$WIN_TMP/out")"
(cd / && "$launcher" --save --sound "Hall desk (HDMI 2)" >/dev/null 2>"$WIN_TMP/err") ||
  win_fail "--save --sound: $(cat "$WIN_TMP/err")"
printf '%s\n' "# QVX IV: the choices kept for the next show" "mode = fullscreen" \
  "sound = Hall desk (HDMI 2)" | cmp -s - "$settings" || win_fail "the file saved: $(cat "$settings")"
echo "--save: $(grep -v '^#' "$settings" | paste -sd ';')"
# Kept aside until the windows below have been checked without it.
mv "$settings" "$WIN_TMP/saved.conf"

win_start_x 24
server=${WIN_PIDS[-1]}
win_start_wm

# Starts qvx-iv ARGS... from /, waits for the window and checks the process
# behind it: which program, and its working directory.
start_show() {
  local expected=$1
  shift
  start_command "$expected" "$launcher" "$@"
}

# The same for any command that ends in the launcher.
start_command() {
  local expected=$1
  shift
  win_run / launcher "$@"
  win_find_window "$title" 20
  [ "$(readlink "/proc/$WIN_PID/exe")" = "$(readlink -f "$programs/$expected")" ] ||
    win_fail "qvx-iv $*: runs $(readlink "/proc/$WIN_PID/exe"), not $expected"
  [ "$(readlink "/proc/$WIN_PID/cwd")" = "$(readlink -f "$data_dir")" ] ||
    win_fail "qvx-iv $*: working directory $(readlink "/proc/$WIN_PID/cwd"), not $data_dir"
  # The desktop entries name the window's class, so that a dock matches them.
  xprop -id "$WIN_WINDOW" WM_CLASS | grep -qF "\"$title\", \"$wm_class\"" ||
    win_fail "qvx-iv $*: $(xprop -id "$WIN_WINDOW" WM_CLASS), the desktop entries say '$wm_class'"
}

# Closing the window ends the program at once, status 0, which qvx-iv passes on.
close_show() {
  win_close "$WIN_WINDOW"
  win_wait_exit "$WIN_PID" 20
  [ "$WIN_STATUS" = 0 ] || win_fail "qvx-iv $*: status $WIN_STATUS after the window was closed"
  echo "qvx-iv $*: ran, closed, status 0"
}

export SDL_AUDIODRIVER=dummy
start_show intro-windowed
# The installed 32 x 32 icon is the window's icon, pixel for pixel (0xAARRGGBB).
xprop -id "$WIN_WINDOW" -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/, /\n/g' |
  head -n 1026 >"$WIN_TMP/window_icon"
{
  echo 32 && echo 32
  convert "$prefix/$datadir/icons/hicolor/32x32/apps/qvx-iv.png" -depth 8 txt:- |
    sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\4 \1 \2 \3/p' |
    awk '{ printf "%.0f\n", (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'
} >"$WIN_TMP/file_icon"
[ "$(wc -l <"$WIN_TMP/window_icon")" = 1026 ] || win_fail "the window has no 32 x 32 icon"
cmp -s "$WIN_TMP/window_icon" "$WIN_TMP/file_icon" || win_fail "the installed 32 x 32 icon is not the window's icon"
close_show
start_show intro-fullscreen --fullscreen
win_wait_geometry "$WIN_WINDOW" "0 0 640 480"
close_show --fullscreen

# The saved choices: full screen, and the saved output, which this machine
# has not, so the default plays and the program says so; the options given
# win over them.
mv "$WIN_TMP/saved.conf" "$settings"
start_show intro-fullscreen
grep -qxF 'The sound output "Hall desk (HDMI 2)" is not there; the show plays on the default output.' \
  "$WIN_TMP/launcher.err" || win_fail "the saved output: $(cat "$WIN_TMP/launcher.err")"
close_show "(saved: full screen)"
start_show intro-windowed --window --sound "Stage left"
tr '\0' '\n' <"/proc/$WIN_PID/environ" | grep -qx "QVX_AUDIO_DEVICE=Stage left" ||
  win_fail "--sound: the program's QVX_AUDIO_DEVICE is not the output given"
close_show --window --sound "Stage left"
rm "$settings"

# A machine whose sound output cannot be opened: the program's own message
# and status, the same through qvx-iv; with --no-sound the show runs. With
# no display the message goes to standard error alone (on a display it is
# a message box, waiting for its button).
export SDL_AUDIODRIVER=nonexistent
(unset DISPLAY; cd "$data_dir" && timeout 20 "$programs/intro-windowed" >/dev/null 2>"$WIN_TMP/direct.err")
direct=$?
grep -qx "Can't initialize device" "$WIN_TMP/direct.err" || win_fail "no sound output: $(cat "$WIN_TMP/direct.err")"
(unset DISPLAY; cd / && timeout 20 "$launcher" >/dev/null 2>"$WIN_TMP/launched.err")
launched=$?
[ "$launched" = "$direct" ] || win_fail "no sound output: qvx-iv ended with $launched, the program with $direct"
cmp -s "$WIN_TMP/direct.err" "$WIN_TMP/launched.err" ||
  win_fail "no sound output: qvx-iv said $(cat "$WIN_TMP/launched.err")"
echo "no sound output: status $launched from both, \"Can't initialize device\""
start_show intro-windowed --no-sound
tr '\0' '\n' <"/proc/$WIN_PID/environ" | grep -qx SDL_AUDIODRIVER=dummy ||
  win_fail "--no-sound: the program's sound driver is not SDL's dummy"
close_show --no-sound
start_show intro-fullscreen --no-sound --scale integer --fullscreen
tr '\0' '\n' <"/proc/$WIN_PID/environ" | grep -qx QVX_SCALE=integer ||
  win_fail "--scale integer: the program's QVX_SCALE is not integer"
close_show --no-sound --scale integer --fullscreen

# The displays: the one screen of the X server listed, then refused as
# display 2.
(cd / && "$launcher" --list-displays >"$WIN_TMP/list.out" 2>"$WIN_TMP/list.err") ||
  win_fail "qvx-iv --list-displays: status $?: $(cat "$WIN_TMP/list.err")"
grep -qxE '1: .*, 640 x 480 at 0,0, .*, primary' "$WIN_TMP/list.out" && [ "$(wc -l <"$WIN_TMP/list.out")" = 1 ] ||
  win_fail "qvx-iv --list-displays: $(cat "$WIN_TMP/list.out")"
echo "qvx-iv --list-displays: $(cat "$WIN_TMP/list.out")"
(cd / && "$launcher" --no-sound --display 2 >/dev/null 2>"$WIN_TMP/display.err")
got=$?
[ "$got" = 1 ] && [ "$(cat "$WIN_TMP/display.err")" = "There is no display 2: this machine has 1 (qvx-iv --list-displays lists them)." ] ||
  win_fail "qvx-iv --display 2: status $got, $(cat "$WIN_TMP/display.err")"
echo "qvx-iv --display 2: status 1, $(cat "$WIN_TMP/display.err")"

# The desktop entries' "Play without sound" action, run as a menu runs it:
# its Exec line split into words, the first found on the PATH, on the same
# machine without a sound output.
for entry in party.qvx.Invitation party.qvx.Invitation.Fullscreen; do
  file=$prefix/$datadir/applications/$entry.desktop
  grep -qx "Actions=NoSound;Setup;" "$file" || win_fail "$entry has no NoSound and Setup actions"
  action=$(sed -n '/^\[Desktop Action NoSound\]/,/^\[/p' "$file")
  grep -qx "Name=Play without sound" <<<"$action" || win_fail "$entry: the action's name: $action"
  exec_line=$(sed -n 's/^Exec=//p' <<<"$action")
  read -r -a words <<<"$exec_line"
  expected=intro-windowed
  [ "$entry" = party.qvx.Invitation ] || expected=intro-fullscreen
  start_command "$expected" env PATH="$prefix/$bindir:$PATH" "${words[@]}"
  tr '\0' '\n' <"/proc/$WIN_PID/environ" | grep -qx SDL_AUDIODRIVER=dummy ||
    win_fail "$entry's action: the program's sound driver is not SDL's dummy"
  close_show "($entry: $exec_line)"
done

# Their "Set up the show…" action: the setup program in the data folder;
# Escape leaves it with status 0, which qvx-iv passes on.
for entry in party.qvx.Invitation party.qvx.Invitation.Fullscreen; do
  action=$(sed -n '/^\[Desktop Action Setup\]/,/^\[/p' "$prefix/$datadir/applications/$entry.desktop")
  grep -qx "Name=Set up the show…" <<<"$action" || win_fail "$entry: the setup action's name: $action"
  read -r -a words <<<"$(sed -n 's/^Exec=//p' <<<"$action")"
  win_run / launcher env PATH="$prefix/$bindir:$PATH" "${words[@]}"
  win_find_window "QVX IV - set up the show" 20
  [ "$(readlink "/proc/$WIN_PID/exe")" = "$(readlink -f "$programs/intro-setup")" ] ||
    win_fail "$entry's setup action runs $(readlink "/proc/$WIN_PID/exe")"
  [ "$(readlink "/proc/$WIN_PID/cwd")" = "$(readlink -f "$data_dir")" ] ||
    win_fail "$entry's setup action: working directory $(readlink "/proc/$WIN_PID/cwd")"
  # Released only once the window is gone: the release would find none.
  xdotool keydown --window "$WIN_WINDOW" Escape
  win_wait_exit "$WIN_PID" 10
  xdotool keyup Escape
  [ "$WIN_STATUS" = 0 ] || win_fail "$entry's setup action: status $WIN_STATUS after Escape"
  [ ! -e "$settings" ] || win_fail "$entry's setup action: Escape wrote $settings"
  echo "$entry: Set up the show… runs intro-setup, Escape: status 0"
done

# The tree moved elsewhere still runs, also through a symbolic link to the
# launcher: nothing points back to the prefix.
mv "$prefix" "$WIN_TMP/moved"
prefix=$WIN_TMP/moved
programs=$prefix/$libexecdir/qvx-iv data_dir=$prefix/$datadir/qvx-iv
mkdir "$WIN_TMP/links"
ln -s "$prefix/$bindir/qvx-iv" "$WIN_TMP/links/qvx-iv"
launcher=$WIN_TMP/links/qvx-iv
export SDL_AUDIODRIVER=dummy
start_show intro-windowed
close_show

# The display lost under qvx-iv: the program's status 1 and its line reach
# the caller (the X server goes last: nothing after this needs it).
start_show intro-windowed
kill -KILL "$server"
win_wait_exit "$WIN_PID" 10
[ "$WIN_STATUS" = 1 ] || win_fail "qvx-iv: status $WIN_STATUS after the X server went away, not 1"
grep -q "^The display was lost: " "$WIN_TMP/launcher.err" ||
  win_fail "qvx-iv: standard error does not say the display was lost"
echo "qvx-iv: the X server gone, status 1"
echo "ok"
