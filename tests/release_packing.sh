# The release's packing, on the real tools, without making a release:
# - the release text holds every row of the invitation as the screen shows
#   it and names each file it is given, and refuses a file it cannot
#   describe;
# - a zip made by zip_tree has the same bytes whatever the files' times and
#   modes were, its files in name order, the commit's time on every entry;
# - the commit's time comes from tools/release/source_date in a source
#   archive, and is left unset where there is neither it nor git.
# Arguments: the source folder, the capture program.
source=$1 capture=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null && command -v unzip >/dev/null || { echo "python3 or unzip is not installed"; exit 77; }
source "$(dirname "$0")/scratch.sh"
scratch_folder release-packing
work=$SCRATCH

files=(qvx-iv-9.8.7-1080p60.mp4 qvx-iv-9.8.7-web.zip qvx-iv_9.8.7_amd64.deb qvx-iv-9.8.7-source.tar.gz
  qvx-iv-9.8.7-title.png qvx-iv-9.8.7-preview.png qvx-iv-9.8.7.txt SHA256SUMS)
bash "$source/tools/release/release_text.sh" 9.8.7 "$capture" "${files[@]}" >"$work/text" ||
  fail "release_text.sh"
"$capture" --text | tr '[]' '  ' | sed 's/ *$//' | grep -v '^$' >"$work/rows"
[ "$(wc -l <"$work/rows")" -gt 100 ] || fail "intro-capture --text gave $(wc -l <"$work/rows") rows"
while IFS= read -r row; do
  grep -qxF "    $row" "$work/text" || fail "the text lacks the row '$row'"
done <"$work/rows"
for file in "${files[@]}"; do grep -qxF "$file" "$work/text" || fail "the text does not name $file"; done
grep -q Windows "$work/text" && fail "the text speaks of a Windows zip it was not given"
awk 'length($0) > 72 { exit 1 }' "$work/text" || fail "the text has lines over 72 columns"
bash "$source/tools/release/release_text.sh" 9.8.7 "$capture" unknown.bin >/dev/null 2>&1
[ $? = 2 ] || fail "release_text.sh took a file it cannot describe"

source "$source/tools/release/pack.sh"
export SOURCE_DATE_EPOCH=1797155806  # 2026-12-13 09:56:46 UTC
for run in 1 2; do
  tree=$work/tree-$run/qvx-iv-9.8.7-web
  mkdir -p "$tree/notices"
  echo page >"$tree/index.html"
  echo notice >"$tree/notices/a.txt"
  printf 'MZ' >"$tree/intro.exe"
  if [ $run = 2 ]; then
    chmod 600 "$tree/index.html" && chmod 700 "$tree/notices"
    touch -d '2001-02-03 04:05:06' "$tree/index.html" "$tree/notices"
  fi
  zip_tree "$tree" "$work/$run.zip"
done
cmp "$work/1.zip" "$work/2.zip" || fail "zip_tree's bytes follow the files' times or modes"
unzip -Z1 "$work/1.zip" >"$work/names"
printf '%s\n' qvx-iv-9.8.7-web/index.html qvx-iv-9.8.7-web/intro.exe qvx-iv-9.8.7-web/notices/a.txt |
  diff - "$work/names" || fail "zip_tree's entries are not the tree's files in name order"
TZ=UTC unzip -Z -T "$work/1.zip" | grep -c ' 20261213.095646 ' | grep -qx 3 ||
  fail "not every entry carries the commit's time: $(unzip -Z -T "$work/1.zip")"

mkdir -p "$work/copy/tools/release"
cp "$source/tools/release/source_date.sh" "$work/copy/tools/release/"
for stored in 1234567890 '$Format:%ct$'; do
  echo "$stored" >"$work/copy/tools/release/source_date"
  got=$(cd "$work/copy" && unset SOURCE_DATE_EPOCH && GIT_CEILING_DIRECTORIES=$work &&
    export GIT_CEILING_DIRECTORIES && source tools/release/source_date.sh && echo "${SOURCE_DATE_EPOCH-unset}")
  want=$([ "$stored" = 1234567890 ] && echo 1234567890 || echo unset)
  [ "$got" = "$want" ] || fail "source_date.sh with '$stored' and no git: $got, not $want"
done
echo "ok"
