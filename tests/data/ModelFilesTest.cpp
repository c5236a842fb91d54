// The model files LORVO.spe, LORVO.typ and LORVO2.typ read with the editors' reading rules: the model list
// line by line at most 42 characters, each capacity record with one formatted scan of 26 fields.
#include "tests/data/DataFileSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace datatest;

namespace {

const std::string kBase = QUARN_MODEL_BASE;

// Index order of the brand DRAVIK.
const char* const kNames[31] = {
    "Zeph-10HR-A",   "Zeph-12HR-D",    "Zeph-12HR-DH",  "Zeph-12HT-D",   "Zeph-10HRN-A",  "Zeph-12HRN-D",
    "Zeph-12HTN-D",  "Zeph-10HRN-AE",  "Zeph-12HRN-DE", "Zeph-12HTN-DE", "Zeph-20HR-A",   "Zeph-20HR-D",
    "Zeph-20HR-DH",  "Zeph-20HT-D",    "Zeph-20HRN-A",  "Zeph-20HRN-D",  "Zeph-20HTN-D",  "Zeph-20HRN-AE",
    "Zeph-20HRN-DE", "Zeph-20HTN-DE",  "Zeph-20HR-DL",  "Zeph-20HT-DL",  "Zeph-12HRN-DH", "Zeph-12HRN-DHE",
    "Zeph-20HRN-DH", "Zeph-20HRN-DHE", "Zeph-12HR-AH",  "Zeph-12HRN-AH", "Zeph-20HR-AH",  "Zeph-20HRN-AH",
    "Zeph-20HR-DLH"};

std::string Load(const std::string& name) {
    auto bytes = ReadWholeFile(ProgramFile(name));
    EXPECT_TRUE(bytes) << name << " missing from " << QUARN_BIN_DIR;
    return bytes ? TextMode(*bytes) : std::string();
}

std::vector<CapacityRecord> LoadRecords(const std::string& file, int n) {
    std::vector<int> scanned;
    auto records = ReadCapacityFile(Load(file), n, &scanned);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(scanned[i], 26) << file << " record " << i << " stops early";
    return records;
}

// A model name: 1 to 19 printable characters, no space.
bool IsNameValue(const std::string& value) {
    return !value.empty() && value.size() <= 19 &&
           std::all_of(value.begin(), value.end(), [](char c) { return c >= '!' && c <= '~'; });
}

// A count: one or more decimal digits.
bool IsCountValue(const std::string& value) {
    return !value.empty() &&
           std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(ModelFiles, ModelListHasThirtyOneDescriptionsOfElevenWholeLines) {
    const std::string text = Load(kBase + ".spe");
    ASSERT_EQ(text.rfind("Total=31\n", 0), 0u) << "the file must start with Total=31";
    const ModelList list = ReadModelList(text);
    ASSERT_EQ(list.total, 31);
    std::size_t consumed = std::string("Total=31\n").size();
    for (int m = 0; m < 31; ++m) {
        const auto& lines = list.descriptions[m];
        ASSERT_EQ(lines.size(), 11u);
        for (int l = 0; l < 11; ++l) {
            SCOPED_TRACE(testing::Message() << "model " << m << " line " << l << ": " << lines[l]);
            // Every line ends with its own line feed: nothing was split at 42 characters.
            ASSERT_FALSE(lines[l].empty());
            EXPECT_EQ(lines[l].back(), '\n');
            EXPECT_LE(lines[l].size() - 1, 41u);
            EXPECT_GT(lines[l].size(), 1u) << "a description line should say something";
            consumed += lines[l].size();
        }
        EXPECT_EQ(lines[0], std::string(kNames[m]) + "\n");
    }
    EXPECT_EQ(consumed, text.size()) << "text after the 31st description";
}

TEST(ModelFiles, CapacityFilesHoldThirtyOneStrictRecords) {
    // Stricter than the scan: 26 lines a record, each key exactly in order, directly followed by '='.
    for (const std::string& file : {kBase + ".typ", kBase + "2.typ"}) {
        SCOPED_TRACE(file);
        const auto lines = Lines(Load(file));
        ASSERT_EQ(lines.size(), 31u * 26u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string key = kKeys[i % 26];
            ASSERT_EQ(lines[i].rfind(key + "=", 0), 0u) << "line " << i + 1 << ": " << lines[i];
            const std::string value = lines[i].substr(key.size() + 1);
            EXPECT_TRUE(i % 26 == 0 ? IsNameValue(value) : IsCountValue(value))
                << "line " << i + 1 << ": " << lines[i];
        }
        const auto records = LoadRecords(file, 31);
        for (int m = 0; m < 31; ++m)
            EXPECT_EQ(records[m].name, kNames[m]) << "record " << m;
    }
}

TEST(ModelFiles, CapacitiesFollowTheModelCodeRule) {
    // Counts in key order: Input, Analog input, Output, Marker, N Marker, X, Y, L, H, PWM, Shift, RTC, Timer,
    // Counter, Comparator Analog, 1KHz Input, AS, MD, PID, MX, AR, Z, AT, AQ, DR.
    using Counts = std::array<int, 25>;
    struct Case {
        int index;
        const char* file;
        Counts counts;
    };
    const std::string plain = kBase + ".typ";
    const std::string older = kBase + "2.typ";
    const Case cases[] = {
        // 08: AC small body with six inputs, relay outputs.
        {0, plain.c_str(), {6,  0,  4, 63, 63, 12, 12, 0,  31, 0, 1, 31, 31,
                            31, 31, 0, 31, 31, 15, 15, 15, 4,  4, 4, 240}},
        {0, older.c_str(), {6,  0,  4, 15, 0, 12, 12, 0, 15, 0, 0, 15, 15,
                            15, 15, 0, 0,  0, 0,  0,  0, 4,  0, 0, 0}},
        // 06: DC small body, transistor outputs with PWM, add-on display without text screens.
        {6, plain.c_str(), {8,  2,  4, 63, 63, 12, 12, 0,  0, 2, 1, 31, 31,
                            31, 31, 2, 31, 31, 15, 15, 15, 4, 4, 4, 240}},
        {6, older.c_str(), {8,  2,  4, 15, 0, 12, 12, 0, 0, 1, 0, 15, 15,
                            15, 15, 2, 0,  0, 0,  0,  0, 4, 0, 0, 0}},
        // 34: DC large body, transistor outputs, data link.
        {21, plain.c_str(), {12, 4,  8, 63, 63, 12, 12, 8,  31, 2, 1, 31, 31,
                             31, 31, 2, 31, 31, 15, 15, 15, 4,  4, 4, 240}},
        {21, older.c_str(), {12, 4,  8, 15, 0, 12, 12, 8, 15, 1, 0, 15, 15,
                             15, 15, 2, 0,  0, 0,  0,  0, 4,  0, 0, 0}},
        // 4A: AC small body with eight terminals, the last two analog.
        {27, plain.c_str(), {8,  2,  4, 63, 63, 12, 12, 0,  0, 0, 1, 31, 31,
                             31, 31, 0, 31, 31, 15, 15, 15, 4, 4, 4, 240}},
        // 58: AC large body: no analog, no fast inputs.
        {28, plain.c_str(), {12, 0,  8, 63, 63, 12, 12, 0,  31, 0, 1, 31, 31,
                             31, 31, 0, 31, 31, 15, 15, 15, 4,  4, 4, 240}},
        // 70: DC large body with data link and eight-terminal bit.
        {30, plain.c_str(), {12, 4,  8, 63, 63, 12, 12, 8,  31, 0, 1, 31, 31,
                             31, 31, 2, 31, 31, 15, 15, 15, 4,  4, 4, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " model " << c.index);
        const auto records = LoadRecords(c.file, 31);
        EXPECT_EQ(records[c.index].name, kNames[c.index]);
        for (int f = 0; f < 25; ++f)
            EXPECT_EQ(records[c.index].counts[f], c.counts[f]) << kKeys[f + 1];
    }
}

TEST(ModelFiles, SecondFileOnlyLowersThePlainCapacities) {
    const auto plain = LoadRecords(kBase + ".typ", 31);
    const auto older = LoadRecords(kBase + "2.typ", 31);
    for (int m = 0; m < 31; ++m) {
        EXPECT_EQ(older[m].name, plain[m].name);
        for (int f = 0; f < 25; ++f)
            EXPECT_LE(older[m].counts[f], plain[m].counts[f]) << m << " " << kKeys[f + 1];
    }
}

TEST(ModelFiles, DescriptionsAgreeWithTheCapacities) {
    const ModelList list = ReadModelList(Load(kBase + ".spe"));
    ASSERT_EQ(list.total, 31);
    const auto records = LoadRecords(kBase + ".typ", 31);
    struct Case {
        int line;
        const char* noneText; // the line says this exactly when the count is 0
        int field;
    };
    const Case cases[] = {
        {6, "PWM: none\n", 9},
        {7, "Data link: none\n", 7},
        {8, "Analog in: none\n", 1},
        {9, "Fast inputs: none\n", 15},
    };
    for (int m = 0; m < 31; ++m)
        for (const Case& c : cases)
            EXPECT_EQ(list.descriptions[m][c.line] == c.noneText, records[m].counts[c.field] == 0)
                << kNames[m] << ": " << list.descriptions[m][c.line];
}

TEST(ModelFiles, CrLfCopiesReadTheSame) {
    // A copy that gained CR LF line ends reads the same in text mode, and even read raw no line is split.
    const std::string spe = Load(kBase + ".spe");
    const ModelList lf = ReadModelList(spe);
    EXPECT_EQ(ReadModelList(TextMode(WithCrLf(spe))).descriptions, lf.descriptions);
    const ModelList raw = ReadModelList(WithCrLf(spe));
    ASSERT_EQ(raw.total, 31);
    for (int m = 0; m < 31; ++m)
        for (int l = 0; l < 11; ++l)
            EXPECT_EQ(raw.descriptions[m][l], WithCrLf(lf.descriptions[m][l])) << m << " " << l;

    for (const std::string& file : {kBase + ".typ", kBase + "2.typ"}) {
        const std::string text = Load(file);
        std::vector<int> scanned;
        const auto a = ReadCapacityFile(text, 31, nullptr);
        const auto b = ReadCapacityFile(WithCrLf(text), 31, &scanned);
        for (int m = 0; m < 31; ++m) {
            EXPECT_EQ(scanned[m], 26);
            EXPECT_EQ(b[m].name, a[m].name);
            EXPECT_EQ(b[m].counts, a[m].counts);
        }
    }
}

TEST(ModelFiles, ReaderRulesOfTheTestReaders) {
    // The readers above are only worth trusting if they fail where the editors fail.
    const ModelList split = ReadModelList("Total=1\n\n  " + std::string(50, 'x') + "\nb\n");
    ASSERT_EQ(split.total, 1);
    EXPECT_EQ(split.descriptions[0][0], std::string(42, 'x'));
    EXPECT_EQ(split.descriptions[0][1], std::string(8, 'x') + "\n");
    EXPECT_EQ(split.descriptions[0][2], "b\n");
    EXPECT_EQ(split.descriptions[0][3], "");

    std::string record = "Mode=A\nInput =8\n";
    std::vector<int> scanned;
    ReadCapacityFile(record, 1, &scanned);
    EXPECT_EQ(scanned[0], 1); // the blank before '=' stops the scan at "Input"
}
