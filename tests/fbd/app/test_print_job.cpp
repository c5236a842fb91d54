// Printing an FBD program: the parameter list's order, pages and texts, the page routing and geometry of the
// print job, the title block, the vector symbols, the print set-up and page format dialogs, and a whole job
// written to PDF from the real view.
#include "AppTestSupport.h"
#include "ShellTestSupport.h"
#include "SheetScript.h"

#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/ArithBlocks.h"
#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/BlockView.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/blocks/MxMu.h"
#include "fbd/blocks/Pid.h"
#include "fbd/blocks/Pwm.h"
#include "fbd/blocks/Rtc.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/blocks/SplitBlock.h"
#include "fbd/blocks/Timer.h"
#include "fbd/dialogs/FbdPrintJob.h"
#include "fbd/dialogs/PageFormatDlg.h"
#include "fbd/dialogs/ParamList.h"
#include "fbd/dialogs/PrintSetupDlg.h"
#include "fbd/view/hmi/ParamList.h"

#include "platform/gdi/Printer.h"
#include "platform/testing/RecordingDC.h"
#include "platform/testing/SurfaceCompare.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <string>

namespace fbd::test {
namespace {

using T = BlockType;

// A program's blocks made by the factory, with their symbols.
class Blocks {
public:
    ~Blocks() { list.Clear(); }
    template <class C = CItemBase> C& Add(BlockType type, const char* symbol, const char* label = "") {
        CItemBase* p = CreateBlock(Code(type));
        p->m_strSymbol = symbol;
        p->m_strLabel = label;
        list.Add(p);
        return static_cast<C&>(*p);
    }
    ProgramBlockList list;
};

CModelTypeRec SmallModel() {
    CModelTypeRec m;
    m.m_nInput = 12;
    m.m_nAnalogInput = 2;
    m.m_nOutput = 4;
    m.m_nMarker = 2;
    return m;
}

std::vector<int> Order() {
    return {g_paramListOrder.begin(), g_paramListOrder.end()};
}

class ParamListResources : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UseFbdResources()); }
    void TearDown() override {
        g_paramListOrder.clear();
        g_paramListPageEnds.clear();
    }
};

// The symbols the printed list looks blocks up by: the kind's prefix and two hex digits.
TEST(ParamListSymbols, OperandSymbolsTakeTheKindsPrefixAndTwoHexDigits) {
    const struct {
        int number;
        BlockType type;
        const char* symbol;
    } rows[] = {{10, T::Input, "I0A"},        {1, T::AnalogInput, "Ai01"}, {2, T::HsInput, "HS-I02"},
                {8, T::Output, "Q08"},        {12, T::XInput, "X0C"},      {3, T::YOutput, "Y03"},
                {63, T::Marker, "M3F"},       {1, T::NMarker, "N01"},      {31, T::Hmi, "H1F"},
                {2, T::Pwm, "P02"},           {1, T::Shift, "S01"},        {1, T::DataLink, "L01"},
                {4, T::Z, "Z04"},             {8, T::AnalogValue, "V08"},  {4, T::TempInput, "AT04"},
                {1, T::AnalogOutput, "AQ01"}};
    for (const auto& r : rows)
        EXPECT_EQ(MakeOperandName(r.number, Code(r.type)), CString(r.symbol)) << r.symbol;
}

TEST_F(ParamListResources, OrderFollowsTheGroupsAndTheModelsCapacities) {
    Blocks b;
    b.Add(T::Timer, "B002");       // 0
    b.Add(T::Low, "Low001");       // 1
    b.Add(T::Output, "Q01");       // 2
    b.Add(T::High, "High003");     // 3
    b.Add(T::Input, "I0D");        // 4: beyond the model's 12 inputs
    b.Add(T::Input, "I02");        // 5
    b.Add(T::High, "High001");     // 6
    b.Add(T::High, "High100");     // 7: its last two digits read 0
    b.Add(T::Split, "B001");       // 8: a split point is never listed
    b.Add(T::Counter, "B001");     // 9
    b.Add(T::Counter, "B005");     // 10
    b.Add(T::Counter, "B005");     // 11: the second B005 is left out
    b.Add(T::Marker, "M01");       // 12
    b.Add(T::AnalogInput, "Ai01"); // 13
    b.Add(T::High, "High002");     // 14
    b.Add(T::Input, "Z99");        // 15: a symbol none of the groups makes
    BuildParamListOrder(b.list, SmallModel(), 260);
    EXPECT_EQ(Order(), (std::vector<int>{5, 13, 2, 12, 7, 6, 14, 3, 1, 9, 0, 10}));
}

// Both constants are gathered and looked up by their one symbol, which finds the first of them both times.
TEST_F(ParamListResources, TwoConstantsOfOneSymbolListTheFirstForEach) {
    Blocks b;
    b.Add(T::High, "High001");
    b.Add(T::High, "High001");
    BuildParamListOrder(b.list, SmallModel(), 260);
    EXPECT_EQ(Order(), (std::vector<int>{0, 0}));
}

