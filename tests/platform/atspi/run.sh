#!/usr/bin/env bash
# Runs the screen reader test: a virtual X display, a private session bus
# with its own accessibility bus, and the program read over AT-SPI there.
# Usage: run.sh QUILLFEN_BINARY. Exits 77 (skipped) when a part cannot start.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3

skip() { echo "SKIPPED: $*"; exit 77; }
[ -x "$launcher" ] || skip "no $launcher (Debian package at-spi2-core)"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (Debian package dbus)"
command -v Xvfb >/dev/null || skip "no Xvfb (Debian package xvfb)"
command -v xdotool >/dev/null || skip "no xdotool (Debian package xdotool)"
"$python" -c 'import pyatspi' 2>/dev/null || skip "no pyatspi (Debian package python3-pyatspi)"

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work

# The display: Xvfb picks a free number and writes it to the pipe.
mkfifo "$work/display"
exec 3<>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 number <&3 || skip "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$number

dbus-run-session -- bash -c '
  "$1" --launch-immediately >"$2/bus.log" 2>&1 &
  launcher=$!
  "$3" "$4" "$5" "$2"
  status=$?
  kill $launcher 2>/dev/null
  exit $status' bash "$launcher" "$work" "$python" "$here/screen_reader_test.py" "$program"
