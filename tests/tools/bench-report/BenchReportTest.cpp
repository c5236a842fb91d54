// tools/bench-report.sh against a build folder of stand-in benchmark programs: small shell scripts that write
// their figures as Google Benchmark writes them (--benchmark_out, JSON, one field a line) and then end as the
// case asks (a crash, an exit status). What is checked is the report's verdict: figures over their goals
// never fail it; a crash, a missing program, a missing figure or a benchmark's own error do, and say which;
// the idle benchmarks are skipped, not failed, where Xvfb is missing; QuarnLAD's wall-time benchmarks run
// beside QuarnFBD's.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One benchmark's entry in a program's JSON: its counters (time fields such as cpu_time too) or its error.
struct StandInRun {
    std::string name;
    std::vector<std::pair<std::string, double>> fields;
    std::string error;
    std::string aggregate; // "mean", "median" ... for the aggregates of repetitions
};

// A stand-in program: the runs it reports and the shell line it ends with ("" ends well).
struct StandIn {
    std::vector<StandInRun> runs;
    std::string ending;
};

using StandIns = std::map<std::string, StandIn>;

std::string PacedTransfer(const char* what) {
    return std::string("BM_") + what + "_PacedPty/iterations:1/manual_time";
}

// The scan benchmark's aggregates of one size, as its repetitions report them: the fastest repetition, then the
// median.
void ScanSize(StandIn& sim, int blocks, double cpu, double perBlock, double fills, double fastestPerBlock) {
    const std::string name = "ScanOfBlocks/" + std::to_string(blocks) + "/0";
    sim.runs.push_back({name, {{"cpu_time", cpu}, {"us_per_block", fastestPerBlock}, {"fills", fills}}, "", "min"});
    sim.runs.push_back({name, {{"cpu_time", cpu}, {"us_per_block", perBlock}, {"fills", fills}}, "", "median"});
}

// Every program the report runs, each reporting every figure the report shows; the 4,000-block scan and the
// start-up over their goals. The scan's growth is the ratio of the fastest repetitions (1.10 and 1.60; the
// medians' would be 1.20 and 1.50).
StandIns EveryFigure() {
    StandIns p;
    ScanSize(p["bench_fbd_sim"], 260, 26.0, 0.1, 0.11, 0.09);
    ScanSize(p["bench_fbd_sim"], 1000, 110, 0.12, 0.5, 0.099);
    ScanSize(p["bench_fbd_sim"], 4000, 640, 0.15, 2.9, 0.144);
    for (const char* t : {"Write260_Newer", "Read260_Newer", "Write99_Older", "Read99_Older", "MonitorPoll260"})
        p["bench_fbd_transfer"].runs.push_back({PacedTransfer(t), {{"ratio", 1.09}, {"floor_s", 8.25}}, ""});
    p["bench_link_exchange"].runs = {
        {"BM_ModeRead_PacedPty19200/min_time:2.000/real_time", {{"ratio_to_floor", 0.96}, {"failures", 0}}, ""}};
    p["bench_fbd_editor"].runs = {{"FullRepaint/1280/800", {{"cpu_time", 0.6}, {"fills", 2.7}, {"fill_us", 210}}, ""}};
    p["bench_gdi"].runs = {{"BM_FillRect1080p", {{"cpu_time", 0.31}, {"fill_us", 204}}, ""}};
    p["bench_fbd_startup"].runs = {{"BM_LaunchToPaintedWindow/iterations:10/real_time",
                                    {{"launch_s", 0.12}, {"launch_cpu_ms", 90}, {"first_launch_s", 0.2}},
                                    ""}};
    p["bench_fbd_idle_cpu"].runs = {{"BM_IdleCpuShare/iterations:1/real_time",
                                     {{"cpu_share_simulating", 0.03},
                                      {"cpu_share_simulating_moving", 0.04},
                                      {"cpu_share_monitoring", 0.02},
                                      {"cpu_share_monitoring_moving", 0.04},
                                      {"cpu_share_editing_moving", 0.045},
                                      {"stretch_s", 4}},
                                     ""}};
    // The print benchmarks: a page of each kind (the LAD HMI page over its goal), and a 100-page job's
    // memory.
    const std::pair<int, double> fbdPages[] = {{1, 1.29}, {2, 1.46}, {3, 1.58}};
    for (const auto& [part, ms] : fbdPages)
        p["bench_fbd_print"].runs.push_back(
            {"Print260Part/" + std::to_string(part) + "/min_time:0.200/real_time",
             {{"ms_per_page", ms}, {"fills", ms / 0.161}, {"fill_us", 161}},
             ""});
    p["bench_lad_print"].runs = {
        {"BM_LadderPage/min_time:0.200", {{"ms_per_page", 4.52}, {"fills", 17.6}, {"fill_us", 257}}, ""},
        {"BM_ParameterPage/min_time:0.200", {{"ms_per_page", 2.71}, {"fills", 10.6}, {"fill_us", 257}}, ""},
        {"BM_HmiPage/min_time:0.200", {{"ms_per_page", 12.5}, {"fills", 48.6}, {"fill_us", 257}}, ""},
        {"BM_PeakMemory100Pages/iterations:1",
         {{"mb_100_over_1", 0.25}, {"peak_1_page_mb", 0.0625}, {"peak_100_pages_mb", 0.3125}},
         ""}};
    // QuarnLAD: the scan's median of three, the repaint, the short paced transfers (the Compare over its
    // goal) and the share of a core (simulating with the pointer moving over its goal).
    p["bench_lad_sim"].runs = {
        {"BM_Scan300Lines",
         {{"cpu_time", 0.041}, {"us_per_scan", 41.5}, {"fills", 0.21}, {"fill_us", 198}},
         "",
         "median"}};
    p["bench_lad_editor"].runs = {{"BM_LadderRepaint1280x1024/min_time:0.200",
                                   {{"cpu_time", 0.31}, {"fills", 1.06}, {"fill_us", 291}},
                                   ""}};
    const std::pair<const char*, double> ladTransfers[] = {
        {"Write60", 1.05}, {"Read60", 1.047}, {"Compare60", 1.2}, {"MonitorPoll", 1.081}};
    for (const auto& [t, ratio] : ladTransfers)
        p["bench_lad_transfer"].runs.push_back({PacedTransfer(t), {{"ratio", ratio}, {"floor_s", 6.01}}, ""});
    p["bench_lad_idle_cpu"].runs = {{"BM_LadIdleCpuShare/iterations:1/real_time",
                                     {{"cpu_share_simulating", 0.022},
                                      {"cpu_share_simulating_moving", 0.055},
                                      {"cpu_share_monitoring", 0.017},
                                      {"cpu_share_monitoring_moving", 0.047},
                                      {"stretch_s", 4}},
                                     ""}};
    return p;
}

