// The painters of the edit screen through a recording DC: cell texts and symbols at their positions for each
// kind, the header's selected element, line numbers, cut comments, comment rows, the live pens, the ladder's
// origin for both line widths; and the pictures as PNG artefacts.
#include "EditorFixture.h"

#include "tests/common/controls/UiSupport.h"

#include "platform/testing/RecordingDC.h"
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace lad;
using ladtest::EditorFixture;
using platform::DcCall;
using platform::RecordingDC;

namespace {

class Painters : public EditorFixture, public ::testing::Test {
protected:
    void Put(int line, int cell, const char* four) {
        std::memcpy(program.m_cells + program.CellOffset(line, cell), four, 4);
    }
    // The TextOut calls as "x,y:text".
    static std::vector<std::string> Texts(const RecordingDC& dc) {
        std::vector<std::string> out;
        for (const DcCall& c : dc.Calls("TextOut"))
            out.push_back(c.args[0] + "," + c.args[1] + ":" + c.args[2]);
        return out;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    void Paint(RecordingDC& dc, int scrollY = 0) {
        editor.RefreshUsageStrings();
        editor.PaintLadder(&dc, CRect(0, scrollY, 1200, scrollY + 900));
    }
    static std::string At(int x, int y, const char* text) {
        return std::to_string(x) + "," + std::to_string(y) + ":\"" + text + "\"";
    }
};

TEST_F(Painters, CellTextsByKind) {
    const int x0 = editor.GridLeft();
    ASSERT_EQ(x0, 400);
    Put(0, 0, "I01-");
    Put(0, 1, "x0A-");
    Put(0, 2, "D--\0");
    Put(0, 3, "\7T01");
    Put(1, 0, "----");
    Put(1, 3, "PT05");
    Put(2, 3, "PI03");
    Put(3, 3, "AS01");
    Put(4, 3, "DR1F");
    Put(5, 3, "\xE2M02");
    Put(6, 3, "\7S01");
    RecordingDC dc(1200, 900);
    Paint(dc);
    const auto texts = Texts(dc);
    EXPECT_TRUE(Has(texts, At(x0 + 6, 25, "I01")));
    EXPECT_TRUE(Has(texts, At(x0 + 130, 25, "x0A")));
    EXPECT_TRUE(Has(texts, At(x0 + 254, 25, "D")));
    EXPECT_TRUE(Has(texts, At(x0 + 378, 25, "T01")));
    EXPECT_TRUE(Has(texts, At(x0 + 378, 62 + 25, "T05")));
    EXPECT_TRUE(Has(texts, At(x0 + 323 + 64, 62 + 47, "P"))); // the pulse mark
    EXPECT_TRUE(Has(texts, At(x0 + 378, 124 + 25, "PI03")));
    EXPECT_FALSE(Has(texts, At(x0 + 323 + 64, 124 + 47, "P")));
    EXPECT_TRUE(Has(texts, At(x0 + 378, 186 + 25, "AS01")));
    EXPECT_TRUE(Has(texts, At(x0 + 378, 248 + 25, "DR1F")));
    EXPECT_TRUE(Has(texts, At(x0 + 378, 310 + 25, "M02")));
    EXPECT_TRUE(Has(texts, At(x0 + 378, 372 + 25, "S01")));
    // Line numbers of the rows painted, header mode text position.
    EXPECT_TRUE(Has(texts, At(x0 - 60, 50, "001")));
    EXPECT_TRUE(Has(texts, At(x0 - 60, 50 + 62 * 9, "010")));
    // The circle of each coil: an arc whose start and end are its top point.
    const auto arcs = dc.Calls("Arc");
    ASSERT_GE(arcs.size(), 6u);
    EXPECT_EQ(arcs[0].args[0], std::to_string(x0 + 323 + 53));
    EXPECT_EQ(arcs[0].args[4], std::to_string(x0 + 323 + 67));
    // The negated contact's diagonal: from the first bar's foot to the second bar's head.
    bool diagonal = false;
    const auto& calls = dc.Calls();
    for (size_t i = 1; i < calls.size(); ++i)
        if (calls[i].name == "LineTo" && calls[i].args[0] == std::to_string(x0 + 17 + 124) &&
            calls[i].args[1] == "38" && calls[i - 1].name == "MoveTo" &&
            calls[i - 1].args[0] == std::to_string(x0 + 7 + 124) && calls[i - 1].args[1] == "64")
            diagonal = true;
    EXPECT_TRUE(diagonal);
}

TEST_F(Painters, HeaderSelectedElementAndCutComments) {
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"}; // the header's labels as the program shows them
    ASSERT_TRUE(lad.Loaded());
    Put(0, 3, "PI03");
    program.m_notes.SetNote("PI03", "a long comment text");
    editor.SetCursor(6, 0);
    RecordingDC dc(1200, 900);
    Paint(dc);
    const auto texts = Texts(dc);
    EXPECT_TRUE(Has(texts, At(120, 1, "PI03")));
    // The comment stands on the label's line at 60.
    const auto labels = dc.CallsWhere([](const DcCall& c) { return c.name == "TextOut" && c.args[1] == "18"; });
    ASSERT_EQ(labels.size(), 2u);
    // The labels in the small font (14 high), the operand and its comment in the large one (16 high, 8 wide).
    const auto operand = dc.CallsWhere([](const DcCall& c) {
        return c.name == "TextOut" && c.args[0] == "120" && c.args[1] == "1";
    });
    ASSERT_FALSE(operand.empty());
    EXPECT_EQ(operand[0].attributes.fontHeight, 16);
    EXPECT_EQ(operand[0].attributes.fontWidth, 8);
    EXPECT_EQ(labels[0].attributes.fontHeight, 14);
    EXPECT_EQ(labels[1].attributes.fontHeight, 16);
    const std::string label = labels[0].args[2].substr(1, labels[0].args[2].size() - 2);
    EXPECT_EQ(label, "Comment");
    EXPECT_EQ(labels[0].args[0], "5");
    EXPECT_EQ(labels[1].args[2], "\"a long comment text\"");
    CFont small;
    small.CreateFont(14, 7, 0, 0, 100, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, FIXED_PITCH | FF_SWISS, "System");
    CFont* pOld = dc.SelectObject(&small);
    const int labelEnd = 5 + dc.GetTextExtent(label.c_str()).cx;
    dc.SelectObject(pOld);
    // The label's seven 7-pixel cells end before the comment's place.
    EXPECT_LT(labelEnd, 60) << label;
    EXPECT_EQ(labels[1].args[0], "60");
    // The coil's comment, cut to 8 characters.
    const auto cut = dc.CallsWhere([&](const DcCall& c) {
        return c.name == "TextOut" && c.args[0] == std::to_string(editor.GridLeft() - 15 + 124 * 3) &&
               c.args[1] == "65" && c.args.back() == "\"a long c\"";
    });
    EXPECT_EQ(cut.size(), 1u);
    // A junction column shows nothing; a comment row neither.
    editor.SetCursor(1, 0);
    RecordingDC dc2(1200, 900);
    Paint(dc2);
    EXPECT_TRUE(Has(Texts(dc2), At(120, 1, "")));
    CString rowTexts[4] = {"first", "", "", "fourth"};
    InsertCommentRow(program, 0, rowTexts, nullptr);
    editor.SetCursor(0, 0);
    RecordingDC dc3(1200, 900);
    Paint(dc3);
    const auto t3 = Texts(dc3);
    EXPECT_FALSE(Has(t3, At(120, 1, "")));
    EXPECT_TRUE(Has(t3, At(editor.GridLeft() - 18, 21, "first")));
    EXPECT_TRUE(Has(t3, At(editor.GridLeft() - 18, 66, "fourth")));
}

// A coil's comment ends at the right rail (x0 + 414 on 4-cell lines, 3 pixels wide): the ladder's texts are in
// a fixed-pitch font of 7-pixel cells, so its eight characters, the widest letters included, are drawn whole
// from x0 + 357 and end before the rail, and nothing of it stands in the block panels' column beyond.
TEST_F(Painters, ACoilCommentIsDrawnWholeAndEndsAtTheRightRail) {
    platform::test::UiEnvironment env;
    Put(0, 3, "\7Q01");
    program.m_notes.SetNote("Q01", "WWWWWWWW");
    RecordingDC dc(1200, 900);
    Paint(dc);
    const int rail = editor.GridLeft() + 414;
    const platform::Surface& s = dc.GetSurface();
    // The same text drawn alone in the ladder's font at the same place: every pixel of it is on the screen.
    const int xNote = editor.GridLeft() - 15 + 124 * 3;
    CFont font;
    font.CreateFont(14, 7, 0, 0, 100, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FIXED_PITCH | FF_SWISS, "System");
    RecordingDC alone(1200, 900);
    CFont* pOld = alone.SelectObject(&font);
    alone.SetBkMode(TRANSPARENT);
    EXPECT_EQ(alone.GetTextExtent("WWWWWWWW").cx, 56) << "eight cells of 7 pixels";
    alone.TextOut(xNote, 65, "WWWWWWWW");
    alone.SelectObject(pOld);
    const platform::Surface& t = alone.GetSurface();
    int ink = 0, missing = 0;
    for (int y = 65; y < 83; ++y)
        for (int xx = xNote; xx < xNote + 70; ++xx)
            if (t.Pixel(xx, y) != t.Pixel(1199, 899)) {
                ++ink;
                missing += s.Pixel(xx, y) == s.Pixel(1199, 899) ? 1 : 0;
            }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(missing, 0) << "every character of the comment is shown";
    int before = 0, beyond = 0;
    for (int y = 65; y < 80; ++y) {
        for (int x = rail - 40; x < rail - 2; ++x)
            before += s.Pixel(x, y) != s.Pixel(1199, 899) ? 1 : 0;
        for (int x = rail + 3; x < rail + 60; ++x)
            beyond += s.Pixel(x, y) != s.Pixel(1199, 899) ? 1 : 0;
    }
    EXPECT_GT(before, 0) << "the comment is drawn up to the rail";
    EXPECT_EQ(beyond, 0) << "nothing of it beyond the rail";
}

// Each operand row's label shows its letter and its colon: the colon right of the letter's own width (M, Q, C,
// G, H, D are wider than the numbers' 9-pixel places, and covered it there) and starting before the first
// number at 18 pixels.
TEST_F(Painters, OperandRowLabelsShowTheirColons) {
    platform::test::UiEnvironment env;
    RecordingDC dc(1200, 900);
    Paint(dc);
    CFont large;
    large.CreateFont(16, 8, 0, 0, 100, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "System");
    CFont* pOld = dc.SelectObject(&large);
    const int colon = dc.GetTextExtent(":").cx;
    int nLabels = 0;
    for (const char* letter : {"I", "Z", "X", "Q", "Y", "M", "T", "C", "R", "G", "H", "L", "D"}) {
        SCOPED_TRACE(letter);
        const int width = dc.GetTextExtent(letter).cx;
        const auto at = dc.CallsWhere([&](const DcCall& c) {
            return c.name == "TextOut" && c.args[0] == "5" && c.args[2] == std::string("\"") + letter + "\"";
        });
        ASSERT_EQ(at.size(), 1u);
        const std::string y = at[0].args[1];
        const auto colons = dc.CallsWhere([&](const DcCall& c) {
            return c.name == "TextOut" && c.args[1] == y && c.args[2] == "\":\"";
        });
        ASSERT_EQ(colons.size(), 1u);
        const int x = std::stoi(colons[0].args[0]);
        EXPECT_GE(x, 5 + width) << "the colon right of the letter";
        EXPECT_LT(x + colon / 2, 5 + 18) << "its dots left of the first number";
        ++nLabels;
    }
    dc.SelectObject(pOld);
    EXPECT_EQ(nLabels, 13);
}

TEST_F(Painters, OriginForBothWidths) {
    struct Case {
        int width;
        bool wide;
        int x0;
    } cases[] = {{1200, false, 400}, {1200, true, 300}, {700, true, 233}, {700, false, 233}};
    for (const Case& c : cases) {
        CLadProgram p;
        if (c.wide) {
            p.m_bWideLines = 1;
            p.SetGridGeometry();
        }
        ladtest::RecordingLadderHost h;
        CLadderEditor e(p, h);
        e.m_rcLadder = CRect(0, 0, c.width, 700);
        EXPECT_EQ(e.GridLeft(), c.x0) << c.width << ' ' << c.wide;
        // The rails.
        RecordingDC dc(c.width, 700);
        e.PaintLadder(&dc, CRect(0, 0, c.width, 700));
        const auto lines = dc.Calls("LineTo");
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].args[0], std::to_string(c.x0 - 20));
        EXPECT_EQ(lines[1].args[0], std::to_string(c.x0 + (c.wide ? 662 : 414)));
        EXPECT_EQ(lines[0].attributes.penWidth, 3);
    }
}

