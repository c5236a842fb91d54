// The HMI/Text editor and the Parameters List on a real view, driven as a user would: the scripted editor run
// stores the screen the record's layout gives and survives Save and Open; the list shows the rows and
// details of the blocks and edits one through its property dialog. Both dialogs leave a PNG.
#include "ShellTestSupport.h"

#include "AppTestSupport.h"
#include "ParamListDriver.h"

#include "fbd/blocks/Blocks.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/panel/LcdPainter.h"
#include "common/dialogs/TextEntryDlg.h"
#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/AnalogDlgs.h"
#include "fbd/dialogs/GainOffsetDlg.h"
#include "fbd/dialogs/HighLowDlg.h"
#include "fbd/dialogs/TimerDlg.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageReader.h"
#include "fbd/view/hmi/HmiEditorDlg.h"
#include "fbd/view/hmi/ParamListDlg.h"
#include "tests/common/dialogs/HmiGlyphCheck.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace fbd::test {
namespace {

// LC_ALL set for a while (the system's language decides which palettes the editor offers), and put back.
class SystemLanguage {
public:
    explicit SystemLanguage(const char* lang) {
        const char* old = std::getenv("LC_ALL");
        m_bHad = old != nullptr;
        m_old = old ? old : "";
        setenv("LC_ALL", lang, 1);
    }
    ~SystemLanguage() { Restore(); }
    void Restore() {
        if (m_bRestored)
            return;
        m_bRestored = true;
        if (m_bHad)
            setenv("LC_ALL", m_old.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    bool m_bHad = false, m_bRestored = false;
    std::string m_old;
};

class HmiEditorRun : public ShellTest {
protected:
    CLorvoPCView* view = nullptr;
    CLorvoPCDoc* doc = nullptr;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        doc = NewProject(0);
        ASSERT_NE(doc, nullptr);
        view = ActiveView();
        ASSERT_NE(view, nullptr);
    }
    template <class T> T& Add(int nType, const char* symbol, const char* label = "") {
        CItemBase* p = CreateBlock(nType);
        p->m_strSymbol = symbol;
        p->m_strLabel = label;
        view->m_program.m_blockList.Add(p);
        return static_cast<T&>(*p);
    }
    static void Click(HWND hWnd, CPoint pt) {
        ::SendMessage(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::SendMessage(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    // A click on LCD cell nCell, the block-list entry of the symbol selected, then a click on field entry
    // nEntry: the block's row or field written at the cursor.
    static void PickField(CHmiEditorDlg* dlg, HWND hWnd, const char* symbol, int nCell, int nEntry) {
        Click(hWnd, dlg->LcdCell(nCell).CenterPoint());
        int item = -1;
        for (int i = 0; i < dlg->m_blockList.GetItemCount(); ++i)
            if (dlg->m_blockList.GetItemText(i, 0).Left(4) == symbol)
                item = i;
        ASSERT_GE(item, 0) << symbol;
        dlg->m_blockList.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_GT(dlg->m_fieldList.GetItemCount(), nEntry) << symbol;
        CRect rc;
        dlg->m_fieldList.GetItemRect(nEntry, &rc, LVIR_BOUNDS);
        Click(dlg->m_fieldList.GetSafeHwnd(), rc.CenterPoint());
    }
    // H01 as a special screen holding 0x7B in row 1 (cell 20), which OK refuses once with message 62428.
    CHMI& AddRefusedSpecialScreen() {
        auto& h = Add<CHMI>(10, "H01");
        h.m_screen[0] = (char)0xF3;
        h.m_screen[20] = (char)0x7B;
        env.Respond().ExpectMessageBox("H01: a special screen holds a character", IDOK);
        return h;
    }
    static void Snapshot(platform::test::DialogDriver& d, const char* name) {
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/" + name);
    }
};

TEST_F(HmiEditorRun, ScriptedRunStoresTheScreenAndSurvivesSaveAndOpen) {
    auto& h = Add<CHMI>(10, "H01");
    auto& t = Add<CTimer>(20, "B001");
    t.m_nTimerNo = 1;
    view->m_program.m_userGlyphs[3 * 32] = 0xC0;
    const size_t undoBefore = view->m_editor.m_undo.entries.size();
    doc->SetModifiedFlag(FALSE);
    // The user-defined characters' palette is offered on Chinese systems.
    SystemLanguage lang("zh_CN.UTF-8");
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        EXPECT_STREQ(d.Text(CHmiEditorDlg::kScreenCombo), "H01");
        // Typing: two letters from cell 0.
        dlg->ClickAt(dlg->LcdCell(0).CenterPoint());
        d.Press('H', platform::test::kShift);
        d.Press('I');
        EXPECT_EQ(dlg->m_model.m_nCursor, 2);
        // The timer's current value at the cursor: its block entry, then its first field entry.
        int item = -1;
        for (int i = 0; i < dlg->m_blockList.GetItemCount(); ++i)
            if (dlg->m_blockList.GetItemText(i, 0).Left(4) == "B001")
                item = i;
        ASSERT_GE(item, 0);
        dlg->m_blockList.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_EQ(dlg->m_fieldList.GetItemCount(), 3);
        EXPECT_STREQ(dlg->m_fieldList.GetItemText(0, 0), "Current value");
        CRect rc;
        dlg->m_fieldList.GetItemRect(0, &rc, LVIR_BOUNDS);
        Click(dlg->m_fieldList.GetSafeHwnd(), rc.CenterPoint());
        // A user glyph at cell 7.
        Click(d.Window(), dlg->LcdCell(7).CenterPoint());
        ASSERT_TRUE(d.IsVisible(CHmiEditorDlg::kPaletteUser));
        d.Click(CHmiEditorDlg::kPaletteUser);
        EXPECT_EQ(dlg->m_nPalette, 2);
        Click(d.Window(), dlg->PaletteCell(3).CenterPoint());
        EXPECT_EQ(dlg->m_model.m_nCursor, 9);
        // A click on the field selects its block and field entries; a click on plain text forgets them.
        Click(d.Window(), dlg->LcdCell(4).CenterPoint());
        EXPECT_EQ(dlg->m_nCurBlockItem, item);
        EXPECT_EQ(dlg->m_fieldList.GetItemState(0, LVIS_SELECTED), (UINT)LVIS_SELECTED);
        Click(d.Window(), dlg->LcdCell(20).CenterPoint());
        EXPECT_EQ(dlg->m_fieldList.GetItemCount(), 0);
        Click(d.Window(), dlg->LcdCell(9).CenterPoint());
        EXPECT_EQ(dlg->m_model.m_nCursor, 9);
        Snapshot(d, "hmi-editor.png");
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    lang.Restore();
    EXPECT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 1);

    BYTE want[64];
    std::memset(want, ' ', 64);
    const BYTE row0[9] = {'H', 'i', 0xF2, 'T', '0', '1', '#', 0xFE, 0x08};
    std::memcpy(want, row0, 9);
    EXPECT_EQ(std::memcmp(h.m_screen, want, 64), 0);
    const int glyphs[9] = {0x48 + 247, 0x69 + 247, 282, 331, 295, 296, 282, 1210, 3};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(h.m_nCellGlyph[i], glyphs[i]) << i;
    EXPECT_EQ(h.m_nParam, 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->m_editor.m_undo.entries.size(), undoBefore + 1);

    // Save and Open: the screen's codes and glyphs come back.
    const std::string bytes = SaveToBytes(*doc, view->m_program);
    CFbdProgram back;
    ASSERT_EQ(ReadFromBytes(bytes, *doc, back), ProjectReadStatus::Ok);
    const CHMI* read = nullptr;
    for (CItemBase* p : back.m_blockList.m_blocks)
        if (p->m_strSymbol == "H01")
            read = dynamic_cast<const CHMI*>(p);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::memcmp(read->m_screen, want, 64), 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(read->m_nCellGlyph[i], glyphs[i]) << i;

    // Write and Read: the H01 record carries the codes, a fresh program read from it holds them again.
    image::ImageTarget target;
    image::CProgramImage img(view->m_program, target);
    image::ImageFrame frame;
    image::ImageError error;
    ASSERT_TRUE(img.BuildCoilRecord(h, frame, error)) << error.strText.GetString();
    ASSERT_GE(frame.bytes.size(), 79u);
    EXPECT_EQ(std::memcmp(frame.bytes.data() + 15, want, 64), 0);
    // The block is driven in a real program: its source's name stands where the record names it.
    frame.bytes.replace(10, 3, "I01");
    CFbdProgram relay;
    COperandPool pool(*doc->m_pModel);
    image::CProgramImageReader reader(relay, pool);
    reader.Begin();
    EXPECT_EQ(reader.DecodeCoilReply((const BYTE*)frame.bytes.data(), (int)frame.bytes.size()),
              image::ReadResult::Created)
        << reader.m_strError.GetString();
    const CHMI* fromRelay = nullptr;
    for (CItemBase* p : relay.m_blockList.m_blocks)
        if (p->m_strSymbol == "H01")
            fromRelay = dynamic_cast<const CHMI*>(p);
    ASSERT_NE(fromRelay, nullptr);
    EXPECT_EQ(std::memcmp(fromRelay->m_screen, want, 64), 0);
}

// H14 and above cannot be special screens; the user-defined characters are offered on Chinese systems only.
TEST_F(HmiEditorRun, SpecialScreenAndUserCharactersAreOfferedWhereAllowed) {
    Add<CHMI>(10, "H13");
    Add<CHMI>(10, "H14");
    SystemLanguage lang("en_US.UTF-8");
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        EXPECT_FALSE(d.IsVisible(CHmiEditorDlg::kPaletteUser));
        EXPECT_TRUE(d.IsEnabled(CHmiEditorDlg::kSpecial));
        EXPECT_FALSE(d.IsEnabled(CHmiEditorDlg::kTextButton));
        d.SelectComboIndex(CHmiEditorDlg::kScreenCombo, 1);
        EXPECT_STREQ(d.Text(CHmiEditorDlg::kScreenCombo), "H14");
        EXPECT_FALSE(d.IsEnabled(CHmiEditorDlg::kSpecial));
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
    lang.Restore();
}

// Every character of the palette is drawn from the LCD's picture of its glyph, in the palette (upper 16 rows)
// and on the LCD once written (all 18 rows), in both layouts: accented letters, arrows, bars, lamps and the
// extended codes showed as '?' when the cells were drawn as font text.
TEST_F(HmiEditorRun, PaletteAndLcdCellsShowTheLcdCharacterPictures) {
    Add<CHMI>(10, "H01");
    const auto& cases = hmi_test::kPictureCases;
    for (int large = 0; large <= 1; ++large) {
        view->m_bLargeFonts = large;
        env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
            auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
            ASSERT_NE(dlg, nullptr);
            for (size_t i = 0; i < std::size(cases); ++i) {
                const int entry = dlg->m_model.m_palette.Find(cases[i].code);
                ASSERT_GE(entry, 0) << cases[i].what;
                const int glyph = dlg->m_model.m_palette.glyphs[entry];
                EXPECT_EQ(hmi_test::GlyphCellMismatches(*dlg, dlg->PaletteCell(entry), glyph, 16), 0)
                    << cases[i].what << " in the palette, large " << large;
                Click(d.Window(), dlg->LcdCell((int)i).CenterPoint());
                Click(d.Window(), dlg->PaletteCell(entry).CenterPoint());
                // The picture fills the cell, 13 of its 14 pixels' width in the large layout.
                CRect picture = dlg->LcdCell((int)i);
                if (large)
                    picture.right = picture.left + 13;
                EXPECT_EQ(hmi_test::GlyphCellMismatches(*dlg, picture, glyph, 18), 0)
                    << cases[i].what << " on the LCD, large " << large;
            }
            d.Cancel();
        });
        Command(ID_EDIT_HMI_TEXT);
    }
}

// In the large layout a character's picture fills 13 x 23 pixels at the left of its 14 x 23 cell: the cell's
// last pixel column stays the LCD's ground like the gap between cells, and the picture's dots land where a
// 13-pixel-wide stretch puts them. The bar (0xE8) and the letters carry dots in the picture's last column.
TEST_F(HmiEditorRun, LargeLayoutPaintsEachCharacterThirteenPixelsWide) {
    Add<CHMI>(10, "H01");
    view->m_bLargeFonts = 1;
    const auto& cases = hmi_test::kPictureCases;
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const int entry = dlg->m_model.m_palette.Find(cases[i].code);
            ASSERT_GE(entry, 0) << cases[i].what;
            Click(d.Window(), dlg->LcdCell((int)i).CenterPoint());
            Click(d.Window(), dlg->PaletteCell(entry).CenterPoint());
        }
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, 700, 560);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 700, 560, RGB(255, 255, 255));
        dlg->PaintEditor(dc);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const CRect cell = dlg->LcdCell((int)i);
            ASSERT_EQ(cell.Width(), 14);
            int painted = 0;
            for (int y = cell.top; y < cell.bottom; ++y)
                painted += dc.GetPixel(cell.left + 13, y) != dc.GetPixel(cell.right, y);
            EXPECT_EQ(painted, 0) << cases[i].what << ": pixels of the cell's 14th column that are no ground";
        }
        dc.SelectObject(pOld);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const CRect cell = dlg->LcdCell((int)i);
            const CRect picture(cell.left, cell.top, cell.left + 13, cell.bottom);
            const int glyph = dlg->m_model.m_palette.glyphs[dlg->m_model.m_palette.Find(cases[i].code)];
            EXPECT_EQ(hmi_test::GlyphCellMismatches(*dlg, picture, glyph, 18), 0) << cases[i].what;
        }
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
}

