// The parameter pages (the listing laid out over 47 rows a page, groups split with their titles repeated and
// their closing rules) and the HMI pages (eight screens a page, glyph by glyph), drawn into a recording
// printer DC and compared with their millimetre places.
#include "PrintTestSupport.h"

#include "tests/lad/dialogs/HmiEditorScript.h"
#include "lad/view/panel/HmiFieldGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace lad::test {
namespace {

// The view's group order: T, C, R, G, H, AS, MD, SHIFT, PI, MX, AR, DR, MU.
constexpr int kT = 0, kC = 1, kR = 2, kG = 3, kDR = 11;

class ListingPages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseLadResources());
        job.m_printRange[0] = job.m_printRange[1] = 0;
        job.m_bPrintHmi = 0;
    }
    void Fill(int group, int n, const char* prefix) {
        for (int i = 0; i < n; ++i) {
            CString s;
            s.Format("%s%.2X;mode %d;rest", prefix, i + 1, i);
            job.m_paramList.lists[group].push_back(s);
        }
    }
    // Page grid of the listing: 3 mm (of the horizontal scale) above the body.
    static int Yp(const MmGrid& m, float b) { return (int)((float)(int)((float)m.S - 3 * m.H) + b * m.V); }
    CLadProgram program;
    TestPrintHost host;
    CLadPrintJob job{program, host};
};

TEST_F(ListingPages, FortySixLinesFillTheFirstPageAndTheFortySeventhOpensTheNext) {
    Fill(kT, 46, "T");
    auto page1 = DrawOne(job, 1, 1, 1);
    const MmGrid m = GridOf(*page1, true);
    auto texts = Texts(*page1);
    const Txt* first = FindText(texts, "T01");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::make_pair(first->x, first->y), std::make_pair(m.X(40), Yp(m, 32))); // row 1
    const Txt* last = FindText(texts, "T2E");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->y, Yp(m, 27 + 5 * 46)); // row 46
    const auto segs = Segments(*page1);
    // The closing rule under row 46, the page's frame and the first page's date rule.
    EXPECT_TRUE(HasSeg(segs, {m.X(15), Yp(m, 26 + 5 * 47), m.X(195), Yp(m, 26 + 5 * 47), 5}));
    EXPECT_TRUE(HasSeg(segs, {m.X(15), Yp(m, 31), m.X(195), Yp(m, 31), 5}));
    EXPECT_TRUE(HasSeg(segs, {m.X(115), Yp(m, 20), m.X(115), Yp(m, 260), 5}));

    Fill(kT, 1, "U"); // the 47th line
    job.m_paramList.lists[kT].back() = "T2F;x;y";
    EXPECT_EQ(FindText(Texts(*DrawOne(job, 1, 2, 2)), "T2F"), nullptr);
    auto page2 = DrawOne(job, 2, 2, 2);
    texts = Texts(*page2);
    const Txt* moved = FindText(texts, "T2F");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->y, Yp(m, 27)); // row 0
    const Txt* title = FindText(texts, "Timers");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::make_pair(title->x, title->y), std::make_pair(m.X(17), Yp(m, 27)));
    // Only the first page has the date row.
    EXPECT_EQ(FindText(texts, "Date/Time:"), nullptr);
}

