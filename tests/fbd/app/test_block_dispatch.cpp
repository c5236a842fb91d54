// The block property dispatcher with the real dialogs on the real view: a timer placed through its dialog,
// drawn, saved and reopened; double click and Properties open the dialog preset from the block; Cancel keeps
// the block, its pins and the pool and records nothing; mode changes take and
// give back timer numbers and edit the pins; a timer set through its dialog simulates at its time. Also the
// pool edits of the number and renaming procedures on their own.
#include "ShellTestSupport.h"
#include "SheetScript.h"

#include "AppTestSupport.h"
#include "ParamListDriver.h"

#include "fbd/program/OperandPool.h"
#include "fbd/app/shell/BlockDialogTable.h"
#include "fbd/app/shell/BlockPoolEdits.h"
#include "fbd/blocks/AnalogBlocks.h"
#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/BlockView.h"
#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/blocks/Pwm.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/blocks/Timer.h"
#include "fbd/dialogs/AnalogCompareDlg.h"
#include "fbd/dialogs/AnalogDlgs.h"
#include "fbd/dialogs/ArDlg.h"
#include "fbd/dialogs/BooleanDlg.h"
#include "fbd/dialogs/CounterDlg.h"
#include "fbd/dialogs/DrDlg.h"
#include "fbd/dialogs/GainOffsetDlg.h"
#include "fbd/dialogs/HighLowDlg.h"
#include "fbd/dialogs/LinkDlg.h"
#include "fbd/dialogs/ParamList.h"
#include "fbd/dialogs/PwmDlg.h"
#include "fbd/dialogs/RtcBlockDlg.h"
#include "fbd/dialogs/SetIdDlg.h"
#include "fbd/dialogs/ShiftDlg.h"
#include "fbd/dialogs/TimerDlg.h"
#include "fbd/dialogs/ValueBlockDlgs.h"
#include "fbd/dialogs/ToolWindows.h"
#include "fbd/view/editor/EditorIds.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/panel/PanelTables.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

// ---------------------------------------------------------------------------------------------------------------
// Pool edits on their own

// A pool of eight operands in every group.
COperandPool EightOfEach() {
    OperandCounts counts;
    counts.fill(8);
    return COperandPool(counts);
}

std::vector<int> UsedNumbers(const COperandPool& pool, OperandKind kind) {
    std::vector<int> used;
    for (int n = 1; n <= pool.Count(kind); ++n)
        if (IsNumberUsed(pool, kind, n))
            used.push_back(n);
    return used;
}

// The number procedure of the numbered kinds: the flag moves; a number the group has no flag for keeps the
// block's number and flag (it never marks past the group).
TEST(BlockPoolEdits, NumberMovesItsFlagWithinTheGroup) {
    const struct {
        int old, typed, kept;
        std::vector<int> used;
    } rows[] = {{3, 5, 5, {5}}, {3, 3, 3, {3}},  {3, 9, 3, {3}},
                {3, 0, 3, {3}}, {3, -1, 3, {3}}, {3, 255, 3, {3}}};
    for (const auto& r : rows) {
        COperandPool pool = EightOfEach();
        pool.MarkNumber(OperandKind::Counter, r.old);
        EXPECT_EQ(ApplyBlockNumber(pool, OperandKind::Counter, r.old, r.typed), r.kept) << r.typed;
        EXPECT_EQ(UsedNumbers(pool, OperandKind::Counter), r.used) << r.typed;
        EXPECT_EQ(pool.FreeCount(OperandKind::Counter), 8 - (int)r.used.size()) << r.typed;
    }
}

// Timer numbers: the second number of mode 6 is the one after the timer's when free and below the count,
// else the lowest free one; a number another timer holds is not taken and the timer's own stays marked.
TEST(BlockPoolEdits, TimerNumbersByModeChange) {
    const struct {
        const char* name;
        std::vector<int> others; // numbers other timers hold
        int oldNumber, oldMode, oldSecond, typed, newMode;
        int number, second;
        std::vector<int> used;
    } rows[] = {
        {"0 to 6, next free", {}, 5, 0, -1, 5, 6, 5, 6, {5, 6}},
        {"0 to 6, next used", {6}, 5, 0, -1, 5, 6, 5, 1, {1, 5, 6}},
        {"0 to 6, next is the count", {}, 7, 0, -1, 7, 6, 7, 1, {1, 7}},
        {"6 to 0 gives the second back", {}, 5, 6, 6, 5, 0, 5, -1, {5}},
        {"6 kept", {}, 5, 6, 6, 5, 6, 5, 6, {5, 6}},
        {"6 with a new number", {}, 5, 6, 6, 2, 6, 2, 3, {2, 3}},
        {"number held by another timer", {4}, 5, 0, -1, 4, 0, 5, -1, {4, 5}},
        {"number outside the group", {}, 5, 0, -1, 9, 0, 5, -1, {5}},
    };
    for (const auto& r : rows) {
        COperandPool pool = EightOfEach();
        for (int n : r.others)
            pool.MarkNumber(OperandKind::Timer, n);
        pool.MarkNumber(OperandKind::Timer, r.oldNumber);
        if (r.oldMode == 6)
            pool.MarkNumber(OperandKind::Timer, r.oldSecond);
        CTimer t;
        t.m_nTimerNo = r.oldNumber;
        t.m_nTimerNo2 = r.oldSecond;
        t.m_nMode = r.newMode;
        ApplyTimerNumbers(pool, t, r.oldNumber, r.typed, r.oldMode, r.oldSecond);
        EXPECT_EQ(t.m_nTimerNo, r.number) << r.name;
        EXPECT_EQ(t.m_nTimerNo2, r.second) << r.name;
        EXPECT_EQ(UsedNumbers(pool, OperandKind::Timer), r.used) << r.name;
        EXPECT_EQ(pool.FreeCount(OperandKind::Timer), 8 - (int)r.used.size()) << r.name;
    }
}

// Renaming: the flag moves from the old name to the new one; a block whose name the pool does not hold (a
// model change left it) clears no other block's flag, and choosing the pool's first name is a change.
TEST(BlockPoolEdits, RenameMovesTheUsedFlag) {
    COperandPool pool = EightOfEach();
    pool.MarkNumber(OperandKind::Input, 1, "I01");
    EXPECT_TRUE(MoveOperandName(pool, OperandKind::Input, "I01", "I03"));
    EXPECT_EQ(UsedNumbers(pool, OperandKind::Input), (std::vector<int>{3}));
    EXPECT_FALSE(MoveOperandName(pool, OperandKind::Input, "I03", "I03"));
    EXPECT_FALSE(MoveOperandName(pool, OperandKind::Input, "I03", "I77")) << "no such name in the pool";
    EXPECT_EQ(UsedNumbers(pool, OperandKind::Input), (std::vector<int>{3}));

    COperandPool other = EightOfEach();
    other.MarkNumber(OperandKind::Input, 1, "I01"); // another block holds I01
    EXPECT_TRUE(MoveOperandName(other, OperandKind::Input, "I0F", "I02"));
    EXPECT_EQ(UsedNumbers(other, OperandKind::Input), (std::vector<int>{1, 2}));
    EXPECT_TRUE(MoveOperandName(other, OperandKind::Input, "I0E", "I04"));
    EXPECT_EQ(UsedNumbers(other, OperandKind::Input), (std::vector<int>{1, 2, 4}));
}

// ---------------------------------------------------------------------------------------------------------------
// On the real view

class BlockDispatchTest : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;
    HWND hView = nullptr;

    bool Open(int nModel = 3) {
        if (!Start() || NewProject(nModel) == nullptr)
            return false;
        pView = ActiveView();
        if (pView == nullptr)
            return false;
        hView = pView->GetSafeHwnd();
        return true;
    }
    COperandPool& Pool() { return *pView->GetDocument()->m_pOperandPool; }
    // Clicks a tool and the sheet, goes back to Select; the new block's index.
    int Place(UINT nTool, CPoint at) {
        Command(nTool);
        const CPoint c = ClientOf(*pView, at);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
        Command(ID_TOOL_SELECT);
        return pView->m_program.m_blockList.Size() - 1;
    }
    // A timer placed with its dialog answered by f (OK with the defaults when none).
    CTimer* PlaceTimer(CPoint at, std::function<void(DialogDriver&)> f = {}) {
        env.Respond().Expect(CTimerDlg::IDD, [f](DialogDriver& d) {
            if (f)
                f(d);
            else
                d.Ok();
        });
        const int b = Place(ID_TOOL_TIMER, at);
        CItemBase* p = b >= 0 ? pView->m_editor.BlockAt(b) : nullptr;
        return p != nullptr && p->m_nType == 20 ? static_cast<CTimer*>(p) : nullptr;
    }
    void DoubleClick(const CItemBase* pBlock) {
        const CPoint c = ClientOf(*pView, pBlock->m_ptPos + CPoint(30, 30));
        platform::test::Move(hView, c);
        platform::test::DoubleClick(hView, c);
    }
    // A link from an output pin to an input pin with the Connect tool.
    void Link(const char* from, const char* fromNo, const char* to, const char* toNo) {
        const int a = pView->m_editor.FindPinIndex(from, fromNo, 1);
        const int b = pView->m_editor.FindPinIndex(to, toNo, 0);
        ASSERT_GE(a, 0) << from;
        ASSERT_GE(b, 0) << to;
        Command(ID_TOOL_CONNECT);
        for (int i : {a, b}) {
            const CPoint c = ClientOf(*pView, pView->m_editor.PinAt(i).m_ptPin);
            platform::test::Move(hView, c);
            platform::test::Click(hView, c);
        }
        Command(ID_TOOL_SELECT);
    }
    // Index of the link from one block to another, -1 when there is none.
    int LinkIndex(const char* from, const char* to) const {
        CSheetEditor& e = pView->m_editor;
        for (int l = 0; l < e.m_linkTable.Size(); ++l)
            if (e.LinkAt(l).m_strFrom == from && e.LinkAt(l).m_strTo == to)
                return l;
        return -1;
    }
    // The Cuter on the middle of a link's run between its second and third bend points.
    void Cut(const char* from, const char* to) {
        const int l = LinkIndex(from, to);
        ASSERT_GE(l, 0) << from << " -> " << to;
        const LinkRecord& link = pView->m_editor.LinkAt(l);
        const CPoint mid((link.m_points[1].x + link.m_points[2].x) / 2, (link.m_points[1].y + link.m_points[2].y) / 2);
        Command(ID_TOOL_CUTER);
        const CPoint c = ClientOf(*pView, mid);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
        Command(ID_TOOL_SELECT);
    }
    size_t UndoSteps() const { return pView->m_editor.m_undo.entries.size(); }
    // A block's dialog opened by a double click and closed with OK: the text its control nControl showed.
    CString OkShowing(const CItemBase* pBlock, UINT nDialog, int nControl) {
        CString text;
        env.Respond().Expect(nDialog, [&](DialogDriver& d) {
            text = d.Text(nControl);
            d.Ok();
        });
        DoubleClick(pBlock);
        return text;
    }
    void Draw() {
        pView->Invalidate();
        pView->UpdateWindow();
        env.Pump();
    }
    static void SaveArtefact(const DialogDriver& d, const char* name) {
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/" + name);
    }
    // File Save As under a name in the test's folder; the bytes written.
    std::string SaveAs(const char* name) {
        const std::string path = env.Folder() + "/" + name;
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_SAVE_AS);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // File Close, then File Open of the named file: the opened project's view, painted (null when the
    // steps did not go so).
    CLorvoPCView* CloseAndOpen(const char* name) {
        Command(ID_FILE_CLOSE);
        if (!Docs().empty())
            return nullptr;
        env.Respond().ExpectFileDialog(CString((env.Folder() + "/" + name).c_str()));
        Command(ID_FILE_OPEN);
        if (Docs().size() != 1)
            return nullptr;
        pView = Docs()[0]->FirstView();
        hView = pView->GetSafeHwnd();
        Draw();
        return pView;
    }
    // A V block's dialog answered as the user types its value, gain and offset, then OK.
    static std::function<void(DialogDriver&)> TypeVSettings(const char* value, const char* gain,
                                                            const char* offset) {
        return [=](DialogDriver& d) {
            d.Type(CVDlg::kValueEdit, value);
            d.Type(CVDlg::kGain, gain);
            d.Type(CVDlg::kOffset, offset);
            d.Ok();
        };
    }
    struct VDialogTexts {
        CString value, gain, offset, result;
    };
    // What a V block's dialog shows when a double click opens it (then Cancel).
    VDialogTexts ShownVDialog(const CItemBase* pV) {
        VDialogTexts t;
        env.Respond().Expect(CVDlg::IDD, [&t](DialogDriver& d) {
            t.value = d.Text(CVDlg::kValueEdit);
            t.gain = d.Text(CVDlg::kGain);
            t.offset = d.Text(CVDlg::kOffset);
            t.result = d.Text(CVDlg::kResult);
            d.Cancel();
        });
        DoubleClick(pV);
        return t;
    }
    // What a V block's dialog shows when a double click opens it, against the texts expected.
    void ExpectVDialog(const CItemBase* pV, const char* value, const char* gain, const char* offset,
                       const char* result) {
        const VDialogTexts shown = ShownVDialog(pV);
        EXPECT_STREQ(shown.value, value);
        EXPECT_STREQ(shown.gain, gain);
        EXPECT_STREQ(shown.offset, offset);
        EXPECT_STREQ(shown.result, result);
    }
    struct AqDialogTexts {
        CString mode, value, info;
    };
    // An analog output's dialog opened by a double click: what it shows; then OK, after typing a label when
    // one is given.
    AqDialogTexts OkAqDialog(const char* symbol, const char* label = nullptr) {
        AqDialogTexts t;
        env.Respond().Expect(CAQDlg::IDD, [&](DialogDriver& d) {
            t.mode = d.Text(CAQDlg::kModeCombo);
            t.value = d.Text(CAQDlg::kValueEdit);
            t.info = d.Text(CAQDlg::kInfo);
            if (label != nullptr)
                d.Type(1004, label);
            d.Ok();
        });
        DoubleClick(Find(symbol));
        return t;
    }
    // A V block placed and given V02 with value 1.00, gain 20 and offset +3 (23.00) in its dialog.
    CV* PlaceV02() {
        const int b = Place(ID_TOOL_V_INPUT, {370, 120});
        EXPECT_STREQ(pView->m_editor.BlockAt(b)->m_strSymbol, "V01");
        env.Respond().Expect(CVDlg::IDD, [](DialogDriver& d) {
            d.SelectComboIndex(CVDlg::kNames, 1); // V02
            d.Type(CVDlg::kValueEdit, "1.00");
            d.Type(CVDlg::kGain, "20");
            d.Type(CVDlg::kOffset, "+3");
            d.Ok();
        });
        DoubleClick(pView->m_editor.BlockAt(b));
        return static_cast<CV*>(Find("V02"));
    }
    CItemBase* Find(const char* symbol) const {
        for (CItemBase* p : pView->m_program.m_blockList.m_blocks)
            if (p != nullptr && p->m_strSymbol == symbol)
                return p;
        return nullptr;
    }
};

