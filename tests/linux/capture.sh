# The portable programs as a bare system gets them: each tarball holds its
# folder of the four programs, data.qvx (the native one's bytes), the
# readme and the notices; every program names glibc's libraries alone and
# no glibc symbol newer than 2.31. The x86-64 capture, in minimal Debian 11
# and Debian 13 systems that hold none of SDL2, libopenmpt or libpng, and the
# arm64 capture under qemu-user with Debian 11's arm64 C library, write the
# frames over every phase and the WAV of the native build, byte for byte.
source "$(dirname "$0")/lib.sh"
lx_require
win_setup

# The newest glibc symbol the programs may take: Debian 11's, Ubuntu 20.04's.
floor=2.31
native=$WIN_TMP/native
mkdir -p "$native"
cp "$LX_BUILD/data.qvx" "$native/data.qvx" || win_fail "the native build has no data.qvx"
(cd "$native" && "$LX_CAPTURE" "${lx_capture_run[@]}" --out "$native" --wav "$native/show.wav") ||
  win_fail "the native capture failed"

same_as_native() { # DIR WHAT
  local frame count=0
  for frame in "$native"/frame-*.png; do
    cmp "$frame" "$1/$(basename "$frame")" || win_fail "$2: $(basename "$frame") differs"
    count=$((count + 1))
  done
  [ "$count" = 15 ] || win_fail "$count frames written natively, not 15"
  cmp "$native/show.wav" "$1/show.wav" || win_fail "$2: the WAV differs"
  echo "$2: 15 frames and $(stat -c %s "$1/show.wav") bytes of WAV the same as the native build's"
}

for arch in x86_64 arm64; do
  lx_unpack "$arch" "$WIN_TMP/$arch"
  folder=$LX_FOLDER
  printf -v "folder_$arch" %s "$folder"
  name=$(basename "$folder")
  (cd "$WIN_TMP/$arch" && find "$name" | LC_ALL=C sort) >"$WIN_TMP/$arch.files"
  printf '%s\n' "$name" "$name"/{README.txt,data.qvx,intro-capture,intro-fullscreen,intro-setup,intro-windowed,notices} \
    "$name"/notices/{SDL2,gcc-runtime,libopenmpt,libpng,zlib}.txt | LC_ALL=C sort |
    diff - "$WIN_TMP/$arch.files" || win_fail "$name.tar.gz does not hold the files it should"
  cmp "$native/data.qvx" "$folder/data.qvx" || win_fail "$arch: data.qvx differs from the native one"
  machine=X86-64
  [ "$arch" = arm64 ] && machine=AArch64
  for program in intro-windowed intro-fullscreen intro-setup intro-capture; do
    file=$folder/$program
    [ -x "$file" ] || win_fail "$arch: $program is not a program"
    readelf -h "$file" | grep -q "Machine: *.*$machine" || win_fail "$arch: $program is not for $machine"
    needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
    for library in $needed; do
      case $library in
        libc.so.6 | libm.so.6 | libpthread.so.0 | libdl.so.2 | librt.so.1 | ld-linux-*.so.*) ;;
        *) win_fail "$arch: $program needs $library, which is not glibc's" ;;
      esac
    done
    newest=$(readelf -V "$file" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)
    [ "$(printf '%s\n' "$newest" "$floor" | sort -V | tail -n 1)" = "$floor" ] ||
      win_fail "$arch: $program takes a symbol of glibc $newest, newer than $floor"
    echo "$arch $program: needs $needed; newest glibc symbol $newest"
  done
done

# In each system the folder is copied to /tmp and run from there; Debian 13's
# is the one the windowed test uses, with the X client libraries.
for system in bullseye trixie; do
  if [ $system = trixie ]; then lx_root trixie "${LX_X_LIBS[@]}"; else lx_root bullseye; fi
  inside=/tmp/qvx-linux-test-$$
  rm -rf "${LX_ROOT:?}$inside"
  cp -r "$folder_x86_64" "$LX_ROOT$inside"
  trap 'rm -rf "${LX_ROOT:?}$inside"; win_cleanup' EXIT
  mkdir "$LX_ROOT$inside/out"
  lx_in_root "$inside" ./intro-capture "${lx_capture_run[@]}" --out out --wav out/show.wav ||
    win_fail "the x86-64 capture failed in Debian $system"
  same_as_native "$LX_ROOT$inside/out" "x86-64 in Debian $system"
  rm -rf "${LX_ROOT:?}$inside"
done

# arm64 under qemu-user with Debian 11's arm64 C library (the cross
# compiler's, which the programs were linked against).
source "$LX_TOP/linux/build_root_packages.sh"
build_root=$("$LX_TOP/linux/debian_root.sh" "$qvx_build_suite" "${qvx_build_packages[@]}")
start=$(win_now_ms)
mkdir "$WIN_TMP/arm64/out"
(cd "$folder_arm64" &&
  qemu-aarch64-static -L "$build_root/usr/aarch64-linux-gnu" ./intro-capture "${lx_capture_run[@]}" \
    --out "$WIN_TMP/arm64/out" --wav "$WIN_TMP/arm64/out/show.wav") || win_fail "the arm64 capture failed"
echo "arm64 under qemu-user: $(($(win_now_ms) - start)) ms for 1500 frames and their sound"
same_as_native "$WIN_TMP/arm64/out" "arm64"
echo "ok"
