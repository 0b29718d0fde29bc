# Sourced: packing folders and files so that the same input gives the same
# bytes on every machine and every day. Needs SOURCE_DATE_EPOCH.

# zip_tree DIR OUT: DIR and everything under it into the zip file OUT (an
# absolute path), the entries named from DIR's own name down: in byte order
# of their names, every time SOURCE_DATE_EPOCH (read in UTC, as zip keeps
# local times), folders 0755, programs 0755, other files 0644, and no
# owners or extra time fields (zip -X).
zip_tree() {
  local dir=$1 out=$2
  find "$dir" -type d -exec chmod 0755 {} +
  find "$dir" -type f \( -perm -u+x -o -iname '*.exe' -o -iname '*.dll' \) -exec chmod 0755 {} +
  find "$dir" -type f ! \( -perm -u+x -o -iname '*.exe' -o -iname '*.dll' \) -exec chmod 0644 {} +
  find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  rm -f "$out"
  (cd "$(dirname "$dir")" && find "$(basename "$dir")" | LC_ALL=C sort |
    TZ=UTC zip -X -9 -q "$out" -@)
}

# source_archive PREFIX OUT: the committed tree of HEAD as a .tar.gz whose
# entries start with PREFIX/ (git archive: the commit's time on every entry,
# root as owner, git's own order; gzip -n: no name or time in the header).
source_archive() {
  git archive --format=tar --prefix="$1/" HEAD | gzip -9n >"$2"
}