TEST_F(Painters, LivePens) {
    Put(0, 0, "I01-");
    Put(0, 3, "AS01");
    LadLiveState live;
    live.cellState[0][0] = 1;
    live.blockState[0][0] = 1;
    editor.SetLiveState(&live);
    struct Case {
        int sim, mon;
        COLORREF color;
        int width;
    } cases[] = {{0, 0, RGB(0, 0, 255), 1}, {1, 0, RGB(0, 255, 0), 2}, {0, 1, RGB(255, 0, 255), 2}};
    for (const Case& c : cases) {
        simulation = c.sim;
        monitor = c.mon;
        RecordingDC dc(1200, 900);
        Paint(dc);
        const int x0 = editor.GridLeft();
        bool barFound = false;
        for (const DcCall& call : dc.Calls("LineTo"))
            if (call.args[0] == std::to_string(x0 + 7) && call.args[1] == "64") {
                barFound = true;
                EXPECT_EQ(call.attributes.penColor, c.color);
                EXPECT_EQ(call.attributes.penWidth, c.width);
            }
        EXPECT_TRUE(barFound);
        const auto arcs = dc.Calls("Arc");
        ASSERT_FALSE(arcs.empty());
        EXPECT_EQ(arcs[0].attributes.penColor, c.color); // the block's state, not the coil cell's
    }
    simulation = monitor = 0;
}