TEST_F(ParamListResources, PagesHoldTwentyTwoEstimatedRows) {
    const struct {
        std::vector<std::pair<BlockType, int>> blocks; // kind and label length
        std::vector<int> ends;
    } cases[] = {
        {std::vector<std::pair<BlockType, int>>(22, {T::Timer, 0}), {21}},
        {std::vector<std::pair<BlockType, int>>(23, {T::Timer, 0}), {21, 22}},
        // A label of 60 characters is estimated at two rows (three with its block): seven fill a page.
        {std::vector<std::pair<BlockType, int>>(11, {T::Timer, 60}), {6, 10}},
        {std::vector<std::pair<BlockType, int>>(12, {T::Timer, 1}), {10, 11}},
        // A PWM block counts 8 rows, PID 6, AR 7: 8 + 6 + 7 = 21, the next one-row block still fits.
        {{{T::Pwm, 0}, {T::Pid, 0}, {T::Ar, 0}, {T::Timer, 0}, {T::Timer, 0}}, {3, 4}},
        // A first block alone above 22 rows (7 + 960 / 60 + 1 = 24): the first page holds only the header,
        // the block a page of its own.
        {{{T::Ar, 960}, {T::Timer, 0}}, {-1, 0, 1}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Blocks b;
        g_paramListOrder.clear();
        g_paramListPageEnds.clear();
        int n = 0;
        for (const auto& [type, label] : c.blocks) {
            CString symbol;
            symbol.Format("B%.3d", ++n);
            b.Add(type, symbol, std::string(label, 'x').c_str());
            g_paramListOrder.push_back(n - 1);
        }
        PaginateParamList(b.list);
        EXPECT_EQ(std::vector<int>(g_paramListPageEnds.begin(), g_paramListPageEnds.end()), c.ends)
            << c.blocks.size() << " blocks";
    }
}

TEST_F(ParamListResources, TimeAndSourceTexts) {
    EXPECT_EQ(TimerTimeText(2.5f, 0), CString("2.50Sec"));
    EXPECT_EQ(TimerTimeText(12.5f, 0), CString("12.50Sec"));
    EXPECT_EQ(TimerTimeText(123.4f, 1), CString("123.4Sec"));
    EXPECT_EQ(TimerTimeText(15.9f, 2), CString("15Sec"));
    EXPECT_EQ(TimerTimeText(3, 3), CString("3Min"));
    const struct {
        int source, value;
        const char* text;
    } rows[] = {{0, 5, "5"},    {2, 1, "V01"},   {3, 10, "A0A"}, {4, 2, "AT02"},
                {5, 1, "AQ01"}, {6, 12, "B012"}, {1, 7, "7"}};
    for (const auto& r : rows)
        EXPECT_EQ(PwmSourceText(r.source, r.value), CString(r.text));
}

TEST_F(ParamListResources, EachKindPrintsItsFunctionAndParameterTexts) {
    Blocks b;
    auto& timer = b.Add<CTimer>(T::Timer, "B001");
    timer.m_nMode = 6;
    timer.m_fPreset1 = 2.5f;
    timer.m_nTimeBase1 = 0;
    timer.m_fPreset2 = 15;
    timer.m_nTimeBase2 = 2;
    auto& counter = b.Add<CCounter>(T::Counter, "B002");
    counter.m_nMode = 7;
    counter.m_fFixedTime = 1.5f;
    counter.m_nUpper = 100;
    counter.m_nLower = 20;
    auto& rtc = b.Add<CRTC>(T::Rtc, "B003");
    rtc.m_nMode = 0;
    rtc.m_nOnWeekday = 1;
    rtc.m_nOffWeekday = 5;
    rtc.m_nOnHour = 8;
    rtc.m_nOnMinute = 0;
    rtc.m_nOffHour = 17;
    rtc.m_nOffMinute = 30;
    auto& dates = b.Add<CRTC>(T::Rtc, "B004");
    dates.m_nMode = 2;
    dates.m_strOnYear = "09";
    dates.m_strOffYear = "10";
    dates.m_nOnMonth = 3;
    dates.m_nOnDay = 1;
    dates.m_nOffMonth = 11;
    dates.m_nOffDay = 30;
    auto& pwm = b.Add<CPWM>(T::Pwm, "P01");
    pwm.m_nMode = 1;
    pwm.m_nWidth[0] = 5;
    pwm.m_nPeriodSource[0] = 2;
    pwm.m_nPeriod[0] = 1;
    auto& single = b.Add<CPWM>(T::Pwm, "P02");
    single.m_nMode = 2;
    single.m_nWidth[0] = 3;
    single.m_nPeriod[0] = 9;
    auto& dr = b.Add<CDR>(T::DataRegister, "B005");
    dr.m_nDrNo = 0x1A;
    dr.m_nPreset = 42;
    auto& ar = b.Add<CAR>(T::Ar, "B006");
    ar.m_nBlockNo = 2;
    ar.m_fRatio = 1.5f;
    auto& truth = b.Add<CBoolean>(T::Boolean, "B007");
    truth.m_nTruthMask = 0x8001;
    b.Add(T::Not, "B008");
    b.Add(T::Dif, "B009");
    auto& hmi = b.Add<CHMI>(T::Hmi, "H01");
    hmi.m_nParam = 1;
    auto& shift = b.Add<CShift>(T::Shift, "S01");
    shift.m_nParam[0] = 2;
    shift.m_nParam[2] = 5;

    auto texts = [&](int i) { return ParamListBlockTexts(*b.list.m_blocks[i], 0); };
    // A4: the second column line at 22, the third at 230.
    EXPECT_EQ(texts(0), (std::vector<ParamListText>{
                            {0, 23, "Timer(Flash timer mode 3):"}, {0, 232, "2.50Sec"}, {0, 262, "15Sec"}}));
    EXPECT_EQ(texts(1), (std::vector<ParamListText>{{0, 23, "Counter(1KHz input compare counter):"},
                                                    {0, 231, "1.50S  100  20"}}));
    EXPECT_EQ(texts(2), (std::vector<ParamListText>{{0, 24, "RTC(Every day action mode)"},
                                                    {0, 232, "MO-FR  8:0  17:30"}}));
    EXPECT_EQ(texts(3), (std::vector<ParamListText>{{0, 24, "RTC(interval month action mode)"},
                                                    {0, 232, "09-10  3.1  11.30"}}));
    const auto pwmTexts = texts(4);
    ASSERT_EQ(pwmTexts.size(), 9u);
    EXPECT_EQ(pwmTexts[0], (ParamListText{0, 24, "PWM output"}));
    EXPECT_EQ(pwmTexts[1], (ParamListText{0, 232, "pwm1: 5     V01"}));
    EXPECT_EQ(pwmTexts[8], (ParamListText{7, 232, "pwm8: 0     1"}));
    EXPECT_EQ(texts(5),
              (std::vector<ParamListText>{{0, 24, "Pulse output"}, {0, 232, "PE=3"}, {1, 232, "PH=9"}}));
    EXPECT_EQ(texts(6), (std::vector<ParamListText>{{0, 24, "DR:1A"}, {0, 232, "000042"}}));
    const auto arTexts = texts(7);
    ASSERT_EQ(arTexts.size(), 8u);
    EXPECT_EQ(arTexts[0].strText, CString("AR:02"));
    EXPECT_EQ(arTexts[1].strText, CString("Level1:0"));
    EXPECT_EQ(arTexts[6], (ParamListText{5, 232, "Gain:1.50"}));
    EXPECT_EQ(texts(8), (std::vector<ParamListText>{{0, 24, "Boolean"}, {0, 232, "8001"}}));
    EXPECT_EQ(texts(9), (std::vector<ParamListText>{{0, 24, "NOT"}}));
    EXPECT_TRUE(texts(10).empty()); // the rising edge block prints its symbol and label only
    EXPECT_EQ(texts(11), (std::vector<ParamListText>{{0, 24, "H(Output type: No display)"}}));
    EXPECT_EQ(texts(12), (std::vector<ParamListText>{{0, 24, "S:"}, {0, 232, "M  5"}}));
    // A3 moves the columns.
    EXPECT_EQ(ParamListBlockTexts(*b.list.m_blocks[6], 1)[1].nColumn, 332);
}

TEST(ParamListLabels, LabelsAreCutIntoPiecesOfSixty) {
    const struct {
        int length;
        std::vector<int> pieces;
    } rows[] = {{0, {}}, {1, {1}}, {60, {60}}, {61, {60, 1}}, {130, {60, 60, 10}}};
    for (const auto& r : rows) {
        std::vector<int> lengths;
        for (const CString& s : ParamListLabelPieces(CString(std::string(r.length, 'a').c_str())))
            lengths.push_back(s.GetLength());
        EXPECT_EQ(lengths, r.pieces) << r.length;
    }
}

// ---- the print job without a window

class RecordingPrintHost : public IPrintHost {
public:
    const CModelTypeRec* PrintModel() const override { return &model; }
    bool PrintUsesTyp2() const override { return typ2; }
    int PrintBlockNumberLimit() const override { return typ2 ? 99 : 260; }
    const std::vector<CPoint>* PrintJunctionDots() const override { return dots; }
    BOOL StandardPreparePrinting(CPrintInfo*) override { return TRUE; }
    void PrintBuildGlyphMap() override { ++glyphMaps; }
    void PrintLcdScreens(CDC*, int nPage, int, int, int, int, CRect, float) override {
        lcdPages.push_back(nPage);
    }
    void ShowPrintMessage(const CString& s) override { messages.push_back(s); }
    void PrintPreviewEnded() override { ++previewEnds; }

    CModelTypeRec model = SmallModel();
    bool typ2 = false;
    std::vector<CPoint> dots[8];
    int glyphMaps = 0, previewEnds = 0;
    std::vector<int> lcdPages;
    std::vector<CString> messages;
};

TEST(PrintJobPages, PagesGoToTheirPartsInOrder) {
    CFbdProgram program;
    RecordingPrintHost host;
    CFbdPrintJob job(program, host);
    program.m_nPagesAcross = 2;
    program.m_nPagesDown = 1;
    job.m_nParamListPages = 3;
    job.m_nLcdPages = 2;
    using P = PrintPart;
    const struct {
        int options[4];
        int count;
        std::vector<PrintPageRoute> pages; // pages 1..count+1
    } cases[] = {
        {{1, 1, 1, 1},
         7,
         {{P::Sheet, 1},
          {P::Sheet, 2},
          {P::ParamList, 1},
          {P::ParamList, 2},
          {P::ParamList, 3},
          {P::Lcd, 1},
          {P::Lcd, 2},
          {P::None, 0}}},
        {{1, 0, 1, 0}, 3, {{P::ParamList, 1}, {P::ParamList, 2}, {P::ParamList, 3}, {P::None, 0}}},
        {{1, 1, 0, 1}, 4, {{P::Sheet, 1}, {P::Sheet, 2}, {P::Lcd, 1}, {P::Lcd, 2}, {P::None, 0}}},
        {{0, 0, 0, 0}, 0, {{P::None, 0}}},
    };
    for (const auto& c : cases) {
        std::copy(std::begin(c.options), std::end(c.options), job.m_nPrintOptions);
        EXPECT_EQ(job.PageCount(), c.count);
        for (int p = 1; p <= (int)c.pages.size(); ++p) {
            EXPECT_EQ(job.RoutePage(p).part, c.pages[p - 1].part) << "page " << p;
            EXPECT_EQ(job.RoutePage(p).nIndex, c.pages[p - 1].nIndex) << "page " << p;
        }
    }
}

TEST(PrintJobPages, MarginsAndScaleComeFromTheDrawingRectangle) {
    const struct {
        int paper, right, bottom, mX, mY;
        float scale;
        float sheetScale; // a sheet page ends at the frame's line over the title block, 28 rows above its bottom
    } rows[] = {
        // A4 at 300 dpi landscape: 3508 x 2480. mX = 5 * (2480 / 288) = 40, mY = 2 * (2480 / 201) = 24;
        // scale = min((3508 - 80) / 1090, (2480 - 48) / 680) = 3.145. The frame's line: 2480 - 24 - 28 * 12
        // = 2120, and 680 units fit above it at 2120 / 680 = 3.118.
        {0, 3508, 2480, 40, 24, (3508.0f - 80) / 1090, 2120.0f / 680},
        // A3: mX = 5 * 8 = 40, mY = 2 * 12 = 24; the line at 3508 - 24 - 28 * 12 = 3148, room for 4.63 a unit:
        // the width's (4961 - 80) / 1090 = 4.478 holds.
        {1, 4961, 3508, 40, 24, (4961.0f - 80) / 1090, (4961.0f - 80) / 1090},
        // A5: the line at 1748 - 24 - 28 * (1748 / 144) = 1388, below the width's 2.2018.
        {2, 2480, 1748, 5 * (1748 / 201), 2 * (1748 / 144), (2480.0f - 2 * 40) / 1090, 1388.0f / 680},
    };
    for (const auto& r : rows) {
        const PrintGeometry g = PrintGeometryFor(r.paper, CRect(0, 0, r.right, r.bottom));
        EXPECT_EQ(g.mX, r.mX) << r.paper;
        EXPECT_EQ(g.mY, r.mY) << r.paper;
        EXPECT_FLOAT_EQ(g.scale, std::min((r.right - 2.0f * r.mX) / 1090, (r.bottom - 2.0f * r.mY) / 680))
            << r.paper;
        EXPECT_FLOAT_EQ(g.scale, r.scale) << r.paper;
        EXPECT_FLOAT_EQ(g.sheetScale, r.sheetScale) << r.paper;
    }
}

class PrintJobDrawing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UseFbdResources()); }
    CFbdProgram program;
    RecordingPrintHost host;
};

