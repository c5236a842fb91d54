// The sheet's hover boxes (the kind name over a block, the pin caption while connecting) and the view's
// toggles: Grid Dot and the commands greyed while the relay is monitored.
#include "AppTestSupport.h"
#include "ShellTestSupport.h"

#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/Timer.h"
#include "fbd/view/editor/HoverBox.h"
#include "fbd/view/hmi/HmiEditorDlg.h"

#include "common/link/dialogs/LinkComPortDlg.h"

#include "platform/testing/Input.h"
#include "platform/testing/RecordingDC.h"

#include <string>

namespace fbd::test {
namespace {

using platform::DcCall;
using platform::RecordingDC;

std::string Text(const CString& s) {
    return s.GetString();
}

// A caption of the resource library, with a digit appended when given.
std::string S(UINT nId, const char* suffix = "") {
    CString s;
    s.LoadString(nId);
    return Text(s) + suffix;
}

TEST(HoverKindNames, EveryTypeCodeHasItsFixedName) {
    const struct {
        int type;
        const char* name; // null: no box
    } rows[] = {
        {2, "Input"},       {3, "Analog Input"}, {4, "1KHz Input"}, {5, "Output"},      {6, "X Input"},
        {7, "Y Output"},    {8, "Marker"},       {9, "N marker"},   {10, "HMI"},        {11, "PWM"},
        {12, "Shift"},      {13, "Link"},        {14, "High"},      {15, "Low"},        {16, "Pulse"},
        {17, "RS Trigger"}, {18, "D"},           {19, "d"},         {20, "Timer"},      {21, "Counter"},
        {22, "RTC"},        {23, "Analog"},      {24, "AND"},       {25, "AND(Edge)"},  {26, "NAND"},
        {27, "NAND(Edge)"}, {28, "OR"},          {29, "NOR"},       {30, "XOR"},        {31, "NOT"},
        {32, "Z Input"},    {33, "V Input"},     {36, nullptr},     {37, "AT Input"},   {38, "AQ Output"},
        {39, "DR"},         {50, "AS"},          {51, "MD"},        {52, "PID"},        {53, "MX"},
        {54, "AR"},         {57, "MU"},          {58, "BL"},        {0, "New"},         {1, "New"},
        {34, "New"},        {35, "New"},         {40, "New"},       {55, "New"},        {56, "New"},
        {59, "New"},        {-1, "New"},
    };
    for (const auto& r : rows) {
        const char* got = HoverKindName(r.type);
        if (r.name == nullptr)
            EXPECT_EQ(got, nullptr) << r.type;
        else
            EXPECT_STREQ(got, r.name) << r.type;
    }
}

class HoverCaptions : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UseFbdResources()); }
};