// The timer dialog sets mode 2 (list entry 2 is mode 1), a preset of 12.5 in tenths of a second and a label;
// the timer is drawn with these lines, saved, and opened again with them.
TEST_F(BlockDispatchTest, TimerPlacedThroughItsDialogIsDrawnSavedAndReopened) {
    ASSERT_TRUE(Open());
    CString shownNumber;
    CTimer* t = PlaceTimer({620, 120}, [&](DialogDriver& d) {
        shownNumber = d.Text(CTimerDlg::kNumberEdit);
        d.SelectComboIndex(CTimerDlg::kModeCombo, 2);
        d.SelectComboIndex(CTimerDlg::kBase1Combo, 1);
        d.Type(CTimerDlg::kValue1Edit, "0125");
        d.Type(CTimerDlg::kLabelEdit, "Fan run-on");
        SaveArtefact(d, "block-dialog-timer-placing.png");
        d.Ok();
    });
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(shownNumber, "01") << "the first free timer number is proposed";
    EXPECT_EQ(t->m_nMode, 1);
    EXPECT_EQ(t->m_nTimeBase1, 1);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 12.5f);
    EXPECT_STREQ(t->m_strLabel, "Fan run-on");
    EXPECT_EQ(t->m_nTimerNo, 1);
    EXPECT_EQ(t->m_nPinCount, 5) << "mode 1 has the reset input";
    EXPECT_TRUE(IsNumberUsed(Pool(), OperandKind::Timer, 1));

    Draw();
    const CString lines = t->m_strText3;
    EXPECT_NE(lines.Find("mode: 2"), -1) << lines;
    EXPECT_NE(lines.Find("12.5"), -1) << lines;
    platform::test::SaveSnapshot(hView, std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-timer-drawn.png");

    CLorvoPCDoc* pReopened = SaveCloseAndOpen(env.Folder() + "/timer.gfb");
    ASSERT_NE(pReopened, nullptr);
    CLorvoPCView* pOpened = pReopened->FirstView();
    pOpened->UpdateWindow();
    env.Pump();
    const CTimer* back = nullptr;
    for (CItemBase* p : pOpened->m_program.m_blockList.m_blocks)
        if (p != nullptr && p->m_nType == 20)
            back = static_cast<const CTimer*>(p);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nMode, 1);
    EXPECT_EQ(back->m_nTimeBase1, 1);
    EXPECT_FLOAT_EQ(back->m_fPreset1, 12.5f);
    EXPECT_STREQ(back->m_strLabel, "Fan run-on");
    EXPECT_EQ(back->m_strText3, lines);
    EXPECT_TRUE(IsNumberUsed(*Docs()[0]->m_pOperandPool, OperandKind::Timer, 1));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Double click and Properties open the timer's dialog preset from the block.
TEST_F(BlockDispatchTest, DoubleClickAndPropertiesOpenTheTimerDialog) {
    ASSERT_TRUE(Open());
    CTimer* t = PlaceTimer({620, 120}, [](DialogDriver& d) {
        d.SelectComboIndex(CTimerDlg::kModeCombo, 3);
        d.SelectComboIndex(CTimerDlg::kBase1Combo, 2);
        d.Type(CTimerDlg::kValue1Edit, "0042");
        d.Ok();
    });
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->m_nMode, 2);
    ASSERT_FLOAT_EQ(t->m_fPreset1, 42.f);
    struct Shown {
        CString number, value;
        int mode = -1, base = -1;
    };
    auto read = [](Shown& s) {
        return [&s](DialogDriver& d) {
            s.number = d.Text(CTimerDlg::kNumberEdit);
            s.value = d.Text(CTimerDlg::kValue1Edit);
            s.mode = (int)::SendMessage(d.Control(CTimerDlg::kModeCombo), CB_GETCURSEL, 0, 0);
            s.base = (int)::SendMessage(d.Control(CTimerDlg::kBase1Combo), CB_GETCURSEL, 0, 0);
            d.Cancel();
        };
    };
    Shown byClick, byMenu;
    env.Respond().Expect(CTimerDlg::IDD, read(byClick));
    DoubleClick(t);
    pView->m_editor.ClearEditMarks();
    pView->m_editor.SelectBlock(pView->m_program.m_blockList.Size() - 1);
    env.Respond().Expect(CTimerDlg::IDD, read(byMenu));
    // Properties lists the selected timer; its double click opens the timer's dialog.
    env.Respond().Expect(CParamListDlg::IDD, [](DialogDriver& d) {
        EXPECT_EQ(ParamListItems(d).size(), 1u);
        DoubleClickParamListItem(d, 0);
        d.Cancel();
    });
    Command(ID_EDIT_PROPERTIES);
    EXPECT_EQ(env.Respond().DialogCount(CTimerDlg::IDD), 3);
    for (const Shown* s : {&byClick, &byMenu}) {
        EXPECT_STREQ(s->number, "01");
        EXPECT_EQ(s->mode, 3);
        EXPECT_EQ(s->base, 2);
        EXPECT_STREQ(s->value, "0042");
    }
}

// Cancel on a timer whose dialog was changed everywhere: the block, its pins, the links and the pool are as
// before; the HMI upkeep runs (a timer's dialog renews the references however it closed), then the closing
// steps: one undo step and the document marked.
TEST_F(BlockDispatchTest, CancelOnATimerKeepsItAndRunsTheClosingSteps) {
    ASSERT_TRUE(Open());
    CTimer* t = PlaceTimer({620, 120});
    ASSERT_NE(t, nullptr);
    Place(ID_TOOL_INPUT, {370, 120});
    Link("I01", "0", t->m_strSymbol, "1");
    ASSERT_EQ(pView->m_program.m_linkTable.Size(), 1);

    const std::unique_ptr<CItemBase> before(t->Clone());
    const PinTable pins = pView->m_program.m_pinTable;
    const LinkTable links = pView->m_program.m_linkTable;
    const COperandPool pool = Pool();
    const size_t steps = UndoSteps();
    const int renewals = pView->m_nHmiRenewals;
    pView->GetDocument()->SetModifiedFlag(FALSE);
    env.Respond().Expect(CTimerDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CTimerDlg::kModeCombo, 7); // mode 6
        d.SetText(CTimerDlg::kNumberEdit, "05");
        d.Type(CTimerDlg::kLabelEdit, "thrown away");
        d.Cancel();
    });
    DoubleClick(t);
    const auto* was = static_cast<const CTimer*>(before.get());
    EXPECT_STREQ(t->m_strLabel, was->m_strLabel);
    EXPECT_EQ(t->m_nPinCount, was->m_nPinCount);
    EXPECT_EQ(t->m_nTimerNo2, was->m_nTimerNo2);
    EXPECT_EQ(t->m_nTimeBase1, was->m_nTimeBase1);
    EXPECT_FLOAT_EQ(t->m_fPreset1, was->m_fPreset1);
    EXPECT_EQ(t->m_nMode, 0);
    EXPECT_EQ(t->m_nTimerNo, 1);
    EXPECT_TRUE(pView->m_program.m_pinTable == pins);
    EXPECT_TRUE(pView->m_program.m_linkTable == links);
    for (int k = 0; k < kOperandKinds; ++k) {
        EXPECT_EQ(Pool().Group((OperandKind)k).m_used, pool.Group((OperandKind)k).m_used) << k;
        EXPECT_EQ(Pool().FreeCount((OperandKind)k), pool.FreeCount((OperandKind)k)) << k;
    }
    EXPECT_EQ(pView->m_nHmiRenewals, renewals + 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(pView->GetDocument()->IsModified());
}

