// The HMI screen editor on QuarnLAD's real view: Edit > HMI Editor (32773) opens it on H01, scripted list
// picks, clicks and keys write the screen bytes assembled by hand from the screen format, OK writes the
// program (screens, flags, user glyphs), marks the document and takes an undo step; closing after a change of
// the check box alone, which asks nothing; OK's refusal of a text-row screen (61710) keeps the editor open there.
#include "lad/dialogs/HmiScreenDlg.h"

#include "lad/dialogs/AnalogGainDlg.h"

#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/TextEntryDlg.h"

#include "tests/common/dialogs/HmiGlyphCheck.h"
#include "tests/lad/app/LadShellSession.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// The Gain/Offset button opens the analog gain dialog owned by the editor: while it is open the editor takes
// no click (its Close would end the editor under the dialog, its button would open a second gain dialog),
// and it takes clicks again once the gain dialog is gone.
TEST_F(HmiOnViewTest, TheGainDialogKeepsTheEditorDisabledWhileItIsOpen) {
    HWND hEditor = nullptr, hGainOwner = nullptr;
    BOOL bEditorEnabled = -1, bEditorEnabledAfter = -1;
    env.Respond().Expect(CAnalogGainDlg::IDD, [&](DialogDriver& g) {
        hGainOwner = ::GetWindow(g.Window(), GW_OWNER);
        bEditorEnabled = ::IsWindowEnabled(hEditor);
        g.Cancel();
    });
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        hEditor = d.Window();
        d.Click(CHmiScreenDlg::kAnalogGain);
        bEditorEnabledAfter = ::IsWindowEnabled(hEditor);
        d.Cancel();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(env.Respond().DialogCount(CAnalogGainDlg::IDD), 1);
    EXPECT_FALSE(bEditorEnabled) << "the HMI editor took clicks while its gain dialog was open";
    EXPECT_EQ(hGainOwner, hEditor);
    EXPECT_TRUE(bEditorEnabledAfter) << "the editor takes clicks again once the gain dialog is gone";
}

// The check box is no change of the screens: closing after it alone ends the editor at once, without the
// question (61622), and the flag is not written; the flag goes to the program with OK, and with Yes to the
// question that a change of a screen brings.
TEST_F(HmiOnViewTest, CloseAfterTheCheckBoxAloneClosesWithoutAQuestion) {
    const CLadProgram before = view->m_program;
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        d.Click(CHmiScreenDlg::kScreenFlag);
        // No message box is expected: a question would fail the test, and an editor left open after the
        // close box would be reported as unanswered.
        ::SendMessage(d.Window(), WM_CLOSE, 0, 0);
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(view->m_program == before);
    EXPECT_EQ(view->m_program.m_tblH[1 + 1], before.m_tblH[1 + 1]);
    EXPECT_FALSE(ActiveDoc()->IsModified());

    // A screen changed as well: the question comes, and Yes writes the flag with the screen.
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        d.Click(CHmiScreenDlg::kScreenFlag);
        d.Press('A');
        env.Respond().ExpectMessageBox("save", IDYES);
        ::SendMessage(d.Window(), WM_CLOSE, 0, 0);
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.m_hmiPages[1][0], 'a'); // the key without shift
    EXPECT_EQ(view->m_program.m_tblH[1 + 1], 0x10);
}

// A text-row screen holding a user glyph in row 2: OK is refused with 61710 naming the screen, the editor
// stays on that screen; Yes on closing is refused the same way, and No then leaves.
TEST_F(HmiOnViewTest, RefusedTextRowScreenKeepsTheEditorOpen) {
    std::memcpy(view->m_program.m_hmiPages[3], "\xF3TITLE", 6);
    view->m_program.m_hmiPages[3][32] = 0xFE;
    view->m_program.m_hmiPages[3][33] = 5;
    const CLadProgram before = view->m_program;
    // The refusal is the program's message dialog (template 158), not the system's message box.
    auto expectRefusal = [this] {
        env.Respond().Expect(158, [](DialogDriver& m) {
            EXPECT_NE(static_cast<CMessageDlg*>(m.Dialog())->m_strText.Find("Screen 3"), -1);
            m.Cancel();
        });
    };
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        d.Press('A'); // a change on H01
        expectRefusal();
        d.Ok();
        EXPECT_EQ(Dlg(d).m_model.m_nScreen, 2);
        EXPECT_TRUE(::IsWindow(d.Window()));
        env.Respond().ExpectMessageBox("save", IDYES);
        expectRefusal();
        d.Cancel();
        EXPECT_TRUE(::IsWindow(d.Window()));
        env.Respond().ExpectMessageBox("save", IDNO);
        d.Cancel();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(view->m_program == before);
}

