// Replace: the working copies and kinds of replacement texts, the search in the three directions, the cursor's
// column steps, the placing at contacts and coils (cells assembled by hand), and the Replace window on a
// recording host: the questions, the refusals, the not-found message, Replace All over the whole program as
// one step; on QuarnLAD's real view, Edit > Replace from the menu and its key.
#include "lad/dialogs/ReplaceDlg.h"

#include "tests/common/controls/UiSupport.h"
#include "tests/lad/dialogs/LadViewTest.h"

#include "common/dialogs/QuestionDlg.h"

#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

// A four-cell program; Put writes the four bytes of cell k of program line n.
struct Grid {
    CLadProgram p;
    Grid() { p.BlankGrid(); }
    void Put(int line, int cell, const char* bytes) { std::memcpy(p.m_cells + p.CellOffset(line, cell), bytes, 4); }
    std::string At(int line, int cell) const { return std::string(p.m_cells + p.CellOffset(line, cell), 4); }
};

TEST(ReplaceTexts, WorkingCopiesAndKinds) {
    const char* prepared[][2] = {{"", "    "}, {"D", "D---"}, {"d", "d---"}, {"-", "----"}, {"I1", "I1"}, {"M", "M"}};
    for (auto& c : prepared)
        EXPECT_STREQ(PrepareReplaceText(c[0]), c[1]) << c[0];
    struct Case {
        const char* text;
        ReplaceKind kind;
    } kinds[] = {
        {"I01", ReplaceKind::ContactOnly}, {"x03", ReplaceKind::ContactOnly}, {"Z01", ReplaceKind::ContactOnly},
        {"m3F", ReplaceKind::ContactOnly}, {"t01", ReplaceKind::ContactOnly}, {"q02", ReplaceKind::ContactOnly},
        {"D---", ReplaceKind::ContactOnly}, {"----", ReplaceKind::ContactOnly}, {"H01", ReplaceKind::CoilOnly},
        {"P01", ReplaceKind::CoilOnly},    {"PI01", ReplaceKind::CoilOnly},    {"L01", ReplaceKind::CoilOnly},
        {"S01", ReplaceKind::CoilOnly},    {"AS01", ReplaceKind::CoilOnly},    {"AR02", ReplaceKind::CoilOnly},
        {"MD01", ReplaceKind::CoilOnly},   {"MX01", ReplaceKind::CoilOnly},    {"DR05", ReplaceKind::CoilOnly},
        {"T01", ReplaceKind::Block},       {"C02", ReplaceKind::Block},        {"R03", ReplaceKind::Block},
        {"G04", ReplaceKind::Block},       {"Q01", ReplaceKind::Other},        {"M05", ReplaceKind::Other},
        {"N01", ReplaceKind::Other},       {"Y01", ReplaceKind::Other},        {"    ", ReplaceKind::Other},
    };
    for (const Case& c : kinds)
        EXPECT_EQ(ReplaceKindOf(c.text), c.kind) << c.text;
}

