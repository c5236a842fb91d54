// Drawing and printing through the recording DC: texts, pictures, selection marks, page origins, links and
// comments; and the picture of a sheet with one block of every kind, kept as a test artefact.
#include "BlockTestSupport.h"

#include "platform/gdi/RepaintSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace fbd;
using fbd::test::ActiveViewScope;
using fbd::test::Canvas;
using fbd::test::IntArg;
using fbd::test::RectArg;
using fbd::test::TextArg;

// Rectangles print as their corners in failure messages.
void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

constexpr COLORREF kSelectionRed = RGB(250, 0, 0);

class BlockDrawing : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fbd::test::UseFbdResources()) << "no VEVuvu.dll in " QUARN_BIN_DIR; }
    ActiveViewScope scope;
};

std::vector<CRect> Rectangles(const Canvas& canvas) {
    std::vector<CRect> out;
    for (const auto& call : canvas.Calls("Rectangle"))
        out.push_back(CRect(IntArg(call, 0), IntArg(call, 1), IntArg(call, 2), IntArg(call, 3)));
    return out;
}

} // namespace

TEST_F(BlockDrawing, BaseBlockTextsPictureAndSelection) {
    std::unique_ptr<CItemBase> gate(CreateBlock(24));
    gate->m_ptPos = CPoint(100, 100);
    gate->m_strLabel = "LongName"; // 8 characters start 2 units left of the block
    gate->m_strSymbol = "B001";
    gate->m_bSelected = 1;
    Canvas canvas;
    gate->Draw(canvas.DC(), 0, 0, 0, 0, 1.0f);

    auto texts = canvas.Calls("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(IntArg(texts[0], 0), 98);
    EXPECT_EQ(IntArg(texts[0], 1), 68);
    EXPECT_STREQ(TextArg(texts[0], 2), "LongName");
    EXPECT_EQ(IntArg(texts[1], 0), 114);
    EXPECT_EQ(IntArg(texts[1], 1), 84);
    EXPECT_STREQ(TextArg(texts[1], 2), "B001");
    EXPECT_EQ(texts[0].attributes.fontFace, "Syetem");
    EXPECT_EQ(texts[0].attributes.bkMode, TRANSPARENT);

    auto blits = canvas.Calls("StretchBlt");
    ASSERT_EQ(blits.size(), 1u);
    const int expected[] = {100, 100, 60, 60};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(IntArg(blits[0], static_cast<std::size_t>(i)), expected[i]);
    EXPECT_EQ(IntArg(blits[0], 5) + IntArg(blits[0], 6), 0);
    EXPECT_EQ(IntArg(blits[0], 7), 48);
    EXPECT_EQ(IntArg(blits[0], 8), 48);
    EXPECT_EQ(std::stoul(blits[0].args[9]), static_cast<unsigned long>(SRCAND));

    auto marks = canvas.Calls("Rectangle");
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(Rectangles(canvas),
              (std::vector<CRect>{
                  {96, 96, 104, 104}, {156, 96, 164, 104}, {96, 156, 104, 164}, {156, 156, 164, 164}}));
    for (const auto& mark : marks)
        EXPECT_EQ(mark.attributes.brushColor, kSelectionRed);
    EXPECT_EQ(gate->m_ptScreen, CPoint(100, 100));
    // The symbol's picture is there: the AND body's frame at its left edge.
    EXPECT_EQ(canvas.Surface().GetColor(112, 130), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Surface().GetColor(102, 110), RGB(255, 255, 255)); // white stays transparent
}

TEST_F(BlockDrawing, ZoomOffsetsAndScrollOrigin) {
    std::unique_ptr<CItemBase> gate(CreateBlock(28));
    gate->m_ptPos = CPoint(100, 100);
    gate->m_strSymbol = "B002";
    Canvas canvas(900, 700);
    gate->Draw(canvas.DC(), 10, 20, 30, 40, 1.5f);
    auto blits = canvas.Calls("StretchBlt");
    ASSERT_EQ(blits.size(), 1u);
    // trunc(1.5 x 100 - 30 + 10), trunc(1.5 x 100 - 40 + 20); the square is trunc(1.5 x 60) = 90 wide.
    EXPECT_EQ(IntArg(blits[0], 0), 130);
    EXPECT_EQ(IntArg(blits[0], 1), 130);
    EXPECT_EQ(IntArg(blits[0], 2), 90);
    EXPECT_EQ(IntArg(blits[0], 3), 90);
    EXPECT_EQ(gate->m_ptScreen, CPoint(160, 170)); // without the scroll origin

    // The font is 15 points: one and a half times the height of the font at zoom 1.
    Canvas plain;
    gate->Draw(plain.DC(), 0, 0, 0, 0, 1.0f);
    const int h1 = std::abs(plain.Calls("TextOut")[0].attributes.fontHeight);
    const int h15 = std::abs(canvas.Calls("TextOut")[0].attributes.fontHeight);
    EXPECT_NEAR(h15, h1 * 1.5, 1.0);
}

TEST_F(BlockDrawing, PictureByLiveState) {
    struct Case {
        int type;
        int value, simulating, monitoring;
        bool print;
        UINT id;
    };
    const Case cases[] = {
        // Base kinds: on the screen a live image needs a mode flag; on paper a value is enough.
        {24, 0, 1, 0, false, 231}, {24, 1, 0, 0, false, 231}, {24, 1, 1, 0, false, 526},
        {24, 1, 0, 1, false, 604}, {24, 1, 0, 0, true, 604},  {24, 1, 1, 0, true, 526},
        {15, 1, 1, 0, false, 633}, {5, 1, 0, 1, false, 618},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CItemBase> block(CreateBlock(c.type));
        block->m_nValue = c.value;
        block->m_bSimulating = c.simulating;
        block->m_bMonitoring = c.monitoring;
        EXPECT_EQ(block->BaseBitmapId(c.print), c.id)
            << c.type << " " << c.value << c.simulating << c.monitoring;
    }
    std::unique_ptr<CItemBase> none(CreateBlock(3));
    EXPECT_EQ(none->BaseBitmapId(false), 0u);

    // Parameter kinds: a nonzero value alone shows the monitor image.
    struct ParamCase {
        std::function<UINT(int value, int sim)> id;
        UINT normal, simulation, monitor;
    };
    auto timer = [](int mode) {
        return [mode](int value, int sim) {
            CTimer t;
            t.m_nMode = mode;
            t.m_nValue = value;
            t.m_bSimulating = sim;
            return t.BitmapId();
        };
    };
    auto counter = [](int mode) {
        return [mode](int value, int sim) {
            CCounter c;
            c.m_nMode = mode;
            c.m_nValue = value;
            c.m_bSimulating = sim;
            return c.BitmapId();
        };
    };
    auto compare = [](int mode) {
        return [mode](int value, int sim) {
            CAnalogCompare c;
            c.m_nMode = mode;
            c.m_nValue = value;
            c.m_bSimulating = sim;
            return c.BitmapId();
        };
    };
    auto split = [](int mode) {
        return [mode](int value, int sim) {
            CSplitBlock s;
            s.m_nMode = mode;
            s.m_nValue = value;
            s.m_bSimulating = sim;
            return s.BitmapId();
        };
    };
    auto pwm = [](int mode) {
        return [mode](int value, int sim) {
            CPWM p;
            p.m_nMode = mode;
            p.m_nValue = value;
            p.m_bSimulating = sim;
            return p.BitmapId();
        };
    };
    auto ramp = [](int mode) {
        return [mode](int value, int sim) {
            CAR a;
            a.m_nMode = mode;
            a.m_nValue = value;
            a.m_bSimulating = sim;
            return a.BitmapId();
        };
    };
    const ParamCase params[] = {
        {timer(0), 200, 550, 625},   {timer(7), 200, 550, 625},   {timer(6), 950, 951, 952},
        {timer(3), 234, 551, 626},   {timer(9), 234, 551, 626},   {counter(7), 515, 529, 607},
        {counter(8), 201, 528, 606}, {compare(6), 245, 525, 603}, {compare(5), 203, 523, 602},
        {compare(8), 0, 0, 0},       {split(0), 574, 548, 623},   {split(1), 575, 549, 624},
        {split(2), 0, 0, 0},         {pwm(1), 230, 543, 619},     {pwm(2), 3037, 3039, 3038},
        {ramp(1), 3009, 3030, 3029}, {ramp(2), 3040, 3042, 3041},
    };
    for (const ParamCase& p : params) {
        EXPECT_EQ(p.id(0, 1), p.normal);
        EXPECT_EQ(p.id(1, 1), p.simulation);
        EXPECT_EQ(p.id(1, 0), p.monitor);
    }

    // The blitted picture follows: the frame of the AND symbol is black, green or red.
    struct PixelCase {
        int value, simulating, monitoring;
        COLORREF frame;
    };
    const PixelCase pixels[] = {
        {0, 1, 0, RGB(0, 0, 0)}, {1, 1, 0, RGB(0, 250, 0)}, {1, 0, 1, RGB(255, 0, 0)}};
    for (const PixelCase& p : pixels) {
        std::unique_ptr<CItemBase> gate(CreateBlock(24));
        gate->m_ptPos = CPoint(100, 100);
        gate->m_nValue = p.value;
        gate->m_bSimulating = p.simulating;
        gate->m_bMonitoring = p.monitoring;
        Canvas canvas;
        gate->Draw(canvas.DC(), 0, 0, 0, 0, 1.0f);
        EXPECT_EQ(canvas.Surface().GetColor(112, 130), p.frame);
    }
}

TEST_F(BlockDrawing, ParameterLinesStandBlueUnderThePicture) {
    CTimer timer;
    timer.m_nType = 20;
    timer.m_ptPos = CPoint(100, 100);
    Canvas canvas;
    timer.Draw(canvas.DC(), 0, 0, 0, 0, 1.0f);
    auto texts = canvas.Calls("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(IntArg(texts[0], 2), DT_CALCRECT);
    EXPECT_EQ(RectArg(texts[0], 1), CRect(100, 160, 0, 0));
    EXPECT_EQ(IntArg(texts[1], 2), 0);
    EXPECT_EQ(RectArg(texts[1], 1).TopLeft(), CPoint(100, 160));
    EXPECT_GT(RectArg(texts[1], 1).right, 100); // measured to fit the lines
    EXPECT_EQ(texts[1].attributes.textColor, RGB(0, 0, 250));
    EXPECT_EQ(texts[1].attributes.fontFace, "Courier New");
    EXPECT_EQ(canvas.Calls("TextOut")[0].attributes.textColor, RGB(0, 0, 0));

    // Tall kinds: a 60 x 120 picture from a 48 x 96 source, lines from y + 120, lower marks at y + 116.
    for (int type : {52, 53, 54}) {
        std::unique_ptr<CItemBase> tall(CreateBlock(type));
        tall->m_ptPos = CPoint(100, 100);
        tall->m_bSelected = 1;
        Canvas c;
        tall->Draw(c.DC(), 0, 0, 0, 0, 1.0f);
        auto blit = c.Calls("StretchBlt").at(0);
        EXPECT_EQ(IntArg(blit, 3), 120);
        EXPECT_EQ(IntArg(blit, 8), 96);
        EXPECT_EQ(RectArg(c.Calls("DrawText").at(0), 1).top, 220);
        EXPECT_EQ(Rectangles(c),
                  (std::vector<CRect>{
                      {96, 96, 104, 104}, {156, 96, 164, 104}, {96, 216, 104, 224}, {156, 216, 164, 224}}));
    }

    // The PWM sets no text colour of its own.
    scope.view.m_bPanelLive = TRUE;
    CPWM pwm;
    pwm.m_ptPos = CPoint(100, 100);
    Canvas p;
    p.DC()->SetTextColor(RGB(1, 2, 3));
    pwm.Draw(p.DC(), 0, 0, 0, 0, 1.0f);
    EXPECT_EQ(p.Calls("DrawText").at(1).attributes.textColor, RGB(1, 2, 3));
}

TEST_F(BlockDrawing, SplitItem) {
    CSplitBlock split;
    split.m_ptPos = CPoint(100, 100);
    split.m_strSymbol = "7";
    split.m_strLabel = "ABCDEF";
    split.m_bSelected = 1;
    Canvas canvas;
    split.Draw(canvas.DC(), 0, 0, 0, 0, 1.0f);
    auto texts = canvas.Calls("TextOut");
    ASSERT_EQ(texts.size(), 1u); // the label only; the number is not drawn
    EXPECT_EQ(IntArg(texts[0], 0), 100);
    EXPECT_EQ(IntArg(texts[0], 1), 84);
    EXPECT_EQ(texts[0].attributes.fontFace, "Courier New");
    auto blit = canvas.Calls("StretchBlt").at(0);
    EXPECT_EQ(IntArg(blit, 2), 48);
    EXPECT_EQ(IntArg(blit, 3), 24);
    EXPECT_EQ(IntArg(blit, 7), 48);
    EXPECT_EQ(IntArg(blit, 8), 24);
    EXPECT_EQ(Rectangles(canvas),
              (std::vector<CRect>{
                  {96, 96, 104, 104}, {144, 96, 152, 104}, {96, 120, 104, 128}, {144, 120, 152, 128}}));
    split.m_strLabel = "ABCDEFG";
    Canvas longer;
    split.Draw(longer.DC(), 0, 0, 0, 0, 1.0f);
    EXPECT_EQ(IntArg(longer.Calls("TextOut").at(0), 0), 96);
}

TEST_F(BlockDrawing, PrintingTakesTheLibraryFileAndThePageOrigin) {
    scope.view.m_nPagesDown = 2;
    std::unique_ptr<CItemBase> gate(CreateBlock(24));
    gate->m_ptPos = CPoint(1200, 100); // column 1: page 3
    gate->m_nValue = 1;                // on paper a value alone shows the monitor image
    gate->m_bPrinting = 1;
    gate->m_nPrintPage = 3;
    Canvas canvas(400, 300);
    gate->Print(canvas.DC(), 0, 0, 0, 0, 1.0f);
    EXPECT_EQ(gate->m_nPage, 3);
    EXPECT_EQ(gate->m_nPageRight, 7);
    auto dibs = canvas.Calls("StretchDIBits");
    ASSERT_EQ(dibs.size(), 1u);
    EXPECT_EQ(IntArg(dibs[0], 0), 110); // 1200 less one page width
    EXPECT_EQ(IntArg(dibs[0], 1), 100);
    EXPECT_EQ(IntArg(dibs[0], 2), 60);
    EXPECT_EQ(IntArg(dibs[0], 7), 48);
    EXPECT_TRUE(canvas.Calls("StretchBlt").empty());
    // The picture now lives in the block's own mapped block, not in the library.
    EXPECT_FALSE(gate->m_dib.IsEmpty());
    EXPECT_FALSE(gate->m_dib.UsesHandedMemory());
    EXPECT_EQ(canvas.Surface().GetColor(122, 130), RGB(255, 0, 0));

    struct Case {
        int printPage;
        int x;
    };
    const Case cases[] = {{7, 1200 - 2 * 1090}, {99, 1200}}; // the page to the right; no match: no shift
    for (const Case& c : cases) {
        gate->m_nPrintPage = c.printPage;
        Canvas page(400, 300);
        gate->Print(page.DC(), 0, 0, 0, 0, 1.0f);
        EXPECT_EQ(IntArg(page.Calls("StretchDIBits").at(0), 0), c.x) << c.printPage;
    }

    // Without the library file nothing of the picture is printed, and nothing breaks.
    const CString appDir = g_strAppDir;
    g_strAppDir = "/nonexistent";
    Canvas missing(400, 300);
    gate->m_nPrintPage = 3;
    gate->Print(missing.DC(), 0, 0, 0, 0, 1.0f);
    EXPECT_TRUE(missing.Calls("StretchDIBits").empty());
    EXPECT_EQ(missing.Calls("TextOut").size(), 1u);
    g_strAppDir = appDir;
}

TEST_F(BlockDrawing, BlockListDrawsAndPrintsByPage) {
    scope.view.m_nPagesDown = 2;
    BlockList& list = scope.view.m_blockList;
    const CPoint places[] = {{100, 100}, {1200, 100}, {1060, 100}};
    for (const CPoint& p : places) {
        CItemBase* b = CreateBlock(24);
        b->m_ptPos = p;
        list.Add(b);
    }
    Canvas all(3000, 300);
    list.DrawAll(all.DC(), -1, 0, 0, 0, 0, 1.0f);
    EXPECT_EQ(all.Calls("StretchBlt").size(), 3u);
    EXPECT_EQ(list.m_blocks[0]->m_nPageRight, 3);
    EXPECT_EQ(list.m_blocks[1]->m_nPage, 3);
    EXPECT_EQ(list.m_blocks[2]->m_nPageRight, 0); // 30 units from the column's edge
    // On the screen, page 3 draws the blocks whose own page (or page below) it is.
    Canvas page3(3000, 300);
    list.DrawAll(page3.DC(), 3, 0, 0, 0, 0, 1.0f);
    EXPECT_EQ(page3.Calls("StretchBlt").size(), 1u);
    EXPECT_EQ(list.m_blocks[1]->m_nPrintPage, 3);
    EXPECT_EQ(list.m_blocks[2]->m_nPrintPage, 0);
    // Printing also takes the blocks that reach the page from the column to its left.
    Canvas print3(3000, 300);
    list.PrintAll(print3.DC(), 3, 0, 0, 0, 0, 1.0f);
    EXPECT_EQ(print3.Calls("StretchDIBits").size(), 2u);
    EXPECT_EQ(list.m_blocks[0]->m_nPrintPage, 3);
}

// ---------------------------------------------------------------------------------------------------------

namespace {

PinRecord Pin(int id, int x, int y, int kind) {
    PinRecord pin;
    pin.m_nPinId = id;
    pin.m_ptPin = CPoint(x, y);
    pin.m_nPinKind = kind;
    pin.m_strPinNo = kind ? "0" : "1";
    return pin;
}

} // namespace

TEST_F(BlockDrawing, LinksColourAndHandles) {
    PinTable pins;
    pins.Add(Pin(1, 100, 100, 1));
    pins.Add(Pin(2, 300, 200, 0));
    LinkRecord link;
    link.m_nFromId = 1;
    link.m_nToId = 2;
    {
        Canvas canvas;
        link.DrawLink(canvas.DC(), 0, 0, pins, 0, 0, 1.0f);
        EXPECT_TRUE(canvas.Calls("LineTo").empty()); // no bend points: nothing to draw
    }
    link.Route(pins);
    struct Case {
        int value, simulating, monitoring;
        COLORREF pen;
    };
    const Case cases[] = {{0, 1, 0, RGB(0, 0, 0)}, {1, 1, 0, RGB(0, 250, 0)}, {1, 0, 1, RGB(255, 0, 0)}};
    for (const Case& c : cases) {
        link.m_nValue = c.value;
        link.m_bSimulating = c.simulating;
        link.m_bMonitoring = c.monitoring;
        Canvas canvas;
        link.DrawLink(canvas.DC(), 0, 0, pins, 0, 0, 1.0f);
        auto lines = canvas.Calls("LineTo");
        ASSERT_EQ(lines.size(), 5u);
        for (const auto& line : lines) {
            EXPECT_EQ(line.attributes.penColor, c.pen);
            EXPECT_EQ(line.attributes.penWidth, 1);
        }
        EXPECT_EQ(IntArg(lines.back(), 0), 300);
        EXPECT_EQ(IntArg(lines.back(), 1), 200);
        EXPECT_TRUE(canvas.Calls("Rectangle").empty());
    }
    link.m_bSelected = 1;
    Canvas selected;
    link.DrawLink(selected.DC(), 0, 0, pins, 0, 0, 1.0f);
    auto squares = selected.Calls("Rectangle");
    ASSERT_EQ(squares.size(), 6u);
    EXPECT_EQ(squares[0].attributes.brushColor, RGB(0, 0, 255));
    EXPECT_EQ(squares[1].attributes.brushColor, RGB(0, 0, 255));
    EXPECT_EQ(Rectangles(selected)[0], CRect(96, 96, 104, 104));
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(squares[static_cast<std::size_t>(i)].attributes.brushColor, RGB(255, 0, 0));
}

// The sheet draws its links in one walk. A link gives its pen back before its handles are drawn, so the
// squares of a selected link carry the sheet's own pen outline, whatever colour the link's value gave its
// line: green while simulating, red while monitoring.
TEST_F(BlockDrawing, SelectedLinkHandlesKeepTheSheetPenWhileLive) {
    PinTable pins;
    pins.Add(Pin(1, 100, 100, 1));
    pins.Add(Pin(2, 300, 200, 0));
    LinkTable links;
    LinkRecord link;
    link.m_nFromId = 1;
    link.m_nToId = 2;
    link.m_bSelected = 1;
    link.m_nValue = 1;
    links.Add(link);
    links.RouteAll(pins);
    for (int simulating : {1, 0}) {
        SCOPED_TRACE(simulating ? "simulating" : "monitoring");
        links.m_links[0].m_bSimulating = simulating;
        links.m_links[0].m_bMonitoring = 1 - simulating;
        Canvas canvas;
        links.DrawAll(canvas.DC(), -1, 0, 0, pins, 0, 0, 1.0f);
        auto lines = canvas.Calls("LineTo");
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0].attributes.penColor, simulating ? RGB(0, 250, 0) : RGB(255, 0, 0));
        auto squares = canvas.Calls("Rectangle");
        ASSERT_EQ(squares.size(), 6u);
        for (const auto& square : squares)
            EXPECT_EQ(square.attributes.penColor, RGB(0, 0, 0)); // the DC's own black pen
    }
}

