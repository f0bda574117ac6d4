# Helpers of the install and package tests (sourced): named checks that
# count, a private scratch directory removed at the end, and readers of
# the files under test. Every check prints one "ok" or "FAIL" line.

set -uo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillfen-install-test.XXXXXX")
checks_failed=0
checks_passed=0
cleanups=()

finish() {
  local code=$?
  for c in "${cleanups[@]}"; do eval "$c"; done
  rm -rf "$scratch"
  echo "$checks_passed passed, $checks_failed failed"
  if [ "$checks_failed" -ne 0 ] || [ "$code" -ne 0 ]; then exit 1; fi
  exit 0
}
trap finish EXIT

ok() { checks_passed=$((checks_passed + 1)); echo "ok   $1"; }
fail() {
  checks_failed=$((checks_failed + 1))
  echo "FAIL $1"
  shift
  [ $# -gt 0 ] && printf '     %s\n' "$@"
  return 0
}

# check NAME COMMAND...: the command must succeed; its output is shown on failure.
check() {
  local name=$1 out
  shift
  if out=$("$@" 2>&1); then ok "$name"; else fail "$name" "$out"; fi
}

# quiet NAME COMMAND...: the command must succeed and print nothing at all.
quiet() {
  local name=$1 out
  shift
  if out=$("$@" 2>&1) && [ -z "$out" ]; then ok "$name"; else fail "$name" "$out"; fi
}

# same NAME EXPECTED ACTUAL
same() {
  if [ "$2" == "$3" ]; then ok "$1"; else fail "$1" "expected: $2" "actual:   $3"; fi
}

# Width and height of a PNG file from its header ("W H"), or "" for a file
# that is not a PNG.
png_size() {
  local magic
  magic=$(od -An -tx1 -N8 "$1" 2>/dev/null | tr -d ' \n')
  [ "$magic" == "89504e470d0a1a0a" ] || return 0
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
  echo "$w $h"
}

# The value of one key of a desktop entry's main group.
desktop_value() {
  sed -n '/^\[Desktop Entry\]/,/^\[/p' "$1" | sed -n "s/^$2=//p" | head -n 1
}