TEST(ReplacePlacing, ContactsAndCoils) {
    struct Case {
        const char* what;
        const char* before; // the cell's four bytes
        int cell;           // 3: the coil
        const char* P;
        bool bAll;
        PlaceResult result;
        const char* after;
    } cases[] = {
        {"block at a contact keeps the fourth byte", "T01\x01", 1, "T02", false, PlaceResult::Written, "T02\x01"},
        {"coil-only at a contact", "T01\0", 0, "AS01", false, PlaceResult::AskCoilOnly, "T01\0"},
        {"contact-only at the coil", " Q01", 3, "I01", false, PlaceResult::AskContactOnly, " Q01"},
        {"two-letter coil: four bytes", " Q01", 3, "AS01", false, PlaceResult::Written, "AS01"},
        {"block coil by Replace: code 7", " Q01", 3, "T04", false, PlaceResult::Written, "\x07T04"},
        {"block coil by Replace All: blank", "\x07Q01", 3, "T04", true, PlaceResult::Written, " T04"},
        {"a data register at the coil: nothing", " Q01", 3, "DR05", false, PlaceResult::NotWritten, " Q01"},
        {"another coil keeps its first byte", "\xE2M05", 3, "Q02", false, PlaceResult::Written, "\xE2Q02"},
        {"a contact may take any other operand", "I01\0", 2, "M3F", false, PlaceResult::Written, "M3F\0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g;
        g.Put(4, c.cell, c.before);
        EXPECT_EQ(PlaceReplacement(g.p, 4, c.cell, c.P, c.bAll), c.result);
        EXPECT_EQ(g.At(4, c.cell), std::string(c.after, 4));
    }
    // A coil used elsewhere is refused: T03 on line 9, M05 on line 2 replaced by T03; AS01 likewise.
    Grid g;
    g.Put(9, 3, "\x07T03");
    g.Put(2, 3, " M05");
    g.Put(7, 3, "AS01");
    EXPECT_EQ(PlaceReplacement(g.p, 2, 3, "T03", false), PlaceResult::DuplicateCoil);
    EXPECT_EQ(PlaceReplacement(g.p, 2, 3, "AS01", false), PlaceResult::DuplicateCoil);
    EXPECT_EQ(g.At(2, 3), " M05");
    // The last row that fits in the cell plane counts too.
    g.Put(kCellPlaneBytes / 16 - 1, 3, " H07");
    EXPECT_EQ(PlaceReplacement(g.p, 2, 3, "H07", false), PlaceResult::DuplicateCoil);
}

TEST(ReplaceSearch, DirectionsFromTheCursor) {
    Grid g;
    g.p.m_lineFlags[3] = 1; // display line 3 is a comment line: program line 3 shows on display line 4
    g.Put(0, 2, "T01\0");
    g.Put(1, 3, " T01");
    g.Put(3, 0, "T01\0");
    g.Put(6, 1, "T01\0");
    struct Case {
        int line, column, direction;
        bool found;
        int hitLine, hitColumn;
    } cases[] = {
        {0, 4, kReplaceDown, true, 0, 4},   // the cursor's own cell
        {0, 5, kReplaceDown, true, 1, 6},   // a link column: the cell to its right
        {1, 6, kReplaceDown, true, 1, 6},   // the coil
        {2, 0, kReplaceDown, true, 4, 0},   // the comment line skipped
        {5, 0, kReplaceDown, true, 7, 2},
        {8, 0, kReplaceDown, false, 0, 0},  // no wrap
        {8, 0, kReplaceWhole, true, 0, 4},  // on from the top
        {0, 6, kReplaceWhole, true, 1, 6},
        {7, 2, kReplaceUp, true, 4, 0},     // one cell before the cursor, then the lines above from their coils
        {1, 6, kReplaceUp, true, 0, 4},
        {1, 7, kReplaceUp, true, 1, 6},
        {0, 4, kReplaceUp, false, 0, 0},
        {0, 4, 3, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "/" << c.column << " dir " << c.direction);
        FindHit hit;
        ASSERT_EQ(FindReplaceFromCursor(g.p, "T01", c.line, c.column, c.direction, hit), c.found);
        if (c.found) {
            EXPECT_EQ(hit.line, c.hitLine);
            EXPECT_EQ(hit.column, c.hitColumn);
        }
    }
    // The whole program ends once the cursor's line was scanned again from its first cell.
    Grid one;
    one.Put(5, 0, "M01\0");
    FindHit hit;
    EXPECT_TRUE(FindReplaceFromCursor(one.p, "M01", 5, 2, kReplaceWhole, hit));
    EXPECT_EQ(hit.line, 5);
    EXPECT_EQ(hit.column, 0);
    EXPECT_FALSE(FindReplaceFromCursor(one.p, "M02", 5, 2, kReplaceWhole, hit));
}

TEST(ReplaceSearch, CursorStepsByColumns) {
    Grid four;
    Grid six;
    six.p.m_bWideLines = 1;
    six.p.SetGridGeometry();
    struct Case {
        Grid* g;
        int line, column, n, toLine, toColumn;
    } cases[] = {
        {&six, 3, 10, 1, 4, 0}, {&six, 3, 9, 2, 4, 0},  {&four, 3, 6, 1, 4, 0},    {&four, 3, 5, 2, 4, 0},
        {&four, 3, 0, -1, 2, 6}, {&six, 0, 0, -1, 0, 0}, {&four, 799, 6, 2, 799, 6}, {&four, 2, 2, 2, 2, 4},
    };
    for (const Case& c : cases) {
        int line = c.line, column = c.column;
        StepCursorColumns(c.g->p, line, column, c.n);
        EXPECT_EQ(line, c.toLine) << c.line << "/" << c.column << " + " << c.n;
        EXPECT_EQ(column, c.toColumn) << c.line << "/" << c.column << " + " << c.n;
    }
}

class RecordingReplaceHost : public IReplaceHost {
public:
    CLadProgram program;
    int modelCode = 0x04 | 0x20;
    int line = 0, column = 0, moves = 0, replaced = 0, changed = 0;
    const CLadProgram& FindProgram() override { return program; }
    int FindModelCode() override { return modelCode; }
    void GetCursorCell(int& nLine, int& nColumn) override { nLine = line, nColumn = column; }
    void SetCursorCell(int nLine, int nColumn) override { line = nLine, column = nColumn, ++moves; }
    CLadProgram& ReplaceProgram() override { return program; }
    void ProgramReplaced(bool bChanged) override {
        ++replaced;
        changed += bChanged ? 1 : 0;
    }
};

class ReplaceDialogTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    RecordingReplaceHost host;
    CReplaceDlg dlg;

    void SetUp() override {
        host.program.BlankGrid();
        ASSERT_TRUE(dlg.Create(CReplaceDlg::IDD, nullptr));
        dlg.SetOwnerView(&host);
        dlg.ShowWindow(SW_SHOW);
        env.Pump();
    }
    void TearDown() override { dlg.DestroyWindow(); }
    void Put(int line, int cell, const char* bytes) {
        std::memcpy(host.program.m_cells + host.program.CellOffset(line, cell), bytes, 4);
    }
    std::string At(int line, int cell) const {
        return std::string(host.program.m_cells + host.program.CellOffset(line, cell), 4);
    }
    // Replace (the window's default button) of find by replace from the cursor at (nLine, 0), the question
    // answered Yes, and then a refusal containing pszRefusal when one is named.
    void ReplaceFrom(DialogDriver& d, int nLine, const char* find, const char* replace,
                     const char* pszRefusal = nullptr) {
        host.line = nLine, host.column = 0;
        d.SetText(CReplaceDlg::kFindEdit, find);
        d.SetText(CReplaceDlg::kReplaceEdit, replace);
        Answer(true, "Replace");
        if (pszRefusal)
            Answer(true, pszRefusal);
        d.Click(IDOK);
    }
    void Answer(bool yes, const char* fragment = nullptr) {
        env.Respond().Expect(CQuestionDlg::IDD, [yes, fragment](DialogDriver& q) {
            if (fragment) {
                const std::string text(static_cast<CQuestionDlg*>(q.Dialog())->m_strText);
                EXPECT_NE(text.find(fragment), std::string::npos) << text;
            }
            if (yes)
                q.Ok();
            else
                q.Cancel();
        });
    }
};