// Cancel records a step and marks the document for a counter, not for a data register (every kind:
// test_block_props.cpp); OK records one for both.
TEST_F(BlockDispatchTest, CancelStepsByKind) {
    ASSERT_TRUE(Open());
    env.Respond().Expect(CCounterDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    const int c = Place(ID_TOOL_COUNTER, {370, 120});
    env.Respond().Expect(CDRDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    const int r = Place(ID_TOOL_DATA_REGISTER, {620, 320});
    ASSERT_EQ(pView->m_editor.BlockAt(c)->m_nType, 21);
    ASSERT_EQ(pView->m_editor.BlockAt(r)->m_nType, 39);
    const struct {
        int index;
        UINT dialog;
        size_t steps;
        bool modified;
    } rows[] = {{c, CCounterDlg::IDD, 1, true}, {r, CDRDlg::IDD, 0, false}};
    for (const auto& row : rows) {
        const size_t steps = UndoSteps();
        const int renewals = pView->m_nHmiRenewals;
        pView->GetDocument()->SetModifiedFlag(FALSE);
        env.Respond().Expect(row.dialog, [](DialogDriver& d) { d.Cancel(); });
        DoubleClick(pView->m_editor.BlockAt(row.index));
        EXPECT_EQ(UndoSteps(), steps + row.steps) << row.dialog;
        EXPECT_EQ(pView->GetDocument()->IsModified() != 0, row.modified) << row.dialog;
        EXPECT_EQ(pView->m_nHmiRenewals, renewals) << row.dialog;
    }
    // OK on the data register renews the references and records a step.
    const size_t steps = UndoSteps();
    const int renewals = pView->m_nHmiRenewals;
    env.Respond().Expect(CDRDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    DoubleClick(pView->m_editor.BlockAt(r));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(pView->m_nHmiRenewals, renewals + 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A project just opened has nothing to undo and no modified mark. Cancel in the dialog of a data register or
// an add/subtract block leaves it so; Cancel in a counter's, a gate's or a timer's dialog adds an undo step
// (Edit > Undo comes on) and marks the project, the blocks as they were (the same saved bytes).
TEST_F(BlockDispatchTest, CancelInAnOpenedProjectMarksItButForTheDataRegisterAndMathKinds) {
    ASSERT_TRUE(Open(21));
    const auto ok = [](DialogDriver& d) { d.Ok(); };
    env.Respond().Expect(CDRDlg::IDD, ok);
    Place(ID_TOOL_DATA_REGISTER, {120, 120});
    env.Respond().Expect(CASDlg::IDD, ok);
    Place(ID_TOOL_ADD_SUB, {370, 120});
    env.Respond().Expect(CCounterDlg::IDD, ok);
    Place(ID_TOOL_COUNTER, {620, 120});
    Place(ID_TOOL_AND, {120, 360});
    ASSERT_NE(PlaceTimer({370, 360}), nullptr);
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 5);
    SaveAs("cancel-closing.gfb");
    ASSERT_NE(CloseAndOpen("cancel-closing.gfb"), nullptr);
    CLorvoPCDoc* pDoc = pView->GetDocument();
    ASSERT_FALSE(pDoc->IsModified());
    ASSERT_FALSE(Update(ID_EDIT_UNDO).m_bEnabled);
    auto blockOf = [&](int nType) -> CItemBase* {
        for (CItemBase* p : pView->m_program.m_blockList.m_blocks)
            if (p != nullptr && p->m_nType == nType)
                return p;
        return nullptr;
    };
    const struct {
        int type;
        UINT dialog;
        bool closing; // an undo step and the mark
    } rows[] = {{39, CDRDlg::IDD, false},      {50, CASDlg::IDD, false}, {21, CCounterDlg::IDD, true},
                {24, CHighLowDlg::IDD, true}, {20, CTimerDlg::IDD, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        CItemBase* p = blockOf(row.type);
        ASSERT_NE(p, nullptr);
        if (pDoc->IsModified())
            Command(ID_FILE_SAVE);
        ASSERT_FALSE(pDoc->IsModified());
        const std::string bytes = SaveToBytes(*pDoc, pView->m_program);
        const size_t steps = UndoSteps();
        env.Respond().Expect(row.dialog, [](DialogDriver& d) { d.Cancel(); });
        DoubleClick(p);
        EXPECT_EQ(env.Respond().DialogCount(row.dialog), row.type == 24 ? 1 : 2) << "the dialog opened";
        EXPECT_TRUE(SaveToBytes(*pDoc, pView->m_program) == bytes);
        EXPECT_EQ(UndoSteps(), steps + (row.closing ? 1 : 0));
        EXPECT_EQ(pDoc->IsModified() != 0, row.closing);
        if (!row.closing)
            EXPECT_FALSE(Update(ID_EDIT_UNDO).m_bEnabled);
        else
            EXPECT_TRUE(Update(ID_EDIT_UNDO).m_bEnabled);
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Mode 6 through the dialog: the timer takes the number after its own as the second one and its sixth pin;
// back to mode 0 it gives the second number back and loses the pins again; undo restores mode 6's pins.
TEST_F(BlockDispatchTest, TimerModeSixTakesAndGivesBackASecondNumber) {
    ASSERT_TRUE(Open());
    CTimer* t = PlaceTimer({620, 120});
    ASSERT_NE(t, nullptr);
    const int free = Pool().FreeCount(OperandKind::Timer);
    const CString sym = t->m_strSymbol;
    auto pinsOf = [&] {
        int n = 0;
        for (const PinRecord& p : pView->m_program.m_pinTable.m_pins)
            n += p.m_strBlockSymbol == sym ? 1 : 0;
        return n;
    };
    ASSERT_EQ(pinsOf(), 4);

    env.Respond().Expect(CTimerDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CTimerDlg::kModeCombo, 7);
        d.Ok();
    });
    DoubleClick(t);
    EXPECT_EQ(t->m_nMode, 6);
    EXPECT_EQ(t->m_nTimerNo, 1);
    EXPECT_EQ(t->m_nTimerNo2, 2);
    EXPECT_TRUE(IsNumberUsed(Pool(), OperandKind::Timer, 2));
    EXPECT_EQ(Pool().FreeCount(OperandKind::Timer), free - 1);
    EXPECT_EQ(t->m_nPinCount, 6);
    EXPECT_EQ(pinsOf(), 6);
    const PinTable sixPins = pView->m_program.m_pinTable;

    env.Respond().Expect(CTimerDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CTimerDlg::kModeCombo, 1);
        d.Ok();
    });
    DoubleClick(t);
    EXPECT_EQ(t->m_nMode, 0);
    EXPECT_EQ(t->m_nTimerNo2, -1);
    EXPECT_FALSE(IsNumberUsed(Pool(), OperandKind::Timer, 2));
    EXPECT_TRUE(IsNumberUsed(Pool(), OperandKind::Timer, 1));
    EXPECT_EQ(Pool().FreeCount(OperandKind::Timer), free);
    EXPECT_EQ(pinsOf(), 4);

    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(pView->m_program.m_pinTable == sixPins);
}

// The links at a timer's pins that a mode change lays anew keep their cut wires: I01 feeds input 1 and
// output 0 feeds Q01, each over a wire the Cuter cut. Mode 0 to mode 1 moves input 1's link off and on again;
// mode 1 to mode 6 makes output 0's links again at the output's new place. Both wires stay, split points and
// all, and the links end at the pins as before.
TEST_F(BlockDispatchTest, ModeChangesKeepTheCutWiresAtATimersPins) {
    ASSERT_TRUE(Open());
    Place(ID_TOOL_INPUT, {120, 120});
    CTimer* t = PlaceTimer({370, 120}, [](DialogDriver& d) {
        d.SelectComboIndex(CTimerDlg::kModeCombo, 1); // mode 0
        d.Ok();
    });
    ASSERT_NE(t, nullptr);
    Place(ID_TOOL_OUTPUT, {620, 120});
    const CString sym = t->m_strSymbol;
    Link("I01", "0", sym, "1");
    Link(sym, "0", "Q01", "1");
    CSheetEditor& e = pView->m_editor;
    auto linked = [&](const char* from, const char* to) { return LinkIndex(from, to) >= 0; };
    auto fedBy = [&](const char* block, const char* no) {
        const int i = e.FindPinIndex(block, no, 0);
        return i >= 0 ? e.PinAt(i).m_strConnection : CString("-");
    };
    Cut("I01", sym);
    Cut(sym, "Q01");
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 7) << "I01, the timer, Q01 and two split pairs";
    ASSERT_STREQ(fedBy(sym, "1"), "1002");
    ASSERT_STREQ(fedBy("Q01", "1"), "1004");
    auto wiresStay = [&](const char* step) {
        EXPECT_EQ(pView->m_program.m_blockList.Size(), 7) << step;
        EXPECT_EQ(pView->m_program.m_linkTable.Size(), 4) << step;
        EXPECT_TRUE(linked("I01", "1001")) << step;
        EXPECT_STREQ(fedBy(sym, "1"), "1002") << step;
        EXPECT_TRUE(linked(sym, "1003")) << step;
        EXPECT_STREQ(fedBy("Q01", "1"), "1004") << step;
        EXPECT_EQ(e.PinAt(e.FindPinIndex(sym, "0", 1)).m_nLinkCount, 1) << step;
    };

    // The timer's dialog opened by a double click, the mode's list entry chosen, OK.
    auto chooseMode = [&](int nEntry) {
        env.Respond().Expect(CTimerDlg::IDD, [nEntry](DialogDriver& d) {
            d.SelectComboIndex(CTimerDlg::kModeCombo, nEntry);
            d.Ok();
        });
        DoubleClick(t);
    };
    chooseMode(2);
    ASSERT_EQ(t->m_nMode, 1);
    wiresStay("mode 0 to mode 1");
    chooseMode(7);
    ASSERT_EQ(t->m_nMode, 6);
    wiresStay("mode 1 to mode 6");
    // Output 0's link starts at the output's place in mode 6, 15 below the timer's top.
    ASSERT_GE(LinkIndex(sym, "1003"), 0);
    const LinkRecord& out = e.LinkAt(LinkIndex(sym, "1003"));
    EXPECT_EQ(e.PinAt(e.FindPinIndexById(out.m_nFromId)).m_ptPin, t->m_ptPos + CPoint(60, 15));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A counter into a fast mode counts among the document's fast counters and loses the link at its input 1;
// back again the count drops and the new link at input 1 goes as well.
TEST_F(BlockDispatchTest, CounterIntoAFastModeCountsAndUnlinksInputOne) {
    ASSERT_TRUE(Open());
    if ((pView->GetDocument()->m_nModelCode & 0x08) != 0)
        GTEST_SKIP() << "the model has no fast counters";
    env.Respond().Expect(CCounterDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    const int c = Place(ID_TOOL_COUNTER, {620, 120});
    Place(ID_TOOL_INPUT, {370, 120});
    CItemBase* pCounter = pView->m_editor.BlockAt(c);
    const CString sym = pCounter->m_strSymbol;
    Link("I01", "0", sym, "1");
    ASSERT_TRUE(pView->m_editor.IsPinConnected(sym, 1));
    const int fast = pView->GetDocument()->m_nHighModeCounters;

    env.Respond().Expect(CCounterDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CCounterDlg::kModeCombo, 7); // mode 6
        d.Ok();
    });
    DoubleClick(pCounter);
    EXPECT_EQ(static_cast<CCounter*>(pCounter)->m_nMode, 6);
    EXPECT_EQ(pView->GetDocument()->m_nHighModeCounters, fast + 1);
    EXPECT_FALSE(pView->m_editor.IsPinConnected(sym, 1));

    env.Respond().Expect(CCounterDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CCounterDlg::kModeCombo, 6); // mode 5
        d.Ok();
    });
    DoubleClick(pCounter);
    EXPECT_EQ(static_cast<CCounter*>(pCounter)->m_nMode, 5);
    EXPECT_EQ(pView->GetDocument()->m_nHighModeCounters, fast);
}

// The Parameters List's edit of a counter whose input 1 came over a cut wire: the 1 kHz mode unlinks input 1
// and the cut wire's two split points go, so every block placed after the cut moves two places up the block
// list. The refilled list still shows every block in its place, and a row still edits the block it names.
TEST_F(BlockDispatchTest, AListEditThatDropsSplitPointsKeepsEveryRowOnItsBlock) {
    ASSERT_TRUE(Open());
    if ((pView->GetDocument()->m_nModelCode & 0x08) != 0)
        GTEST_SKIP() << "the model has no fast counters";
    Place(ID_TOOL_INPUT, {120, 120});
    env.Respond().Expect(CCounterDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    CItemBase* pCounter = pView->m_editor.BlockAt(Place(ID_TOOL_COUNTER, {370, 120}));
    const CString counter = pCounter->m_strSymbol;
    Link("I01", "0", counter, "1");
    Cut("I01", counter);
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 4) << "I01, the counter and the cut wire's split points";
    Place(ID_TOOL_OUTPUT, {620, 120});
    Place(ID_TOOL_OUTPUT, {620, 300});
    CTimer* pTimer = PlaceTimer({370, 400});
    ASSERT_NE(pTimer, nullptr);
    const CString timer = pTimer->m_strSymbol;
    const std::vector<std::string> rows = {"I01", "Q01", "Q02", std::string(counter) + " ",
                                           std::string(timer) + " "};
    auto startsAsRows = [&](const std::vector<std::string>& items) {
        if (items.size() != rows.size())
            return false;
        for (size_t i = 0; i < rows.size(); ++i)
            if (items[i].rfind(rows[i], 0) != 0)
                return false;
        return true;
    };

    env.Respond().Expect(CCounterDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CCounterDlg::kModeCombo, 7); // mode 6, the 1 kHz input counter
        d.Ok();
    });
    env.Respond().Expect(CTimerDlg::IDD, [](DialogDriver& d) {
        d.SetText(CTimerDlg::kLabelEdit, "after");
        d.Ok();
    });
    std::vector<std::string> before, after;
    env.Respond().Expect(CParamListDlg::IDD, [&](DialogDriver& d) {
        before = ParamListItems(d);
        ASSERT_TRUE(startsAsRows(before)) << ::testing::PrintToString(before);
        DoubleClickParamListItem(d, 3); // the counter's row
        after = ParamListItems(d);
        ASSERT_TRUE(startsAsRows(after)) << ::testing::PrintToString(after);
        DoubleClickParamListItem(d, 4); // the timer's row opens the timer's dialog
        d.Cancel();
    });
    Command(ID_EDIT_PARAMETER_LIST);
    EXPECT_EQ(static_cast<CCounter*>(pCounter)->m_nMode, 6);
    EXPECT_EQ(pView->m_program.m_blockList.Size(), 5) << "the split points went with the link";
    EXPECT_STREQ(pTimer->m_strLabel, "after");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A timer whose mode, time base and preset were set through its dialog, then the program simulated under
