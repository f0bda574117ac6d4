#!/usr/bin/env bash
# Runs the screen reader test: a virtual X display, a private session bus
# with its own accessibility bus, and the program read over AT-SPI there.
# With "orca", the screen reader itself runs on that bus too, its speech
# sent to a silent server and its utterances read from its debug log.
# Usage: run.sh QUILLFEN_BINARY [orca]. Exits 77 (skipped) when a part
# cannot start.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
mode=${2:-}
test_script=$here/screen_reader_test.py
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3

skip() { echo "SKIPPED: $*"; exit 77; }
[ -x "$launcher" ] || skip "no $launcher (Debian package at-spi2-core)"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (Debian package dbus)"
command -v Xvfb >/dev/null || skip "no Xvfb (Debian package xvfb)"
command -v xdotool >/dev/null || skip "no xdotool (Debian package xdotool)"
"$python" -c 'import pyatspi' 2>/dev/null || skip "no pyatspi (Debian package python3-pyatspi)"
if [ "$mode" = orca ]; then
  command -v orca >/dev/null || skip "no orca (Debian package orca)"
  test_script=$here/orca_speech_test.py
fi

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data HOME=$work

# The display: Xvfb picks a free number and writes it to the pipe.
mkfifo "$work/display"
exec 3<>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 number <&3 || skip "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$number

# Orca's settings: speech to the silent server, no braille, no sounds.
mkdir -p "$work/orca"
cat >"$work/orca/user-settings.conf" <<'EOF'
{"general": {"speechServerFactory": "silent_speech", "enableSpeech": true, "enableBraille": false,
             "enableSound": false},
 "profiles": {"default": {"profile": ["Default", "default"], "speechServerFactory": "silent_speech",
                          "enableSpeech": true, "enableBraille": false, "enableSound": false}},
 "keybindings": {}, "pronunciations": {}}
EOF

# Orca on the bus, waited for until it has spoken its start-up; exits 77
# with its output when it does not come up.
start_orca() {
  for _ in $(seq 300); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
  done
  PYTHONPATH=$here /usr/bin/python3 "$here/orca_here.py" -u "$work/orca" --debug-file "$work/orca.log" >"$work/orca.out" 2>&1 &
  orca_pid=$!
  # Waited for up to a minute: a loaded machine starts it slowly.
  for _ in $(seq 300); do
    grep -q "SPEECH OUTPUT" "$work/orca.log" 2>/dev/null && return 0
    kill -0 $orca_pid 2>/dev/null || break
    sleep 0.2
  done
  echo "SKIPPED: Orca did not start: $(tail -5 "$work/orca.out")"
  kill $orca_pid 2>/dev/null
  exit 77
}
export -f start_orca
export here work

dbus-run-session -- bash -c '
  "$1" --launch-immediately >"$2/bus.log" 2>&1 &
  launcher=$!
  orca_pid=
  if [ "$6" = orca ]; then start_orca || exit $?; fi
  "$3" "$4" "$5" "$2" "$2/orca.log"
  status=$?
  [ -n "$orca_pid" ] && kill $orca_pid 2>/dev/null
  kill $launcher 2>/dev/null
  exit $status' bash "$launcher" "$work" "$python" "$test_script" "$program" "$mode"