// The JSON as Google Benchmark writes it: an entry's braces indented by four, its fields by six.
std::string Json(const std::vector<StandInRun>& runs) {
    std::string s = "{\n  \"context\": {\n    \"date\": \"2026-12-14T09:00:00+00:00\",\n"
                    "    \"executable\": \"stand-in\",\n    \"load_avg\": [1,1,1]\n  },\n  \"benchmarks\": [\n";
    for (size_t i = 0; i < runs.size(); ++i) {
        const StandInRun& r = runs[i];
        const std::string suffix = r.aggregate.empty() ? "" : "_" + r.aggregate;
        std::vector<std::string> lines = {"\"name\": \"" + r.name + suffix + "\"",
                                          "\"run_name\": \"" + r.name + "\"",
                                          r.aggregate.empty() ? "\"run_type\": \"iteration\""
                                                              : "\"run_type\": \"aggregate\"",
                                          "\"repetitions\": 3", "\"threads\": 1"};
        if (!r.aggregate.empty())
            lines.push_back("\"aggregate_name\": \"" + r.aggregate + "\"");
        if (!r.error.empty()) {
            lines.push_back("\"error_occurred\": true");
            lines.push_back("\"error_message\": \"" + r.error + "\"");
        }
        lines.push_back(std::string("\"iterations\": ") + (r.error.empty() ? "1" : "0"));
        lines.push_back("\"time_unit\": \"ms\"");
        for (const auto& [key, value] : r.fields) {
            char text[64];
            std::snprintf(text, sizeof text, "%.16e", value);
            lines.push_back("\"" + key + "\": " + text);
        }
        s += "    {\n";
        for (size_t k = 0; k < lines.size(); ++k)
            s += "      " + lines[k] + (k + 1 < lines.size() ? ",\n" : "\n");
        s += i + 1 < runs.size() ? "    },\n" : "    }\n";
    }
    return s + "  ]\n}";
}

struct Outcome {
    int status = -1;
    std::string output;
};