// The title block's grid and texts on an A4 page of 2880 x 2010 (units of 10 x 10 device units).
TEST_F(PrintJobDrawing, TitleBlockFramesThePageAndShowsTheTextsAndPageNumber) {
    CFbdPrintJob job(program, host);
    program.m_strTitleBlock[0] = "Pump station";
    program.m_strTitleBlock[4] = "1.2";
    platform::RecordingDC dc(2880, 2010);
    job.PrintTitleBlock(&dc, 50, 50, 20, 20, CRect(0, 0, 2880, 2010), 1.0f, 7);
    // yBase = 2010 - 20 = 1990, yTop = 1990 - 280 = 1710; column c0 at 50 + 35 * 10 = 400.
    const std::string calls = dc.Dump();
    EXPECT_NE(calls.find("Rectangle(50, 20, 2830, 1990)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("MoveTo(400, 1710)"), std::string::npos);
    EXPECT_NE(calls.find("LineTo(400, 1990)"), std::string::npos);
    // Texts one unit right of their cell, 3 units below the row's line.
    EXPECT_NE(calls.find("TextOut(60, 1713, \"Title:\")"), std::string::npos) << calls;
    EXPECT_NE(calls.find("TextOut(410, 1713, \"Pump station\")"), std::string::npos);
    EXPECT_NE(calls.find("TextOut(2310, 1713, \"1.2\")"), std::string::npos);
    EXPECT_NE(calls.find("TextOut(2310, 1853, \"7\")"), std::string::npos);

    // Without the title block the frame ends at the block's top and no text is drawn.
    job.m_nPrintOptions[0] = 0;
    platform::RecordingDC plain(2880, 2010);
    job.PrintTitleBlock(&plain, 50, 50, 20, 20, CRect(0, 0, 2880, 2010), 1.0f, 7);
    EXPECT_NE(plain.Dump().find("Rectangle(50, 20, 2830, 1710)"), std::string::npos);
    EXPECT_EQ(plain.Count("TextOut"), 0);
}

TEST_F(PrintJobDrawing, VectorSymbolsFollowTheModesAndThePagesColumn) {
    CFbdPrintJob job(program, host);
    program.m_nPagesDown = 1;
    program.m_nPagesAcross = 2;
    auto add = [&](BlockType type, int x, int page) -> CItemBase& {
        CItemBase* p = CreateBlock(Code(type));
        p->m_ptPos = CPoint(x, 100);
        p->m_nPage = page;
        program.m_blockList.Add(p);
        return *p;
    };
    auto& t0 = static_cast<CTimer&>(add(T::Timer, 100, 1));
    t0.m_nMode = 0;
    auto& t1 = static_cast<CTimer&>(add(T::Timer, 1190, 2)); // on the second page column
    t1.m_nMode = 1;
    add(T::DataRegister, 300, 1);

    // Scale 1: u = 1.25. A stub is a rectangle from (x, y + b u) to (x + 9 u, y + (b + 1) u).
    platform::RecordingDC page1(1200, 800);
    job.PrintBlock(&page1, 1, 10.0f, 1.0f);
    const std::string one = page1.Dump();
    EXPECT_NE(one.find("Rectangle(110, 130, 121, 131)"), std::string::npos)
        << one;                                               // timer mode 0: one stub at 24
    EXPECT_EQ(one.find("Rectangle(1200"), std::string::npos); // nothing of page 2
    EXPECT_EQ(page1.Count("TextOut"), 1);                     // "T"; the DR has no label

    platform::RecordingDC page2(1200, 800);
    job.PrintBlock(&page2, 2, 10.0f, 1.0f);
    const std::string two = page2.Dump();
    // 1190 - 1090 + 10 = 110: the second column's block at the page's left; mode 1 has stubs at 16 and 32.
    EXPECT_NE(two.find("Rectangle(110, 120, 121, 121)"), std::string::npos) << two;
    EXPECT_NE(two.find("Rectangle(110, 140, 121, 141)"), std::string::npos) << two;
    EXPECT_EQ(t1.m_nPrintPage, 2);
}

// ---- dialogs and the whole job on the real view

class PrintViewTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(3), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
    }
    void TearDown() override {
        g_nPageWidth = kDefaultPageWidth;
        g_nPageHeight = kDefaultPageHeight;
        ShellTest::TearDown();
    }
    CLorvoPCView* pView = nullptr;
};

