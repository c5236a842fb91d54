// The model list and capacity file readers: the reading rules as a table of small files, the bounds on
// outside input, and the model files the build puts into the program folder.
#include "common/controls/ModelFiles.h"

#include "TestFolder.h"
#include "tests/support/ChildProcess.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The 25 count keys of a capacity record in file order, with the record member each fills.
struct Key {
    // The key text exactly as it stands before "=" in a record line; Record writes it and the
    // reader must match it.
    const char* name;
    // A pointer to member, so Record and ExpectCounts can walk the same table by index and reach
    // each record field without naming it.
    int CModelFileRec::*member;
};
// The position in this table is the k given to CountOf, so kKeys[23] is AQ and kKeys[24] is DR;
// the range tests below depend on that.
const Key kKeys[] = {{"Input", &CModelFileRec::m_nInput},
                     {"Analog input", &CModelFileRec::m_nAnalogInput},
                     {"Output", &CModelFileRec::m_nOutput},
                     {"Marker", &CModelFileRec::m_nMarker},
                     {"N Marker", &CModelFileRec::m_nNMarker},
                     {"X", &CModelFileRec::m_nX},
                     {"Y", &CModelFileRec::m_nY},
                     {"L", &CModelFileRec::m_nL},
                     {"H", &CModelFileRec::m_nH},
                     {"PWM", &CModelFileRec::m_nPWM},
                     {"Shift", &CModelFileRec::m_nShift},
                     {"RTC", &CModelFileRec::m_nRTC},
                     {"Timer", &CModelFileRec::m_nTimer},
                     {"Counter", &CModelFileRec::m_nCounter},
                     {"Comparator Analog", &CModelFileRec::m_nComparator},
                     {"1KHz Input", &CModelFileRec::m_nHsInput},
                     {"AS", &CModelFileRec::m_nAS},
                     {"MD", &CModelFileRec::m_nMD},
                     {"PID", &CModelFileRec::m_nPID},
                     {"MX", &CModelFileRec::m_nMX},
                     {"AR", &CModelFileRec::m_nAR},
                     {"Z", &CModelFileRec::m_nZ},
                     {"AT", &CModelFileRec::m_nAT},
                     {"AQ", &CModelFileRec::m_nAQ},
                     {"DR", &CModelFileRec::m_nDR}};

// The count of key k (0..24) in a record made from `seed`: distinct per key and per seed.
int CountOf(int seed, int k) {
    // Seed 1 gives 31..55 and seed 2 gives 61..85, so no count is zero and no two keys or seeds
    // share a value. A record that kept another model's counts therefore fails ExpectCounts for
    // the right key.
    return seed * 30 + k + 1;
}

// A capacity record; `lines` may replace whole lines by key (a "" value drops the line).
std::string Record(const std::string& name, int seed, const std::map<std::string, std::string>& lines = {}) {
    // The name line comes first, and every line ends in a bare line feed; the CR LF variants
    // convert the whole text afterwards.
    std::string text = "Mode=" + name + "\n";
    for (int k = 0; k < 25; k++) {
        // A key with no entry in `lines` gets its normal count. A non-empty entry is written
        // verbatim, so it may rename the key, add blank lines or carry any value.
        auto it = lines.find(kKeys[k].name);
        if (it == lines.end())
            text += std::string(kKeys[k].name) + "=" + std::to_string(CountOf(seed, k)) + "\n";
        else if (!it->second.empty())
            text += it->second + "\n";
    }
    return text;
}

// Every one of the 25 members is checked against the seed's counts, and each failure names both
// the model and the key.
void ExpectCounts(const CModelFileRec& rec, int seed, const char* what) {
    for (int k = 0; k < 25; k++)
        EXPECT_EQ(rec.*(kKeys[k].member), CountOf(seed, k)) << what << ": key " << kKeys[k].name;
}