TEST_F(ReplaceDialogTest, ReplaceAsksWritesAndStepsOn) {
    DialogDriver d(dlg.GetSafeHwnd(), CReplaceDlg::IDD);
    Put(2, 3, " Q01");
    Put(5, 3, " Q01");
    Put(6, 3, " Q01");
    d.SetText(CReplaceDlg::kFindEdit, "Q1");
    d.SetText(CReplaceDlg::kReplaceEdit, "T4");
    // Yes: the coil takes code 7 and T04; the cursor stays on it; the view's share runs once.
    Answer(true, "Replace Q1 with T4?");
    d.Click(IDOK);
    EXPECT_EQ(At(2, 3), "\x07T04");
    EXPECT_EQ(host.line, 2);
    EXPECT_EQ(host.column, 6);
    EXPECT_EQ(host.replaced, 1);
    EXPECT_EQ(dlg.m_nMatchIndex, -1);
    // No: nothing written, the cursor two columns on (the next line's column 1).
    host.line = 5, host.column = 0;
    Answer(false);
    d.Click(IDOK);
    EXPECT_EQ(At(5, 3), " Q01");
    EXPECT_EQ(host.line, 6);
    EXPECT_EQ(host.column, 1);
    EXPECT_EQ(host.replaced, 1);
    // A contact-only replacement at the coil: the question, Yes moves one column, nothing written; the next
    // Replace goes on from there.
    d.SetText(CReplaceDlg::kReplaceEdit, "I1");
    host.line = 5, host.column = 0;
    Answer(true, "Replace");
    Answer(true, "cannot be replaced by I1");
    d.Click(IDOK);
    EXPECT_EQ(At(5, 3), " Q01");
    EXPECT_EQ(host.line, 6);
    EXPECT_EQ(host.column, 0);
    // Not found: the message; nothing changes.
    host.line = 7, host.column = 0;
    env.Respond().Expect(158, [](DialogDriver& m) {
        EXPECT_STREQ(m.Caption(), "Find");
        m.Cancel();
    });
    d.Click(IDOK);
    EXPECT_EQ(host.line, 7);
    // Invalid texts: the message for the text as typed; a replacement of one character is refused.
    for (const char* bad : {"I0D", "Q"}) {
        d.SetText(CReplaceDlg::kReplaceEdit, bad);
        env.Respond().Expect(158, [](DialogDriver& m) { m.Cancel(); });
        d.Click(IDOK);
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(host.replaced, 1);
    platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-replace.png");
}

TEST_F(ReplaceDialogTest, DuplicateCoilIsRefusedAndCoilOnlyAtAContactAsked) {
    DialogDriver d(dlg.GetSafeHwnd(), CReplaceDlg::IDD);
    Put(1, 3, " M05");
    Put(4, 3, "\x07T03");
    d.SetText(CReplaceDlg::kFindEdit, "M05");
    d.SetText(CReplaceDlg::kReplaceEdit, "T03");
    Answer(true);
    Answer(true, "T03 double used!");
    d.Click(IDOK);
    EXPECT_EQ(At(1, 3), " M05");
    EXPECT_EQ(host.replaced, 0);
    // T01 as a contact replaced by AS01: asked, nothing written.
    Put(2, 0, "T01\0");
    host.line = 2, host.column = 0;
    d.SetText(CReplaceDlg::kFindEdit, "T1");
    d.SetText(CReplaceDlg::kReplaceEdit, "AS1");
    Answer(true);
    Answer(false, "T01 cannot be replaced by AS01");
    d.Click(IDOK);
    EXPECT_EQ(At(2, 0), std::string("T01\0", 4));
    EXPECT_EQ(host.line, 2);
    EXPECT_EQ(host.column, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A two-letter coil is no coil of the letter in its second byte: with the data register coil DR05 and the
// arithmetic coil AS01 in the program, R05 and S01 are used nowhere, and Replace writes them (the program's
// own check of double coils tells DR05 from R05 as well). R05 itself, once written, is a coil used; and
// DR05 is not found for R05 (found, it was overwritten with the code 7 and R07).
TEST_F(ReplaceDialogTest, TwoLetterCoilsLeaveTheLetterOfTheirSecondByteFree) {
    DialogDriver d(dlg.GetSafeHwnd(), CReplaceDlg::IDD);
    const char* coils[] = {nullptr, "\x07T01", "\x07T02", nullptr, "DR05", "AS01"};
    for (int line = 0; line < 6; ++line)
        if (coils[line])
            Put(line, 3, coils[line]);
    struct Case {
        const char* find;
        const char* replace;
        int line;
        const char* after;
    };
    for (const Case& c : {Case{"T01", "R05", 1, "\x07R05"}, Case{"T02", "S01", 2, "\x07S01"}}) {
        ReplaceFrom(d, 0, c.find, c.replace);
        EXPECT_EQ(At(c.line, 3), c.after) << c.replace;
    }
    EXPECT_EQ(host.replaced, 2);
    // R05 is now the coil of line 1: T06 replaced by R05 is refused as a coil used twice.
    Put(6, 3, "\x07T06");
    ReplaceFrom(d, 0, "T06", "R05", "R05 double used!");
    EXPECT_EQ(At(6, 3), "\x07T06");
    // Nor is DR05 found for R05: from line 2 down, R05 by R07 passes it and replaces the coil R05 of line 7.
    Put(7, 3, "\x07R05");
    ReplaceFrom(d, 2, "R5", "R7");
    EXPECT_EQ(At(7, 3), "\x07R07");
    EXPECT_EQ(host.line, 7);
    EXPECT_EQ(At(4, 3), "DR05");
    EXPECT_EQ(At(5, 3), "AS01");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(ReplaceDialogTest, ReplaceAllOverTheWholeProgramIsOneStep) {
    DialogDriver d(dlg.GetSafeHwnd(), CReplaceDlg::IDD);
    Put(1, 0, "M01\0");
    Put(3, 1, "M01\0");
    Put(6, 2, "M01\0");
    Put(6, 3, " M01");
    Put(9, 0, "M01\0");
    host.line = 5, host.column = 0;
    d.Click(CReplaceDlg::kWhole);
    d.SetText(CReplaceDlg::kFindEdit, "M1");
    d.SetText(CReplaceDlg::kReplaceEdit, "N2");
    Answer(true, "Replace M1 with N2?"); // one question for the run
    d.Click(CReplaceDlg::kReplaceAll);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    for (auto [line, cell] : {std::pair{1, 0}, {3, 1}, {6, 2}, {9, 0}})
        EXPECT_EQ(At(line, cell), std::string("N02\0", 4)) << line;
    EXPECT_EQ(At(6, 3), " N02");
    EXPECT_EQ(host.replaced, 1);
    EXPECT_EQ(host.changed, 1);
    EXPECT_EQ(dlg.m_nDirection, kReplaceWhole);
    // The last match handled was above the cursor (the upward half of the run).
    EXPECT_EQ(host.line, 1);

    // A replacement equal to the text to find, and a data register at a coil, end the run; neither changes a
    // byte, yet each run ends with its step (usage, undo step); only a change marks the project.
    d.SetText(CReplaceDlg::kFindEdit, "N2");
    d.SetText(CReplaceDlg::kReplaceEdit, "N2");
    Answer(true);
    d.Click(CReplaceDlg::kReplaceAll);
    EXPECT_EQ(host.replaced, 2);
    EXPECT_EQ(host.changed, 1);
    Put(8, 3, " Q05");
    d.SetText(CReplaceDlg::kFindEdit, "Q5");
    d.SetText(CReplaceDlg::kReplaceEdit, "DR5");
    Answer(true);
    d.Click(CReplaceDlg::kReplaceAll);
    EXPECT_EQ(At(8, 3), " Q05");
    EXPECT_EQ(host.replaced, 3);
    EXPECT_EQ(host.changed, 1);
    // Anything but Yes to the run's question: no run, no step.
    Answer(false);
    d.Click(CReplaceDlg::kReplaceAll);
    EXPECT_EQ(host.replaced, 3);
    // A contact-only replacement at a coil: No ends the run, cells replaced before stay.
    Put(2, 0, "Q05\0");
    host.line = 0, host.column = 0;
    d.Click(CReplaceDlg::kDownward);
    d.SetText(CReplaceDlg::kReplaceEdit, "I5");
    Answer(true);
    Answer(false, "cannot be replaced");
    d.Click(CReplaceDlg::kReplaceAll);
    EXPECT_EQ(At(2, 0), std::string("I05\0", 4));
    EXPECT_EQ(At(8, 3), " Q05");
    EXPECT_EQ(host.replaced, 4);
    EXPECT_EQ(host.changed, 2);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    // Cancel hides the window.
    d.Cancel();
    EXPECT_FALSE(dlg.IsWindowVisible());
}

// Replace of a data register at a coil writes nothing; the command still ends with its step (usage, undo step)
// but marks nothing. A refused placement (a duplicate coil) takes no step.
TEST_F(ReplaceDialogTest, ReplaceThatWritesNothingStillTakesItsStep) {
    DialogDriver d(dlg.GetSafeHwnd(), CReplaceDlg::IDD);
    Put(8, 3, " Q05");
    d.SetText(CReplaceDlg::kFindEdit, "Q5");
    d.SetText(CReplaceDlg::kReplaceEdit, "DR5");
    Answer(true);
    d.Click(IDOK);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(At(8, 3), " Q05");
    EXPECT_EQ(host.replaced, 1);
    EXPECT_EQ(host.changed, 0);
}

using ReplaceOnViewTest = LadViewTest;

TEST_F(ReplaceOnViewTest, EditReplaceFromTheMenuWritesAnUndoStep) {
    bool bEnabled = false, bHandled = false;
    ProbeCommand(ID_EDIT_REPLACE, bEnabled, bHandled);
    EXPECT_TRUE(bEnabled && bHandled);
    view->m_simulator.m_bSimulation = 1;
    ProbeCommand(ID_EDIT_REPLACE, bEnabled, bHandled);
    EXPECT_FALSE(bEnabled);
    view->m_simulator.m_bSimulation = 0;

    CLadProgram& p = view->m_program;
    std::memcpy(p.m_cells + p.CellOffset(4, 1), "X02", 3);
    ActiveDoc()->SetModifiedFlag(FALSE);
    const int undoBefore = view->m_editor.m_nUndoLevels;
    Command(ID_EDIT_REPLACE);
    ASSERT_NE(view->m_pReplaceDlg, nullptr);
    ASSERT_TRUE(view->m_pReplaceDlg->IsWindowVisible());
    DialogDriver d(view->m_pReplaceDlg->GetSafeHwnd(), CReplaceDlg::IDD);
    d.SetText(CReplaceDlg::kFindEdit, "X2");
    d.SetText(CReplaceDlg::kReplaceEdit, "M3F");
    env.Respond().Expect(CQuestionDlg::IDD, [](DialogDriver& q) { q.Ok(); });
    d.Click(IDOK);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(4, 1), 3), "M3F");
    EXPECT_EQ(view->m_editor.m_cellSel[2][4], 1);
    EXPECT_GT(view->m_editor.m_nUndoLevels, undoBefore);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    // A data register put at a coil writes nothing: an undo step is still taken, the project is not marked.
    std::memcpy(p.m_cells + p.CellOffset(7, 3), " Q05", 4);
    ActiveDoc()->SetModifiedFlag(FALSE);
    const int slotBefore = view->m_editor.m_nUndoSlot;
    d.SetText(CReplaceDlg::kFindEdit, "Q5");
    d.SetText(CReplaceDlg::kReplaceEdit, "DR5");
    env.Respond().Expect(CQuestionDlg::IDD, [](DialogDriver& q) { q.Ok(); });
    d.Click(IDOK);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(7, 3), 4), " Q05");
    EXPECT_NE(view->m_editor.m_nUndoSlot, slotBefore);
    EXPECT_FALSE(ActiveDoc()->IsModified());
    d.Cancel();
    EXPECT_FALSE(view->m_pReplaceDlg->IsWindowVisible());
    // The command shows the same window again.
    const HWND hWnd = view->m_pReplaceDlg->GetSafeHwnd();
    Command(ID_EDIT_REPLACE);
    EXPECT_EQ(view->m_pReplaceDlg->GetSafeHwnd(), hWnd);
    EXPECT_TRUE(view->m_pReplaceDlg->IsWindowVisible());
}

