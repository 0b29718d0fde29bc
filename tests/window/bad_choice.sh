# A choice in the environment that the program cannot take: it ends with
# status 1 and one line on standard error saying what is wrong and what
# would do, and shows no window. The build folder's programs have no qvx-iv
# command: their line lists the displays by the variable.
# Arguments: the program (intro-fullscreen or intro-windowed), window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2

win_setup
win_start_x 24
win_data "$tool"

# Each case: the variable, its value, what the line must hold (an extended
# regular expression).
cases=(
  "QVX_SCALE|blurry|^QVX_SCALE is \"blurry\": it must be sharp, integer or nearest\.$"
  "QVX_SCALE|SHARP|^QVX_SCALE is \"SHARP\": it must be sharp, integer or nearest\.$"
  "QVX_SCALE||^QVX_SCALE is \"\": it must be sharp, integer or nearest\.$"
  "QVX_DISPLAY|second|^QVX_DISPLAY is \"second\": it must be a display's number, 1 for the first \(QVX_DISPLAY=list intro-windowed lists them\)\.$"
  "QVX_DISPLAY|2x|^QVX_DISPLAY is \"2x\": it must be a display's number"
  "QVX_DISPLAY|-1|^QVX_DISPLAY is \"-1\": it must be a display's number"
  "QVX_DISPLAY|2|^There is no display 2: this machine has 1 \(QVX_DISPLAY=list intro-windowed lists them\)\.$"
  "QVX_DISPLAY|0|^There is no display 0: this machine has 1 "
)
for case in "${cases[@]}"; do
  IFS='|' read -r name value line <<<"$case"
  win_run "$WIN_TMP" bad env "$name=$value" "$intro"
  win_wait_exit "$WIN_PID" 20
  [ "$WIN_STATUS" = 1 ] || win_fail "exit status $WIN_STATUS with $name=$value (1 expected)"
  [ "$(wc -l <"$WIN_TMP/bad.err")" = 1 ] && grep -qE "$line" "$WIN_TMP/bad.err" ||
    win_fail "with $name=$value standard error is not the one line /$line/: $(cat "$WIN_TMP/bad.err")"
  win_no_window "$WIN_TITLE" || win_fail "a window was shown with $name=$value"
  echo "$name=$value: $(cat "$WIN_TMP/bad.err")"
done
echo "ok"
