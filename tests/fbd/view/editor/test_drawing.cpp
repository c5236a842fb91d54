// The sheet's drawing, recorded call by call: page lines, centring with gray margins, junction dots where
// links from one output part, the output captions of a timer in mode 6, the rubber wire and the refusal tip
// of the Connect tool; and the picture of a drawn program, kept as a test artefact.
#include "EditorTestSupport.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstdio>

using namespace fbd;
using fbd::test::TestEditor;

namespace {

// A white surface with a DC on it, like a window's client area; every call on the DC is kept.
class Canvas : public platform::IDcObserver {
public:
    Canvas(int width, int height) : m_target(width, height, 0xFFFFFFFFu) {
        m_dc.Attach(platform::GetTargetDC(&m_target));
        platform::SetDcObserver(m_dc.GetSafeHdc(), this);
    }
    ~Canvas() override {
        platform::SetDcObserver(m_dc.GetSafeHdc(), nullptr);
        HDC hdc = m_dc.Detach();
        platform::ReleaseTargetDC(&m_target, hdc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void OnDcCall(const platform::DcCall& call) override { calls.push_back(call); }
    CDC* DC() { return &m_dc; }
    platform::Surface& Surface() { return m_target.GetSurface(); }
    std::vector<platform::DcCall> Calls(const std::string& name) const {
        std::vector<platform::DcCall> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [&](const platform::DcCall& c) { return c.name == name; });
        return out;
    }
    std::vector<platform::DcCall> calls;

private:
    platform::SurfaceDrawTarget m_target;
    CDC m_dc;
};

std::vector<int> Ints(const platform::DcCall& call) {
    std::vector<int> v;
    for (const std::string& a : call.args)
        v.push_back(std::atoi(a.c_str()));
    return v;
}

// The straight lines drawn with MoveTo and LineTo, as {x1, y1, x2, y2, pen width}.
std::vector<std::vector<int>> Lines(const Canvas& c) {
    std::vector<std::vector<int>> lines;
    std::vector<int> at{0, 0};
    for (const auto& call : c.calls) {
        if (call.name == "MoveTo") {
            at = Ints(call);
        } else if (call.name == "LineTo") {
            const std::vector<int> to = Ints(call);
            lines.push_back({at[0], at[1], to[0], to[1], call.attributes.penWidth});
            at = to;
        }
    }
    return lines;
}

bool HasText(const Canvas& c, const char* text) {
    for (const auto& call : c.Calls("DrawText"))
        if (!call.args.empty() && call.args[0].find(text) != std::string::npos)
            return true;
    return false;
}

// The boxes of the texts drawn with DrawText (a block's parameter lines), as the drawing measured them.
struct TextBox {
    int l, t, r, b;
    std::string text;
};
std::vector<TextBox> DrawnTextBoxes(const Canvas& c) {
    std::vector<TextBox> boxes;
    for (const auto& call : c.Calls("DrawText")) {
        int l, t, r, b;
        if (call.args.size() >= 3 && call.args[2] == "0" &&
            std::sscanf(call.args[1].c_str(), "(%d,%d,%d,%d)", &l, &t, &r, &b) == 4)
            boxes.push_back({l, t, r, b, call.args[0]});
    }
    return boxes;
}

// The sample program's links, output to input: I01 and I02 into the AND B001, B001 into the timer B002,
// B002 into Q01; I03 and I04 into the counter B003, B003 into Q02.
const char* const kSampleLinks[][3] = {{"I01", "B001", "1"}, {"I02", "B001", "2"}, {"B001", "B002", "1"},
                                       {"B002", "Q01", "1"},  {"I03", "B003", "1"}, {"I04", "B003", "2"},
                                       {"B003", "Q02", "1"}};

class SheetDrawing : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fbd::test::UseFbdResources()) << "no VEVuvu.dll in " QUARN_BIN_DIR; }
};

} // namespace

TEST_F(SheetDrawing, PageLines) {
    TestEditor one;
    Canvas a(1090, 680);
    one.PaintSheet(a.DC(), true);
    for (const auto& call : a.Calls("LineTo"))
        EXPECT_NE(call.attributes.penWidth, 2) << "one page has no page lines";

    TestEditor four;
    four.m_nPagesAcross = 2;
    four.m_nPagesDown = 2;
    four.m_fZoom = 0.5f;
    Canvas b(1090, 680);
    four.PaintSheet(b.DC(), true);
    std::vector<std::vector<int>> lines;
    for (const auto& l : Lines(b))
        if (l[4] == 2)
            lines.push_back(l);
    EXPECT_EQ(
        lines,
        (std::vector<std::vector<int>>{
            {0, 340, 1090, 340, 2}, {0, 680, 1090, 680, 2}, {545, 0, 545, 680, 2}, {1090, 0, 1090, 680, 2}}));
}

