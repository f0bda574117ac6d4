#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it as Debian would: its
# control fields, lintian, the same files as the install rules give; then
# unpacks it into a throwaway root and runs the program from there: the
# command line without a display, and an account path on a virtual X
# display, where the account's month opens in the register and Exit ends
# the program normally.
# Usage: deb_package_test.sh CMAKE CPACK BUILD_DIR SOURCE_DIR VERSION
cmake_command=$1 cpack_command=$2 build=$3 version=$5
. "$(dirname "$0")/checks.sh"

arch=$(dpkg --print-architecture)
deb=$scratch/out/quillfen_${version}_$arch.deb
if ! out=$("$cpack_command" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" 2>&1) || [ ! -f "$deb" ]; then
  fail "cpack -G DEB" "$out"
  exit 1
fi
ok "cpack -G DEB made ${deb##*/}"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
same "Package" quillfen "$(field Package)"
same "Version is the project's" "$version" "$(field Version)"
same "Section" misc "$(field Section)"
depends=$(field Depends)
for needed in fonts-dejavu-core libqt6widgets6 libcups2 libc6; do
  case ", $depends," in
    *", $needed "* | *", $needed,"*) ok "Depends names $needed" ;;
    *) fail "Depends names $needed" "Depends: $depends" ;;
  esac
done
same "Recommends Qt's Wayland platform plugin" qt6-wayland "$(field Recommends)"
check "no maintainer scripts" test -z "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v -e '^\./$' -e '^\./control$' -e '^\./md5sums$')"

# lintian: no error and no warning; the remaining notes are printed.
tags=$(lintian --display-info --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges')
printf '%s\n' "${tags:-(nothing)}" | sed 's/^/     lintian: /'
problems=$(printf '%s\n' "$tags" | grep -E '^(E|W): ' || true)
same "lintian reports no error or warning" "" "$problems"

# The package holds exactly what the install rules install under /usr.
DESTDIR=$scratch/installed "$cmake_command" --install "$build" --prefix /usr >/dev/null
expected=$(cd "$scratch/installed" && find . -type f | sort)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
same "the package's files are the installed files" "$expected" "$actual"

# The unpacked program.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/quillfen
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
same "--version without a display" "Quillfen $version" "$("${nodisplay[@]}" "$program" --version)"
"${nodisplay[@]}" "$program" --help >"$scratch/help" 2>&1
same "--help exits 0" 0 $?
check "--help shows the usage" grep -q '^Usage: quillfen \[ACCOUNT.QFN | STATEMENT\]$' "$scratch/help"
"${nodisplay[@]}" "$program" --no-such-option >"$scratch/stdout" 2>"$scratch/stderr"
same "a wrong option exits 2" 2 $?
same "a wrong option prints nothing on standard output" "" "$(cat "$scratch/stdout")"
check "a wrong option prints the usage line on standard error" grep -q '^Usage: quillfen ' "$scratch/stderr"

# An account to open: HOME.QFN and its January, in a directory whose name
# has capitals (the file dialog's path is in lower case; the files are
# found all the same).
account=$scratch/Checks
mkdir -p "$account" "$scratch/run" "$scratch/home"
chmod 700 "$scratch/run"
printf 'Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n25000\r\n' >"$account/HOME.QFN"
printf '1\r\n0101\r\n1/2/92\r\nACME Hardware\r\n12.50\r\nnails\r\n0\r\n' >"$account/HOME1.DAT"
session=(env HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/home/.config")

# On the offscreen platform the program starts with the path and waits in
# the New Month dialog: still running after a few seconds.
"${session[@]}" QT_QPA_PLATFORM=offscreen timeout 4 "$program" "$account/HOME.QFN" >/dev/null 2>&1
same "offscreen with an account path: still running when stopped" 124 $?

# On a virtual X display: the New Month dialog comes up; Enter takes its
# default month, January; the frame's caption then shows the register's
# title, the month file's path; Ctrl+X (Exit) ends the program with 0.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
cleanups+=("kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null")
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
display=:$(head -n 1 "$scratch/display")
x=(env DISPLAY="$display")
# A sanitizer build's leak check leaves out the D-Bus library's own, which
# the toolkit's X platform loads.
echo "leak:libdbus-1.so" >"$scratch/lsan.supp"
"${session[@]}" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$scratch/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$program" "$account/HOME.QFN" >"$scratch/xcb" 2>&1 &
app=$!
cleanups+=("kill $app 2>/dev/null; wait $app 2>/dev/null")
# press KEY WINDOW TEST...: sends the key to the window until the test holds
# (a key that comes before the window takes input is lost); false after 10 s.
press() {
  local key=$1 window=$2
  shift 2
  for _ in $(seq 20); do
    "${x[@]}" xdotool key --window "$window" "$key" 2>/dev/null
    for _ in $(seq 5); do "$@" && return 0; sleep 0.1; done
  done
  return 1
}
caption_is() { [ "$("${x[@]}" xdotool getwindowname "$1" 2>/dev/null)" == "$2" ]; }
ended() { ! kill -0 "$app" 2>/dev/null; }

dialog=$("${x[@]}" timeout 20 xdotool search --sync --onlyvisible --name '^New Month$' | head -n 1)
frame=$("${x[@]}" timeout 20 xdotool search --sync --name '^Quillfen - \[' | head -n 1)
if [ -n "$dialog" ] && [ -n "$frame" ]; then
  ok "the account file was read and New Month asks for the month"
else
  fail "the account file was read and New Month asks for the month" "$(cat "$scratch/xcb")"
fi
caption="Quillfen - [${account,,}/home1.dat]"
press Return "$dialog" caption_is "$frame" "$caption"
same "the register is titled with the month file" "$caption" "$("${x[@]}" xdotool getwindowname "$frame" 2>/dev/null)"
press ctrl+x "$frame" ended
status=running
if ended; then wait "$app"; status=$?; fi
same "Exit ends the program with 0" 0 "$status"
same "nothing printed while it ran" "" "$(cat "$scratch/xcb")"