// On a screen whose row 0 is a text row the palette's character items above 90 place nothing: the codes
// above 0x7A and also the items 204 and 205 (codes 16 and 17), which OK's check of the text-row screens would
// refuse. Item 90 ('z') is placed.
TEST_F(HmiOnViewTest, TextRowScreenTakesNoPaletteItemAbove90) {
    std::memset(view->m_program.m_hmiPages[1], ' ', 32);
    std::memcpy(view->m_program.m_hmiPages[1], "\xF3TITLE", 6);
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        CHmiScreenDlg& dlg = Dlg(d);
        ClickAt(d, dlg.LcdCell(20).CenterPoint());
        for (int item : {91, 204, 205, 214}) {
            ClickAt(d, dlg.PaletteHit(item).CenterPoint());
            EXPECT_EQ(dlg.m_model.m_nCursor, 20) << item;
            EXPECT_EQ(dlg.m_model.m_char[0][20], 0x20) << item;
        }
        EXPECT_FALSE(dlg.m_model.m_bModified);
        ClickAt(d, dlg.PaletteHit(90).CenterPoint());
        EXPECT_EQ(dlg.m_model.m_char[0][20], 'z');
        EXPECT_EQ(dlg.m_model.m_nCursor, 21);
        d.Ok();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(ScreenRow(view->m_program, 1, 1), std::string("    z") + std::string(11, ' '));
}

// The coils the editor's lists offer, worked from the coil cells and table bytes by hand: a clock switch
// coil R with its mode set (R01 mode 1, R05 mode 2) is listed; R04 (mode 0) is not, nor the ramp AR02 and the
// data register DR03 whose coils share the letter R (their clock entries have a mode, so only the function
// byte keeps them out). Each listed clock has its three-row item and its placeholder item, then the blank.
TEST_F(HmiOnViewTest, ClockListTakesOnlyTheClockSwitchCoils) {
    CLadProgram& p = view->m_program;
    const char* coils[] = {"\7R01", "AR02", "DR03", "\7R04", "\7R05"};
    for (int i = 0; i < 5; ++i)
        std::memcpy(p.m_cells + p.CellOffset(i + 1, p.CellsPerLine() - 1), coils[i], 4);
    const BYTE modes[5] = {0x10, 0x10, 0x10, 0x00, 0x20};
    for (int n = 1; n <= 5; ++n)
        p.m_tblR[1 + 10 * (n - 1) + 1] = modes[n - 1];
    std::vector<std::string> items;
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        const HWND list = d.Control(1128);
        const int n = (int)::SendMessage(list, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char text[64] = {};
            ::SendMessage(list, CB_GETLBTEXT, i, (LPARAM)text);
            items.push_back(std::string(text).substr(0, 3));
        }
        d.Cancel();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(items, (std::vector<std::string>{"R01", "R01", "R05", "R05", " "}));
}