TEST_F(SheetDrawing, NarrowSheetIsCentredWithGrayMargins) {
    TestEditor e;
    e.m_fZoom = 0.5f;
    Canvas c(1090, 680);
    e.PaintSheet(c.DC(), true);
    std::vector<std::vector<int>> margins;
    for (const auto& call : c.Calls("Rectangle"))
        if (call.attributes.penStyle == PS_NULL)
            margins.push_back(Ints(call));
    EXPECT_EQ(margins, (std::vector<std::vector<int>>{
                           {0, 0, 272, 680}, {817, 0, 1091, 680}, {0, 0, 1090, 170}, {0, 510, 1090, 681}}));
    // The sheet itself: white, outlined, from the offsets.
    bool sheet = false;
    for (const auto& call : c.Calls("Rectangle"))
        sheet = sheet || Ints(call) == std::vector<int>{271, 169, 817, 510};
    EXPECT_TRUE(sheet);
    EXPECT_EQ(c.Surface().Pixel(10, 300) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(c.Surface().Pixel(400, 300) & 0xFFFFFF, 0xFFFFFFu);
}

// A page at zoom 1.5625 is 1703.125 by 1062.5 units wide and high: a client of 1703 by 1000 holds neither, so
// the sheet is drawn zoomed in (white to the edges, no sheet outline), not as a fitting sheet whose outline
// would stand in the client's last column.
TEST_F(SheetDrawing, AClientJustNarrowerThanAPageIsDrawnZoomedIn) {
    TestEditor e;
    e.OnEditorCommand(ID_VIEW_ZOOM_BACK);
    for (int i = 0; i < 3; ++i)
        e.OnEditorCommand(ID_VIEW_ZOOM_IN);
    ASSERT_FLOAT_EQ(e.m_fZoom, 1.5625f);
    e.m_viewport.client = CSize(1703, 1000);
    Canvas c(1703, 1000);
    e.DrawSheet(c.DC());
    EXPECT_EQ(c.Surface().Pixel(1702, 500) & 0xFFFFFF, 0xFFFFFFu) << "no outline in the last column";
    EXPECT_EQ(c.Surface().Pixel(850, 500) & 0xFFFFFF, 0xFFFFFFu);

    // One pixel wider the client holds a page across: the fitting layout, the sheet outlined.
    e.m_viewport.client = CSize(1704, 1000);
    Canvas d(1704, 1000);
    e.DrawSheet(d.DC());
    EXPECT_EQ(d.Surface().Pixel(1702, 500) & 0xFFFFFF, 0u) << "the sheet's right edge";
}

TEST_F(SheetDrawing, JunctionDots) {
    for (int outputs : {2, 3}) {
        TestEditor e;
        e.Add(2, "I01", 100, 100);
        for (int i = 1; i <= outputs; ++i) {
            CString q;
            q.Format("Q%.2d", i);
            e.Add(5, q, 500, 100 + 150 * i);
            e.Link("I01", "0", q, "1");
        }
        Canvas c(1090, 680);
        e.PaintSheet(c.DC(), true);
        const int expected = outputs == 2 ? 1 : 3;
        EXPECT_EQ((int)c.Calls("Ellipse").size(), expected) << outputs << " links";
        EXPECT_EQ((int)e.m_junctionDots[0].size(), expected);
    }
}

TEST_F(SheetDrawing, JunctionOfTwoRoutes) {
    // Both routes leave (100, 100) and drop at x = 200: they part where the shorter one turns.
    const CPoint p(100, 100);
    const CPoint a[4] = {{200, 100}, {200, 100}, {200, 400}, {200, 400}};
    const CPoint b[4] = {{200, 100}, {200, 100}, {200, 250}, {200, 250}};
    EXPECT_EQ(CSheetEditor::JunctionOf(p, a, CPoint(400, 400), b, CPoint(400, 250)), CPoint(200, 250));
}

// Two routes from P (100, 100). Route A turns down at x = 200 to y = 300 and runs right to EA (500, 300);
// route B turns down on it and parts where its third bend b3 (200, 200) lies on route A, no fourth bend of
// either route and no third bend of route A lying on the other: the junction is b3, or B's end EB when EB is
// within a unit of P (here in y) and P lies left of EA.
TEST_F(SheetDrawing, JunctionAtTheThirdBendOfTheSecondRoute) {
    const CPoint p(100, 100);
    const CPoint a[4] = {{200, 100}, {200, 300}, {400, 300}, {400, 300}};
    const CPoint b[4] = {{200, 100}, {200, 150}, {200, 200}, {300, 200}};
    EXPECT_EQ(CSheetEditor::JunctionOf(p, a, CPoint(500, 300), b, CPoint(350, 200)), CPoint(200, 200));
    EXPECT_EQ(CSheetEditor::JunctionOf(p, a, CPoint(500, 300), b, CPoint(300, 100)), CPoint(300, 100));
}

// Two routes from P (100, 100) whose only meeting is route A's first bend a1 on route B's first segment: the
// junction is a1 when a1 is more than a unit from P (a1 at (150, 100)); with a1 within a unit of P (101, 100)
// and B's first bend b1 (250, 100) off route A, it is P itself.
TEST_F(SheetDrawing, JunctionAtTheFirstBendOfTheFirstRoute) {
    const CPoint p(100, 100);
    const CPoint b[4] = {{250, 100}, {250, 200}, {350, 200}, {350, 200}};
    const CPoint far[4] = {{150, 100}, {150, 300}, {300, 300}, {300, 300}};
    EXPECT_EQ(CSheetEditor::JunctionOf(p, far, CPoint(400, 300), b, CPoint(450, 200)), CPoint(150, 100));
    const CPoint near[4] = {{101, 100}, {101, 300}, {300, 300}, {300, 300}};
    EXPECT_EQ(CSheetEditor::JunctionOf(p, near, CPoint(400, 300), b, CPoint(450, 200)), p);
}

TEST_F(SheetDrawing, PinMarkAndTimerCaptions) {
    for (int mode : {6, 0}) {
        TestEditor e;
        e.Add(20, "B001", 100, 100, mode);
        e.OnEditorCommand(ID_TOOL_CONNECT);
        const int out1 = e.PinOf("B001", "1", 1).m_nPinId;
        e.Move(160, mode == 6 ? 130 : 140);
        EXPECT_EQ(e.m_nWireState[2], out1);
        Canvas c(1090, 680);
        e.PaintSheet(c.DC(), true);
        EXPECT_EQ(HasText(c, "On Time"), mode == 6);
        bool mark = false;
        for (const auto& call : c.Calls("Rectangle"))
            mark = mark || (call.attributes.penColor == RGB(0, 0, 255) &&
                            Ints(call) ==
                                std::vector<int>{152, (mode == 6 ? 122 : 132), 168, (mode == 6 ? 138 : 148)});
        EXPECT_TRUE(mark) << mode;
        if (mode == 6) {
            e.Move(160, 145);
            Canvas d(1090, 680);
            e.PaintSheet(d.DC(), true);
            EXPECT_TRUE(HasText(d, "Off Time"));
        }
    }
}

TEST_F(SheetDrawing, RubberWireAndRefusalTip) {
    TestEditor e;
    e.Add(24, "B001", 100, 100);
    e.Add(24, "B002", 300, 100);
    e.Link("B001", "0", "B002", "1");
    e.OnEditorCommand(ID_TOOL_CONNECT);
    e.Move(360, 130);
    e.Click(360, 130); // B002's output
    e.Move(100, 130);  // B001's input 2: a loop
    Canvas c(1090, 680);
    e.PaintSheet(c.DC(), true);
    EXPECT_TRUE(e.m_bLinkTipRegistered);
    EXPECT_EQ(e.m_bLinkTipShown, 1);
    const auto lines = Lines(c);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::vector<int>& l) {
                               return l[0] == 360 && l[1] == 130 && l[2] == 100 && l[3] == 130;
                           }),
              lines.end());
    // The pending wire is a line in the default black pen: solid, one pixel wide.
    bool solid = false;
    for (const auto& call : c.Calls("LineTo"))
        if (Ints(call) == std::vector<int>{100, 130})
            solid = call.attributes.penStyle == PS_SOLID;
    EXPECT_TRUE(solid);
    e.OnEditorCommand(ID_TOOL_SELECT);
    Canvas d(1090, 680);
    e.PaintSheet(d.DC(), true);
    EXPECT_FALSE(e.m_bLinkTipRegistered);
}