TEST_F(BlockDrawing, LinkTablesDrawAndPrintByPage) {
    scope.view.m_nPagesDown = 1;
    PinTable pins;
    pins.Add(Pin(1, 100, 100, 1));
    pins.Add(Pin(2, 200, 100, 0));
    pins.Add(Pin(3, 2300, 100, 0)); // page 3, two columns on
    LinkTable links;
    LinkRecord a;
    a.m_nFromId = 1;
    a.m_nToId = 2;
    links.Add(a);
    LinkRecord b;
    b.m_nFromId = 1;
    b.m_nToId = 3;
    links.Add(b);
    links.RouteAll(pins);
    auto lineCount = [&](bool print, int page) {
        Canvas canvas(500, 300);
        if (print)
            links.PrintAll(canvas.DC(), page, 0, 0, pins, 0, 0, 1.0f);
        else
            links.DrawAll(canvas.DC(), page, 0, 0, pins, 0, 0, 1.0f);
        return canvas.Calls("LineTo").size();
    };
    EXPECT_EQ(lineCount(false, -1), 10u);
    EXPECT_EQ(lineCount(false, 1), 10u);
    EXPECT_EQ(lineCount(false, 2), 0u); // the second link only crosses page 2
    EXPECT_EQ(lineCount(true, 2), 5u);
    EXPECT_EQ(lineCount(false, 3), 5u);
    EXPECT_EQ(links.m_links[1].m_nPrintPage, 3);

    // Printed, the link stands at the origin of its page; a link without bend points is routed first.
    LinkRecord fresh;
    fresh.m_nFromId = 1;
    fresh.m_nToId = 3;
    fresh.m_nPrintPage = 2;
    Canvas canvas(500, 300);
    fresh.PrintLink(canvas.DC(), 0, 0, pins, 0, 0, 1.0f);
    EXPECT_EQ(fresh.m_points.size(), 4u);
    auto moves = canvas.Calls("MoveTo");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(IntArg(moves[0], 0), 100 - 1090);
}

