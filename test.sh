#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test.
# QUARN_SANITIZE=1 ./test.sh does the same in a separate build (build-asan) with AddressSanitizer and UBSan.
# QUARN_SANITIZE=thread ./test.sh does the same in a separate build (build-tsan) with ThreadSanitizer (data
# races, lock-order inversions); CTest passes tools/tsan.supp through TSAN_OPTIONS. To run one test program of
# that tree by hand:
#   TSAN_OPTIONS="suppressions=$PWD/tools/tsan.supp second_deadlock_stack=1" build-tsan/tests/test_platform_ui
# A build tree test.sh configures for the first time (a clean clone, as CI has it) is the lean CI build
# (QUARN_CI_BUILD in cmake/Quarn.cmake: no debug information, precompiled headers, unity batches); a tree
# configured before keeps its choice. QUARN_CI_BUILD=0 or 1 decides it either way.
# After the tests, the normal build runs the speed benchmarks in a short mode and prints their figures beside
# their goals (tools/bench-report.sh, docs/benchmarks.md; about a minute): a figure over its goal fails nothing, a
# benchmark that crashes or reports no figure fails the run. QUARN_BENCH=0 leaves them out.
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
if [[ -n ${QUARN_CI_BUILD:-} ]]; then
    opts+=(-DQUARN_CI_BUILD="$QUARN_CI_BUILD")
elif [[ ! -f $build/CMakeCache.txt ]]; then
    opts+=(-DQUARN_CI_BUILD=ON)
fi
cmake -S . -B "$build" -G Ninja "${opts[@]}"
cmake --build "$build"
# Twice as many test programs as cores: the longest programs spend most of their time waiting on the relay
# emulator's late replies and the virtual clock's timers (test_lad_view_sim: 120 s wall for 33 s of CPU), so on
# two cores twice the programs keep both cores busy where one each left them idle (docs/build-times.md).
ctest --test-dir "$build" --output-on-failure -j "$(($(nproc) * 2))"
if [[ $build == build && ${QUARN_BENCH:-1} != 0 ]]; then
    tools/bench-report.sh "$build"
fi
