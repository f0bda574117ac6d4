#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
# Tests run on Qt's offscreen platform; no display is needed.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh test || exit 1
export QT_QPA_PLATFORM=offscreen
status=0
run_suite() {
  local dir=$1; shift
  echo "== build $dir"
  bash tools/build.sh "$dir" "$@" || { echo "build $dir failed"; status=1; return; }
  echo "== tests $dir"
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)" --timeout 300) || status=1
}
run_suite build -DQF_BUILD_TESTS=ON -DQF_BUILD_BENCH=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan -DQF_SANITIZE=ON -DQF_BUILD_TESTS=ON -DQF_BUILD_BENCH=OFF
if [ $status -eq 0 ]; then echo "All test suites passed."; else echo "Some tests FAILED."; fi
exit $status
