// The HMI/Text editor's mouse cursor and block list, and Properties as the Parameters List of the selection,
// on a running QuarnFBD: the pencil over the LCD cells and palette entries and the arrow elsewhere; a pick in
// the lists leaves the block list where the user scrolled it and the focus in the field list; Properties
// lists the selected blocks only, in the list's own order, and is greyed while monitoring.
#include "ShellTestSupport.h"

#include "AppTestSupport.h"
#include "ParamListDriver.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/HighLowDlg.h"
#include "fbd/dialogs/ParamList.h"
#include "fbd/program/ModelTypeRec.h"
#include "fbd/view/hmi/HmiEditorDlg.h"

#include "platform/gdi/Printer.h"
#include "platform/os/Resource.h"
#include "platform/testing/Input.h"
#include "platform/ui/Input.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fbd::test {
namespace {

class HmiListsTest : public ShellTest {
protected:
    CLorvoPCView* view = nullptr;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(0), nullptr);
        view = ActiveView();
        ASSERT_NE(view, nullptr);
    }
    CItemBase* Add(int nType, const char* symbol) {
        CItemBase* p = CreateBlock(nType);
        p->m_strSymbol = symbol;
        view->m_program.m_blockList.Add(p);
        return p;
    }
    static void Send(HWND hWnd, UINT msg, CPoint pt) {
        ::SendMessage(hWnd, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(pt.x, pt.y));
    }
    static void Click(HWND hWnd, CPoint pt) {
        Send(hWnd, WM_LBUTTONDOWN, pt);
        Send(hWnd, WM_LBUTTONUP, pt);
    }
    // The top of the block list's first entry: where the list is scrolled to.
    static int ListScroll(CListCtrl& list) {
        CRect rc;
        list.GetItemRect(0, &rc, LVIR_BOUNDS);
        return rc.top;
    }
};

// The block list shows its entries in the small-icon view: each entry's symbol picture (48 pixels wide)
// before its text, in the order of the displayable blocks; the field list keeps the list view of its template.
TEST_F(HmiListsTest, TheBlockListShowsSmallIcons) {
    Add(2, "I01");
    Add(2, "I02");
    Add(20, "B001");
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->m_blockList.GetStyle() & LVS_TYPEMASK, (DWORD)LVS_SMALLICON);
        EXPECT_EQ(dlg->m_fieldList.GetStyle() & LVS_TYPEMASK, (DWORD)LVS_LIST);
        ASSERT_EQ(dlg->m_blockList.GetItemCount(), 3);
        EXPECT_EQ(dlg->m_blockList.GetItemText(0, 0), CString("I01"));
        EXPECT_EQ(dlg->m_blockList.GetItemText(1, 0), CString("I02"));
        EXPECT_EQ(dlg->m_blockList.GetItemText(2, 0).Left(4), CString("B001"));
        CImageList* images = dlg->m_blockList.GetImageList(LVSIL_SMALL);
        ASSERT_NE(images, nullptr);
        for (int i = 0; i < 3; ++i) {
            CRect icon, label;
            ASSERT_TRUE(dlg->m_blockList.GetItemRect(i, &icon, LVIR_ICON));
            ASSERT_TRUE(dlg->m_blockList.GetItemRect(i, &label, LVIR_LABEL));
            EXPECT_EQ(icon.Width(), 48) << i;
            EXPECT_LE(icon.right, label.left) << i;
        }
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
}

