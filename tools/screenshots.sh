#!/usr/bin/env bash
# Makes the manual's pictures of Import Statement in docs/ from a build:
# the tests draw them on Qt's offscreen platform with the program's font.
# Usage: tools/screenshots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
QT_QPA_PLATFORM=offscreen QF_SCREENSHOT_DIR=$here/docs \
  "$build/tests/test_statement" --gtest_filter='ImportStatement.ThePicturesOfTheManual'
