#!/usr/bin/env bash
# Writes the release's text on standard output, plain UTF-8 in 72 columns, as
# a scene release's info file: the invitation's pages, who made it, each file
# of the release and how to run it, the keys and the menu, the licences.
# The pages are the capture program's --text, the one source of the words:
# each row as it stands on the screen, the red marks [ ] as the blank cells
# they take there.
#   tools/release/release_text.sh VERSION CAPTURE_PROGRAM FILE...
# FILE...: the names of the release's files, each described where it is
# listed (a name this script does not know stops it).
set -euo pipefail
version=$1 capture=$2
shift 2
name=qvx-iv-$version

# The screen shows fourteen rows a page; the pages are set off from each
# other, without the blank rows that fill a short page.
pages() {
  "$capture" --text | tr '[]' '  ' | sed 's/ *$//' | awk '
    { row[NR % 14 == 0 ? 14 : NR % 14] = $0 }
    NR % 14 == 0 {
      last = 14
      while (last > 0 && row[last] == "") last--
      printf "%s", (NR > 14 ? "\n    . . . . . . . . . . . . . . . . . .\n\n" : "")
      for (i = 1; i <= last; i++) print (row[i] == "" ? "" : "    " row[i])
    }'
}

heading() { printf '\n\n%s\n%s\n\n' "$1" "$(sed 's/./-/g' <<<"$1")"; }

describe() {
  case $1 in
    "qvx-iv_${version}_amd64.deb")
      echo "The Debian package (Debian 12, amd64): the intro, the"
      echo "qvx-iv launcher, the capture command, menu entries, icons and"
      echo "manual pages. For a package repository or a direct download." ;;
    "$name-windows-x64.zip")
      echo "The intro for Windows (64-bit), ready to run from its folder, with"
      echo "the libraries it needs. For a direct download." ;;
    "$name-linux-x86_64.tar.gz")
      echo "The intro for any Linux on a PC (x86-64) with glibc 2.31 or newer:"
      echo "Debian 11, Ubuntu 20.04, Fedora, Arch, openSUSE and later; ready to"
      echo "run from its folder, with the libraries it needs. For a direct"
      echo "download." ;;
    "$name-linux-arm64.tar.gz")
      echo "The same for 64-bit ARM Linux: a Raspberry Pi 4 or 5 with 64-bit"
      echo "Raspberry Pi OS (bullseye or later), and other arm64 machines." ;;
    "$name-web.zip")
      echo "The intro for web browsers: a static site of plain files that any"
      echo "web host serves as they are, with its notices. For the party's"
      echo "web site." ;;
    "$name-1080p60.mp4")
      echo "The whole invitation once, as a viewer sees it, ended by Escape:"
      echo "1920 x 1080 (each pixel 2 x 2), 60 frames a second, H.264 and AAC"
      echo "stereo, 2 min 15 s. For a video site." ;;
    "$name-source.tar.gz")
      echo "The source of this release (git archive of its commit); everything"
      echo "the intro is made of, data file included, is built from it. For"
      echo "the file archive, beside the programs." ;;
    "$name-title.png") echo "Screenshot, 640 x 480: the title picture." ;;
    "$name-scene.png") echo "Screenshot, 640 x 480: the running scene with a page of text." ;;
    "$name-closing.png") echo "Screenshot, 640 x 480: the closing picture." ;;
    "$name-preview.png")
      echo "The 1200 x 630 picture that social sites and chats show for a link"
      echo "to the page (the site's own)." ;;
    "$name.txt") echo "This text." ;;
    SHA256SUMS)
      echo "The SHA-256 checksum of every other file. To check the files"
      echo "downloaded, in their folder:"
      echo "sha256sum -c --ignore-missing SHA256SUMS" ;;
    *) echo "release_text.sh: no description for $1" >&2; exit 2 ;;
  esac
}

has() {
  local file
  for file in "${files[@]}"; do [ "$file" = "$1" ] && return 0; done
  return 1
}

files=("$@")
cat <<HEAD
                           Q V X   I V
                      the invitation intro

                      version $version, made by
                         Velmora and ZARN

  A real-time audio-visual invitation to QVX IV, a computer-art
  gathering. Every frame is drawn in software into a 640 x 480 picture:
  a title fades in from black and opens onto a rotating, zooming
  texture seen through holes in a background picture, a swaying column
  of boxes, a winding snake of grey squares and pages of invitation
  text, while a tracker module plays. Escape closes a picture over the
  scene, fades the music out and ends the show.
HEAD