// On paper the comparator's input stubs stand where the sheet puts its input pins, so each link ends on a
// stub: a comparator of mode 0 placed at (100, 100) has its four inputs 12, 24, 36 and 48 units below its top
// (scale 1, side margin 10: stubs from x 110 to 110 + 9 x 1.25, each 1.25 high), where the kinds' table puts
// three stubs 15, 30 and 45 below.
TEST_F(PrintViewTest, ComparatorStubsStandAtItsInputPins) {
    auto* g = static_cast<CAnalogCompare*>(PlaceOnSheet(pView, 23, "B001", CPoint(100, 100)));
    ASSERT_EQ(g->m_nMode, 0);
    pView->Invalidate();
    pView->UpdateWindow(); // the block's page, as the sheet's drawing leaves it
    auto stubs = [&] {
        platform::RecordingDC dc(1200, 800);
        pView->m_printJob.PrintBlock(&dc, 1, 10.0f, 1.0f);
        std::vector<int> tops;
        const std::string calls = dc.Dump();
        for (int top = 100; top < 170; ++top)
            if (calls.find("Rectangle(110, " + std::to_string(top) + ", 121, " + std::to_string(top + 1) + ")") !=
                std::string::npos)
                tops.push_back(top - 100);
        return tops;
    };
    EXPECT_EQ(stubs(), (std::vector<int>{12, 24, 36, 48}));
}

