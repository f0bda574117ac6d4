#!/usr/bin/env bash
# The designed layout at a larger desktop text size: on a virtual X display
# the frame and each dialog are photographed at 96 dpi, at Xft.dpi 144, with
# QUILLFEN_SCALE and with the toolkit's own QT_SCALE_FACTOR. Every way of
# asking for 1.5 gives the same pixels as QT_SCALE_FACTOR=1.5, and windows
# 1.5 times as large as at 96 dpi; QUILLFEN_SCALE=1 changes nothing.
# On a 1024x768 screen at twice the size, every window and the frame's
# content (its last column and the balance box, at the places the layout's
# tables give) lie inside the screen.
# Usage: scale_test.sh QUILLFEN_BINARY SOURCE_DIR. Exits 77 (skipped) when
# the display or a tool cannot start.
set -uo pipefail
program=$(realpath "$1")
source_dir=$2
skip() { echo "SKIPPED: $*"; exit 77; }
for tool in Xvfb xdotool xwd xrdb; do
  command -v $tool >/dev/null || skip "no $tool (Debian packages xvfb, xdotool, x11-apps, x11-xserver-utils)"
done

work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work
account=$work/account
mkdir -p "$account"
printf 'Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n25000\r\n' >"$account/home.qfn"
printf '2\r\n0101\r\n1/2/92\r\nACME Hardware\r\n12.50\r\nnails\r\n0\r\n0102\r\n1/3/92\r\nCity Water\r\n40.00\r\n\r\n1\r\n' \
  >"$account/home1.dat"
for m in 0 2 3 4 5 6 7 8 9 10 11 12; do printf '0\r\n' >"$account/home$m.dat"; done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A fresh display for each way of asking (the resources are the server's),
# 1600x1200 unless a size is given.
start_display() {
  [ -n "$xvfb" ] && { kill $xvfb; wait $xvfb 2>/dev/null; }
  rm -f "$work/display"; mkfifo "$work/display"
  exec 3<>"$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 "${1:-1600x1200}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  read -r -t 20 number <&3 || skip "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$number
}

# Every wait below is for a condition, never for a time: on a loaded machine
# a window maps, paints and takes its keys late. A condition not met in a
# minute fails the test with what was awaited.
patience=600  # tenths of a second

# gone NAME: until no window of that name shows (a dialog closed).
gone() {
  local n=0
  while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    n=$((n + 1)); [ $n -gt $patience ] && { fail "'$1' never closed"; return 1; }
    sleep 0.1
  done
}

# settle OUT [LIKE]: a picture of the screen to OUT once it has stopped
# changing (three shots in a row alike). With LIKE, a picture that should
# equal it is taken again for up to ten seconds more until it does, so that
# a window still painting on a loaded machine is not taken for one drawn
# otherwise; the pictures are compared afterwards all the same.
settle() {
  local out=$1 like=${2:-} n=0 alike=0 matching=0
  xwd -root -silent >"$out"
  while [ $alike -lt 2 ]; do
    n=$((n + 1)); [ $n -gt $patience ] && { fail "$out never stopped changing"; return 0; }
    sleep 0.1
    xwd -root -silent >"$out.next"
    if cmp -s "$out" "$out.next"; then alike=$((alike + 1)); else alike=0; fi
    mv "$out.next" "$out"
  done
  [ -n "$like" ] && [ -f "$like" ] || return 0
  while ! cmp -s "$out" "$like" && [ $matching -lt 100 ]; do
    matching=$((matching + 1))
    sleep 0.1
    xwd -root -silent >"$out"
  done
}

# press WINDOW KEY: the key typed into the window (given the focus first).
press() {
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool key "$2"
}

# where WINDOW NAME OUT: the window's place and size, "NAME X Y W H", to OUT.
where() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$2 $X $Y $WIDTH $HEIGHT" >>"$3"
}

# [like=OTHER] shoot NAME [VAR=VALUE...]: the frame and each dialog, one
# picture each (each awaited as OTHER's, when given), the New Month
# dialog's size in $work/NAME/size, and every window's place in
# $work/NAME/places.
shoot() {
  local name=$1; shift
  local out=$work/$name ref=${like:+$work/$like}
  mkdir -p "$out"
  (cd "$account" && exec env "$@" QT_QPA_PLATFORM=xcb "$program" home.qfn >"$out/log" 2>&1) &
  local pid=$!
  local w
  w=$(xdotool search --sync --onlyvisible --name '^New Month$' | head -1)
  xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p' >"$out/size"
  where "$w" "New Month" "$out/places"
  settle "$out/newmonth.xwd" "${ref:+$ref/newmonth.xwd}"
  press "$w" Return
  gone '^New Month$'
  local dialog
  for dialog in "ctrl+e:Check Entry" "ctrl+h:Search Parameters" "ctrl+r:Reconcile"; do
    w=$(xdotool search --sync --onlyvisible --name '^Quillfen' | head -1)
    if [ "$dialog" = "ctrl+e:Check Entry" ]; then
      where "$w" "the frame" "$out/places"
      settle "$out/frame.xwd" "${ref:+$ref/frame.xwd}"
    fi
    press "$w" "${dialog%%:*}"
    w=$(xdotool search --sync --onlyvisible --name "^${dialog#*:}\$" | head -1)
    where "$w" "${dialog#*:}" "$out/places"
    settle "$out/${dialog#*:}.xwd" "${ref:+$ref/${dialog#*:}.xwd}"
    press "$w" Escape
    gone "^${dialog#*:}\$"
  done
  # The report, on an ending balance typed once the dialog shows.
  w=$(xdotool search --sync --onlyvisible --name '^Quillfen' | head -1)
  press "$w" ctrl+r
  w=$(xdotool search --sync --onlyvisible --name '^Reconcile$' | head -1)
  settle "$work/shown.xwd"
  press "$w" 2; xdotool key 5 0 Return
  w=$(xdotool search --sync --onlyvisible --name '^Reconciliation Report$' | head -1)
  where "$w" "Reconciliation Report" "$out/places"
  settle "$out/report.xwd" "${ref:+$ref/report.xwd}"
  press "$w" Return
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
}

