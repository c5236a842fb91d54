// The printout of a ladder program: page counts and routing over the options and models, the used rows a
// new range takes, and each kind of page drawn into a recording printer DC, its items compared with their
// millimetre places on the page.
#include "PrintTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lad::test {
namespace {

class PrintPages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseLadResources());
        program.m_nLineCount = 300;
    }
    // Ladder line n: its cells from a 16-byte (or 24-byte) text.
    void SetLine(int n, const char* cells) {
        std::memcpy(program.m_cells + n * program.m_nLineBytes, cells, (size_t)program.m_nLineBytes);
    }
    CLadProgram program;
    TestPrintHost host;
    CLadPrintJob job{program, host};
};

// ---- page counts and routing

TEST_F(PrintPages, PageCountsOverTheOptionsAndModels) {
    struct Case {
        const char* name;
        int first, last, header, listingLines, params, hmi, basic;
        int L, P, K;
    } cases[] = {
        {"13 rows with the title block", 1, 13, 1, 0, 1, 1, 0, 2, 0, 4},
        {"13 rows without it", 1, 13, 0, 0, 1, 1, 0, 1, 0, 4},
        {"12 rows, one page", 1, 12, 1, 0, 0, 0, 0, 1, 0, 0},
        {"range 0-0", 0, 0, 1, 0, 0, 1, 0, 0, 0, 4},
        {"range 5-8", 5, 8, 1, 0, 0, 0, 0, 1, 0, 0},
        {"basic model", 1, 1, 1, 0, 0, 1, 1, 1, 0, 2},
        {"no HMI pages", 1, 1, 1, 0, 0, 0, 0, 1, 0, 0},
        {"45 listing lines", 1, 1, 1, 45, 1, 0, 0, 1, 1, 0},
        {"46 listing lines", 1, 1, 1, 46, 1, 0, 0, 1, 2, 0},
        {"listing not printed", 1, 1, 1, 46, 0, 0, 0, 1, 0, 0},
        {"range past the rows in use", 1, 999, 0, 0, 0, 0, 0, 19, 0, 0},
    };
    for (const Case& c : cases) {
        job.m_printRange[0] = c.first;
        job.m_printRange[1] = c.last;
        job.m_bPrintHeader = c.header;
        job.m_bPrintParams = c.params;
        job.m_bPrintHmi = c.hmi;
        program.m_bBasicModel = c.basic;
        job.m_paramList = LadPrintLists();
        job.m_paramList.lists[kPrintR].assign((size_t)c.listingLines, "R01;x;y");
        EXPECT_EQ(job.LadderPageCount(), c.L) << c.name;
        EXPECT_EQ(job.ParamPageCount(), c.P) << c.name;
        EXPECT_EQ(job.HmiPageCount(), c.K) << c.name;
        EXPECT_EQ(job.PageCount(), c.L + c.P + c.K) << c.name;
    }
}

TEST_F(PrintPages, PagesRouteLadderThenParametersThenHmi) {
    job.m_printRange[0] = 1;
    job.m_printRange[1] = 13;
    job.m_paramList.lists[kPrintT].assign(50, "T01;1:x;");
    using P = LadPrintPart;
    struct Case {
        int params, hmi, page;
        P part;
        int index;
    } cases[] = {
        {1, 1, 1, P::Ladder, 1}, {1, 1, 2, P::Ladder, 2}, {1, 1, 3, P::Param, 1}, {1, 1, 4, P::Param, 2},
        {1, 1, 5, P::Hmi, 1},    {1, 1, 8, P::Hmi, 4},    {0, 1, 3, P::Hmi, 1},   {1, 0, 4, P::Param, 2},
        {0, 0, 3, P::None, 0},
    };
    for (const Case& c : cases) {
        job.m_bPrintParams = c.params;
        job.m_bPrintHmi = c.hmi;
        const LadPageRoute route = job.RoutePage(c.page, job.PageCount());
        EXPECT_EQ(route.part, c.part) << c.page;
        EXPECT_EQ(route.nIndex, c.index) << c.page;
    }
    // With no ladder rows the other pages are numbered from 1.
    job.m_printRange[0] = job.m_printRange[1] = 0;
    job.m_bPrintParams = job.m_bPrintHmi = 1;
    EXPECT_EQ(job.RoutePage(1, job.PageCount()).part, P::Param);
}