// virtual time: on delay of 2 seconds from I01 to Q01.
TEST_F(BlockDispatchTest, TimerSetThroughItsDialogSimulatesAtItsTime) {
    ASSERT_TRUE(Open());
    Place(ID_TOOL_INPUT, {120, 120});
    CTimer* t = PlaceTimer({370, 120}, [](DialogDriver& d) {
        d.SelectComboIndex(CTimerDlg::kModeCombo, 1);  // mode 0, on delay
        d.SelectComboIndex(CTimerDlg::kBase1Combo, 2); // seconds
        d.Type(CTimerDlg::kValue1Edit, "0002");
        d.Ok();
    });
    ASSERT_NE(t, nullptr);
    ASSERT_FLOAT_EQ(t->m_fPreset1, 2.f);
    Place(ID_TOOL_OUTPUT, {620, 120});
    Link("I01", "0", t->m_strSymbol, "1");
    Link(t->m_strSymbol, "0", "Q01", "1");
    ASSERT_EQ(pView->m_program.m_linkTable.Size(), 2);

    // The tool windows were closed in an earlier run (they would open over the sheet's left part).
    pView->m_bIoPanelShown = pView->m_bSliderPanelShown = pView->m_bAnalogInDlgShown = 0;
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    CItemBase* pInput = pView->m_editor.BlockAt(0);
    ASSERT_EQ(pInput->m_strSymbol, "I01");
    // The input switched on as a click on it does while simulating.
    const CPoint c = ClientOf(*pView, pInput->m_ptPos + CPoint(20, 20));
    platform::test::Move(hView, c);
    platform::test::Click(hView, c);
    env.Pump();
    auto q01 = [&] { return pView->m_program.m_ioState.Q[0]; };
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return pInput->m_nValue != 0; }, 1000));
    EXPECT_EQ(q01(), 0);
    // The output follows two seconds later (a scan and a timer tick every 400 ms): not before 1.6 s, by 2.8
    // s.
    env.Time().Advance(1600);
    EXPECT_EQ(q01(), 0);
    EXPECT_TRUE(env.Time().AdvanceUntil([&] { return q01() != 0; }, 1200, 400));
    Draw();
    platform::test::SaveSnapshot(hView,
                                 std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-timer-simulated.png");
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

// With the retentive counters of system setting 3, a counter leaving mode 3 hands its count to the new mode:
// mode 2 keeps at most the preset, mode 4 starts from 0.
TEST_F(BlockDispatchTest, RetentiveCounterHandsItsCountToTheNewMode) {
    ASSERT_TRUE(Open());
    env.Respond().Expect(CCounterDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    auto* c = static_cast<CCounter*>(pView->m_editor.BlockAt(Place(ID_TOOL_COUNTER, {620, 120})));
    ASSERT_EQ(c->m_nType, 21);
    pView->m_program.m_sysSettings[3] = 1;
    const struct { int index, mode, current; } rows[] = {{3, 2, 20}, {5, 4, 0}};
    for (const auto& r : rows) {
        c->m_nMode = 3;
        c->m_nCurValue = 40;
        c->m_nPreset = 20;
        env.Respond().Expect(CCounterDlg::IDD, [&r](DialogDriver& d) {
            d.SelectComboIndex(CCounterDlg::kModeCombo, r.index);
            d.Ok();
        });
        DoubleClick(c);
        EXPECT_EQ(c->m_nMode, r.mode);
        EXPECT_EQ(c->m_nCurValue, r.current) << r.mode;
    }
}

// The ramp's four-level mode keeps its ramp time in the ratio field: 12.5 opens as "0012.5"; a ramp time
// written back as 0 is 0.1. The two-level mode has twelve pins, the four-level one eleven.
TEST_F(BlockDispatchTest, RampTimeOfTheFourLevelRamp) {
    ASSERT_TRUE(Open());
    env.Respond().Expect(CARDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CARDlg::kModeCombo, 1);
        d.Type(CARDlg::kRampTime, "0012.5");
        d.Ok();
    });
    const int b = Place(ID_TOOL_AR, {620, 120});
    auto* ar = static_cast<CAR*>(pView->m_editor.BlockAt(b));
    ASSERT_EQ(ar->m_nType, 54);
    EXPECT_EQ(ar->m_nMode, 2);
    EXPECT_FLOAT_EQ(ar->m_fRatio, 12.5f);
    EXPECT_EQ(ar->m_nPinCount, 11);
    CString shown;
    env.Respond().Expect(CARDlg::IDD, [&](DialogDriver& d) {
        shown = d.Text(CARDlg::kRampTime);
        SaveArtefact(d, "block-dialog-ramp.png");
        d.Type(CARDlg::kRampTime, "0");
        d.Ok();
    });
    DoubleClick(ar);
    EXPECT_STREQ(shown, "0012.5");
    EXPECT_FLOAT_EQ(ar->m_fRatio, 0.1f);
    env.Respond().Expect(CARDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CARDlg::kModeCombo, 0);
        d.Ok();
    });
    DoubleClick(ar);
    EXPECT_EQ(ar->m_nMode, 1);
    EXPECT_EQ(ar->m_nPinCount, 12);
}

// A truth table is placed also when its dialog is cancelled; OK stores the mask.
TEST_F(BlockDispatchTest, TruthTableIsPlacedEvenOnCancel) {
    ASSERT_TRUE(Open());
    const int before = pView->m_program.m_blockList.Size();
    env.Respond().Expect(CBooleanDlg::IDD, [](DialogDriver& d) { d.Cancel(); });
    const int b = Place(ID_TOOL_TRUTH_TABLE, {620, 120});
    ASSERT_EQ(pView->m_program.m_blockList.Size(), before + 1);
    EXPECT_EQ(pView->m_editor.BlockAt(b)->m_nType, 58);
    EXPECT_EQ(env.Respond().DialogCount(CBooleanDlg::IDD), 1);
}

// The simulation's tool windows: the first run opens every one (the analog-input window too, though the model has
// no Ai05-Ai08); what the user closed stays closed on the next run, what stayed open comes back where it was;
// Simulator off puts them all away.
TEST_F(BlockDispatchTest, ToolWindowsComeBackAsTheUserLeftThem) {
    ASSERT_TRUE(Open());
    auto shown = [](const CWnd* p) { return p != nullptr && p->GetSafeHwnd() && p->IsWindowVisible(); };
    auto exists = [](const CWnd* p) { return p != nullptr && p->GetSafeHwnd() != nullptr; };
    const bool slider = (pView->GetDocument()->m_nModelCode & 0x08) == 0;

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_TRUE(shown(pView->m_pIoStatusPanel));
    EXPECT_EQ(shown(pView->m_pSliderPanel), slider);
    ASSERT_TRUE(shown(pView->m_pAnalogInDlg));
    // The user closes the I/O status panel and moves the analog-input window.
    pView->OnIoStatusPanel();
    EXPECT_FALSE(exists(pView->m_pIoStatusPanel));
    pView->m_pAnalogInDlg->SetWindowPos(nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CRect moved;
    pView->m_pAnalogInDlg->GetWindowRect(&moved);

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(pView->m_bIoPanelShown, 0);
    EXPECT_EQ(pView->m_bAnalogInDlgShown, 1);
    EXPECT_FALSE(exists(pView->m_pAnalogInDlg)) << "destroyed, its object kept";
    EXPECT_FALSE(shown(pView->m_pSliderPanel)) << "hidden";
    if (slider) {
        EXPECT_TRUE(exists(pView->m_pSliderPanel));
    }

    Command(ID_VIEW_SIMULATOR);
    EXPECT_FALSE(shown(pView->m_pIoStatusPanel));
    ASSERT_TRUE(shown(pView->m_pAnalogInDlg));
    CRect back;
    pView->m_pAnalogInDlg->GetWindowRect(&back);
    EXPECT_EQ(back, moved);
    EXPECT_EQ(shown(pView->m_pSliderPanel), slider);
    Command(ID_VIEW_SIMULATOR);
}

// Scripted dialogs of named operand kinds (their real dialogs join the table later): each writes a label and
// chooses a name, as a dialog's run function does.
INT_PTR ChooseI03(CItemBase& block, const BlockDialogContext&, BlockDialogResult& result) {
    block.m_strLabel = "Door";
    result.strName = "I03";
    return IDOK;
}
INT_PTR ChooseQ02(CItemBase&, const BlockDialogContext&, BlockDialogResult& result) {
    result.strName = "Q02";
    return IDOK;
}
INT_PTR PwmTypeTwo(CItemBase& block, const BlockDialogContext&, BlockDialogResult& result) {
    static_cast<CPWM&>(block).m_nMode = 2;
    result.strName = block.m_strSymbol;
    return IDOK;
}

// Renaming a named operand: the used flag moves, the connections that carried the old name carry the new
// one, and for I, X, M, N and Z the HMI references are renewed; the same name again changes nothing.
TEST_F(BlockDispatchTest, RenamingAnOperandMovesItsFlagAndConnections) {
    ASSERT_TRUE(Open());
    const int i = Place(ID_TOOL_INPUT, {120, 120});
    const int q = Place(ID_TOOL_OUTPUT, {620, 120});
    Place(ID_TOOL_AND, {370, 120});
    Link("I01", "0", "B001", "1");
    Link("B001", "0", "Q01", "1");
    CItemBase* pInput = pView->m_editor.BlockAt(i);
    CItemBase* pOutput = pView->m_editor.BlockAt(q);
    auto connections = [&](const char* name) {
        int n = 0;
        for (const PinRecord& p : pView->m_program.m_pinTable.m_pins)
            n += p.m_strConnection == name || p.m_strBlockSymbol == name ? 1 : 0;
        return n;
    };
    const int wasI01 = connections("I01");
    ASSERT_GT(wasI01, 0);
    {
        ScopedBlockDialogRun run(186, &ChooseI03);
        const int renewals = pView->m_nHmiRenewals;
        const size_t steps = UndoSteps();
        DoubleClick(pInput);
        EXPECT_STREQ(pInput->m_strSymbol, "I03");
        EXPECT_STREQ(pInput->m_strLabel, "Door");
        EXPECT_FALSE(Pool().IsUsed(OperandKind::Input, 0));
        EXPECT_TRUE(Pool().IsUsed(OperandKind::Input, 2));
        EXPECT_EQ(connections("I01"), 0);
        EXPECT_EQ(connections("I03"), wasI01);
        EXPECT_TRUE(pView->m_editor.IsPinConnected("B001", 1));
        EXPECT_EQ(pView->m_nHmiRenewals, renewals + 1);
        EXPECT_EQ(UndoSteps(), steps + 1);
        // The same name again: no flag moves, no renewal (the closing steps still run).
        DoubleClick(pInput);
        EXPECT_TRUE(Pool().IsUsed(OperandKind::Input, 2));
        EXPECT_EQ(pView->m_nHmiRenewals, renewals + 1);
    }
    {
        // An output's rename renews no HMI references.
        ScopedBlockDialogRun run(208, &ChooseQ02);
        const int renewals = pView->m_nHmiRenewals;
        DoubleClick(pOutput);
        EXPECT_STREQ(pOutput->m_strSymbol, "Q02");
        EXPECT_TRUE(Pool().IsUsed(OperandKind::Output, 1));
        EXPECT_FALSE(Pool().IsUsed(OperandKind::Output, 0));
        EXPECT_EQ(pView->m_nHmiRenewals, renewals);
    }
}

// A PWM block changed to type 2 keeps one pin: its inputs 2 to 4 go.
TEST_F(BlockDispatchTest, PwmTypeTwoDropsItsInputs) {
    ASSERT_TRUE(Open());
    const int p = Place(ID_TOOL_PWM, {620, 120});
    CItemBase* pPwm = pView->m_editor.BlockAt(p);
    ASSERT_EQ(pPwm->m_nType, 11);
    ASSERT_EQ(static_cast<CPWM*>(pPwm)->m_nMode, 1);
    ScopedBlockDialogRun run(229, &PwmTypeTwo);
    DoubleClick(pPwm);
    EXPECT_EQ(pPwm->m_nPinCount, 1);
    for (const char* pin : {"2", "3", "4"})
        EXPECT_LT(pView->m_editor.FindPinIndex(pPwm->m_strSymbol, pin, 0), 0) << pin;
}

// The pins and links of mode changes, row by row, on wires drawn with the Connect tool: a link re-created by
// the edits joins the same source pin to the input it moved with.
TEST_F(BlockDispatchTest, ModeChangesMoveTheLinksWithTheirPins) {
    ASSERT_TRUE(Open());
    CSheetEditor& e = pView->m_editor;
    auto source = [&](const CString& block, const char* no) {
        const int i = e.FindPinIndex(block, no, 0);
        return i >= 0 ? e.PinAt(i).m_strConnection : CString("-");
    };
    auto hasPin = [&](const CString& block, const char* no, int kind) {
        return e.FindPinIndex(block, no, kind) >= 0;
    };
    auto outLinks = [&](const CString& block, const char* no) {
        const int i = e.FindPinIndex(block, no, 1);
        return i >= 0 ? e.PinAt(i).m_nLinkCount : -1;
    };
    // Sources: analog inputs Ai01 to Ai03 and a timer feeding outputs.
    const int a1 = Place(ID_TOOL_ANALOG_INPUT, {60, 60});
    const int a2 = Place(ID_TOOL_ANALOG_INPUT, {60, 200});
    const int a3 = Place(ID_TOOL_ANALOG_INPUT, {60, 340});
    const CString ai1 = e.BlockAt(a1)->m_strSymbol, ai2 = e.BlockAt(a2)->m_strSymbol,
                  ai3 = e.BlockAt(a3)->m_strSymbol;

    // Timer in mode 0, input 2 linked: mode 1 puts the link at input 3 with a new unlinked input 2 (5 pins);
    // back in mode 0 input 2 is gone and input 3 is input 2 again, with its link.
    CTimer* t = PlaceTimer({370, 60}, [](DialogDriver& d) {
        d.SelectComboIndex(CTimerDlg::kModeCombo, 1); // mode 0
        d.Ok();
    });
    ASSERT_NE(t, nullptr);
    const CString ts = t->m_strSymbol;
    Link(ai1, "0", ts, "2");
    ASSERT_STREQ(source(ts, "2"), ai1);
    auto timerMode = [&](int nEntry) {
        env.Respond().Expect(CTimerDlg::IDD, [nEntry](DialogDriver& d) {
            d.SelectComboIndex(CTimerDlg::kModeCombo, nEntry);
            d.Ok();
        });
        DoubleClick(t);
    };
    timerMode(2); // mode 1
    ASSERT_EQ(t->m_nMode, 1);
    EXPECT_EQ(t->m_nPinCount, 5);
    EXPECT_STREQ(source(ts, "3"), ai1) << "A to B: the link of input 2 at input 3";
    EXPECT_TRUE(hasPin(ts, "2", 0));
    EXPECT_STRNE(source(ts, "2"), ai1) << "A to B: a new unlinked input 2";
    timerMode(1); // mode 0
    ASSERT_EQ(t->m_nMode, 0);
    EXPECT_EQ(t->m_nPinCount, 4);
    EXPECT_FALSE(hasPin(ts, "3", 0)) << "B to A: input 3 renumbered 2";
    EXPECT_STREQ(source(ts, "2"), ai1) << "B to A: the link came with its pin";

    // Counter: its preset input 4 linked; into mode 7 the link is at input 3 and input 5 is new and
    // unlinked (7 pins); out of mode 7 it goes back to input 4 and input 5 goes (6 pins).
    if ((pView->GetDocument()->m_nModelCode & 0x08) == 0) {
        env.Respond().Expect(CCounterDlg::IDD, [](DialogDriver& d) { d.Ok(); });
        const int c = Place(ID_TOOL_COUNTER, {370, 240});
        CItemBase* pc = e.BlockAt(c);
        const CString cs = pc->m_strSymbol;
        Link(ai2, "0", cs, "4");
        ASSERT_STREQ(source(cs, "4"), ai2);
        auto counterMode = [&](int nEntry) {
            env.Respond().Expect(CCounterDlg::IDD, [nEntry](DialogDriver& d) {
                d.SelectComboIndex(CCounterDlg::kModeCombo, nEntry);
                d.Ok();
            });
            DoubleClick(pc);
        };
        counterMode(8); // mode 7
        ASSERT_EQ(static_cast<CCounter*>(pc)->m_nMode, 7);
        EXPECT_EQ(pc->m_nPinCount, 7);
        EXPECT_STREQ(source(cs, "3"), ai2) << "into mode 7: the preset link at input 3";
        EXPECT_TRUE(hasPin(cs, "5", 0));
        EXPECT_STRNE(source(cs, "5"), ai2);
        counterMode(1); // mode 0
        ASSERT_EQ(static_cast<CCounter*>(pc)->m_nMode, 0);
        EXPECT_EQ(pc->m_nPinCount, 6);
        EXPECT_FALSE(hasPin(cs, "5", 0));
        EXPECT_STREQ(source(cs, "4"), ai2) << "out of mode 7: the link back at input 4";
    }

    // Comparator in mode 0: Ay (3) and the reference (4) linked; mode 3 loses the Ay link and the reference
    // link moves with its pin to 3 (4 pins).
    env.Respond().Expect(CAnalogCompareDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CAnalogCompareDlg::kModeCombo, 1); // mode 0
        d.Ok();
    });
    const int g = Place(ID_TOOL_ANALOG_COMPARE, {370, 420});
    CItemBase* pg = e.BlockAt(g);
    const CString gs = pg->m_strSymbol;
    Link(ai1, "0", gs, "3");
    Link(ai3, "0", gs, "4");
    ASSERT_STREQ(source(gs, "3"), ai1);
    ASSERT_STREQ(source(gs, "4"), ai3);
    env.Respond().Expect(CAnalogCompareDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CAnalogCompareDlg::kModeCombo, 4); // mode 3
        d.Ok();
    });
    DoubleClick(pg);
    ASSERT_EQ(static_cast<CAnalogCompare*>(pg)->m_nMode, 3);
    EXPECT_EQ(pg->m_nPinCount, 4);
    EXPECT_FALSE(hasPin(gs, "4", 0));
    EXPECT_STREQ(source(gs, "3"), ai3) << "the reference link moved with its pin from 4 to 3";
    EXPECT_EQ(outLinks(ai1, "0"), 1) << "the Ay link is gone (Ai01 still feeds the timer)";
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Every wired dialog opens when its block is placed, with the proposed number, and again by a double click;
// each one's picture is kept as an artefact.
TEST_F(BlockDispatchTest, EachWiredDialogOpensOnPlacingAndDoubleClick) {
    ASSERT_TRUE(Open());
    const struct {
        UINT tool, dialog;
        int type;
        const char* name;
    } rows[] = {
        {ID_TOOL_TIMER, CTimerDlg::IDD, 20, "timer"},
        {ID_TOOL_COUNTER, CCounterDlg::IDD, 21, "counter"},
        {ID_TOOL_RTC, CRTCBlockDlg::IDD, 22, "clock-switch"},
        {ID_TOOL_ANALOG_COMPARE, CAnalogCompareDlg::IDD, 23, "comparator"},
        {ID_TOOL_DATA_REGISTER, CDRDlg::IDD, 39, "data-register"},
        {ID_TOOL_AR, CARDlg::IDD, 54, "ramp"},
        {ID_TOOL_TRUTH_TABLE, CBooleanDlg::IDD, 58, "truth-table"},
    };
    int x = 120;
    for (const auto& r : rows) {
        env.Respond().Expect(r.dialog, [&r](DialogDriver& d) {
            SaveArtefact(d, (std::string("block-dialog-") + r.name + ".png").c_str());
            d.Ok();
        });
        const int before = pView->m_program.m_blockList.Size();
        const int b = Place(r.tool, {x, 320});
        x += 110;
        ASSERT_EQ(pView->m_program.m_blockList.Size(), before + 1) << r.name;
        CItemBase* p = pView->m_editor.BlockAt(b);
        EXPECT_EQ(p->m_nType, r.type) << r.name;
        env.Respond().Expect(r.dialog, [](DialogDriver& d) { d.Cancel(); });
        DoubleClick(p);
        EXPECT_EQ(env.Respond().DialogCount(r.dialog), 2) << r.name;
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Each simulation scan shows the new states in the I/O status panel: an output driven by a High block is lit
// there after the first scan, without a click.
TEST_F(BlockDispatchTest, ScansRefreshTheIoStatusPanel) {
    ASSERT_TRUE(Open());
    Place(ID_TOOL_HIGH, {120, 120});
    Place(ID_TOOL_OUTPUT, {370, 120});
    const CString high = pView->m_editor.BlockAt(0)->m_strSymbol;
    Link(high, "0", "Q01", "1");
    Command(ID_VIEW_SIMULATOR);
    CInputStatusDlg* pPanel = pView->m_pIoStatusPanel;
    ASSERT_TRUE(pPanel != nullptr && pPanel->GetSafeHwnd() != nullptr);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstQ), 0);
    EXPECT_TRUE(env.Time().AdvanceUntil([&] { return pPanel->ShownState(CInputStatusDlg::kFirstQ) == 1; },
                                        2000, 100));
    EXPECT_EQ(pView->m_program.m_ioState.Q[0], 1);
    Command(ID_VIEW_SIMULATOR);
}