// The pencil (cursor 552) over an LCD cell or an entry of the palette shown, the arrow elsewhere: on moving,
// on releasing and on pressing the button, in both layouts.
TEST_F(HmiListsTest, PencilOverCellsAndEntriesArrowElsewhere) {
    Add(10, "H01");
    for (int large : {0, 1}) {
        view->m_bLargeFonts = large;
        env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
            auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
            ASSERT_NE(dlg, nullptr);
            const HCURSOR pencil = ::LoadCursor(AfxGetResourceHandle(), CHmiEditorDlg::kEditCursor);
            ASSERT_NE(pencil, nullptr);
            const CRect cell = dlg->LcdCell(20);
            const CRect entry = dlg->PaletteCell(40);
            struct Case {
                CPoint pt;
                UINT cursor;
                const char* what;
            };
            const Case cases[] = {
                {cell.CenterPoint(), CHmiEditorDlg::kEditCursor, "an LCD cell"},
                {CPoint(cell.right + 1, cell.top), 0, "the gap right of a cell"},
                {CPoint(2, 2), 0, "the dialog's corner"},
                {entry.CenterPoint(), CHmiEditorDlg::kEditCursor, "a palette entry"},
                {dlg->PaletteCell(214).CenterPoint(), CHmiEditorDlg::kEditCursor, "the last palette entry"},
                {CPoint(dlg->PaletteCell(214).right + 3, dlg->PaletteCell(214).top), 0, "past the last entry"},
            };
            for (UINT msg : {(UINT)WM_MOUSEMOVE, (UINT)WM_LBUTTONUP}) {
                for (const Case& c : cases) {
                    Send(d.Window(), msg, c.pt);
                    EXPECT_EQ(dlg->m_nMouseCursor, c.cursor) << c.what << " msg " << msg << " large " << large;
                    if (c.cursor != 0) {
                        EXPECT_EQ(::GetCursor(), pencil) << c.what;
                    }
                }
            }
            // Pressing: on a cell the cursor moves there under the pencil; beside the cells the arrow; on an
            // entry the character goes in under the pencil.
            Send(d.Window(), WM_LBUTTONDOWN, CPoint(2, 2));
            Send(d.Window(), WM_LBUTTONDOWN, cell.CenterPoint());
            EXPECT_EQ(dlg->m_nMouseCursor, CHmiEditorDlg::kEditCursor);
            EXPECT_EQ(dlg->m_model.m_nCursor, 20);
            Send(d.Window(), WM_LBUTTONDOWN, CPoint(cell.right + 1, cell.top));
            EXPECT_EQ(dlg->m_nMouseCursor, 0u);
            EXPECT_EQ(dlg->m_model.m_nCursor, 20);
            Send(d.Window(), WM_LBUTTONDOWN, entry.CenterPoint());
            EXPECT_EQ(dlg->m_nMouseCursor, CHmiEditorDlg::kEditCursor);
            EXPECT_EQ(dlg->m_model.m_nCursor, 21);
            // The window's own cursor choice leaves the editor's in place.
            EXPECT_EQ(::SendMessage(d.Window(), WM_SETCURSOR, (WPARAM)d.Window(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
                      TRUE);
            d.Cancel();
        });
        Command(ID_EDIT_HMI_TEXT);
    }
    EXPECT_EQ(env.Respond().DialogCount(CHmiEditorDlg::IDD), 2);
}

// A pick in the block list or the field list leaves the block list scrolled where it was, at its top and at
// its end alike, and leaves the focus in the field list; the picked field goes into the screen.
TEST_F(HmiListsTest, PicksKeepTheBlockListWhereItWas) {
    auto* h = static_cast<CHMI*>(Add(10, "H01"));
    for (int i = 1; i <= 30; ++i) {
        char sym[8];
        std::snprintf(sym, sizeof sym, "B%03d", i);
        static_cast<CTimer*>(Add(20, sym))->m_nTimerNo = i;
    }
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        CListCtrl& blocks = dlg->m_blockList;
        const int last = blocks.GetItemCount() - 1;
        ASSERT_EQ(last, 29);
        struct Case {
            int item;
            int cell;
            const char* what;
        };
        const Case cases[] = {{0, 16, "the first entry, list at its top"}, {last, 32, "the last entry, list at its end"}};
        for (const Case& c : cases) {
            blocks.EnsureVisible(c.item, FALSE);
            const int scrolled = ListScroll(blocks);
            CRect rc;
            blocks.GetItemRect(c.item, &rc, LVIR_BOUNDS);
            Click(blocks.GetSafeHwnd(), rc.CenterPoint());
            ASSERT_EQ(dlg->m_nCurBlockItem, c.item) << c.what;
            EXPECT_EQ(ListScroll(blocks), scrolled) << c.what << ": the entry's pick";
            Click(d.Window(), dlg->LcdCell(c.cell).CenterPoint());
            // Clicking a cell forgets the block; the block is picked again.
            Click(blocks.GetSafeHwnd(), rc.CenterPoint());
            ASSERT_EQ(dlg->m_fieldList.GetItemCount(), 3) << c.what;
            dlg->m_fieldList.GetItemRect(0, &rc, LVIR_BOUNDS);
            Click(dlg->m_fieldList.GetSafeHwnd(), rc.CenterPoint());
            EXPECT_EQ(ListScroll(blocks), scrolled) << c.what << ": the field's pick";
            EXPECT_EQ(::GetFocus(), dlg->m_fieldList.GetSafeHwnd()) << c.what;
            EXPECT_EQ(dlg->m_model.Cur().m_codes[c.cell], 0xF2) << c.what;
        }
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(std::string(h->m_screen + 16, 5), "\xF2T01#");
    EXPECT_EQ(std::string(h->m_screen + 32, 5), "\xF2T1E#");
}