// Enter in the Replace window is its Replace: the question comes; No writes nothing and steps the cursor two
// columns on from the match. Escape hides the window and keeps it.
// Replace All over the whole program on the real view: the cursor clicked onto line 6 (display row 5), M01 in
// rows 1, 3, 6 and 9; one question, then the matches below the cursor (rows 6, 9) and those above it (3, 1)
// become N02, the cursor stands on the last one handled (row 1, cell 0) and one Edit > Undo takes the whole
// run back.
TEST_F(ReplaceOnViewTest, ReplaceAllOverTheWholeProgramFromTheClickedCursorIsOneUndoStep) {
    CLadProgram& p = view->m_program;
    const std::pair<int, int> places[] = {{1, 0}, {3, 1}, {6, 2}, {9, 0}};
    for (auto [row, cell] : places)
        std::memcpy(p.m_cells + p.CellOffset(row, cell), "M01-", 4);
    view->m_editor.TakeUndoSnapshot();
    platform::test::Click(view->GetSafeHwnd(), CellClient(view, 0, 5));
    env.Pump();
    ASSERT_EQ(view->m_editor.m_cellSel[0][5], 1) << "the click put the cursor there";
    Command(ID_EDIT_REPLACE);
    DialogDriver d(view->m_pReplaceDlg->GetSafeHwnd(), CReplaceDlg::IDD);
    d.Click(CReplaceDlg::kWhole);
    d.SetText(CReplaceDlg::kFindEdit, "M1");
    d.SetText(CReplaceDlg::kReplaceEdit, "N2");
    int questions = 0;
    env.Respond().OnDialog(CQuestionDlg::IDD, [&](DialogDriver& q) {
        ++questions;
        q.Ok();
    });
    d.Click(CReplaceDlg::kReplaceAll);
    EXPECT_EQ(questions, 1);
    for (auto [row, cell] : places)
        EXPECT_EQ(std::string(p.m_cells + p.CellOffset(row, cell), 4), "N02-") << row;
    EXPECT_EQ(view->m_editor.m_cellSel[0][1], 1) << "the last match handled is the upper one";
    EXPECT_EQ(view->m_editor.m_cellSel[0][5], 0);
    Command(ID_EDIT_UNDO);
    for (auto [row, cell] : places)
        EXPECT_EQ(std::string(p.m_cells + p.CellOffset(row, cell), 4), "M01-") << row << " after one Undo";
}

