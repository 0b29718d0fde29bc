#!/usr/bin/env bash
# The release: every file a party publishes, made from the committed tree
# into dist/qvx-iv-VERSION/ with their checksums (./build.sh release).
#   tools/release/release.sh
#       builds what is missing or stale through build.sh (the package, the
#       native programs and the site, the Windows zip, the Linux tarballs),
#       records the video and
#       the screenshots, packs the rest and writes SHA256SUMS
#   tools/release/release.sh --repack DIR
#       the packed files made again from the builds as they stand into
#       DIR/qvx-iv-VERSION/ (the package, the two zips, the two tarballs, the
#       source archive and the text), to compare their bytes with a release's
# Everything carries the commit's time (SOURCE_DATE_EPOCH); nothing carries
# the time or the folder it was made in.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/release/source_date.sh
source tools/release/pack.sh
[ -n "${SOURCE_DATE_EPOCH:-}" ] || { echo "release: no commit time (not a git clone?)" >&2; exit 1; }

mode=release
root=dist
case "$#:${1:-}" in
  0:) ;;
  2:--repack) mode=repack root=$2 ;;
  *) echo "usage: $0 [--repack DIR]" >&2; exit 2 ;;
esac

# A release is of a commit: what is not committed would be in the programs
# but not in the source archive.
if [ -n "$(git status --porcelain)" ]; then
  echo "release: the tree has changes that are not committed:" >&2
  git status --short >&2
  exit 1
fi

version=$(cmake -P tools/release/project_version.cmake)
name=qvx-iv-$version
build_dir=${QVX_BUILD_DIR:-build}
package_dir=${QVX_PACKAGE_DIR:-build-package}
site=$build_dir/web/site
out=$(realpath -m "$root/$name")
# The fresh-system test checks the release's own set-up this far; each build
# below is checked as an action of its own.
if [ "${QVX_CHECK_SETUP:-}" = 1 ]; then
  echo "The set-up of 'release' is complete: version $version."
  exit 0
fi
linux_tarballs=("$name-linux-x86_64.tar.gz" "$name-linux-arm64.tar.gz")

work=$(mktemp -d "${TMPDIR:-/tmp}/qvx-release-XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"

# The builds. The release's own mode builds the native programs and the site
# too; a repack takes them as they are, and makes the package and the
# Windows zip again, so that those are packed anew.
bash ./build.sh package
[ $mode = release ] && bash ./build.sh web
[ $mode = repack ] && rm -f "$build_dir/windows/$name-windows-x64.zip"
bash ./build.sh windows
[ $mode = repack ] && rm -f "$build_dir"/linux/*/"$name"-linux-*.tar.gz
bash ./build.sh linux
capture=$(realpath "$build_dir/intro-capture")
# The site's own link-preview picture (1200 x 630).
preview=""
[ -f "$site/preview.png" ] && preview=$site/preview.png

cp "$package_dir/qvx-iv_${version}_amd64.deb" "$out/"
cp "$build_dir/windows/$name-windows-x64.zip" "$out/"
for tarball in "${linux_tarballs[@]}"; do cp "$build_dir/linux/$tarball" "$out/"; done

# The site with its notices, under a folder of the release's name.
mkdir "$work/$name-web"
cp -r "$site"/. "$work/$name-web/"
zip_tree "$work/$name-web" "$out/$name-web.zip"

source_archive "$name" "$out/$name-source.tar.gz"

if [ $mode = release ]; then
  # The video as docs/capture.md's upload command makes it: the whole invitation once.
  echo "Recording $name-1080p60.mp4"
  (cd "$build_dir" && "$capture" --video "$out/$name-1080p60.mp4" --size 1920x1080 --quiet)
  # The screenshots: the title whole (frame 200 of its fade-in), a page of
  # text on the scene (frame 1000) and the closing picture whole (250 frames
  # after Escape).
  (cd "$build_dir" && "$capture" --frames 200,1000,1450 --escape-at 1200 --out "$work/shots" --quiet)
  cp "$work/shots/frame-000200.png" "$out/$name-title.png"
  cp "$work/shots/frame-001000.png" "$out/$name-scene.png"
  cp "$work/shots/frame-001450.png" "$out/$name-closing.png"
  [ -n "$preview" ] && cp "$preview" "$out/$name-preview.png"
fi

# The text names the release's files in the order a reader looks for them.
files=("$name-1080p60.mp4" "$name-web.zip" "qvx-iv_${version}_amd64.deb")
files+=("$name-windows-x64.zip" "${linux_tarballs[@]}")
files+=("$name-source.tar.gz" "$name-title.png" "$name-scene.png" "$name-closing.png")
[ -n "$preview" ] && files+=("$name-preview.png")
files+=("$name.txt" SHA256SUMS)
bash tools/release/release_text.sh "$version" "$capture" "${files[@]}" >"$out/$name.txt"

if [ $mode = release ]; then
  (cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort |
    xargs sha256sum -- >SHA256SUMS)
  echo "The release is in $out:"
  (cd "$out" && ls -l --time-style=+ | tail -n +2)
fi