// ---- the range a new print takes

TEST_F(PrintPages, UsedRowsWalkGoesOnPastATrailingCommentRow) {
    program.m_nLineCount = 12;
    SetLine(4, "X01\0   \0   \0 Q01"); // rows 0-4 show ladder lines 0-4
    program.m_lineFlags[9] = 1;        // a comment row after the ladder
    job.m_bPrintComments = 0;
    EXPECT_EQ(job.UsedRowCount(), 5); // the walk passes the comment row and ends at the ladder line on row 4
    job.m_bPrintComments = 1;
    EXPECT_EQ(job.UsedRowCount(), 10);
    program.BlankGrid();
    EXPECT_EQ(job.UsedRowCount(), 10);
    job.m_bPrintComments = 0;
    EXPECT_EQ(job.UsedRowCount(), 0);
}

TEST_F(PrintPages, FilePrintTakesTheDialogsRangeAndPaper) {
    struct DialogHost : TestPrintHost {
        int answer = kPrintDlgOk, shownFirst = -1, shownLast = -1;
        int RunPrintOptionsDialog(CLadPrintJob& job, int nRange[2], int& nPaperIndex) override {
            shownFirst = nRange[0];
            shownLast = nRange[1];
            nRange[0] = 0;
            nRange[1] = 5;
            nPaperIndex = 2;
            return answer;
        }
    } dialogHost;
    CLadPrintJob job2(program, dialogHost);
    int printed = 0;
    dialogHost.answer = kPrintDlgCancel;
    EXPECT_EQ(job2.OnFilePrint([&] { ++printed; }), kPrintDlgCancel);
    EXPECT_EQ(dialogHost.shownFirst, 0); // an empty program offers 0-0
    EXPECT_EQ(dialogHost.shownLast, 0);
    EXPECT_EQ(job2.m_bPrintOptsSet, 0);
    EXPECT_EQ(job2.m_nPaperSize, kPaperLetter);
    EXPECT_EQ(printed, 0);

    dialogHost.answer = kPrintDlgOk;
    EXPECT_EQ(job2.OnFilePrint([&] { ++printed; }), kPrintDlgOk);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(job2.m_printRange[0], 1); // first row 0 raised to 1
    EXPECT_EQ(job2.m_printRange[1], 5);
    EXPECT_EQ(job2.m_nPaperSize, kPaperA3);
    EXPECT_EQ(job2.m_bPrintOptsSet, 1);
    // Once set, the dialog opens on the stored range.
    job2.OnFilePrint([&] { ++printed; });
    EXPECT_EQ(dialogHost.shownFirst, 1);
    EXPECT_EQ(dialogHost.shownLast, 5);
}

// ---- title block

TEST_F(PrintPages, TitleBlockCarriesTheProjectAndPageOfLastPage) {
    program.SetProjInfo(0, "Pump station");
    program.SetProjInfo(7, "third remark");
    job.m_printRange[0] = 1;
    job.m_printRange[1] = 40;
    job.m_bPrintParams = job.m_bPrintHmi = 0;
    auto dc = DrawOne(job, 2, 5, 3);
    const MmGrid m = GridOf(*dc, true);
    const int x0 = (int)((float)m.Q + 15 * m.H), y0 = (int)((float)m.S0 + 10 * m.V);
    auto at = [&](float a, float b) { return std::make_pair((int)((float)x0 + a * m.H), (int)((float)y0 + b * m.V)); };
    const auto texts = Texts(*dc);
    const Txt* page = FindText(texts, "2/3");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::make_pair(page->x, page->y), at(155, 10.5f));
    EXPECT_EQ(FindText(Texts(*DrawOne(job, 3, 5, 3)), "3/3") != nullptr, true);
    const Txt* project = FindText(texts, "Pump station");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(std::make_pair(project->x, project->y), at(28, 0.5f));
    const Txt* remark = FindText(texts, "third remark");
    ASSERT_NE(remark, nullptr);
    EXPECT_EQ(std::make_pair(remark->x, remark->y), at(28, 25.5f));
    ASSERT_NE(FindText(texts, "Project:"), nullptr);
    // The block's outer rules: top and bottom over 180 mm, the left edge 30 mm down.
    const auto segs = Segments(*dc);
    EXPECT_TRUE(HasSeg(segs, {at(0, 0).first, at(0, 0).second, at(180, 0).first, at(180, 0).second, 5}));
    EXPECT_TRUE(HasSeg(segs, {at(0, 30).first, at(0, 30).second, at(180, 30).first, at(180, 30).second, 5}));
    EXPECT_TRUE(HasSeg(segs, {at(0, 0).first, at(0, 0).second, at(0, 30).first, at(0, 30).second, 5}));
    EXPECT_TRUE(HasSeg(segs, {at(23, 20).first, at(23, 20).second, at(180, 20).first, at(180, 20).second, 5}));

    // Without the title block nothing of it is drawn and the body starts 30 mm higher.
    job.m_bPrintHeader = 0;
    auto bare = DrawOne(job, 1, 3, 3);
    EXPECT_EQ(FindText(Texts(*bare), "Project:"), nullptr);
    const MmGrid b = GridOf(*bare, false);
    const std::vector<Txt> bareTexts = Texts(*bare);
    const Txt* first = FindText(bareTexts, "001");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::make_pair(first->x, first->y), std::make_pair(b.X(18), b.Y(25)));
}