// With large fonts the large layout's geometry serves painting and the mouse alike.
TEST_F(HmiEditorRun, LargeLayoutHitsWhatItPaints) {
    auto& h = Add<CHMI>(10, "H01");
    view->m_bLargeFonts = 1;
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->LcdCell(17), CRect(36, 97, 50, 120));
        Click(d.Window(), dlg->LcdCell(17).CenterPoint());
        EXPECT_EQ(dlg->m_model.m_nCursor, 17);
        Click(d.Window(), dlg->PaletteCell(16 + 7).CenterPoint()); // '7'
        EXPECT_EQ(dlg->m_model.m_nCursor, 18);
        Snapshot(d, "hmi-editor-large.png");
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(h.m_screen[17], '7');
}

// The cursor's underline is drawn by the blink timer only, with the phase it had before the tick: a click sets
// the phase on and paints the screen without the underline; the next tick draws it (8 x 2 at the cell's
// bottom) and turns the phase off; the tick after that leaves the cell bare and turns it on again.
TEST_F(HmiEditorRun, CursorUnderlineIsDrawnByTheBlinkTimerWithThePhaseBeforeTheTick) {
    Add<CHMI>(10, "H01");
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        const HWND hWnd = d.Window();
        // The colour a client point shows, as the window's picture has it.
        auto pixel = [&](CPoint pt) {
            RECT rcWindow;
            ::GetWindowRect(hWnd, &rcWindow);
            POINT origin{0, 0};
            ::ClientToScreen(hWnd, &origin);
            const platform::Surface surface = platform::test::Snapshot(hWnd);
            return surface.GetColor(origin.x - rcWindow.left + pt.x, origin.y - rcWindow.top + pt.y);
        };
        // Cell 17 (row 1, column 1) with its underline along the cell's bottom; cell 18 beside it is blank as
        // well and never carries the cursor here.
        const CRect cell = dlg->LcdCell(17), other = dlg->LcdCell(18);
        const CPoint under(cell.left + 3, cell.bottom - 1), bare(other.left + 3, other.bottom - 1);
        // The editor's bar pictures: 513 in the on phase (the LCD's ground), 514 in the off phase (the ink).
        Click(hWnd, cell.CenterPoint());
        ASSERT_EQ(dlg->m_model.m_nCursor, 17);
        EXPECT_EQ(dlg->m_bBlink, 1);
        const COLORREF ground = pixel(bare);
        EXPECT_EQ(pixel(under), ground) << "a paint draws no underline";
        env.Time().Advance(400);
        EXPECT_EQ(dlg->m_bBlink, 0);
        EXPECT_EQ(pixel(under), ground) << "the tick draws the phase it found (on: 513, the ground)";
        env.Time().Advance(400);
        EXPECT_EQ(dlg->m_bBlink, 1);
        EXPECT_NE(pixel(under), ground) << "the tick in the off phase draws 514, the ink";
        env.Time().Advance(400);
        EXPECT_EQ(dlg->m_bBlink, 0);
        EXPECT_EQ(pixel(under), ground);
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
}

