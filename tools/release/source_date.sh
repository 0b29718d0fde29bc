# Sourced by build.sh: exports SOURCE_DATE_EPOCH, the time that everything the
# build packs carries (the package's files, the archives), so that two builds
# of one commit give the same bytes. It is the commit's time: from git in a
# clone, from tools/release/source_date in the source archive (git archive
# writes the time into it). One already set is kept; with neither (a copy of
# the tree without its history) the packs carry the time they are made.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(cat tools/release/source_date)
  case $SOURCE_DATE_EPOCH in
    *[!0-9]* | "") SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH="" ;;
  esac
fi
if [ -n "$SOURCE_DATE_EPOCH" ]; then export SOURCE_DATE_EPOCH; else unset SOURCE_DATE_EPOCH; fi