class BenchReport : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("quarn-bench-report-test-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "build" / "benchmarks");
        // A stand-in Xvfb on the PATH, so the idle benchmark's turn comes whether or not this machine has one.
        fs::create_directories(m_root / "xvfb");
        WriteScript(m_root / "xvfb" / "Xvfb", "exit 0\n");
    }
    void TearDown() override { fs::remove_all(m_root); }

    static void WriteScript(const fs::path& path, const std::string& body) {
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
    }

    void Install(const StandIns& programs) {
        for (const auto& [name, program] : programs) {
            const fs::path json = m_root / (name + ".json");
            std::ofstream(json) << Json(program.runs);
            WriteScript(m_root / "build" / "benchmarks" / name,
                        "for a; do case $a in --benchmark_out=*) out=${a#--benchmark_out=};; esac; done\n"
                        "cp '" + json.string() + "' \"$out\"\n" +
                            "echo \"stand-in $0 $*\"\n" + program.ending + "\n");
        }
    }

    // Runs the report on the stand-in build folder with `env` before it (assignments) and the PATH given.
    Outcome Report(const std::string& env = "", const std::string& path = "") {
        const std::string searchPath = path.empty() ? (m_root / "xvfb").string() + ":" + std::getenv("PATH") : path;
        const std::string command = "env -u QUARN_SKIP_X11_TESTS -u QUARN_BENCH_KEEP PATH='" + searchPath + "' " +
                                    env + " bash " QUARN_SOURCE_DIR "/tools/bench-report.sh '" +
                                    (m_root / "build").string() + "' 2>&1";
        Outcome o;
        FILE* p = ::popen(command.c_str(), "r");
        if (!p)
            return o;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            o.output.append(buf, n);
        const int status = ::pclose(p);
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return o;
    }

    // A folder holding only the commands the report and the stand-ins need (no Xvfb), for a PATH without one.
    std::string PathWithoutXvfb() {
        const fs::path bin = m_root / "bin";
        fs::create_directories(bin);
        for (const char* tool : {"bash", "sh", "env", "awk", "timeout", "cut", "nproc", "mktemp", "rm",
                                 "tail", "mkdir", "cp", "cat", "sleep"}) {
            for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
                const fs::path found = fs::path(dir) / tool;
                if (fs::exists(found)) {
                    fs::create_symlink(fs::canonical(found), bin / tool);
                    break;
                }
            }
        }
        return bin.string();
    }

    fs::path m_root;
};

// The row of the table that starts with the label (after its indent), or "".
std::string Row(const std::string& output, const std::string& label) {
    const std::string key = "\n  " + label;
    const size_t at = output.find(key);
    if (at == std::string::npos)
        return "";
    return output.substr(at + 3, output.find('\n', at + 1) - at - 3);
}