TEST_F(Painters, VerticalLinkAcrossCommentRows) {
    Put(0, 0, "I01\3");
    Put(1, 0, "I02\r");
    program.m_links[program.CellOffset(1, 0) + 2] = kLinkUp;
    CString texts[4] = {"c", "", "", ""};
    InsertCommentRow(program, 1, texts, nullptr);
    InsertCommentRow(program, 1, texts, nullptr);
    RecordingDC dc(1200, 900);
    Paint(dc);
    const int x = editor.GridLeft() + 75;
    bool found = false;
    const auto& calls = dc.Calls();
    for (size_t i = 1; i < calls.size(); ++i)
        if (calls[i].name == "LineTo" && calls[i].args[0] == std::to_string(x) &&
            calls[i].args[1] == std::to_string(62 * 3 + 52) && calls[i - 1].args[1] == std::to_string(62 - 10))
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(Painters, PictureArtefacts) {
    // A 4-cell and a 6-cell ladder with comment rows, written as PNG files for the documentation.
    for (bool wide : {false, true}) {
        CLadProgram p;
        if (wide) {
            p.m_bWideLines = 1;
            p.SetGridGeometry();
            p.m_nLineCount = p.m_nGridLines;
            std::memset(p.m_cells, ' ', sizeof p.m_cells);
        }
        ladtest::RecordingLadderHost h;
        CLadderEditor e(p, h);
        e.m_rcLadder = CRect(0, 0, 1280, 1024);
        const int coil = p.CellsPerLine() - 1;
        auto put = [&](int line, int cell, const char* four) {
            std::memcpy(p.m_cells + p.CellOffset(line, cell), four, 4);
        };
        put(0, 0, "I01-");
        put(0, 1, "i02-");
        put(0, coil, "\7Q01");
        put(1, 0, "M01\r");
        p.m_links[p.CellOffset(1, 0) + 2] = kLinkUp;
        p.m_cells[3] = kConnDown;
        put(1, coil, "\7T01");
        put(2, 0, "T01-");
        put(2, coil, "\xE2M01");
        put(3, 0, "X03-");
        put(3, coil, "AR01");
        p.m_notes.SetNote("I01", "Start button");
        p.m_notes.SetNote("Q01", "Motor");
        CString texts[4] = {"Motor start and stop", "", "", ""};
        InsertCommentRow(p, 0, texts, nullptr);
        e.SetCursor(0, 1);
        e.RefreshUsageStrings();
        RecordingDC dc(1280, 1024);
        e.PaintLadder(&dc, CRect(0, 0, 1280, 1024));
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        const std::string path =
            std::string(QUARN_ARTEFACT_DIR) + (wide ? "/lad_editor_6cell.png" : "/lad_editor_4cell.png");
        EXPECT_TRUE(dc.SavePng(path));
    }
}

// The run screen's header: free cells with option 3, the mode word and the mode text by what runs, at the
// ladder's origin and the client's top (the scroll position); a ladder area narrower than the client grows to
// it and asks for a full repaint.
TEST_F(Painters, RunScreenHeader) {
    platform::test::UiEnvironment env;
    platform::test::TestResources res(env.Folder());
    res.String(61449, "Free:").String(61450, " cells").String(61451, "Mode:").String(61452, "Edit");
    res.String(61453, "Monitor").String(61454, "Simulation");
    ASSERT_TRUE(res.Install());
    struct Case {
        int sim, mon, opt3;
        const char* mode;
    } cases[] = {{0, 0, 1, "Edit"}, {1, 0, 1, "Simulation"}, {0, 1, 0, "Monitor"}, {1, 1, 0, "Simulation"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        simulation = c.sim, monitor = c.mon;
        editor.m_bViewOpt3 = c.opt3;
        editor.m_rcLadder = CRect(0, 0, 1200, 900);
        const int x0 = editor.GridLeft();
        RecordingDC dc(1200, 900);
        EXPECT_FALSE(editor.PaintRunHeader(&dc, CRect(0, 40, 1200, 940)));
        const auto texts = Texts(dc);
        EXPECT_TRUE(Has(texts, At(x0 + 550, 40, "Mode:")));
        EXPECT_TRUE(Has(texts, At(x0 + 605, 40, c.mode)));
        EXPECT_EQ(Has(texts, At(x0 + 70, 40, "Free:")), c.opt3 != 0);
        EXPECT_EQ(Has(texts, At(x0 + 140, 40, std::to_string(editor.m_nFreeCells).c_str())), c.opt3 != 0);
        EXPECT_EQ(Has(texts, At(x0 + 175, 40, " cells")), c.opt3 != 0);
        EXPECT_EQ(texts.size(), c.opt3 ? 5u : 2u);
    }
    editor.m_rcLadder = CRect(0, 0, 600, 400);
    RecordingDC dc(1200, 900);
    EXPECT_TRUE(editor.PaintRunHeader(&dc, CRect(0, 0, 1200, 900)));
    EXPECT_EQ(editor.m_rcLadder, CRect(0, 0, 1200, 900));
}

// The buttons beside the operand rows: each paint places them beside the M-H rows at the top of the window
// whatever the vertical scroll, moved left by a horizontal scroll; the element list button under the rows
// (narrower with 6-cell lines); all hidden with the operand rows off.
TEST_F(Painters, OperandRowButtonPlaces) {
    struct Case {
        int scrollX, scrollY, wide, opt1;
    } cases[] = {{0, 0, 0, 1}, {0, 620, 0, 1}, {100, 0, 0, 1}, {40, 310, 1, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrollX * 10000 + c.scrollY * 10 + c.wide);
        program.m_bWideLines = c.wide;
        editor.m_bViewOpt1 = c.opt1;
        host.rowPlacements = 0;
        RecordingDC dc(1200, 900);
        editor.PaintLadder(&dc, CRect(c.scrollX, c.scrollY, c.scrollX + 1200, c.scrollY + 900));
        ASSERT_EQ(host.rowPlacements, 1);
        const lad::LadRowButtonPlace& p = host.rowButtons;
        EXPECT_EQ(p.bShow, c.opt1 != 0);
        const int y[6] = {241, 275, 309, 343, 377, 411};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(p.rcRow[i], CRect(165 - c.scrollX, y[i], 180 - c.scrollX, y[i] + 14)) << i;
        EXPECT_EQ(p.rcElements, CRect(5 - c.scrollX, 511, 5 - c.scrollX + (c.wide ? 60 : 100), 531));
    }
}

} // namespace
