#!/usr/bin/env bash
# Installs Lighthouse 12 (npm, pinned) outside the tracked tree, into
# BUILD/web/lighthouse, for the web_lighthouse test, which runs it with
# Debian's chromium against the site's own server on the mobile and desktop
# profiles and keeps its JSON reports in BUILD/logs (or QVX_LOG_DIR).
#   tools/ci/lighthouse.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=$(realpath "${1:-${QVX_BUILD_DIR:-build}}")
tool_dir=$build_dir/web/lighthouse
version=12.2.3
if [ "$(cat "$tool_dir/node_modules/lighthouse/package.json" 2>/dev/null |
        sed -n 's/^ *"version": "\(.*\)",$/\1/p')" != "$version" ]; then
  # npm may have come with another build of Node than Debian's (whose npm
  # package would conflict with it): any npm will do.
  source tools/setup.sh
  source tools/packages.sh
  command -v npm >/dev/null || install_packages "${ci_lighthouse_packages[@]}"
  mkdir -p "$tool_dir"
  npm install --prefix "$tool_dir" --no-audit --no-fund --loglevel=error "lighthouse@$version"
fi
echo "Lighthouse $version is in $tool_dir"
