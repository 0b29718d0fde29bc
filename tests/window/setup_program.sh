# The setup program under Xvfb (1280 x 960) with openbox, driven by keys:
# it shows its screen (kept as setup_screen.png in the build folder, to be
# looked at); Escape leaves with 0 and writes no settings; Right on the
# scale line then Enter on "Start" saves the change and starts the show in
# its place, whose window appears and whose close ends it with 0; the test
# picture full screen at the whole factor 2 shows its one-pixel
# checkerboard exactly, and a key brings the screen back. Without data.qvx
# it says so and ends with status 1. Saved choices that are gone and a
# settings line passed over are said on the screen (kept as
# setup_notes.png) and on standard error.
# Arguments: intro-setup, and the build folder: its data.qvx (the real
# font) is used, and the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
setup=$1 keep=$2
title="QVX IV - set up the show"
show_title=" ( Velmora and ZARN ) - QVX IV Invitation - ( Vek! )"

win_setup
win_start_x 24 1280x960
win_start_wm
cp "$keep/data.qvx" "$WIN_TMP/" || win_fail "no data.qvx in $keep"
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME=$WIN_TMP/config
settings=$XDG_CONFIG_HOME/qvx-iv/settings.conf
unset QVX_DISPLAY QVX_SCALE QVX_AUDIO_DEVICE

# The screen is drawn once it shows something besides black.
drawn() {
  win_screenshot "$WIN_TMP/screen.png"
  WIN_SEEN=$(convert "$WIN_TMP/screen.png" -format '%[fx:maxima.r]' info:)
  [ "$WIN_SEEN" != 0 ]
}

# A key whose press takes the window away (TITLE): its release would go to
# a window that is gone, so it is released once the window is. It is sent
# once the window has the focus, as a key typed there would be.
last_key() {
  local id=$1 key=$2 title=$3 deadline
  win_wait_until 10 "'$title' does not get the focus" win_has_focus "$id"
  xdotool keydown --window "$id" "$key" || win_fail "xdotool keydown $key failed"
  deadline=$(($(win_now_ms) + 10000))
  until [ "$(win_window_count "$title")" = 0 ]; do
    # What the setup program runs then (the test picture's program) is named.
    [ "$(win_now_ms)" -lt "$deadline" ] || win_fail "$key did not take '$title' away;" \
      "the setup program runs: $(ps -o pid=,stat=,wchan=,args= --ppid "$WIN_PID")"
    sleep 0.1
  done
  xdotool keyup "$key"
}

start_setup() {
  win_run "$WIN_TMP" "$1" "$setup"
  win_find_window "$title" 20
}

# 0. Started where there is no data.qvx: the show's message, in a box too.
mkdir "$WIN_TMP/empty"
win_expect_box no-data "$WIN_TMP/empty" "Error reading data, get a fresh copy." "$setup"

# 1. It shows; Escape: status 0 and no file.
start_setup escape
win_wait_until 10 "the setup screen is not drawn" drawn
cp "$WIN_TMP/screen.png" "$keep/setup_screen.png"
last_key "$WIN_WINDOW" Escape "$title"
win_wait_exit "$WIN_PID" 10
[ "$WIN_STATUS" = 0 ] || win_fail "Escape: status $WIN_STATUS"
[ ! -e "$settings" ] || win_fail "Escape wrote $settings"
win_said_nothing

# 2. Up three times reaches the sound delay, Right makes it +10 ms; Up twice
# more the scale line, Right makes it integer; Down five times is "Start"
# again: Enter saves and the show starts in its place.
start_setup start
win_key "$WIN_WINDOW" Up Up Up Right Up Up Right Down Down Down Down Down
last_key "$WIN_WINDOW" Return "$title"
win_wait_until 10 "Start saved no settings" test -s "$settings"
grep -qx 'scale = integer' "$settings" || win_fail "the file lacks the change: $(cat "$settings")"
grep -qx 'delay = +10' "$settings" || win_fail "the file lacks the delay: $(cat "$settings")"
grep -qx 'mode = window' "$settings" || win_fail "the file lacks the mode: $(cat "$settings")"
win_find_window "$show_title" 20
show=$WIN_WINDOW
win_close "$show"
win_wait_exit "$WIN_PID" 10
[ "$WIN_STATUS" = 0 ] || win_fail "the show closed: status $WIN_STATUS"

# 3. The test picture full screen, integer scale (saved above): Up six
# times is the mode line, Right is full screen, Down four times the test
# picture. The whole 1280 x 960 screen is the picture at factor 2.
checker_exact() {
  win_screenshot "$WIN_TMP/picture.png"
  convert "$WIN_TMP/picture.png" -depth 8 "rgb:$WIN_TMP/picture.rgb" || return 1
  python3 - "$WIN_TMP/picture.rgb" <<'CHECK'
import sys
data = open(sys.argv[1], "rb").read()
width = 1280
# The checkerboard: columns 192..447, rows 128..255 of the picture, white
# where column + row is even; the white edge at the screen's own edge.
for y in range(2 * 128, 2 * 256):
    for x in range(2 * 192, 2 * 448):
        want = b"\xff\xff\xff" if ((x // 2 + y // 2) & 1) == 0 else b"\x00\x00\x00"
        at = 3 * (y * width + x)
        if data[at:at + 3] != want:
            sys.exit(1)
for x in range(width):
    if data[3 * x:3 * x + 3] != b"\xff\xff\xff":
        sys.exit(1)
CHECK
}
start_setup picture
setup_window=$WIN_WINDOW
win_key "$setup_window" Up Up Up Up Up Up Right Down Down Down Down
last_key "$setup_window" Return "$title"
win_find_window "QVX IV test picture" 20
picture=$WIN_WINDOW
win_wait_until 15 "the test picture's checkerboard is not exact at factor 2" checker_exact
cp "$WIN_TMP/picture.png" "$keep/setup_test_picture.png"
last_key "$picture" space "QVX IV test picture"
win_find_window "$title" 10
last_key "$WIN_WINDOW" Escape "$title"
win_wait_exit "$WIN_PID" 10
[ "$WIN_STATUS" = 0 ] || win_fail "Escape after the test picture: status $WIN_STATUS"
grep -qx 'mode = window' "$settings" || win_fail "Escape saved the choice of full screen"
# 4. What it found, on the screen and on standard error, once each.
printf 'display = 5\nsound = "Booth Monitor (gone)"\nscale = blurry\n' >"$settings"
start_setup notes
win_wait_until 10 "the setup screen is not drawn" drawn
cp "$WIN_TMP/screen.png" "$keep/setup_notes.png"
last_key "$WIN_WINDOW" Escape "$title"
win_wait_exit "$WIN_PID" 10
[ "$WIN_STATUS" = 0 ] || win_fail "Escape with notes: status $WIN_STATUS"
said="Settings $settings: ignored line 3 (scale 'blurry' is not sharp, integer or nearest)
The saved display 5 is not there: this machine has 1; display 1 is shown.
The saved sound output \"Booth Monitor (gone)\" is not there; the default output is shown."
[ "$(cat "$WIN_TMP/notes.err")" = "$said" ] || win_fail "the notes said: $(cat "$WIN_TMP/notes.err")"
echo "setup program: screen, Escape, Start, the test picture and the notes as expected"