// The LCD's ground covers the LCD area of each layout exactly: (12, 60)-(208, 140) in the small layout,
// (20, 70)-(276, 178) in the large one. Painted into a white picture, the corners inside are the ground and
// the pixels just outside stay white, on every side.
TEST_F(HmiEditorRun, LcdGroundCoversTheLcdAreaOfEachLayout) {
    Add<CHMI>(10, "H01");
    const CRect areas[2] = {CRect(12, 60, 208, 140), CRect(20, 70, 276, 178)};
    for (int large = 0; large <= 1; ++large) {
        view->m_bLargeFonts = large;
        env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
            auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
            ASSERT_NE(dlg, nullptr);
            const CRect a = areas[large];
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CBitmap bitmap;
            bitmap.CreateCompatibleBitmap(&dc, 700, 560);
            CBitmap* pOld = dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, 700, 560, RGB(255, 255, 255));
            dlg->PaintEditor(dc);
            // Corners beside the cells, which are drawn over the ground.
            const COLORREF ground = dc.GetPixel(a.right - 1, a.bottom - 1);
            EXPECT_NE(ground, RGB(255, 255, 255)) << "large " << large;
            EXPECT_EQ(dc.GetPixel(a.left, a.bottom - 1), ground) << "large " << large;
            EXPECT_EQ(dc.GetPixel(a.right - 1, a.top), ground) << "large " << large;
            const CPoint outside[] = {{a.left - 1, a.top + 5}, {a.left + 5, a.top - 1}, {a.right, a.top + 5},
                                      {a.left + 5, a.bottom}};
            for (const CPoint& pt : outside)
                EXPECT_EQ(dc.GetPixel(pt.x, pt.y), RGB(255, 255, 255))
                    << "large " << large << " at " << pt.x << ", " << pt.y;
            dc.SelectObject(pOld);
            d.Cancel();
        });
        Command(ID_EDIT_HMI_TEXT);
    }
}

// The cursor bar under the cursor cell is bitmap 513 in the on phase (a click on a cell starts it) and 514 in
// the off phase that the blink timer brings 400 ms later; in each layout it spans the bar, 8 x 2 in the small
// layout and 13 x 2 in the large one, at the bottom two rows of the cell.
TEST_F(HmiEditorRun, TheCursorBarBlinksBetweenBitmaps513And514) {
    Add<CHMI>(10, "H01");
    // The colour of each bitmap, as the resource library holds it.
    auto colourOf = [](UINT id) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap b;
        b.CreateCompatibleBitmap(&dc, 8, 2);
        CBitmap* pOld = dc.SelectObject(&b);
        dc.FillSolidRect(0, 0, 8, 2, RGB(255, 0, 255));
        EXPECT_TRUE(panel::DrawResourceBitmap(&dc, id, 0, 0)) << id;
        const COLORREF c = dc.GetPixel(0, 0);
        EXPECT_EQ(dc.GetPixel(7, 1), c) << id;
        dc.SelectObject(pOld);
        return c;
    };
    const COLORREF on = colourOf(513), off = colourOf(514);
    ASSERT_NE(on, off);
    const int widths[2] = {8, 13};
    for (int large = 0; large <= 1; ++large) {
        view->m_bLargeFonts = large;
        env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
            auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
            ASSERT_NE(dlg, nullptr);
            const int cell = 21;
            const CRect rc = dlg->LcdCell(cell);
            // The bar as the window shows it: the blink tick draws it in the phase it finds, then turns the phase.
            auto bar = [&](COLORREF want, const char* phase) {
                const HWND hWnd = d.Window();
                RECT rcWindow;
                ::GetWindowRect(hWnd, &rcWindow);
                POINT origin{0, 0};
                ::ClientToScreen(hWnd, &origin);
                const platform::Surface surface = platform::test::Snapshot(hWnd);
                for (int x = rc.left; x < rc.left + widths[large]; ++x)
                    for (int y = rc.bottom - 2; y < rc.bottom; ++y)
                        EXPECT_EQ(surface.GetColor(origin.x - rcWindow.left + x, origin.y - rcWindow.top + y), want)
                            << phase << " at " << x << ", " << y << " large " << large;
            };
            Click(d.Window(), rc.CenterPoint());
            ASSERT_EQ(dlg->m_model.m_nCursor, cell);
            env.Time().Advance(400);
            env.Pump();
            bar(on, "after one tick (the click's on phase)");
            env.Time().Advance(400);
            env.Pump();
            bar(off, "after two ticks");
            env.Time().Advance(400);
            env.Pump();
            bar(on, "after three ticks");
            d.Cancel();
        });
        Command(ID_EDIT_HMI_TEXT);
    }
}

// The special screen's number: the short text dialog's text goes into row 0 from cell 1.
// The text dialog's text goes into row 0 from cell 1, each character with its own code and the glyph code + 247,
// the cells after it blank; edit 1341 shows the text as the dialog gave it, all fifteen characters of a full one.
TEST_F(HmiEditorRun, SpecialScreenTextFillsRowZero) {
    struct Case {
        const char* text;
        const char* row0; // cells 1-15
    };
    const Case cases[] = {
        {"123", "123            "},
        {"AbcDEFGHIJKLM90", "AbcDEFGHIJKLM90"},
    };
    auto& h = Add<CHMI>(10, "H01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CString shown;
        int glyphs[16] = {};
        env.Respond().Expect(CShortTextDlg::IDD, [&](platform::test::DialogDriver& d) {
            d.SetText(1341, c.text);
            d.Ok();
        });
        env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
            auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
            ASSERT_NE(dlg, nullptr);
            if (d.Checked(CHmiEditorDlg::kSpecial) != BST_CHECKED)
                d.Click(CHmiEditorDlg::kSpecial);
            ASSERT_TRUE(d.IsEnabled(CHmiEditorDlg::kTextButton));
            d.Click(CHmiEditorDlg::kTextButton);
            shown = d.Text(CHmiEditorDlg::kTextEdit);
            for (int k = 0; k < 16; ++k)
                glyphs[k] = dlg->m_model.Cur().m_glyphs[k];
            d.Ok();
        });
        Command(ID_EDIT_HMI_TEXT);
        EXPECT_STREQ(shown, c.text);
        EXPECT_EQ(std::string(h.m_screen, 16), std::string("\xF3") + c.row0);
        for (int k = 1; k < 16; ++k)
            EXPECT_EQ(glyphs[k], c.row0[k - 1] == ' ' ? 279 : (unsigned char)c.row0[k - 1] + 247) << "cell " << k;
    }
}

// A key typed on cell 0 of a special screen: the cursor first leaves the marker's cell for cell 1, then the
// key is written there or refused, and the cursor steps on to cell 2 either way. A digit is written; a letter
// is refused in row 0; Ctrl+A gives a character without a palette entry and is refused as well.
TEST_F(HmiEditorRun, AKeyTypedOnCellZeroOfASpecialScreenEndsOnCellTwo) {
    struct Case {
        UINT vk;
        UINT modifiers;
        char written; // into cell 1; ' ' when refused
        const char* what;
    };
    const Case cases[] = {
        {'A', platform::test::kCtrl, ' ', "Ctrl+A, no palette entry"},
        {'X', platform::test::kShift, ' ', "a letter"},
        {'7', platform::test::kNoModifier, '7', "a digit"},
    };
    auto& h = Add<CHMI>(10, "H01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int cursor = -1;
        env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
            auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
            ASSERT_NE(dlg, nullptr);
            if (d.Checked(CHmiEditorDlg::kSpecial) != BST_CHECKED)
                d.Click(CHmiEditorDlg::kSpecial);
            platform::test::Click(d.Window(), dlg->LcdCell(0).CenterPoint());
            ASSERT_EQ(dlg->m_model.m_nCursor, 0);
            d.Press(c.vk, c.modifiers);
            cursor = dlg->m_model.m_nCursor;
            d.Ok();
        });
        Command(ID_EDIT_HMI_TEXT);
        EXPECT_EQ(cursor, 2);
        EXPECT_EQ((BYTE)h.m_screen[0], 0xF3) << "the marker stays";
        EXPECT_EQ(h.m_screen[1], c.written);
    }
}

