# The installed tree (cmake --install into a temp prefix): exactly the files
# the install folders say, the desktop entries and metainfo valid, the
# capture program under its installed name and version, the icons
# at their sizes drawn from the window icon's art, the man pages clean.
# Arguments: build folder, then the install folders (bin, libexec, data, man)
# as GNUInstallDirs names them, and the version.
source "$(dirname "$0")/../window/lib.sh"
build=$1 bindir=$2 libexecdir=$3 datadir=$4 mandir=$5 version=$6
app=party.qvx.Invitation

win_setup
prefix=$WIN_TMP/prefix
cmake --install "$build" --prefix "$prefix" >"$WIN_TMP/install.log" 2>&1 ||
  win_fail "cmake --install: $(cat "$WIN_TMP/install.log")"

# Every file, and nothing else.
sort >"$WIN_TMP/expected" <<FILES
$bindir/qvx-iv
$bindir/qvx-iv-capture
$libexecdir/qvx-iv/intro-capture
$libexecdir/qvx-iv/intro-fullscreen
$libexecdir/qvx-iv/intro-setup
$libexecdir/qvx-iv/intro-windowed
$datadir/qvx-iv/data.qvx
$datadir/applications/$app.desktop
$datadir/applications/$app.Fullscreen.desktop
$datadir/metainfo/$app.metainfo.xml
$datadir/icons/hicolor/32x32/apps/qvx-iv.png
$datadir/icons/hicolor/48x48/apps/qvx-iv.png
$datadir/icons/hicolor/64x64/apps/qvx-iv.png
$datadir/icons/hicolor/128x128/apps/qvx-iv.png
$datadir/icons/hicolor/256x256/apps/qvx-iv.png
$mandir/man6/qvx-iv.6.gz
$mandir/man6/qvx-iv-capture.6.gz
$datadir/doc/qvx-iv/copyright
$datadir/doc/qvx-iv/changelog.gz
FILES
(cd "$prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$WIN_TMP/installed"
diff "$WIN_TMP/expected" "$WIN_TMP/installed" >"$WIN_TMP/files.diff" ||
  win_fail "installed files differ (< expected, > installed): $(cat "$WIN_TMP/files.diff")"
for program in "$bindir/qvx-iv" "$bindir/qvx-iv-capture" "$libexecdir/qvx-iv/intro-windowed" \
  "$libexecdir/qvx-iv/intro-fullscreen" "$libexecdir/qvx-iv/intro-setup"; do
  [ -x "$prefix/$program" ] || win_fail "$program is not executable"
done
capture_link=$(readlink "$prefix/$bindir/qvx-iv-capture")
[ "${capture_link#/}" = "$capture_link" ] || win_fail "qvx-iv-capture links to $capture_link, not a relative path"
[ "$(readlink -f "$prefix/$bindir/qvx-iv-capture")" = "$(readlink -f "$prefix/$libexecdir/qvx-iv/intro-capture")" ] ||
  win_fail "qvx-iv-capture is not the capture program"
cmp -s "$build/data.qvx" "$prefix/$datadir/qvx-iv/data.qvx" || win_fail "the installed data.qvx differs"

desktop-file-validate "$prefix/$datadir/applications/"*.desktop || win_fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/$datadir/metainfo/$app.metainfo.xml" >"$WIN_TMP/appstream.txt" 2>&1 ||
  win_fail "appstreamcli validate: $(cat "$WIN_TMP/appstream.txt")"
grep -q "<release version=\"$version\"" "$prefix/$datadir/metainfo/$app.metainfo.xml" ||
  win_fail "the metainfo's release is not $version"
[ "$(grep ^StartupWMClass= "$prefix/$datadir/applications/$app.desktop")" = \
  "$(grep ^StartupWMClass= "$prefix/$datadir/applications/$app.Fullscreen.desktop")" ] ||
  win_fail "the desktop entries name different window classes"
grep -qx "Exec=qvx-iv --fullscreen" "$prefix/$datadir/applications/$app.Fullscreen.desktop" ||
  win_fail "the full-screen entry does not run qvx-iv --fullscreen"

# The capture program speaks under the name it is started by, and its
# version is the project's: status, then the first lines of standard output
# and of standard error ("-" for empty).
capture=$prefix/$bindir/qvx-iv-capture
while IFS='|' read -r arguments status out err; do
  read -r -a args <<<"$arguments"
  (cd / && "$capture" "${args[@]}" >"$WIN_TMP/out" 2>"$WIN_TMP/err")
  got="$? $(head -n 1 "$WIN_TMP/out") | $(head -n 1 "$WIN_TMP/err")"
  [ "$got" = "$status $out | $err" ] || win_fail "qvx-iv-capture $arguments: '$got'"
done <<TABLE
--version|0|qvx-iv-capture $version|
|2||usage: qvx-iv-capture [--frames LIST] [--out DIR] [--wav FILE] [--data FILE]
--help|0|usage: qvx-iv-capture [--frames LIST] [--out DIR] [--wav FILE] [--data FILE]|
--bogus|2||qvx-iv-capture: unknown option --bogus (see qvx-iv-capture --help)
TABLE
# The usage's continuation lines stay under the options of its first line.
"$capture" --help | sed -n 2p | grep -q "^                      \[--video" ||
  win_fail "qvx-iv-capture's usage is out of line: $("$capture" --help | sed -n 2p)"

# Icons: each its size with transparent corners; the 32 x 32 one the window
# icon's art; the whole multiples of it that art with each pixel repeated.
icons=$prefix/$datadir/icons/hicolor
for size in 32 48 64 128 256; do
  icon=$icons/${size}x$size/apps/qvx-iv.png
  got=$(identify -format '%wx%h %[channels]' "$icon") || win_fail "identify $icon"
  [ "$got" = "${size}x$size srgba" ] || win_fail "the $size icon is $got"
  corner=$(convert "$icon" -format '%[fx:u.a]' info:) # top-left pixel's alpha
  [ "$corner" = 0 ] || win_fail "the $size icon's corner is not transparent ($corner)"
done
for factor in 2 4 8; do
  size=$((32 * factor))
  convert "$icons/32x32/apps/qvx-iv.png" -sample "${size}x$size" "$WIN_TMP/sampled.png"
  differ=$(compare -metric AE "$WIN_TMP/sampled.png" "$icons/${size}x$size/apps/qvx-iv.png" null: 2>&1)
  [ "$differ" = 0 ] || win_fail "the $size icon is not the art repeated: $differ pixels differ"
done

# Man pages: they load and format without a warning.
for page in qvx-iv qvx-iv-capture; do
  file=$prefix/$mandir/man6/$page.6.gz
  MANWIDTH=80 man --warnings -l "$file" >"$WIN_TMP/$page.txt" 2>"$WIN_TMP/$page.warnings" ||
    win_fail "man $page failed"
  [ ! -s "$WIN_TMP/$page.warnings" ] || win_fail "man $page: $(cat "$WIN_TMP/$page.warnings")"
  grep -q "^NAME" "$WIN_TMP/$page.txt" || win_fail "man $page has no NAME section"
done
echo "ok"
