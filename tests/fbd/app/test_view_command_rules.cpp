// The enabling and check rules of the view's dialog, palette, tool and file commands as one table of states,
// the 1 kHz input tool, and what Set ID does on OK with the relay panel on its different screens.
#include "ShellTestSupport.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/dialogs/SetIdDlg.h"

#include "platform/testing/Input.h"
#include "platform/ui/CommandTable.h"

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

class ViewCommandRulesTest : public ViewTest {
protected:
    void TearDown() override {
        if (pView) {
            pView->m_simulator.m_bSimulation = pView->m_session.m_bMonitoring = 0;
            pView->m_panel.m_bKeyPad = pView->m_session.m_bUploading = pView->m_session.m_bDownloading = 0;
            pView->m_session.m_bLinked = 0;
            pView->m_editor.m_nPaletteShown = 0;
        }
        ShellTest::TearDown();
    }

    CItemBase* AddBlock(BlockType type, const char* symbol) {
        CItemBase* p = pView->m_editor.CreateBlockByType(Code(type));
        p->m_nType = Code(type);
        p->m_strSymbol = symbol;
        p->m_ptPos = CPoint(60, 60 + 120 * pView->m_program.m_blockList.Size());
        p->m_nPinCount = LayoutOf(p->m_nType, 0).pins;
        pView->m_editor.AppendBlock(p);
        return p;
    }
};

enum Mode { None = 0, Sim = 1, Mon = 2, Key = 4, Up = 8, Down = 16, Linked = 32, Blocks = 64, Selected = 128,
            AllPalettes = 256, Tool4 = 512, NoHs = 1024 };