// Typing on the character palette: the key's character with the keyboard's state (Shift gives '!' on the '1'
// key, Caps Lock upper-case letters, neither lower case), a keypad digit its digit, the cursor one cell on and
// from cell 63 back to cell 0; with the built-in table shown the keys write nothing. The text edit keeps at
// most eleven characters.
TEST_F(HmiEditorRun, TypedKeysWriteTheirCharactersAndWrapAtTheLastCell) {
    auto& h = Add<CHMI>(10, "H01");
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        d.Type(CHmiEditorDlg::kTextEdit, "ABCDEFGHIJKL");
        EXPECT_STREQ(d.Text(CHmiEditorDlg::kTextEdit), "ABCDEFGHIJK");
        platform::test::Click(d.Window(), dlg->LcdCell(0).CenterPoint());
        d.Press('1', platform::test::kShift);
        d.Press('A');
        d.Press(VK_NUMPAD7);
        d.Press(VK_CAPITAL);
        d.Press('B');
        d.Press(VK_CAPITAL);
        d.Press(VK_SPACE);
        EXPECT_EQ(dlg->m_model.m_nCursor, 5);
        platform::test::Click(d.Window(), dlg->LcdCell(63).CenterPoint());
        d.Press('Z');
        EXPECT_EQ(dlg->m_model.m_nCursor, 0);
        d.Click(CHmiEditorDlg::kPaletteTable);
        platform::test::Click(d.Window(), dlg->LcdCell(20).CenterPoint());
        d.Press('Q');
        EXPECT_EQ(dlg->m_model.m_nCursor, 20);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    std::string want(64, ' ');
    want.replace(0, 5, "!a7B ");
    want[63] = 'z';
    EXPECT_EQ(std::string(h.m_screen, 64), want);
}

// A special screen from the twenty-first screen on (H15 here, loaded special from its block) takes no text:
// button 1342 says so in a plain message box and opens no text dialog; row 0 keeps its digits.
TEST_F(HmiEditorRun, SpecialTextIsRefusedFromTheTwentyFirstScreenOn) {
    CHMI* last = nullptr;
    for (int n = 1; n <= 21; ++n) {
        CString name;
        name.Format("H%.2X", n);
        last = &Add<CHMI>(10, name);
    }
    last->m_screen[0] = (char)0xF3;
    std::memcpy(last->m_screen + 1, "42", 2);
    env.Respond().ExpectMessageBox("only allowed on screens 1 to 20", IDOK);
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.SelectComboIndex(CHmiEditorDlg::kScreenCombo, 20);
        ASSERT_EQ(d.Checked(CHmiEditorDlg::kSpecial), BST_CHECKED);
        ASSERT_TRUE(d.IsEnabled(CHmiEditorDlg::kTextButton));
        d.Click(CHmiEditorDlg::kTextButton);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(env.Respond().DialogCount(CShortTextDlg::IDD), 0);
    EXPECT_EQ(std::string(last->m_screen, 4), std::string("\xF3") + "42 ");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(HmiEditorRun, ClearAsksFirst) {
    auto& h = Add<CHMI>(10, "H01");
    h.m_screen[5] = 'q';
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        d.Click(CHmiEditorDlg::kClear);
        EXPECT_EQ(dlg->m_model.Cur().m_codes[5], 'q');
        d.Click(CHmiEditorDlg::kClear);
        EXPECT_EQ(dlg->m_model.Cur().m_codes[5], ' ');
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(h.m_screen[5], ' ');
}

TEST_F(HmiEditorRun, CancelLeavesBlocksUndoAndModifiedFlag) {
    auto& h = Add<CHMI>(10, "H01");
    doc->SetModifiedFlag(FALSE);
    const size_t undoBefore = view->m_editor.m_undo.entries.size();
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Press('Q');
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(h.m_screen[0], ' ');
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(view->m_editor.m_undo.entries.size(), undoBefore);
}

// Without an HMI block the editor shows "NO Hxx" and still takes typing; OK tells the user the text is not
// kept (it was dropped without a word).
TEST_F(HmiEditorRun, TypingWithoutAnHmiBlockIsNotDroppedSilently) {
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        EXPECT_STREQ(d.Text(CHmiEditorDlg::kScreenCombo), "NO Hxx");
        d.Press('Q');
        d.Ok();
    });
    env.Respond().ExpectMessageBox("no HMI block", IDOK);
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(HmiEditorRun, ClosingAsksOnlyAfterChanges) {
    auto& h = Add<CHMI>(10, "H01");
    // Unchanged: the Close button ends the editor without a question.
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) { d.Click(CHmiEditorDlg::kCloseButton); });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_TRUE(env.Respond().Boxes().empty());
    // After typing: Cancel keeps the editor open, No ends it without applying, Yes applies.
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](platform::test::DialogDriver& d) { d.Click(CYesNoCancelDlg::kNoButton); });
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Press('A', platform::test::kShift);
        d.Click(CHmiEditorDlg::kCloseButton);
        EXPECT_TRUE(::IsWindow(d.Window()));
        d.Click(CHmiEditorDlg::kCloseButton);
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(h.m_screen[0], ' ');
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](platform::test::DialogDriver& d) {
        EXPECT_STREQ(dynamic_cast<CYesNoCancelDlg*>(d.Dialog())->m_strText, "HMI/Text has changed.\nDo you wish to apply it?");
        d.Ok();
    });
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Press('A', platform::test::kShift);
        d.Click(CHmiEditorDlg::kCloseButton);
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(h.m_screen[0], 'A');
}

// The user glyph dialog's OK tells the editor whether the glyphs changed: an OK with none changed leaves
// the editor unchanged, so Close asks nothing; a glyph cleared there is a change that Close asks about, and
// Yes applies it to the program's glyphs.
TEST_F(HmiEditorRun, ClosingAsksAfterTheUserGlyphsChangedOnly) {
    Add<CHMI>(10, "H01");
    view->m_program.m_userGlyphs[0] = 0xC0;
    SystemLanguage lang("zh_CN.UTF-8"); // the user-defined characters' palette is offered on Chinese systems
    constexpr UINT kGlyphDlg = 777, kGlyphClear = 1319;
    env.Respond().Expect(kGlyphDlg, [](platform::test::DialogDriver& d) { d.Ok(); });
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Click(CHmiEditorDlg::kPaletteUser);
        ASSERT_TRUE(d.IsVisible(CHmiEditorDlg::kEditGlyphs));
        d.Click(CHmiEditorDlg::kEditGlyphs);
        d.Click(CHmiEditorDlg::kCloseButton);
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.m_userGlyphs[0], 0xC0);

    env.Respond().Expect(kGlyphDlg, [](platform::test::DialogDriver& d) {
        d.Click(kGlyphClear); // glyph 0 emptied
        d.Ok();
    });
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Click(CHmiEditorDlg::kPaletteUser);
        d.Click(CHmiEditorDlg::kEditGlyphs);
        d.Click(CHmiEditorDlg::kCloseButton);
    });
    Command(ID_EDIT_HMI_TEXT);
    lang.Restore();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.m_userGlyphs[0], 0);
}

