// The block property dispatcher on the real view: a double click on a block and Properties open the dialog
// of its kind through the test driver's responder; the edit lands in the view's program with one undo step;
// Cancel, Esc and the close box change nothing of the block in any kind's dialog (the same saved bytes) and
// still add an undo step and the modified mark, but for the data register and the analog kinds 50-54; a split
// item opens nothing. Also the frame's tables (prefix, number text,
// information line).
#include "AppTestSupport.h"
#include "ShellTestSupport.h"

#include "ParamListDriver.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/dialogs/BlockProps.h"
#include "fbd/dialogs/DrDlg.h"
#include "fbd/dialogs/HighLowDlg.h"
#include "fbd/dialogs/TimerDlg.h"
#include "fbd/blocks/Timer.h"
#include "fbd/dialogs/OperandDlgs.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/view/editor/EditorIds.h"
#include "fbd/view/editor/SheetEditor.h"
#include "platform/testing/DialogLabels.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/Input.h"

#include <filesystem>
#include <memory>

namespace fbd::test {
namespace {

TEST(BlockPropsFrame, PrefixesByTypeCode) {
    const struct {
        int nType;
        const char* prefix;
    } rows[] = {{2, "I"},     {3, "Ai"},   {4, "HS-I"}, {5, "Q"},  {6, "X"},   {7, "Y"},
                {8, "M"},     {9, "N"},    {10, "H"},   {11, "P"}, {12, "S"},  {13, "L"},
                {14, "High"}, {15, "Low"}, {32, "Z"},   {33, "V"}, {37, "AT"}, {38, "AQ"},
                {20, "B"},    {24, "B"},   {36, "B"},   {58, "B"}};
    for (const auto& r : rows)
        EXPECT_STREQ(BlockPrefix(r.nType), r.prefix) << r.nType;
}

// Number texts are hexadecimal; a character that is no hexadecimal digit gives no number rather than a
// value far outside every pool group.
TEST(BlockPropsFrame, NumberTextsReadAsHexadecimal) {
    const struct {
        const char* text;
        int value;
    } rows[] = {{"1F", 31}, {"0A", 10}, {"01", 1},  {"FA", 250}, {"ff", 255},
                {"", -1},   {"G1", -1}, {"1 ", -1}, {"-1", -1},  {"12345678", -1}};
    for (const auto& r : rows)
        EXPECT_EQ(ParseBlockNumber(r.text), r.value) << r.text;
}

TEST(BlockPropsFrame, EditingAndHmiRulesByKind) {
    const struct {
        int nType;
        EditingFlag editing;
        HmiRenewal hmi;
        bool cancelCloses;
    } rows[] = {
        {2, EditingFlag::NoSimulation, HmiRenewal::OkNameChanged, true},
        {5, EditingFlag::NoSimulation, HmiRenewal::Never, true},
        {20, EditingFlag::NoSimulationMonitor, HmiRenewal::Closed, true},
        {23, EditingFlag::NoSimulationMonitor, HmiRenewal::Ok, true},
        {39, EditingFlag::NoSimulationMonitor, HmiRenewal::Ok, false},
        {50, EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false},
        {53, EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false},
        {54, EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false},
        {57, EditingFlag::NoSimulationMonitor, HmiRenewal::Never, true},
        {58, EditingFlag::NoSimulationMonitor, HmiRenewal::Never, true},
        {24, EditingFlag::None, HmiRenewal::Never, true},
        {14, EditingFlag::None, HmiRenewal::Never, true},
    };
    for (const auto& r : rows) {
        const BlockPropsFrame f = BlockPropsFrameOf(r.nType);
        EXPECT_EQ(f.editing, r.editing) << r.nType;
        EXPECT_EQ(f.hmi, r.hmi) << r.nType;
        EXPECT_EQ(f.cancelCloses, r.cancelCloses) << r.nType;
    }
}

class BlockPropsTest : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;
    HWND hView = nullptr;