// ---- ladder pages

TEST_F(PrintPages, FourCellLadderPageDrawsEachForm) {
    // Rows: 0 contacts X01 (open), x02 (the other form), a wire, coil up-arrow M01; 1 a comment row;
    // 2 a D contact, coil PQ01 with its P; 3 the PI coil; 4 coil down-arrow Q02; 5 a lower-case coil.
    program.m_lineFlags[1] = 1;
    program.SetComment(1, 0, "Pumps");
    program.SetComment(1, 3, "last text");
    SetLine(0, "X01\0x02\0-  \0\xE2M01");
    SetLine(1, "D01\0   \0   \0PQ01");
    SetLine(2, "   \0   \0   \0PI01");
    SetLine(3, "   \0   \0   \0\xE3Q02");
    SetLine(4, "   \0   \0   \0 q03");
    program.m_notes.SetNote("X01", "Start button");
    job.m_printRange[0] = 1;
    job.m_printRange[1] = 6;
    job.m_bPrintParams = job.m_bPrintHmi = 0;
    auto dc = DrawOne(job, 1, 1, 1);
    const MmGrid m = GridOf(*dc, true);
    const auto segs = Segments(*dc);
    const auto texts = Texts(*dc);
    auto seg = [&](float xa, float ya, float xb, float yb, int w) {
        return HasSeg(segs, {m.X(xa), m.Y(ya), m.X(xb), m.Y(yb), w});
    };
    auto textAt = [&](const char* s, float a, float b) {
        const Txt* t = FindText(texts, s);
        return t && t->x == m.X(a) && t->y == m.Y(b);
    };
    // Frame of six rows: verticals down to 20 + 96 mm, the bottom rule 6 device units lower.
    EXPECT_TRUE(seg(15, 20, 195, 20, 5));
    EXPECT_TRUE(seg(157, 20, 157, 116, 5));
    const int yBottom = (int)((float)(m.S + 6) + 116 * m.V);
    EXPECT_TRUE(HasSeg(segs, {m.X(15), yBottom, m.X(195), yBottom, 5}));
    EXPECT_TRUE(textAt("001", 18, 25));
    EXPECT_TRUE(textAt("006", 18, 105));
    // Row 0 (t = 24): the open contact's wires and plates; the other form's slash; the wire cell.
    EXPECT_TRUE(seg(25, 27, 38, 27, 5));
    EXPECT_TRUE(seg(42, 27, 60, 27, 5));
    EXPECT_TRUE(seg(38, 24, 38, 30, 7));
    EXPECT_TRUE(seg(42, 24, 42, 30, 7));
    EXPECT_TRUE(seg(77, 25, 73, 29, 7));
    EXPECT_FALSE(seg(42, 25, 38, 29, 7));
    EXPECT_TRUE(seg(92, 27, 124, 27, 5));
    // The coil: circle, wires, the upward arrow; its three-character label.
    const auto arcs = dc->Calls("Arc");
    ASSERT_GE(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].args[0], std::to_string(m.X(132)));
    EXPECT_EQ(arcs[0].args[1], std::to_string(m.Y(24)));
    EXPECT_EQ(arcs[0].args[3], std::to_string(m.Y(31)));
    EXPECT_EQ(arcs[0].args[5], std::to_string(m.Y(27)));
    EXPECT_EQ(arcs[0].attributes.penWidth, 7);
    EXPECT_TRUE(seg(124, 27, 132, 27, 5));
    EXPECT_TRUE(seg(139, 27, 157, 27, 5));
    EXPECT_TRUE(seg(135.6f, 25, 135.6f, 29, 5));
    EXPECT_TRUE(seg(135.5f, 25, 133.5f, 27, 5));
    EXPECT_TRUE(textAt("X01", 43.5f, 21));
    EXPECT_TRUE(textAt("x02", 77.5f, 21));
    EXPECT_TRUE(textAt("M01", 138.5f, 21));
    // The operand comment in blue under the contact.
    const Txt* note = FindText(texts, "Start button");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->x, m.X(35));
    EXPECT_EQ(note->y, m.Y(31));
    EXPECT_EQ(note->color, RGB(0, 0, 255));
    // Row 1 (t = 40), the comment row: its texts in olive, 4 mm apart from t - 3.
    const Txt* pumps = FindText(texts, "Pumps");
    ASSERT_NE(pumps, nullptr);
    EXPECT_EQ(std::make_pair(pumps->x, pumps->y), std::make_pair(m.X(27), m.Y(37)));
    EXPECT_EQ(pumps->color, RGB(130, 115, 2));
    EXPECT_TRUE(textAt("last text", 27, 49));
    // Row 2 (t = 56) shows ladder line 1: the D label is its letter; the P coil's mark and four-letter label.
    EXPECT_TRUE(textAt("D", 43.5f, 53));
    EXPECT_TRUE(textAt("PQ01", 139, 53));
    EXPECT_TRUE(textAt("P", 135, 57));
    // Row 3: the PI coil has no P mark.
    EXPECT_TRUE(textAt("PI01", 139, 69));
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const Txt& t) { return t.text == "P"; }), 1);
    // Row 4 (t = 88): the down arrow.
    EXPECT_TRUE(seg(135.6f, 93, 133.6f, 91, 5));
    EXPECT_TRUE(seg(135.6f, 93, 137.6f, 91, 5));
    // Row 5 (t = 104): a lower-case coil letter: the label only, no circle.
    EXPECT_TRUE(textAt("q03", 138.5f, 101));
    EXPECT_EQ(dc->Calls("Arc").size(), 4u);
}