// The user glyph dialog belongs to the HMI editor that opened it: while it is open the editor takes no
// click (its Close, its palette, a second glyph dialog), as the main window took none while the editor was.
TEST_F(HmiEditorRun, TheGlyphDialogKeepsTheEditorDisabledWhileItIsOpen) {
    Add<CHMI>(10, "H01");
    SystemLanguage lang("zh_CN.UTF-8"); // the user-defined characters' palette is offered on Chinese systems
    HWND hEditor = nullptr;
    BOOL bEditorEnabled = TRUE, bGlyphDialogEnabled = FALSE;
    env.Respond().Expect(777, [&](platform::test::DialogDriver& d) {
        bEditorEnabled = ::IsWindowEnabled(hEditor);
        bGlyphDialogEnabled = ::IsWindowEnabled(d.Window());
        d.Cancel();
    });
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        hEditor = d.Window();
        d.Click(CHmiEditorDlg::kPaletteUser);
        d.Click(CHmiEditorDlg::kEditGlyphs);
        EXPECT_TRUE(::IsWindowEnabled(hEditor)) << "the editor takes clicks again once the glyph dialog is gone";
        d.Click(CHmiEditorDlg::kCloseButton);
    });
    Command(ID_EDIT_HMI_TEXT);
    lang.Restore();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(bGlyphDialogEnabled);
    EXPECT_FALSE(bEditorEnabled) << "the HMI editor took clicks while its glyph dialog was open";
}

// The editor's analog settings button opens Set Analog owned by the editor: while it is open the editor takes
// no click (its Close would end the editor under the dialog, its button would open a second Set Analog), and
// it takes clicks again once Set Analog is gone.
TEST_F(HmiEditorRun, SetAnalogKeepsTheEditorDisabledWhileItIsOpen) {
    Add<CHMI>(10, "H01");
    HWND hEditor = nullptr, hSetAnalogOwner = nullptr;
    BOOL bEditorEnabled = -1, bSetAnalogEnabled = -1, bEditorEnabledAfter = -1;
    env.Respond().Expect(CSetAnalogDlg::IDD, [&](platform::test::DialogDriver& d) {
        hSetAnalogOwner = ::GetWindow(d.Window(), GW_OWNER);
        bEditorEnabled = ::IsWindowEnabled(hEditor);
        bSetAnalogEnabled = ::IsWindowEnabled(d.Window());
        d.Cancel();
    });
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        hEditor = d.Window();
        d.Click(CHmiEditorDlg::kAnalogButton);
        bEditorEnabledAfter = ::IsWindowEnabled(hEditor);
        d.Click(CHmiEditorDlg::kCloseButton);
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(env.Respond().DialogCount(CSetAnalogDlg::IDD), 1);
    EXPECT_TRUE(bSetAnalogEnabled);
    EXPECT_FALSE(bEditorEnabled) << "the HMI editor took clicks while Set Analog was open";
    EXPECT_EQ(hSetAnalogOwner, hEditor);
    EXPECT_TRUE(bEditorEnabledAfter) << "the editor takes clicks again once Set Analog is gone";
}

// Set Analog opened from the editor while the Key Pad shows the analog page of inputs 1 and 2, its cursor on
// input 1's hundreds (cell 11): OK with gain 234 puts the saved glyph back, draws the page with the new gain and
// saves the cell under the cursor anew, so the cursor cell and its blink show the new hundreds digit 2.
TEST_F(HmiEditorRun, SetAnalogRedrawsThePanelsAnalogPageUnderItsCursor) {
    Command(ID_VIEW_KEYPAD); // an empty program is complete: the Key Pad opens
    CPanelEmulator& panel = view->m_panel;
    ASSERT_EQ(panel.m_bKeyPad, 1);
    panel.PressKey(panel::kKeyBack); // the main menu
    for (int i = 0; i < 9; ++i)
        panel.PressKey(panel::kKeyDown);
    panel.PressKey(panel::kKeyOk); // the analog page of inputs 1 and 2
    ASSERT_EQ(panel.m_nPanelMenu, 10);
    ASSERT_EQ(panel.m_nPanelCursor, 11);
    ASSERT_EQ(panel.m_nPanelCursorGlyph, panel::kGlyphDigit0) << "gain 10 reads 010";
    Add<CHMI>(10, "H01");
    env.Respond().Expect(CSetAnalogDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Type(CSetAnalogDlg::kGainEdits[0], "234");
        d.Ok();
    });
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Click(CHmiEditorDlg::kAnalogButton);
        d.Click(CHmiEditorDlg::kCloseButton);
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_program.m_analogGain[0], 234);
    EXPECT_EQ(panel.m_nPanelCursorGlyph, panel::kGlyphDigit0 + 2);
    EXPECT_EQ(panel.m_lcd.At(11), panel::kGlyphDigit0 + 2);
    EXPECT_EQ(panel.m_lcd.At(12), panel::kGlyphDigit0 + 3);
    EXPECT_EQ(panel.m_lcd.At(13), panel::kGlyphDigit0 + 4);
}

// The special screen check box counts as a change; after "Yes", a special screen that OK refuses keeps the
// editor open instead of dropping the edits.
TEST_F(HmiEditorRun, YesOnARefusedSpecialScreenKeepsTheEdits) {
    auto& h = Add<CHMI>(10, "H01");
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    env.Respond().ExpectMessageBox("a special screen holds a character", IDOK);
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        d.Click(CHmiEditorDlg::kSpecial);
        EXPECT_EQ(dlg->m_model.Cur().m_codes[0], 0xF3);
        dlg->m_model.Cur().m_codes[20] = 0x7B; // a code no special screen may hold below its first row
        d.Click(CHmiEditorDlg::kCloseButton);
        ASSERT_TRUE(::IsWindow(d.Window()));
        dlg->m_model.Cur().m_codes[20] = 'k';
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ((BYTE)h.m_screen[0], 0xF3);
    EXPECT_EQ(h.m_screen[20], 'k');
}

TEST_F(HmiEditorRun, RefusedSpecialScreenKeepsTheEditorOpen) {
    auto& h = AddRefusedSpecialScreen();
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Checked(CHmiEditorDlg::kSpecial), BST_CHECKED);
        d.Ok();
        EXPECT_TRUE(::IsWindow(d.Window()));
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ((BYTE)h.m_screen[20], 0x7B);
}

// The user clicks the cell that a special screen may not hold (0x7B in row 1) and presses OK: the message
// names H01 and the editor stays open with the cursor where the user put it, so the key typed next replaces
// that cell and the next OK stores the screen.
TEST_F(HmiEditorRun, RefusedSpecialScreenKeepsTheCursorOnItsCell) {
    auto& h = AddRefusedSpecialScreen();
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        Click(d.Window(), dlg->LcdCell(20).CenterPoint());
        d.Ok();
        ASSERT_TRUE(::IsWindow(d.Window()));
        EXPECT_EQ(dlg->m_model.m_nCursor, 20);
        if (dlg->m_model.m_nCursor != 20) {
            d.Cancel();
            return;
        }
        d.Press('K', platform::test::kShift);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(h.m_screen[20], 'K');
    EXPECT_EQ((BYTE)h.m_screen[0], 0xF3);
}

// AQ02 set to a current output in its own dialog (mode 1, "Current 0-20mA"): the setting row Edit > HMI/Text
// writes for it ends in the current unit, glyphs 356 and 312 in columns 11 and 12, which the HMI block keeps;
// AQ01, a voltage output, gets the voltage unit, glyph 333 in column 11.
TEST_F(HmiEditorRun, AnalogOutputRowShowsTheUnitOfItsMode) {
    auto& h = Add<CHMI>(10, "H01");
    Add<CAQ>(38, "AQ01");
    auto& aq2 = Add<CAQ>(38, "AQ02");
    view->GetDocument()->m_pOperandPool->MarkNumber(OperandKind::AnalogOutput, 1, "AQ01");
    view->GetDocument()->m_pOperandPool->MarkNumber(OperandKind::AnalogOutput, 2, "AQ02");
    env.Respond().Expect(CAQDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(CAQDlg::kModeCombo, 1);
        d.Ok();
    });
    view->EditBlockParams(&aq2);
    ASSERT_EQ(view->m_program.m_aqModes[1], 1);
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        // A setting row (field entry 1) for AQ02 on row 0, then for AQ01 on row 1.
        for (const auto& [symbol, cell] : {std::pair{"AQ02", 0}, std::pair{"AQ01", 16}})
            PickField(dlg, d.Window(), symbol, cell, 1);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ((BYTE)h.m_screen[0], 0xF0);
    EXPECT_EQ(std::string(h.m_screen + 1, 3), "O02");
    EXPECT_EQ(h.m_nCellGlyph[11], 356);
    EXPECT_EQ(h.m_nCellGlyph[12], 312);
    EXPECT_EQ(std::string(h.m_screen + 17, 3), "O01");
    EXPECT_EQ(h.m_nCellGlyph[16 + 11], 333);
}