// The analog kind chosen in list 1304 refills list 1305 with its items and selects its blank item: A01-A08
// two items each (blank at 16), AT01-AT04 two (8), AQ01-AQ04 three (12).
TEST_F(HmiOnViewTest, AnalogKindSelectsTheBlankItemOfItsList) {
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        const HWND list = d.Control(CHmiScreenDlg::kAnalogList);
        for (const auto& [kind, blank] : {std::pair{1, 8}, std::pair{2, 12}, std::pair{0, 16}}) {
            d.SelectComboIndex(CHmiScreenDlg::kAnalogKind, kind);
            EXPECT_EQ((int)::SendMessage(list, CB_GETCOUNT, 0, 0), blank + 1) << kind;
            EXPECT_EQ((int)::SendMessage(list, CB_GETCURSEL, 0, 0), blank) << kind;
            char text[64] = {};
            ::SendMessage(list, CB_GETLBTEXT, blank, (LPARAM)text);
            EXPECT_STREQ(text, " ") << kind;
        }
        d.Cancel();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Previews worked by hand from the table bytes: the comparator's Ax and Ay rows carry the mark glyph 367 and
// 368 in cell 12 of their row; a data register constant with the high nibble 1 in byte 1 shows its minus
// sign (-01234), without it a blank (  01234): the name DR0n in cells 1-4, the separator in 5, the value in
// 6-11 as glyphs of '-', '0'-'9' (code + 247) and the blank 279.
TEST_F(HmiOnViewTest, ComparatorMarksAndTheDataRegisterSign) {
    CLadProgram& p = view->m_program;
    std::memcpy(p.m_cells + p.CellOffset(1, p.CellsPerLine() - 1), "\7G01", 4);
    p.m_tblG[1 + 1] = 0x10; // G01 mode 1
    BYTE* dr = p.m_tblDR + 1;
    dr[1] = 0x10, dr[2] = 0x12, dr[3] = 0x34;               // DR01: -01234
    dr[10 + 1] = 0x00, dr[10 + 2] = 0x12, dr[10 + 3] = 0x34; // DR02: 01234
    auto glyphs = [](int from, const char* text) {
        std::vector<int> g;
        for (const char* c = text; *c; ++c)
            g.push_back(*c == ' ' ? 279 : *c + 247);
        return g;
    };
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        CHmiScreenDlg& dlg = Dlg(d);
        const int* shown = dlg.m_model.m_glyph[0];
        d.SelectComboIndex(1129, 1); // G01 Ax: row 0
        EXPECT_EQ(shown[12], 367);
        d.SelectComboIndex(1129, 2); // G01 Ay: row 1
        EXPECT_EQ(shown[16 + 12], 368);
        d.SelectComboIndex(CHmiScreenDlg::kRegisterNumber, 0);
        d.SelectComboIndex(CHmiScreenDlg::kRegisterItem, 0); // DR01's value: row 2
        EXPECT_EQ(std::vector<int>(shown + 32 + 6, shown + 32 + 12), glyphs(0, "-01234"));
        d.SelectComboIndex(CHmiScreenDlg::kRegisterNumber, 1);
        d.SelectComboIndex(CHmiScreenDlg::kRegisterItem, 0); // DR02's value: row 3
        EXPECT_EQ(std::vector<int>(shown + 48 + 6, shown + 48 + 12), glyphs(0, " 01234"));
        env.Respond().ExpectMessageBox("save", IDNO);
        d.Cancel();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// In-row fields at their latest start column and one past it, by clicks on the LCD and list picks: a counter
// of mode 1 (span 6) goes in at column 10 and at column 11 nothing happens at all (the cursor stays); the
// temperature input AT01 (span 7) goes in at column 9 and at column 10 the cursor moves to the next row with
// nothing written.
TEST_F(HmiOnViewTest, InRowCounterAndTemperatureFieldsUpToTheirLatestColumn) {
    CLadProgram& p = view->m_program;
    std::memcpy(p.m_cells + p.CellOffset(1, p.CellsPerLine() - 1), "\7C01", 4);
    p.m_tblC[1 + 1] = 0x10; // C01 mode 1
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        CHmiScreenDlg& dlg = Dlg(d);
        const BYTE* cells = dlg.m_model.m_char[0];
        ClickAt(d, dlg.LcdCell(11).CenterPoint());
        d.SelectComboIndex(1127, 2); // C01 in-row, column 11
        EXPECT_EQ(std::string((const char*)cells, 16), std::string(16, ' '));
        EXPECT_EQ(dlg.m_model.m_nCursor, 11);
        ClickAt(d, dlg.LcdCell(10).CenterPoint());
        d.SelectComboIndex(1127, 2); // column 10
        EXPECT_EQ(std::string((const char*)cells + 10, 6), "\xF2" "C01##");
        d.SelectComboIndex(CHmiScreenDlg::kAnalogKind, 1); // AT
        ClickAt(d, dlg.LcdCell(16 + 10).CenterPoint());
        d.SelectComboIndex(CHmiScreenDlg::kAnalogList, 1); // AT01 in-row, column 10
        EXPECT_EQ(std::string((const char*)cells + 16, 16), std::string(16, ' '));
        EXPECT_EQ(dlg.m_model.m_nCursor, 32);
        ClickAt(d, dlg.LcdCell(16 + 9).CenterPoint());
        d.SelectComboIndex(CHmiScreenDlg::kAnalogKind, 1);
        d.SelectComboIndex(CHmiScreenDlg::kAnalogList, 1); // column 9
        EXPECT_EQ(std::string((const char*)cells + 16 + 9, 5), "\xF2W01#");
        env.Respond().ExpectMessageBox("save", IDNO);
        d.Cancel();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A counter's in-row field takes its cells by the counter's mode, 4 in mode 8, whether or not a coil of the
// counter is in the ladder (the coils only fill the insert lists): with C01 set up in mode 8 and no coil of
// it, the field F2 C 0 1 followed by "AB" shows 'A' and 'B' after the field's four cells, and 'X' typed over
// the 'A' replaces only the 'A'.
TEST_F(HmiOnViewTest, ModeEightCounterFieldKeepsFourCellsWithoutItsCoil) {
    CLadProgram& p = view->m_program;
    p.m_tblC[1 + 1] = 0x80; // C01 mode 8
    std::memcpy(p.m_hmiPages[1],
                "\xF2"
                "C01AB",
                6);
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        CHmiScreenDlg& dlg = Dlg(d);
        const int* glyphs = dlg.m_model.m_glyph[0];
        EXPECT_EQ(glyphs[0], 282); // the placeholder
        EXPECT_EQ(glyphs[1], 'C' + 247);
        EXPECT_EQ(glyphs[4], 'A' + 247);
        EXPECT_EQ(glyphs[5], 'B' + 247);
        ClickAt(d, dlg.LcdCell(4).CenterPoint());
        d.Press('X', platform::test::kShift);
        d.Ok();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(ScreenRow(p, 1, 0), std::string("\xF2"
                                              "C01XB") +
                                      std::string(10, ' '));
}

// An analog output's value field shows the first four characters of its constant times 4 in the current
// modes ("%.4d"): AQ01 holding 3000 in mode 1 gives 12000, shown 12.00 with its unit mA after it.
TEST_F(HmiOnViewTest, AnalogOutputValueShowsTheFirstFourDigits) {
    CLadProgram& p = view->m_program;
    p.m_tblAQ[1] = 0x00, p.m_tblAQ[2] = 0x30, p.m_tblAQ[3] = 0x00; // AQ01: the constant 3000
    p.SetStoredRegister(kRegAqModeFirst, 1);                       // AQ01 a current output
    std::memcpy(p.m_hmiPages[1], "\xF0O01 1", 6);
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        const int* g = Dlg(d).m_model.m_glyph[0];
        const std::vector<int> shown(g + 6, g + 13);
        EXPECT_EQ(shown,
                  (std::vector<int>{'1' + 247, '2' + 247, 293, '0' + 247, '0' + 247, 'm' + 247, 'A' + 247}));
        d.Cancel();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// An in-row field writes its marker, letter, number and '#' tail and nothing more: the cells of its span after
// those bytes keep their codes (the LCD shows the field over them). Typed "1234567" from cell 0, then an
// in-row field of AQ01 (F2 O 0 1 #, span 6) or AT01 (F2 W 0 1 #, span 7) chosen at cell 0 leaves '6' and '7'
// in cells 5 and 6, and OK writes them so.
TEST_F(HmiOnViewTest, InRowFieldKeepsTheCellsOfItsSpanAfterItsBytes) {
    const struct {
        int kind; // list 1304: 1 AT, 2 AQ
        int item; // the in-row item of list 1305
        const char* bytes;
        int cursorAfter;
    } cases[] = {
        {2, 2, "\xF2O01#67", 6},
        {1, 1, "\xF2W01#67", 7},
    };
    for (const auto& c : cases) {
        CLadProgram& p = view->m_program;
        std::memset(p.m_hmiPages[1], 0x20, 64);
        env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
            CHmiScreenDlg& dlg = Dlg(d);
            ClickAt(d, dlg.LcdCell(0).CenterPoint());
            for (char k : std::string("1234567"))
                d.Press((UINT)k);
            ClickAt(d, dlg.LcdCell(0).CenterPoint());
            d.SelectComboIndex(CHmiScreenDlg::kAnalogKind, c.kind);
            d.SelectComboIndex(CHmiScreenDlg::kAnalogList, c.item);
            EXPECT_EQ(dlg.m_model.m_nCursor, c.cursorAfter) << c.bytes + 1;
            d.Ok();
        });
        Command(ID_EDIT_HMI);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(ScreenRow(p, 1, 0), std::string(c.bytes) + std::string(9, ' ')) << c.bytes + 1;
    }
}

// The text row button over a three-row clock field in rows 0-2: the text dialog (at most 15 characters)
// takes "ABCDEFGHIJKLM"; row 0 becomes F3 and the 13 characters, rows 1 and 2 keep nothing of the clock
// field, the cursor stands at cell 16, and OK writes the screen.
TEST_F(HmiOnViewTest, TextRowButtonWritesRowZeroOverAClockField) {
    CLadProgram& p = view->m_program;
    std::memcpy(p.m_hmiPages[1], "\xF0R01 1", 6);
    std::memcpy(p.m_hmiPages[1] + 16, "\xF0R01 2", 6);
    std::memcpy(p.m_hmiPages[1] + 32, "\xF0R01 3", 6);
    std::memcpy(p.m_hmiPages[1] + 48, "XY", 2);
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        CHmiScreenDlg& dlg = Dlg(d);
        env.Respond().Expect(CShortTextDlg::IDD, [&](DialogDriver& t) {
            t.Type(1136, "ABCDEFGHIJKLM");
            t.Ok();
        });
        d.Click(CHmiScreenDlg::kTitleRow);
        EXPECT_EQ(dlg.m_model.m_nCursor, 16);
        EXPECT_EQ(dlg.m_model.m_glyph[0][1], 'A' + 247);
        EXPECT_EQ(dlg.m_model.m_glyph[0][13], 'M' + 247);
        d.Ok();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(ScreenRow(p, 1, 0), std::string("\xF3" "ABCDEFGHIJKLM  "));
    EXPECT_EQ(ScreenRow(p, 1, 1), std::string(16, ' '));
    EXPECT_EQ(ScreenRow(p, 1, 2), std::string(16, ' '));
    EXPECT_EQ(ScreenRow(p, 1, 3), std::string("XY") + std::string(14, ' '));
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

// The user glyph button (1159, shown with the user glyph palette, which a Chinese system offers) runs the
// glyph dialog on the editor's glyphs. Its OK with no glyph changed keeps the mark an earlier edit made, so
// closing still asks; without an earlier edit it marks nothing and closing asks nothing. A glyph cleared
// there marks the editor, and Yes to the question writes the glyphs into the program.
TEST_F(HmiOnViewTest, TheUserGlyphDialogMarksTheEditorOnlyForAChangedGlyph) {
    CLadProgram& p = view->m_program;
    p.m_tbl60x32[0][0] = 0xC0;
    const char* const old = std::getenv("LC_ALL");
    const std::string oldAll = old != nullptr ? old : "";
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    constexpr int kGlyphClear = 1158;
    struct Run {
        bool bEditFirst;
        bool bClearGlyph;
        bool bAsks;
    } runs[] = {{true, false, true}, {false, false, false}, {false, true, true}};
    for (const Run& run : runs) {
        env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
            CHmiScreenDlg& dlg = Dlg(d);
            if (run.bEditFirst)
                ClickAt(d, dlg.PaletteHit('K' - 32).CenterPoint());
            EXPECT_TRUE(d.IsVisible(CHmiScreenDlg::kRadioUser));
            d.Click(CHmiScreenDlg::kRadioUser);
            ASSERT_TRUE(d.IsVisible(CHmiScreenDlg::kEditUserGlyphs));
            env.Respond().Expect(215, [&](DialogDriver& g) {
                if (run.bClearGlyph)
                    g.Click(kGlyphClear);
                g.Ok();
            });
            d.Click(CHmiScreenDlg::kEditUserGlyphs);
            EXPECT_EQ(dlg.m_model.m_bModified != 0, run.bAsks);
            if (run.bAsks)
                env.Respond().ExpectMessageBox("save", run.bClearGlyph ? IDYES : IDNO);
            d.Cancel();
        });
        Command(ID_EDIT_HMI);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << run.bEditFirst << run.bClearGlyph;
        EXPECT_EQ(p.m_tbl60x32[0][0], run.bClearGlyph ? 0 : 0xC0);
    }
    if (old != nullptr)
        ::setenv("LC_ALL", oldAll.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

// The space bar is typed like a character: over a 'k' typed at cell 35 it writes the blank code 0x20 and
// moves the cursor on.
TEST_F(HmiOnViewTest, TheSpaceBarTypesABlank) {
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        CHmiScreenDlg& dlg = Dlg(d);
        ClickAt(d, dlg.LcdCell(35).CenterPoint());
        d.Press('K'); // the key without Shift: 'k'
        EXPECT_EQ(dlg.m_model.m_char[0][35], 'k');
        ClickAt(d, dlg.LcdCell(35).CenterPoint());
        d.Press(VK_SPACE);
        EXPECT_EQ(dlg.m_model.m_char[0][35], 0x20);
        EXPECT_EQ(dlg.m_model.m_glyph[0][35], 279);
        EXPECT_EQ(dlg.m_model.m_nCursor, 36);
        EXPECT_TRUE(::IsWindow(d.Window())) << "the key did not reach a button";
        env.Respond().ExpectMessageBox("save", IDNO);
        d.Cancel();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A text typed into edit 1136, then a click on an LCD cell, then keys: the keys are the screen's again and
// are written at the cursor, the text keeps its letters. A click into the edit gives the keys back to it:
// End and a letter go on with the text, the screen takes nothing. Clicks and keys go through the input
// queue as a user's do.
TEST_F(HmiOnViewTest, AClickOnTheLcdGivesTheKeysBackToTheScreen) {
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        CHmiScreenDlg& dlg = Dlg(d);
        d.Type(CHmiScreenDlg::kTitleEdit, "Hall");
        ASSERT_STREQ(d.Text(CHmiScreenDlg::kTitleEdit), "Hall");
        EXPECT_EQ(dlg.m_model.m_char[0][0], 0x20) << "the text's letters are the edit's";
        platform::test::Click(d.Window(), dlg.LcdCell(35).CenterPoint());
        EXPECT_EQ(dlg.m_model.m_nCursor, 35);
        d.Press('K', platform::test::kShift);
        d.Press('7');
        EXPECT_EQ(dlg.m_model.m_char[0][35], 'K');
        EXPECT_EQ(dlg.m_model.m_char[0][36], '7');
        EXPECT_EQ(dlg.m_model.m_nCursor, 37);
        EXPECT_STREQ(d.Text(CHmiScreenDlg::kTitleEdit), "Hall");
        platform::test::Click(d.Control(CHmiScreenDlg::kTitleEdit), platform::test::Centre(d.Control(CHmiScreenDlg::kTitleEdit)));
        d.Press(VK_END);
        d.Press('S');
        EXPECT_STREQ(d.Text(CHmiScreenDlg::kTitleEdit), "Halls");
        EXPECT_EQ(dlg.m_model.m_char[0][37], 0x20);
        EXPECT_EQ(dlg.m_model.m_nCursor, 37);
        d.Ok();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(ScreenRow(view->m_program, 1, 2), std::string("   K7") + std::string(11, ' '));
}

// Keys typed into edit 1136 stay in the edit and take nothing from the screen: with the cursor on the row of
// the timer's whole-row field, "Hall" typed into the edit leaves the field whole (were the keys the screen's,
// the first would clear the field's row and the four letters would stand there instead).
TEST_F(HmiOnViewTest, TextTypedIntoTheEditLeavesTheFieldAtTheCursor) {
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        CHmiScreenDlg& dlg = Dlg(d);
        d.SelectComboIndex(1126, 0);
        platform::test::Click(d.Window(), dlg.LcdCell(2).CenterPoint());
        ASSERT_EQ(dlg.m_model.m_nCursor, 2);
        platform::test::Click(d.Control(CHmiScreenDlg::kTitleEdit), platform::test::Centre(d.Control(CHmiScreenDlg::kTitleEdit)));
        d.Type(CHmiScreenDlg::kTitleEdit, "Hall");
        EXPECT_STREQ(d.Text(CHmiScreenDlg::kTitleEdit), "Hall");
        EXPECT_EQ(dlg.m_model.m_nCursor, 2);
        d.Ok();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(ScreenRow(view->m_program, 1, 0), std::string("\xF0T01 1") + std::string(10, ' '));
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The set-value previews through the editor's own lists: the clock switch R01 of mode 4 (its day by byte 3,
// 10 mod 7 = "We", then 23:59 and :07) over rows 0-2, then counter C02 of mode 8, selector 3 (bytes 4, 5 and
// 7: "067890" and the mark 497) in row 3; OK writes the four whole-row fields.
TEST_F(HmiOnViewTest, ClockAndModeEightCounterPreviewsFromTheLists) {
    CLadProgram& p = view->m_program;
    std::memcpy(p.m_cells + p.CellOffset(1, p.CellsPerLine() - 1), "\7R01", 4);
    std::memcpy(p.m_cells + p.CellOffset(2, p.CellsPerLine() - 1), "\7C02", 4);
    BYTE* r = p.m_tblR + 1;
    r[1] = 0x40, r[3] = 10, r[4] = 0x23, r[5] = 0x59, r[7] = 0x07;
    BYTE* c = p.m_tblC + 1 + 10;
    c[1] = 0x80, c[4] = 0x06, c[5] = 0x78, c[7] = 0x90;
    auto glyphs = [](const char* text) {
        std::vector<int> g;
        for (const char* ch = text; *ch; ++ch)
            g.push_back(*ch == ':' ? kHmiGlyphColon : *ch + 247);
        return g;
    };
    env.Respond().Expect(CHmiScreenDlg::IDD, [&](DialogDriver& d) {
        const int* shown = Dlg(d).m_model.m_glyph[0];
        d.SelectComboIndex(1128, 0); // R01's three-row field at the cursor, cell 0
        EXPECT_EQ(std::vector<int>(shown + 8, shown + 10), glyphs("We"));
        EXPECT_EQ(std::vector<int>(shown + 21, shown + 26), glyphs("23:59"));
        EXPECT_EQ(std::vector<int>(shown + 39, shown + 42), glyphs(":07"));
        EXPECT_EQ(Dlg(d).m_model.m_nCursor, 48);
        d.SelectComboIndex(1127, 2); // C02 selector 3, row 3
        EXPECT_EQ(std::vector<int>(shown + 53, shown + 59), glyphs("067890"));
        EXPECT_EQ(shown[59], 497);
        d.Ok();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    const char* rows[4] = {"\xF0R01 1", "\xF0R01 2", "\xF0R01 3", "\xF0" "C02 3"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(ScreenRow(p, 1, row), std::string(rows[row]) + std::string(10, ' ')) << row;
}

} // namespace
} // namespace lad::test
