// The block-table dialog through its opener and the test driver's responder: the tab sets by model, the coil
// cell bytes written per kind and coil mode, the double-use and timer refusals with their texts, comment keys
// in the store, Cancel and Esc writing nothing, tab and number changes, the two-key entry on the real page,
// the read-only state while the program runs, and the cells a damaged file may hold.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"
#include "lad/program/LadBrand.h"
#include "platform/os/Resource.h"
#include "platform/ui/TabCtrl.h"

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class FakeHost : public IBlockTableHost {
public:
    int m_nModelCode = 0x24; // PWM and data link
    bool m_bSimulating = false;
    bool m_bMonitoring = false;
    bool ProgramRunning() const override { return m_bSimulating || m_bMonitoring; }
    int DocModelCode() const override { return m_nModelCode; }
};

using Cell = std::array<char, 4>;

class BlockTableTest : public LadDialogTest {
protected:
    CLadProgram program;
    FakeHost host;

    int CoilPos(int line) const { return line * program.m_nLineBytes + program.m_nLineBytes - kCellBytes; }
    void SetCoil(int line, Cell cell) { std::memcpy(program.m_cells + CoilPos(line), cell.data(), 4); }
    Cell Coil(int line) const {
        Cell c;
        std::memcpy(c.data(), program.m_cells + CoilPos(line), 4);
        return c;
    }
    INT_PTR Open(int line, int tool, std::function<void(DialogDriver&)> handler) {
        env.Respond().Expect(CBlockTableDlg::IDD, std::move(handler));
        return OpenOnCoil(program, host, CoilPos(line), tool);
    }
    static int TabCount(DialogDriver& d) {
        return (int)::SendMessage(d.Control(CBlockTableDlg::kTabControl), TCM_GETITEMCOUNT, 0, 0);
    }
    static CString TabText(DialogDriver& d, int i) {
        char text[32] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessage(d.Control(CBlockTableDlg::kTabControl), TCM_GETITEM, (WPARAM)i, (LPARAM)&item);
        return text;
    }
    // A control of the page shown (every page has its own 1013, 1015 ...).
    static HWND PageControl(DialogDriver& d, int id) {
        auto* dlg = dynamic_cast<CBlockTableDlg*>(d.Dialog());
        CBlockPage* page = dlg != nullptr ? dlg->PageOfKind(dlg->m_nKind) : nullptr;
        CWnd* control = page != nullptr && page->GetSafeHwnd() != nullptr ? page->GetDlgItem(id) : nullptr;
        return control != nullptr ? control->GetSafeHwnd() : nullptr;
    }
    static CString PageText(DialogDriver& d, int id) {
        char text[64] = {};
        ::GetWindowText(PageControl(d, id), text, sizeof text);
        return text;
    }
    static int PageChecked(DialogDriver& d, int id) {
        return (int)::SendMessage(PageControl(d, id), BM_GETCHECK, 0, 0);
    }
    void PageClick(DialogDriver& d, int id) {
        const HWND h = PageControl(d, id);
        ASSERT_NE(h, nullptr) << id;
        env.Time().Advance(1000);
        platform::test::Click(h, platform::test::Centre(h));
    }
    // A click on tab i.
    void ClickTab(DialogDriver& d, int i) {
        const HWND tab = d.Control(CBlockTableDlg::kTabControl);
        RECT rc{};
        ::SendMessage(tab, TCM_GETITEMRECT, (WPARAM)i, (LPARAM)&rc);
        env.Time().Advance(1000);
        platform::test::Click(tab, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
};

int CoilPosOf(const CLadProgram& p, int line) {
    return line * p.m_nLineBytes + p.m_nLineBytes - kCellBytes;
}

Cell C4(char a, char b, char c, char d) {
    return Cell{a, b, c, d};
}

TEST(BlockTableTabs, TabSetsByModel) {
    const struct {
        bool basic;
        int modelCode;
        const char* tabs;
    } rows[] = {
        {true, 0x00, "Q Y M T C R G H ' '"},
        {true, 0x04, "Q Y M T C R G H P ' '"},
        {true, 0x24, "Q Y M T C R G H P L ' '"},
        {false, 0x00, "Q Y M N T C R G H AS MD PI MX AR DR SHIFT ' '"},
        {false, 0x04, "Q Y M N T C R G H P AS MD PI MX AR DR SHIFT ' '"},
        {false, 0x20, "Q Y M N T C R G H L MU AS MD PI MX AR DR SHIFT ' '"},
        {false, 0x24, "Q Y M N T C R G H P L MU AS MD PI MX AR DR SHIFT ' '"},
    };
    for (const auto& r : rows) {
        CString text;
        const auto kinds = CBlockTableDlg::TabKinds(r.basic, r.modelCode);
        for (int kind : kinds) {
            if (!text.IsEmpty())
                text += " ";
            text += kind == kKindBlankCoil ? CString("' '")
                    : kind == kKindShift   ? CString("SHIFT")
                                           : CString(FindElementKind(kind)->pszLetters);
        }
        EXPECT_EQ(text, r.tabs) << r.basic << " " << r.modelCode;
    }
}

TEST_F(BlockTableTest, RealTabsFollowTheModel) {
    const struct {
        int basic, modelCode, count;
    } rows[] = {{1, 0x00, 9},  {1, 0x04, 10}, {1, 0x24, 11}, {0, 0x00, 17},
                {0, 0x04, 18}, {0, 0x20, 19}, {0, 0x24, 20}};
    for (const auto& r : rows) {
        program.m_bBasicModel = r.basic;
        program.SetGridGeometry();
        host.m_nModelCode = r.modelCode;
        int count = 0;
        CString last;
        Open(0, 0, [&](DialogDriver& d) {
            count = TabCount(d);
            last = TabText(d, count - 1);
            d.Cancel();
        });
        EXPECT_EQ(count, r.count) << r.basic << " " << r.modelCode;
        EXPECT_EQ(last, "' '");
    }
}

// The pages' hint texts (static 1211) by brand. The brand text is compared with the brand word letter for
// letter, case included: only the text "Dravik" keeps the templates' texts, and this build's "DRAVIK" is not it.
// A pack holding a brand text and hint strings that differ from the templates' texts is searched before the
// library: under "QZR" and under "DRAVIK" each page of T, C, R, G, H, L and P shows its hint string; under
// "Dravik" the static keeps its template's text.
TEST_F(BlockTableTest, HintTextsFollowTheBrand) {
    ASSERT_EQ(LadBrandText(), "DRAVIK");
    EXPECT_FALSE(LadBrandIs("Dravik"));
    EXPECT_TRUE(LadBrandIs("DRAVIK"));
    EXPECT_FALSE(LadBrandIs("DRAVIK "));
    EXPECT_FALSE(IsBrandWord("qzr", "QZR"));
    EXPECT_FALSE(IsBrandWord("QZ", "QZR"));
    const struct {
        Cell coil;
        UINT hint;
        char letter;
    } rows[] = {
        {C4(7, 'T', '0', '1'), 61639, 'T'}, {C4(7, 'C', '0', '1'), 61640, 'C'}, {C4(7, 'R', '0', '1'), 61641, 'R'},
        {C4(7, 'G', '0', '1'), 61642, 'G'}, {C4(7, 'H', '0', '1'), 61647, 'H'}, {C4(7, 'L', '0', '1'), 61648, 'L'},
        {C4(7, 'P', '0', '1'), 61649, 'P'},
    };
    auto shownHint = [&](const Cell& coil) {
        SetCoil(0, coil);
        CString shown;
        Open(0, 0, [&](DialogDriver& d) {
            shown = PageText(d, 1211);
            d.Cancel();
        });
        return shown;
    };
    // This build's brand: the library's hint strings, which the templates' texts repeat.
    std::vector<CString> templateTexts;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.letter);
        templateTexts.push_back(shownHint(r.coil));
        CString library;
        library.LoadString(r.hint);
        ASSERT_FALSE(library.IsEmpty()) << r.hint;
        EXPECT_EQ(templateTexts.back(), library.Left(63));
    }
    // The library becomes the pack searched last; each brand's pack is searched first.
    platform::SetOwnResourcePackPath(QUARN_BIN_DIR "/laddll.dll");
    const struct {
        const char* pack;
        const char* brand;
        bool bHintStrings;
    } brands[] = {{QUARN_BRAND_QZR_PACK, "QZR", true},
                  {QUARN_BRAND_DRAVIK_PACK, "Dravik", false},
                  {QUARN_BRAND_DRAVIK_CAPS_PACK, "DRAVIK", true}};
    for (const auto& b : brands) {
        SCOPED_TRACE(b.brand);
        HINSTANCE hPack = LoadLibrary(b.pack);
        ASSERT_NE(hPack, nullptr);
        AfxSetResourceHandle(hPack);
        EXPECT_EQ(LadBrandText(), b.brand);
        for (size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(rows[i].letter);
            CString expected = templateTexts[i];
            if (b.bHintStrings)
                expected.Format("%s hint %c", b.brand, rows[i].letter);
            EXPECT_EQ(shownHint(rows[i].coil), expected);
        }
        AfxSetResourceHandle(m_hLibrary);
        FreeLibrary(hPack);
    }
    platform::SetOwnResourcePackPath("");
}