// Automatic Alignment of eleven blocks: I01 and I02 into the AND B001, B001 into the timer B002 (mode 1,
// preset 2.00), B002 into Q01; I03 and I04 into the counter B003 (preset 3), B003 into Q02; I05 into Q03. The
// sinks Q01-Q03 stand in column 7; their feeders B002, B003 and I05 in column 6, one under the other. The
// timer's four parameter lines ("mode: 2" ... "Pre Value1: 2.00") reach 60 + 4 lines below its top, past the
// names the next block down draws 32 and 16 units above its own top one row (124 units) lower: the layout
// gives a block with lines as many rows as they need, so no name is drawn under a parameter line.
TEST_F(SheetDrawing, AutomaticAlignmentKeepsParameterLinesOffTheNamesBelow) {
    TestEditor e;
    const char* inputs[] = {"I01", "I02", "I03", "I04", "I05"};
    for (int i = 0; i < 5; ++i)
        e.Add(2, inputs[i], 50, 50 + 100 * i);
    e.Add(24, "B001", 300, 50);
    auto* timer = static_cast<CTimer*>(e.Add(20, "B002", 450, 50, 1));
    timer->m_fPreset1 = 2.0f;
    auto* counter = static_cast<CCounter*>(e.Add(21, "B003", 450, 300));
    counter->m_nPreset = 3;
    for (const char* q : {"Q01", "Q02", "Q03"})
        e.Add(5, q, 700, 50);
    for (const auto& link : kSampleLinks)
        e.Link(link[0], "0", link[1], link[2]);
    e.Link("I05", "0", "Q03", "1");
    ASSERT_EQ(e.m_blockList.Size(), 11);
    e.OnEditorCommand(ID_ALIGN_AUTO);
    EXPECT_EQ(e.FindBlock("Q01")->m_ptPos, CPoint(961, 40));
    EXPECT_EQ(e.FindBlock("B002")->m_ptPos, CPoint(833, 40));
    EXPECT_GE(e.FindBlock("B003")->m_ptPos.y, 40 + 2 * 124) << "the timer's lines take two rows";
    EXPECT_GE(e.FindBlock("I05")->m_ptPos.y, e.FindBlock("B003")->m_ptPos.y + 2 * 124);

    e.m_fZoom = 1.0f;
    Canvas c(1090, 1360);
    e.PaintSheet(c.DC(), true);
    using Box = TextBox;
    const std::vector<Box> lines = DrawnTextBoxes(c);
    std::vector<Box> names;
    for (const auto& call : c.Calls("TextOut")) {
        const std::vector<int> at = Ints(call);
        names.push_back({at[0], at[1], at[0] + 8 * (int)call.args[2].size(), at[1] + 14, call.args[2]});
    }
    ASSERT_TRUE(HasText(c, "Pre Value1:"));
    ASSERT_TRUE(HasText(c, "Pre Value: 3"));
    for (const Box& text : lines)
        for (const Box& name : names)
            EXPECT_FALSE(name.l < text.r && text.l < name.r && name.t < text.b && text.t < name.b)
                << "\"" << name.text << "\" drawn under the lines \"" << text.text << "\"";
}