TEST_F(PrintViewTest, PrintSetupLimitsTheTextsAndChangesThePaper) {
    env.Respond().Expect(CPrintSetupDlg::IDD, [](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Text(CPrintSetupDlg::kSlashEdit), CString("/"));
        EXPECT_EQ(d.Checked(CPrintSetupDlg::kTitleCheck), 1);
        d.Type(CPrintSetupDlg::kTitleEdit, std::string(71, 't').c_str());
        d.Type(CPrintSetupDlg::kVersionEdit, "V1.0-with-a-long-version-text");
        d.Type(CPrintSetupDlg::kRemarkEdit, std::string(110, 'r').c_str());
        d.Click(CPrintSetupDlg::kParamListCheck);
        d.SelectComboIndex(CPrintSetupDlg::kPaperCombo, 0); // A3
        platform::test::SaveSnapshot(d.Dialog()->m_hWnd, QUARN_ARTEFACT_DIR "/print-setup-dialog.png");
        d.Ok();
    });
    Command(ID_FILE_PRINT_TITLE_SETUP);
    EXPECT_EQ(pView->m_program.m_strTitleBlock[0].GetLength(), 70);
    EXPECT_EQ(pView->m_program.m_strTitleBlock[4], CString("V1.0-with-a-long-version-"));
    EXPECT_EQ(pView->m_program.m_strTitleBlock[3].GetLength(), 110);
    EXPECT_EQ(pView->m_printJob.m_nPrintOptions[2], 0);
    EXPECT_EQ(pView->m_printJob.m_nPaperSize, 1);
    EXPECT_EQ(pView->m_printJob.m_nPrintPaperChoice, 0);
    EXPECT_EQ(g_nPageWidth, 1360);
    EXPECT_EQ(g_nPageHeight, 1090);

    // Cancel keeps everything.
    env.Respond().Expect(CPrintSetupDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(CPrintSetupDlg::kPaperCombo, 2);
        d.Cancel();
    });
    Command(ID_FILE_PRINT_TITLE_SETUP);
    EXPECT_EQ(pView->m_printJob.m_nPaperSize, 1);
    EXPECT_EQ(g_nPageWidth, 1360);
}

// A paper changed in Print Setup lays the sheet out again for the new page: the blocks then stand where
// Automatic Alignment puts them. OK with the paper as it was moves nothing.
TEST_F(PrintViewTest, APaperChangeInPrintSetupAlignsTheBlocksAgain) {
    PlaceOnSheet(pView, 2, "I01", CPoint(733, 517));
    PlaceOnSheet(pView, 24, "B001", CPoint(411, 913));
    PlaceOnSheet(pView, 5, "Q01", CPoint(97, 1301));
    auto positions = [&] {
        std::vector<CPoint> out;
        for (const CItemBase* p : pView->m_program.m_blockList.m_blocks)
            out.push_back(p->m_ptPos);
        return out;
    };
    const std::vector<CPoint> placed = positions();
    env.Respond().Expect(CPrintSetupDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    Command(ID_FILE_PRINT_TITLE_SETUP);
    EXPECT_EQ(positions(), placed) << "the same paper";
    env.Respond().Expect(CPrintSetupDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(CPrintSetupDlg::kPaperCombo, 0); // A3
        d.Ok();
    });
    Command(ID_FILE_PRINT_TITLE_SETUP);
    ASSERT_EQ(pView->m_printJob.m_nPrintPaperChoice, 0);
    const std::vector<CPoint> aligned = positions();
    EXPECT_NE(aligned, placed);
    Command(ID_ALIGN_AUTO);
    EXPECT_EQ(positions(), aligned) << "already where Automatic Alignment puts them";
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The six title-block texts are saved with the project: a programmer's name typed and OK'd (the paper as it
// was) marks the project modified, so closing asks to save it; OK with the texts as they were marks nothing.
TEST_F(PrintViewTest, ChangedTitleTextsMarkTheProject) {
    CLorvoPCDoc* pDoc = pView->GetDocument();
    pDoc->SetModifiedFlag(FALSE);
    env.Respond().Expect(CPrintSetupDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    Command(ID_FILE_PRINT_TITLE_SETUP);
    EXPECT_FALSE(pDoc->IsModified());
    env.Respond().Expect(CPrintSetupDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Type(CPrintSetupDlg::kProgrammerEdit, "A. Smith");
        d.Ok();
    });
    Command(ID_FILE_PRINT_TITLE_SETUP);
    EXPECT_EQ(pView->m_program.m_strTitleBlock[2], CString("A. Smith"));
    EXPECT_TRUE(pDoc->IsModified());
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](platform::test::DialogDriver& q) { q.Cancel(); });
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Docs().size(), 1u);
}