TEST_F(PrintPages, CommentRowsNotPrintedShowLadderLineOfTheRowNumber) {
    program.m_lineFlags[2] = 1;
    SetLine(4, "X05\0   \0   \0   ");
    job.m_printRange[0] = 5;
    job.m_printRange[1] = 8;
    job.m_bPrintComments = 0;
    job.m_bPrintParams = job.m_bPrintHmi = 0;
    auto dc = DrawOne(job, 1, 1, 1);
    const MmGrid m = GridOf(*dc, true);
    const auto texts = Texts(*dc);
    const Txt* number = FindText(texts, "005");
    ASSERT_NE(number, nullptr);
    const Txt* label = FindText(texts, "X05");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->y, m.Y(21)); // on the first row
    // With comment rows printed, row 5 shows ladder line 3.
    job.m_bPrintComments = 1;
    SetLine(3, "Y04\0   \0   \0   ");
    auto dc2 = DrawOne(job, 1, 1, 1);
    const std::vector<Txt> texts2 = Texts(*dc2);
    const Txt* label2 = FindText(texts2, "Y04");
    ASSERT_NE(label2, nullptr);
    EXPECT_EQ(label2->y, m.Y(21));
}

TEST_F(PrintPages, VerticalConnectionCarriedAcrossThePageBreak) {
    job.m_printRange[0] = 1;
    job.m_printRange[1] = 13;
    job.m_bPrintParams = job.m_bPrintHmi = 0;
    job.m_printVLinks[12][1] = 1; // row 013 joins row 012 at joint 92 mm
    job.m_printVLinks[5][0] = 1;  // row 006 joins row 005 at 60 mm
    auto page1 = DrawOne(job, 1, 2, 2);
    const MmGrid m = GridOf(*page1, true);
    const auto s1 = Segments(*page1);
    // Page 1: row 006 (t = 104) from the wire above to its own; the stub under row 012 (t = 200).
    EXPECT_TRUE(HasSeg(s1, {m.X(60), m.Y(91), m.X(60), m.Y(107), 5}));
    EXPECT_TRUE(HasSeg(s1, {m.X(92), m.Y(203), m.X(92), m.Y(211), 5}));
    // Page 2: row 013 alone, its frame 16 mm high, the segment from 2 mm above its top.
    auto page2 = DrawOne(job, 2, 2, 2);
    const auto s2 = Segments(*page2);
    EXPECT_TRUE(HasSeg(s2, {m.X(92), m.Y(22), m.X(92), m.Y(27), 5}));
    EXPECT_TRUE(HasSeg(s2, {m.X(15), m.Y(20), m.X(15), m.Y(36), 5}));
    ASSERT_NE(FindText(Texts(*page2), "013"), nullptr);
    // With 16 rows a page the stub sits under the 16th row.
    job.m_bPrintHeader = 0; // 16 rows a page
    job.m_printRange[1] = 20;
    job.m_printVLinks[16][2] = 1;
    auto page3 = DrawOne(job, 1, 2, 2);
    const MmGrid b = GridOf(*page3, false);
    const auto s3 = Segments(*page3);
    EXPECT_TRUE(HasSeg(s3, {b.X(124), b.Y(24 + 16 * 15 + 3), b.X(124), b.Y(24 + 16 * 15 + 11), 5}));
    // A short last page (rows 013-015 of a range ending at 15, 12 a page) ends with its range: no stub under
    // its last row towards row 016, though row 016 joins it; no line leaves the frame.
    job.m_bPrintHeader = 1;
    job.m_printRange[1] = 15;
    job.m_printVLinks[15][1] = 1;
    auto page4 = DrawOne(job, 2, 2, 2);
    const auto s4 = Segments(*page4);
    const float t = 24 + 16 * 2; // row 015, the page's third row
    EXPECT_FALSE(HasSeg(s4, {m.X(92), m.Y(t + 3), m.X(92), m.Y(t + 11), 5}));
    const int frameBottom = (int)((float)(m.S + 6) + (20.0f + 16.0f * 3) * m.V);
    for (const Seg& g : s4)
        EXPECT_LE(std::max(g.y1, g.y2), frameBottom) << g.x1 << "," << g.y1 << " " << g.x2 << "," << g.y2;
}