TEST_F(SheetDrawing, PictureOfADrawnProgram) {
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    e.ConnectWithMouse({160, 130}, {300, 145}); // a second link from I01: a junction dot
    e.OnEditorCommand(ID_TOOL_SELECT);
    e.CutLink(e.LinkIndex("B002", "Q01"), 0, 0);
    e.commentText = "Start button";
    e.OnEditorCommand(ID_TOOL_COMMENTS);
    e.Move(100, 450);
    e.Click(100, 450);
    e.OnEditorCommand(ID_TOOL_SELECT);
    e.m_fZoom = 1.0f;
    Canvas c(1090, 680);
    e.DrawSheet(c.DC());
    EXPECT_EQ(c.Calls("BitBlt").size(), 1u) << "one copy of the memory bitmap";
    ASSERT_TRUE(c.Surface().SavePng(std::string(QUARN_ARTEFACT_DIR) + "/fbd-editor-small-program.png"));
    int dark = 0;
    for (int y = 0; y < 680; ++y)
        for (int x = 0; x < 1090; ++x)
            dark += (c.Surface().Pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(dark, 500) << "blocks, links and texts are drawn";
}

namespace {

// The sample program (I01 and I02 through the AND B001 into the on-delay timer B002, preset 2.00, into Q01;
// I03 and I04 into the counter B003, preset 5, into Q02) with an analog comparator B004 added as a user adds
// it: I05 on its enable, Ai01 on its Ax, its output into Q03. Automatic Alignment puts Q01-Q03 in column 7
// (x 961) and their feeders B002, B003 and B004 in column 6 (x 833): Q03 in row 2 (y 288) beside the
// counter, the comparator in row 4 (y 536) under the counter's two rows. The counter's parameter lines
// ("mode: 1", "Counter: 01", "Cur Value: 0", "Pre Value: 5", from 60 to 120 units under its top) run 12
// characters of the sheet's font, 8 units each, from x 833 to 929, past the blocks' right edge (893), so the
// comparator's wire up to Q03, which turns halfway between its output (893) and Q03's input 1 (961), at x
// 927, ran through them. A wire keeps off every block's lines: no segment of a link enters their box.
void BuildSampleWithComparator(TestEditor& e) {
    const char* inputs[] = {"I01", "I02", "I03", "I04", "I05"};
    for (int i = 0; i < 5; ++i)
        e.Add(2, inputs[i], 40, 60 + 100 * i);
    e.Add(3, "Ai01", 40, 560);
    e.Add(24, "B001", 160, 80);
    auto* timer = static_cast<CTimer*>(e.Add(20, "B002", 300, 80));
    timer->m_fPreset1 = 2.0f;
    auto* counter = static_cast<CCounter*>(e.Add(21, "B003", 300, 260));
    counter->m_nPreset = 5;
    e.Add(23, "B004", 300, 440);
    const char* outputs[] = {"Q01", "Q02", "Q03"};
    for (int i = 0; i < 3; ++i)
        e.Add(5, outputs[i], 460, 80 + 180 * i);
    for (const auto& link : kSampleLinks)
        e.Link(link[0], "0", link[1], link[2]);
    e.Link("I05", "0", "B004", "1");
    e.Link("Ai01", "0", "B004", "2");
    e.Link("B004", "0", "Q03", "1");
}

} // namespace

TEST_F(SheetDrawing, AfterAutomaticAlignmentNoWireCrossesParameterLines) {
    TestEditor e;
    BuildSampleWithComparator(e);
    ASSERT_EQ(e.m_linkTable.Size(), 10);
    e.OnEditorCommand(ID_ALIGN_AUTO);
    for (const char* q : {"Q01", "Q02", "Q03"})
        EXPECT_EQ(e.FindBlock(q)->m_ptPos.x, 961) << q;
    for (const char* b : {"B002", "B003", "B004"})
        EXPECT_EQ(e.FindBlock(b)->m_ptPos.x, 833) << b;
    EXPECT_EQ(e.FindBlock("Q03")->m_ptPos.y, 288);
    EXPECT_EQ(e.FindBlock("B003")->m_ptPos.y, 288);
    EXPECT_EQ(e.FindBlock("B004")->m_ptPos.y, 536);

    // As the user sees the sheet (the view opens at zoom 0.8, where a character of the lines takes 7 pixels,
    // 8.75 units, so "Pre Value: 5" reaches x 938) and zoomed in and out once.
    for (float zoom : {0.8f, 1.0f, 0.64f, 1.25f}) {
        SCOPED_TRACE(zoom);
        e.m_fZoom = zoom;
        Canvas c(1400, 1400);
        e.PaintSheet(c.DC(), true);
        const std::vector<TextBox> captions = DrawnTextBoxes(c);
        ASSERT_TRUE(HasText(c, "Pre Value: 5"));
        ASSERT_GE(captions.size(), 3u) << "the timer's, the counter's and the comparator's lines";
        // The links as drawn: lines of one pixel, across or down, from pin to pin through the bend points.
        int wires = 0;
        for (const std::vector<int>& w : Lines(c)) {
            if (w[4] > 1 || (w[0] != w[2] && w[1] != w[3]))
                continue;
            ++wires;
            for (const TextBox& box : captions)
                EXPECT_FALSE(std::max(w[0], w[2]) >= box.l && std::min(w[0], w[2]) < box.r &&
                             std::max(w[1], w[3]) >= box.t && std::min(w[1], w[3]) < box.b)
                    << "the wire (" << w[0] << ", " << w[1] << ")-(" << w[2] << ", " << w[3] << ") crosses \""
                    << box.text << "\" at (" << box.l << ", " << box.t << ", " << box.r << ", " << box.b << ")";
        }
        EXPECT_GE(wires, 10);
    }
}