std::string Lines(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; i++)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Each piece keeps its own line feed, and empty text gives an empty vector; a line cut by the
// reader can be told apart because it has no feed.
std::vector<std::string> SplitLines(const CString& text) {
    std::vector<std::string> lines;
    std::string s(text.View()), line;
    for (char c : s) {
        line += c;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    // A last piece without a line feed is still kept, for example a description that ends on a cut
    // line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

// Each case runs twice, with LF and with CR LF line ends, and both runs must give the same
// descriptions.
TEST(ModelList, ReadingRules) {
    const std::string fifty(50, 'x');
    struct Case {
        const char* name;
        std::string file;
        // 0 when the reader rejects the Total; the status is still Ok and the list is simply
        // empty.
        int nModels;
        std::vector<std::string> firstLines; // the description of model 0, line by line
        std::string lastLineOfModel1;        // "" when not checked
    } cases[] = {
        {"two models of 11 lines",
         "Total=2\n" + Lines(0, 22),
         2,
         {"line 0\n", "line 1\n", "line 2\n", "line 3\n", "line 4\n", "line 5\n", "line 6\n", "line 7\n",
          "line 8\n", "line 9\n", "line 10\n"},
         "line 21\n"},
        // A 50-character line is cut after 42: its rest is the next line, and the description ends a file
        // line early, so model 1 starts with the file's 11th description line.
        {"50-character line split after 42",
         "Total=2\n" + fifty + "\n" + Lines(1, 21),
         2,
         {std::string(42, 'x'), std::string(8, 'x') + "\n", "line 1\n", "line 2\n", "line 3\n", "line 4\n",
          "line 5\n", "line 6\n", "line 7\n", "line 8\n", "line 9\n"},
         "line 20\n"},
        {"blanks and empty lines after Total are skipped",
         "Total=1\n\n   \n  first\n" + Lines(1, 10),
         1,
         {"first\n", "line 1\n", "line 2\n", "line 3\n", "line 4\n", "line 5\n", "line 6\n", "line 7\n",
          "line 8\n", "line 9\n", "line 10\n"},
         ""},
        {"a list that ends early leaves empty texts",
         "Total=2\n" + Lines(0, 3),
         2,
         {"line 0\n", "line 1\n", "line 2\n"},
         ""},
        {"no Total line", "Models=2\n" + Lines(0, 22), 0, {}, ""},
        {"negative Total", "Total=-3\n" + Lines(0, 22), 0, {}, ""},
        {"Total beyond 256", "Total=257\n" + Lines(0, 22), 0, {}, ""},
        {"Total beyond every integer", "Total=99999999999999999999999\n" + Lines(0, 22), 0, {}, ""},
        {"Total of 2^32 + 1 is no 1", "Total=4294967297\n" + Lines(0, 22), 0, {}, ""},
    };
    for (const Case& c : cases) {
        for (bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (crlf ? " (CR LF)" : ""));
            TestFolder folder;
            CString path = folder.Write("LORVO.spe", crlf ? WithCrLf(c.file) : c.file);
            ModelListResult list = ReadModelList(path);
            // A bad Total is not an error status; only the count of models shows it.
            ASSERT_EQ(list.status, ModelFileStatus::Ok);
            ASSERT_EQ(list.nModels, c.nModels);
            ASSERT_EQ(list.strDescriptions.GetSize(), c.nModels);
            // Cases with no models have no descriptions to compare.
            if (c.nModels == 0)
                continue;
            // The description is the lines read, joined, each keeping its line feed (a cut line has none).
            std::string joined;
            for (const std::string& line : c.firstLines)
                joined += line;
            EXPECT_EQ(std::string(list.strDescriptions[0].View()), joined);
            if (!c.lastLineOfModel1.empty()) {
                std::vector<std::string> lines = SplitLines(list.strDescriptions[1]);
                ASSERT_EQ(lines.size(), 11u);
                EXPECT_EQ(lines.back(), c.lastLineOfModel1);
            }
        }
    }
}

TEST(ModelList, EndsEarlyGivesEmptyDescriptions) {
    TestFolder folder;
    ModelListResult list = ReadModelList(folder.Write("m.spe", "Total=3\n" + Lines(0, 12)));
    ASSERT_EQ(list.nModels, 3);
    EXPECT_EQ(SplitLines(list.strDescriptions[1]), std::vector<std::string>{"line 11\n"});
    EXPECT_TRUE(list.strDescriptions[2].IsEmpty());
}

TEST(ModelList, MissingFileAndEmptyName) {
    TestFolder folder;
    // A path that does not exist reports Missing, not Ok with zero models.
    EXPECT_EQ(ReadModelList(folder.Path() + "/none.spe").status, ModelFileStatus::Missing);
    // An unknown resource library gives an empty list name: the folder itself is no model list.
    EXPECT_EQ(ReadModelList(ModelListPath(folder.Path(), "")).status, ModelFileStatus::Missing);
}

TEST(ModelFiles, AFifoADeviceOrAnOversizedFileReadsAsMissing) {
    // Each read runs in a child with a deadline: a reader that waited on the FIFO would otherwise stop the
    // suite.
    TestFolder folder;
    // Kept as a std::string for the POSIX calls, which need plain char paths.
    const std::string base = std::string(folder.Path().View());
    // Opening a FIFO for reading blocks until a writer appears, and nothing here writes to it.
    ASSERT_EQ(::mkfifo((base + "/fifo.spe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((base + "/fifo.typ").c_str(), 0600), 0);
    // /dev/zero never ends, so a reader that read until end of file would run forever.
    ASSERT_EQ(::symlink("/dev/zero", (base + "/zero.spe").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (base + "/zero.typ").c_str()), 0);
    // Oversized but otherwise sound: a valid start followed by sparse zero bytes.
    folder.Write("huge.spe", "Total=1\nline\n");
    folder.Write("huge.typ", Record("A", 1));
    // truncate extends the file with zero bytes to one byte beyond each bound. The file size is
    // then the only reason for the reader to refuse it.
    ASSERT_EQ(::truncate((base + "/huge.spe").c_str(), (off_t)kMaxModelListBytes + 1), 0);
    ASSERT_EQ(::truncate((base + "/huge.typ").c_str(), (off_t)kMaxCapacityFileBytes + 1), 0);
    for (const char* name : {"fifo", "zero", "huge"}) {
        // The list path is joined with a backslash, as ModelListPath does, and the capacity path
        // with a slash.
        CString spe = folder.Path() + "\\" + name + ".spe";
        CString typ = folder.Path() + "/" + name + ".typ";
        // The child returns 1 if the list reader gives no Missing, 2 if the capacity reader gives
        // no Missing, and 0 if both do; the last argument is the deadline.
        int rc = testsupport::RunInChild(
            [&] {
                if (ReadModelList(spe).status != ModelFileStatus::Missing)
                    return 1;
                if (ReadCapacityFile(typ, 1, MuRule::None).status != ModelFileStatus::Missing)
                    return 2;
                return 0;
            },
            20);
        EXPECT_EQ(rc, 0) << name << " (-14: it hung)";
    }
    // Right at the bound a file still reads.
    ASSERT_EQ(::truncate((base + "/huge.spe").c_str(), (off_t)kMaxModelListBytes), 0);
    // A size equal to kMaxModelListBytes is inside the bound; only the list reader is checked at
    // the exact bound.
    EXPECT_EQ(ReadModelList(folder.Path() + "/huge.spe").status, ModelFileStatus::Ok);
}

TEST(CapacityFile, ReadingRules) {
    struct Case {
        const char* name;
        std::string file;
        int nModels;
        std::vector<std::pair<std::string, int>> expected; // per model: name and the seed of its counts
        // The number of records read through all 25 keys. In the first out-of-range case that is A
        // and C, which makes 2.
        int nComplete;
    } cases[] = {
        {"records in order", Record("A", 1) + Record("B", 2), 2, {{"A", 1}, {"B", 2}}, 2},
        // A blank before "=" stops the scan at that key: the model keeps its name but the previous counts,
        // and every later model repeats it.
        {"blank before the equals sign",
         Record("A", 1) + Record("B", 2, {{"Input", "Input =5"}}) + Record("C", 3),
         3,
         {{"A", 1}, {"B", 1}, {"B", 1}},
         1},
        {"fewer records than the list",
         Record("A", 1) + Record("B", 2),
         4,
         {{"A", 1}, {"B", 2}, {"B", 2}, {"B", 2}},
         2},
        // Every blank and line feed of the format matches any run of whitespace, so keys may be split and
        // blank lines may stand between them.
        {"keys split over lines and blank lines between them",
         Record("A", 1,
                {{"Analog input", "Analog\ninput=" + std::to_string(CountOf(1, 1))},
                 {"Output", "\n\nOutput=  " + std::to_string(CountOf(1, 2))}}),
         1,
         {{"A", 1}},
         1},
        {"a count out of range stops the record there",
         Record("A", 1) + Record("B", 2, {{"Input", "Input=-1"}}) + Record("C", 3),
         3,
         {{"A", 1}, {"B", 1}, {"C", 3}},
         2},
        {"a count beyond every integer",
         Record("A", 1) + Record("B", 2, {{"DR", "DR=99999999999999999999"}}),
         2,
         {{"A", 1}, {"B", -1}},
         1},
    };
    // In the blank-before-equals case B keeps A's counts and C repeats B; in the first
    // out-of-range case only B is affected. A seed of -1 in `expected` means the counts are not
    // checked.
    for (const Case& c : cases) {
        for (bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (crlf ? " (CR LF)" : ""));
            TestFolder folder;
            CString path = folder.Write("LORVO.typ", crlf ? WithCrLf(c.file) : c.file);
            // This is MuRule::None, so no MU count is derived here; the MuRule test covers that.
            CapacityFileResult result = ReadCapacityFile(path, c.nModels, MuRule::None);
            ASSERT_EQ(result.status, ModelFileStatus::Ok);
            ASSERT_EQ(result.nModels, c.nModels);
            EXPECT_EQ(result.nCompleteRecords, c.nComplete);
            for (int i = 0; i < c.nModels; i++) {
                const CModelFileRec& rec = result.pModels[i];
                EXPECT_EQ(std::string(rec.m_strName.View()), c.expected[i].first) << "model " << i;
                // m_nIndex is each record's position, even for the padding records that repeat an
                // earlier one.
                EXPECT_EQ(rec.m_nIndex, i);
                if (c.expected[i].second >= 0)
                    ExpectCounts(rec, c.expected[i].second, c.expected[i].first.c_str());
            }
        }
    }
}

// DR is the last key. B's AQ stays B's own 84, which is CountOf(2, 23), while the rejected 300
// leaves DR at A's 55, which is CountOf(1, 24).
TEST(CapacityFile, CountBeyondRangeKeepsEarlierFieldsAndThePreviousValueFromThere) {
    TestFolder folder;
    CapacityFileResult result = ReadCapacityFile(
        folder.Write("t.typ", Record("A", 1) + Record("B", 2, {{"DR", "DR=300"}})), 2, MuRule::None);
    const CModelFileRec& b = result.pModels[1];
    EXPECT_EQ(b.m_nAQ, CountOf(2, 23));
    EXPECT_EQ(b.m_nDR, CountOf(1, 24));
}

// The stored name keeps 19 of the 20 N's, and every count is still A's (seed 1), so the scan
// stopped at the name.
TEST(CapacityFile, LongNameStopsTheScan) {
    TestFolder folder;
    std::string twenty(20, 'N');
    CapacityFileResult result =
        ReadCapacityFile(folder.Write("t.typ", Record("A", 1) + Record(twenty, 2)), 2, MuRule::None);
    EXPECT_EQ(std::string(result.pModels[1].m_strName.View()), std::string(19, 'N'));
    ExpectCounts(result.pModels[1], 1, "long name");
}

// With FromL, an L of 1 or more gives 250 and an L of 0 gives 0; None gives 0 even when L is 1.
TEST(CapacityFile, MuRule) {
    struct Case {
        const char* l;
        MuRule rule;
        int mu;
    } cases[] = {{"L=1", MuRule::FromL, 250},
                 {"L=8", MuRule::FromL, 250},
                 {"L=0", MuRule::FromL, 0},
                 {"L=1", MuRule::None, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.l);
        TestFolder folder;
        CapacityFileResult result =
            ReadCapacityFile(folder.Write("t.typ", Record("A", 1, {{"L", c.l}})), 1, c.rule);
        EXPECT_EQ(result.pModels[0].m_nMuCount, c.mu);
    }
}

// A negative model count gives Ok with no records and a null pModels; a count of 1 << 30 also
// yields 0 models.
TEST(CapacityFile, MissingAndBoundedCount) {
    TestFolder folder;
    EXPECT_EQ(ReadCapacityFile(folder.Path() + "/none.typ", 3, MuRule::None).status,
              ModelFileStatus::Missing);
    CString path = folder.Write("t.typ", Record("A", 1));
    CapacityFileResult negative = ReadCapacityFile(path, -5, MuRule::None);
    EXPECT_EQ(negative.status, ModelFileStatus::Ok);
    EXPECT_EQ(negative.nModels, 0);
    EXPECT_EQ(negative.pModels, nullptr);
    EXPECT_EQ(ReadCapacityFile(path, 1 << 30, MuRule::None).nModels, 0);
}

// Both paths join with a backslash. The capacity base carries its own leading backslash, and file
// 1 gets a "2" before ".typ".
TEST(ModelFiles, PathsAndBlockLimit) {
    EXPECT_STREQ(ModelListPath("/opt/q", "LORVO.spe"), "/opt/q\\LORVO.spe");
    EXPECT_STREQ(CapacityFilePath("/opt/q", "\\LORVO", 0), "/opt/q\\LORVO.typ");
    EXPECT_STREQ(CapacityFilePath("/opt/q", "\\LORVO", 1), "/opt/q\\LORVO2.typ");
    EXPECT_EQ(BlockLimitForTypFile(0), 260);
    EXPECT_EQ(BlockLimitForTypFile(1), 99);
}

// This reads the files the build placed in QUARN_BIN_DIR, so their model count and contents are
// checked here.
TEST(ModelFiles, ShippedFilesRead) {
    const CString bin = QUARN_BIN_DIR;
    ModelListResult list = ReadModelList(ModelListPath(bin, "LORVO.spe"));
    ASSERT_EQ(list.status, ModelFileStatus::Ok);
    ASSERT_EQ(list.nModels, 31);
    for (int i = 0; i < list.nModels; i++)
        EXPECT_EQ(SplitLines(list.strDescriptions[i]).size(), 11u) << "model " << i;

    // The plain file is read with FromL and the second file with None, matching the MU
    // expectations below.
    CapacityFileResult plain =
        ReadCapacityFile(CapacityFilePath(bin, "\\LORVO", 0), list.nModels, MuRule::FromL);
    CapacityFileResult second =
        ReadCapacityFile(CapacityFilePath(bin, "\\LORVO", 1), list.nModels, MuRule::None);
    ASSERT_EQ(plain.status, ModelFileStatus::Ok);
    ASSERT_EQ(second.status, ModelFileStatus::Ok);
    EXPECT_EQ(plain.nCompleteRecords, 31);
    EXPECT_EQ(second.nCompleteRecords, 31);
    for (int i = 0; i < list.nModels; i++) {
        const CModelFileRec& p = plain.pModels[i];
        const CModelFileRec& s = second.pModels[i];
        SCOPED_TRACE(p.m_strName.GetString());
        // The description starts with the model's name, and both capacity files list the same models.
        EXPECT_EQ(SplitLines(list.strDescriptions[i])[0], std::string(p.m_strName.View()) + "\n");
        EXPECT_EQ(p.m_strName, s.m_strName);
        EXPECT_EQ(p.m_nMuCount, p.m_nL >= 1 ? 250 : 0);
        EXPECT_EQ(s.m_nMuCount, 0);
        // No model's timer count in the second file is above its count in the plain file.
        EXPECT_LE(s.m_nTimer, p.m_nTimer);
    }
    EXPECT_STREQ(plain.pModels[0].m_strName, "Zeph-10HR-A");
    EXPECT_EQ(plain.pModels[0].m_nInput, 6);
}

// Default needs accept every model, and each result lists the fitting indices in ascending order.
TEST(ModelFiles, FitFilter) {
    CModelFileRec models[3];
    models[0].m_nInput = 6;
    models[0].m_nTimer = 15;
    models[1].m_nInput = 8;
    models[1].m_nTimer = 31;
    models[2].m_nInput = 12;
    models[2].m_nTimer = 31;
    models[2].m_nMuCount = 250;
    CModelNeeds needs;
    EXPECT_EQ(FittingModels(models, 3, needs), (std::vector<int>{0, 1, 2}));
    needs.nInput = 3;
    needs.nInputMax = 8; // I08 is used: a 6-input model lacks it although 3 inputs would fit
    EXPECT_EQ(FittingModels(models, 3, needs), (std::vector<int>{1, 2}));
    // Model 0 now lacks timers, and model 1 lacks MU operands because its m_nMuCount stays 0,
    // which leaves only model 2.
    needs.nTimer = 20;
    needs.nMu = 1;
    EXPECT_EQ(FittingModels(models, 3, needs), (std::vector<int>{2}));
}
