#!/usr/bin/env bash
# tools/bench-report.sh <build dir>: runs the speed benchmarks of QuarnFBD in a short mode and prints one table
# of their figures beside their goals (docs/benchmarks.md).
#
# The figures are the machine's to decide: a figure over its goal is shown ("over"), never a failure. The script
# fails (exit 1) when a benchmark program is missing, crashes, ends with an error, hangs past its time limit, or
# reports no figure it should. The idle-CPU benchmark needs Xvfb (it starts its own server; no DISPLAY needed):
# without Xvfb, or with QUARN_SKIP_X11_TESTS=1, its lines say "skipped" and the rest runs.
#
# Environment: QUARN_IDLE_SECONDS (the idle benchmark's stretches, 4 s here against 20 s by hand),
# QUARN_BENCH_TIMEOUT (seconds a benchmark program may take, 300), QUARN_BENCH_KEEP=<dir> (keeps each program's
# JSON and console output there).
set -uo pipefail

if [[ $# -ne 1 || $1 == -h || $1 == --help ]]; then
    echo "usage: $0 <build dir>" >&2
    exit 2
fi
bench_dir=$1/benchmarks
if [[ ! -d $bench_dir ]]; then
    echo "bench-report: no $bench_dir (a tree configured with QUARN_BENCHMARKS=OFF builds none): skipped"
    exit 0
fi

if [[ -n ${QUARN_BENCH_KEEP:-} ]]; then
    out=$QUARN_BENCH_KEEP
    mkdir -p "$out"
else
    out=$(mktemp -d "${TMPDIR:-/tmp}/quarn-bench-report.XXXXXX")
    trap 'rm -rf "$out"' EXIT
fi
limit=${QUARN_BENCH_TIMEOUT:-300}
faults=()
rows=()
started=$SECONDS
load=$(cut -d" " -f1 /proc/loadavg 2>/dev/null || echo "?")

# run <tag> <program> [arguments...]: runs one benchmark program with its figures written as JSON to
# $out/<tag>.json and its console output to $out/<tag>.log; false (and a fault noted) when it did not end well.
run() {
    local tag=$1 program=$2
    shift 2
    if [[ ! -x $bench_dir/$program ]]; then
        faults+=("$program: not built in $bench_dir")
        return 1
    fi
    local t0=$SECONDS rc=0
    timeout --kill-after=10 "$limit" "$bench_dir/$program" "$@" \
        --benchmark_out="$out/$tag.json" --benchmark_out_format=json >"$out/$tag.log" 2>&1 || rc=$?
    echo "bench-report: $program $* ($((SECONDS - t0)) s)"
    if ((rc == 0)); then
        return 0
    fi
    local why="ended with status $rc"
    if ((rc == 124 || rc == 137)); then
        why="did not end within ${limit} s"
    elif ((rc > 128)); then
        why="killed by signal $((rc - 128)) ($(kill -l $((rc - 128)) 2>/dev/null || echo '?'))"
    fi
    faults+=("$program $*: $why")
    echo "---- last lines of its output:" >&2
    tail -n 30 "$out/$tag.log" >&2
    return 1
}

# field <tag> <benchmark> <field>: the field of the benchmark's run in $out/<tag>.json (a counter, cpu_time,
# error_message ...), or nothing. <benchmark> is the name up to its first "/" options ("FullRepaint/1280/800"
# matches "FullRepaint/1280/800" and "FullRepaint/1280/800/min_time:0.100"); the median of repetitions wins
# over a single run where there are both. Google Benchmark writes one field a line.
field() {
    [[ -f $out/$1.json ]] || return 0
    awk -v want="$2" -v key="$3" '
        function unquote(s) { sub(/^[^:]*: */, "", s); sub(/,$/, "", s); gsub(/^"|"$/, "", s); return s }
        /^    {/ { name = ""; agg = ""; value = ""; have = 0 }
        /^      "name": / { name = unquote($0) }
        /^      "aggregate_name": / { agg = unquote($0) }
        $0 ~ "^      \"" key "\": " { value = unquote($0); have = 1 }
        /^    }/ {
            if (have && (name == want || index(name, want "/") == 1)) {
                if (agg == "median") median = value
                else if (agg == "") single = value
            }
        }
        END { if (median != "") print median; else if (single != "") print single }
    ' "$out/$1.json"
}

# figure <variable> <tag> <benchmark> <counter>: sets the variable to the field as field gives it; a missing
# figure is a fault (with the benchmark's own error message where it gave one) and false.
figure() {
    local v
    v=$(field "$2" "$3" "$4")
    printf -v "$1" '%s' "$v"
    if [[ -z $v ]]; then
        local error
        error=$(field "$2" "$3" error_message)
        faults+=("$3: no \"$4\"${error:+ ($error)}")
        return 1
    fi
}

# row <what> <figure text> <value> <op> <goal> [<goal text>]: a row of the table; the last column says whether
# the value meets the goal ("<=" or ">="), "-" where there is no value.
row() {
    local what=$1 shown=$2 value=$3 op=$4 goal=$5 goal_text=${6:-"$4 $5"} met="-"
    if [[ -n $value ]]; then
        met=$(awk -v v="$value" -v g="$goal" -v op="$op" \
            'BEGIN { ok = (op == "<=") ? (v + 0 <= g + 0) : (v + 0 >= g + 0); print ok ? "met" : "over" }')
    fi
    rows+=("$(printf '%-40s %-48s %-16s %s' "$what" "$shown" "(goal $goal_text)" "$met")")
}

# skipped <what> <why>: a row for a figure not measured on this machine, and why.
skipped() {
    rows+=("$(printf '%-40s %s' "$1" "skipped: $2")")
}

fmt() { awk -v v="$1" -v f="$2" 'BEGIN { printf f, v }'; }

# The simulation scan: 260, 1,000 and 4,000 blocks in one process (vs_260 is the ratio to the 260-block run's
# time per block in that process; "fills" its CPU time in full-HD fills of the same process).
if run sim bench_fbd_sim '--benchmark_filter=^ScanOfBlocks/(260|1000|4000)/0$' --benchmark_min_time=0.05; then
    for n in 260 1000 4000; do
        figure upb sim "ScanOfBlocks/$n/0" us_per_block || continue
        figure fills sim "ScanOfBlocks/$n/0" fills || continue
        scan_us=$(awk -v u="$upb" -v n="$n" 'BEGIN { printf "%.1f", u * n }')
        if [[ $n == 260 ]]; then
            row "scan 260 blocks, fills" "$(fmt "$fills" %.3f) fills ($scan_us us, $(fmt "$upb" %.3f) us/block)" \
                "$fills" "<=" 0.25
        else
            figure vs sim "ScanOfBlocks/$n/0" vs_260 || continue
            row "scan $n/260 per block" "$(fmt "$vs" %.2f) ($(fmt "$upb" %.3f) us/block, $(fmt "$fills" %.2f) fills)" \
                "$vs" "<=" 1.2
        fi
    done
fi

# The paced transfers: the emulator sends each reply byte at 19200 baud over a pseudo-terminal; "ratio" is the
# measured time over the line time of every request and reply byte.
if run transfer bench_fbd_transfer '--benchmark_filter=PacedPty'; then
    for b in Write260_Newer:"Write, 260 blocks, newer" Read260_Newer:"Read, 260 blocks, newer" \
        Write99_Older:"Write, 99 blocks, older" Read99_Older:"Read, 99 blocks, older" \
        MonitorPoll260:"monitor poll, 260 blocks"; do
        name="BM_${b%%:*}_PacedPty"
        figure ratio transfer "$name" ratio || continue
        figure floor transfer "$name" floor_s || continue
        row "${b#*:}, pty" "$(fmt "$ratio" %.3f) x line time (19200 baud: $(fmt "$floor" %.2f) s)" \
            "$ratio" "<=" 1.15
    done
fi

# One exchange (the mode read) over the paced pseudo-terminal: its rate against the line's.
if run exchange bench_link_exchange '--benchmark_filter=PacedPty19200'; then
    if figure to_floor exchange BM_ModeRead_PacedPty19200 ratio_to_floor; then
        failures=$(field exchange BM_ModeRead_PacedPty19200 failures)
        time_ratio=$(awk -v r="$to_floor" 'BEGIN { if (r > 0) print 1 / r }')
        row "one exchange (mode read), pty" \
            "$(fmt "$time_ratio" %.3f) x line time ($(fmt "${failures:-0}" %.0f) failed)" "$time_ratio" "<=" 1.15
    fi
fi

# The repaint of the 260-block sheet at 1280 x 800 in full-HD fills of its own process, and bench_gdi's fill
# beside it.
if run editor bench_fbd_editor '--benchmark_filter=^FullRepaint/1280/800$' --benchmark_min_time=0.2; then
    if figure fills editor FullRepaint/1280/800 fills; then
        fill_us=$(field editor FullRepaint/1280/800 fill_us)
        repaint_ms=$(field editor FullRepaint/1280/800 cpu_time)
        row "repaint 260 blocks at 1280x800" \
            "$(fmt "$fills" %.2f) fills ($(fmt "$repaint_ms" %.3f) ms, fill $(fmt "$fill_us" %.0f) us)" "$fills" "<=" 3
    fi
fi
if run gdi bench_gdi '--benchmark_filter=^BM_FillRect1080p$' --benchmark_min_time=0.2; then
    if figure gdi_ms gdi BM_FillRect1080p cpu_time; then
        rows+=("$(printf '%-40s %s' "full-HD fill (bench_gdi)" "$(fmt "$gdi_ms" %.3f) ms (the yardstick of the fills)")")
    fi
fi

# The start: the built program launched headless to its painted main window (median of ten launches).
if run startup bench_fbd_startup '--benchmark_filter=^BM_LaunchToPaintedWindow'; then
    if figure launch startup BM_LaunchToPaintedWindow launch_s; then
        cpu_ms=$(field startup BM_LaunchToPaintedWindow launch_cpu_ms)
        first=$(field startup BM_LaunchToPaintedWindow first_launch_s)
        row "start-up, launch to painted window" \
            "$(fmt "$launch" %.3f) s (main thread $(fmt "$cpu_ms" %.0f) ms CPU; first $(fmt "$first" %.2f) s)" \
            "$launch" "<=" 0.1 "<= 0.1 s"
    fi
fi

# The share of a core while simulating, monitoring and moving the pointer: QuarnFBD on an Xvfb of its own.
idle_rows=(simulating:"CPU share, simulating" simulating_moving:"CPU share, simulating, pointer moving"
    monitoring:"CPU share, monitoring" monitoring_moving:"CPU share, monitoring, pointer moving"
    editing_moving:"CPU share, editing, pointer moving")
idle_skip=""
if [[ ${QUARN_SKIP_X11_TESTS:-0} == 1 ]]; then
    idle_skip="QUARN_SKIP_X11_TESTS=1"
elif ! command -v Xvfb >/dev/null 2>&1; then
    idle_skip="no Xvfb on PATH (tools/install-deps.sh installs it)"
fi
if [[ -z $idle_skip ]]; then
    export QUARN_IDLE_SECONDS=${QUARN_IDLE_SECONDS:-4}
    if run idle bench_fbd_idle_cpu; then
        error=$(field idle BM_IdleCpuShare error_message)
        if [[ $error == Xvfb* ]]; then
            idle_skip=$error
        else
            for r in "${idle_rows[@]}"; do
                figure share idle BM_IdleCpuShare "cpu_share_${r%%:*}" || break
                row "${r#*:}" "$(fmt "$share" %.3f) of a core (${QUARN_IDLE_SECONDS} s)" "$share" "<=" 0.05
            done
        fi
    fi
fi
if [[ -n $idle_skip ]]; then
    for r in "${idle_rows[@]}"; do
        skipped "${r#*:}" "$idle_skip"
    done
fi

echo
echo "Benchmark figures: short runs, $((SECONDS - started)) s, load $load on $(nproc) cores at the start (the machine decides"
echo "the figures: one over its goal is shown, not failed)"
for r in "${rows[@]}"; do
    echo "  $r"
done
if ((${#faults[@]})); then
    echo
    echo "bench-report: FAILED"
    for f in "${faults[@]}"; do
        echo "  $f"
    done
    exit 1
fi