TEST_F(BlockDrawing, CommentsMeasureTheirBox) {
    CommentRecord one;
    one.m_ptPos = CPoint(100, 100);
    one.m_strText = "Hello";
    EXPECT_FALSE(one.HitTest(100, 100)); // never drawn: no box yet
    CommentRecord two = one;
    two.m_strText = "Hello\nWorld";
    Canvas canvas(800, 600);
    one.Draw(canvas.DC(), 0, 0, 0, 0, 2.0f);
    two.Draw(canvas.DC(), 0, 0, 0, 0, 2.0f);
    EXPECT_EQ(one.m_fZoom, 2.0f);
    EXPECT_EQ(one.m_rcText.TopLeft(), CPoint(200, 200));
    const int width = one.m_rcText.Width(), height = one.m_rcText.Height();
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    EXPECT_GT(two.m_rcText.Height(), height); // as high as both lines
    // At zoom 2 the box has half the device size in sheet units.
    EXPECT_TRUE(one.HitTest(100 + width / 2 - 1, 100 + height / 2 - 1));
    EXPECT_FALSE(one.HitTest(100 + width / 2, 100));
    EXPECT_FALSE(one.HitTest(100, 100 + height / 2));
    RECT touching{90, 90, 101, 101};
    RECT apart{90, 90, 100, 100};
    EXPECT_TRUE(one.TouchesRect(touching));
    EXPECT_FALSE(one.TouchesRect(apart));
    auto faces = canvas.Calls("DrawText");
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[0].attributes.fontFace, "Syetem");

    one.m_bSelected = 1;
    Canvas marked(800, 600);
    one.Draw(marked.DC(), 0, 0, 0, 0, 2.0f);
    const CRect r = one.m_rcText;
    EXPECT_EQ(Rectangles(marked), (std::vector<CRect>{{r.left - 16, r.top - 16, r.left, r.top},
                                                      {r.left - 16, r.bottom, r.left, r.bottom + 16},
                                                      {r.right, r.top - 16, r.right + 16, r.top},
                                                      {r.right, r.bottom, r.right + 16, r.bottom + 16}}));

    // Printed, a comment appears only with the page of its top-left corner.
    scope.view.m_nPagesDown = 1;
    CommentTable table;
    CommentRecord far = one;
    far.m_ptPos = CPoint(2300, 100); // page 3
    far.m_bSelected = 0;
    table.Add(one);
    table.Add(far);
    Canvas first(800, 600);
    table.DrawAll(first.DC(), -1, 0, 0, 0, 0, 1.0f);
    EXPECT_EQ(table.m_comments[1].m_nPage, 3);
    EXPECT_EQ(table.HitTest(2301, 101), 1);
    EXPECT_EQ(table.HitTest(10, 10), -1);
    Canvas page3(800, 600);
    table.m_comments[1].m_bPrinting = 1;
    table.DrawAll(page3.DC(), 3, 0, 0, 0, 0, 1.0f);
    auto printed = page3.Calls("DrawText");
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(RectArg(printed[1], 1).left, 2300 - 2 * 1090);
}