TEST_F(ViewCommandRulesTest, EnabledAndCheckedByState) {
    constexpr int Any = -1;
    const struct {
        UINT id;
        int state;
        bool enabled;
        int checked;
    } cases[] = {
        // Parameters List: not monitoring, a block on the sheet, not in keypad mode.
        {ID_EDIT_PARAMETER_LIST, Blocks, true, Any},
        {ID_EDIT_PARAMETER_LIST, None, false, Any},
        {ID_EDIT_PARAMETER_LIST, Blocks | Mon, false, Any},
        {ID_EDIT_PARAMETER_LIST, Blocks | Key, false, Any},
        {ID_EDIT_PARAMETER_LIST, Blocks | Sim, true, Any},
        // Properties: a selected block and not monitoring.
        {ID_EDIT_PROPERTIES, Blocks | Selected, true, Any},
        {ID_EDIT_PROPERTIES, Blocks, false, Any},
        {ID_EDIT_PROPERTIES, Blocks | Selected | Mon, false, Any},
        // The file commands and Set Analog, print setup and Set ID: neither monitoring nor simulating.
        {ID_FILE_NEW_FBD, None, true, Any},
        {ID_FILE_NEW_FBD, Sim, false, Any},
        {ID_FILE_CLOSE_ALL, Mon, false, Any},
        {ID_FILE_CLOSE_ALL, Key, true, Any},
        {ID_FILE_OPEN, Sim, false, Any},
        {ID_FILE_OPEN, Up, true, Any},
        {ID_ONLINE_SET_ANALOG, None, true, Any},
        {ID_ONLINE_SET_ANALOG, Linked, true, Any},
        {ID_ONLINE_SET_ANALOG, Sim, false, Any},
        {ID_ONLINE_SET_ANALOG, Mon, false, Any},
        {ID_FILE_PRINT_TITLE_SETUP, Sim, false, Any},
        {ID_FILE_PRINT_TITLE_SETUP, Key, true, Any},
        {ID_ONLINE_SET_ID, Mon, false, Any},
        {ID_ONLINE_SET_ID, None, true, Any},
        // Read, Write and the relay's language: an open link, no monitoring, reading or writing.
        {ID_ONLINE_READ, None, false, Any},
        {ID_ONLINE_READ, Linked, true, Any},
        {ID_ONLINE_READ, Linked | Mon, false, Any},
        {ID_ONLINE_WRITE, Linked | Up, false, Any},
        {ID_ONLINE_WRITE, Linked | Down, false, Any},
        {ID_ONLINE_WRITE, Linked | Sim, true, Any},
        {ID_ONLINE_DISPLAY_LANGUAGE, None, false, Any},
        {ID_ONLINE_DISPLAY_LANGUAGE, Linked, true, Any},
        // Find and Page Format grey in keypad mode; Symbol always enabled.
        {ID_EDIT_FIND, Key, false, Any},
        {ID_FILE_PAGE_FORMAT, Mon, true, Any},
        {ID_EDIT_SYMBOL_TABLE, Key | Mon, true, Any},
        // Palettes: greyed only while monitoring with all three out; checked while all three are out.
        {ID_PALETTE_CONSTANTS, Mon | AllPalettes, false, 1},
        {ID_PALETTE_LOGIC, Mon, true, 0},
        {ID_PALETTE_FUNCTIONS, AllPalettes, true, 1},
        {ID_PALETTE_LOGIC, Sim | AllPalettes, true, 1},
        // Select is checked with the select tool; the 1 kHz input tool by the model's inputs and tool 4.
        {ID_TOOL_SELECT, None, true, 1},
        {ID_TOOL_SELECT, Tool4, true, 0},
        {ID_TOOL_1KHZ_INPUT, None, true, 0},
        {ID_TOOL_1KHZ_INPUT, Tool4, true, 1},
        {ID_TOOL_1KHZ_INPUT, NoHs, false, 0},
    };
    COperandPool* pool = pDoc->m_pOperandPool.get();
    ASSERT_NE(pool, nullptr);
    ASSERT_GT(pool->Count(OperandKind::HsInput), 0) << "the test's model has 1 kHz inputs";
    const OperandGroup hsGroup = pool->Group(OperandKind::HsInput);
    CItemBase* pBlock = AddBlock(BlockType::Input, "I01");
    ASSERT_NE(pBlock, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " state " << c.state);
        pView->m_simulator.m_bSimulation = (c.state & Sim) != 0;
        pView->m_session.m_bMonitoring = (c.state & Mon) != 0;
        pView->m_panel.m_bKeyPad = (c.state & Key) != 0;
        pView->m_session.m_bUploading = (c.state & Up) != 0;
        pView->m_session.m_bDownloading = (c.state & Down) != 0;
        pView->m_session.m_bLinked = (c.state & Linked) != 0;
        if (c.state & Blocks) {
            if (pView->m_program.m_blockList.m_blocks.empty())
                pView->m_program.m_blockList.m_blocks.push_back(pBlock);
        } else if (!pView->m_program.m_blockList.m_blocks.empty()) {
            pView->m_program.m_blockList.m_blocks.clear();
        }
        pView->m_editor.m_selBlocks.clear();
        if (c.state & Selected)
            pView->m_editor.m_selBlocks.push_back(0);
        pView->m_editor.m_nPaletteShown = (c.state & AllPalettes) ? 1 : 0;
        pView->m_editor.m_nCurTool = (c.state & Tool4) ? 4 : 0;
        if (c.state & NoHs)
            pool->Group(OperandKind::HsInput).m_used.clear();
        else
            pool->Group(OperandKind::HsInput) = hsGroup;
        const auto ui = Update(c.id);
        EXPECT_EQ(ui.m_bEnabled != 0, c.enabled);
        if (c.checked != Any) {
            EXPECT_EQ(ui.m_nCheck, c.checked);
        }
    }
    pool->Group(OperandKind::HsInput) = hsGroup;
    pView->m_editor.m_nCurTool = 0;
    if (pView->m_program.m_blockList.m_blocks.empty())
        pView->m_program.m_blockList.m_blocks.push_back(pBlock);
}