// Row 0 of a special screen takes no field: a pick there changes nothing.
TEST_F(HmiListsTest, NoFieldInRowZeroOfASpecialScreen) {
    auto* h = static_cast<CHMI*>(Add(10, "H01"));
    static_cast<CTimer*>(Add(20, "B001"))->m_nTimerNo = 1;
    h->m_screen[0] = (char)0xF3;
    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->m_model.m_bSpecialScreen, 1);
        Click(d.Window(), dlg->LcdCell(3).CenterPoint());
        CRect rc;
        dlg->m_blockList.GetItemRect(0, &rc, LVIR_BOUNDS);
        Click(dlg->m_blockList.GetSafeHwnd(), rc.CenterPoint());
        ASSERT_GT(dlg->m_fieldList.GetItemCount(), 0);
        const HmiEditScreen before = dlg->m_model.Cur();
        dlg->m_fieldList.GetItemRect(0, &rc, LVIR_BOUNDS);
        Click(dlg->m_fieldList.GetSafeHwnd(), rc.CenterPoint());
        EXPECT_EQ(std::memcmp(dlg->m_model.Cur().m_codes, before.m_codes, 64), 0);
        EXPECT_EQ(dlg->m_model.m_bModified, 0);
        d.Ok();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ((BYTE)h->m_screen[0], 0xF3);
    EXPECT_EQ(h->m_screen[3], ' ');
}

// Properties (32785) is the Parameters List of the selected blocks: only they are listed, in the list's own
// order whatever the order of selection, split points never; Parameters List... (32831) lists them all.
TEST_F(HmiListsTest, PropertiesListsTheSelectedBlocksOnly) {
    Add(2, "I01");                                           // 0
    Add(5, "Q01");                                           // 1
    Add(8, "M01");                                           // 2
    static_cast<CTimer*>(Add(20, "B001"))->m_nTimerNo = 1;  // 3
    Add(14, "High02");                                       // 4
    Add(14, "High01");                                       // 5
    CItemBase* split = Add(36, "");                          // 6
    split->m_strSymbol = "I01"; // a split point bearing a listed name is still never listed
    const std::string timer = "B001 On delay timer mode 1 ";
    struct Case {
        std::vector<int> selection;
        std::vector<std::string> items;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{2, 0}, {"I01", "M01"}, "selected M01 then I01: the list's order"},
        {{3, 1}, {"Q01", timer}, "a function block after the outputs"},
        {{4, 5}, {"High01", "High02"}, "constants by number"},
        {{6}, {}, "a split point only"},
        {{5, 6, 3}, {"High01", timer}, "a split point among blocks"},
    };
    for (const Case& c : cases) {
        view->m_editor.ClearEditMarks();
        for (int b : c.selection)
            view->m_editor.SelectBlock(b);
        std::vector<std::string> shown;
        env.Respond().Expect(CParamListDlg::IDD, [&](platform::test::DialogDriver& d) {
            shown = ParamListItems(d);
            auto* dlg = dynamic_cast<CParamListDlg*>(d.Dialog());
            EXPECT_EQ(dlg->m_rows.size(), shown.size());
            d.Cancel();
        });
        Command(ID_EDIT_PROPERTIES);
        EXPECT_EQ(shown, c.items) << c.what;
    }
    std::vector<std::string> all;
    env.Respond().Expect(CParamListDlg::IDD, [&](platform::test::DialogDriver& d) {
        all = ParamListItems(d);
        d.Cancel();
    });
    Command(ID_EDIT_PARAMETER_LIST);
    EXPECT_EQ(all, (std::vector<std::string>{"I01", "Q01", "M01", "High01", "High02", timer}));
    EXPECT_EQ(env.Respond().DialogCount(CParamListDlg::IDD), (int)cases.size() + 1);
}

