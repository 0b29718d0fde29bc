# Sourced: packing folders and files so that the same input gives the same
# bytes on every machine and every day. Needs SOURCE_DATE_EPOCH.

# zip_tree DIR OUT: the files under DIR into the zip file OUT, named from
# DIR's own name down, in byte order of their names, by the zip maker of the
# Windows build (windows/make_zip.py: the commit's time and the same
# attributes on every entry, whatever the files' own).
zip_tree() {
  local parent entries=() file
  parent=$(dirname "$1")
  while IFS= read -r file; do
    entries+=("$file=$parent/$file")
  done < <(cd "$parent" && find "$(basename "$1")" -type f | LC_ALL=C sort)
  python3 "$(dirname "${BASH_SOURCE[0]}")/../../windows/make_zip.py" "$2" "${entries[@]}"
}

# source_archive PREFIX OUT: the committed tree of HEAD as a .tar.gz whose
# entries start with PREFIX/ (git archive: the commit's time on every entry,
# root as owner, git's own order; gzip -n: no name or time in the header).
source_archive() {
  git archive --format=tar --prefix="$1/" HEAD | gzip -9n >"$2"
}