TEST_F(HoverCaptions, PinCaptionsByTypeModeAndPin) {
    const struct {
        int type, mode;
        const char* pin;
        std::string caption;
    } rows[] = {
        // Outputs, markers, logic and the truth table: the pin number text itself.
        {24, 0, "1", "1"}, {31, 0, "2", "2"}, {5, 0, "1", "1"}, {58, 0, "4", "4"}, {38, 0, "1", "1"},
        {10, 0, "1", S(62385)}, {13, 0, "3", S(62385)}, {22, 0, "2", S(62385)}, {57, 0, "1", S(62385)},
        {17, 0, "1", S(62383)}, {17, 0, "2", S(62384)}, {17, 0, "7", S(62384)},
        {39, 0, "1", S(62385)}, {39, 0, "3", S(62386)},
        {11, 0, "1", S(62385)}, {11, 0, "2", S(62387, "1")}, {11, 0, "4", S(62387, "3")}, {11, 0, "5", ""},
        {12, 0, "1", S(62385)}, {12, 0, "2", S(62388)}, {12, 0, "3", ""},
        // Timers by mode.
        {20, 0, "1", S(62385)}, {20, 6, "1", S(62394)}, {20, 0, "2", S(62386)}, {20, 4, "2", S(62386)},
        {20, 7, "2", S(62386)}, {20, 6, "2", S(62386, "1")}, {20, 1, "2", S(62390)}, {20, 6, "3", S(62386, "2")},
        {20, 2, "3", S(62386)}, {20, 0, "4", ""},
        // Counters by mode.
        {21, 6, "1", S(62389)}, {21, 6, "2", S(62385)}, {21, 6, "3", S(62390)}, {21, 6, "4", S(62386)},
        {21, 7, "1", S(62389)}, {21, 7, "2", S(62385)}, {21, 7, "3", "T"}, {21, 7, "4", S(62391)},
        {21, 7, "5", S(62392)}, {21, 8, "1", S(62385)}, {21, 8, "3", " "}, {21, 8, "5", ""},
        {21, 0, "1", S(62389)}, {21, 0, "2", S(62393)}, {21, 0, "3", S(62390)}, {21, 0, "4", S(62386)},
        // Analog comparators: the third pin by mode.
        {23, 1, "1", S(62385)}, {23, 1, "2", "Ax"}, {23, 1, "3", "Ay"}, {23, 3, "3", S(62386)},
        {23, 7, "3", S(62386)}, {23, 5, "3", "Ay"}, {23, 0, "4", S(62386)},
        {50, 0, "1", S(62385)}, {50, 0, "2", "V1"}, {51, 0, "4", "V3"}, {51, 0, "5", ""},
        {52, 0, "1", S(62385)}, {52, 0, "2", S(62395)}, {52, 0, "7", S(62400)}, {52, 0, "8", ""},
        {53, 0, "2", "S1"}, {53, 0, "3", "S2"}, {53, 0, "4", "V1"}, {53, 0, "7", "V4"},
        // Ramps: mode 1 and the others.
        {54, 1, "2", S(62401)}, {54, 1, "3", S(62408)}, {54, 1, "4", S(62402, "1")}, {54, 1, "10", S(62407)},
        {54, 0, "2", S(62401, "1")}, {54, 2, "3", S(62401, "2")}, {54, 2, "4", S(62402, "0")},
        {54, 2, "7", S(62402, "3")}, {54, 2, "8", S(62403)}, {54, 2, "9", "Ta"}, {54, 2, "10", ""},
        // Kinds without captions.
        {2, 0, "1", ""}, {52 + 100, 0, "1", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Text(PinHoverCaption(r.type, r.mode, r.pin)), r.caption)
            << r.type << " mode " << r.mode << " pin " << r.pin;
}

// The box over a block: measured from its corner, a rectangle with the green brush and the text in it.
TEST_F(HoverCaptions, KindNameBoxStandsBelowTheBlocksTop) {
    ProgramBlockList blocks;
    auto add = [&](BlockType type, int x, int y) {
        CItemBase* p = CreateBlock(Code(type));
        p->m_ptPos = CPoint(x, y);
        blocks.Add(p);
    };
    add(BlockType::Timer, 100, 200);
    add(BlockType::Pid, 100, 200);
    add(BlockType::Split, 100, 200);
    const struct {
        int item;
        float zoom;
        int scrollX, scrollY, offX, offY;
        int x, y; // the box's corner
        const char* text;
    } rows[] = {
        {0, 1.0f, 0, 0, 0, 0, 100, 250, "\"Timer\""},
        {1, 1.0f, 0, 0, 0, 0, 100, 310, "\"PID\""},
        // 1.5 x 100 - 30 + 7 = 127; 1.5 x 250 - 45 + 3 = 333.
        {0, 1.5f, 30, 45, 7, 3, 127, 333, "\"Timer\""},
    };
    for (const auto& r : rows) {
        RecordingDC dc(800, 600);
        DrawHoverLabel(&dc, blocks, r.item, r.scrollX, r.scrollY, r.offX, r.offY, r.zoom);
        const std::vector<DcCall> texts = dc.Calls("DrawText");
        ASSERT_EQ(texts.size(), 2u) << r.item;
        EXPECT_EQ(texts[0].args[0], r.text);
        EXPECT_NE(texts[0].args[1].find("(" + std::to_string(r.x) + "," + std::to_string(r.y) + ","),
                  std::string::npos)
            << texts[0].args[1];
        const std::vector<DcCall> boxes = dc.Calls("Rectangle");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].args[0], std::to_string(r.x));
        EXPECT_EQ(boxes[0].args[1], std::to_string(r.y));
        EXPECT_EQ(boxes[0].attributes.brushColor, RGB(0, 200, 0));
        // The font is zoom x 10 points, whatever DC draws it.
        EXPECT_NE(texts[1].attributes.fontHeight, 0);
    }
    RecordingDC split(800, 600);
    DrawHoverLabel(&split, blocks, 2, 0, 0, 0, 0, 1.0f);
    EXPECT_TRUE(split.Calls().empty()) << split.Dump();
    blocks.Clear();
}