TEST_F(PrintViewTest, PageFormatAsksBeforeHidingBlocks) {
    CFbdProgram& program = pView->m_program;
    program.m_nPagesAcross = 2;
    program.m_nPagesDown = 2;
    // A block on the second row of the second column (page 4).
    CItemBase* p = CreateBlock(Code(T::Timer));
    p->m_ptPos = CPoint(1200, 700);
    program.m_blockList.Add(p);

    Command(ID_FILE_PAGE_FORMAT);
    CPageFormatDlg& dlg = pView->m_pageSelDlg;
    ASSERT_TRUE(dlg.GetSafeHwnd() && dlg.IsWindowVisible());
    platform::test::SaveSnapshot(dlg.m_hWnd, QUARN_ARTEFACT_DIR "/page-format-dialog.png");
    // One page down would hide the block: No goes back to two.
    CString question;
    env.Respond().Expect(CQuestionDlg::IDD, [&](platform::test::DialogDriver& d) {
        if (auto* q = dynamic_cast<CQuestionDlg*>(d.Dialog()))
            question = q->m_strText;
        d.End(IDNO);
    });
    dlg.m_comboDown.SetCurSel(0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CPageFormatDlg::kDownCombo, CBN_SELCHANGE),
                    (LPARAM)dlg.m_comboDown.m_hWnd);
    env.Pump();
    EXPECT_EQ(question, CString("The circuit of below pages you selected is invisible"));
    EXPECT_EQ(dlg.m_comboDown.GetCurSel(), 1);
    // Three across asks nothing; OK takes the counts and marks the project modified.
    dlg.m_comboAcross.SetCurSel(2);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CPageFormatDlg::kAcrossCombo, CBN_SELCHANGE),
                    (LPARAM)dlg.m_comboAcross.m_hWnd);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    env.Pump();
    EXPECT_EQ(program.m_nPagesAcross, 3);
    EXPECT_EQ(program.m_nPagesDown, 2);
    EXPECT_TRUE(pView->GetDocument()->IsModified());
    EXPECT_FALSE(dlg.IsWindowVisible());
}

// Pages are numbered down each column, so the highest block page divided by the other count is not the pages a
// layout needs: on a sheet of 2 x 2 pages, a block on page 3 (first row, second column) needs two columns
// although 3 / 2 is 1, and a block on page 2 (second row, first column) needs two rows although 2 / 2 is 1.
// Either layout would hide the block without a word; the question comes, and No goes back to two.
TEST_F(PrintViewTest, PageFormatAsksWhenTheBlockLiesInTheColumnOrRowLeftOut) {
    CFbdProgram& program = pView->m_program;
    CItemBase* p = CreateBlock(Code(T::Timer));
    program.m_blockList.Add(p);
    const struct {
        CPoint pos; // the block's place: its page is y / 680 + (x / 1090) x 2 + 1
        int nCombo; // the combo set to one page
    } cases[] = {
        {CPoint(1200, 100), CPageFormatDlg::kAcrossCombo}, // page 3
        {CPoint(100, 700), CPageFormatDlg::kDownCombo},    // page 2
    };
    for (const auto& c : cases) {
        program.m_nPagesAcross = 2;
        program.m_nPagesDown = 2;
        p->m_ptPos = c.pos;
        pView->Invalidate();
        env.Pump();
        Command(ID_FILE_PAGE_FORMAT);
        CPageFormatDlg& dlg = pView->m_pageSelDlg;
        ASSERT_TRUE(dlg.GetSafeHwnd());
        CComboBox& combo = c.nCombo == CPageFormatDlg::kAcrossCombo ? dlg.m_comboAcross : dlg.m_comboDown;
        bool bAsked = false;
        env.Respond().Expect(CQuestionDlg::IDD, [&](platform::test::DialogDriver& d) {
            bAsked = true;
            d.End(IDNO);
        });
        combo.SetCurSel(0);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(c.nCombo, CBN_SELCHANGE), (LPARAM)combo.m_hWnd);
        env.Pump();
        EXPECT_TRUE(bAsked) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(combo.GetCurSel(), 1) << c.pos.x << "," << c.pos.y;
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        env.Pump();
        EXPECT_EQ(program.m_nPagesAcross, 2);
        EXPECT_EQ(program.m_nPagesDown, 2);
    }
}

