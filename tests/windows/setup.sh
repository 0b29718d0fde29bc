# intro-setup.exe under Wine, Xvfb and openbox: its screen shows; "Test
# picture" runs intro-windowed.exe --test-picture and waits for it (a key
# ends it and the screen comes back); Right on the scale line and Enter on
# "Start" write the choices under %APPDATA% and run intro-windowed.exe,
# whose close ends the setup program with status 0.
source "$(dirname "$0")/lib.sh"
wn_require
wn_setup
win_start_x 24 1280x960
win_start_wm
cp "$WN_BUILD/data.qvx" "$WIN_TMP/" || win_fail "no data.qvx in $WN_BUILD"
export SDL_AUDIODRIVER=dummy
title="QVX IV - set up the show"
# Wine's %APPDATA% for this user, in the test's own prefix.
settings=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/qvx-iv/settings.conf
[ ! -e "$settings" ] || win_fail "the Wine prefix holds choices already: $settings"

# A key whose press takes the window TITLE away, released once it is gone.
last_key() {
  xdotool keydown --window "$1" "$2" || win_fail "xdotool keydown $2 failed"
  win_wait_until 20 "$2 did not take '$3' away" win_no_window "$3"
  xdotool keyup "$2"
}

win_run "$WIN_TMP" setup "$WN_WINE" "$(wn_exe intro-setup)"
win_find_window "$title" 60
drawn() {
  win_screenshot "$WIN_TMP/screen.png"
  WIN_SEEN=$(convert "$WIN_TMP/screen.png" -format '%[fx:maxima.r]' info:)
  [ "$WIN_SEEN" != 0 ]
}
win_wait_until 20 "the setup screen is not drawn" drawn
setup_window=$WIN_WINDOW

# Whether line N (0 the display, 7 "Start") is the chosen one: its row, and
# only its, holds the show's red ink. The screen is found by its top red
# rule (rows 40 to 43 of the 640-wide window), wherever Wine put it.
chosen_is() {
  local line=$1
  win_screenshot "$WIN_TMP/keys.png"
  convert "$WIN_TMP/keys.png" -depth 8 "rgb:$WIN_TMP/keys.rgb"
  WIN_SEEN=$(python3 - "$WIN_TMP/keys.rgb" <<'PYTHON'
import sys
data, width, red = open(sys.argv[1], "rb").read(), 1280, b"\xf5\x10\x29"
rows = [data[3 * width * y:3 * width * (y + 1)] for y in range(len(data) // (3 * width))]
rule = next((y for y, row in enumerate(rows) if row.count(red * 64) >= 10), None)
if rule is None:
    sys.exit()
left = rows[rule].find(red) // 3
top = rule - 40
for line in range(8):
    y0 = top + 100 + 30 * line
    if any(red in rows[y][3 * left:3 * (left + 640)] for y in range(y0, y0 + 9)):
        print(line)
PYTHON
)
  [ "$WIN_SEEN" = "$line" ]
}
# Keys one at a time, each awaited on the screen: Wine may drop a key that
# comes before the last one has been taken.
keys_to() {
  local key=$1 line=$2
  win_key "$setup_window" "$key"
  win_wait_until 10 "$key did not choose line $line" chosen_is "$line"
}
win_wait_until 10 "the screen does not open on \"Start\"" chosen_is 7

keys_to Up 6
keys_to Up 5
last_key "$setup_window" Return "$title"
win_find_window "QVX IV test picture" 60
last_key "$WIN_WINDOW" space "QVX IV test picture"
win_find_window "$title" 30
setup_window=$WIN_WINDOW
[ ! -e "$settings" ] || win_fail "the test picture saved the choices"
echo "the test picture came and went"

# From "Test picture": Up three times is the scale line; Down five times "Start".
keys_to Up 4
keys_to Up 3
keys_to Up 2
win_key "$setup_window" Right
for line in 3 4 5 6 7; do keys_to Down "$line"; done
last_key "$setup_window" Return "$title"
win_find_window "$WIN_TITLE" 60
grep -q '^scale = integer' "$settings" || win_fail "Start did not save the change in $settings"
win_close "$WIN_WINDOW"
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "the show closed: the setup program's status $WIN_STATUS"
echo "ok"
