#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test.
# QUARN_SANITIZE=1 ./test.sh does the same in a separate build with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build=build
opts=()
if [[ "${QUARN_SANITIZE:-0}" == 1 ]]; then
    build=build-asan
    opts+=(-DQUARN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S . -B "$build" -G Ninja "${opts[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