    bool Open() {
        if (!Start() || NewProject(3) == nullptr)
            return false;
        pView = ActiveView();
        if (pView == nullptr)
            return false;
        hView = pView->GetSafeHwnd();
        return true;
    }
    // Places a block with a tool and goes back to Select; the new block's index.
    int Place(UINT nTool, CPoint at) {
        Command(nTool);
        const CPoint c = ClientOf(*pView, at);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
        Command(ID_TOOL_SELECT);
        return pView->m_program.m_blockList.Size() - 1;
    }
    void DoubleClickBlock(int nIndex) {
        const CPoint c = ClientOf(*pView, pView->m_editor.BlockAt(nIndex)->m_ptPos + CPoint(30, 30));
        platform::test::Move(hView, c);
        platform::test::DoubleClick(hView, c);
    }
    bool IsEnabled(UINT nId) { return Update(nId).m_bEnabled != 0; }
    size_t UndoSteps() const { return pView->m_editor.m_undo.entries.size(); }
};

// A logic gate: the dialog shows the symbol and the kind word; OK stores the label with one undo step whose
// links carry no live value; Cancel keeps the label and runs the same closing steps: an undo step with no live
// value on its links, the document marked.
TEST_F(BlockPropsTest, PlainDialogEditsTheLabelOfAGate) {
    ASSERT_TRUE(Open());
    const int b = Place(ID_TOOL_AND, {370, 120});
    ASSERT_GE(b, 0);
    CItemBase* pGate = pView->m_editor.BlockAt(b);
    ASSERT_EQ(pGate->m_nType, 24);
    const CString symbol = pGate->m_strSymbol;
    // A live value on every link as a running simulation leaves it: the undo step must not keep it.
    pView->m_program.m_linkTable.m_links.emplace_back();
    pView->m_program.m_linkTable.m_links.back().m_nValue = 1;

    CString info, caption;
    env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
        info = d.Text(CHighLowDlg::kInfoText);
        caption = d.Caption();
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-plain.png");
        d.Type(CHighLowDlg::kLabelEdit, "Both doors");
        d.Ok();
    });
    pView->GetDocument()->SetModifiedFlag(FALSE);
    const size_t steps = UndoSteps();
    DoubleClickBlock(b);
    EXPECT_STREQ(info, symbol + " And");
    EXPECT_STREQ(caption, "Block") << "a gate keeps the template's caption";
    EXPECT_STREQ(pGate->m_strLabel, "Both doors");
    ASSERT_EQ(UndoSteps(), steps + 1);
    for (const LinkRecord& l : pView->m_editor.m_undo.entries.back().m_linkTable.m_links)
        EXPECT_EQ(l.m_nValue, 0);
    EXPECT_TRUE(pView->GetDocument()->IsModified());

    env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Type(CHighLowDlg::kLabelEdit, "thrown away");
        d.Cancel();
    });
    pView->GetDocument()->SetModifiedFlag(FALSE);
    DoubleClickBlock(b);
    EXPECT_STREQ(pGate->m_strLabel, "Both doors");
    ASSERT_EQ(UndoSteps(), steps + 2) << "Cancel records an undo step";
    for (const LinkRecord& l : pView->m_editor.m_undo.entries.back().m_linkTable.m_links)
        EXPECT_EQ(l.m_nValue, 0);
    EXPECT_TRUE(pView->GetDocument()->IsModified());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Every kind's dialog, its fields typed over, closed with Cancel, with Esc and with the close box: the