// A row item shows its block's setting as the block holds it when the editor opens, not as it stood when the
// row was written. Timer B001 (on delay, 0.01 s) with 5.00 gets its setting row on row 1 and AQ02 (voltage)
// its setting row on row 2; then the timer's dialog sets 07.25 and the AQ's dialog a current mode. Opened
// again, row 1 reads 0 7 . 2 5 (725 hundredths: glyphs 295 302 293 297 300 in columns 5-9, seconds in
// 10-12) and row 2 the current unit (356 312 in columns 11-12); the codes stay as written.
TEST_F(HmiEditorRun, ReopenedEditorShowsTheSettingsAsTheBlocksHoldThem) {
    auto& h = Add<CHMI>(10, "H01");
    auto& t = Add<CTimer>(20, "B001");
    t.m_nMode = 0, t.m_nTimeBase1 = 0, t.m_fPreset1 = 5.0f, t.m_nTimerNo = 1;
    auto& aq = Add<CAQ>(38, "AQ02");
    view->GetDocument()->m_pOperandPool->MarkNumber(OperandKind::Timer, 1);
    view->GetDocument()->m_pOperandPool->MarkNumber(OperandKind::AnalogOutput, 2, "AQ02");
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        PickField(dlg, d.Window(), "B001", 16, 1); // "on delay time(unit)"
        PickField(dlg, d.Window(), "AQ02", 32, 1); // "Preset value(unit)"
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    const int before[5] = {295, 300, 293, 295, 295};
    for (int k = 0; k < 5; ++k)
        ASSERT_EQ(h.m_nCellGlyph[16 + 5 + k], before[k]) << k;
    ASSERT_EQ(h.m_nCellGlyph[32 + 11], 333);
    char codes[64];
    std::memcpy(codes, h.m_screen, 64);

    env.Respond().Expect(CTimerDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Type(CTimerDlg::kValue1Edit, "0725");
        d.Ok();
    });
    view->EditBlockParams(&t);
    ASSERT_FLOAT_EQ(t.m_fPreset1, 7.25f);
    env.Respond().Expect(CAQDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(CAQDlg::kModeCombo, 1);
        d.Ok();
    });
    view->EditBlockParams(&aq);
    ASSERT_EQ(view->m_program.m_aqModes[1], 1);

    int shown[64] = {};
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        std::copy(std::begin(dlg->m_model.Cur().m_glyphs), std::end(dlg->m_model.Cur().m_glyphs), shown);
        EXPECT_EQ(dlg->m_model.m_bModified, 0);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    const int after[8] = {295, 302, 293, 297, 300, 330, 348, 346};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(shown[16 + 5 + k], after[k]) << "column " << 5 + k;
    EXPECT_EQ(shown[32 + 11], 356);
    EXPECT_EQ(shown[32 + 12], 312);
    // OK keeps what the editor showed; the codes are those written the first time.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(h.m_nCellGlyph[16 + 5 + k], after[k]) << k;
    EXPECT_EQ(h.m_nCellGlyph[32 + 11], 356);
    EXPECT_EQ(std::memcmp(h.m_screen, codes, 64), 0);
}

// A click on a marker field whose marker is no longer on the sheet (M05) matches no block: the block list
// entry selected before, the timer's from a click on its field, is selected again. So does a click on the
// last cell of a Z key field (Z01, on the sheet): a Z field matches from its marker and two cells after it.
TEST_F(HmiEditorRun, ClickOnAFieldWithoutItsOperandKeepsThePreviousEntry) {
    ASSERT_GE(doc->m_pModel->m_nZ, 1) << "the model offers Z keys";
    auto& h = Add<CHMI>(10, "H01");
    Add<CTimer>(20, "B001").m_nTimerNo = 1;
    Add<CItemBase>(32, "Z01");
    h.m_screen[2] = (char)0xF2;
    std::memcpy(h.m_screen + 3, "T01#", 4);
    h.m_screen[16] = (char)0xF2;
    std::memcpy(h.m_screen + 17, "M05", 3);
    std::memcpy(h.m_screen + 32, "\xF2Z01", 4);
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        int timer = -1;
        for (int i = 0; i < dlg->m_blockList.GetItemCount(); ++i)
            if (dlg->m_blockList.GetItemText(i, 0).Left(4) == "B001")
                timer = i;
        ASSERT_GE(timer, 0);
        Click(d.Window(), dlg->LcdCell(3).CenterPoint());
        ASSERT_EQ(dlg->m_nCurBlockItem, timer);
        ASSERT_EQ(dlg->m_blockList.GetItemState(timer, LVIS_SELECTED), (UINT)LVIS_SELECTED);
        for (int cell : {17, 35}) {
            SCOPED_TRACE(cell);
            Click(d.Window(), dlg->LcdCell(3).CenterPoint());
            Click(d.Window(), dlg->LcdCell(cell).CenterPoint());
            EXPECT_EQ(dlg->m_model.m_nCursor, cell);
            EXPECT_EQ(dlg->m_nCurBlockItem, timer);
            EXPECT_EQ(dlg->m_blockList.GetItemState(timer, LVIS_SELECTED), (UINT)LVIS_SELECTED);
        }
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 1);
}

// A title typed into edit 1341, then a click on an LCD cell, then X typed: a cell of an item selects the
// item's block and field entries and gives the field list the focus (its entry shows in the active colour,
// Down moves to the next entry); on a plain cell the lists stay empty. Either way the X reaches the screen at
// the cursor, erasing the item it falls into, and the title keeps its five letters. The clicks and keys go
// through the input queue as a user's do.
TEST_F(HmiEditorRun, ClickOnAnItemGivesItsListsTheFocusAndTheKeysGoToTheScreen) {
    auto& h = Add<CHMI>(10, "H01");
    Add<CTimer>(20, "B001").m_nTimerNo = 1;
    Add<CTimer>(20, "B002").m_nTimerNo = 2;
    // Row 0: timer 1's current value in cells 2-6; row 1: timer 2's setting row; rows 2 and 3 blank.
    h.m_screen[2] = (char)0xF2;
    std::memcpy(h.m_screen + 3, "T01#", 4);
    std::memcpy(h.m_screen + 16, "\xF0T02 1", 6);
    const struct {
        int cell;
        const char* block; // the block entry selected, none for a plain cell
        int entry;         // its field entry selected
    } cases[] = {{4, "B001", 0}, {21, "B002", 1}, {40, nullptr, -1}};
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        const HWND hFields = dlg->m_fieldList.GetSafeHwnd();
        auto highlighted = [&] {
            const platform::Surface s = platform::test::Snapshot(hFields);
            int n = 0;
            for (int y = 0; y < s.Height(); ++y)
                for (int x = 0; x < s.Width(); ++x)
                    n += s.GetColor(x, y) == ::GetSysColor(COLOR_HIGHLIGHT) ? 1 : 0;
            return n;
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cell);
            d.Type(CHmiEditorDlg::kTextEdit, "Lobby");
            ASSERT_TRUE(d.HasFocus(CHmiEditorDlg::kTextEdit));
            platform::test::Click(d.Window(), dlg->LcdCell(c.cell).CenterPoint());
            EXPECT_EQ(dlg->m_model.m_nCursor, c.cell);
            if (c.block != nullptr) {
                ASSERT_GE(dlg->m_nCurBlockItem, 0);
                EXPECT_EQ(dlg->m_blockList.GetItemText(dlg->m_nCurBlockItem, 0).Left(4), CString(c.block));
                EXPECT_EQ(dlg->m_fieldList.GetItemState(c.entry, LVIS_SELECTED), (UINT)LVIS_SELECTED);
                EXPECT_TRUE(d.HasFocus(CHmiEditorDlg::kFieldList));
                EXPECT_GT(highlighted(), 0) << "the entry in the active colour";
                d.Press(VK_DOWN);
                EXPECT_EQ(dlg->m_fieldList.GetItemState(c.entry + 1, LVIS_SELECTED), (UINT)LVIS_SELECTED);
            } else {
                EXPECT_EQ(dlg->m_fieldList.GetItemCount(), 0);
                EXPECT_TRUE(d.HasFocus(CHmiEditorDlg::kTextEdit));
            }
            d.Press('X', platform::test::kShift);
            EXPECT_EQ(dlg->m_model.m_nCursor, c.cell + 1);
            EXPECT_STREQ(d.Text(CHmiEditorDlg::kTextEdit), "Lobby");
        }
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    ASSERT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 1);
    // Row 0: the timer field erased and X in cell 4; row 1: the setting row erased and X in column 5; row 2:
    // X in column 8.
    std::string want(64, ' ');
    want[4] = 'X', want[21] = 'X', want[40] = 'X';
    EXPECT_EQ(std::string(h.m_screen, 64), want);
}