// While a simulation runs the timer's dialog opens read-only and its current values are not written back;
// while a program is written to the relay no dialog opens at all (a transfer may rebuild the diagram).
TEST_F(BlockDispatchTest, RunningAndTransferLimitTheDialog) {
    ASSERT_TRUE(Open());
    CTimer* t = PlaceTimer({620, 120});
    ASSERT_NE(t, nullptr);
    pView->m_bIoPanelShown = pView->m_bSliderPanelShown = pView->m_bAnalogInDlgShown = 0;
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    t->m_fCurValue1 = 1.5f;
    bool readOnly = false;
    env.Respond().Expect(CTimerDlg::IDD, [&](DialogDriver& d) {
        readOnly = !d.IsEnabled(CTimerDlg::kNumberEdit) && !d.IsEnabled(CTimerDlg::kModeCombo) &&
                   !d.IsEnabled(CTimerDlg::kValue1Edit);
        d.Type(CTimerDlg::kLabelEdit, "while running");
        d.Ok();
    });
    DoubleClick(t);
    EXPECT_TRUE(readOnly);
    EXPECT_STREQ(t->m_strLabel, "while running");
    EXPECT_FLOAT_EQ(t->m_fCurValue1, 1.5f);
    Command(ID_VIEW_SIMULATOR);

    pView->m_session.m_bDownloading = 1;
    const size_t steps = UndoSteps();
    DoubleClick(t); // an unexpected dialog would fail the test
    EXPECT_EQ(UndoSteps(), steps);
    pView->m_session.m_bDownloading = 0;
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Select Model offers the older relays' capacity file while a comparator keeps only its reference: their record
// carries the reference and no Ax or Ay constant, so a comparator with either constant greys the choice.
TEST_F(BlockDispatchTest, TheOlderCapacityFileTakesAComparatorsReferenceButNotItsConstants) {
    ASSERT_TRUE(Open());
    const int modeEntry = CAnalogCompareDlg::EntryOfMode(1); // Ax<=Ay: every value may be typed
    auto setValues = [modeEntry](const char* ax, const char* ay, const char* ref) {
        return [=](DialogDriver& d) {
            d.SelectComboIndex(CAnalogCompareDlg::kModeCombo, modeEntry);
            d.Type(CAnalogCompareDlg::kAxEdit, ax);
            d.Type(CAnalogCompareDlg::kAyEdit, ay);
            d.Type(CAnalogCompareDlg::kRefEdit, ref);
            d.Ok();
        };
    };
    auto olderFileOffered = [&] {
        bool enabled = false;
        env.Respond().Expect(kModelDialog, [&](DialogDriver& d) {
            enabled = d.IsEnabled(1415) != 0;
            d.Cancel();
        });
        Command(ID_SELECT_MODEL);
        return enabled;
    };
    env.Respond().Expect(CAnalogCompareDlg::IDD, setValues("0000", "0000", "0300"));
    CItemBase* pCmp = pView->m_editor.BlockAt(Place(ID_TOOL_ANALOG_COMPARE, {370, 120}));
    ASSERT_EQ(pCmp->m_nType, 23);
    ASSERT_FLOAT_EQ(static_cast<CAnalogCompare*>(pCmp)->m_fRefValue, 3.f);
    EXPECT_TRUE(olderFileOffered()) << "a reference alone fits the older record";

    const struct {
        const char *ax, *ay, *ref;
        bool offered;
    } rows[] = {{"0250", "0000", "0000", false},
                {"0000", "0125", "0300", false},
                {"0000", "0000", "0000", true}};
    for (const auto& r : rows) {
        env.Respond().Expect(CAnalogCompareDlg::IDD, setValues(r.ax, r.ay, r.ref));
        DoubleClick(pCmp);
        EXPECT_EQ(olderFileOffered(), r.offered) << r.ax << " " << r.ay << " " << r.ref;
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A comparator whose Ax input is linked shows Ax as 0 and read-only (Cancel keeps its set value); mode 5
// unlinks inputs 2 to 4.
TEST_F(BlockDispatchTest, LinkedComparatorInputShowsZeroAndModeFiveUnlinksIt) {
    ASSERT_TRUE(Open());
    Place(ID_TOOL_ANALOG_INPUT, {120, 120});
    env.Respond().Expect(CAnalogCompareDlg::IDD, [](DialogDriver& d) {
        d.Type(CAnalogCompareDlg::kAxEdit, "0750");
        d.Ok();
    });
    const int g = Place(ID_TOOL_ANALOG_COMPARE, {370, 120});
    CItemBase* pCmp = pView->m_editor.BlockAt(g);
    ASSERT_EQ(pCmp->m_nType, 23);
    const CString ai = pView->m_editor.BlockAt(0)->m_strSymbol;
    Link(ai, "0", pCmp->m_strSymbol, "2");
    ASSERT_TRUE(pView->m_editor.IsPinConnected(pCmp->m_strSymbol, 2));
    CString ax;
    bool axEnabled = true;
    env.Respond().Expect(CAnalogCompareDlg::IDD, [&](DialogDriver& d) {
        ax = d.Text(CAnalogCompareDlg::kAxEdit);
        axEnabled = d.IsEnabled(CAnalogCompareDlg::kAxEdit) != 0;
        d.Cancel();
    });
    DoubleClick(pCmp);
    EXPECT_STREQ(ax, CAnalogCompareDlg::ValueText(0));
    EXPECT_FALSE(axEnabled);
    EXPECT_FLOAT_EQ(static_cast<CAnalogCompare*>(pCmp)->m_fPreValue1, 7.5f);

    env.Respond().Expect(CAnalogCompareDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CAnalogCompareDlg::kModeCombo, CAnalogCompareDlg::EntryOfMode(5));
        d.Ok();
    });
    DoubleClick(pCmp);
    EXPECT_EQ(static_cast<CAnalogCompare*>(pCmp)->m_nMode, 5);
    EXPECT_FALSE(pView->m_editor.IsPinConnected(pCmp->m_strSymbol, 2));
}

// The second capacity file's mode list stops at entry "5"; Select Model looks at the last comparator's mode
// only, so an earlier one can keep mode 6 ("Ax=Reference value") there. Its dialog then shows that mode, and
// OK without a change leaves the mode, the pins and the link at Ax as they were (taken for the special mode
// 5, the OK unlinked inputs 2 to 4 and gave the block a fourth input).
TEST_F(BlockDispatchTest, AComparatorModeTheListLacksIsKept) {
    ASSERT_TRUE(Open());
    Place(ID_TOOL_ANALOG_INPUT, {120, 120});
    env.Respond().Expect(CAnalogCompareDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CAnalogCompareDlg::kModeCombo, CAnalogCompareDlg::EntryOfMode(6));
        d.Ok();
    });
    auto* pCmp =
        static_cast<CAnalogCompare*>(pView->m_editor.BlockAt(Place(ID_TOOL_ANALOG_COMPARE, {370, 120})));
    ASSERT_EQ(pCmp->m_nType, 23);
    ASSERT_EQ(pCmp->m_nMode, 6);
    env.Respond().Expect(CAnalogCompareDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    ASSERT_EQ(pView->m_editor.BlockAt(Place(ID_TOOL_ANALOG_COMPARE, {370, 320}))->m_nType, 23);
    Link(pView->m_editor.BlockAt(0)->m_strSymbol, "0", pCmp->m_strSymbol, "2");
    ASSERT_TRUE(pView->m_editor.IsPinConnected(pCmp->m_strSymbol, 2));
    env.Respond().Expect(kModelDialog, [](DialogDriver& d) {
        d.SelectComboIndex(1415, 1); // the second capacity file
        d.Ok();
    });
    Command(ID_SELECT_MODEL);
    ASSERT_EQ(pView->GetDocument()->m_bUseTyp2, 1);

    EXPECT_STREQ(OkShowing(pCmp, CAnalogCompareDlg::IDD, CAnalogCompareDlg::kModeText), "Ax=Reference value");
    EXPECT_EQ(pCmp->m_nMode, 6);
    EXPECT_EQ(pCmp->m_nPinCount, 4);
    EXPECT_TRUE(pView->m_editor.IsPinConnected(pCmp->m_strSymbol, 2));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The timer's run function refuses mode 6 when no timer number is left (it writes nothing then): the view's
// message dialog shows the refusal, and neither the HMI upkeep nor the closing steps run.
INT_PTR RefuseModeSix(CItemBase&, const BlockDialogContext&, BlockDialogResult&) {
    return kDialogRefusedTimerMode;
}

TEST_F(BlockDispatchTest, RefusedTimerModeShowsItsTextAndRecordsNothing) {
    ASSERT_TRUE(Open());
    CTimer* t = PlaceTimer({620, 120});
    ASSERT_NE(t, nullptr);
    ScopedBlockDialogRun run(CTimerDlg::IDD, &RefuseModeSix);
    CString text;
    env.Respond().Expect(CMessageDlg::IDD, [&](DialogDriver& d) {
        text = pView->m_msgDlg.m_strText;
        d.Press(VK_RETURN);
    });
    const size_t steps = UndoSteps();
    const int renewals = pView->m_nHmiRenewals;
    pView->GetDocument()->SetModifiedFlag(FALSE);
    DoubleClick(t);
    EXPECT_STREQ(text, "The number of Timer is over ranged,mode can not be changed!");
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(pView->m_nHmiRenewals, renewals);
    EXPECT_FALSE(pView->GetDocument()->IsModified());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// In Key Pad mode the relay's picture stands where the I/O status panel would: it stays hidden, the
// high-speed input window comes instead of the slider panel.
TEST_F(BlockDispatchTest, KeyPadModeBringsTheHighSpeedWindowInstead) {
    ASSERT_TRUE(Open());
    auto shown = [](const CWnd* p) { return p != nullptr && p->GetSafeHwnd() && p->IsWindowVisible(); };
    const bool highSpeed = (pView->GetDocument()->m_nModelCode & 0x08) == 0;
    pView->m_panel.m_bKeyPad = 1;
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_FALSE(shown(pView->m_pIoStatusPanel));
    EXPECT_FALSE(shown(pView->m_pSliderPanel));
    EXPECT_EQ(shown(pView->m_pHsInputDlg), highSpeed);
    Command(ID_VIEW_SIMULATOR);
    pView->m_panel.m_bKeyPad = 0;
    EXPECT_FALSE(shown(pView->m_pHsInputDlg));
}


// An analog output set to mode 1 (current 0-20mA) and raw value 2047 holds 500 (2047 x 1000 / 4095 =
// 499.88, rounded). Saved and opened again, its dialog opens on mode 1 and 2047 (the block's 500 as the raw
// value), and OK after changing only the label leaves 500, which the next save keeps.
TEST_F(BlockDispatchTest, AnalogOutputDialogOpensOnTheSavedValueAndMode) {
    ASSERT_TRUE(Open(21)); // Zeph-20HT-DL: analog outputs
    const int b = Place(ID_TOOL_ANALOG_OUTPUT, {370, 120});
    ASSERT_EQ(pView->m_editor.BlockAt(b)->m_nType, 38);
    ASSERT_STREQ(pView->m_editor.BlockAt(b)->m_strSymbol, "AQ01");
    env.Respond().Expect(CAQDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CAQDlg::kModeCombo, 1);
        d.Type(CAQDlg::kValueEdit, "2047");
        d.Ok();
    });
    DoubleClick(pView->m_editor.BlockAt(b));
    ASSERT_EQ(static_cast<CAQ*>(pView->m_editor.BlockAt(b))->m_nParam, 500);
    SaveAs("aq.gfb");
    ASSERT_NE(CloseAndOpen("aq.gfb"), nullptr);

    const AqDialogTexts shown = OkAqDialog("AQ01", "pump");
    EXPECT_STREQ(shown.value, "2047");
    EXPECT_STREQ(shown.mode, "Current 0-20mA");
    EXPECT_STREQ(shown.info, "Current 0-20mA   DRD4  value:05.00");
    EXPECT_EQ(static_cast<CAQ*>(Find("AQ01"))->m_nParam, 500);
    EXPECT_EQ(pView->m_program.m_aqModes[0], 1);
    SaveAs("aq-labelled.gfb");
    ASSERT_NE(CloseAndOpen("aq-labelled.gfb"), nullptr);
    const CItemBase* back = Find("AQ01");
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->m_strLabel, "pump");
    EXPECT_EQ(static_cast<const CAQ*>(back)->m_nParam, 500);
    EXPECT_EQ(pView->m_program.m_aqModes[0], 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// V01 at 8.00 with gain 1 and offset +0 feeds AQ01: the output takes 800 (8.00 x 100) in mode 0 (0-10 V,
// limit 1000). Its dialog, opened by a double click while the simulation runs, sets mode 1 (current 0-20 mA):
// from the next scan on the output is limited to 500, the analog output table with it.
TEST_F(BlockDispatchTest, AnalogOutputModeSetWhileSimulatingLimitsTheNextScan) {
    ASSERT_TRUE(Open(21)); // Zeph-20HT-DL: analog outputs
    const int v = Place(ID_TOOL_V_INPUT, {120, 120});
    ASSERT_STREQ(pView->m_editor.BlockAt(v)->m_strSymbol, "V01");
    env.Respond().Expect(CVDlg::IDD, [](DialogDriver& d) {
        d.Type(CVDlg::kValueEdit, "8.00");
        d.Type(CVDlg::kGain, "1");
        d.Type(CVDlg::kOffset, "+0");
        d.Ok();
    });
    DoubleClick(pView->m_editor.BlockAt(v));
    const int b = Place(ID_TOOL_ANALOG_OUTPUT, {370, 120});
    CAQ* aq = static_cast<CAQ*>(pView->m_editor.BlockAt(b));
    ASSERT_STREQ(aq->m_strSymbol, "AQ01");
    ASSERT_EQ(pView->m_program.m_aqModes[0], 0);
    Link("V01", "0", "AQ01", "1");
    ASSERT_EQ(pView->m_program.m_linkTable.Size(), 1);

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    // The user closes the simulation's panels, which open over the sheet.
    const std::pair<CWnd*, UINT> panels[] = {{pView->m_pIoStatusPanel, ID_PANEL_IO_STATUS},
                                             {pView->m_pSliderPanel, ID_PANEL_ANALOG_SLIDER},
                                             {pView->m_pAnalogInDlg, ID_PANEL_ANALOG_INPUT},
                                             {pView->m_pHsInputDlg, ID_PANEL_HS_INPUT}};
    for (const auto& [pPanel, nCommand] : panels)
        if (pPanel != nullptr && pPanel->GetSafeHwnd() && pPanel->IsWindowVisible())
            Command(nCommand);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return aq->m_nCurValue == 800; }, 2000, 100));
    EXPECT_EQ(pView->m_program.m_nAnalogOutValues[1], 800);

    env.Respond().Expect(CAQDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(CAQDlg::kModeCombo, 1); // Current 0-20mA
        d.Ok();
    });
    DoubleClick(aq);
    ASSERT_EQ(env.Respond().DialogCount(CAQDlg::IDD), 1);
    ASSERT_EQ(pView->m_program.m_aqModes[0], 1);
    EXPECT_TRUE(env.Time().AdvanceUntil([&] { return aq->m_nCurValue == 500; }, 2000, 100))
        << "AQ01 shows " << aq->m_nCurValue;
    EXPECT_EQ(pView->m_program.m_nAnalogOutValues[1], 500);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// V02 without an Ai02 block: value 1.00, gain 20 and offset +3 give 23.00. Opened again, the sheet shows