TEST_F(ListingPages, GroupSplitOverPagesRepeatsItsTitleAndClosesOnItsLastPage) {
    Fill(kT, 39, "T"); // lines 0-38 on rows 1-39
    Fill(kC, 10, "C"); // lines 39-48: rows 40-46, then rows 0-2 of page 2
    auto page1 = DrawOne(job, 1, 2, 2);
    const MmGrid m = GridOf(*page1, true);
    auto texts = Texts(*page1);
    const Txt* title = FindText(texts, "Counters");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, Yp(m, 27 + 5 * 40));
    ASSERT_NE(FindText(texts, "C07"), nullptr);
    EXPECT_EQ(FindText(texts, "C08"), nullptr);
    auto segs = Segments(*page1);
    EXPECT_TRUE(HasSeg(segs, {m.X(15), Yp(m, 26 + 5 * 40), m.X(195), Yp(m, 26 + 5 * 40), 5})); // timers' rule
    EXPECT_FALSE(HasSeg(segs, {m.X(15), Yp(m, 26 + 5 * 47), m.X(195), Yp(m, 26 + 5 * 47), 5})); // cut: none

    auto page2 = DrawOne(job, 2, 2, 2);
    texts = Texts(*page2);
    const Txt* again = FindText(texts, "Counters");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->y, Yp(m, 27));
    const Txt* c8 = FindText(texts, "C08");
    ASSERT_NE(c8, nullptr);
    EXPECT_EQ(c8->y, Yp(m, 27));
    EXPECT_EQ(FindText(texts, "C0A")->y, Yp(m, 37));
    EXPECT_TRUE(HasSeg(Segments(*page2), {m.X(15), Yp(m, 41), m.X(195), Yp(m, 41), 5}));
}

// Four column headings on row y 21, at 17, 38, 79 and 138 mm, each inside the column whose contents it names
// (the rules at x 15, 36, 50, 115 and 195 mm): the kind's title, the number, the mode, the parameters.
TEST_F(ListingPages, FourHeadingsEachOverItsColumn) {
    job.m_paramList.lists[kT].push_back("T01;1:On delay;03.0 sec");
    auto dc = DrawOne(job, 1, 1, 1);
    const MmGrid m = GridOf(*dc, true);
    const auto texts = Texts(*dc);
    struct Column {
        const char* heading;
        float x; // the heading's place
        const char* content;
        float from, to; // the column's rules
    };
    for (const Column& c :
         {Column{"Element", 17, "Timers", 15, 36}, Column{"No.", 38, "T01", 36, 50},
          Column{"Mode", 79, "1:On delay", 50, 115}, Column{"Parameters", 138, "03.0 sec", 115, 195}}) {
        SCOPED_TRACE(c.heading);
        const Txt* heading = FindText(texts, c.heading);
        const Txt* content = FindText(texts, c.content);
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(heading->x, m.X(c.x));
        EXPECT_EQ(heading->y, Yp(m, 21));
        EXPECT_GT(content->x, m.X(c.from));
        EXPECT_LT(content->x, m.X(c.to));
    }
}

TEST_F(ListingPages, PrintOrderFieldsAndCuts) {
    job.m_paramList.lists[kR].push_back("R01;1:weekly;MO-FR");
    job.m_paramList.lists[kG].push_back("G01;1:x;Ax:T01");
    job.m_paramList.lists[kDR].push_back("no separator at all");
    job.m_paramList.lists[kC].push_back("C01;0123456789012345678901234567890123456789;a;b");
    auto dc = DrawOne(job, 1, 1, 1);
    const MmGrid m = GridOf(*dc, true);
    const auto texts = Texts(*dc);
    // Comparators before clock switches: C on row 1, G on row 2, R on row 3, DR on row 4.
    EXPECT_EQ(FindText(texts, "G01")->y, Yp(m, 37));
    EXPECT_EQ(FindText(texts, "R01")->y, Yp(m, 42));
    EXPECT_EQ(FindText(texts, "Compare")->y, Yp(m, 37));
    const Txt* cut = FindText(texts, "012345678901234567890123456789");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->x, m.X(52));
    const Txt* rest = FindText(texts, "a;b");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->x, m.X(120));
    const Txt* whole = FindText(texts, "no separator at all");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::make_pair(whole->x, whole->y), std::make_pair(m.X(120), Yp(m, 47)));
    const Txt* dr = FindText(texts, "DR");
    ASSERT_NE(dr, nullptr);
    EXPECT_EQ(dr->y, Yp(m, 47));
}