// Values no editing makes but a damaged project could hold: the painters neither overflow (the sanitizer
// build stops on a signed overflow) nor draw far off every sheet.
TEST_F(BlockDrawing, DamagedValuesDrawWithoutOverflow) {
    auto timer = std::unique_ptr<CTimer>(static_cast<CTimer*>(CreateBlock(20)));
    timer->m_nMode = INT_MAX;
    EXPECT_NE(fbd::test::DrawnText(*timer, false).Find("2147483648"), -1);
    auto counter = std::unique_ptr<CCounter>(static_cast<CCounter*>(CreateBlock(21)));
    counter->m_nMode = INT_MAX;
    EXPECT_NE(fbd::test::DrawnText(*counter, true).Find("2147483648"), -1);
    auto rtc = std::unique_ptr<CRTC>(static_cast<CRTC*>(CreateBlock(22)));
    rtc->m_nMode = INT_MAX;
    EXPECT_NE(fbd::test::DrawnText(*rtc, false).Find("2147483648"), -1);

    for (CPoint pos : {CPoint(100, INT_MIN), CPoint(INT_MAX, 100), CPoint(kSheetCoordLimit + 1, 0)}) {
        std::unique_ptr<CItemBase> block(CreateBlock(24));
        block->m_ptPos = pos;
        block->m_strSymbol = "B001";
        block->m_strLabel = "far";
        block->m_bSelected = 1;
        Canvas canvas(200, 200);
        block->Draw(canvas.DC(), 0, 0, 0, 0, 1.0f);
        block->Print(canvas.DC(), 0, 0, 0, 0, 1.0f);
        EXPECT_TRUE(canvas.Calls("TextOut").empty()) << pos.x << "," << pos.y;
        EXPECT_TRUE(canvas.Calls("Rectangle").empty());
    }
    std::unique_ptr<CItemBase> edge(CreateBlock(24));
    edge->m_ptPos = CPoint(-kSheetCoordLimit, kSheetCoordLimit);
    edge->m_strSymbol = "B001";
    Canvas canvas(200, 200);
    edge->Draw(canvas.DC(), 0, 0, 0, 0, 1.0f);
    EXPECT_FALSE(canvas.Calls("TextOut").empty()) << "a point at the limit is still drawn";

    // A comment whose box and zoom came from a damaged file: the box in sheet units stays bounded.
    CommentRecord c;
    c.m_ptPos = CPoint(0, 0);
    c.m_rcText = CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    c.m_fZoom = 1e-30f;
    const CRect box = c.SheetBox();
    EXPECT_EQ(box.right, kSheetCoordLimit);
    EXPECT_EQ(box.bottom, kSheetCoordLimit);
    EXPECT_TRUE(c.HitTest(10, 10));
    c.m_ptPos = CPoint(0, INT_MIN);
    c.m_bSelected = 1;
    Canvas far(200, 200);
    c.Draw(far.DC(), 0, 0, 0, 0, 1.0f);
    EXPECT_TRUE(far.Calls("DrawText").empty());
    EXPECT_TRUE(far.Calls("Rectangle").empty());
}