TEST_F(BenchReport, EveryFigureShownBesideItsGoalAndNoneFails) {
    Install(EveryFigure());
    const Outcome o = Report();
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(o.output.find("FAILED"), std::string::npos) << o.output;
    // Each figure beside its goal, and whether it meets it: over its goal is shown, not failed.
    const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
        {"scan 260 blocks",
         {"0.110 fills", "26.0 us a scan", "0.100 us/block", "(goal <= 0.25 fills)", "met"}},
        {"scan 1000/260 per block", {"1.10", "(goal <= 1.2)", "met"}},
        {"scan 4000/260 per block",
         {"1.60", "fastest 0.144 us/block", "median 0.150", "(goal <= 1.2)", "over"}},
        {"Write, 260 blocks, newer, pty", {"1.090 x line time", "8.25 s", "(goal <= 1.15)", "met"}},
        {"Read, 260 blocks, newer, pty", {"1.090", "met"}},
        {"Write, 99 blocks, older, pty", {"1.090", "met"}},
        {"Read, 99 blocks, older, pty", {"1.090", "met"}},
        {"monitor poll, 260 blocks, pty", {"1.090", "met"}},
        // The exchange reports its rate against the line's: shown as time against line time like the others.
        {"one exchange (mode read), pty", {"1.042 x line time", "0 failed", "met"}},
        {"repaint 260 blocks at 1280x800", {"2.70 fills", "fill 210 us", "(goal <= 3)", "met"}},
        {"full-HD fill (bench_gdi)", {"204 us (the yardstick", "loop mean 310 us"}},
        {"start-up, launch to painted window", {"0.120 s", "90 ms", "(goal <= 0.1 s)", "over"}},
        {"CPU share, simulating ", {"0.030 of a core", "(goal <= 0.05)", "met"}},
        {"CPU share, simulating, pointer moving", {"0.040", "met"}},
        {"CPU share, monitoring ", {"0.020", "met"}},
        {"CPU share, monitoring, pointer moving", {"0.040", "met"}},
        {"CPU share, editing, pointer moving", {"0.045", "met"}},
        {"print, FBD sheet page", {"1.29 ms a page", "8.0 fills", "fill 161 us", "(goal <= 10 ms)", "met"}},
        {"print, FBD parameter-list page", {"1.46 ms a page", "met"}},
        {"print, FBD LCD page", {"1.58 ms a page", "met"}},
        {"print, LAD ladder page", {"4.52 ms a page", "17.6 fills", "fill 257 us", "(goal <= 10 ms)", "met"}},
        {"print, LAD parameter page", {"2.71 ms a page", "met"}},
        {"print, LAD HMI page", {"12.50 ms a page", "(goal <= 10 ms)", "over"}},
        {"print, LAD 100-page job's peak memory",
         {"0.2 MB over a 1-page job's", "peaks 0.3, 0.1 MB", "(goal <= 20 MB)", "met"}},
        {"LAD scan of 300 lines", {"41.5 us", "0.210 fills", "fill 198 us", "(goal <= 100 us)", "met"}},
        {"LAD repaint 300 lines at 1280x1024",
         {"1.06 fills", "0.310 ms", "fill 291 us", "(goal <= 3)", "met"}},
        {"LAD Write, 60 lines (short form), pty", {"1.050 x line time", "6.01 s", "(goal <= 1.15)", "met"}},
        {"LAD Read, 60 lines (short form), pty", {"1.047", "met"}},
        {"LAD Compare, 60 lines (short form), pty", {"1.200", "(goal <= 1.15)", "over"}},
        {"LAD monitor poll, pty", {"1.081", "met"}},
        {"LAD CPU share, simulating ", {"0.022 of a core", "(goal <= 0.05)", "met"}},
        {"LAD CPU share, simulating, pointer moving", {"0.055", "over"}},
        {"LAD CPU share, monitoring ", {"0.017", "met"}},
        {"LAD CPU share, monitoring, pointer moving", {"0.047", "met"}},
    };
    for (const auto& [label, parts] : rows) {
        const std::string row = Row(o.output, label);
        ASSERT_FALSE(row.empty()) << "no row " << label << "\n" << o.output;
        for (const std::string& part : parts)
            EXPECT_NE(row.find(part), std::string::npos) << "\"" << part << "\" not in: " << row;
    }
    // The short mode asks each program only for the figures of the table, briefly.
    EXPECT_NE(o.output.find("bench_fbd_sim --benchmark_filter=^ScanOfBlocks/(260|1000|4000)/0$"), std::string::npos);
    EXPECT_NE(o.output.find("--benchmark_filter=PacedPty"), std::string::npos);
    EXPECT_NE(o.output.find("bench_fbd_print --benchmark_filter=^Print260Part/"), std::string::npos);
    EXPECT_NE(
        o.output.find(
            "bench_lad_transfer --benchmark_filter=^BM_(Write60|Read60|Compare60|MonitorPoll)_PacedPty"),
        std::string::npos);
}

// QuarnLAD's wall-time benchmarks run beside QuarnFBD's of the same kind: each stand-in of such a pair leaves
// a file when it begins and ends well only once the other's is there too, which a report running the two one
// after the other (in either order) never sees.
TEST_F(BenchReport, QuarnLadsWallTimeBenchmarksRunBesideQuarnFbds) {
    StandIns programs = EveryFigure();
    const std::string marks = m_root.string();
    const std::pair<const char*, const char*> pairs[] = {{"bench_fbd_transfer", "bench_lad_transfer"},
                                                         {"bench_fbd_idle_cpu", "bench_lad_idle_cpu"}};
    auto mark = [&](const char* program) { return "'" + marks + "/" + program + ".began'"; };
    for (const auto& [fbd, lad] : pairs) {
        for (const auto& [self, other] : {std::pair(fbd, lad), std::pair(lad, fbd)}) {
            // Up to 30 s for the other to begin (a loaded machine), then a status the report fails on.
            programs[self].ending = ": > " + mark(self) + "; i=0; while [ ! -f " + mark(other) +
                                    " ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; [ -f " +
                                    mark(other) + " ] || exit 7";
        }
    }
    Install(programs);
    const Outcome o = Report();
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(o.output.find("FAILED"), std::string::npos) << o.output;
    EXPECT_NE(Row(o.output, "LAD Write, 60 lines (short form), pty").find("met"), std::string::npos)
        << o.output;
    EXPECT_NE(Row(o.output, "LAD CPU share, monitoring ").find("met"), std::string::npos) << o.output;
}

