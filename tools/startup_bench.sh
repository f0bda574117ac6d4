#!/usr/bin/env bash
# Start-up of Quillfen against a bare Qt main window (a menu bar and one
# line of text in the program's font) of the same build, under
# Xvfb: tools/startup_bench.sh [BUILD_DIR] [ROUNDS]
# Starts both programs by turns (ROUNDS each, default 15), each from exec to
# its first mapped window, and its peak resident memory from the kernel's
# accounting; prints the medians of both and their ratio and difference.
# The last line is "startup: time_ratio=R rss_extra_mb=M" for tools/bench.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
rounds=${2:-15}
probe=$build/bench/startup_probe
for f in "$probe" "$build/bench/bare_window" "$build/quillfen"; do
  [ -x "$f" ] || { echo "startup_bench: $f is missing; build $build first" >&2; exit 1; }
done
build=$(cd "$build" && pwd)
probe=$build/bench/startup_probe
command -v Xvfb >/dev/null || { echo "startup_bench: Xvfb is missing (tools/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
# A display of our own: Xvfb picks a free number and says it once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=$(tr -d '\n' <"$work/display")
[ -n "$display" ] || { echo "startup_bench: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$display" XDG_RUNTIME_DIR="$work/runtime" QUILLFEN_PROFILE="$work/win.ini"
unset QT_QPA_PLATFORM

run() {  # run NAME PROGRAM: one start, appended to $work/NAME (a start the display missed is tried again)
  local line
  for _ in 1 2 3; do
    if line=$(cd "$work" && "$probe" "$2"); then
      echo "$line" | sed -E 's/map_ms=([0-9.]+) peak_rss_kb=([0-9]+)/\1 \2/' >>"$work/$1"
      return
    fi
    sleep 0.3
  done
  echo "startup_bench: $2 did not start on $DISPLAY" >&2
  exit 1
}
run bare "$build/bench/bare_window"  # warm the caches once, not counted
: >"$work/bare"
for _ in $(seq "$rounds"); do
  run bare "$build/bench/bare_window"
  run quillfen "$build/quillfen"
done

median() {  # median COLUMN FILE
  cut -d' ' -f"$1" "$2" | sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'
}
bare_ms=$(median 1 "$work/bare"); bare_kb=$(median 2 "$work/bare")
qf_ms=$(median 1 "$work/quillfen"); qf_kb=$(median 2 "$work/quillfen")
awk -v bm="$bare_ms" -v bk="$bare_kb" -v qm="$qf_ms" -v qk="$qf_kb" -v n="$rounds" 'BEGIN {
  printf "start-up to a mapped window, medians of %d runs each under Xvfb:\n", n
  printf "  bare main window %6.1f ms  %6.1f MB peak RSS\n", bm, bk / 1024
  printf "  Quillfen        %7.1f ms  %6.1f MB peak RSS\n", qm, qk / 1024
  printf "  time ratio %.2f (goal at most 1.1), RSS %+.1f MB (goal under +5)\n", qm / bm, (qk - bk) / 1024
  printf "startup: time_ratio=%.2f rss_extra_mb=%.1f\n", qm / bm, (qk - bk) / 1024
}'