// Coil cells written per kind and coil mode, bytes laid out by hand.
TEST_F(BlockTableTest, CoilCellBytesByKindAndMode) {
    const struct {
        Cell before;
        int tool;
        int radio; // 0: none clicked
        Cell after;
    } rows[] = {
        {C4((char)226, 'Q', '0', '3'), 0, 0, C4((char)226, 'Q', '0', '3')}, // opened on mode 1, kept
        {C4(7, 'Q', '0', '3'), 0, 1018, C4(80, 'Q', '0', '3')},             // mode 3: 'P'
        {C4(7, 'Y', '0', 'C'), 0, 1017, C4((char)226, 'Y', '0', 'C')},
        {C4(7, 'M', '3', 'F'), 0, 1016, C4((char)227, 'M', '3', 'F')},
        {C4(80, 'N', '1', '0'), 0, 1015, C4(7, 'N', '1', '0')},
        {C4(' ', ' ', ' ', ' '), kKindM, 0, C4(7, 'M', '0', '1')}, // a tool places its element 01
        {C4(' ', ' ', ' ', ' '), kKindAS, 0, C4('A', 'S', '0', '1')},
        {C4(' ', ' ', ' ', ' '), kKindShift, 0, C4(7, 'S', '0', '1')},
        {C4(' ', ' ', ' ', ' '), kKindDR, 0, C4('D', 'R', '0', '1')},
        {C4(' ', ' ', ' ', ' '), kKindT, 0, C4(7, 'T', '0', '1')},
        {C4('A', 'S', '0', 'A'), 0, 0, C4('A', 'S', '0', 'A')},
        {C4(80, 'T', '0', '5'), 0, 0, C4(7, 'T', '0', '5')},    // the coil follows the entry: T05 is no pair
        {C4(' ', ' ', ' ', ' '), 0, 0, C4(' ', ' ', ' ', ' ')}, // the blank tab writes nothing
    };
    for (const auto& r : rows) {
        SetCoil(3, r.before);
        const INT_PTR result = Open(3, r.tool, [&](DialogDriver& d) {
            if (r.radio != 0)
                d.Click(r.radio);
            d.Ok();
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(Coil(3), r.after) << std::string(r.before.data(), 4) << " tool " << r.tool;
    }
}

TEST_F(BlockTableTest, OpensWithTheCellsModeChecked) {
    SetCoil(0, C4((char)226, 'Q', '0', '3'));
    Open(0, 0, [&](DialogDriver& d) {
        EXPECT_EQ(d.Checked(1017), BST_CHECKED);
        EXPECT_EQ(d.Checked(1015), BST_UNCHECKED);
        EXPECT_EQ(d.Text(CBlockPage::kNumberCombo), "03");
        EXPECT_TRUE(d.HasFocus(CBlockPage::kNumberCombo));
        SaveArtefact(d.Window(), "blocktable-page-q.png");
        d.Cancel();
    });
}

// The coil modes of outputs and markers read as what the ladder draws and the program does with them: the
// up arrow sets the element, the down arrow resets it, the "P" toggles it; none is an edge or a pulse.
TEST_F(BlockTableTest, CoilModesAreCaptionedByWhatTheyDo) {
    for (char letter : {'Q', 'Y', 'M', 'N'}) {
        SetCoil(0, C4(7, letter, '0', '1'));
        Open(0, 0, [&](DialogDriver& d) {
            const struct {
                int radio;
                const char* word;
            } modes[] = {{1015, "Coil"}, {1017, "Set coil"}, {1016, "Reset coil"}, {1018, "Toggle coil"}};
            for (const auto& m : modes) {
                const std::string caption = (const char*)d.Text(m.radio);
                EXPECT_EQ(caption.rfind(m.word, 0), 0u) << letter << ": " << caption;
                for (const char* wrong : {"edge", "Pulse", "Rising", "Falling"})
                    EXPECT_EQ(caption.find(wrong), std::string::npos) << letter << ": " << caption;
            }
            EXPECT_NE(std::string((const char*)d.Text(1017)).find("up"), std::string::npos);
            EXPECT_NE(std::string((const char*)d.Text(1016)).find("down"), std::string::npos);
            EXPECT_NE(std::string((const char*)d.Text(1018)).find("(P)"), std::string::npos);
            d.Cancel();
        });
    }
}

TEST_F(BlockTableTest, DoubleUseAndTimerRefusals) {
    const struct {
        Cell other; // on line otherLine
        Cell cell;  // on line 2
        int tool;
        const char* text;
        int otherLine = 5; // -1: the grid's last line
        int pairTimer = 0; // a timer whose entry is a timer pair (mode 7)
    } rows[] = {
        {C4('A', 'S', '0', '1'), C4(' ', ' ', ' ', ' '), kKindAS, "AS01 double used!"},
        {C4(7, 'T', '0', '1'), C4(' ', ' ', ' ', ' '), kKindT, "T01 double used!"},
        {C4(7, 'C', '0', '1'), C4(' ', ' ', ' ', ' '), kKindC, "C01 double used!"},
        {C4('D', 'R', '0', '1'), C4(' ', ' ', ' ', ' '), kKindDR, "DR01 double used!"},
        {C4(7, 'T', '0', '5'), C4(7, 'T', '0', '5'), 0, "T05 double used!"}, // unchanged: the timer check
        // The scan reaches the grid's last line.
        {C4(7, 'C', '0', '1'), C4(' ', ' ', ' ', ' '), kKindC, "C01 double used!", -1},
        {C4('M', 'U', '0', '1'), C4(' ', ' ', ' ', ' '), kKindMU, "MU01 double used!", -1},
        // A timer pair T0A holds T0A and T0B: kept unchanged, it is refused while another line holds T0B.
        {C4(7, 'T', '0', 'B'), C4(80, 'T', '0', 'A'), 0, "T0B double used!", 5, 0x0A},
        {C4(7, 'T', '0', 'B'), C4(80, 'T', '0', 'A'), 0, "T0B double used!", -1, 0x0A},
    };
    for (const auto& r : rows) {
        CLadProgram fresh;
        program = fresh;
        SetCoil(r.otherLine < 0 ? program.m_nGridLines - 1 : r.otherLine, r.other);
        SetCoil(2, r.cell);
        if (r.pairTimer != 0)
            program.m_tblT[10 * (r.pairTimer - 1) + 2] = 0x71;
        env.Respond().ExpectMessageBox(r.text, IDOK);
        const CLadProgram before = program;
        const INT_PTR result = Open(2, r.tool, [&](DialogDriver& d) {
            d.Ok(); // refused: the dialog stays
            d.Cancel();
        });
        EXPECT_EQ(result, IDCANCEL) << r.text;
        EXPECT_TRUE(program == before) << r.text;
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << r.text;
    }
    // The same timer on its own line is no conflict; another timer's pair (T05 with byte 80) holds T06.
    CLadProgram fresh;
    program = fresh;
    SetCoil(5, C4(80, 'T', '0', '5'));
    SetCoil(2, C4(7, 'T', '0', '6'));
    env.Respond().ExpectMessageBox("T06 double used!", IDOK);
    EXPECT_EQ(Open(2, 0,
                   [&](DialogDriver& d) {
                       d.Ok();
                       d.Cancel();
                   }),
              IDCANCEL);
}

// A program changed to a basic model keeps the cells of lines 200-299, which its 200-line grid no longer
// shows: a counter C01 left there is no double use of a C01 placed on a line the ladder shows.
TEST_F(BlockTableTest, DoubleUseScanStaysInsideTheGrid) {
    CLadProgram fresh;
    program = fresh;
    SetCoil(250, C4(7, 'C', '0', '1'));
    SetCoil(2, C4(' ', ' ', ' ', ' '));
    program.m_bBasicModel = 1; // what the model change to a basic model sets, with the grid that follows it
    program.SetGridGeometry();
    ASSERT_EQ(program.m_nGridLines, 200);
    const INT_PTR result = Open(2, kKindC, [&](DialogDriver& d) { d.Ok(); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Coil(2), C4(7, 'C', '0', '1'));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A refused OK puts the focus back on the page's number list, on the shift register's page as well (whose
// first focus is its input list).
TEST_F(BlockTableTest, RefusalFocusesTheNumberList) {
    const struct {
        Cell other;
        int tool;
        const char* text;
    } rows[] = {
        {C4(7, 'S', '0', '1'), kKindShift, "S01 double used!"},
        {C4('A', 'S', '0', '1'), kKindAS, "AS01 double used!"},
    };
    for (const auto& r : rows) {
        CLadProgram fresh;
        program = fresh;
        SetCoil(5, r.other);
        env.Respond().ExpectMessageBox(r.text, IDOK);
        bool firstFocus = false, focused = false;
        Open(2, r.tool, [&](DialogDriver& d) {
            firstFocus = d.HasFocus(r.tool == kKindShift ? 1277 : CBlockPage::kNumberCombo) != FALSE;
            d.Ok();
            env.Pump();
            focused = d.HasFocus(CBlockPage::kNumberCombo) != FALSE;
            d.Cancel();
        });
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << r.text;
        EXPECT_TRUE(firstFocus) << r.text;
        EXPECT_TRUE(focused) << r.text;
    }
}

TEST_F(BlockTableTest, CommentKeysInTheStore) {
    SetCoil(1, C4(7, 'Q', '0', '3'));
    env.Respond().Expect(283, [&](DialogDriver& d) {
        d.Type(1169, "pump");
        d.Ok();
    });
    Open(1, 0, [&](DialogDriver& d) {
        d.Click(CBlockPage::kNoteButton);
        d.Ok();
    });
    EXPECT_EQ(program.m_notes.GetNote("QQ03"), "pump");
    EXPECT_EQ(program.m_notes.GetNote("Q03"), "pump");
    // The next opening shows it; Cancel after an edit keeps it.
    CString shown;
    env.Respond().Expect(283, [&](DialogDriver& d) {
        shown = d.Text(1169);
        d.Type(1169, "other");
        d.Ok();
    });
    Open(1, 0, [&](DialogDriver& d) {
        d.Click(CBlockPage::kNoteButton);
        d.Cancel();
    });
    EXPECT_EQ(shown, "pump");
    EXPECT_EQ(program.m_notes.GetNote("QQ03"), "pump");
}

TEST_F(BlockTableTest, CancelEscAndCloseWriteNothing) {
    SetCoil(4, C4(7, 'M', '0', '2'));
    program.m_notes.SetNote("MM02", "lamp");
    const CLadProgram before = program;
    for (int way = 0; way < 3; ++way) {
        Open(4, 0, [&](DialogDriver& d) {
            d.Click(1018);
            d.SelectComboIndex(CBlockPage::kNumberCombo, 9);
            if (way == 0) {
                d.Cancel();
            } else if (way == 1) {
                d.Focus(CBlockPage::kNumberCombo);
                d.Press(VK_ESCAPE);
                env.Pump();
            } else {
                ::SendMessage(d.Window(), WM_CLOSE, 0, 0);
                env.Pump();
            }
        });
        EXPECT_TRUE(program == before) << way;
    }
}

// Esc while the number list is open closes the list, not the dialog, and chooses nothing: the edit made
// before stays and OK writes it (timer 05 on time base 0.01 s, 0x11). Enter in the open list takes the entry
// it points at and leaves the dialog open.
TEST_F(BlockTableTest, EscInAnOpenNumberListClosesOnlyTheList) {
    SetCoil(4, C4(7, 'T', '0', '5'));
    BYTE* e = program.m_tblT + 41;
    e[1] = 0x13, e[2] = 0x01, e[3] = 0x50;
    bool openAfterEsc = false, openAfterEnter = false;
    CString shownPreset, chosen;
    const INT_PTR result = Open(4, 0, [&](DialogDriver& d) {
        d.SelectComboIndex(1025, 0);
        d.Focus(CBlockPage::kNumberCombo);
        d.Press(VK_F4);
        EXPECT_TRUE(::SendMessage(d.Control(CBlockPage::kNumberCombo), CB_GETDROPPEDSTATE, 0, 0));
        d.Press(VK_ESCAPE);
        env.Pump();
        openAfterEsc = ::IsWindow(d.Window()) != FALSE;
        if (!openAfterEsc)
            return;
        shownPreset = d.Text(1009);
        d.Press(VK_F4);
        d.Press(VK_DOWN);
        d.Press(VK_RETURN);
        env.Pump();
        openAfterEnter = ::IsWindow(d.Window()) != FALSE;
        if (!openAfterEnter)
            return;
        chosen = ComboText(d, CBlockPage::kNumberCombo);
        d.Press(VK_F4);
        d.Press(VK_UP);
        d.Press(VK_RETURN);
        d.SelectComboIndex(1025, 0);
        d.Ok();
    });
    EXPECT_TRUE(openAfterEsc);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(shownPreset, "01.50");
    EXPECT_EQ(chosen, "06");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(e[1], 0x11);
}

// Enter in a field of a page is the dialog's OK, whatever kind of field has the focus: an edit, a list, a
// radio. What the page holds is written, with the coil cell.
TEST_F(BlockTableTest, EnterInAPageFieldIsOk) {
    const struct {
        const char* what;
        Cell cell;
        std::function<void(DialogDriver&)> act; // leaves the focus on a field of the page
        std::function<bool(const CLadProgram&)> stored;
    } rows[] = {
        {"timer preset edit", C4(7, 'T', '0', '5'),
         [](DialogDriver& d) { d.Type(1009, "1234"); },
         [](const CLadProgram& p) { return p.m_tblT[41 + 2] == 0x12 && p.m_tblT[41 + 3] == 0x34; }},
        {"MU address edit", C4('M', 'U', '0', '1'),
         [](DialogDriver& d) { d.Type(1009, "04D2"); },
         [](const CLadProgram& p) { return p.m_tblMU[3] == 0x00 && p.m_tblMU[4] == 0x12 && p.m_tblMU[5] == 0x34; }},
        {"shift register first number", C4(7, 'S', '0', '1'),
         [](DialogDriver& d) { d.Type(1003, "05"); },
         [](const CLadProgram& p) { return p.m_tblShift[4] == 0x05; }},
        {"data link mode list", C4(7, 'L', '0', '1'),
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 1);
             d.Focus(1019);
         },
         [](const CLadProgram& p) { return (p.m_tblL[2] & 0x0F) == 2; }},
        {"output coil radio", C4(7, 'Q', '0', '3'),
         [](DialogDriver& d) {
             d.Click(1018);
             d.Focus(1018);
         },
         [](const CLadProgram& p) { return (BYTE)p.m_cells[CoilPosOf(p, 1)] == 80; }},
    };
    for (const auto& r : rows) {
        CLadProgram fresh;
        program = fresh;
        program.m_tblT[42] = 0x13; // T05 in mode 1, time base 3: its preset edit takes four digits
        SetCoil(1, r.cell);
        const INT_PTR result = Open(1, 0, [&](DialogDriver& d) {
            r.act(d);
            d.Press(VK_RETURN);
            env.Pump();
        });
        EXPECT_EQ(result, IDOK) << r.what;
        EXPECT_TRUE(r.stored(program)) << r.what;
        EXPECT_EQ(Coil(1)[1], r.cell[1]) << r.what;
    }
}

TEST_F(BlockTableTest, TabSwitchDropsThePagesEdits) {
    SetCoil(0, C4(7, 'Q', '0', '5'));
    Open(0, 0, [&](DialogDriver& d) {
        PageClick(d, 1018);
        ClickTab(d, 2); // M: entry 01, plain coil
        EXPECT_EQ(PageText(d, CBlockPage::kNumberCombo), "01");
        EXPECT_EQ(PageChecked(d, 1015), BST_CHECKED);
        PageClick(d, 1017);
        ClickTab(d, 0); // back to Q: 01, plain coil again
        EXPECT_EQ(PageText(d, CBlockPage::kNumberCombo), "01");
        EXPECT_EQ(PageChecked(d, 1015), BST_CHECKED);
        d.Ok();
    });
    EXPECT_EQ(Coil(0), C4(7, 'Q', '0', '1'));
}

TEST_F(BlockTableTest, TwoKeyEntryOnThePages) {
    const struct {
        Cell cell;
        std::vector<UINT> keys;
        const char* number;
    } rows[] = {
        {C4(7, 'M', '0', '1'), {'1', 'F'}, "1F"},
        {C4(7, 'M', '0', '1'), {'4', '0'}, "01"}, // 40 beyond 63, zero key: 01
        {C4(7, 'M', '0', '1'), {VK_NUMPAD0 + 3, VK_NUMPAD0 + 9}, "39"},
        {C4(7, 'Q', '0', '2'), {'9'}, "02"}, // a first key past the list: ignored
        {C4(7, 'Q', '0', '2'), {'0', '8'}, "08"},
        {C4(7, 'Y', '0', '1'), {'1', '5'}, "05"}, // 15 beyond 12: number 05
        {C4(7, 'Y', '0', '1'), {'0', 'C'}, "0C"},
    };
    for (const auto& r : rows) {
        SetCoil(0, r.cell);
        CString shown;
        Open(0, 0, [&](DialogDriver& d) {
            d.Focus(CBlockPage::kNumberCombo);
            for (UINT key : r.keys)
                d.Press(key);
            shown = d.Text(CBlockPage::kNumberCombo);
            ::SendMessage(d.Control(CBlockPage::kNumberCombo), CB_SHOWDROPDOWN, FALSE, 0);
            d.Ok();
        });
        EXPECT_EQ(shown, r.number) << std::string(r.cell.data(), 4);
        EXPECT_EQ(CString(Coil(0).data() + 2, 2), r.number);
    }
}

TEST_F(BlockTableTest, ReadOnlyWhileTheProgramRuns) {
    SetCoil(0, C4(7, 'N', '0', '7'));
    for (int run = 0; run < 2; ++run) {
        host.m_bSimulating = run == 0;
        host.m_bMonitoring = run == 1;
        Open(0, 0, [&](DialogDriver& d) {
            EXPECT_FALSE(d.IsEnabled(CBlockPage::kNumberCombo));
            for (int id : {1015, 1016, 1017, 1018})
                EXPECT_FALSE(d.IsEnabled(id)) << id;
            EXPECT_TRUE(d.IsEnabled(CBlockPage::kNoteButton));
            d.Ok();
        });
        EXPECT_EQ(Coil(0), C4(7, 'N', '0', '7'));
    }
}

// Cells a damaged file may hold: a number beyond the kind's list opens on 01 and counts as changed; a letter
// naming no kind, or a kind without a tab on the model, opens on the blank tab and writes nothing.
TEST_F(BlockTableTest, DamagedCellsOpenSafely) {
    const struct {
        int basic;
        Cell cell;
        const char* shown; // number shown, "" for the blank tab
        Cell after;
    } rows[] = {
        {0, C4(7, 'Q', '1', 'F'), "01", C4(7, 'Q', '0', '1')},
        {0, C4(7, 'M', 'x', 'y'), "01", C4(7, 'M', '0', '1')},
        {1, C4(7, 'M', '3', 'F'), "01", C4(7, 'M', '0', '1')}, // 3F is beyond a basic model's 0F
        {0, C4(7, 'W', '0', '1'), "", C4(7, 'W', '0', '1')},
        {1, C4(7, 'N', '0', '1'), "", C4(7, 'N', '0', '1')}, // no N tab on a basic model
    };
    for (const auto& r : rows) {
        CLadProgram fresh;
        program = fresh;
        program.m_bBasicModel = r.basic;
        program.SetGridGeometry();
        SetCoil(0, r.cell);
        CString shown = "?";
        int tab = -1, count = 0;
        Open(0, 0, [&](DialogDriver& d) {
            tab = (int)::SendMessage(d.Control(CBlockTableDlg::kTabControl), TCM_GETCURSEL, 0, 0);
            count = TabCount(d);
            shown = d.Has(CBlockPage::kNumberCombo) && d.IsVisible(CBlockPage::kNumberCombo)
                        ? d.Text(CBlockPage::kNumberCombo)
                        : CString();
            d.Ok();
        });
        EXPECT_EQ(shown, r.shown) << std::string(r.cell.data(), 4);
        if (std::string(r.shown).empty()) {
            EXPECT_EQ(tab, count - 1) << "the blank tab";
        }
        EXPECT_EQ(Coil(0), r.after) << std::string(r.cell.data(), 4);
    }
}

} // namespace
} // namespace lad::test
