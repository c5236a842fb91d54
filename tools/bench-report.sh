#!/usr/bin/env bash
# tools/bench-report.sh <build dir>: runs the speed benchmarks of QuarnFBD and QuarnLAD and the print benchmarks
# of both editors in a short mode and prints one table of their figures beside their goals (docs/benchmarks.md).
#
# The figures are the machine's to decide: a figure over its goal is shown ("over"), never a failure. The script
# fails (exit 1) when a benchmark program is missing, crashes, ends with an error, hangs past its time limit, or
# reports no figure it should. The idle-CPU benchmarks need Xvfb (they start their own servers; no DISPLAY
# needed): without Xvfb, or with QUARN_SKIP_X11_TESTS=1, their lines say "skipped" and the rest runs.
#
# The benchmarks that wait on wall time (the paced transfers, the idle CPU) take most of the report's time and
# little CPU: QuarnLAD's run in the background beside QuarnFBD's of the same kind, so the report keeps its minute.
#
# A machine's hiccup is told from a fault: a benchmark that gave up for a timing reason (its own error message
# says a wait ran out: a paced transfer whose exchange got no reply in time, a window of the program that did
# not come or go, no monitor poll reaching the emulator; the list is `timing_errors` below) while its program
# ended well is run once more at the end, alone, with nothing else of the report beside it; its rows then say
# "(repeated alone: <the first error>)". A crash, a signal, a hang past the time limit, a wrong result, a
# missing figure without such a message, and a timing failure that comes again fail the run at once.
#
# Environment: QUARN_IDLE_SECONDS (the idle benchmarks' stretches, 4 s here against 20 s by hand),
# QUARN_BENCH_TIMEOUT (seconds a benchmark program may take, 300), QUARN_BENCH_KEEP=<dir> (keeps each program's
# JSON and console output there; a repeated program's first run as <tag>.first.*), QUARN_BENCH_BACKGROUND=0
# (QuarnLAD's wall-time benchmarks one after another instead of in the background, to measure what that buys).
set -uo pipefail
export LC_ALL=C # numbers with a decimal point, as the benchmarks write them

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
fi
# Programs still running in the background when the report ends (an interrupted run) end with it.
declare -A bg_pid bg_program bg_args bg_argv
end_background() {
    local tag
    for tag in "${!bg_pid[@]}"; do
        [[ ${bg_pid[$tag]} == missing ]] || kill "${bg_pid[$tag]}" 2>/dev/null
    done
    [[ -n ${QUARN_BENCH_KEEP:-} ]] || rm -rf "$out"
}
trap end_background EXIT
limit=${QUARN_BENCH_TIMEOUT:-300}
background=${QUARN_BENCH_BACKGROUND:-1}
faults=()
rows=()
started=$SECONDS
load_avg=$(cut -d" " -f1 /proc/loadavg 2>/dev/null || echo "?")

# start <tag> <program> [arguments...]: starts one benchmark program in the background with its figures written
# as JSON to $out/<tag>.json and its console output to $out/<tag>.log.
start() {
    local tag=$1 program=$2
    shift 2
    bg_program[$tag]=$program
    bg_args[$tag]="$*"
    bg_argv[$tag]=$(printf '%q ' "$@")
    if [[ ! -x $bench_dir/$program ]]; then
        bg_pid[$tag]=missing
        return
    fi
    # The job notes how long the program took ($out/<tag>.seconds), which finish shows; ended, it ends the
    # program.
    (
        t0=$SECONDS
        timeout --kill-after=10 "$limit" "$bench_dir/$program" "$@" \
            --benchmark_out="$out/$tag.json" --benchmark_out_format=json >"$out/$tag.log" 2>&1 &
        child=$!
        trap 'kill $child 2>/dev/null; exit 143' TERM
        rc=0
        wait $child || rc=$?
        echo $((SECONDS - t0)) >"$out/$tag.seconds"
        exit $rc
    ) &
    bg_pid[$tag]=$!
}