TEST_F(ListingPages, DateRowFollowsTheBrandWord) {
    job.m_paramList.lists[kT].push_back("T01;a;b");
    // Wednesday 5 March 2025, 14:07 local time.
    std::tm t{};
    t.tm_year = 125;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_isdst = -1;
    host.time = timegm(&t);
    auto dc = DrawOne(job, 1, 1, 1);
    const MmGrid m = GridOf(*dc, true);
    auto texts = Texts(*dc);
    EXPECT_NE(FindText(texts, "25.03.05"), nullptr);
    const Txt* day = FindText(texts, "WN");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(std::make_pair(day->x, day->y), std::make_pair(m.X(120), Yp(m, 27)));
    EXPECT_EQ(FindText(texts, "14:07")->x, m.X(130));
    host.brand = "QZR";
    texts = Texts(*DrawOne(job, 1, 1, 1));
    const Txt* date = FindText(texts, "05.03.25");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->x, m.X(145));
}

TEST_F(ListingPages, PageBeyondTheListingPrintsItsFrameOnly) {
    Fill(kT, 46, "T"); // 46 lines count as two pages; the second has no line
    EXPECT_EQ(job.ParamPageCount(), 2);
    auto dc = DrawOne(job, 2, 2, 2);
    const MmGrid m = GridOf(*dc, true);
    const auto texts = Texts(*dc);
    EXPECT_NE(FindText(texts, "Parameter List"), nullptr);
    EXPECT_EQ(FindText(texts, "Timers"), nullptr);
    EXPECT_TRUE(HasSeg(Segments(*dc), {m.X(15), Yp(m, 260), m.X(195), Yp(m, 260), 5}));
}

// ---- HMI pages

class HmiPages : public ListingPages {
protected:
    void SetUp() override {
        ListingPages::SetUp();
        job.m_bPrintHmi = 1;
        job.m_bPrintParams = 0;
        for (auto& page : program.m_hmiPages)
            std::memset(page, ' ', 64);
    }
    std::vector<platform::DcCall> Blits(platform::RecordingDC& dc) { return dc.Calls("StretchBlt"); }
};

TEST_F(HmiPages, ScreensGlyphsAndLabels) {
    std::memcpy(program.m_hmiPages[1], "A\xFF\x05\xFE\x07", 5); // screen 1: 'A', word glyph 5, user glyph 2
    program.m_tbl60x32[2][0] = 0x80;                          // one dot in user glyph 2
    auto dc = DrawOne(job, 1, 4, 4);
    const MmGrid m = GridOf(*dc, true);
    const float scale = 0.3f * m.V;
    const auto texts = Texts(*dc);
    const Txt* h01 = FindText(texts, "H01:");
    ASSERT_NE(h01, nullptr);
    EXPECT_EQ(std::make_pair(h01->x, h01->y), std::make_pair(m.X(17), m.Y(25)));
    const Txt* h08 = FindText(texts, "H08:"); // position 7: row 3, column 1
    ASSERT_NE(h08, nullptr);
    EXPECT_EQ(std::make_pair(h08->x, h08->y), std::make_pair(m.X(107), m.Y(130)));
    EXPECT_EQ(FindText(texts, "H09:"), nullptr);
    // The 'A' picture combined by AND at cell 0; the two 16 x 16 glyphs 20 pixels scaled at cells 1 and 3.
    std::vector<std::vector<std::string>> at;
    for (const auto& c : Blits(*dc))
        at.push_back(c.args);
    auto blitAt = [&](float a, float b, int w, int h) -> const std::vector<std::string>* {
        for (const auto& args : at)
            if (args[0] == std::to_string(m.X(a)) && args[1] == std::to_string(m.Y(b)) &&
                args[2] == std::to_string(w) && args[3] == std::to_string(h))
                return &args;
        return nullptr;
    };
    const auto* a = blitAt(37, 25, (int)(8 * scale), (int)(18 * scale));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->back(), std::to_string(SRCAND));
    EXPECT_NE(blitAt(41, 25, (int)(20 * scale), (int)(20 * scale)), nullptr);
    EXPECT_NE(blitAt(49, 25, (int)(20 * scale), (int)(20 * scale)), nullptr);
    // The frame: eight boxes of 90 x 35 mm.
    const auto segs = Segments(*dc);
    EXPECT_TRUE(HasSeg(segs, {m.X(15), m.Y(160), m.X(195), m.Y(160), 5}));
    EXPECT_TRUE(HasSeg(segs, {m.X(105), m.Y(20), m.X(105), m.Y(160), 5}));
}

