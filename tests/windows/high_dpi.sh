# The Windows programs under Wine with the desktop at 150 % (144 dots an
# inch), on a 1920 x 1080 screen with openbox: the window lives at 144 dpi,
# its client area is 640 x 480 screen pixels at zoom 1 and its closing
# picture exact there; the full screen's closing picture is exact (sharp,
# 1440 x 1080 in the middle). What this cannot show is the manifest's part:
# Wine 8 reports every window per-monitor aware at the desktop's dpi and
# stretches none, with the manifest's awareness or without it (tried), so
# only Windows itself blurs an unaware program. The scale is set in the
# test's own Wine prefix (wn_setup), so that the other tests' stay at 100 %.
source "$(dirname "$0")/lib.sh"
wn_require
wn_setup
win_start_x 24 1920x1080
ww_start_wm
ww_data "$WN_TOOL" "$WN_CAPTURE"
export SDL_AUDIODRIVER=dummy
"$WN_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
  >"$WIN_TMP/reg.out" 2>&1 || win_fail "cannot set the desktop's scale"
# The scale is read as a program starts its session: the server that wrote
# it ends first.
wn_server_end || win_fail "the Wine server that wrote the scale did not end within 30 s"

win_run "$WIN_TMP" windowed "$WN_WINE" "$(wn_exe intro-windowed)"
win_find_window "$WIN_TITLE" 60
# The size in the X server's pixels, the screen's own.
zoom1() {
  WIN_SEEN=$(ww_client "$WIN_WINDOW")
  [ "${WIN_SEEN#* * }" = "640 480" ]
}
win_wait_until 10 "the client area is not 640 x 480 screen pixels" zoom1
client=$WIN_SEEN
read -r dpi awareness <<<"$(wn_tool dpi | tr -d '\r')"
echo "the window: client area $client (x y w h) on the screen, $dpi dpi, awareness $awareness"
[ "$dpi" = 144 ] || win_fail "the window has $dpi dpi, not 144: the desktop's scale did not take"
win_key "$WIN_WINDOW" Escape
wn_wait_still "$client" 24
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "the window: exit status $WIN_STATUS after Escape"

win_run "$WIN_TMP" fullscreen "$WN_WINE" "$(wn_exe intro-fullscreen)"
win_find_window "$WIN_TITLE" 60
# Escape a second into the show, during its fade-in.
win_sleep 1
win_key "$WIN_WINDOW" Escape
wn_wait_closing 24 "the full screen"
win_wait_exit "$WIN_PID" 30
[ "$WIN_STATUS" = 0 ] || win_fail "the full screen: exit status $WIN_STATUS after Escape"
echo "ok"