// A click on the setting row of a comparator in mode 6 selects that comparator in the block list, the first
// block of the list bearing the row's number, though its field list offers nothing to select; a comparator
// with the same number further down the list is not taken instead.
TEST_F(HmiEditorRun, ClickOnARowOfAModeSixComparatorSelectsIt) {
    auto& h = Add<CHMI>(10, "H01");
    auto& refValue = Add<CAnalogCompare>(23, "B001");
    refValue.m_nBlockNo = 1, refValue.m_nMode = 5;
    auto& twin = Add<CAnalogCompare>(23, "B002");
    twin.m_nBlockNo = 1, twin.m_nMode = 0;
    std::memcpy(h.m_screen + 16, "\xF0G01 2", 6);
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        Click(d.Window(), dlg->LcdCell(19).CenterPoint());
        ASSERT_GE(dlg->m_nCurBlockItem, 0);
        EXPECT_EQ(dlg->m_blockList.GetItemText(dlg->m_nCurBlockItem, 0).Left(4), CString("B001"));
        EXPECT_EQ(dlg->m_blockList.GetItemState(dlg->m_nCurBlockItem, LVIS_SELECTED), (UINT)LVIS_SELECTED);
        EXPECT_EQ(dlg->m_fieldList.GetItemCount(), 0);
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 1);
}

// A click on a bit operand's value row selects the operand's block entry and its "(unit)" entry, the entry
// that writes such a row, for inputs, markers, N markers and Z keys. The row of an X input selects nothing:
// the lists stay empty and no block entry is selected, though the X input is in the block list.
TEST_F(HmiEditorRun, ClickOnABitOperandRowSelectsItsEntriesButNoneForAnXInput) {
    ASSERT_GE(doc->m_pModel->m_nX, 1) << "the model offers X inputs";
    ASSERT_GE(doc->m_pModel->m_nZ, 1) << "the model offers Z keys";
    auto& h = Add<CHMI>(10, "H01");
    Add<CItemBase>(2, "I01");
    Add<CItemBase>(6, "X01");
    Add<CItemBase>(8, "M01");
    Add<CItemBase>(32, "Z01");
    std::memcpy(h.m_screen + 0, "\xF1I01  ", 6);
    std::memcpy(h.m_screen + 16, "\xF1X01  ", 6);
    std::memcpy(h.m_screen + 32, "\xF1M01  ", 6);
    std::memcpy(h.m_screen + 48, "\xF1Z01  ", 6);
    const struct {
        int cell;
        const char* block; // the block entry selected, none for the X row
    } cases[] = {{2, "I01"}, {18, nullptr}, {37, "M01"}, {55, "Z01"}, {20, nullptr}};
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        bool bXListed = false;
        for (int i = 0; i < dlg->m_blockList.GetItemCount(); ++i)
            bXListed = bXListed || dlg->m_blockList.GetItemText(i, 0) == "X01";
        ASSERT_TRUE(bXListed);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cell);
            Click(d.Window(), dlg->LcdCell(c.cell).CenterPoint());
            int selected = -1;
            for (int i = 0; i < dlg->m_blockList.GetItemCount(); ++i)
                if (dlg->m_blockList.GetItemState(i, LVIS_SELECTED) == LVIS_SELECTED)
                    selected = i;
            if (c.block == nullptr) {
                EXPECT_EQ(selected, -1);
                EXPECT_EQ(dlg->m_fieldList.GetItemCount(), 0);
                continue;
            }
            ASSERT_GE(selected, 0);
            EXPECT_EQ(dlg->m_blockList.GetItemText(selected, 0), CString(c.block));
            ASSERT_EQ(dlg->m_fieldList.GetItemCount(), 2);
            EXPECT_EQ(dlg->m_fieldList.GetItemState(1, LVIS_SELECTED), (UINT)LVIS_SELECTED);
            EXPECT_EQ(dlg->m_fieldList.GetItemState(0, LVIS_SELECTED), 0u);
        }
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 1);
}

// A click selects an in-row field's entries only within the field's reach, counted from its marker: a timer
// field up to 4 cells on, a counter's up to 3 in mode 8 and up to 5 in the other modes, a marker's up to 5
// (beyond its own four cells), a Z key's up to 2. One cell further the lists stay without a selection.
TEST_F(HmiEditorRun, ClickOnAnInRowFieldSelectsItWithinItsReach) {
    ASSERT_GE(doc->m_pModel->m_nZ, 1) << "the model offers Z keys";
    auto& h = Add<CHMI>(10, "H01");
    Add<CTimer>(20, "B001").m_nTimerNo = 1;
    auto& fast = Add<CCounter>(21, "B002");
    fast.m_nCounterNo = 2, fast.m_nMode = 7; // mode 8, the 1 kHz compare counter
    Add<CCounter>(21, "B003").m_nCounterNo = 3;
    Add<CItemBase>(8, "M05");
    Add<CItemBase>(32, "Z01");
    std::memcpy(h.m_screen + 0, "\xF2T01#", 5);
    std::memcpy(h.m_screen + 16, "\xF2" "C02", 4);
    std::memcpy(h.m_screen + 32, "\xF2" "C03##", 6);
    std::memcpy(h.m_screen + 48, "\xF2Z01", 4);
    std::memcpy(h.m_screen + 56, "\xF2M05", 4);
    // Beyond a Z field's reach (its last cell) the bit operand field matches no block: the entry selected
    // before (Z01, from the click on cell 50) is selected again, without a field entry.
    const struct {
        int cell;
        const char* block; // the block entry selected, none beyond the field's reach
        bool bField = true; // its field entry 0 selected too
    } cases[] = {{4, "B001"},    {5, nullptr}, {19, "B002"}, {20, nullptr},          {37, "B003"},
                 {38, nullptr},  {50, "Z01"},  {51, "Z01", false}, {61, "M05"}, {62, nullptr}};
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cell);
            Click(d.Window(), dlg->LcdCell(c.cell).CenterPoint());
            int selected = -1;
            for (int i = 0; i < dlg->m_blockList.GetItemCount(); ++i)
                if (dlg->m_blockList.GetItemState(i, LVIS_SELECTED) == LVIS_SELECTED)
                    selected = i;
            if (c.block == nullptr) {
                EXPECT_EQ(selected, -1);
                EXPECT_EQ(dlg->m_fieldList.GetItemCount(), 0);
                continue;
            }
            ASSERT_GE(selected, 0);
            EXPECT_EQ(dlg->m_blockList.GetItemText(selected, 0).Left(4).TrimRight(), CString(c.block));
            EXPECT_EQ(dlg->m_fieldList.GetItemState(0, LVIS_SELECTED), c.bField ? (UINT)LVIS_SELECTED : 0u);
        }
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 1);
}

// An in-row field of a letter that has no field width (a comparator's G, which the field upkeep also knows)
// is left whole when a marker field is written further along its row: the writer erases the fields it knows
// the width of, and never cuts the marker off another one, which would leave "G01" behind as text.
TEST_F(HmiEditorRun, AFieldWithoutAWidthIsLeftWholeByANewFieldInItsRow) {
    auto& h = Add<CHMI>(10, "H01");
    Add<CMarker>(8, "M05");
    std::memcpy(h.m_screen, "\xF2G01", 4);
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        PickField(dlg, d.Window(), "M05", 8, 0);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    ASSERT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 1);
    EXPECT_EQ(std::string(h.m_screen, 16), std::string("\xF2G01    \xF2M05    ", 16));
}

