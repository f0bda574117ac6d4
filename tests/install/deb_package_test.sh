#!/usr/bin/env bash
# Builds the Debian package as Debian does, from a copy of the source tree:
# the source package (dpkg-source) and the binary package (dpkg-buildpackage
# -us -uc -b, with the distribution's flags); checks both with lintian
# --pedantic, the control fields, and that the package holds the files the
# install rules give. Then installs it with dpkg into a throwaway root of
# its own (its own package database: the machine's is never touched), runs
# the installed program there: the command line without a display, and an
# account path on a virtual X display, where the account's month opens in
# the register and Exit ends the program normally; and purges it, which
# leaves nothing behind.
# Usage: deb_package_test.sh CMAKE BUILD_DIR SOURCE_DIR VERSION
cmake_command=$1 build=$2 source=$3 version=$4
. "$(dirname "$0")/checks.sh"

arch=$(dpkg --print-architecture)
deb=$scratch/quillfen_${version}_$arch.deb
dsc=$scratch/quillfen_$version.dsc
# The source as it stands (committed or not), without build trees.
mkdir "$scratch/quillfen-$version"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar -c --null -T - -f -) | tar -x -C "$scratch/quillfen-$version"
else
  tar -c -C "$source" --exclude='./build*' --exclude=./.git . | tar -x -C "$scratch/quillfen-$version"
fi
if ! out=$(cd "$scratch" && dpkg-source -b "quillfen-$version" 2>&1) || [ ! -f "$dsc" ]; then
  fail "dpkg-source -b" "$out"
  exit 1
fi
ok "dpkg-source -b made ${dsc##*/}"
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
if ! out=$(cd "$scratch/quillfen-$version" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b 2>&1) || [ ! -f "$deb" ]; then
  fail "dpkg-buildpackage -us -uc -b" "$(printf '%s\n' "$out" | tail -n 40)"
  exit 1
fi
ok "dpkg-buildpackage -us -uc -b made ${deb##*/}"

# lintian, pedantic, on the source and the binary package: nothing at all
# to report (what it reports is printed).
tags=$(lintian --pedantic --display-info --tag-display-limit 0 "$dsc" "$deb" 2>&1 | grep -v 'running with root privileges')
printf '%s\n' "${tags:-(nothing)}" | sed 's/^/     lintian: /'
same "lintian --pedantic reports nothing on the source and the package" "" "$tags"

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

# The package holds exactly what the install rules install under /usr, as
# Debian keeps documents: compressed, and the licence the system's own; and
# lintian's notes on the package (debian/quillfen.lintian-overrides).
DESTDIR=$scratch/installed "$cmake_command" --install "$build" --prefix /usr >/dev/null
expected=$( (cd "$scratch/installed" && find . -type f; echo ./usr/share/lintian/overrides/quillfen) |
  sed -e '\#/doc/quillfen/LICENSE$#d' -e 's#/doc/quillfen/README.md$#&.gz#' | sort)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
same "the package's files are the installed files" "$expected" "$actual"

# Installed with dpkg into a root of its own, with an empty package
# database (so the dependencies, which the machine has, are not there).
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
rootdpkg=(dpkg --root="$root" --log="$scratch/dpkg.log" --force-depends --force-not-root --force-script-chrootless)
check "dpkg -i installs the package" "${rootdpkg[@]}" -i "$deb"
same "dpkg knows it installed" "install ok installed" "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' quillfen 2>&1)"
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
"${session[@]}" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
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

# Purged, the package leaves no file and no folder of its own behind.
check "dpkg --purge removes the package" "${rootdpkg[@]}" --purge quillfen
same "dpkg forgot it" "" "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' quillfen 2>/dev/null | grep installed)"
same "nothing of it is left under /usr" "" "$(find "$root/usr" -mindepth 1 ! -type d 2>/dev/null)"