// ---------------------------------------------------------------------------------------------------------

namespace {

// One block of every kind (both variants of the kinds whose picture follows the mode), some of them live and
// one selected, with a few links and a comment, as a person sees the sheet.
void DrawEverything(CDC* dc, float zoom, BlockList& list, PinTable& pins, LinkTable& links,
                    CommentTable& comments) {
    list.DrawAll(dc, -1, 0, 0, 0, 0, zoom);
    links.DrawAll(dc, -1, 0, 0, pins, 0, 0, zoom);
    comments.DrawAll(dc, -1, 0, 0, 0, 0, zoom);
}

} // namespace

TEST_F(BlockDrawing, SheetWithEveryKindIsKeptAsAPicture) {
    BlockList& list = scope.view.m_blockList;
    scope.view.m_bPanelLive = TRUE;
    int column = 0, row = 0, number = 1;
    auto place = [&](CItemBase* block) {
        block->m_ptPos = CPoint(40 + column * 175, 100 + row * 340);
        CString symbol;
        symbol.Format("B%03d", number++);
        if (block->m_nType != kTypeSplit)
            block->SetSymbol(symbol);
        list.Add(block);
        if (++column == 8) {
            column = 0;
            ++row;
        }
        return block;
    };
    for (const BlockKind& kind : BlockKinds())
        place(CreateBlock(Code(kind.type)));
    // The second pictures of the kinds whose picture follows the mode, and a few live states.
    auto* timer6 = static_cast<CTimer*>(place(CreateBlock(20)));
    timer6->m_nMode = 6;
    auto* timer3 = static_cast<CTimer*>(place(CreateBlock(20)));
    timer3->m_nMode = 3;
    timer3->m_nValue = 1;
    timer3->m_bSimulating = 1;
    static_cast<CCounter*>(place(CreateBlock(21)))->m_nMode = 7;
    static_cast<CAnalogCompare*>(place(CreateBlock(23)))->m_nMode = 6;
    auto* pwm2 = static_cast<CPWM*>(place(CreateBlock(11)));
    pwm2->m_nMode = 2;
    static_cast<CAR*>(place(CreateBlock(54)))->m_nMode = 2;
    auto* split1 = static_cast<CSplitBlock*>(place(CreateBlock(36)));
    split1->m_nMode = 1;
    split1->m_strLabel = "B001";
    auto* liveAnd = place(CreateBlock(24));
    liveAnd->m_nValue = 1;
    liveAnd->m_bSimulating = 1;
    liveAnd->m_strLabel = "live";
    auto* monitored = place(CreateBlock(28));
    monitored->m_nValue = 1;
    monitored->m_bMonitoring = 1;
    monitored->m_strLabel = "online";
    auto* selected = place(CreateBlock(26));
    selected->m_bSelected = 1;
    selected->m_strLabel = "selected";

    PinTable pins;
    LinkTable links;
    int pinId = 1;
    auto connect = [&](CItemBase* from, CItemBase* to, int inputY, int value, int simulating) {
        PinRecord out;
        out.m_nPinId = pinId++;
        out.m_ptPin = CPoint(from->m_ptPos.x + 60, from->m_ptPos.y + 30);
        out.m_nPinKind = 1;
        out.m_strBlockSymbol = from->m_strSymbol;
        out.m_strPinNo = "0";
        PinRecord in;
        in.m_nPinId = pinId++;
        in.m_ptPin = CPoint(to->m_ptPos.x, to->m_ptPos.y + inputY);
        in.m_strBlockSymbol = to->m_strSymbol;
        in.m_strPinNo = "2";
        pins.Add(out);
        pins.Add(in);
        LinkRecord link;
        link.m_nFromId = out.m_nPinId;
        link.m_nToId = in.m_nPinId;
        link.m_nValue = value;
        link.m_bSimulating = simulating;
        links.Add(link);
    };
    connect(list.m_blocks[16], list.m_blocks[17], 30, 0, 0); // rising edge to falling edge
    connect(list.m_blocks[50], list.m_blocks[51], 15, 1, 1); // a live wire in the simulation
    connect(list.m_blocks[51], list.m_blocks[52], 45, 1, 0); // a monitored wire
    links.RouteAll(pins);
    links.m_links[0].m_bSelected = 1;

    CommentTable comments;
    CommentRecord note;
    note.m_ptPos = CPoint(40, 16);
    note.m_strText = "One block of every kind\nof the FBD sheet";
    comments.Add(note);

    for (float zoom : {1.0f, 1.5f}) {
        const int width = static_cast<int>(1460 * zoom), height = static_cast<int>(2520 * zoom);
        Canvas canvas(width, height);
        DrawEverything(canvas.DC(), zoom, list, pins, links, comments);
        const std::string name = zoom == 1.0f ? "fbd-blocks-sheet-zoom1.png" : "fbd-blocks-sheet-zoom1.5.png";
        EXPECT_TRUE(canvas.SavePng(name));
        // Every block drew its picture.
        EXPECT_EQ(canvas.Calls("StretchBlt").size(), list.m_blocks.size());
    }
}