// Button 1319 (kept hidden on every palette page) clears the first user-defined character, all 32 bytes, and
// the editor's OK takes the change into the program; the other characters stay.
TEST_F(HmiEditorRun, ClearCharacterButtonClearsTheFirstUserCharacter) {
    Add<CHMI>(10, "H01");
    std::memset(view->m_program.m_userGlyphs, 0x5A, 64);
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        CWnd* pButton = dlg->GetDlgItem(CHmiEditorDlg::kClearGlyph);
        ASSERT_NE(pButton, nullptr);
        EXPECT_FALSE(pButton->IsWindowVisible());
        ::SendMessage(d.Window(), WM_COMMAND, MAKEWPARAM(CHmiEditorDlg::kClearGlyph, BN_CLICKED),
                      (LPARAM)pButton->GetSafeHwnd());
        EXPECT_EQ(dlg->m_model.m_userGlyphs[0], 0);
        EXPECT_EQ(dlg->m_model.m_userGlyphs[31], 0);
        EXPECT_EQ(dlg->m_model.m_userGlyphs[32], 0x5A);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    ASSERT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 1);
    EXPECT_EQ(std::string((const char*)view->m_program.m_userGlyphs, 32), std::string(32, '\0'));
    EXPECT_EQ(std::string((const char*)view->m_program.m_userGlyphs + 32, 32), std::string(32, '\x5A'));
}

// A palette click where an item stands: on row 0 of a special screen the row goes and the screen is a plain
// one again, the character written at the clicked cell (check box 1291 cleared, 1342 disabled); on a timer's
// value row (row 1) the row goes, the field list is emptied and the timer's entry is no longer selected.
TEST_F(HmiEditorRun, PaletteClickOnAnItemsRowErasesTheItemFirst) {
    auto& h = Add<CHMI>(10, "H01");
    Add<CTimer>(20, "B001").m_nTimerNo = 1;
    h.m_screen[0] = (char)0xF3;
    std::memcpy(h.m_screen + 1, "12", 2);
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(d.Checked(CHmiEditorDlg::kSpecial), BST_CHECKED);
        Click(d.Window(), dlg->LcdCell(3).CenterPoint());
        Click(d.Window(), dlg->PaletteCell('A' - 0x20).CenterPoint());
        EXPECT_EQ(d.Checked(CHmiEditorDlg::kSpecial), BST_UNCHECKED);
        EXPECT_FALSE(d.IsEnabled(CHmiEditorDlg::kTextButton));
        EXPECT_EQ(dlg->m_model.m_nCursor, 4);
        PickField(dlg, d.Window(), "B001", 16, 2); // "Current value(unit)"
        ASSERT_EQ(dlg->m_model.Cur().m_codes[16], 0xF1);
        const int item = dlg->m_nCurBlockItem;
        ASSERT_GE(item, 0);
        Click(d.Window(), dlg->LcdCell(20).CenterPoint());
        ASSERT_GT(dlg->m_fieldList.GetItemCount(), 0);
        Click(d.Window(), dlg->PaletteCell('z' - 0x20).CenterPoint());
        EXPECT_EQ(dlg->m_fieldList.GetItemCount(), 0);
        EXPECT_EQ(dlg->m_blockList.GetItemState(item, LVIS_SELECTED), 0u);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    std::string row0(16, ' '), row1(16, ' ');
    row0[3] = 'A';
    row1[4] = 'z';
    EXPECT_EQ(std::string(h.m_screen, 16), row0);
    EXPECT_EQ(std::string(h.m_screen + 16, 16), row1);
}

TEST_F(HmiEditorRun, DeletingATimerBlanksItsFields) {
    auto& h = Add<CHMI>(10, "H01");
    Add<CTimer>(20, "B001").m_nTimerNo = 1;
    h.m_screen[3] = (char)0xF2;
    std::memcpy(h.m_screen + 4, "T01#", 4);
    view->m_editor.m_selBlocks = {1};
    view->m_editor.m_bHasSelection = 1;
    view->m_editor.DeleteSelection();
    EXPECT_EQ(std::string(h.m_screen, 16), std::string(16, ' '));
}

// The details follow the selection: another item shows its block, a deselection keeps the last details on
// view; after a double-click edit the rebuilt list has no selection and the details show the edited block.
TEST_F(HmiEditorRun, ParametersListDetailsFollowTheSelectionAndStayAfterADeselection) {
    Add<CItemBase>(14, "High01", "start");
    Add<CItemBase>(15, "Low01", "stop");
    env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.SetText(CHighLowDlg::kLabelEdit, "halt");
        d.Ok();
    });
    env.Respond().Expect(CParamListDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CParamListDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        auto* list = static_cast<CListCtrl*>(dlg->GetDlgItem(CParamListDlg::kList));
        ASSERT_EQ(list->GetItemCount(), 2);
        auto clickItem = [&](int i) {
            CRect rc;
            ASSERT_TRUE(list->GetItemRect(i, &rc, LVIR_BOUNDS));
            platform::test::Click(list->GetSafeHwnd(), rc.CenterPoint());
        };
        clickItem(0);
        EXPECT_STREQ(d.Text(CParamListDlg::kDetails), "High\nLabel:\n  start");
        clickItem(1);
        EXPECT_STREQ(d.Text(CParamListDlg::kDetails), "Low\nLabel:\n  stop");
        list->SetItemState(1, 0, LVIS_SELECTED);
        EXPECT_EQ(list->GetSelectedCount(), 0u);
        EXPECT_STREQ(d.Text(CParamListDlg::kDetails), "Low\nLabel:\n  stop");
        DoubleClickParamListItem(d, 1);
        EXPECT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetSelectedCount(), 0u);
        EXPECT_STREQ(d.Text(CParamListDlg::kDetails), "Low\nLabel:\n  halt");
        d.Cancel();
    });
    Command(ID_EDIT_PARAMETER_LIST);
    EXPECT_STREQ(view->m_program.m_blockList.m_blocks[1]->m_strLabel, "halt");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(HmiEditorRun, ParametersListShowsRowsAndEditsABlock) {
    Add<CItemBase>(14, "High01", "start");
    auto& t = Add<CTimer>(20, "B001", "lamp");
    t.m_nTimeBase1 = 0, t.m_fPreset1 = 5.0f;
    env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.SetText(CHighLowDlg::kLabelEdit, "go");
        d.Ok();
    });
    env.Respond().Expect(CParamListDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CParamListDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->m_itemTexts.size(), 2u);
        EXPECT_STREQ(dlg->m_itemTexts[0], "High01");
        EXPECT_STREQ(dlg->m_itemTexts[1], "B001 On delay timer mode 1 ");
        ASSERT_EQ(dlg->m_rows.size(), 2u);
        EXPECT_EQ(dlg->m_rows[1].m_nBlock, 1);
        CListCtrl* list = static_cast<CListCtrl*>(dlg->GetDlgItem(CParamListDlg::kList));
        list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_STREQ(d.Text(CParamListDlg::kDetails),
                     "Timer\nmode:  1\nTime Base: 0.01Sec\nPreset Value: 5.00\nLabel:\n lamp");
        Snapshot(d, "parameters-list.png");
        // A double click on the constant edits it through its property dialog; the list is rebuilt.
        list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        CRect rc;
        list->GetItemRect(0, &rc, LVIR_BOUNDS);
        ::SendMessage(list->GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
        EXPECT_STREQ(d.Text(CParamListDlg::kDetails), "High\nLabel:\n  go");
        EXPECT_EQ(dlg->m_rows.size(), 2u);
        d.Cancel();
    });
    Command(ID_EDIT_PARAMETER_LIST);
    EXPECT_EQ(env.Respond().DialogCount(CParamListDlg::IDD), 1);
    EXPECT_STREQ(view->m_program.m_blockList.m_blocks[0]->m_strLabel, "go");
}

} // namespace
} // namespace fbd::test