// An 8-input model with analog inputs names its seventh and eighth inputs I09 and I0A, and the Input tool
// places them under those names. The Parameters List, Properties of the whole sheet, the printed list and the
// HMI/Text editor's block list all list the eight inputs, I09 and I0A after I06.
TEST_F(HmiListsTest, TheSeventhAndEighthInputsOfAnEightInputAnalogModelAreListed) {
    const std::vector<CModelTypeRec>& models = view->GetDocument()->m_pModels;
    int nModel = -1;
    for (int i = 0; i < (int)models.size() && nModel < 0; ++i)
        if (models[(size_t)i].m_nInput == 8 && models[(size_t)i].m_nAnalogInput >= 1)
            nModel = i;
    ASSERT_GE(nModel, 0) << "a model with 8 inputs and analog inputs";
    ASSERT_NE(NewProject(nModel), nullptr);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    for (int k = 0; k < 8; ++k) {
        Command(ID_TOOL_INPUT);
        const CPoint c = ClientOf(*view, CPoint(120 + 200 * (k / 4), 60 + 90 * (k % 4)));
        platform::test::Move(view->GetSafeHwnd(), c);
        platform::test::Click(view->GetSafeHwnd(), c);
        Command(ID_TOOL_SELECT);
    }
    const std::vector<std::string> inputs = {"I01", "I02", "I03", "I04", "I05", "I06", "I09", "I0A"};
    std::vector<std::string> placed;
    for (const CItemBase* p : view->m_program.m_blockList.m_blocks)
        placed.emplace_back(p->m_strSymbol.GetString());
    ASSERT_EQ(placed, inputs) << "the names the Input tool gives";

    std::vector<std::string> listed, properties, hmiBlocks;
    env.Respond().Expect(CParamListDlg::IDD, [&](platform::test::DialogDriver& d) {
        listed = ParamListItems(d);
        d.Cancel();
    });
    Command(ID_EDIT_PARAMETER_LIST);
    EXPECT_EQ(listed, inputs) << "Parameters List";

    Command(ID_EDIT_SELECT_ALL);
    env.Respond().Expect(CParamListDlg::IDD, [&](platform::test::DialogDriver& d) {
        properties = ParamListItems(d);
        d.Cancel();
    });
    Command(ID_EDIT_PROPERTIES);
    EXPECT_EQ(properties, inputs) << "Properties";

    const std::string pdf = env.Folder() + "/inputs.pdf";
    env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
    Command(ID_FILE_PRINT);
    ASSERT_NE(platform::GetLastPrintedDocument(), nullptr);
    std::vector<std::string> printed;
    for (int b : g_paramListOrder)
        printed.emplace_back(view->m_program.m_blockList.m_blocks.at((size_t)b)->m_strSymbol.GetString());
    EXPECT_EQ(printed, inputs) << "the printed list";

    env.Respond().Expect(CHmiEditorDlg::IDD, [&](platform::test::DialogDriver& d) {
        auto* dlg = dynamic_cast<CHmiEditorDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        for (int i = 0; i < dlg->m_blockList.GetItemCount(); ++i)
            hmiBlocks.emplace_back(dlg->m_blockList.GetItemText(i, 0).GetString());
        d.Cancel();
    });
    Command(ID_EDIT_HMI_TEXT);
    EXPECT_EQ(hmiBlocks, inputs) << "the HMI/Text editor's block list";
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Properties is offered while blocks are selected and no monitoring runs.
TEST_F(HmiListsTest, PropertiesIsGreyWithoutSelectionOrWhileMonitoring) {
    Add(2, "I01");
    struct Case {
        bool select;
        int monitoring;
        bool enabled;
    };
    const Case cases[] = {{false, 0, false}, {true, 0, true}, {true, 1, false}, {false, 1, false}};
    for (const Case& c : cases) {
        view->m_editor.ClearEditMarks();
        if (c.select)
            view->m_editor.SelectBlock(0);
        view->m_session.m_bMonitoring = c.monitoring;
        EXPECT_EQ(platform::QueryCommandState(Frame(), ID_EDIT_PROPERTIES).enabled != 0, c.enabled)
            << c.select << " " << c.monitoring;
    }
    view->m_session.m_bMonitoring = 0;
}

// A double click in the selected-only list edits the block; the list is rebuilt from the same selection.
TEST_F(HmiListsTest, PropertiesEditsABlockAndKeepsItsList) {
    Add(2, "I01");
    Add(14, "High01");
    view->m_editor.SelectBlock(1);
    env.Respond().Expect(CHighLowDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SetText(CHighLowDlg::kLabelEdit, "on");
        d.Ok();
    });
    env.Respond().Expect(CParamListDlg::IDD, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(ParamListItems(d), (std::vector<std::string>{"High01"}));
        DoubleClickParamListItem(d, 0);
        EXPECT_EQ(ParamListItems(d), (std::vector<std::string>{"High01"}));
        EXPECT_STREQ(d.Text(CParamListDlg::kDetails), "High\nLabel:\n  on");
        d.Cancel();
    });
    Command(ID_EDIT_PROPERTIES);
    EXPECT_STREQ(view->m_program.m_blockList.m_blocks[1]->m_strLabel, "on");
}

} // namespace
} // namespace fbd::test
