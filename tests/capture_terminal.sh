# The capture's progress line on narrow terminals, real tmux panes of 40 and
# of 24 columns: every update stays on its one line; Ctrl-C ends the line,
# says where the run stopped and that nothing was kept, and leaves no file.
# Arguments: the capture program, the data file.
set -u
capture=$(readlink -f "$1") data=$(readlink -f "$2")
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/scratch.sh"
socket=qvx-progress-$$
SCRATCH_AT_EXIT='tmux -L "$socket" kill-server 2>/dev/null'
scratch_folder capture-terminal
dir=$SCRATCH
pane() { tmux -L "$socket" capture-pane -p -J -t run; }
# A failure prints the pane with all its history: the program's whole
# standard error, a sanitizer's report too.
fail() {
  echo "FAIL: $1"
  echo "--- the pane:"
  tmux -L "$socket" capture-pane -p -J -S - -t run
  exit 1
}
echo "set -g remain-on-exit on" >"$dir/tmux.conf"

for width in 40 24; do
  out=$dir/out-$width
  mkdir "$out"
  tmux -L "$socket" -f "$dir/tmux.conf" new-session -d -s run -x "$width" -y 12 -c "$out" \
    "exec '$capture' --data '$data' --wav show.wav --last 10000000" || fail "tmux did not start"
  # The program has started once its line is there.
  for wait in $(seq 100); do
    pane | grep -q frames && break
    sleep 0.1
  done
  # A few looks a third of a second apart, each showing one line that fits.
  for look in 1 2 3 4 5; do
    sleep 0.3
    lines=$(pane | grep -c .)
    line=$(pane | grep . | head -n 1)
    [ "$lines" = 1 ] || fail "$lines lines at $width columns, not one"
    [ "${#line}" -lt "$width" ] || fail "a line of ${#line} characters at $width columns: '$line'"
    case $line in *[0-9]/10000000\ frames*) ;; *) fail "no progress at $width columns: '$line'" ;; esac
    echo "$width columns: '$line'"
  done

  tmux -L "$socket" send-keys -t run C-c
  for wait in $(seq 50); do
    pane | grep -q "Pane is dead" && break
    sleep 0.1
  done
  said=$(pane | grep -m 1 "stopped at frame") || fail "Ctrl-C: no line says the run was stopped"
  echo "$said"
  case $said in
    "$(basename "$capture"): stopped at frame "[0-9]*" of 10000000; nothing was kept") ;;
    *) fail "Ctrl-C said '$said'" ;;
  esac
  [ -z "$(ls -A "$out")" ] || fail "Ctrl-C left files: $(ls -A "$out")"
  tmux -L "$socket" kill-session -t run
done
echo ok
