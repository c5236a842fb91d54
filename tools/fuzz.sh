#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (every library instrumented: coverage, ASan, UBSan) and runs
# them. See docs/fuzzing.md.
#
#   tools/fuzz.sh [TARGET|all] [RUNS] [JOBS] [-- libFuzzer options...]
#
# TARGET  a target name (fuzz_gfb_reader, ...) or "all" (the default); "list" prints the names.
# RUNS    inputs to run per target, all jobs together (default 1000000).
# JOBS    fuzzing processes per target (libFuzzer's fork mode; default 1; keep it low on a shared machine).
#
# Environment: QUARN_FUZZ_BUILD (build folder, default build-fuzz), QUARN_FUZZ_BUILD_JOBS (compile jobs,
# default CMAKE_BUILD_PARALLEL_LEVEL, else 3), QUARN_FUZZ_NICE (the fuzzers' niceness, default 10: the machine
# is shared). Each target keeps its corpus in <build>/corpus/<target> (seeded with generated valid inputs and
# the kept hostile files on the first run) and writes crashes, leaks and time-outs to <build>/findings/<target>/
# without stopping. The script ends with a table of the inputs run, the time, the rate and the findings per
# target, and fails when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
runs=${2:-1000000}
jobs=${3:-1}
shift $(($# < 3 ? $# : 3))
if [[ "${1:-}" == "--" ]]; then
    shift
fi
extra=("$@")

build=${QUARN_FUZZ_BUILD:-build-fuzz}
# Every target tests/fuzz/CMakeLists.txt declares, in its order: a new target is in "all" and "list" at once.
mapfile -t all_targets < <(sed -n 's/^quarn_fuzz_target(\(fuzz_[a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
if ((${#all_targets[@]} == 0)); then
    echo "no fuzz targets found in tests/fuzz/CMakeLists.txt" >&2
    exit 2
fi

if [[ "$target" == list ]]; then
    printf '%s\n' "${all_targets[@]}"
    exit 0
fi
if [[ "$target" == all ]]; then
    targets=("${all_targets[@]}")
elif [[ " ${all_targets[*]} " == *" $target "* ]]; then
    targets=("$target")
else
    echo "unknown target $target; tools/fuzz.sh list names them" >&2
    exit 2
fi

# The project's own packages, and clang with libFuzzer for this build.
tools/install-deps.sh
if ! command -v clang++ >/dev/null; then
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang
fi

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DQUARN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUARN_WERROR=OFF -DQUARN_BENCHMARKS=OFF
fi
cmake --build "$build" --target "${targets[@]}" -j "${QUARN_FUZZ_BUILD_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-3}}"

# Options of one target: the project files are larger than libFuzzer's guess.
target_options() {
    case "$1" in
        fuzz_gfb_reader | fuzz_gfb_deep) echo "-max_len=65536" ;;
        fuzz_cli_reader | fuzz_lad_deep | fuzz_cli_deep) echo "-max_len=131072" ;;
        fuzz_resource_pack) echo "-max_len=16384" ;;
        *) echo "" ;;
    esac
}

# A report of undefined behaviour comes with its stack, like the address sanitizer's.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

summary=()
failed=0
for t in "${targets[@]}"; do
    exe="$PWD/$build/tests/$t"
    corpus="$PWD/$build/corpus/$t"
    findings="$PWD/$build/findings/$t"
    log="$PWD/$build/fuzz-logs/$t.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    # Fork mode: JOBS child processes share the work and the corpus, and a finding does not end the run, so
    # one run reports every fault it meets. The target writes its seeds into an empty corpus folder itself.
    echo "== $t: $runs inputs in $jobs process(es); log: $log"
    status=0
    started=$SECONDS
    nice -n "${QUARN_FUZZ_NICE:-10}" "$exe" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -runs="$runs" -timeout=30 -artifact_prefix="$findings/" $(target_options "$t") "${extra[@]}" "$corpus" \
        >"$log" 2>&1 || status=$?
    seconds=$((SECONDS - started))
    grep -E '^#[0-9]+: cov' "$log" | tail -1 || true
    done_runs=$(sed -n 's/^INFO: fuzzed for \([0-9]*\) iterations.*/\1/p' "$log" | tail -1)
    if [[ -z "$done_runs" ]]; then
        # The last status line of the run: "#<inputs>: cov: ..." (fork mode) or "#<inputs> ... exec/s".
        done_runs=$(sed -n 's/^#\([0-9]*\)[: ].*/\1/p' "$log" | tail -1)
    fi
    rate="?"
    if [[ -n "$done_runs" ]] && ((seconds > 0)); then
        rate=$((done_runs / seconds))
    fi
    found=$(find "$findings" -type f | wc -l)
    summary+=("$(printf '%-22s %12s runs  %7d s  %7s/s  %3d finding(s)  exit %d' "$t" "${done_runs:-?}" "$seconds" \
        "$rate" "$found" "$status")")
    if ((status != 0 || found > 0)); then
        failed=1
    fi
done

echo
printf '%s\n' "${summary[@]}"
echo "Findings: $PWD/$build/findings/<target>/ (replay one: $build/tests/<target> <file>)"
exit "$failed"
