#!/usr/bin/env bash
# The programs carry Debian's hardening, as hardening-check (devscripts)
# reads it from the binaries: PIE, the stack protector, fortified calls,
# RELRO, immediate binding, stack clash protection, control-flow protection.
# Usage: hardening_test.sh CXX PROGRAM...
#
# Control-flow protection: the linker marks a program IBT and SHSTK only
# when every object it links is marked, and the C library's start files of
# Debian 12 are not. Where they are not, the mark cannot be there, and the
# check is that the program's own code is built for it: a function that may
# be reached by an indirect branch begins with endbr64 (what -fcf-protection
# emits).
cxx=$1
shift
. "$(dirname "$0")/checks.sh"

command -v hardening-check >/dev/null || { fail "hardening-check is installed (Debian package devscripts)"; exit 1; }
options=()
start_files=$("$cxx" -print-file-name=Scrt1.o)
if [ "$(uname -m)" == x86_64 ] && ! readelf -n "$start_files" 2>/dev/null | grep -q 'x86 feature: IBT'; then
  options+=(--nocfprotection)
  echo "     $start_files is not marked for IBT: control-flow protection is checked in the code"
fi
for program in "$@"; do
  name=${program##*/}
  if out=$(hardening-check "${options[@]}" "$program" 2>&1); then ok "hardening-check $name"; else fail "hardening-check $name" "$out"; fi
  printf '%s\n' "$out" | sed -n '2,$s/^/     /p'
  if [ ${#options[@]} -gt 0 ]; then
    # A function the compiler may be asked to branch to begins with endbr64;
    # main is one (the C library calls it through a pointer).
    first=$(objdump -d -j .text --no-show-raw-insn "$program" | awk '/^[0-9a-f]+ <main>:$/ {getline; print $2; exit}')
    same "$name: main begins with endbr64" endbr64 "$first"
  fi
done
