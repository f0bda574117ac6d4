#!/usr/bin/env bash
# Installs what building and running Quillfen needs (no test tools), builds
# the program and quillfen-cli in build/ (no tests, no benchmarks) and
# starts the program with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh run
bash tools/build.sh build -DQF_BUILD_TESTS=OFF -DQF_BUILD_BENCH=OFF -- quillfen quillfen-cli
exec ./build/quillfen "$@"
