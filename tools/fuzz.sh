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
# default 4). Each target keeps its corpus in <build>/corpus/<target> (seeded with generated valid inputs on
# the first run) and writes crashes, leaks and time-outs to <build>/findings/<target>/ without stopping. The
# script ends with a table of the inputs run and the findings per target, and fails when a target found
# something.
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
all_targets=(fuzz_gfb_reader fuzz_cli_reader fuzz_model_files fuzz_profile_store fuzz_link_settings fuzz_relay_reply
    fuzz_handover fuzz_resource_pack fuzz_lad_deep)

if [[ "$target" == list ]]; then
    printf '%s\n' "${all_targets[@]}"
    exit 0
fi
if [[ "$target" == all ]]; then
    targets=("${all_targets[@]}")
else
    targets=("$target")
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
cmake --build "$build" --target "${targets[@]}" -j "${QUARN_FUZZ_BUILD_JOBS:-4}"

# Options of one target: the project files are larger than libFuzzer's guess.
target_options() {
    case "$1" in
        fuzz_gfb_reader) echo "-max_len=65536" ;;
        fuzz_cli_reader | fuzz_lad_deep) echo "-max_len=131072" ;;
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
    "$exe" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -runs="$runs" -timeout=30 \
        -artifact_prefix="$findings/" $(target_options "$t") "${extra[@]}" "$corpus" >"$log" 2>&1 || status=$?
    grep -E '^#[0-9]+: cov' "$log" | tail -1 || true
    done_runs=$(sed -n 's/^INFO: fuzzed for \([0-9]*\) iterations.*/\1/p' "$log" | tail -1)
    found=$(find "$findings" -type f | wc -l)
    summary+=("$(printf '%-22s %12s runs  %3d finding(s)  exit %d' "$t" "${done_runs:-?}" "$found" "$status")")
    if ((status != 0 || found > 0)); then
        failed=1
    fi
done

echo
printf '%s\n' "${summary[@]}"
echo "Findings: $PWD/$build/findings/<target>/ (replay one: $build/tests/<target> <file>)"
exit "$failed"
