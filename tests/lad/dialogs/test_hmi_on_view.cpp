// The HMI screen editor on QuarnLAD's real view: Edit > HMI Editor (32773) opens it on H01, scripted list
// picks, clicks and keys write the screen bytes assembled by hand from the screen format, OK writes the
// program (screens, flags, user glyphs), marks the document and takes an undo step; the close question after
// a change of the check box alone; OK's refusal of a text-row screen (61710) keeps the editor open there.
#include "lad/dialogs/HmiScreenDlg.h"

#include "tests/common/dialogs/HmiGlyphCheck.h"
#include "tests/lad/app/LadShellSession.h"

#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

std::string ScreenRow(const CLadProgram& p, int nScreen, int nRow) {
    return std::string(reinterpret_cast<const char*>(p.m_hmiPages[nScreen] + nRow * 16), 16);
}

class HmiOnViewTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override {
        Begin();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(0), nullptr);
        view = ActiveView();
        ASSERT_NE(view, nullptr);
        // A timer coil on line 0 (timer 1: base 1, preset 12.34 s).
        std::memcpy(view->m_program.m_cells + view->m_program.m_nLineBytes - 4, "-T01", 4);
        BYTE* t = view->m_program.m_tblT;
        t[2] = 0x11, t[3] = 0x12, t[4] = 0x34;
        ActiveDoc()->SetModifiedFlag(FALSE);
    }
    void TearDown() override { End(); }

    // A left click at a client point of the editor.
    static void ClickAt(DialogDriver& d, CPoint pt) {
        ::SendMessage(d.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::SendMessage(d.Window(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    static CHmiScreenDlg& Dlg(DialogDriver& d) { return *static_cast<CHmiScreenDlg*>(d.Dialog()); }

    CZephLADDERView* view = nullptr;
};

TEST_F(HmiOnViewTest, CommandEditsAndOkWritesTheProgram) {
    const int undoBefore = view->m_editor.m_nUndoLevels;
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CHmiScreenDlg::kTitleEdit), "");
        EXPECT_TRUE(d.IsEnabled(CHmiScreenDlg::kTitleRow));
        EXPECT_FALSE(d.IsVisible(CHmiScreenDlg::kEditUserGlyphs));
        // The timer's preset as a whole-row field in row 0; the cursor moves to row 1.
        d.SelectComboIndex(1126, 0);
        EXPECT_EQ(Dlg(d).m_model.m_nCursor, 16);
        // A click on LCD cell (row 2, column 3), then the palette's character 'K' (item 'K' - 32).
        CHmiScreenDlg& dlg = Dlg(d);
        ClickAt(d, dlg.LcdCell(35).CenterPoint());
        EXPECT_EQ(dlg.m_model.m_nCursor, 35);
        ClickAt(d, dlg.PaletteHit('K' - 32).CenterPoint());
        // Keys typed: "7" at cell 36.
        d.Press('7');
        // The built-in glyph palette: item 3 (code 5) at cell 40, two cells.
        ClickAt(d, dlg.LcdCell(40).CenterPoint());
        d.Click(CHmiScreenDlg::kRadioBuiltin);
        EXPECT_EQ(dlg.m_nPalette, 1);
        ClickAt(d, dlg.PaletteHit(3).CenterPoint());
        EXPECT_EQ(dlg.m_model.m_nCursor, 42);
        d.Click(CHmiScreenDlg::kRadioChars);
        // An in-row marker field at row 3, column 12: F2 M 0 1.
        ClickAt(d, dlg.LcdCell(60).CenterPoint());
        d.SelectComboIndex(1131, 1);
        // Screen H05's flag on.
        ::SendMessage(d.Control(CHmiScreenDlg::kTab), TCM_SETCURSEL, 4, 0);
        NMHDR nm{d.Control(CHmiScreenDlg::kTab), (UINT_PTR)CHmiScreenDlg::kTab, TCN_SELCHANGE};
        ::SendMessage(d.Window(), WM_NOTIFY, CHmiScreenDlg::kTab, (LPARAM)&nm);
        EXPECT_EQ(dlg.m_model.m_nScreen, 4);
        d.Click(CHmiScreenDlg::kScreenFlag);
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-hmi-editor.png");
        d.Ok();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    const CLadProgram& p = view->m_program;
    const std::string row0 = std::string("\xF0T01 1") + std::string(10, ' ');
    EXPECT_EQ(ScreenRow(p, 1, 0), row0);
    EXPECT_EQ(ScreenRow(p, 1, 2), std::string("   K7   \xFF\x05") + std::string(6, ' '));
    EXPECT_EQ(ScreenRow(p, 1, 3), std::string(12, ' ') + "\xF2M01");
    EXPECT_EQ(p.m_tblH[1 + 10 * 4 + 1], 0x10);
    EXPECT_EQ(p.m_tblH[1 + 1], 0x20);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    EXPECT_GT(view->m_editor.m_nUndoLevels, undoBefore);
}

// The palette's characters and the LCD's cells are drawn from the LCD character pictures of the library (the
// palette's upper 16 rows, the LCD's 18), in both layouts.
TEST_F(HmiOnViewTest, PaletteAndLcdCellsShowTheLcdCharacterPictures) {
    const auto& cases = hmi_test::kPictureCases;
    for (int large = 0; large <= 1; ++large) {
        view->m_bLargeFonts = large;
        env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
            CHmiScreenDlg& dlg = Dlg(d);
            for (size_t i = 0; i < std::size(cases); ++i) {
                const int entry = dlg.m_model.m_palette.Find(cases[i].code);
                ASSERT_GE(entry, 0) << cases[i].what;
                const int glyph = dlg.m_model.m_palette.glyphs[entry];
                EXPECT_EQ(hmi_test::GlyphCellMismatches(dlg, dlg.PaletteDraw(entry), glyph, 16), 0)
                    << cases[i].what << " in the palette, large " << large;
                ClickAt(d, dlg.LcdCell((int)i).CenterPoint());
                ClickAt(d, dlg.PaletteHit(entry).CenterPoint());
                EXPECT_EQ(hmi_test::GlyphCellMismatches(dlg, dlg.LcdCell((int)i), glyph, 18), 0)
                    << cases[i].what << " on the LCD, large " << large;
            }
            d.Ok();
        });
        Command(ID_EDIT_HMI);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
}

