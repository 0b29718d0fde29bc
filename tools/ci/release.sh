#!/usr/bin/env bash
# The release as a party gets it: ./build.sh release (on the builds that CI
# made before it, where there are any), then its checksums; every file named
# with the one version, and that version inside the package, its programs,
# metainfo and manual pages and the page; each archive's list of files; the
# release text holding every row of the invitation and naming every file; the
# video's streams and length; no build folder inside the programs or the
# page. Then the packed files (the package, the zips, the tarballs,
# the source archive, the text) made a second time from the same builds,
# which must give the same bytes.
#   tools/ci/release.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() { echo "FAIL: $*" >&2; exit 1; }

# ffprobe reads the video's streams, unzip lists the zips.
source tools/setup.sh
source tools/packages.sh
install_packages "${ci_release_packages[@]}"

start=$(date +%s)
bash ./build.sh release
echo "== ./build.sh release took $(($(date +%s) - start)) s"

version=$(cmake -P tools/release/project_version.cmake)
name=qvx-iv-$version
dist=dist/$name
capture=${QVX_BUILD_DIR:-build}/intro-capture
work=$(mktemp -d "${TMPDIR:-/tmp}/qvx-release-check-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== sha256sum -c SHA256SUMS"
(cd "$dist" && sha256sum -c SHA256SUMS) || fail "SHA256SUMS does not verify"
ls "$dist" >"$work/files"
for file in $(cat "$work/files"); do
  [ "$file" = SHA256SUMS ] || [[ "$file" == *"$version"* ]] || fail "$file is not named with $version"
  [ "$file" = SHA256SUMS ] || grep -q "  $file\$" "$dist/SHA256SUMS" || fail "SHA256SUMS leaves out $file"
done
for file in "qvx-iv_${version}_amd64.deb" "$name-web.zip" "$name-1080p60.mp4" "$name-source.tar.gz" \
  "$name-title.png" "$name-scene.png" "$name-closing.png" "$name.txt"; do
  [ -s "$dist/$file" ] || fail "the release has no $file"
done
linux_tarballs=("$name-linux-x86_64.tar.gz" "$name-linux-arm64.tar.gz")
for file in "$name-windows-x64.zip" "${linux_tarballs[@]}"; do
  [ -s "$dist/$file" ] || fail "the release has no $file"
done

echo "== the archives' files"
deb=$dist/qvx-iv_${version}_amd64.deb
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/deb"
for path in ./usr/bin/qvx-iv ./usr/bin/qvx-iv-capture ./usr/libexec/qvx-iv/intro-windowed \
  ./usr/libexec/qvx-iv/intro-fullscreen ./usr/libexec/qvx-iv/intro-capture ./usr/libexec/qvx-iv/intro-setup \
  ./usr/share/qvx-iv/data.qvx ./usr/share/man/man6/qvx-iv.6.gz ./usr/share/doc/qvx-iv/copyright \
  ./usr/share/metainfo/party.qvx.Invitation.metainfo.xml; do
  grep -qx -- "$path" "$work/deb" || fail "the package has no $path"
done
grep -v -e '^\./$' -e '^\./usr/' "$work/deb" && fail "the package has files outside /usr"
# The site's zip: the site's files, all under one folder of the release's name.
unzip -Z1 "$dist/$name-web.zip" | grep -v '/$' | LC_ALL=C sort >"$work/web"
(cd "${QVX_BUILD_DIR:-build}/web/site" && find . -type f | sed "s|^\./|$name-web/|" | LC_ALL=C sort) \
  >"$work/site"
diff "$work/site" "$work/web" || fail "the site's zip does not hold the site's files"
for file in index.html qvx.js qvx.wasm data.qvx; do
  grep -qx "$name-web/$file" "$work/web" || fail "the site's zip has no $file"
done
grep -q "^$name-web/notices/" "$work/web" || fail "the site's zip has no notices"
# The source: the committed files, under one folder.
tar -tzf "$dist/$name-source.tar.gz" | grep -v '/$' | LC_ALL=C sort >"$work/source"
git ls-files | sed "s|^|$name/|" | LC_ALL=C sort | diff - "$work/source" ||
  fail "the source archive does not hold the committed files"
if [ -f "$dist/$name-windows-x64.zip" ]; then
  unzip -Z1 "$dist/$name-windows-x64.zip" >"$work/windows"
  for file in intro-windowed.exe intro-fullscreen.exe intro-setup.exe data.qvx; do
    grep -q "/$file\$" "$work/windows" || fail "the Windows zip has no $file"
  done
fi

for file in "${linux_tarballs[@]}"; do
  tar -tzf "$dist/$file" >"$work/tarball"
  for program in intro-windowed intro-fullscreen intro-setup intro-capture data.qvx README.txt; do
    grep -qx "${file%.tar.gz}/$program" "$work/tarball" || fail "$file has no $program"
  done
done

echo "== one version everywhere"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
dpkg-deb -x "$deb" "$work/root"
[ "$("$work/root/usr/bin/qvx-iv" --version)" = "qvx-iv $version" ] || fail "qvx-iv --version"
if "$capture" --help | grep -q -- --version; then
  "$capture" --version | grep -qw "$version" || fail "intro-capture --version"
fi
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/party.qvx.Invitation.metainfo.xml" ||
  fail "the metainfo's release is not $version"
for page in qvx-iv qvx-iv-capture; do
  zcat "$work/root/usr/share/man/man6/$page.6.gz" | grep -q "^\.TH .*\"qvx-iv $version\"" ||
    fail "man 6 $page is not of $version"
done
zcat "$work/root/usr/share/doc/qvx-iv/changelog.gz" | sed -n 1p | grep -qF "qvx-iv ($version)" ||
  fail "the changelog's entry is not $version"
if [ -f "$dist/$name-windows-x64.zip" ]; then
  for program in intro-windowed intro-fullscreen intro-setup intro-capture; do
    # The version resource's strings are UTF-16.
    unzip -p "$dist/$name-windows-x64.zip" "*/$program.exe" | strings -el | grep -qx "$version" ||
      fail "$program.exe's version resource is not $version"
  done
fi
for file in "${linux_tarballs[@]}"; do
  tar -xzOf "$dist/$file" "${file%.tar.gz}/README.txt" | sed -n 1p | grep -qF "version $version for Linux" ||
    fail "$file's README.txt is not of $version"
done
if [ ${#linux_tarballs[@]} -gt 0 ] && "$capture" --help | grep -q -- --version; then
  tar -xzf "$dist/$name-linux-x86_64.tar.gz" -C "$work" "$name-linux-x86_64/intro-capture"
  "$work/$name-linux-x86_64/intro-capture" --version | grep -qw "$version" ||
    fail "the x86-64 tarball's intro-capture --version"
fi
unzip -p "$dist/$name-web.zip" "$name-web/index.html" |
  grep -qF "<meta name=\"version\" content=\"$version\">" || fail "the page's meta data is not $version"

echo "== no folder of this machine's inside"
# Two builds in other folders give the same bytes only when none of them is
# written into a program or a page.
mkdir -p "$work/unpacked"
for zip in "$dist"/*.zip; do unzip -q "$zip" -d "$work/unpacked"; done
for file in "${linux_tarballs[@]}"; do tar -xzf "$dist/$file" -C "$work/unpacked"; done
cache=$(realpath -m "${QVX_CACHE_DIR:-$HOME/.cache/qvx-iv}")
grep -rlaF -e "$(pwd)" -e "$cache" "$work/root" "$work/unpacked" &&
  fail "these files hold the build's folder ($(pwd)) or the library cache ($cache)"

echo "== the release text"
text=$dist/$name.txt
iconv -f UTF-8 -t UTF-8 "$text" >/dev/null || fail "$name.txt is not UTF-8"
# Every row as the screen shows it: the red marks take blank cells.
"$capture" --text | tr '[]' '  ' | sed 's/ *$//' | grep -v '^$' >"$work/rows"
[ -s "$work/rows" ] || fail "intro-capture --text printed nothing"
while IFS= read -r row; do
  grep -qxF "    $row" "$text" || fail "the release text lacks the row '$row'"
done <"$work/rows"
for file in $(cat "$work/files"); do
  grep -qxF "$file" "$text" || fail "the release text does not name $file"
done

echo "== the video"
video=$dist/$name-1080p60.mp4
ffprobe -v error -show_entries stream=codec_type,codec_name,width,height,pix_fmt,r_frame_rate,nb_frames,sample_rate,channels,duration \
  -of default=noprint_wrappers=1 "$video" | tee "$work/streams"
probe() { ffprobe -v error -select_streams "$1" -show_entries "stream=$2" -of csv=p=0 "$video"; }
[ "$(probe v codec_name,width,height,pix_fmt,r_frame_rate)" = "h264,1920,1080,yuv420p,60/1" ] ||
  fail "the video stream is not H.264 1920 x 1080 yuv420p at 60 frames a second"
[ "$(probe a codec_name,sample_rate,channels)" = "aac,44100,2" ] ||
  fail "the sound stream is not AAC 44.1 kHz stereo"
[ "$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$video" | sort | tr '\n' ' ')" = "audio video " ] ||
  fail "the video has other streams than one picture and one sound"
# The whole invitation once: the run ends 300 frames after Escape, which
# comes on the frame after the last text page has slid out (7808).
frames=$(probe v nb_frames)
[ "$frames" = 8108 ] || fail "the video has $frames frames, not 8108 (2 min 15 s)"
sound=$(probe a duration)
awk -v s="$sound" 'BEGIN { exit !(s > 8108 / 60 - 0.05 && s < 8108 / 60 + 0.05) }' ||
  fail "the sound lasts $sound s, not the picture's $(awk 'BEGIN { print 8108 / 60 }') s"

echo "== the packed files made again from the same builds"
start=$(date +%s)
bash tools/release/release.sh --repack "$work/again"
for file in $(ls "$work/again/$name"); do
  cmp "$dist/$file" "$work/again/$name/$file" || fail "$file differs when it is made again"
  echo "$file: the same bytes"
done
packed=("qvx-iv_${version}_amd64.deb" "$name-web.zip" "$name-source.tar.gz" "$name.txt")
[ -f "$dist/$name-windows-x64.zip" ] && packed+=("$name-windows-x64.zip")
packed+=("${linux_tarballs[@]}")
for file in "${packed[@]}"; do
  [ -f "$work/again/$name/$file" ] || fail "$file was not made again"
done
echo "== made again in $(($(date +%s) - start)) s"
echo "ok"