// A diagram without blocks takes any layout without the question, a smaller one too; Cancel leaves the view's
// counts as they were and the project unmarked, OK takes the rows chosen and marks it.
TEST_F(PrintViewTest, PageFormatWithoutBlocksAsksNothingAndCancelKeepsTheCounts) {
    CFbdProgram& program = pView->m_program;
    ASSERT_TRUE(program.m_blockList.m_blocks.empty());
    ASSERT_EQ(program.m_nPagesAcross, 1);
    ASSERT_EQ(program.m_nPagesDown, 1);
    CLorvoPCDoc* pDoc = pView->GetDocument();
    pDoc->SetModifiedFlag(FALSE);
    // Rows chosen, then OK (true) or Cancel (false); an unexpected question fails the responder.
    auto choose = [&](int nDownRow, int nAcrossRow, bool bOk) {
        Command(ID_FILE_PAGE_FORMAT);
        CPageFormatDlg& dlg = pView->m_pageSelDlg;
        ASSERT_TRUE(dlg.GetSafeHwnd() && dlg.IsWindowVisible());
        EXPECT_EQ(dlg.m_comboDown.GetCurSel(), program.m_nPagesDown - 1);
        EXPECT_EQ(dlg.m_comboAcross.GetCurSel(), program.m_nPagesAcross - 1);
        dlg.m_comboDown.SetCurSel(nDownRow);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CPageFormatDlg::kDownCombo, CBN_SELCHANGE),
                        (LPARAM)dlg.m_comboDown.m_hWnd);
        dlg.m_comboAcross.SetCurSel(nAcrossRow);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CPageFormatDlg::kAcrossCombo, CBN_SELCHANGE),
                        (LPARAM)dlg.m_comboAcross.m_hWnd);
        env.Pump();
        EXPECT_EQ(dlg.m_comboDown.GetCurSel(), nDownRow);
        EXPECT_EQ(dlg.m_comboAcross.GetCurSel(), nAcrossRow);
        dlg.SendMessage(WM_COMMAND, bOk ? IDOK : IDCANCEL, 0);
        env.Pump();
        EXPECT_FALSE(dlg.IsWindowVisible());
    };
    choose(4, 7, true);
    EXPECT_EQ(program.m_nPagesDown, 5);
    EXPECT_EQ(program.m_nPagesAcross, 8);
    EXPECT_TRUE(pDoc->IsModified());
    pDoc->SetModifiedFlag(FALSE);
    // One page each way hides nothing on an empty diagram; Cancel keeps five down and eight across.
    choose(0, 0, false);
    EXPECT_EQ(program.m_nPagesDown, 5);
    EXPECT_EQ(program.m_nPagesAcross, 8);
    EXPECT_FALSE(pDoc->IsModified());
    choose(0, 0, true);
    EXPECT_EQ(program.m_nPagesDown, 1);
    EXPECT_EQ(program.m_nPagesAcross, 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The page format window stays up while the user turns to another project. Its rows and its question were
// taken from its own project (empty, one page each way), so OK sets that project's counts: the other project,
// whose block on the second page down needs two pages down, keeps its layout, where the window's one page
// down would put its block off the sheet without a question.
TEST_F(PrintViewTest, PageFormatOkSetsTheProjectItWasOpenedFor) {
    CFbdProgram& own = pView->m_program;
    ASSERT_TRUE(own.m_blockList.m_blocks.empty());
    Command(ID_FILE_PAGE_FORMAT);
    CPageFormatDlg& dlg = pView->m_pageSelDlg;
    ASSERT_TRUE(dlg.GetSafeHwnd() && dlg.IsWindowVisible());

    // File New: the new project's view is the active one while the window stays up.
    CLorvoPCDoc* pOtherDoc = NewProject(3);
    CLorvoPCView* pOther = ActiveView();
    ASSERT_TRUE(pOtherDoc != nullptr && pOther != nullptr && pOther != pView);
    ASSERT_EQ(pOther->GetDocument(), pOtherDoc);
    ASSERT_TRUE(dlg.IsWindowVisible());
    CFbdProgram& other = pOther->m_program;
    other.m_nPagesDown = 2;
    CItemBase* pOtherBlock = CreateBlock(Code(T::Timer));
    pOtherBlock->m_ptPos = CPoint(100, 700);
    other.m_blockList.Add(pOtherBlock);
    pOtherDoc->SetModifiedFlag(FALSE);

    // Three pages across (no question: the window's project has no blocks), then the OK button.
    CComboBox& across = dlg.m_comboAcross;
    across.SetCurSel(2);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CPageFormatDlg::kAcrossCombo, CBN_SELCHANGE), (LPARAM)across.m_hWnd);
    CWnd* pOk = dlg.GetDlgItem(IDOK);
    ASSERT_NE(pOk, nullptr);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)pOk->m_hWnd);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(other.m_nPagesAcross, 1);
    EXPECT_EQ(other.m_nPagesDown, 2);
    EXPECT_FALSE(pOtherDoc->IsModified());
    EXPECT_EQ(own.m_nPagesAcross, 3);
    EXPECT_EQ(own.m_nPagesDown, 1);
    EXPECT_TRUE(pView->GetDocument()->IsModified());
}

// A job of a program with a timer, a parameter list and a title block written to PDF: pages in the order
// sheet, list, LCD; the vector symbols only on paper, not in the preview.
TEST_F(PrintViewTest, FilePrintWritesTheSheetTheListAndTheTitleBlock) {
    CFbdProgram& program = pView->m_program;
    program.m_strTitleBlock[0] = "Test title";
    CItemBase* p = CreateBlock(Code(T::Timer));
    p->m_strSymbol = "B001";
    p->m_strLabel = "Door delay";
    p->m_ptPos = CPoint(200, 200);
    program.m_blockList.Add(p);
    pView->Invalidate();
    env.Pump();

    const std::string pdf = env.Folder() + "/job.pdf";
    platform::PrinterSettings settings = platform::GetPrinterSettings();
    settings.dpi = 100;
    settings.keepPagePictures = true; // the printed pages' pictures are looked at below
    platform::SetPrinterSettings(settings);
    env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
    Command(ID_FILE_PRINT);
    auto doc = platform::GetLastPrintedDocument();
    ASSERT_NE(doc, nullptr);
    // One sheet page, one parameter-list page, two LCD pages.
    ASSERT_EQ(doc->pageCount(), 4);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(pView->m_printJob.m_nParamListPages, 1);
    EXPECT_EQ(pView->m_printJob.m_bNotPrinting, 1);
    EXPECT_EQ(p->m_bPrinting, 0);
    // The sheet page shows yellow from the vector symbol; the list page none.
    auto countYellow = [](const platform::Surface& s) {
        int n = 0;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                n += s.GetColor(x, y) == RGB(255, 255, 0);
        return n;
    };
    const platform::Surface sheet = doc->PageSurface(0);
    EXPECT_GT(countYellow(sheet), 50);
    EXPECT_EQ(countYellow(doc->PageSurface(1)), 0);
    // The list page's column line at 22 x-units runs from the table's top to the header's line (drawn with
    // a visible pen whatever the sheet page left selected).
    const platform::Surface list = doc->PageSurface(1);
    const int w = list.Width(), h = list.Height();
    const int x = 22 * (w / 288) + 5 * (h / 288), top = 2 * (h / 201), bottom = top + 7 * (h / 201);
    int dark = 0;
    for (int y = top + 1; y < bottom; ++y)
        dark += list.GetColor(x, y) == RGB(0, 0, 0);
    EXPECT_GE(dark, bottom - top - 2);
    sheet.SavePng(QUARN_ARTEFACT_DIR "/printed-sheet-page.png");
    doc->PageSurface(1).SavePng(QUARN_ARTEFACT_DIR "/printed-parameter-list.png");
}