// Each way a benchmark can go wrong fails the report, names the benchmark and why, and leaves the other
// figures shown.
TEST_F(BenchReport, CrashesMissingProgramsAndMissingFiguresFailTheReport) {
    struct Case {
        const char* what;
        std::function<void(StandIns&)> spoil;
        std::string said;       // how its line under FAILED starts
        std::string stillShown; // a row of another benchmark
        std::string why = "";   // and what the line ends with
    };
    const std::vector<Case> cases = {
        {"a crash", [](StandIns& p) { p["bench_fbd_sim"].ending = "kill -SEGV $$"; },
         "bench_fbd_sim --benchmark_filter=", "repaint 260 blocks at 1280x800",
         ": killed by signal 11 (SEGV)"},
        {"an exit status", [](StandIns& p) { p["bench_fbd_editor"].ending = "exit 3"; },
         "bench_fbd_editor --benchmark_filter=", "scan 260 blocks", ": ended with status 3"},
        {"a program not built", [](StandIns& p) { p.erase("bench_gdi"); }, "bench_gdi: not built in ",
         "start-up, launch to painted window"},
        {"a figure missing",
         [](StandIns& p) {
             p["bench_fbd_transfer"].runs[1].fields = {{"floor_s", 11.2}};
         },
         "BM_Read260_Newer_PacedPty: no \"ratio\"", "Write, 260 blocks, newer, pty"},
        {"a run missing", [](StandIns& p) { p["bench_fbd_sim"].runs.pop_back(); },
         "ScanOfBlocks/4000/0: no \"us_per_block\"", "scan 1000/260 per block"},
        {"the benchmark's own error",
         [](StandIns& p) {
             p["bench_fbd_startup"].runs[0].fields.clear();
             p["bench_fbd_startup"].runs[0].error = "the program did not start and report";
         },
         "BM_LaunchToPaintedWindow: no \"launch_s\" (the program did not start and report)",
         "CPU share, simulating"},
        {"a print benchmark's own error",
         [](StandIns& p) {
             p["bench_lad_print"].runs[0].fields.clear();
             p["bench_lad_print"].runs[0].error = "the LAD resource library is not built";
         },
         "BM_LadderPage: no \"ms_per_page\" (the LAD resource library is not built)", "print, LAD HMI page"},
        {"a print benchmark not built", [](StandIns& p) { p.erase("bench_fbd_print"); },
         "bench_fbd_print: not built in ", "print, LAD ladder page"},
        {"a background run's crash", [](StandIns& p) { p["bench_lad_transfer"].ending = "kill -SEGV $$"; },
         "bench_lad_transfer --benchmark_filter=", "LAD scan of 300 lines", ": killed by signal 11 (SEGV)"},
        {"a background program not built", [](StandIns& p) { p.erase("bench_lad_idle_cpu"); },
         "bench_lad_idle_cpu: not built in ", "LAD monitor poll, pty"},
        {"a LAD figure missing",
         [](StandIns& p) {
             p["bench_lad_sim"].runs[0].fields = {{"fills", 0.2}};
         },
         "BM_Scan300Lines: no \"us_per_scan\"", "LAD repaint 300 lines at 1280x1024"},
        {"QuarnLAD's idle run failed on X (not a missing Xvfb)",
         [](StandIns& p) {
             p["bench_lad_idle_cpu"].runs[0].fields.clear();
             p["bench_lad_idle_cpu"].runs[0].error = "no monitor poll reached the relay";
         },
         "BM_LadIdleCpuShare: no \"cpu_share_simulating\" (no monitor poll reached the relay)",
         "CPU share, monitoring "},
        {"an idle run that failed on X (not a missing Xvfb)",
         [](StandIns& p) {
             p["bench_fbd_idle_cpu"].runs[0].fields.clear();
             p["bench_fbd_idle_cpu"].runs[0].error = "the simulation's panels did not appear";
         },
         "BM_IdleCpuShare: no \"cpu_share_simulating\" (the simulation's panels did not appear)",
         "start-up, launch to painted window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandIns programs = EveryFigure();
        c.spoil(programs);
        fs::remove_all(m_root / "build" / "benchmarks");
        fs::create_directories(m_root / "build" / "benchmarks");
        Install(programs);
        const Outcome o = Report();
        EXPECT_EQ(o.status, 1) << o.output;
        const size_t failed = o.output.find("bench-report: FAILED");
        ASSERT_NE(failed, std::string::npos) << o.output;
        const size_t line = o.output.find("\n  " + c.said, failed);
        ASSERT_NE(line, std::string::npos) << o.output;
        const std::string text = o.output.substr(line + 1, o.output.find('\n', line + 1) - line - 1);
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), c.why.size())), c.why) << text;
        EXPECT_FALSE(Row(o.output, c.stillShown).empty()) << o.output;
    }
}