heading "The invitation"
pages

heading "Made by"
cat <<MADE
Velmora and ZARN. Everything the show is made of is made in its source:
the code, the pictures (painted by code), the font (drawn as text) and
the music (written as a score, with synthesized samples).
MADE

heading "The files"
for file in "${files[@]}"; do
  printf '%s\n' "$file"
  describe "$file" | sed 's/^/    /'
  echo
done

heading "Running it"
cat <<LINUX
Debian 12 (amd64):

    sudo apt-get install ./qvx-iv_${version}_amd64.deb
    qvx-iv                  # in a window
    qvx-iv --fullscreen     # on the whole screen
    qvx-iv --no-sound       # where no sound output can be opened
    man 6 qvx-iv

  The menu has "QVX IV Invitation" and "QVX IV Invitation (full
  screen)". qvx-iv-capture writes frames as PNG files, the sound as a
  WAV file and the whole show as a video (man 6 qvx-iv-capture).
  Removed with: sudo apt-get remove qvx-iv
LINUX
if has "$name-linux-x86_64.tar.gz"; then
  cat <<PORTABLE

Any other Linux (x86-64 or arm64): unpack the tarball for the machine
and start a program from its folder; nothing is installed:

    tar -xzf $name-linux-x86_64.tar.gz
    cd $name-linux-x86_64
    ./intro-windowed        # in a window
    ./intro-fullscreen      # on the whole screen

  It needs a desktop's X11 or Wayland libraries and a sound server
  (PulseAudio, PipeWire) or ALSA; its README.txt says more. Its
  intro-capture writes frames and sound, but no video.
PORTABLE
fi
if has "$name-windows-x64.zip"; then
  cat <<WINDOWS

Windows (10 and 11, 64-bit): unpack
$name-windows-x64.zip anywhere and start, in its folder,
intro-windowed.exe (in a window) or intro-fullscreen.exe (on the whole
screen). Nothing is installed; deleting the folder removes it.
WINDOWS
fi
cat <<WEB

In a browser: unpack $name-web.zip and put its folder on
any web host; nothing runs on the server. The sound needs a secure
page: https, or http from 127.0.0.1 or localhost. To try it on your
own machine:

    cd $name-web && python3 -m http.server --bind 127.0.0.1 8000
    then open http://127.0.0.1:8000/
WEB

heading "Keys"
cat <<KEYS
Escape         closes a picture over the scene, fades the music out and
               ends the show after five seconds
Right button   in the window: the menu, "Zoom 1 x 1", "Zoom 2 x 2",
or Alt+Space   "Zoom 4 x 4"; the window can also be resized, and the
               picture fills it
Closing the window ends the show at once.

In the browser: a click (or Enter, Space) starts the show and its sound.
The button at the bottom right or a double-click shows it on the whole
screen; there the first Escape leaves the full screen and the next one
ends the show. When it has ended, "Watch again" starts it anew.
KEYS

heading "Licences"
cat <<LICENCES
The intro, its data and this text: copyright 2026 Velmora and ZARN.

What the files hold from others:

$name-web.zip
    libopenmpt (BSD-3-Clause), compiled into qvx.wasm with Emscripten,
    whose runtime is under the MIT licence; the site's notices folder
    holds the texts.
LICENCES
if has "$name-windows-x64.zip"; then
  cat <<WINDOWS

$name-windows-x64.zip
    built into the programs: SDL2 (zlib), libopenmpt (BSD-3-Clause),
    libpng (libpng), zlib (zlib), the MinGW-w64 runtime and GCC's
    runtime library (GPL-3 with the runtime library exception); the
    zip's notices folder holds the texts.
WINDOWS
fi
if has "$name-linux-x86_64.tar.gz"; then
  cat <<PORTABLE

$name-linux-x86_64.tar.gz, $name-linux-arm64.tar.gz
    built into the programs: SDL2 (zlib), libopenmpt (BSD-3-Clause),
    libpng (libpng), zlib (zlib) and GCC's runtime library (GPL-3 with
    the runtime library exception); each tarball's notices folder holds
    the texts.
PORTABLE
fi
cat <<SYSTEM

qvx-iv_${version}_amd64.deb
    nothing: SDL2 (zlib), libopenmpt (BSD-3-Clause), libpng and FFmpeg's
    libraries (LGPL-2.1+; with x264, GPL-2+, for the capture's video)
    come as Debian's own packages, with their copyright files.

$name-1080p60.mp4
    encoded with x264 and FFmpeg's AAC encoder.
SYSTEM
