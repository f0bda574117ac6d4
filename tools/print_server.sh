#!/usr/bin/env bash
# A private CUPS scheduler for the tests, with no network:
#   tools/print_server.sh start DIR   start it; prints CUPS_SERVER=DIR/cups.sock
#   tools/print_server.sh stop DIR    stop it and remove DIR
# The scheduler keeps its configuration, spool, cache, state and logs under
# DIR and listens only on the socket DIR/cups.sock. It has one queue,
# QuillfenPDF, a PDF-writing printer (printer-driver-cups-pdf) and the
# default. cups-pdf reads /etc/cups/cups-pdf.conf and writes each job to
# the job owner's ~/PDF. The scheduler's filters run as user lp, so DIR and
# the folders above it must be open to lp (under a folder only its owner
# may enter every job prints zero pages): pick DIR under /tmp.
#
# Exit status: 0 when the scheduler runs with its queue; 77 when it cannot
# start here (not installed, not root), with the reason on standard error.
set -uo pipefail

queue=QuillfenPDF
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd

unavailable() { echo "print server unavailable: $*" >&2; exit 77; }

start() {
  local dir=$1
  command -v cupsd >/dev/null 2>&1 || PATH=$PATH:/usr/sbin
  command -v cupsd >/dev/null 2>&1 || unavailable "cupsd is not installed (Debian package cups-daemon)"
  command -v lpadmin >/dev/null 2>&1 || unavailable "lpadmin is not installed (Debian package cups-client)"
  [ -x /usr/lib/cups/backend/cups-pdf ] && [ -r "$ppd" ] ||
    unavailable "cups-pdf is not installed (Debian package printer-driver-cups-pdf)"
  [ "$(id -u)" -eq 0 ] || unavailable "the cups-pdf backend runs only under a scheduler started as root"
  stop "$dir" 2>/dev/null
  mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log} || exit 1
  chmod 0755 "$dir" "$dir/etc" "$dir/cache" "$dir/state" "$dir/log"
  cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel info
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
JobRetryLimit 0
MaxJobs 100
PreserveJobHistory Yes
DirtyCleanInterval 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
CONF
  cupsd -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 ||
    unavailable "cupsd did not start: $(cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null)"
  local tries=0
  until [ -S "$dir/cups.sock" ] && lpstat -h "$dir/cups.sock" -r >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then
      unavailable "cupsd did not answer on $dir/cups.sock: $(tail -n 5 "$dir/log/error_log" 2>/dev/null)"
    fi
    sleep 0.1
  done
  lpadmin -h "$dir/cups.sock" -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o printer-error-policy=abort-job || exit 1
  lpadmin -h "$dir/cups.sock" -d "$queue" || exit 1
  echo "CUPS_SERVER=$dir/cups.sock"
}

stop() {
  local dir=$1
  if [ -f "$dir/state/cupsd.pid" ]; then
    local pid
    pid=$(cat "$dir/state/cupsd.pid")
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
  fi
  case "$dir" in /tmp/?*) rm -rf "$dir" ;; esac
}

case "${1:-}" in
  start) [ $# -eq 2 ] || exit 2; start "$2" ;;
  stop) [ $# -eq 2 ] || exit 2; stop "$2" ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
