# Keys other than Escape do nothing, nor does Escape with Alt held (a system
# key): a second later no band of the closing picture shows. No window
# manager here, so that Alt+Escape reaches the program. Escape then ends it
# with status 0.
# Arguments: intro-fullscreen, window-tool.
source "$(dirname "$0")/lib.sh"
intro=$1 tool=$2
title=$WIN_TITLE

win_setup
win_start_x 24
win_data "$tool"

win_run "$WIN_TMP" intro "$intro"
win_find_window "$title"
window=$WIN_WINDOW
win_key "$window" a space Return F1 alt+Escape ctrl+c
win_sleep 1
win_running "$WIN_PID" || win_fail "a key other than Escape ended the program"
win_screenshot "$WIN_TMP/keys.png"
rows=$("$tool" rows "$WIN_TMP/keys.png" closing) || win_fail "cannot read the screenshot"
[ "$rows" = 0 ] || win_fail "a key other than Escape started the exit sequence ($rows closing rows)"

win_key "$window" Escape
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "exit status $WIN_STATUS after Escape"
echo "ok"