TEST_F(PrintPages, SixCellLadderPageUsesItsRowGeometry) {
    program.m_bWideLines = 1;
    program.SetGridGeometry();
    SetLine(0, "X01\0-  \0   \0   \0y05\0 Q01");
    job.m_printRange[0] = 1;
    job.m_printRange[1] = 1;
    job.m_bPrintParams = job.m_bPrintHmi = 0;
    job.m_printVLinks[0][4] = 1;
    auto dc = DrawOne(job, 1, 1, 1, true);
    const MmGrid m = GridOf(*dc, true);
    const auto segs = Segments(*dc);
    auto seg = [&](float xa, float ya, float xb, float yb, int w) {
        return HasSeg(segs, {m.X(xa), m.Y(ya), m.X(xb), m.Y(yb), w});
    };
    EXPECT_TRUE(seg(25, 27, 33, 27, 5));
    EXPECT_TRUE(seg(37, 27, 45, 27, 5));
    EXPECT_TRUE(seg(45, 27, 65, 27, 5));
    EXPECT_TRUE(seg(117, 24, 113, 30, 7)); // the slash of contact 4 from the row's top to 6 mm below
    EXPECT_TRUE(seg(125, 27, 132, 27, 5));
    EXPECT_TRUE(seg(125, 22, 125, 27, 5)); // the vertical connection at joint 4 on the page's first row
    const auto texts = Texts(*dc);
    const Txt* contact = FindText(texts, "y05");
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->x, m.X(118));
    const Txt* coil = FindText(texts, "Q01");
    ASSERT_NE(coil, nullptr);
    EXPECT_EQ(coil->x, m.X(138));
}

} // namespace
} // namespace lad::test
