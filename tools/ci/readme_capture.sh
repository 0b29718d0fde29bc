#!/usr/bin/env bash
# Runs every command of the README's "Capturing frames" section as written
# (its indented lines, one shell), from the top of the repository where a
# reader stands after ./build.sh, with bash -e: each must succeed. The
# folders and files they write must not exist beforehand (a fresh machine).
#   tools/ci/readme_capture.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
script=$(mktemp)
trap 'rm -f "$script"' EXIT
awk '/^### / { inside = ($0 == "### Capturing frames") } inside && /^    / { print substr($0, 5) }' \
  README.md >"$script"
[ -s "$script" ] || { echo "FAIL: no commands in the README's capture section" >&2; exit 1; }
# What the commands name under /tmp is removed first, so that they make it.
for path in $(grep -o '/tmp/[^ /][^ ]*' "$script" | sort -u); do rm -rf "$path"; done
echo "README capture commands:"
sed 's/^/  $ /' "$script"
bash -e "$script"
echo "ok"
