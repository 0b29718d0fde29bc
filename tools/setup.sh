# Sourced by the build and CI scripts: what they need installed, and the
# builds they keep between runs.
#   as_root COMMAND...        runs COMMAND as root: itself when root, else
#                             through sudo (which asks for a password once)
#   install_packages NAME...  installs the Debian packages not installed yet
#   test_jobs CORES           prints how many tests the suite runs at once
#   qvx_cache_dir             prints the folder of the kept builds
#   cache_key                 prints a key of 16 hex digits for standard input
#   cache_complete DIR        true when DIR was finished (cache_finish)
#   cache_finish DIR          marks DIR finished: a run stopped half-way
#                             leaves no folder that looks whole
#   cache_ready DIR           true when DIR is finished; else false, holding
#                             DIR's lock until the shell ends, so that of two
#                             runs on one machine one makes it and the other
#                             waits, then finds it finished

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# The variable goes through sudo as an argument: sudo drops the caller's
# environment. Another apt-get at work (an unattended upgrade) is waited for.
apt_get() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=900 "$@"
}

installed_package() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

install_packages() {
  local p missing=()
  for p in "$@"; do
    installed_package "$p" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}" >&2
  # A fresh system has no package lists yet; an old list may name files the
  # archive no longer serves. A caller that has just updated them says so
  # (QVX_APT_UPDATED=1), and the lists are updated only should the install
  # fail without it.
  if [ "${QVX_APT_UPDATED:-}" = 1 ] && apt_get install -y --no-install-recommends "${missing[@]}" >&2; then
    return 0
  fi
  apt_get update >&2
  apt_get install -y --no-install-recommends "${missing[@]}" >&2
}

# Most tests wait on clocks (a window shown, a sound played), so a suite runs
# three for each core, up to twelve, and never fewer than the cores; the few
# that need the show's pace run alone (RUN_SERIAL). QVX_TEST_JOBS sets it.
test_jobs() {
  local cores=$1 jobs=$(($1 * 3))
  ((jobs > 12)) && jobs=12
  ((jobs < cores)) && jobs=$cores
  echo "${QVX_TEST_JOBS:-$jobs}"
}

qvx_cache_dir() {
  realpath -m "${QVX_CACHE_DIR:-$HOME/.cache/qvx-iv}"
}

cache_key() {
  sha256sum | cut -c1-16
}

cache_complete() {
  [ -f "$1/.complete" ]
}

cache_finish() {
  touch "$1/.complete"
}

# The lock is a file beside the cache's folders, named by DIR's path; it is
# held by a descriptor the shell keeps open, so that it goes with the shell
# however it ends. A folder half made by a run that was stopped is made again
# by the next one that holds the lock.
cache_ready() {
  cache_complete "$1" && return 0
  local locks
  locks=$(qvx_cache_dir)/locks
  mkdir -p "$locks"
  exec {qvx_cache_lock}>>"$locks/$(printf '%s' "$1" | cache_key).lock"
  flock "$qvx_cache_lock"
  cache_complete "$1"
}

# debian_mirror: prints the Debian archive this machine installs from (the
# URIs of its apt sources' entries for its own suite), or QVX_DEBIAN_MIRROR;
# where there is none, says how to set it and fails.
debian_mirror() {
  if [ -n "${QVX_DEBIAN_MIRROR:-}" ]; then
    echo "${QVX_DEBIAN_MIRROR%/}"
    return 0
  fi
  local suite uri
  suite=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
  if [ -n "$suite" ]; then
    uri=$( {
      # deb822 entries, a paragraph each.
      cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk -v suite="$suite" '
        BEGIN { RS = "" }
        { types = uris = suites = ""
          n = split($0, lines, "\n")
          for (i = 1; i <= n; i++) {
            line = lines[i]
            if (line ~ /^#/) continue
            if (line ~ /^Types:/) types = " " substr(line, 7) " "
            if (line ~ /^URIs:/) uris = substr(line, 6)
            if (line ~ /^Suites:/) suites = " " substr(line, 8) " "
          }
          if (types ~ / deb / && suites ~ (" " suite " ")) { split(uris, u, " "); print u[1] } }'
      # One-line entries: deb [options] URI SUITE COMPONENT...
      cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed -e 's/^deb *\[[^]]*\]/deb/' | awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2 }'
    } | head -1)
  fi
  if [ -z "$uri" ]; then
    echo "No Debian archive in this machine's apt sources: set QVX_DEBIAN_MIRROR to one" \
      "(the address in a Debian entry's URIs: line, ending in /debian)." >&2
    return 1
  fi
  echo "${uri%/}"
}