// The parts chosen in Print Setup and the layout chosen in Page Format make the printed job: two pages across
// and one down with the parameter list and the LCD screens off print the two sheet pages alone; the sheet
// off and the other two on print the one list page (one block) and the two LCD pages, the title block on
// each with its own page number.
TEST_F(PrintViewTest, PrintSetupPartsAndPageFormatMakeThePrintedPages) {
    PlaceOnSheet(pView, Code(T::Timer), "B001", CPoint(200, 200));
    Command(ID_FILE_PAGE_FORMAT);
    CPageFormatDlg& dlg = pView->m_pageSelDlg;
    ASSERT_TRUE(dlg.GetSafeHwnd());
    dlg.m_comboAcross.SetCurSel(1);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CPageFormatDlg::kAcrossCombo, CBN_SELCHANGE),
                    (LPARAM)dlg.m_comboAcross.m_hWnd);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    env.Pump();
    ASSERT_EQ(pView->m_program.m_nPagesAcross, 2);
    ASSERT_EQ(pView->m_program.m_nPagesDown, 1);

    platform::PrinterSettings settings = platform::GetPrinterSettings();
    settings.dpi = 100;
    platform::SetPrinterSettings(settings);
    auto setup = [&](bool bSheet, bool bList, bool bLcd) {
        env.Respond().Expect(CPrintSetupDlg::IDD, [=](platform::test::DialogDriver& d) {
            const struct {
                int nId;
                bool bOn;
            } checks[] = {{CPrintSetupDlg::kSheetCheck, bSheet},
                          {CPrintSetupDlg::kParamListCheck, bList},
                          {CPrintSetupDlg::kLcdCheck, bLcd}};
            for (const auto& c : checks)
                if ((d.Checked(c.nId) == BST_CHECKED) != c.bOn)
                    d.Click(c.nId);
            d.Ok();
        });
        Command(ID_FILE_PRINT_TITLE_SETUP);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    };
    auto print = [&](const char* name) -> std::shared_ptr<const platform::PrintedDocument> {
        env.Respond().ExpectPrintDialog(true, CString((env.Folder() + "/" + name).c_str()));
        Command(ID_FILE_PRINT);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        return platform::GetLastPrintedDocument();
    };

    setup(true, false, false);
    auto sheetOnly = print("sheet-only.pdf");
    ASSERT_NE(sheetOnly, nullptr);
    EXPECT_EQ(sheetOnly->pageCount(), 2);

    setup(false, true, true);
    auto listAndLcd = print("list-and-lcd.pdf");
    ASSERT_NE(listAndLcd, nullptr);
    EXPECT_EQ(listAndLcd->pageCount(), 3) << "one list page, two LCD pages";
    EXPECT_EQ(pView->m_printJob.m_nParamListPages, 1);
}

// The print dialog's Copies reach the paper: 2 copies of the same job to the PDF printer give the file its
// pages twice, one whole copy after the other (sheet, list, LCD pages; then the same again).
TEST_F(PrintViewTest, CopiesOfThePrintDialogArePrinted) {
    CFbdProgram& program = pView->m_program;
    CItemBase* p = CreateBlock(Code(T::Timer));
    p->m_strSymbol = "B001";
    p->m_ptPos = CPoint(200, 200);
    program.m_blockList.Add(p);
    platform::PrinterSettings settings = platform::GetPrinterSettings();
    settings.dpi = 100;
    settings.keepPagePictures = true;
    platform::SetPrinterSettings(settings);
    int pagesOfOne = 0;
    for (const char* copies : {"1", "2"}) {
        SCOPED_TRACE(copies);
        const std::string pdf = env.Folder() + "/copies-" + copies + ".pdf";
        env.Respond().Expect(platform::kPrintDialogTemplateId, [&](platform::test::DialogDriver& d) {
            d.SelectComboIndex(platform::kPrintPrinterName, 0); // the PDF printer
            d.SetText(platform::kPrintOutputFile, pdf.c_str());
            d.SetText(platform::kPrintCopies, copies);
            d.Ok();
        });
        Command(ID_FILE_PRINT);
        auto doc = platform::GetLastPrintedDocument();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        if (pagesOfOne == 0) {
            pagesOfOne = doc->pageCount();
            ASSERT_EQ(pagesOfOne, 4) << "the sheet, the list, two LCD pages";
            continue;
        }
        ASSERT_EQ(doc->pageCount(), 2 * pagesOfOne);
        for (int i = 0; i < pagesOfOne; ++i)
            EXPECT_TRUE(
                platform::CompareSurfaces(doc->PageSurface(i), doc->PageSurface(pagesOfOne + i), 0).Matches())
                << "page " << i + 1 << " of the second copy";
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test
