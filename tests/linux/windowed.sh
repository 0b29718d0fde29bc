# The x86-64 windowed program in a minimal Debian 13 system with the X client
# libraries alone (no SDL2, libopenmpt or libpng), on this machine's virtual
# X server: a 640 x 480 window; after Escape the still frames show the
# closing picture exactly, and the program ends with status 0. Run again,
# it ends with status 1 and one line when the X server goes away, as the
# native program does (through the libX11 that SDL loads). The system
# reaches the server through its abstract socket, which needs no folder.
source "$(dirname "$0")/lib.sh"
lx_require
win_setup
lx_root trixie "${LX_X_LIBS[@]}"
lx_unpack x86_64 "$WIN_TMP/unpacked"
inside=/tmp/qvx-linux-window-$$
rm -rf "${LX_ROOT:?}$inside"
cp -r "$LX_FOLDER" "$LX_ROOT$inside"
trap 'rm -rf "${LX_ROOT:?}$inside"; win_cleanup' EXIT

win_start_x 24
server=${WIN_PIDS[-1]}
# The closing picture as the native capture draws it from the tarball's data.
mkdir "$WIN_TMP/capture"
(cd "$LX_FOLDER" && "$LX_CAPTURE" --escape-at 5 --frames 305 --out "$WIN_TMP/capture" >/dev/null) ||
  win_fail "the native capture failed"
mv "$WIN_TMP/capture/frame-000305.png" "$WIN_TMP/closing.png"
export SDL_AUDIODRIVER=dummy
lx_root_command "$inside" ./intro-windowed
win_run "$WIN_TMP" intro "${LX_COMMAND[@]}"
win_find_window "$WIN_TITLE" 30
client=$(ww_client "$WIN_WINDOW")
[ "$(cut -d' ' -f3,4 <<<"$client")" = "640 480" ] || win_fail "the window's client area is $client"
win_running "$WIN_PID" || { cat "$WIN_TMP/intro.err" >&2; win_fail "the program ended before Escape"; }
win_key "$WIN_WINDOW" Escape
ww_check_still "$LX_CHECK" "$client" 24 still
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || { cat "$WIN_TMP/intro.err" >&2; win_fail "exit status $WIN_STATUS after Escape"; }

win_run "$WIN_TMP" killed "${LX_COMMAND[@]}"
win_find_window "$WIN_TITLE" 30
win_sleep 1
win_ends_after "the X server $DISPLAY killed" 1 kill -KILL "$server"
win_says killed "The display was lost: the connection to the X server $DISPLAY broke\."
echo "ok"
