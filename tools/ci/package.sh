#!/usr/bin/env bash
# The Debian package as a user gets it, on this machine for real (root):
# built by ./build.sh package and checked by lintian; installed with apt-get
# as the README says, its dependencies read from the programs; its desktop
# entries, metainfo and man page checked where they landed; qvx-iv run from /
# under Xvfb, showing the title exactly as the installed capture command
# draws it; qvx-iv-capture run from / into a folder that does not exist yet;
# then removed, leaving none of its files behind. Every installed program
# is checked with hardening-check (Debian's hardening flags: PIE, stack
# protector, fortified functions, read-only relocations, bind-now), and the
# hardened capture's frames, sound and data.qvx are compared byte for byte
# with the test build's ($QVX_BUILD_DIR, when it is there).
#   tools/ci/package.sh
cd "$(dirname "$0")/../.."
source tests/window/lib.sh
repo=$(pwd)
title=$WIN_TITLE
app=party.qvx.Invitation

source tools/setup.sh
source tools/packages.sh
install_packages "${ci_package_packages[@]}" ||
  win_fail "cannot install the tools"
dpkg-query -W qvx-iv >/dev/null 2>&1 && win_fail "qvx-iv is installed already"

bash ./build.sh package || win_fail "./build.sh package"
debs=(build-package/qvx-iv_*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || win_fail "not one package: ${debs[*]}"
deb=${debs[0]}
echo "== lintian $deb"
lintian --fail-on error,warning "$deb" || win_fail "lintian"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libsdl2-2.0-0 libopenmpt0; do
  grep -q "\b$library\b" <<<"$depends" || win_fail "the package does not depend on $library"
done

win_setup
echo "== apt-get install ./$deb"
apt_get install -y "./$deb" || win_fail "apt-get install ./$deb"
dpkg-query -L qvx-iv >"$WIN_TMP/files"
[ "$(command -v qvx-iv)" = /usr/bin/qvx-iv ] || win_fail "qvx-iv is not on the PATH"
# (Some container images tell dpkg to leave manual pages out.)
if grep -rqs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d; then
  echo "dpkg leaves manual pages out here: man 6 qvx-iv not checked"
else
  [ "$(man -w 6 qvx-iv)" = /usr/share/man/man6/qvx-iv.6.gz ] || win_fail "man 6 qvx-iv: $(man -w 6 qvx-iv 2>&1)"
fi
desktop-file-validate /usr/share/applications/$app.desktop /usr/share/applications/$app.Fullscreen.desktop ||
  win_fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/$app.metainfo.xml || win_fail "appstreamcli validate"

# Every program in the package is hardened. (Control-flow protection is not
# among Debian 12's hardening flags; the stack-clash check only reports.)
programs=()
while read -r path; do
  [ -f "$path" ] && [ ! -L "$path" ] && file -b "$path" | grep -q "^ELF" && programs+=("$path")
done <"$WIN_TMP/files"
[ "${#programs[@]}" = 4 ] || win_fail "not four programs in the package: ${programs[*]}"
hardening-check --nocfprotection "${programs[@]}" || win_fail "hardening-check"

# The hardened programs compute what the test build's do, byte for byte.
test_build=$repo/${QVX_BUILD_DIR:-build}
if [ -x "$test_build/intro-capture" ]; then
  cmp "$test_build/data.qvx" /usr/share/qvx-iv/data.qvx || win_fail "the package's data.qvx differs"
  for build in test package; do
    mkdir "$WIN_TMP/$build"
    capture=/usr/bin/qvx-iv-capture
    [ "$build" = test ] && capture=$test_build/intro-capture
    (cd "$WIN_TMP/$build" && "$capture" --data /usr/share/qvx-iv/data.qvx \
      --frames 1,300,1000,7900 --wav show.wav --quiet) || win_fail "$capture --frames --wav"
  done
  diff -r "$WIN_TMP/test" "$WIN_TMP/package" || win_fail "the hardened capture's files differ"
  echo "the hardened capture's frames 1, 300, 1000, 7900 and its sound equal the test build's"
else
  echo "no test build in $test_build: the hardened capture's output is not compared"
fi

# Everything from /, where there is no data file.
cd /
qvx-iv --version || win_fail "qvx-iv --version"
new=$WIN_TMP/new/frames
qvx-iv-capture --frames 1 --out "$new" || win_fail "qvx-iv-capture --frames 1 --out $new"
[ "$(identify -format %wx%h "$new/frame-000001.png")" = 640x480 ] || win_fail "no 640 x 480 frame 1 in $new"
# Frames 128 to 256 of the fade-in show the title picture whole.
qvx-iv-capture --frames 200 --out "$WIN_TMP/reference" || win_fail "qvx-iv-capture --frames 200"

win_start_x 24
# Screenshots while the title is whole (from 2.1 s to 4.3 s after the window
# opens); a run that started too late for it is repeated.
shown=""
for run in 1 2 3; do
  win_run / show qvx-iv --no-sound
  win_find_window "$title" 20
  for attempt in $(seq 40); do
    win_screenshot "$WIN_TMP/screen.png"
    differ=$(compare -metric AE "$WIN_TMP/screen.png" "$WIN_TMP/reference/frame-000200.png" null: 2>&1)
    [ "$differ" = 0 ] && { shown="run $run, screenshot $attempt"; break; }
    win_running "$WIN_PID" || win_fail "qvx-iv ended"
    win_sleep 0.1
  done
  win_key "$WIN_WINDOW" Escape
  win_wait_exit "$WIN_PID" 20
  [ "$WIN_STATUS" = 0 ] || win_fail "qvx-iv ended with status $WIN_STATUS after Escape"
  [ -n "$shown" ] && break
done
[ -n "$shown" ] || win_fail "the screen never showed the title picture (last: $differ pixels differ)"
echo "the title picture on screen ($shown); Escape, status 0"
cd "$repo"

echo "== apt-get remove qvx-iv"
apt_get remove -y qvx-iv || win_fail "apt-get remove qvx-iv"
# Its files are gone; a folder may stay only when another package owns it.
while read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    dpkg-query -S "$path" >/dev/null 2>&1 || win_fail "$path is left"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    win_fail "$path is left"
  fi
done <"$WIN_TMP/files"
for path in /usr/share/qvx-iv /usr/libexec/qvx-iv /usr/share/doc/qvx-iv; do
  [ ! -e "$path" ] || win_fail "$path is left"
done
echo "ok"