TEST_F(HmiPages, LastPagesOfFullAndBasicModels) {
    auto last = DrawOne(job, 4, 4, 4);
    const MmGrid m = GridOf(*last, true);
    auto texts = Texts(*last);
    ASSERT_NE(FindText(texts, "H19:"), nullptr);
    const Txt* h1f = FindText(texts, "H1F:"); // screen 31, position 6: row 3, column 0
    ASSERT_NE(h1f, nullptr);
    EXPECT_EQ(std::make_pair(h1f->x, h1f->y), std::make_pair(m.X(17), m.Y(130)));
    EXPECT_EQ(FindText(texts, "H20:"), nullptr);

    program.m_bBasicModel = 1;
    EXPECT_EQ(job.PageCount(), 2);
    texts = Texts(*DrawOne(job, 2, 2, 2));
    ASSERT_NE(FindText(texts, "H09:"), nullptr);
    ASSERT_NE(FindText(texts, "H0F:"), nullptr);
    EXPECT_EQ(FindText(texts, "H10:"), nullptr);
}

TEST_F(HmiPages, FullScreenRFieldAndSixCellPlaces) {
    struct FieldHost : TestPrintHost {
        void BuildHmiFieldGlyphs(int l, int n, int f, int cell, int s, HmiGlyphBuffer& g) override {
            for (int c = cell; c < 64; ++c)
                g[s][c] = 'R' + 247; // the field fills the screen
        }
    } fieldHost;
    CLadPrintJob fieldJob(program, fieldHost);
    fieldJob.m_printRange[0] = fieldJob.m_printRange[1] = 0;
    fieldJob.m_bPrintParams = 0;
    std::memcpy(program.m_hmiPages[1], "\xF0R01 1", 6);
    std::memcpy(program.m_hmiPages[1] + 16, "\xFF\x01", 2); // not read: the field fills the screen
    auto dc = DrawOne(fieldJob, 1, 4, 4);
    const MmGrid m = GridOf(*dc, true);
    const float scale = 0.3f * m.V;
    int rBlits = 0;
    for (const auto& c : dc->Calls("StretchBlt"))
        if (c.args[2] == std::to_string((int)(20 * scale)))
            ++rBlits;
    EXPECT_EQ(rBlits, 0);
    EXPECT_EQ(fieldJob.m_hmiGlyphs[0][16], 'R' + 247);

    // Six-cell pages: labels at 17 + 96·column, 30 + 35·row; the glyph rows level with the label.
    program.m_bWideLines = 1;
    std::memcpy(program.m_hmiPages[2], "B", 1);
    auto wide = DrawOne(job, 1, 4, 4, true);
    const std::vector<Txt> wideTexts = Texts(*wide);
    const Txt* h02 = FindText(wideTexts, "H02:");
    ASSERT_NE(h02, nullptr);
    EXPECT_EQ(std::make_pair(h02->x, h02->y), std::make_pair(m.X(113), m.Y(30)));
    bool found = false;
    for (const auto& c : wide->Calls("StretchBlt"))
        found = found || (c.args[0] == std::to_string(m.X(133)) && c.args[1] == std::to_string(m.Y(30)));
    EXPECT_TRUE(found);
}

// The print host with the view's field builder: the fields' glyphs from the program's tables.
struct ViewFieldHost : TestPrintHost {
    explicit ViewFieldHost(const CLadProgram& p) : program(p) {}
    void BuildHmiFieldGlyphs(int l, int n, int f, int cell, int s, HmiGlyphBuffer& g) override {
        lad::BuildHmiFieldGlyphs(program, (char)l, n, f, cell, s, g[s]);
    }
    const CLadProgram& program;
};