TEST_F(ReplaceOnViewTest, EnterReplacesAndEscapeHides) {
    CLadProgram& prog = view->m_program;
    std::memcpy(prog.m_cells + prog.CellOffset(6, 0), "T01-", 4);
    Command(ID_EDIT_REPLACE);
    CReplaceDlg* pWnd = view->m_pReplaceDlg.get();
    ASSERT_NE(pWnd, nullptr);
    DialogDriver window(pWnd->GetSafeHwnd(), CReplaceDlg::IDD);
    window.Type(CReplaceDlg::kFindEdit, "T1");
    window.Type(CReplaceDlg::kReplaceEdit, "T2");
    bool bAsked = false;
    env.Respond().Expect(CQuestionDlg::IDD, [&](DialogDriver& q) {
        bAsked = true;
        q.Cancel();
    });
    window.Press(VK_RETURN);
    EXPECT_TRUE(bAsked);
    EXPECT_EQ(std::string(prog.m_cells + prog.CellOffset(6, 0), 4), "T01-");
    EXPECT_EQ(view->m_editor.m_cellSel[2][6], 1) << "No steps the cursor two columns on";
    window.Press(VK_ESCAPE);
    EXPECT_FALSE(pWnd->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(pWnd->GetSafeHwnd()));
}

} // namespace
} // namespace lad::test
