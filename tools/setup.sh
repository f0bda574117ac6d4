#!/usr/bin/env bash
# Installs what building, running and testing Quillfen needs on Debian 12,
# skipping what is already there. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6printsupport6 libgl-dev
  libfontconfig-dev  # the font configuration read while the toolkit starts
  fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils xvfb xauth
  clang libclang-rt-14-dev
  libxcb1-dev  # the start-up benchmark's probe watches the display for the first mapped window
  # installing and packaging: the icons, the desktop's and Debian's checkers, the package test's display
  librsvg2-bin desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin man-db
  dpkg-dev fakeroot lintian xdotool
  # quillfen-cli: statements (OFX, CSV), its command line, and the journal tools its tests read exports with
  libofx-dev libcsv-dev libcli11-dev ledger hledger
  # file names compared by Unicode case folding: the data the table is checked against
  unicode-data
  # printing: libcups for the print server's queues; for the tests a private
  # scheduler with a PDF queue (cups-pdf, which runs Ghostscript); the
  # system's paper setting (/etc/papersize)
  libcups2-dev cups cups-daemon cups-client cups-filters printer-driver-cups-pdf ghostscript libpaper1
  # Wayland: Qt's Wayland platform plugin, and for the tests a compositor with a headless back end
  qt6-wayland weston
  # the screen reader test: a private session bus and accessibility bus, read with pyatspi
  dbus dbus-daemon at-spi2-core python3-pyatspi
  # and the screen reader itself, whose debug log the speech test reads
  orca
  # the text scale test: the desktop's Xft.dpi (xrdb) and pictures of the screen (xwd)
  x11-xserver-utils x11-apps
  # an account kept on two machines: two Syncthing instances on 127.0.0.1
  syncthing
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
