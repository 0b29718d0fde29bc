#!/usr/bin/env bash
# Runs every command of the "Capturing frames" section of docs/capture.md as
# written (its indented lines, one shell), from the top of the repository
# where a reader stands after ./build.sh, with bash -e: each must succeed. The
# folders and files they write must not exist beforehand (a fresh machine).
#   tools/ci/docs_capture.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
script=$(mktemp)
trap 'rm -f "$script"' EXIT
page=docs/capture.md
awk '/^#+ / { inside = ($0 == "## Capturing frames") } inside && /^    / { print substr($0, 5) }' \
  "$page" >"$script"
[ -s "$script" ] || { echo "FAIL: no commands in the capture section of $page" >&2; exit 1; }
# What the commands name under /tmp is removed first, so that they make it.
for path in $(grep -o '/tmp/[^ /][^ ]*' "$script" | sort -u); do rm -rf "$path"; done
echo "$page, capture commands:"
sed 's/^/  $ /' "$script"
bash -e "$script"
echo "ok"