// The pin box: 40 units left of the pin, 20 below; the caption from the pin's block (first of its symbol).
TEST_F(HoverCaptions, PinBoxTakesTheCaptionOfThePinsBlock) {
    ProgramBlockList blocks;
    auto* counter = static_cast<CCounter*>(CreateBlock(Code(BlockType::Counter)));
    counter->m_strSymbol = "B002";
    counter->m_nMode = 7;
    blocks.Add(counter);
    auto* other = static_cast<CAnalogCompare*>(CreateBlock(Code(BlockType::Comparator)));
    other->m_strSymbol = "B002"; // a second block of the symbol: not looked at
    blocks.Add(other);
    PinTable pins;
    PinRecord pin;
    pin.m_ptPin = CPoint(300, 100);
    pin.m_strBlockSymbol = "B002";
    pin.m_strPinNo = "3";
    pins.Add(pin);
    pin.m_strBlockSymbol = "B0FF"; // no such block
    pins.Add(pin);

    RecordingDC dc(800, 600);
    DrawPinHoverBox(&dc, blocks, pins, 0, 300, 100, 10, 0, 0, 0, 1.0f);
    std::vector<DcCall> texts = dc.Calls("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].args[0], "\"T\"");
    EXPECT_EQ(dc.Calls("Rectangle").at(0).args[0], "250"); // 300 - 40 - 10
    EXPECT_EQ(dc.Calls("Rectangle").at(0).args[1], "120");

    RecordingDC none(800, 600);
    DrawPinHoverBox(&none, blocks, pins, 1, 300, 100, 0, 0, 0, 0, 1.0f);
    texts = none.Calls("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].args[0], "\"\"");
    EXPECT_EQ(none.Count("Rectangle"), 1); // a box around no text
    // A pin index outside the table draws nothing.
    RecordingDC outside(800, 600);
    DrawPinHoverBox(&outside, blocks, pins, 5, 0, 0, 0, 0, 0, 0, 1.0f);
    EXPECT_TRUE(outside.Calls().empty());
    blocks.Clear();
}

// ---- the real view

class HoverViewTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(3), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
    }
    CLorvoPCView* pView = nullptr;
};

// The sheet drawn with the mouse over a block shows the block's kind name in the view's picture.
TEST_F(HoverViewTest, TheSheetShowsTheKindNameOfTheBlockUnderTheMouse) {
    CItemBase* p = CreateBlock(Code(BlockType::Timer));
    p->m_strSymbol = "B001";
    p->m_ptPos = CPoint(200, 150);
    pView->m_editor.AppendBlock(p);
    pView->m_editor.m_nHoverItem = 0;
    RecordingDC dc(1400, 1000);
    pView->m_editor.PaintSheet(&dc, true);
    bool found = false;
    for (const DcCall& c : dc.Calls("DrawText"))
        found = found || c.args[0] == "\"Timer\"";
    EXPECT_TRUE(found) << dc.Dump();
    pView->m_editor.m_nHoverItem = -1;
}

TEST_F(HoverViewTest, GridDotTogglesItsCheckMarkFromTheMenu) {
    auto sheet = [&] {
        RecordingDC dc(1400, 1000);
        pView->m_editor.PaintSheet(&dc, true);
        return dc.Dump(true);
    };
    const std::string before = sheet();
    EXPECT_EQ(Update(ID_VIEW_GRID_DOT).m_nCheck, 1);
    Command(ID_VIEW_GRID_DOT);
    EXPECT_EQ(pView->m_bGridDot, 0);
    EXPECT_EQ(Update(ID_VIEW_GRID_DOT).m_nCheck, 0);
    EXPECT_EQ(sheet(), before) << "the sheet looks the same either way";
    Command(ID_VIEW_GRID_DOT);
    EXPECT_EQ(Update(ID_VIEW_GRID_DOT).m_nCheck, 1);
    EXPECT_TRUE(Update(ID_VIEW_GRID_DOT).m_bEnabled);
}

// HMI/Text and Link Com Port are greyed exactly while monitoring: the menu command and the Ctrl+L key then
// open nothing.
TEST_F(HoverViewTest, HmiTextAndLinkComPortWaitWhileMonitoring) {
    EXPECT_TRUE(Update(ID_EDIT_HMI_TEXT).m_bEnabled);
    EXPECT_TRUE(Update(ID_ONLINE_LINK).m_bEnabled);

    pView->m_session.m_bMonitoring = 1;
    EXPECT_FALSE(Update(ID_EDIT_HMI_TEXT).m_bEnabled);
    EXPECT_FALSE(Update(ID_ONLINE_LINK).m_bEnabled);
    Command(ID_EDIT_HMI_TEXT);
    platform::test::PressKey('L', platform::test::kCtrl);
    env.Pump();
    EXPECT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 0);
    EXPECT_EQ(env.Respond().DialogCount(kLinkComPortTemplate), 0);
    pView->m_session.m_bMonitoring = 0;

    // Not monitoring: the key opens the link settings.
    env.Respond().Expect(kLinkComPortTemplate, [](platform::test::DialogDriver& d) { d.Cancel(); });
    platform::test::PressKey('L', platform::test::kCtrl);
    env.Pump();
    EXPECT_EQ(env.Respond().DialogCount(kLinkComPortTemplate), 1);
}

} // namespace
} // namespace fbd::test