// 23.00, a Save As without an edit writes the bytes of the first save, and the V dialog opens on value
// 1.00, gain 20, offset +3 and result 23.00.
TEST_F(BlockDispatchTest, VValueWithoutItsAnalogInputSurvivesOpenAndSave) {
    ASSERT_TRUE(Open(21));
    const CItemBase* v = PlaceV02();
    ASSERT_NE(v, nullptr);
    ASSERT_FLOAT_EQ(static_cast<const CV*>(v)->m_fValue, 23.0f);
    Draw();
    const std::string first = SaveAs("v.gfb");
    ASSERT_FALSE(first.empty());
    ASSERT_NE(CloseAndOpen("v.gfb"), nullptr);
    const CV* opened = static_cast<const CV*>(Find("V02"));
    ASSERT_NE(opened, nullptr);
    {
        BlockViewScope drawn(&pView->m_program); // the value the sheet shows, as its painting reads it
        EXPECT_FLOAT_EQ(opened->ComputeValue(), 23.0f);
    }
    EXPECT_FLOAT_EQ(opened->m_fValue, 23.0f);
    EXPECT_EQ(SaveAs("v-again.gfb"), first);
    EXPECT_FALSE(pView->GetDocument()->IsModified());

    ExpectVDialog(opened, "1.00", "20", "+3", "23.00");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// V01 holds value 1.00, gain 20 and offset +3 (23.00). While the simulation runs (a double click on an input
// block then plays the input, so the Parameters List leads to the dialog) its dialog sets value 0.50, gain
// 10 and offset -2: 10 x 0.50 - 2 = 3.00. After Simulator off the sheet still shows 3.00 and the dialog
// opens on what the user typed, so the stored V value and the settings it is made from agree.
TEST_F(BlockDispatchTest, ValueDialogEditWhileSimulatingIsTheProjectsAfterSimulatorOff) {
    ASSERT_TRUE(Open(21));
    const int b = Place(ID_TOOL_V_INPUT, {370, 120});
    auto* v = static_cast<CV*>(pView->m_editor.BlockAt(b));
    ASSERT_STREQ(v->m_strSymbol, "V01");
    env.Respond().Expect(CVDlg::IDD, TypeVSettings("1.00", "20", "+3"));
    DoubleClick(v);
    ASSERT_FLOAT_EQ(v->m_fValue, 23.0f);

    pView->m_bIoPanelShown = pView->m_bSliderPanelShown = pView->m_bAnalogInDlgShown = 0;
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    env.Respond().Expect(CParamListDlg::IDD, [](DialogDriver& d) {
        ASSERT_EQ(ParamListItems(d).size(), 1u);
        DoubleClickParamListItem(d, 0);
        d.Cancel();
    });
    env.Respond().Expect(CVDlg::IDD, TypeVSettings("0.50", "10", "-2"));
    Command(ID_EDIT_PARAMETER_LIST);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_FLOAT_EQ(v->m_fValue, 3.0f);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_FLOAT_EQ(v->m_fValue, 3.0f);

    ExpectVDialog(v, "0.50", "10", "-2", "3.00");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// V02 without an Ai02 block: value 1.00, gain 20 and offset +3 show 23.00. Online > Set Analog gives channel 2
// the gain 10 while the Key Pad is shown: the V block takes 10 x 1.00 + 3 = 13.00 at once, so a save made
// before the sheet is painted again writes 13.00 in V02's record (the bytes of its symbol, empty label and float). Opened again the sheet shows 13.00, a Save As without an
// edit writes the same bytes, and the V dialog opens on value 1.00, gain 10, offset +3 and result 13.00.
TEST_F(BlockDispatchTest, VValueAfterSetAnalogIsSavedAndOpenedAsTheSheetShowsIt) {
    ASSERT_TRUE(Open(21));
    CV* v = PlaceV02();
    ASSERT_NE(v, nullptr);
    PlaceOnSheet(pView, 38, "AQ01", CPoint(560, 120)); // the Key Pad takes a complete program
    LinkOnSheet(pView, "V02", "AQ01", "1");
    Draw();
    ASSERT_FLOAT_EQ(v->m_fValue, 23.0f);

    // While the Key Pad is shown the sheet is not painted: the save comes before any painting.
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    env.Respond().Expect(CSetAnalogDlg::IDD, [](DialogDriver& d) {
        d.Type(CSetAnalogDlg::kGainEdits[1], "10");
        d.Ok();
    });
    Command(ID_ONLINE_SET_ANALOG);
    ASSERT_EQ(env.Respond().DialogCount(CSetAnalogDlg::IDD), 1);
    EXPECT_FLOAT_EQ(v->m_fValue, 13.0f);
    const std::string first = SaveAs("v-gain.gfb");
    env.Respond().Expect(CQuestionDlg::IDD, [](DialogDriver& d) { d.Cancel(); }); // no automatic alignment
    Command(ID_VIEW_FBD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);
    Draw();
    {
        BlockViewScope drawn(&pView->m_program);
        EXPECT_FLOAT_EQ(v->ComputeValue(), 13.0f);
    }
    EXPECT_FLOAT_EQ(v->m_fValue, 13.0f);
    EXPECT_NE(first.find(Bytes{}.str("V02").str("").f(13.0f).s), std::string::npos);

    env.Respond().Expect(CYesNoCancelDlg::IDD, [](DialogDriver& d) { d.Click(CYesNoCancelDlg::kNoButton); });
    ASSERT_NE(CloseAndOpen("v-gain.gfb"), nullptr);
    const CV* opened = static_cast<const CV*>(Find("V02"));
    ASSERT_NE(opened, nullptr);
    {
        BlockViewScope drawn(&pView->m_program);
        EXPECT_FLOAT_EQ(opened->ComputeValue(), 13.0f);
    }
    EXPECT_FLOAT_EQ(opened->m_fValue, 13.0f);
    EXPECT_EQ(SaveAs("v-gain-again.gfb"), first);
    ExpectVDialog(opened, "1.00", "10", "+3", "13.00");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The same gain change made on the Key Pad's analog page, where the sheet is not painted: V02 at value 1.00,
// gain 20 and offset +3 (23.00); on the page of inputs 1/2, Down twice to input 2's gain, Right to its tens,
// Select and Up make 020 into 030, OK keeps it. Saved while the Key Pad is shown (File Save As, or Yes at File
// Close), V02's record holds 30 x 1.00 + 3 = 33.00; opened again, channel 2 holds 1.00 and the sheet shows
// 33.00.
TEST_F(BlockDispatchTest, VValueAfterAKeyPadGainChangeIsSavedAndOpenedAsTheSheetShowsIt) {
    ASSERT_TRUE(Start());
    for (const bool atClose : {false, true}) {
        SCOPED_TRACE(atClose ? "Yes at File Close" : "File Save As");
        ASSERT_NE(NewProject(21), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        hView = pView->GetSafeHwnd();
        CV* v = PlaceV02();
        ASSERT_NE(v, nullptr);
        PlaceOnSheet(pView, 38, "AQ01", CPoint(560, 120)); // the Key Pad takes a complete program
        LinkOnSheet(pView, "V02", "AQ01", "1");
        Draw();
        ASSERT_FLOAT_EQ(v->m_fValue, 23.0f);

        Command(ID_VIEW_KEYPAD);
        CPanelEmulator& panel = pView->m_panel;
        ASSERT_EQ(panel.m_bKeyPad, 1);
        panel.PressKey(panel::kKeyBack); // the main menu
        for (int i = 0; i < 9; ++i)
            panel.PressKey(panel::kKeyDown);
        panel.PressKey(panel::kKeyOk); // the analog page of inputs 1 and 2
        ASSERT_EQ(panel.m_nPanelMenu, 10);
        ASSERT_EQ(panel.m_nPanelCursor, 11);
        panel.PressKey(panel::kKeyDown);
        panel.PressKey(panel::kKeyDown);
        panel.PressKey(panel::kKeyRight);
        panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(panel.m_nPanelCursor, 44) << "input 2's gain, its tens";
        ASSERT_EQ(panel.m_nPanelEditMode, 10);
        panel.PressKey(panel::kKeyUp);
        panel.PressKey(panel::kKeyOk);
        ASSERT_EQ(pView->m_program.m_analogGain[1], 30);
        ASSERT_EQ(panel.m_bKeyPad, 1);

        const std::string path = env.Folder() + "/v-keypad.gfb";
        if (atClose) {
            env.Respond().Expect(CYesNoCancelDlg::IDD, [](DialogDriver& d) { d.Click(IDOK); });
            env.Respond().ExpectFileDialog(CString(path.c_str()));
            Command(ID_FILE_CLOSE);
            ASSERT_TRUE(Docs().empty());
        } else {
            SaveAs("v-keypad.gfb");
            Command(ID_FILE_CLOSE);
            ASSERT_TRUE(Docs().empty());
        }
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(bytes.find(Bytes{}.str("V02").str("").f(33.0f).s), std::string::npos);

        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_OPEN);
        ASSERT_EQ(Docs().size(), 1u);
        pView = Docs()[0]->FirstView();
        hView = pView->GetSafeHwnd();
        EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[2], 1.0f);
        EXPECT_EQ(pView->m_program.m_analogGain[1], 30);
        Draw();
        const CV* opened = static_cast<const CV*>(Find("V02"));
        ASSERT_NE(opened, nullptr);
        EXPECT_FLOAT_EQ(opened->m_fValue, 33.0f);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        Command(ID_FILE_CLOSE);
        std::filesystem::remove(path);
    }
}

// The V dialog's result follows the typing: value 2.50, gain 4 and offset -5 show 5.00 before OK, and each
// further keystroke shows its own product (gain 40: 95.00; offset +0: 100.00).
TEST_F(BlockDispatchTest, ValueDialogResultFollowsTheTyping) {
    ASSERT_TRUE(Open(21));
    const int b = Place(ID_TOOL_V_INPUT, {370, 120});
    std::vector<CString> results;
    env.Respond().Expect(CVDlg::IDD, [&](DialogDriver& d) {
        results.push_back(d.Text(CVDlg::kResult));
        d.Type(CVDlg::kValueEdit, "2.50");
        d.Type(CVDlg::kGain, "4");
        d.Type(CVDlg::kOffset, "-5");
        results.push_back(d.Text(CVDlg::kResult));
        d.Type(CVDlg::kGain, "40");
        results.push_back(d.Text(CVDlg::kResult));
        d.Type(CVDlg::kOffset, "+0");
        results.push_back(d.Text(CVDlg::kResult));
        d.Ok();
    });
    DoubleClick(pView->m_editor.BlockAt(b));
    const std::vector<CString> expected = {"0.00", "5.00", "95.00", "100.00"};
    EXPECT_EQ(results, expected);
    EXPECT_FLOAT_EQ(static_cast<CV*>(pView->m_editor.BlockAt(b))->m_fValue, 100.0f);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The V dialog's gain as the user edits it with keys: Backspace that empties the field and a letter typed
// behind the digits each say "Please enter an integer." and give the last gain back; OK stores it.
TEST_F(BlockDispatchTest, ValueDialogGainThatIsNoIntegerSaysSo) {
    ASSERT_TRUE(Open(21));
    const int b = Place(ID_TOOL_V_INPUT, {370, 120});
    CString afterEmpty, afterLetter;
    int boxesAfterEmpty = -1, boxesAfterLetter = -1;
    env.Respond().Expect(CVDlg::IDD, [&](DialogDriver& d) {
        const int before = (int)env.Respond().Boxes().size();
        d.Type(CVDlg::kValueEdit, "1.50");
        d.Type(CVDlg::kGain, "25");
        env.Respond().ExpectMessageBox("Please enter an integer.", IDOK);
        d.Press(VK_BACK);
        d.Press(VK_BACK);
        afterEmpty = d.Text(CVDlg::kGain);
        boxesAfterEmpty = (int)env.Respond().Boxes().size() - before;
        env.Respond().ExpectMessageBox("Please enter an integer.", IDOK);
        d.Focus(CVDlg::kGain);
        d.Press(VK_END);
        platform::test::Type("x");
        afterLetter = d.Text(CVDlg::kGain);
        boxesAfterLetter = (int)env.Respond().Boxes().size() - before;
        d.Ok();
    });
    DoubleClick(pView->m_editor.BlockAt(b));
    EXPECT_STREQ(afterEmpty, "2");
    EXPECT_EQ(boxesAfterEmpty, 1);
    EXPECT_STREQ(afterLetter, "2");
    EXPECT_EQ(boxesAfterLetter, 2);
    const int n = std::atoi(CString(pView->m_editor.BlockAt(b)->m_strSymbol).Mid(1));
    ASSERT_GE(n, 1);
    EXPECT_EQ(pView->m_program.m_analogGain[n - 1], 2);
    EXPECT_FLOAT_EQ(static_cast<CV*>(pView->m_editor.BlockAt(b))->m_fValue, 3.0f);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Two analog outputs given raw values that share their output value with a neighbour: AQ01 3000 (7.33 V, as
// 3002 is) and AQ02 1234 (3.01 V, as 1233 is). Each dialog opens again on what was typed while the session
// lasts; the blocks keep 733 and 301. The file has no place for a raw value: the save holds the blocks' 733
// and 301 and the table after the pages-across word is all zero (the modes, AQ01-AQ04 voltage, and the words
// after them), and after Open each dialog works its raw value back from its block: 733 x 4095 / 1000 =
// 3001.6, shown as 3002; 301 x 4095 / 1000 = 1232.6, shown as 1233.
TEST_F(BlockDispatchTest, AnalogOutputDialogOpensOnTheRawValueTyped) {
    ASSERT_TRUE(Open(21)); // Zeph-20HT-DL: analog outputs
    struct Output {
        const char* symbol;
        CPoint at;
        const char* typed;
        int value;
        const char* opened;
    };
    const Output outputs[] = {{"AQ01", {370, 120}, "3000", 733, "3002"}, {"AQ02", {370, 300}, "1234", 301, "1233"}};
    for (const Output& o : outputs) {
        const int b = Place(ID_TOOL_ANALOG_OUTPUT, o.at);
        ASSERT_STREQ(pView->m_editor.BlockAt(b)->m_strSymbol, o.symbol);
        env.Respond().Expect(CAQDlg::IDD, [&](DialogDriver& d) {
            d.Type(CAQDlg::kValueEdit, o.typed);
            d.Ok();
        });
        DoubleClick(pView->m_editor.BlockAt(b));
    }
    // Reopened twice (OK without an edit each time, which keeps the output value).
    for (int pass = 0; pass < 2; ++pass)
        for (const Output& o : outputs) {
            EXPECT_STREQ(OkAqDialog(o.symbol).value, o.typed) << o.symbol << " pass " << pass;
            EXPECT_EQ(static_cast<CAQ*>(Find(o.symbol))->m_nParam, o.value) << o.symbol;
        }
    const std::string saved = SaveAs("aq-raw.gfb");
    for (const Output& o : outputs)
        EXPECT_NE(saved.find(Bytes{}.str(o.symbol).str("").dw(o.value).s), std::string::npos) << o.symbol;
    // The table of 40 words stands before the 13 words of the trailing groups.
    ASSERT_GT(saved.size(), (size_t)(53 * 4));
    EXPECT_EQ(saved.substr(saved.size() - 53 * 4, 40 * 4), Bytes{}.zeros(40 * 4).s);

    ASSERT_NE(CloseAndOpen("aq-raw.gfb"), nullptr);
    for (const Output& o : outputs) {
        EXPECT_STREQ(OkAqDialog(o.symbol).value, o.opened) << o.symbol;
        EXPECT_EQ(static_cast<CAQ*>(Find(o.symbol))->m_nParam, o.value) << o.symbol;
    }
    EXPECT_EQ(SaveAs("aq-raw-again.gfb"), saved);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Online > Set ID gives the project station 13 and signed data registers; the block dialogs then take both
// from the project: a new data register's dialog takes a negative value (an unsigned one refuses the '-'),
// and a new data link that takes the project's station shows its group, 5 (stations 13-16, bits 41-48).
TEST_F(BlockDispatchTest, BlockDialogsTakeTheStationAndSignedValuesOfSetId) {
    ASSERT_TRUE(Open(21)); // Zeph-20HT-DL: data links
    constexpr int kSignedButton = 1246; // "Signed", the second of the data registers' radios
    env.Respond().Expect(CSetIdDlg::IDD, [](DialogDriver& d) {
        d.SetText(CSetIdDlg::kStationEdit, "13");
        d.Click(kSignedButton);
        d.Ok();
    });
    Command(ID_ONLINE_SET_ID);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pView->GetDocument()->m_nStationId, 13);

    env.Respond().Expect(CDRDlg::IDD, [](DialogDriver& d) {
        d.SetText(CDRDlg::kValueEdit, "-5");
        EXPECT_STREQ(d.Text(CDRDlg::kValueEdit), "-5");
        d.Ok();
    });
    const int r = Place(ID_TOOL_DATA_REGISTER, {370, 120});
    ASSERT_EQ(pView->m_editor.BlockAt(r)->m_nType, 39);
    EXPECT_EQ(static_cast<CDR*>(pView->m_editor.BlockAt(r))->m_nPreset, -5);

    const int l = Place(ID_TOOL_DATALINK, {620, 120});
    ASSERT_EQ(pView->m_editor.BlockAt(l)->m_nType, 13);
    env.Respond().Expect(CLinkDlg::IDD, [](DialogDriver& d) {
        EXPECT_EQ(d.Checked(CLinkDlg::kStationAuto), BST_CHECKED);
        EXPECT_STREQ(d.Text(CLinkDlg::kStationCombo), "5 (link bits 41-48)");
        d.Ok();
    });
    DoubleClick(pView->m_editor.BlockAt(l));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Project files assembled by hand and opened with File Open.
class HandMadeFileTest : public BlockDispatchTest {
protected:
    // The file written into the test's folder and opened; the opened project's view (null when it did not
    // open).
    CLorvoPCView* OpenBytes(const char* name, const std::string& bytes) {
        const std::string path = env.Folder() + "/" + name;
        {
            std::ofstream out(path, std::ios::binary);
            out.write(bytes.data(), (std::streamsize)bytes.size());
        }
        const size_t before = Docs().size();
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_OPEN);
        if (Docs().size() != before + 1)
            return nullptr;
        pView = Docs().back()->FirstView();
        hView = pView->GetSafeHwnd();
        Draw();
        return pView;
    }

    // A version 3.6 project of OR blocks (one per symbol, 200 units apart down the sheet) on the second
    // capacity file (group 11c), written and opened.
    CLorvoPCView* OpenSecondFileProject(const char* name, std::initializer_list<const char*> symbols) {
        Bytes blocks;
        int y = 100;
        for (const char* symbol : symbols) {
            Common(blocks, 31, 2, symbol, 200, y);
            y += 200;
        }
        Bytes b = Head("DRAVIK Ver:3.6", 3);
        b.dw(0).dw((int)symbols.size()).raw(blocks.s).dw(0).dw(0);
        Section8(b);
        Section9(b);
        b.zeros(160);
        b.dw(1).dw(0).dw(0).dw(3).dw(0).dw(1); // language pair, relay settings, the second capacity file
        return OpenBytes(name, b.s);
    }
};

// A file of model 0, whose code (0x08) offers no 1 kHz counter modes, with a counter in mode 6: its dialog's
// list holds no entry for that mode, and OK without a change leaves the counter in mode 6 with its preset
// (taken for the special mode 8, the OK cleared the fast-counter count and unlinked input 4 and output 1).
TEST_F(HandMadeFileTest, ACounterModeTheListLacksIsKept) {
    ASSERT_TRUE(Start());
    Bytes blocks;
    Common(blocks, 21, 6, "B001", 300, 120).dw(6).dw(100).dw(0).dw(0).f(0).dw(1);
    Bytes b = Head("DRAVIK Ver:3.6", 0);
    b.dw(0).dw(1).raw(blocks.s).dw(0).dw(0);
    Section8(b);
    Section9(b);
    ASSERT_NE(OpenBytes("fast-counter.gfb", b.s), nullptr);
    ASSERT_EQ(pView->GetDocument()->m_nModelCode & 0x08, 0x08);
    auto* pCounter = static_cast<CCounter*>(Find("B001"));
    ASSERT_NE(pCounter, nullptr);
    ASSERT_EQ(pCounter->m_nMode, 6);

    EXPECT_STREQ(OkShowing(pCounter, CCounterDlg::IDD, CCounterDlg::kModeText), "1KHz input counter");
    EXPECT_EQ(pCounter->m_nMode, 6);
    EXPECT_EQ(pCounter->m_nPreset, 100);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A project of version 3.5 that ends right after its language pair (language 3, character set 1) where the
// table of 40 words now stands, with AQ02 at 2.50 V (250). The pair is the panel's language and character set;
// AQ02 stays a voltage output: its dialog shows "Voltage 0-10V" and 1024 (the raw value of 2.50 V, the file
// holding none), and the save writes mode 0 in word 1 of the table.
TEST_F(HandMadeFileTest, OlderFileEndingAfterTheLanguageKeepsVoltageOutputs) {
    ASSERT_TRUE(Start());
    Bytes b = Head("DRAVIK Ver:3.5", 21);
    b.dw(0).dw(1);
    Common(b, 38, 2, "AQ02", 300, 120).dw(250);
    b.dw(0).dw(0);
    Section8(b);
    Section9(b);
    b.dw(3).dw(1);
    ASSERT_NE(OpenBytes("older.gfb", b.s), nullptr);
    EXPECT_EQ(pView->m_program.m_nPanelLanguage, 3);
    EXPECT_EQ(pView->m_program.m_nPanelCharset, 1);

    const AqDialogTexts shown = OkAqDialog("AQ02");
    EXPECT_STREQ(shown.mode, "Voltage 0-10V");
    EXPECT_STREQ(shown.value, "1024");
    EXPECT_STREQ(shown.info, "Voltage 0-10V   DRD5  value:02.50");
    EXPECT_EQ(static_cast<CAQ*>(Find("AQ02"))->m_nParam, 250);

    const std::string saved = SaveAs("older-saved.gfb");
    // The table's first two words (the modes of AQ01 and AQ02) and the rest of it, then the 13 words of the
    // trailing groups.
    const size_t table = saved.size() - 13 * 4 - 40 * 4;
    EXPECT_EQ(saved.substr(table, 40 * 4), Bytes{}.zeros(40 * 4).s);
    EXPECT_EQ(saved.substr(table + 160, 8), Bytes{}.dw(3).dw(1).s);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A project whose trailing groups hold display language 0 (none of the languages 1-10) opens with language 1,
// the language the panel shows for it. Saved under another name without an edit, it keeps every byte but
// that word, which now holds 1.
TEST_F(HandMadeFileTest, OpenAndSaveAsWithoutAnEditKeepEveryByteButALanguageOfNone) {
    ASSERT_TRUE(Start());
    Bytes b = Head("DRAVIK Ver:3.6", 3);
    b.dw(0).dw(0).dw(0).dw(0);
    Section8(b);
    Section9(b);
    b.zeros(160);
    b.dw(0).dw(0);                  // language 0, character set 0
    b.dw(0).dw(3).dw(0);            // the two relay settings, signed values
    b.dw(0);                        // the plain capacity file
    b.dw(0).dw(1).dw(2).dw(3).dw(4).dw(5); // no summer time
    b.dw(0);                        // system setting 8
    ASSERT_NE(OpenBytes("linked.gfb", b.s), nullptr);
    EXPECT_EQ(pView->m_program.m_nPanelLanguage, 1);
    const std::string saved = SaveAs("linked-again.gfb");
    const std::string expected = test::WithStoredLanguage(b.s, 1);
    ASSERT_EQ(saved.size(), expected.size());
    for (size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ((int)(unsigned char)saved[i], (int)(unsigned char)expected[i]) << "byte " << i;
}

// A header's brand word names its row exactly: "Ulvo" is no brand row of the file table and reads through
// the OSTRA row (stored model 7 is code 0B, this build's model 7), while "ULVO" reads through its own row
// (model 7 is code 18, this build's model 10).
TEST_F(HandMadeFileTest, HeaderBrandWordTakesItsRowByItsExactLetters) {
    ASSERT_TRUE(Start());
    struct Case {
        const char* header;
        int nModel;
    };
    for (const Case& c : {Case{"Ulvo Ver:3.6", 7}, Case{"ULVO Ver:3.6", 10}}) {
        SCOPED_TRACE(c.header);
        Bytes b = Head(c.header, 7);
        b.dw(0).dw(0).dw(0).dw(0);
        Section8(b);
        Section9(b);
        b.zeros(160);
        ASSERT_NE(OpenBytes("brand.gfb", b.s), nullptr);
        EXPECT_EQ(pView->GetDocument()->m_nModelIndex, c.nModel);
        Command(ID_FILE_CLOSE);
        ASSERT_TRUE(Docs().empty());
    }
}

// With the second capacity file (group 11c), function blocks are numbered B001-B098: B120 on the sheet is in
// neither the printed parameter list nor the Parameters List window, which list the same blocks.
TEST_F(HandMadeFileTest, SecondCapacityFileLimitsThePrintedListAsTheWindow) {
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenSecondFileProject("typ2.gfb", {"B001", "B120"}), nullptr);
    ASSERT_EQ(pView->GetDocument()->m_bUseTyp2, 1);

    const std::string pdf = env.Folder() + "/typ2.pdf";
    env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
    Command(ID_FILE_PRINT);
    ASSERT_NE(platform::GetLastPrintedDocument(), nullptr);
    std::vector<std::string> printed;
    for (int i : g_paramListOrder)
        printed.emplace_back(pView->m_program.m_blockList.m_blocks.at((size_t)i)->m_strSymbol.GetString());
    EXPECT_EQ(printed, std::vector<std::string>{"B001"});

    std::vector<std::string> shown;
    env.Respond().Expect(CParamListDlg::IDD, [&](DialogDriver& d) {
        shown = ParamListItems(d);
        d.Cancel();
    });
    Command(ID_EDIT_PARAMETER_LIST);
    ASSERT_EQ(shown.size(), printed.size());
    for (const std::string& item : shown)
        EXPECT_EQ(item.find("B120"), std::string::npos) << item;
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The LCD pages follow the capacity file of each print: one page (H01-H0F) on the second file, two again once
// Select Model takes the project back to the first, where HMI blocks 17-31 may stand.
TEST_F(HandMadeFileTest, APrintAfterLeavingTheSecondCapacityFilePrintsBothLcdPages) {
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenSecondFileProject("typ2-lcd.gfb", {"B001"}), nullptr);
    CLorvoPCDoc* pDoc = pView->GetDocument();
    ASSERT_EQ(pDoc->m_bUseTyp2, 1);

    auto printedPages = [&](const char* name) {
        const std::string pdf = env.Folder() + "/" + name;
        env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
        Command(ID_FILE_PRINT);
        auto doc = platform::GetLastPrintedDocument();
        return doc ? doc->pageCount() : -1;
    };
    const int sheetPages = pView->m_editor.m_nPagesAcross * pView->m_editor.m_nPagesDown;
    int pages = printedPages("second-file.pdf");
    EXPECT_EQ(pages, sheetPages + pView->m_printJob.m_nParamListPages + 1);

    env.Respond().Expect(kModelDialog, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(1415, 0); // the first capacity file
        d.Ok();
    });
    Command(ID_SELECT_MODEL);
    ASSERT_EQ(pDoc->m_bUseTyp2, 0);
    pages = printedPages("first-file.pdf");
    EXPECT_EQ(pages, sheetPages + pView->m_printJob.m_nParamListPages + 2);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test

namespace fbd::test {
namespace {

// The view hands the PWM and shift register dialogs the document's capacity file and its monitoring: on the
// second capacity file a PWM source names blocks below 99, and the shift register is read-only while the
// monitor runs.
TEST_F(ShellTest, PwmAndShiftDialogsTakeTheDocumentsCapacityFileAndModes) {
    ASSERT_TRUE(Start());
    CItemBase* pwm = CreateBlock(Code(BlockType::Pwm));
    CItemBase* shift = CreateBlock(Code(BlockType::Shift));
    pwm->m_strSymbol = "P01";
    shift->m_strSymbol = "S01";
    ViewDialogContext ctx;
    ctx.bUseTyp2 = TRUE;
    ctx.bMonitoring = TRUE;
    BOOL bTyp2 = FALSE, bRunning = FALSE;
    int nLimit = 0;
    env.Respond().Expect(CPWMDlg::IDD, [&](platform::test::DialogDriver& d) {
        if (auto* p = dynamic_cast<CPWMDlg*>(d.Dialog())) {
            bTyp2 = p->m_bUseTyp2;
            nLimit = p->m_nBlockNumberLimit;
        }
        d.Cancel();
    });
    BlockDialogResult result;
    EXPECT_EQ(RunPwmDialogInView(*pwm, ctx, result), IDCANCEL);
    EXPECT_TRUE(bTyp2);
    EXPECT_EQ(nLimit, 99);
    env.Respond().Expect(CShiftDlg::IDD, [&](platform::test::DialogDriver& d) {
        if (auto* p = dynamic_cast<CShiftDlg*>(d.Dialog()))
            bRunning = p->m_bRunning;
        d.Cancel();
    });
    EXPECT_EQ(RunShiftDialogInView(*shift, ctx, result), IDCANCEL);
    EXPECT_TRUE(bRunning);
    delete pwm;
    delete shift;
}

// Options > Panel Menu Entries changes a word the project file keeps: a changed word marks the project
// modified, so closing asks to save it and the project opened again hides the entry; OK without a change and
// Cancel leave the project unmarked.
TEST_F(BlockDispatchTest, AChangedPanelMenuMaskAsksToBeSavedOnClose) {
    ASSERT_TRUE(Open());
    SaveAs("menu-mask.gfb");
    CLorvoPCDoc* pDoc = pView->GetDocument();
    ASSERT_FALSE(pDoc->IsModified());
    env.Respond().Expect(2036, [](DialogDriver& d) { d.Ok(); });
    Command(ID_OPTION_PANEL_MENU);
    env.Respond().Expect(2036, [](DialogDriver& d) {
        d.Click(1298);
        d.Cancel();
    });
    Command(ID_OPTION_PANEL_MENU);
    EXPECT_FALSE(pDoc->IsModified());
    env.Respond().Expect(2036, [](DialogDriver& d) {
        d.Click(1298); // entry 1 of the panel's menu: bit 1 of the mask
        d.Ok();
    });
    Command(ID_OPTION_PANEL_MENU);
    ASSERT_EQ(pView->m_program.m_nMenuHideMask, 2);
    EXPECT_TRUE(pDoc->IsModified());
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](DialogDriver& d) { d.Click(IDOK); });
    ASSERT_NE(CloseAndOpen("menu-mask.gfb"), nullptr);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "closing asked to save the changed mask";
    EXPECT_EQ(pView->m_program.m_nMenuHideMask, 2);
    Command(ID_FILE_CLOSE);
    std::filesystem::remove(env.Folder() + "/menu-mask.gfb");
}

} // namespace
} // namespace fbd::test