// project saves to the same bytes. The data register's and the analog function blocks' (AS, MD, PID, MX, AR)
// leave the undo history and the modified mark as they were, clear or set; every other kind's adds one undo
// step and marks the project. The project is a 20HT-DL's, whose model has every kind (PWM, data link, HMI,
// high-speed inputs).
TEST_F(BlockPropsTest, CancelEscAndTheCloseBoxChangeNothingInAnyKind) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(21), nullptr);
    pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    hView = pView->GetSafeHwnd();
    ASSERT_STREQ(pView->GetDocument()->m_pModel->m_strName, "Zeph-20HT-DL");
    const struct {
        UINT tool;
        int type;
    } tools[] = {
        {ID_TOOL_INPUT, 2},
        {ID_TOOL_ANALOG_INPUT, 3},
        {ID_TOOL_1KHZ_INPUT, 4},
        {ID_TOOL_OUTPUT, 5},
        {ID_TOOL_X_INPUT, 6},
        {ID_TOOL_Y_OUTPUT, 7},
        {ID_TOOL_MARKER, 8},
        {ID_TOOL_N_MARKER, 9},
        {ID_TOOL_HMI, 10},
        {ID_TOOL_PWM, 11},
        {ID_TOOL_SHIFT, 12},
        {ID_TOOL_DATALINK, 13},
        {ID_TOOL_HIGH, 14},
        {ID_TOOL_LOW, 15},
        {ID_TOOL_PULSE_RELAY, 16},
        {ID_TOOL_RS, 17},
        {ID_TOOL_RISING_EDGE, 18},
        {ID_TOOL_FALLING_EDGE, 19},
        {ID_TOOL_TIMER, 20},
        {ID_TOOL_COUNTER, 21},
        {ID_TOOL_RTC, 22},
        {ID_TOOL_ANALOG_COMPARE, 23},
        {ID_TOOL_AND, 24},
        {ID_TOOL_AND_EDGE, 25},
        {ID_TOOL_NAND, 26},
        {ID_TOOL_NAND_EDGE, 27},
        {ID_TOOL_OR, 28},
        {ID_TOOL_NOR, 29},
        {ID_TOOL_XOR, 30},
        {ID_TOOL_NOT, 31},
        {ID_TOOL_Z_INPUT, 32},
        {ID_TOOL_V_INPUT, 33},
        {ID_TOOL_TEMP_INPUT, 37},
        {ID_TOOL_ANALOG_OUTPUT, 38},
        {ID_TOOL_DATA_REGISTER, 39},
        {ID_TOOL_ADD_SUB, 50},
        {ID_TOOL_MUL_DIV, 51},
        {ID_TOOL_PID, 52},
        {ID_TOOL_MX, 53},
        {ID_TOOL_AR, 54},
        {ID_TOOL_MU, 57},
        {ID_TOOL_TRUTH_TABLE, 58},
    };
    // Placing: the dialogs that open for a new block take their defaults.
    for (const auto& t : tools)
        env.Respond().OnDialog(KindOf(static_cast<BlockType>(t.type)).dialogId,
                               [](platform::test::DialogDriver& d) { d.Ok(); });
    struct Placed {
        int index;
        int type;
        UINT dialog;
    };
    std::vector<Placed> placed;
    int k = 0;
    for (const auto& t : tools) {
        const int before = pView->m_program.m_blockList.Size();
        const int b = Place(t.tool, CPoint(40 + 115 * (k % 9), 40 + 130 * (k / 9))); // one page, 1090 x 680
        ++k;
        ASSERT_EQ(pView->m_program.m_blockList.Size(), before + 1) << "tool " << t.tool;
        ASSERT_EQ(pView->m_editor.BlockAt(b)->m_nType, t.type);
        placed.push_back({b, t.type, KindOf(static_cast<BlockType>(t.type)).dialogId});
    }
    CLorvoPCDoc* pDoc = pView->GetDocument();

    enum class Way { CancelButton, Escape, CloseBox };
    for (const Placed& p : placed) {
        for (Way way : {Way::CancelButton, Way::Escape, Way::CloseBox}) {
            for (BOOL bModified : {FALSE, TRUE}) {
                SCOPED_TRACE(testing::Message() << "type " << p.type << ", way " << static_cast<int>(way)
                                                << ", modified " << bModified);
                pDoc->SetModifiedFlag(bModified);
                const std::string bytes = SaveToBytes(*pDoc, pView->m_program);
                const size_t steps = UndoSteps();
                const int opened = env.Respond().DialogCount(p.dialog);
                env.Respond().Expect(p.dialog, [way](platform::test::DialogDriver& d) {
                    // Every enabled edit of the dialog typed over.
                    for (HWND h = ::GetWindow(d.Window(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
                        char cls[32] = {};
                        ::GetClassName(h, cls, sizeof cls);
                        if (std::string(cls) == "Edit" && ::IsWindowEnabled(h) && ::IsWindowVisible(h) &&
                            !(::GetWindowLong(h, GWL_STYLE) & ES_READONLY))
                            d.Type(::GetDlgCtrlID(h), "7");
                    }
                    switch (way) {
                        case Way::CancelButton:
                            d.Cancel();
                            break;
                        case Way::Escape:
                            d.Press(VK_ESCAPE);
                            break;
                        case Way::CloseBox:
                            ::SendMessage(d.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
                            break;
                    }
                });
                DoubleClickBlock(p.index);
                ASSERT_EQ(env.Respond().DialogCount(p.dialog), opened + 1) << "the dialog opened";
                EXPECT_TRUE(SaveToBytes(*pDoc, pView->m_program) == bytes);
                const bool bClosing = p.type != 39 && (p.type < 50 || p.type > 54);
                EXPECT_EQ(UndoSteps(), steps + (bClosing ? 1 : 0));
                EXPECT_EQ(pDoc->IsModified(), bClosing ? TRUE : bModified);
            }
        }
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The close box of a block dialog acts as every desktop's does: its press closes nothing, a release away from
// it nothing either, the release over it closes the dialog as Cancel. Nothing of these clicks reaches the
// sheet under the dialog: the double-clicked block stays where it is, and the one undo step is the Cancel's.
TEST_F(BlockPropsTest, TheCloseBoxClosesTheDialogOnTheReleaseAndTheSheetGetsNothing) {
    ASSERT_TRUE(Open());
    const int b = Place(ID_TOOL_AND, {370, 120});
    CItemBase* pGate = pView->m_editor.BlockAt(b);
    const CPoint at = pGate->m_ptPos;
    pView->GetDocument()->SetModifiedFlag(FALSE);
    const size_t steps = UndoSteps();
    bool openAfterPress = false, openAfterReleaseAway = false, closedAfterRelease = false;
    env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
        const HWND hDlg = d.Window();
        d.Type(CHighLowDlg::kLabelEdit, "thrown away");
        // The close box, found by the dialog's own hit test.
        RECT wr{};
        ::GetWindowRect(hDlg, &wr);
        POINT close{-1, -1};
        for (int y = wr.top; y < wr.top + 40 && close.x < 0; ++y)
            for (int x = wr.right - 1; x > wr.left && close.x < 0; --x)
                if (::SendMessage(hDlg, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                    close = POINT{x - 4, y + 4};
        ASSERT_GE(close.x, 0);
        ASSERT_EQ(::SendMessage(hDlg, WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTCLOSE);
        // A point of the sheet clear of the dialog, left of it.
        POINT away{wr.left - 60, (wr.top + wr.bottom) / 2};
        ASSERT_EQ(::WindowFromPoint(away), hView);
        auto mouse = [](POINT p, int button) {
            platform::InjectMouseMove(p);
            if (button >= 0)
                platform::InjectButton(0, button == 1, p);
            platform::test::Pump();
        };
        // Whether the dialog still runs: a closed one has ended its modal loop (its window goes as the loop
        // returns).
        CWnd* pDlg = CWnd::FromHandlePermanent(hDlg);
        ASSERT_NE(pDlg, nullptr);
        auto open = [&] { return ::IsWindow(hDlg) && pDlg->ContinueModal(); };
        mouse(close, 1); // press on the close box
        openAfterPress = open();
        mouse(POINT{(close.x + away.x) / 2, close.y}, -1);
        mouse(away, -1);
        mouse(away, 0); // released on the sheet
        openAfterReleaseAway = open();
        mouse(close, 1);
        mouse(POINT{close.x - 1, close.y + 1}, -1);
        mouse(POINT{close.x - 1, close.y + 1}, 0); // released over the close box
        closedAfterRelease = !open();
        if (!closedAfterRelease)
            d.Cancel();
    });
    DoubleClickBlock(b);
    EXPECT_TRUE(openAfterPress) << "the press on the close box closes nothing";
    EXPECT_TRUE(openAfterReleaseAway) << "a release away from the close box closes nothing";
    EXPECT_TRUE(closedAfterRelease) << "the release over the close box closes the dialog";
    // The pointer goes on over the sheet, no button held: nothing follows it.
    platform::test::Move(hView, ClientOf(*pView, at + CPoint(200, 150)));
    ASSERT_EQ(pView->m_editor.BlockAt(b), pGate);
    EXPECT_EQ(pGate->m_ptPos, at) << "the block stays where it was";
    EXPECT_STREQ(pGate->m_strLabel, "") << "closed as Cancel";
    EXPECT_EQ(UndoSteps(), steps + 1) << "the Cancel's closing step, no other";
    EXPECT_TRUE(pView->GetDocument()->IsModified());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A high-speed input placed anew starts at the value the program keeps for that input, not at 1: HS-I01 set
// to 500 in its dialog, deleted and placed again with the 1kHz Input tool is HS-I01 at 500; HS-I02 placed
// beside it starts at its own value, still 1.
TEST_F(BlockPropsTest, APlacedHighSpeedInputStartsAtThatInputsValue) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(21), nullptr); // a 20HT-DL: two high-speed inputs
    pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    hView = pView->GetSafeHwnd();
    int b = Place(ID_TOOL_1KHZ_INPUT, {200, 200});
    ASSERT_STREQ(pView->m_editor.BlockAt(b)->m_strSymbol, "HS-I01");
    env.Respond().Expect(CHSInputDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SetText(CHSInputDlg::kValueEdit, "500");
        d.Ok();
    });
    DoubleClickBlock(b);
    ASSERT_EQ(dynamic_cast<CHSInput*>(pView->m_editor.BlockAt(b))->m_nInputValue, 500);
    // Selected by a click, deleted with the Delete key.
    const CPoint c = ClientOf(*pView, pView->m_editor.BlockAt(b)->m_ptPos + CPoint(30, 30));
    platform::test::Click(hView, c);
    platform::test::PressKey(VK_DELETE);
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 0);
    b = Place(ID_TOOL_1KHZ_INPUT, {200, 200});
    auto* pHs = dynamic_cast<CHSInput*>(pView->m_editor.BlockAt(b));
    ASSERT_NE(pHs, nullptr);
    EXPECT_STREQ(pHs->m_strSymbol, "HS-I01");
    EXPECT_EQ(pHs->m_nInputValue, 500);
    b = Place(ID_TOOL_1KHZ_INPUT, {200, 400});
    pHs = dynamic_cast<CHSInput*>(pView->m_editor.BlockAt(b));
    ASSERT_NE(pHs, nullptr);
    EXPECT_STREQ(pHs->m_strSymbol, "HS-I02");
    EXPECT_EQ(pHs->m_nInputValue, 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The dialogs of the comparator, the clock switch, the ramp and the arithmetic blocks read whole, and their
// number line names the block as the relay's LCD, the HMI editor and the printout name it (G01, R01, AR01,
// AS01, MD01), not "Comparator B 01": the label left of the number field and the number it holds.
TEST_F(BlockPropsTest, NumberedDialogsReadWholeAndNameTheBlockAsTheLcdDoes) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(21), nullptr);
    pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    hView = pView->GetSafeHwnd();
    const struct {
        UINT tool;
        UINT dialog;
        int numberEdit;
        const char* line; // the label and the number, as the user reads them
    } kinds[] = {
        {ID_TOOL_ANALOG_COMPARE, 246, 1010, "Comparator G 01"},
        {ID_TOOL_RTC, 242, 1003, "Clock R 01"},
        {ID_TOOL_AR, 889, 1003, "Ramp AR 01"},
        {ID_TOOL_ADD_SUB, 884, 1003, "AS 01"},
        {ID_TOOL_MUL_DIV, 885, 1003, "MD 01"},
    };
    int k = 0;
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.line);
        env.Respond().Expect(c.dialog, [](platform::test::DialogDriver& d) { d.Ok(); });
        const int b = Place(c.tool, {60 + 200 * (k % 4), 60 + 200 * (k / 4)});
        ++k;
        std::vector<std::string> unreadable;
        CString line;
        env.Respond().Expect(c.dialog, [&](platform::test::DialogDriver& d) {
            unreadable = platform::test::UnreadableLabels(d.Window());
            const HWND number = d.Control(c.numberEdit);
            RECT rn{};
            ::GetWindowRect(number, &rn);
            HWND label = nullptr;
            RECT best{};
            for (HWND h = ::GetWindow(d.Window(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
                char cls[32] = {};
                ::GetClassName(h, cls, sizeof cls);
                RECT r{};
                ::GetWindowRect(h, &r);
                const int middle = (r.top + r.bottom) / 2;
                if (CString(cls) == "Static" && middle > rn.top && middle < rn.bottom && r.right <= rn.left &&
                    (label == nullptr || r.right > best.right))
                    label = h, best = r;
            }
            char text[64] = {};
            if (label)
                ::GetWindowText(label, text, sizeof text);
            line = CString(text) + " " + d.Text(c.numberEdit);
            d.Cancel();
        });
        DoubleClickBlock(b);
        EXPECT_STREQ(line, c.line);
        EXPECT_EQ(unreadable, std::vector<std::string>{});
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// High and Low: the caption names the constant; the information line is the word, the symbol's last three
// characters and " 1 status" for both constants alike.
TEST_F(BlockPropsTest, HighAndLowNameTheirState) {
    ASSERT_TRUE(Open());
    const int h = Place(ID_TOOL_HIGH, {120, 120});
    const int l = Place(ID_TOOL_LOW, {120, 320});
    ASSERT_EQ(pView->m_editor.BlockAt(h)->m_nType, 14);
    ASSERT_EQ(pView->m_editor.BlockAt(l)->m_nType, 15);
    const struct {
        int nIndex;
        const char* caption;
        const char* state;
    } rows[] = {{h, "High", " 1 status"}, {l, "Low", " 1 status"}};
    for (const auto& r : rows) {
        const CString sym = pView->m_editor.BlockAt(r.nIndex)->m_strSymbol;
        CString info, caption;
        env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
            info = d.Text(CHighLowDlg::kInfoText);
            caption = d.Caption();
            d.Ok();
        });
        DoubleClickBlock(r.nIndex);
        EXPECT_STREQ(caption, r.caption);
        EXPECT_STREQ(info, CString(r.caption) + sym.Right(3) + r.state) << sym;
    }
}

// Properties lists the selected block, whose double click opens its dialog; without a selection the command
// is greyed.
TEST_F(BlockPropsTest, PropertiesOpensTheSelectedBlock) {
    ASSERT_TRUE(Open());
    const int b = Place(ID_TOOL_OR, {370, 120});
    pView->m_editor.ClearEditMarks();
    EXPECT_FALSE(IsEnabled(ID_EDIT_PROPERTIES));
    pView->m_editor.SelectBlock(b);
    EXPECT_TRUE(IsEnabled(ID_EDIT_PROPERTIES));
    env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Type(CHighLowDlg::kLabelEdit, "either");
        d.Ok();
    });
    env.Respond().Expect(CParamListDlg::IDD, [](platform::test::DialogDriver& d) {
        // The list holds the selected block only; no row is selected and the details stay empty until the
        // user picks one (the double click's first press selects it).
        auto* dlg = dynamic_cast<CParamListDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->m_rows.size(), 1u);
        auto* list = static_cast<CListCtrl*>(dlg->GetDlgItem(CParamListDlg::kList));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetSelectedCount(), 0u);
        EXPECT_TRUE(d.Text(CParamListDlg::kDetails).IsEmpty());
        DoubleClickParamListItem(d, 0);
        EXPECT_FALSE(d.Text(CParamListDlg::kDetails).IsEmpty());
        d.Cancel();
    });
    Command(ID_EDIT_PROPERTIES);
    EXPECT_STREQ(pView->m_editor.BlockAt(b)->m_strLabel, "either");
    EXPECT_EQ(env.Respond().DialogCount(CHighLowDlg::IDD), 1);
}

// A split item has no dialog: nothing opens and no undo step is recorded.
TEST_F(BlockPropsTest, SplitItemOpensNothing) {
    ASSERT_TRUE(Open());
    std::unique_ptr<CItemBase> pSplit(KindOf(BlockType::Split).create());
    pSplit->m_nType = 36;
    const size_t steps = UndoSteps();
    pView->EditBlockParams(pSplit.get());
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(env.Respond().DialogCount(CHighLowDlg::IDD), 0);
}

} // namespace
} // namespace fbd::test
