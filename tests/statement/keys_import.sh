#!/usr/bin/env bash
# Import Statement by its keys alone, in the real program on a virtual X
# display: Ctrl+T, the statement's path typed into the file dialog, Return;
# in the preview the arrow keys down to the service charge and the space bar
# to add it, Return for Yes; Return for the box that says what was done.
# The account's files must then be, byte for byte, what quillfen-cli import
# --add-missing makes of a copy of the same account, and the statement a
# second time must change nothing. At 96 dpi and at Xft.dpi 144 the preview
# lies on a 1024x768 screen whole.
# Usage: keys_import.sh QUILLFEN QUILLFEN_CLI STATEMENT. Exits 77 (skipped)
# when the display or a tool cannot start.
set -uo pipefail
program=$(realpath "$1")
cli=$(realpath "$2")
statement=$(realpath "$3")
skip() { echo "SKIPPED: $*"; exit 77; }
for tool in Xvfb xdotool xrdb; do
  command -v $tool >/dev/null || skip "no $tool (Debian packages xvfb, xdotool, x11-xserver-utils)"
done

work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The January account the statement fixtures are made for (tests/cli/cli_support.h).
write_account() {
  mkdir -p "$1"
  printf 'Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n211067\r\n' >"$1/HOME.QFN"
  printf '1\r\n95\r\n12/28/23\r\nOld Check\r\n20.00\r\n\r\n0\r\n' >"$1/HOME0.DAT"
  {
    printf '8\r\n'
    printf '%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n' \
      101 1/3/24 'ACME Hardware' 12.50 nails 0  9999 1/1/24 Payroll 1500.00 '' 0 \
      102 1/5/24 'City Water' 45.00 '' 0  103 1/12/24 Grocer 45.00 '' 0  104 1/20/24 Bob 40.00 '' 1 \
      105 1/25/24 'Gas Co' 60.00 '' 0  106 1/28/24 'Book Store' 25.00 '' 0  107 1/28/24 'Shoe Store' 25.00 '' 0
  } >"$1/HOME1.DAT"
  printf '2\r\n108\r\n2/1/24\r\nRent\r\n500.00\r\nFebruary\r\n0\r\n109\r\n2/10/24\r\nPhone\r\n30.00\r\n\r\n0\r\n' \
    >"$1/HOME2.DAT"
  printf '1\r\n110\r\n3/1/24\r\nDentist\r\n80.00\r\n\r\n0\r\n' >"$1/HOME3.DAT"
  for m in 4 5 6 7 8 9 10 11 12; do printf '0\r\n' >"$1/HOME$m.DAT"; done
}

start_display() {
  [ -n "$xvfb" ] && { kill $xvfb; wait $xvfb 2>/dev/null; }
  rm -f "$work/display"; mkfifo "$work/display"
  exec 3<>"$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  read -r -t 20 number <&3 || skip "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$number
}

# window NAME: the visible window of that title (waits for it).
window() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
press() {  # press WINDOW KEY...
  local w=$1; shift
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key --delay 30 "$@"
}

# import NAME ADD: the program on account NAME, the statement imported by
# keys (ADD: the service charge added), then Exit.
import() {
  local account=$work/$1 add=$2
  (cd "$account" && exec env QT_QPA_PLATFORM=xcb "$program" HOME.QFN >"$work/$1.log" 2>&1) &
  local pid=$! w
  w=$(window 'New Month') || { fail "$1: no New Month dialog"; kill $pid; return; }
  press "$w" Return
  w=$(window 'Quillfen.*') && press "$w" ctrl+t
  w=$(window 'Open') || { fail "$1: Ctrl+T showed no file dialog"; kill $pid; return; }
  sleep 0.3
  xdotool type --delay 10 "$statement"
  press "$w" Return
  w=$(window 'Import Statement') || { fail "$1: no preview"; kill $pid; return; }
  local geometry
  geometry=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')
  echo "$1: the preview is $geometry"
  read -r pw ph < <(tr x ' ' <<<"$geometry")
  [ "$pw" -le 1024 ] && [ "$ph" -le 768 ] || fail "$1: the preview ($geometry) does not fit 1024x768"
  # Seven matches, then the line with no entry.
  [ "$add" = yes ] && press "$w" Down Down Down Down Down Down Down space
  press "$w" Return
  sleep 0.5
  w=$(xdotool search --sync --onlyvisible --name '^Import Statement$' | head -1)
  press "$w" Return
  w=$(window 'Quillfen.*') && press "$w" ctrl+x
  timeout 10 tail --pid=$pid -f /dev/null || { fail "$1: the program did not exit"; kill $pid; }
}

same_files() {  # same_files A B: every file of A's account equals B's
  local f
  for f in "$work/$1"/*; do
    cmp -s "$f" "$work/$2/$(basename "$f")" || fail "$1 and $2 differ in $(basename "$f")"
  done
}

start_display
write_account "$work/window"
write_account "$work/command"
"$cli" import "$work/command/HOME.QFN" "$statement" --add-missing >"$work/command.out" 2>&1 || fail "quillfen-cli: $(cat "$work/command.out")"
import window yes
same_files window command
cmp -s "$work/window/HOME.QFN" "$work/command/HOME.QFN" && grep -q 210567 "$work/window/HOME.QFN" ||
  fail "the balance did not move by the service charge"
cp -a "$work/window" "$work/before-second"
import window no
same_files window before-second
start_display
echo "Xft.dpi: 144" | xrdb -nocpp -merge
write_account "$work/large"
import large no
echo "$failures failures"
[ $failures -eq 0 ]