// A walk over the list shares one font per face and one memory DC among its blocks: every kind (both point
// faces, every picture size) comes out pixel for pixel as when each block is drawn on its own, at several
// zooms on one DC; afterwards the DC has its own font back and no handle made for the walk is left.
TEST_F(BlockDrawing, ListWalkDrawsAsBlocksDrawnOneByOne) {
    BlockList& list = scope.view.m_blockList;
    int n = 0;
    for (const BlockKind& kind : BlockKinds()) {
        CItemBase* block = CreateBlock(Code(kind.type));
        block->m_ptPos = CPoint(40 + (n % 8) * 130, 60 + (n / 8) * 200);
        CString symbol;
        symbol.Format("B%03d", ++n);
        if (block->m_nType != kTypeSplit)
            block->SetSymbol(symbol);
        block->SetLabel(n % 3 == 0 ? "label" : "");
        block->m_bSelected = n % 5 == 0;
        list.Add(block);
    }
    ASSERT_GT(list.Size(), 30);

    Canvas walked(1400, 1900), single(1400, 1900);
    CFont own;
    own.CreatePointFont(120, "Times New Roman");
    CFont* ownBefore = walked.DC()->SelectObject(&own);
    single.DC()->SelectObject(&own);
    // Stock objects and the shared pictures made by a first walk are kept; what each walk makes must go.
    list.DrawAll(walked.DC(), -1, 0, 0, 0, 0, 1.0f);
    const std::size_t handles = platform::LiveGdiObjects();
    for (float zoom : {0.64f, 1.0f, 1.5f}) {
        walked.Surface().Fill(0xFFFFFFFFu);
        single.Surface().Fill(0xFFFFFFFFu);
        list.DrawAll(walked.DC(), -1, 5, 7, 0, 0, zoom);
        for (int i = 0; i < list.Size(); ++i)
            list.m_blocks[static_cast<std::size_t>(i)]->Draw(single.DC(), 5, 7, 0, 0, zoom);
        EXPECT_TRUE(walked.Surface() == single.Surface()) << "zoom " << zoom;
        EXPECT_EQ(::GetCurrentObject(walked.DC()->GetSafeHdc(), OBJ_FONT), own.GetSafeHandle())
            << "zoom " << zoom;
        EXPECT_EQ(platform::LiveGdiObjects(), handles) << "zoom " << zoom;
    }
    // The walk drew its texts in the blocks' fonts, not in the DC's own.
    bool courier = false, system = false;
    for (const platform::DcCall& call : walked.Calls("TextOut")) {
        courier = courier || call.attributes.fontFace == "Courier New";
        system = system || call.attributes.fontFace == "Syetem";
        EXPECT_NE(call.attributes.fontFace, "Times New Roman");
    }
    EXPECT_TRUE(courier && system);
    walked.DC()->SelectObject(ownBefore);
    single.DC()->SelectObject(ownBefore);
}