// H01 laid out in the HMI editor: row 0 "AB", AQ01's in-row field, "XY"; row 1 "CD", AT02's field, "Z"; row
// 2 AQ03's field at the last column it may start in (10, its six cells end the row); row 3 'E', then AT04's
// field at its last column (9, seven cells). The HMI page printed: an analog output's or temperature input's
// field writes its letter and number after the marker's cell, which stays blank, and the walk goes on at the
// next cell, so the field's stored bytes print as characters (" O01# ", " W02#  ") and the characters typed
// after the field keep their cells. Each cell prints the same dots as the cell of H03 (the box below it) whose
// rows hold those texts as plain characters.
TEST_F(HmiPages, AnalogOutputAndTemperatureFieldsInTextRowsPrintTheirLetterNumberAndStoredBytes) {
    HmiEditorScript script(program);
    CHmiScreenModel& editor = script.editor;
    editor.SetCursor(0);
    script.Type("AB");
    script.Insert(kListAnalogAQ, "AQ01");
    script.Type("XY");
    editor.SetCursor(16);
    script.Type("CD");
    script.Insert(kListAnalogAT, "AT02");
    script.Type("Z");
    editor.SetCursor(32 + 10);
    script.Insert(kListAnalogAQ, "AQ03");
    editor.SetCursor(48);
    script.Type("E");
    editor.SetCursor(48 + 9);
    script.Insert(kListAnalogAT, "AT04");
    editor.WriteBack(program);
    ASSERT_EQ(std::string((const char*)program.m_hmiPages[1], 16), "AB\xF2O01# XY      ");
    ASSERT_EQ(std::string((const char*)program.m_hmiPages[1] + 48, 16), "E        \xF2W04#  ");
    const char* const shown[4] = {"AB O01# XY      ", "CD W02#  Z      ", "           O03# ",
                                  "E         W04#  "};
    for (int r = 0; r < 4; ++r)
        std::memcpy(program.m_hmiPages[3] + 16 * r, shown[r], 16);

    ViewFieldHost viewHost(program);
    CLadPrintJob printJob(program, viewHost);
    printJob.m_printRange[0] = printJob.m_printRange[1] = 0;
    printJob.m_bPrintParams = 0;
    auto dc = DrawOne(printJob, 1, 4, 4);
    const int* printed = printJob.m_hmiGlyphs[0];
    for (int r = 0; r < 4; ++r) {
        std::vector<int> expected;
        for (int c = 0; c < 16; ++c)
            expected.push_back(shown[r][c] == ' ' ? kHmiGlyphBlank : shown[r][c] + 247);
        EXPECT_EQ(std::vector<int>(printed + 16 * r, printed + 16 * r + 16), expected) << "row " << r;
    }

    // The pictures on the page: H01 at the top left box, H03 in the box below it (35 mm lower).
    const MmGrid m = GridOf(*dc, true);
    const float scale = 0.3f * m.V;
    const int w = (int)(8 * scale), h = (int)(18 * scale);
    platform::Surface& page = dc->GetSurface();
    auto dots = [&](int x, int y) {
        std::vector<bool> d;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                d.push_back((page.Pixel(x + i, y + j) & 0xFFFFFF) != 0xFFFFFF);
        return d;
    };
    for (int c = 0; c < 64; ++c) {
        const float x = 37.0f + 4.0f * (float)(c % 16), y = 25.0f + 6.0f * (float)(c / 16);
        const std::vector<bool> h01 = dots(m.X(x), m.Y(y)), h03 = dots(m.X(x), m.Y(y + 35));
        EXPECT_EQ(h01, h03) << "cell " << c;
        EXPECT_EQ(std::count(h01.begin(), h01.end(), true) > 0, shown[c / 16][c % 16] != ' ')
            << "cell " << c << " inked";
    }
}

} // namespace
} // namespace lad::test