// Only the check box changed: closing asks (61622), and No leaves the program as it was.
TEST_F(HmiOnViewTest, CloseAfterTheCheckBoxAloneAsks) {
    const CLadProgram before = view->m_program;
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        d.Click(CHmiScreenDlg::kScreenFlag);
        env.Respond().ExpectMessageBox("save", IDNO);
        ::SendMessage(d.Window(), WM_CLOSE, 0, 0);
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(view->m_program == before);
    EXPECT_FALSE(ActiveDoc()->IsModified());
}

// A text-row screen holding a user glyph in row 2: OK is refused with 61710 naming the screen, the editor
// stays on that screen; Yes on closing is refused the same way, and No then leaves.
TEST_F(HmiOnViewTest, RefusedTextRowScreenKeepsTheEditorOpen) {
    std::memcpy(view->m_program.m_hmiPages[3], "\xF3TITLE", 6);
    view->m_program.m_hmiPages[3][32] = 0xFE;
    view->m_program.m_hmiPages[3][33] = 5;
    const CLadProgram before = view->m_program;
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        d.Press('A'); // a change on H01
        env.Respond().ExpectMessageBox("Screen 3", IDOK);
        d.Ok();
        EXPECT_EQ(Dlg(d).m_model.m_nScreen, 2);
        EXPECT_TRUE(::IsWindow(d.Window()));
        env.Respond().ExpectMessageBox("save", IDYES);
        env.Respond().ExpectMessageBox("Screen 3", IDOK);
        d.Cancel();
        EXPECT_TRUE(::IsWindow(d.Window()));
        env.Respond().ExpectMessageBox("save", IDNO);
        d.Cancel();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(view->m_program == before);
}

} // namespace
} // namespace lad::test
