#!/usr/bin/env bash
# Measures what CI spends on a clean clone: a clean build and the test run without the compiler cache, in a build
# tree of their own, pinned to two cores as a two-core CI machine has them. Prints the wall time and the CPU time
# (user + sys, which depends much less on what else the machine runs) of each. Every compile and link also logs
# its own CPU time (<dir>.cpu.log: user, sys, wall, output), so the costliest files show; the logs (with
# ctest's time per test program) stay beside the tree. The tree is configured as test.sh configures a clean clone
# (QUARN_CI_BUILD=ON; QUARN_CI_BUILD=0 in the environment measures a developer's tree instead); the build keeps
# going past a failed step (-k 0), so a run still tells what every step costs. The machine's load average is
# logged every 30 s (<dir>.load: seconds since the epoch, the 1, 5 and 15 minute averages) and printed with each
# figure: on a shared machine the CPU time of a compile grows with the load, so figures compare only at like load.
#   tools/ci-budget.sh [build dir, default build-ci-budget] [cores, default 0,1; "-" runs unpinned] [jobs, default 2]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-ci-budget}
cores=${2:-0,1}
jobs=${3:-2}
pin=()
[[ $cores != - ]] && pin=(taskset -c "$cores")
export CCACHE_DISABLE=1
export QUARN_CPU_LOG=$(realpath -m "$dir.cpu.log")
rm -rf "$dir" "$QUARN_CPU_LOG"
launcher=$PWD/tools/cpu-time-launcher.sh
cmake -S . -B "$dir" -G Ninja -DQUARN_CI_BUILD="${QUARN_CI_BUILD:-ON}" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" -DCMAKE_C_LINKER_LAUNCHER="$launcher" >"$dir.configure.log"

# The load average along the run, every 30 s.
load_log=$(realpath -m "$dir.load")
: >"$load_log"
(while true; do echo "$(date +%s) $(cut -d' ' -f1-3 /proc/loadavg)" >>"$load_log"; sleep 30; done) &
sampler=$!
trap 'kill $sampler 2>/dev/null' EXIT

# measure <name> <command>...: runs the command (pinned), its output in <dir>.<name>.log.
measure() {
    local name=$1 t0 t1 rc=0 user sys
    shift
    t0=$(date +%s.%N)
    /usr/bin/time -f "%U %S" -o "$dir.$name.time" "${pin[@]}" "$@" >"$dir.$name.log" 2>&1 || rc=$?
    t1=$(date +%s.%N)
    read -r user sys < <(tail -1 "$dir.$name.time")
    printf '%s: wall %.0f s, CPU %.0f s (user %.0f s, sys %.0f s), exit %d\n' "$name" \
        "$(bc <<<"$t1 - $t0")" "$(bc <<<"$user + $sys")" "$user" "$sys" "$rc"
    awk -v t0="$t0" -v t1="$t1" '$1 >= t0 && $1 <= t1 {n++; s += $2; if ($2 > m) m = $2}
        END {if (n) printf "  load average (1 min) along it: mean %.1f, highest %.1f\n", s / n, m}' "$load_log"
}
measure build cmake --build "$dir" -j "$jobs" -- -k 0
awk '$1 ~ /^[0-9.]+$/ {n++; cpu += $1 + $2} END {printf "compiles and links: %d steps, CPU %.0f s\n", n, cpu}' "$QUARN_CPU_LOG"
measure test ctest --test-dir "$dir" -j "$jobs"
tail -3 "$dir.test.log"
