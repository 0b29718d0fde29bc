#!/usr/bin/env bash
# Runs every command of the "Capturing frames" section of docs/capture.md as
# written (its indented lines, one shell), from the top of the repository
# where a reader stands after ./build.sh, with bash -e: each must succeed. The
# folders and files they write must not exist beforehand (a fresh machine):
# what they name under /tmp is put in a new folder of this run's instead, so
# that nothing of another run or user is removed or taken for theirs.
#   tools/ci/docs_capture.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d "${TMPDIR:-/tmp}/qvx-docs-capture-XXXXXX")
trap 'rm -rf "$work"' EXIT
script=$work/commands.sh
page=docs/capture.md
awk '/^#+ / { inside = ($0 == "## Capturing frames") } inside && /^    / { print substr($0, 5) }' \
  "$page" | sed "s|/tmp/|$work/tmp/|g" >"$script"
[ -s "$script" ] || { echo "FAIL: no commands in the capture section of $page" >&2; exit 1; }
mkdir "$work/tmp"
echo "$page, capture commands:"
sed 's/^/  $ /' "$script"
bash -e "$script"
echo "ok"