// The 1 kHz input tool arms placing with tool 4, like the other block tools.
TEST_F(ViewCommandRulesTest, TheOneKhzInputToolArmsPlacing) {
    Command(ID_TOOL_1KHZ_INPUT);
    EXPECT_EQ(pView->m_editor.m_nCurTool, 4);
    EXPECT_EQ(pView->m_editor.m_bPlacing, 1);
    EXPECT_EQ(Update(ID_TOOL_1KHZ_INPUT).m_nCheck, 1);
    EXPECT_EQ(Update(ID_TOOL_SELECT).m_nCheck, 0);
    // A click on the sheet places HS-I01.
    const HWND hView = pView->GetSafeHwnd();
    const CPoint c = ClientOf(*pView, CPoint(200, 160));
    platform::test::Move(hView, c);
    platform::test::Click(hView, c);
    env.Pump();
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 1);
    EXPECT_EQ(pView->m_program.m_blockList.m_blocks[0]->m_nType, 4);
    EXPECT_EQ(pView->m_program.m_blockList.m_blocks[0]->m_strSymbol, CString("HS-I01"));
    Command(ID_TOOL_SELECT);
    EXPECT_EQ(pView->m_editor.m_nCurTool, 0);
    EXPECT_EQ(Update(ID_TOOL_SELECT).m_nCheck, 1);
}

// Symbol marks the project modified, even when the table is closed without a change.
TEST_F(ViewCommandRulesTest, SymbolMarksTheProjectModified) {
    pDoc->SetModifiedFlag(FALSE);
    Command(ID_EDIT_SYMBOL_TABLE);
    EXPECT_TRUE(pDoc->IsModified());
    ASSERT_TRUE(pView->m_symbolDlg.m_pDlg && pView->m_symbolDlg.m_pDlg->GetSafeHwnd());
    pView->m_symbolDlg.m_pDlg->DestroyWindow();
}

// Set ID confirmed: the data link blocks that take the project's station get it (station modulo 8, base
// station x 8 + 1) and the document is marked, unless the panel shows a block's pages without a block.
TEST_F(ViewCommandRulesTest, SetIdUpdatesTheDataLinkStationsByThePanelsScreen) {
    auto* pLink = dynamic_cast<CLink*>(AddBlock(BlockType::DataLink, "L01"));
    ASSERT_NE(pLink, nullptr);
    const struct {
        int level;
        int menu;
        bool withBlock;
        bool synced;
    } cases[] = {
        {1, 0, false, true},
        {2, 2, false, false}, // a block's pages without a block: the stations stay
        {2, 2, true, true},
        {2, 8, false, true}, // the set-up pages
    };
    int station = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " menu " << c.menu);
        pLink->m_nParam[0] = 0; // takes the project's station
        pLink->m_nParam[5] = pLink->m_nParam[3] = -1;
        pView->m_panel.m_nPanelLevel = c.level;
        pView->m_panel.m_nPanelMenu = c.menu;
        pView->m_panel.m_pPanelBlock = c.withBlock ? pLink : nullptr;
        pDoc->SetModifiedFlag(FALSE);
        ++station;
        env.Respond().Expect(CSetIdDlg::IDD, [station](DialogDriver& d) {
            CString text;
            text.Format("%d", station);
            d.SetText(CSetIdDlg::kStationEdit, text);
            d.Ok();
        });
        Command(ID_ONLINE_SET_ID);
        EXPECT_EQ(pDoc->m_nStationId, station);
        EXPECT_TRUE(pDoc->IsModified());
        EXPECT_EQ(pLink->m_nParam[5], c.synced ? station % 8 : -1);
        EXPECT_EQ(pLink->m_nParam[3], c.synced ? station % 8 * 8 + 1 : -1);
    }
    pView->m_panel.m_nPanelLevel = 1;
    pView->m_panel.m_nPanelMenu = 0;
    pView->m_panel.m_pPanelBlock = nullptr;
}

} // namespace
} // namespace fbd::test