# finish <tag>: waits for the program started under the tag and reads its figures; false (and a fault noted)
# when it did not end well.
finish() {
    local tag=$1 rc=0
    local program=${bg_program[$tag]} args=${bg_args[$tag]} pid=${bg_pid[$tag]}
    unset "bg_pid[$tag]"
    if [[ $pid == missing ]]; then
        faults+=("$program: not built in $bench_dir")
        return 1
    fi
    wait "$pid" || rc=$?
    echo "bench-report: $program $args ($(cat "$out/$tag.seconds" 2>/dev/null || echo '?') s)"
    if ((rc == 0)); then
        read_figures "$tag"
        return 0
    fi
    local why="ended with status $rc"
    if ((rc == 124 || rc == 137)); then
        why="did not end within ${limit} s"
    elif ((rc > 128)); then
        why="killed by signal $((rc - 128)) ($(kill -l $((rc - 128)) 2>/dev/null || echo '?'))"
    fi
    faults+=("$program $args: $why")
    echo "---- last lines of its output:" >&2
    tail -n 30 "$out/$tag.log" >&2
    return 1
}

# run <tag> <program> [arguments...]: one benchmark program from start to end (start, then finish).
run() {
    start "$@"
    finish "$1"
}

# read_figures <tag>: reads $out/<tag>.json into figures["<tag>|<benchmark>|<field>"] (counters, cpu_time,
# error_message ...), in one pass: Google Benchmark writes one field a line, each run's fields indented by six.
# <benchmark> is the run's name ("run_name", which an aggregate of repetitions shares with its runs) without the
# options Google Benchmark appends ("iterations:10", "min_time:2.000", "real_time", "manual_time"), so
# "BM_LaunchToPaintedWindow/iterations:10/real_time" is "BM_LaunchToPaintedWindow"; where repetitions give a
# median, the median stands for the run.
declare -A figures
read_figures() {
    [[ -f $out/$1.json ]] || return 0
    local name key value
    while IFS=$'\t' read -r name key value; do
        figures["$1|$name|$key"]=$value
    done < <(awk '
        function unquote(s) { sub(/^[^:]*: */, "", s); sub(/,$/, "", s); gsub(/^"|"$/, "", s); gsub(/\\"/, "\"", s); return s }
        function base(s,   parts, n, i, out) {
            n = split(s, parts, "/")
            out = parts[1]
            for (i = 2; i <= n; ++i)
                if (parts[i] !~ /:/ && parts[i] !~ /^(real_time|manual_time|process_time)$/)
                    out = out "/" parts[i]
            return out
        }
        /^    \{/ { name = ""; agg = ""; n = 0 }
        /^      "(run_)?name": / { name = base(unquote($0)) }
        /^      "aggregate_name": / { agg = unquote($0) }
        /^      "[a-zA-Z0-9_ ]+": / { k = $0; sub(/^ *"/, "", k); sub(/".*/, "", k); keys[++n] = k; vals[n] = unquote($0) }
        /^    \}/ {
            if (agg != "" && agg != "median" && agg != "min")
                next
            for (i = 1; i <= n; ++i) {
                line = name "\t" keys[i] "\t" vals[i]
                if (agg == "median") medians = medians line "\n"
                else if (agg == "min") print name "\t" keys[i] "_min\t" vals[i]
                else print line
            }
        }
        END { printf "%s", medians }
    ' "$out/$1.json")
}

# figure <variable> <tag> <benchmark> <field>: sets the variable to the field; a missing figure is a fault (with
# the benchmark's own error message where it gave one) and false.
figure() {
    last_benchmark=$3
    local v=${figures["$2|$3|$4"]:-}
    printf -v "$1" '%s' "$v"
    if [[ -z $v ]]; then
        local error=${figures["$2|$3|error_message"]:-}
        faults+=("$3: no \"$4\"${error:+ ($error)}")
        return 1
    fi
}

# row <what> <figure text> <value> <op> <goal> [<goal text>]: a row of the table, judged at the end against its
# goal ("<=" or ">="): "met" or "over".
# The rows of a program that ran again (repeat_tag set) go to again_rows[<tag>], to stand where its first run's
# would have; a row of a benchmark that ran again (the benchmark of the last figure read, in again_why) says so
# and why.
repeat_tag=""
last_benchmark=""
declare -A again_rows again_why again_benchmarks
again_order=()
add_row() {
    if [[ -n $repeat_tag ]]; then
        again_rows[$repeat_tag]+="$1"$'\n'
    else
        rows+=("$1")
    fi
}
repeat_mark() {
    [[ -n $repeat_tag && -n ${again_why["$repeat_tag|$last_benchmark"]:-} ]] &&
        printf ' (repeated alone: %s)' "${again_why["$repeat_tag|$last_benchmark"]}"
}
row() {
    add_row "$1"$'\t'"$2$(repeat_mark)"$'\t'"$3"$'\t'"$4"$'\t'"$5"$'\t'"${6:-"$4 $5"}"
}

# note <what> <text>: a row without a goal (a skipped figure and why, a yardstick).
note() {
    add_row "$1"$'\t'"$2$(repeat_mark)"
}

# The error messages of a benchmark that gave up because a wait ran out, as the benchmarks word them: the paced
# transfers' (an exchange whose reply did not come in time, in the measured transfer or in the Write that sets
# up a Read or a Compare), and the idle benchmarks' waits on the program's windows and on its monitor's polls.
# A wrong result ("the transfer read wrong data"), a program or emulator that did not start, and anything else
# is no timing failure.
timing_errors='^(the transfer failed|the program was not written|no monitor poll reached the relay|the window ".*" stayed|no window ".*" while |the simulation.s window ".*" (did not appear|stayed)|the program.s window with the sample project did not appear)'

# report <tag> <rows function>: the rows of the program that ran under the tag (it ended well), or, when each
# of its benchmarks that gave up did so for a timing reason, a place for them: those benchmarks run again alone
# at the end (repeat_alone) and the program's rows stand there.
report() {
    local tag=$1 key benchmark timed="" other=""
    for key in "${!figures[@]}"; do
        [[ $key == "$tag|"*"|error_message" ]] || continue
        benchmark=${key#"$tag|"}
        benchmark=${benchmark%|error_message}
        if [[ ${figures[$key]} =~ $timing_errors ]]; then
            timed+=" $benchmark"
        else
            other=1
        fi
    done
    if [[ -z $timed || -n $other ]]; then
        "$2"
        return
    fi
    for benchmark in $timed; do
        again_why["$tag|$benchmark"]=${figures["$tag|$benchmark|error_message"]}
        echo "bench-report: $benchmark: ${figures["$tag|$benchmark|error_message"]}; it runs again alone at the end"
    done
    again_benchmarks[$tag]=${timed# }
    again_order+=("$tag")
    rows+=("@again $tag $2")
}

# repeat_alone: runs the benchmarks report() put off once more, alone (every other program of the report has
# ended), each program with a filter of just those, and puts the program's rows in their place: the others
# keep their first figures. A failure now fails the run.
repeat_alone() {
    local tag key a fn filter args kept
    for tag in "${again_order[@]}"; do
        filter=""
        for a in ${again_benchmarks[$tag]}; do
            filter+="${filter:+|}$a"
            for key in "${!figures[@]}"; do
                [[ $key == "$tag|$a|"* ]] && unset "figures[$key]"
            done
        done
        if [[ -n ${QUARN_BENCH_KEEP:-} ]]; then
            mv -f "$out/$tag.json" "$out/$tag.first.json" 2>/dev/null
            mv -f "$out/$tag.log" "$out/$tag.first.log" 2>/dev/null
        fi
        eval "args=(${bg_argv[$tag]})"
        kept=()
        # A program started with no arguments of its own keeps an empty word here: it is no flag.
        for a in "${args[@]}"; do
            [[ -z $a || $a == --benchmark_filter=* ]] || kept+=("$a")
        done
        for key in "${rows[@]}"; do
            [[ $key == "@again $tag "* ]] && fn=${key##* }
        done
        repeat_tag=$tag
        if run "$tag" "${bg_program[$tag]}" "${kept[@]}" "--benchmark_filter=^($filter)(/|\$)"; then
            "$fn"
        fi
        repeat_tag=""
    done
}

# share_rows <tag> <benchmark> <why skipped> <key:label>...: the CPU shares ("cpu_share_<key>") an idle benchmark
# reported under the tag, each beside its goal; every row "skipped" and why instead when the benchmark was not run
# (the reason given) or reported that Xvfb did not start.
share_rows() {
    local tag=$1 b=$2 skip=$3 r share share_t
    shift 3
    if [[ -z $skip && ${figures["$tag|$b|error_message"]:-} == Xvfb* ]]; then
        skip=${figures["$tag|$b|error_message"]}
    fi
    for r in "$@"; do
        if [[ -n $skip ]]; then
            note "${r#*:}" "skipped: $skip"
            continue
        fi
        figure share "$tag" "$b" "cpu_share_${r%%:*}" || break
        num share_t %.3f "$share"
        row "${r#*:}" "$share_t of a core (${QUARN_IDLE_SECONDS} s)" "$share" "<=" 0.05
    done
}

# num <variable> <format> <value>: the value (as Google Benchmark writes it, "1.0871e+00") in printf's format.
num() {
    printf -v "$1" "$2" "${3:-0}"
}

# ---- QuarnLAD: its wall-time benchmarks in the background ----
# Started beside QuarnFBD's of the same kind (below) and read in QuarnLAD's section at the end. The paced
# transfers in their short form: Write, Read and Compare of the first 60 lines of the full 300-line program with
# the entries of the blocks those lines use (a Read still reads every line frame of the relay's program plane),
# and one monitor poll of the lines on a screen; the full 300-line transfers take about 45 s more
# (bench_lad_transfer's "300" runs by hand).
lad_start_transfers() {
    start lad_transfer bench_lad_transfer '--benchmark_filter=^BM_(Write60|Read60|Compare60|MonitorPoll)_PacedPty'
}
# QuarnLAD's share of a core on an Xvfb of its own: simulating and monitoring the relay emulator's ladder, each
# also with the pointer moving over the ladder.
lad_start_idle() {
    start lad_idle bench_lad_idle_cpu
}

# The simulation scan: 260, 1,000 and 4,000 blocks in one process, nine short repetitions of each with the sizes
# taking turns in a random order. "fills" (the scan's CPU time in full-HD fills of the same process) and the
# times are medians; the growth per block is the ratio of the sizes' fastest repetitions (us_per_block_min): the
# scan is bound by the memory it touches, and the machine's other work only adds time to a repetition, so the
# minimum is the figure nearest the scan's own, and taking turns spreads a busy stretch over all sizes
# (docs/benchmarks.md has the measurement behind this choice).
rows_sim() {
    figure upb260_min sim ScanOfBlocks/260/0 us_per_block_min || upb260_min=
    for n in 260 1000 4000; do
        b="ScanOfBlocks/$n/0"
        figure upb sim "$b" us_per_block && figure fills sim "$b" fills && figure scan sim "$b" cpu_time || continue
        num upb_t %.3f "$upb"
        num scan_t %.1f "$scan"
        if [[ $n == 260 ]]; then
            num fills_t %.3f "$fills"
            row "scan 260 blocks" "$fills_t fills ($scan_t us a scan, $upb_t us/block)" "$fills" "<=" 0.25 \
                "<= 0.25 fills"
        else
            [[ -n $upb260_min ]] && figure upb_min sim "$b" us_per_block_min || continue
            vs=$(awk -v a="$upb_min" -v b="$upb260_min" 'BEGIN { printf "%.6f", (b > 0 ? a / b : 0) }')
            num vs_t %.2f "$vs"
            num fills_t %.2f "$fills"
            num upbm_t %.3f "$upb_min"
            row "scan $n/260 per block" "$vs_t (fastest $upbm_t us/block; median $upb_t, $scan_t us, $fills_t fills)" \
                "$vs" "<=" 1.2
        fi
    done
}
run sim bench_fbd_sim '--benchmark_filter=^ScanOfBlocks/(260|1000|4000)/0$' --benchmark_min_time=0.02 \
    --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true && report sim rows_sim

# The paced transfers: the emulator sends each reply byte at 19200 baud over a pseudo-terminal; "ratio" is the
# measured time over the line time of every request and reply byte.
[[ $background == 0 ]] || lad_start_transfers
rows_transfer() {
    for b in Write260_Newer:"Write, 260 blocks, newer" Read260_Newer:"Read, 260 blocks, newer" \
        Write99_Older:"Write, 99 blocks, older" Read99_Older:"Read, 99 blocks, older" \
        MonitorPoll260:"monitor poll, 260 blocks"; do
        name="BM_${b%%:*}_PacedPty"
        figure ratio transfer "$name" ratio && figure floor transfer "$name" floor_s || continue
        num ratio_t %.3f "$ratio"
        num floor_t %.2f "$floor"
        row "${b#*:}, pty" "$ratio_t x line time (19200 baud: $floor_t s)" "$ratio" "<=" 1.15
    done
}
run transfer bench_fbd_transfer '--benchmark_filter=PacedPty' && report transfer rows_transfer

# One exchange (the mode read) over the paced pseudo-terminal: its rate against the line's.
rows_exchange() {
    b=BM_ModeRead_PacedPty19200
    if figure to_floor exchange "$b" ratio_to_floor; then
        num failures_t %.0f "${figures["exchange|$b|failures"]:-}"
        time_ratio=$(awk -v r="$to_floor" 'BEGIN { if (r > 0) print 1 / r }')
        num time_ratio_t %.3f "$time_ratio"
        row "one exchange (mode read), pty" "$time_ratio_t x line time ($failures_t failed)" "$time_ratio" "<=" 1.15
    fi
}
run exchange bench_link_exchange '--benchmark_filter=PacedPty19200' && report exchange rows_exchange

# The repaint of the 260-block sheet at 1280 x 800 in full-HD fills of its own process, and bench_gdi's fill
# beside it.
rows_editor() {
    b=FullRepaint/1280/800
    if figure fills editor "$b" fills; then
        num fills_t %.2f "$fills"
        num repaint_t %.3f "${figures["editor|$b|cpu_time"]:-}"
        num fill_t %.0f "${figures["editor|$b|fill_us"]:-}"
        row "repaint 260 blocks at 1280x800" "$fills_t fills ($repaint_t ms, fill $fill_t us)" "$fills" "<=" 3
    fi
}
run editor bench_fbd_editor '--benchmark_filter=^FullRepaint/1280/800$' --benchmark_min_time=0.2 && report editor rows_editor
rows_gdi() {
    # The yardstick as every "fills" divides by it (the fastest of 250 batches of 4 fills), and beside it the
    # loop's mean, which follows the machine's load.
    if figure fill_us gdi BM_FillRect1080p fill_us; then
        num fill_t %.0f "$fill_us"
        num gdi_t %.0f "$(awk -v ms="${figures["gdi|BM_FillRect1080p|cpu_time"]:-0}" 'BEGIN { print ms * 1000 }')"
        note "full-HD fill (bench_gdi)" "$fill_t us (the yardstick of the fills; loop mean $gdi_t us)"
    fi
}
run gdi bench_gdi '--benchmark_filter=^BM_FillRect1080p$' --benchmark_min_time=0.2 && report gdi rows_gdi

# The start: the built program launched headless to its painted main window (median of ten launches).
rows_startup() {
    b=BM_LaunchToPaintedWindow
    if figure launch startup "$b" launch_s; then
        num launch_t %.3f "$launch"
        num cpu_t %.0f "${figures["startup|$b|launch_cpu_ms"]:-}"
        num first_t %.3f "${figures["startup|$b|first_launch_s"]:-}"
        row "start-up, launch to painted window" "$launch_t s (main thread $cpu_t ms CPU; first $first_t s)" \
            "$launch" "<=" 0.1 "<= 0.1 s"
    fi
}
run startup bench_fbd_startup '--benchmark_filter=^BM_LaunchToPaintedWindow' && report startup rows_startup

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
    [[ $background == 0 ]] || lad_start_idle
    rows_idle() {
        share_rows idle BM_IdleCpuShare "" "${idle_rows[@]}"
    }
    run idle bench_fbd_idle_cpu && report idle rows_idle
else
    share_rows idle BM_IdleCpuShare "$idle_skip" "${idle_rows[@]}"
fi

# ---- Printing (QuarnFBD and QuarnLAD) ----
# A page of each kind at 300 dpi: the CPU time of laying it out and drawing its vector page, in milliseconds
# beside the goal and in full-HD fills of the same process. QuarnFBD's pages by File > Print of one part of the
# 260-block program at a time (the time of the whole print over its pages); QuarnLAD's pages of a full program
# one after another in one job. And the peak memory of a 100-page job over a 1-page job's.
# page_rows <tag> <editor> <benchmark>:<kind of page>...: a row for each kind, its milliseconds beside the goal.
page_rows() {
    local tag=$1 editor=$2 p b ms fills ms_t fills_t fill_t
    shift 2
    for p in "$@"; do
        b=${p%%:*}
        figure ms "$tag" "$b" ms_per_page && figure fills "$tag" "$b" fills || continue
        num ms_t %.2f "$ms"
        num fills_t %.1f "$fills"
        num fill_t %.0f "${figures["$tag|$b|fill_us"]:-}"
        row "print, $editor ${p#*:}" "$ms_t ms a page ($fills_t fills, fill $fill_t us)" "$ms" "<=" 10 "<= 10 ms"
    done
}
rows_fbd_print() {
    page_rows fbd_print FBD Print260Part/1:"sheet page" Print260Part/2:"parameter-list page" \
        Print260Part/3:"LCD page"
}
run fbd_print bench_fbd_print '--benchmark_filter=^Print260Part/' --benchmark_min_time=0.2 && report fbd_print rows_fbd_print
rows_lad_print() {
    page_rows lad_print LAD BM_LadderPage:"ladder page" BM_ParameterPage:"parameter page" BM_HmiPage:"HMI page"
    b=BM_PeakMemory100Pages
    if figure over lad_print "$b" mb_100_over_1; then
        num over_t %.1f "$over"
        num one_t %.1f "${figures["lad_print|$b|peak_1_page_mb"]:-}"
        num hundred_t %.1f "${figures["lad_print|$b|peak_100_pages_mb"]:-}"
        row "print, LAD 100-page job's peak memory" "$over_t MB over a 1-page job's (peaks $hundred_t, $one_t MB)" \
            "$over" "<=" 20 "<= 20 MB"
    fi
}
run lad_print bench_lad_print '--benchmark_filter=^BM_(LadderPage|ParameterPage|HmiPage|PeakMemory100Pages)' \
    --benchmark_min_time=0.2 && report lad_print rows_lad_print

# ---- QuarnLAD ----
# One scan of a full 300-line ladder (every kind of coil and block, vertical links) in microseconds beside its
# goal and in full-HD fills of the same process, the median of three runs; the repaint of a full program's edit
# screen at 1280 x 1024 (panels on every line) in fills; then the background runs started above.
rows_lad_sim() {
    b=BM_Scan300Lines
    if figure us lad_sim "$b" us_per_scan && figure fills lad_sim "$b" fills; then
        num us_t %.1f "$us"
        num fills_t %.3f "$fills"
        num fill_t %.0f "${figures["lad_sim|$b|fill_us"]:-}"
        row "LAD scan of 300 lines" "$us_t us ($fills_t fills, fill $fill_t us)" "$us" "<=" 100 "<= 100 us"
    fi
}
run lad_sim bench_lad_sim '--benchmark_filter=^BM_Scan300Lines$' --benchmark_min_time=0.05 \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true && report lad_sim rows_lad_sim
rows_lad_editor() {
    b=BM_LadderRepaint1280x1024
    if figure fills lad_editor "$b" fills; then
        num fills_t %.2f "$fills"
        num repaint_t %.3f "${figures["lad_editor|$b|cpu_time"]:-}"
        num fill_t %.0f "${figures["lad_editor|$b|fill_us"]:-}"
        row "LAD repaint 300 lines at 1280x1024" "$fills_t fills ($repaint_t ms, fill $fill_t us)" "$fills" "<=" 3
    fi
}
run lad_editor bench_lad_editor '--benchmark_filter=^BM_LadderRepaint1280x1024$' --benchmark_min_time=0.2 && report lad_editor rows_lad_editor
rows_lad_transfer() {
    for b in Write60:"LAD Write, 60 lines (short form)" Read60:"LAD Read, 60 lines (short form)" \
        Compare60:"LAD Compare, 60 lines (short form)" MonitorPoll:"LAD monitor poll"; do
        name="BM_${b%%:*}_PacedPty"
        figure ratio lad_transfer "$name" ratio && figure floor lad_transfer "$name" floor_s || continue
        num ratio_t %.3f "$ratio"
        num floor_t %.2f "$floor"
        row "${b#*:}, pty" "$ratio_t x line time (19200 baud: $floor_t s)" "$ratio" "<=" 1.15
    done
}
[[ $background == 0 ]] && lad_start_transfers
finish lad_transfer && report lad_transfer rows_lad_transfer
lad_idle_rows=(simulating:"LAD CPU share, simulating" simulating_moving:"LAD CPU share, simulating, pointer moving"
    monitoring:"LAD CPU share, monitoring" monitoring_moving:"LAD CPU share, monitoring, pointer moving")
if [[ -z $idle_skip ]]; then
    [[ $background == 0 ]] && lad_start_idle
    rows_lad_idle() {
        share_rows lad_idle BM_LadIdleCpuShare "" "${lad_idle_rows[@]}"
    }
    finish lad_idle && report lad_idle rows_lad_idle
else
    share_rows lad_idle BM_LadIdleCpuShare "$idle_skip" "${lad_idle_rows[@]}"
fi

# The programs put off for a timing reason, each alone now that every other one has ended.
repeat_alone

echo
echo "Benchmark figures: short runs, $((SECONDS - started)) s, load $load_avg on $(nproc) cores at the start (the machine"
echo "decides the figures: one over its goal is shown, not failed)${again_order[0]:+; ${#again_order[@]} program(s) repeated alone}"
for r in "${rows[@]}"; do
    if [[ $r == "@again "* ]]; then
        r=${r#@again }
        printf '%s' "${again_rows[${r%% *}]:-}"
    else
        printf '%s\n' "$r"
    fi
done | awk -F '\t' '
    NF < 3 { printf "  %-42s %s\n", $1, $2; next }
    {
        ok = ($4 == "<=") ? ($3 + 0 <= $5 + 0) : ($3 + 0 >= $5 + 0)
        printf "  %-42s %-52s %-18s %s\n", $1, $2, "(goal " $6 ")", ok ? "met" : "over"
    }'
if ((${#faults[@]})); then
    echo
    echo "bench-report: FAILED"
    for f in "${faults[@]}"; do
        echo "  $f"
    done
    exit 1
fi
