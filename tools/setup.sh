#!/usr/bin/env bash
# Installs what Quillfen needs on Debian 12, skipping what is already there.
# Uses sudo when not run as root.
#   tools/setup.sh run    what building and running the program needs (tools/run.sh)
#   tools/setup.sh test   that and what the tests, benchmarks and package checks need (tools/test.sh)
# Every apt step waits for the package manager's lock (another install, or
# a fresh machine's automatic updates) up to QF_APT_LOCK_WAIT seconds
# (default 600), and then gives up saying so.
set -euo pipefail

# Building and running the program and quillfen-cli.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6printsupport6 libgl-dev
  libfontconfig-dev  # the font configuration read while the toolkit starts
  fonts-dejavu-core
  libxcb1-dev  # the X server's resources read before the toolkit starts; the start-up benchmark's probe
  librsvg2-bin  # the icons, drawn at build time
  # quillfen-cli: statements (OFX, CSV) and its command line
  libofx-dev libcsv-dev libcli11-dev
  # printing: libcups's headers (the library is opened when the program first prints)
  libcups2-dev
  # Wayland: Qt's Wayland platform plugin
  qt6-wayland
)

# The tests, the benchmarks and the package checks.
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils xvfb xauth
  clang libclang-rt-14-dev
  # installing and packaging: the desktop's and Debian's checkers, the package test's display
  desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin man-db
  dpkg-dev fakeroot lintian xdotool
  debhelper devscripts  # the Debian source package (dpkg-buildpackage) and hardening-check
  # quillfen-cli: the journal tools its tests read exports with
  ledger hledger
  # file names compared by Unicode case folding: the data the table is checked against
  unicode-data
  # printing: for the tests a private scheduler with a PDF queue (cups-pdf,
  # which runs Ghostscript); the system's paper setting (/etc/papersize)
  cups cups-daemon cups-client cups-filters printer-driver-cups-pdf ghostscript libpaper1
  # Wayland: for the tests a compositor with a headless back end
  weston
  # the screen reader test: a private session bus and accessibility bus, read with pyatspi
  dbus dbus-daemon at-spi2-core python3-pyatspi
  # and the screen reader itself, whose debug log the speech test reads
  orca
  # the text scale test: the desktop's Xft.dpi (xrdb) and pictures of the screen (xwd)
  x11-xserver-utils x11-apps
  # an account kept on two machines: two Syncthing instances on 127.0.0.1
  syncthing
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
lock_wait=${QF_APT_LOCK_WAIT:-600}
# apt STEP...: one apt-get step. While another program holds the package
# manager's lock, it waits and tries again (apt-get waits for dpkg's lock
# itself, but gives up at once on the package lists' lock), up to lock_wait
# seconds in all; then it stops with a message that says why.
apt() {
  local deadline=$((SECONDS + lock_wait)) errors status
  errors=$(mktemp)
  while true; do
    status=0
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) "$@" 2>"$errors" || status=$?
    if [ $status -eq 0 ] || ! grep -q -e 'Could not get lock' -e 'Unable to acquire' -e 'Unable to lock' "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return $status
    fi
    if [ $SECONDS -ge $deadline ]; then
      cat "$errors" >&2
      rm -f "$errors"
      echo "setup: gave up after waiting $lock_wait seconds for the package manager's lock, which another" \
        "program holds (above: which one; at first boot, often the automatic updates). Run this again once" \
        "it has finished; QF_APT_LOCK_WAIT=SECONDS sets how long to wait." >&2
      return $status
    fi
    [ -n "${announced:-}" ] || echo "setup: another program holds the package manager's lock; waiting for it (up to $lock_wait s)" >&2
    announced=1
    sleep 5
  done
}
echo "Installing: ${missing[*]}"
apt update -qq
apt install -y -qq --no-install-recommends "${missing[@]}"