// A walk leaves out the blocks and links wholly outside the DC's clip box; what it does draw comes out as
// when every item is drawn on its own, for clip boxes cutting through blocks, long labels, parameter lines
// and wires at several zooms and scroll positions.
TEST_F(BlockDrawing, ListWalkLeavesOutOnlyWhatLiesOutsideTheClip) {
    BlockList& list = scope.view.m_blockList;
    PinTable pins;
    LinkTable links;
    int n = 0, pinId = 1;
    const CItemBase* previous = nullptr;
    for (const BlockKind& kind : BlockKinds()) {
        CItemBase* block = CreateBlock(Code(kind.type));
        block->m_ptPos = CPoint(40 + (n % 6) * 150, 60 + (n / 6) * 210);
        CString symbol;
        symbol.Format("B%03d", ++n);
        if (block->m_nType != kTypeSplit)
            block->SetSymbol(symbol);
        // Labels far wider than a block, reaching into the next column.
        block->SetLabel(n % 4 == 0 ? "a label wider than two blocks side by side" : (n % 4 == 1 ? "L" : ""));
        block->SetText3("first line\nsecond, longer parameter line\r\nthird");
        block->m_bSelected = n % 7 == 0;
        list.Add(block);
        if (previous != nullptr) {
            PinRecord out, in;
            out.m_nPinId = pinId++;
            out.m_ptPin = CPoint(previous->m_ptPos.x + 60, previous->m_ptPos.y + 30);
            out.m_nPinKind = 1;
            in.m_nPinId = pinId++;
            in.m_ptPin = CPoint(block->m_ptPos.x, block->m_ptPos.y + 15);
            pins.Add(out);
            pins.Add(in);
            LinkRecord link;
            link.m_nFromId = out.m_nPinId;
            link.m_nToId = in.m_nPinId;
            link.m_nValue = n % 3 == 0;
            link.m_bSelected = n % 11 == 0;
            const int midX = (out.m_ptPin.x + in.m_ptPin.x) / 2;
            link.m_points = {CPoint(midX, out.m_ptPin.y), CPoint(midX, out.m_ptPin.y),
                             CPoint(midX, in.m_ptPin.y), CPoint(midX, in.m_ptPin.y)};
            links.Add(link);
        }
        previous = block;
    }

    struct Case {
        float zoom;
        int scrollX, scrollY;
        RECT clip;
    };
    const Case cases[] = {
        {1.0f, 0, 0, {0, 0, 900, 1400}},
        {1.0f, 0, 0, {130, 200, 410, 520}},
        {0.8f, 37, 90, {0, 0, 333, 277}},
        {1.5f, 300, 640, {21, 13, 640, 480}},
        {1.5f, 0, 0, {190, 95, 191, 96}},
        {2.0f, 500, 1100, {250, 0, 700, 700}},
        {0.64f, -40, -30, {5, 300, 600, 301}},
        // Only label tails between two columns, only parameter lines between two rows.
        {1.0f, 0, 0, {120, 0, 140, 700}},
        {1.0f, 0, 0, {0, 140, 700, 160}},
        {1.0f, 0, 210, {0, 140, 700, 160}},
        {1.0f, 0, 420, {0, 140, 700, 160}},
        {1.0f, 0, 630, {0, 140, 700, 160}},
        {1.0f, 0, 840, {0, 140, 700, 160}},
    };
    int leftOut = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " scroll " << c.scrollX << "," << c.scrollY);
        Canvas walked(700, 700), single(700, 700);
        for (Canvas* canvas : {&walked, &single}) {
            CRgn clip;
            clip.CreateRectRgnIndirect(&c.clip);
            canvas->DC()->SelectClipRgn(&clip);
        }
        list.DrawAll(walked.DC(), -1, 3, 4, c.scrollX, c.scrollY, c.zoom);
        links.DrawAll(walked.DC(), -1, 3, 4, pins, c.scrollX, c.scrollY, c.zoom);
        for (int i = 0; i < list.Size(); ++i)
            list.m_blocks[static_cast<std::size_t>(i)]->Draw(single.DC(), 3, 4, c.scrollX, c.scrollY, c.zoom);
        for (LinkRecord& link : links.m_links)
            link.DrawLink(single.DC(), 3, 4, pins, c.scrollX, c.scrollY, c.zoom);
        EXPECT_TRUE(walked.Surface() == single.Surface());
        leftOut += static_cast<int>(single.Calls("TextOut").size() - walked.Calls("TextOut").size());
        leftOut += static_cast<int>(single.Calls("LineTo").size() - walked.Calls("LineTo").size());
    }
    EXPECT_GT(leftOut, 0) << "the walks left nothing out";
}