// Without Xvfb the idle benchmark cannot run: its rows say why and the report passes on the other figures.
TEST_F(BenchReport, IdleBenchmarkSkippedWithoutXvfb) {
    struct Case {
        const char* what;
        bool idleRuns;
        std::string env;
        bool noXvfbOnPath;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"the benchmark could not start Xvfb", true, "", false, "skipped: Xvfb did not start (is it installed?)"},
        {"no Xvfb on the PATH", false, "", true, "skipped: no Xvfb on PATH"},
        {"X tests switched off", false, "QUARN_SKIP_X11_TESTS=1", false, "skipped: QUARN_SKIP_X11_TESTS=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandIns programs = EveryFigure();
        for (const char* program : {"bench_fbd_idle_cpu", "bench_lad_idle_cpu"}) {
            StandInRun& idle = programs[program].runs[0];
            idle.fields.clear();
            idle.error = "Xvfb did not start (is it installed?)";
            if (!c.idleRuns) // where the report is to leave it out, running it is a fault
                programs[program].ending = "kill -SEGV $$";
        }
        Install(programs);
        const Outcome o = Report(c.env, c.noXvfbOnPath ? PathWithoutXvfb() : "");
        EXPECT_EQ(o.status, 0) << o.output;
        for (const char* label : {"CPU share, simulating ", "CPU share, monitoring, pointer moving",
                                  "CPU share, editing, pointer moving", "LAD CPU share, simulating ",
                                  "LAD CPU share, monitoring, pointer moving"})
            EXPECT_NE(Row(o.output, label).find(c.why), std::string::npos) << label << "\n" << o.output;
        EXPECT_FALSE(Row(o.output, "start-up, launch to painted window").empty()) << o.output;
        EXPECT_FALSE(Row(o.output, "LAD monitor poll, pty").empty()) << o.output;
        EXPECT_EQ(o.output.find("bench_fbd_idle_cpu") != std::string::npos, c.idleRuns) << o.output;
        EXPECT_EQ(o.output.find("bench_lad_idle_cpu") != std::string::npos, c.idleRuns) << o.output;
    }
}

// Where a program ran repetitions, the median stands for the figure, not the mean, a deviation or one run.
TEST_F(BenchReport, MedianOfRepetitionsStandsForTheFigure) {
    StandIns programs = EveryFigure();
    auto& runs = programs["bench_fbd_editor"].runs;
    const StandInRun one = runs[0];
    runs.clear();
    for (const auto& [aggregate, fills] : std::vector<std::pair<std::string, double>>{
             {"", 9.1}, {"", 2.2}, {"", 2.3}, {"mean", 4.5}, {"median", 2.3}, {"stddev", 3.9}, {"cv", 0.8}}) {
        StandInRun r = one;
        r.aggregate = aggregate;
        r.fields = {{"cpu_time", 0.6}, {"fills", fills}, {"fill_us", 210}};
        runs.push_back(r);
    }
    Install(programs);
    const Outcome o = Report();
    EXPECT_EQ(o.status, 0) << o.output;
    const std::string row = Row(o.output, "repaint 260 blocks at 1280x800");
    EXPECT_NE(row.find("2.30 fills"), std::string::npos) << row;
    EXPECT_NE(row.find("met"), std::string::npos) << row;
}

// A tree configured without benchmarks has nothing to report: said, not failed.
TEST_F(BenchReport, TreeWithoutBenchmarksSaysSo) {
    fs::remove_all(m_root / "build" / "benchmarks");
    const Outcome o = Report();
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("QUARN_BENCHMARKS=OFF"), std::string::npos) << o.output;
}

} // namespace