same() {  # same A B: every picture of A equals B's
  local f
  for f in "$work/$1"/*.xwd; do
    cmp -s "$f" "$work/$2/$(basename "$f")" || fail "$1 and $2 differ in $(basename "$f" .xwd)"
  done
}

start_display
shoot plain
like=plain shoot scale_one QUILLFEN_SCALE=1
shoot toolkit QT_SCALE_FACTOR=1.5
like=toolkit shoot asked QUILLFEN_SCALE=150%
start_display
echo "Xft.dpi: 144" | xrdb -nocpp -merge
like=toolkit shoot desktop
like=toolkit shoot desktop_and_asked QUILLFEN_SCALE=1.5

same scale_one plain
same desktop toolkit
same asked toolkit
same desktop_and_asked toolkit
cmp -s "$work/plain/frame.xwd" "$work/toolkit/frame.xwd" && fail "1.5 draws the frame as at 96 dpi"
read -r w96 h96 < <(tr x ' ' <"$work/plain/size")
read -r w144 h144 < <(tr x ' ' <"$work/desktop/size")
awk -v a="$w96" -v b="$w144" -v c="$h96" -v d="$h144" \
  'BEGIN { exit !(b >= a * 1.5 - 1 && b <= a * 1.5 + 1 && d >= c * 1.5 - 1 && d <= c * 1.5 + 1) }' ||
  fail "New Month is ${w144}x${h144} at 144 dpi, ${w96}x${h96} at 96"
# on_screen NAME WIDTH HEIGHT: every window NAME shot lies inside the screen.
on_screen() {
  local what x y w h
  while read -r what; do
    read -r x y w h < <(echo "$what" | awk '{ print $(NF-3), $(NF-2), $(NF-1), $NF }')
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$2" ] && [ $((y + h)) -le "$3" ] ||
      fail "$1: ${what% * * * *} at ${x},${y} ${w}x${h} is not inside the ${2}x${3} screen"
  done <"$work/$1/places"
}

start_display 1024x768
shoot small_asked QUILLFEN_SCALE=2
start_display 1024x768
echo "Xft.dpi: 192" | xrdb -nocpp -merge
like=small_asked shoot small_desktop
on_screen small_asked 1024 768
on_screen small_desktop 1024 768
# content_on_screen NAME WIDTH: the frame's rightmost content inside the
# screen, at the scale New Month's size shows against 96 dpi's: the Memo
# column's right edge (the register at the frame's left edge) and the
# balance box's (the command ribbon one pixel left of it).
memo_right=$(sed -n 's/.*{"Memo", *[0-9]*, *\([0-9]*\),.*/\1/p' "$source_dir/register/register_line.h")
box_right=$(sed -n 's/.*RibbonBalanceBox = {[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p' "$source_dir/bars/ribbon.h")
[ -n "$memo_right" ] && [ -n "$box_right" ] || fail "the Memo column's or the balance box's place was not found"
content_on_screen() {
  local small x
  read -r small _ < <(tr x ' ' <"$work/$1/size")
  x=$(awk '$1 == "the" && $2 == "frame" { print $3 }' "$work/$1/places")
  awk -v s="$small" -v p="$w96" -v x="$x" -v memo="$memo_right" -v box="$box_right" -v w="$2" '
    BEGIN { f = s / p; m = x + f * memo; b = x + f * (box - 1)
            if (m > w) print "the Memo column ends at " m
            if (b > w) print "the balance box ends at " b }' >"$work/$1/outside"
  [ -s "$work/$1/outside" ] && fail "$1: $(tr '\n' ';' <"$work/$1/outside") past the ${2}-pixel screen"
}
content_on_screen small_asked 1024
content_on_screen small_desktop 1024
same small_desktop small_asked
[ -n "${QF_SCREENS_KEEP:-}" ] && cp -r "$work/small_asked" "$work/small_desktop" "$QF_SCREENS_KEEP/"

grep -q "QUILLFEN_SCALE" "$work"/*/log && fail "a valid QUILLFEN_SCALE was reported: $(cat "$work"/*/log)"
echo "$failures failures"
[ $failures -eq 0 ]
