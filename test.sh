#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test.
# QUARN_SANITIZE=1 ./test.sh does the same in a separate build (build-asan) with AddressSanitizer and UBSan.
# QUARN_SANITIZE=thread ./test.sh does the same in a separate build (build-tsan) with ThreadSanitizer (data
# races, lock-order inversions); CTest passes tools/tsan.supp through TSAN_OPTIONS. To run one test program of
# that tree by hand:
#   TSAN_OPTIONS="suppressions=$PWD/tools/tsan.supp second_deadlock_stack=1" build-tsan/tests/test_platform_ui
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build=build
opts=()
case "${QUARN_SANITIZE:-0}" in
    0 | "") ;;
    1)
        build=build-asan
        opts+=(-DQUARN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
        ;;
    thread)
        build=build-tsan
        opts+=(-DQUARN_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug)
        ;;
    *)
        echo "QUARN_SANITIZE=${QUARN_SANITIZE}: use 1 (AddressSanitizer and UBSan) or thread (ThreadSanitizer)" >&2
        exit 2
        ;;
esac
cmake -S . -B "$build" -G Ninja "${opts[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
