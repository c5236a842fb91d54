// The editor's command table against the rules it replaced (a dispatch switch and a second, enabling switch
// that had to agree): in the states that matter (editing, simulating, monitoring, keypad editing; nothing
// selected or a selection; an empty or filled clipboard; with and without undo steps) every command's enabled
// and checked state is the old rule's, a greyed command does not run unless it always did, and an id without
// a row is nobody's.
#include "EditorTestSupport.h"

#include "fbd/app/Globals.h"

#include <cstring>
#include <map>
#include <set>

using namespace fbd;
using fbd::test::TestEditor;

namespace {

// The enabling switch the table replaced, as it stood.
BOOL OldRule(const CSheetEditor& e, UINT nCmd, BOOL* pCheck, BOOL* pHandled) {
    *pHandled = TRUE;
    *pCheck = FALSE;
    switch (nCmd) {
        case ID_EDIT_UNDO:
            return e.CanUndo();
        case ID_EDIT_REDO:
            return e.CanRedo();
        case ID_EDIT_CUT:
        case ID_EDIT_COPY:
        case ID_EDIT_DELETE_KEY:
            return e.CanCutCopyDelete();
        case ID_EDIT_DELETE:
            return e.m_bHasSelection && !e.m_bMonitoring && !e.m_bSimulation;
        case ID_EDIT_PASTE:
            return e.CanPaste();
        case ID_EDIT_PASTE_HERE:
            return e.CanPasteVariant();
        case ID_EDIT_SELECT_ALL:
            return !e.EditingBlocked();
        case ID_EDIT_DELETE_ALL_COMMENTS:
            return e.CanDeleteAllComments();
        case ID_ALIGN_AUTO:
            return e.CanAutoAlign();
        case ID_ALIGN_UP:
        case ID_ALIGN_DOWN:
        case ID_ALIGN_LEFT:
        case ID_ALIGN_RIGHT:
            return e.CanAlign();
        case ID_VIEW_ZOOM_BACK:
            return !e.m_bKeyPad;
        case ID_VIEW_ZOOM_OUT:
            return e.CanZoomOut();
        case ID_VIEW_ZOOM_IN:
            return e.CanZoomIn();
        case ID_PALETTE_ALL:
            *pCheck = e.m_nPaletteShown == 1;
            return TRUE;
        case ID_SELECT_MODEL:
        case ID_OPTION_PANEL_MENU:
            // No rule of the editor's: the view greyed or offered them (Select Model by its own rule, the
            // option word as a command the editor takes). The table says "always enabled"; the view's rule
            // still wins.
            *pHandled = TRUE;
            return TRUE;
        default:
            break;
    }
    if (FindToolRow(nCmd) != nullptr)
        return e.IsToolEnabled(nCmd, pCheck);
    *pHandled = FALSE;
    return FALSE;
}

// The commands the old dispatch ran whatever their state said.
const std::set<UINT> kRanAlways = {ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_IN, ID_SELECT_MODEL, ID_OPTION_PANEL_MENU,
                                   ID_PALETTE_ALL};

class EditorCommands : public testing::Test {
protected:
    void SetUp() override {
        fbd::test::TestClipboard().Clear();
        std::memset(fbd::test::TestClipboard().m_userGlyphs, 0, sizeof fbd::test::TestClipboard().m_userGlyphs);
    }
    void TearDown() override { fbd::test::TestClipboard().Clear(); }

    // Every command of the FBD list: the editor's, the other targets' and the ones nobody has built.
    static std::vector<UINT> AllCommandIds() {
        std::vector<UINT> ids;
        for (const auto& n : kCommandIdNames)
            ids.push_back(n.nID);
        ids.push_back(33199); // no command, in the view's first band
        return ids;
    }
};

TEST_F(EditorCommands, TheTableKeepsTheOldRulesInEveryStateThatMatters) {
    int compared = 0;
    for (int selection = 0; selection < 2; ++selection)
        for (int clip = 0; clip < 2; ++clip)
            for (int undo = 0; undo < 2; ++undo)
                for (int mode = 0; mode < 8; ++mode)
                    for (int palette = 0; palette < 2; ++palette) {
                        fbd::test::TestClipboard().Clear();
                        TestEditor e;
                        fbd::test::DrawSmallProgram(e);
                        CommentRecord note;
                        note.m_strText = "note";
                        e.m_commentTable.Add(note);
                        if (!undo)
                            e.ResetUndoHistory();
                        if (clip) {
                            e.OnEditSelectAll();
                            e.OnEditCopy();
                        }
                        e.ClearEditMarks();
                        if (selection)
                            e.OnEditSelectAll();
                        e.m_bSimulation = (mode & 1) != 0;
                        e.m_bMonitoring = (mode & 2) != 0;
                        e.m_bKeyPad = (mode & 4) != 0;
                        e.m_nPaletteShown = palette;
                        e.m_nCurTool = palette ? 24 : kToolSelect; // the And tool armed: its check mark
                        for (UINT id : AllCommandIds()) {
                            SCOPED_TRACE(testing::Message() << "command " << id << " selection " << selection
                                                            << " clipboard " << clip << " undo " << undo
                                                            << " mode " << mode << " palette " << palette);
                            BOOL oldCheck = FALSE, oldHandled = FALSE;
                            const BOOL oldEnabled = OldRule(e, id, &oldCheck, &oldHandled);
                            BOOL check = TRUE, handled = TRUE;
                            const BOOL enabled = e.IsEditorCommandEnabled(id, &check, &handled);
                            EXPECT_EQ(handled != 0, oldHandled != 0);
                            EXPECT_EQ(enabled != 0, oldEnabled != 0);
                            EXPECT_EQ(check != 0, oldCheck != 0);
                            ++compared;
                        }
                    }
    EXPECT_GT(compared, 64 * 100);
}

// A state where every guarded command is greyed; each then leaves the diagram alone, while the commands the
// old dispatch ran regardless still run.
TEST_F(EditorCommands, AGreyedCommandRunsOnlyWhereItAlwaysDid) {
    for (const auto& row : fbd::EditorCommands()) {
        const UINT id = row.pfnTakes ? ID_TOOL_AND : row.nID;
        const bool tool = FindToolRow(id) != nullptr;
        const bool hasRule = row.pfnEnabled || row.pfnIdEnabled || row.pfnEnabledFn;
        EXPECT_EQ(row.bRunsAlways || !hasRule, tool || kRanAlways.count(id) != 0) << id;
    }
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    e.OnEditCopy();
    e.m_bSimulation = 1; // greys the editing commands
    const std::string before = fbd::test::DumpDiagram(e);
    for (UINT id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_DELETE, ID_EDIT_DELETE_KEY, ID_EDIT_PASTE,
                    ID_EDIT_SELECT_ALL, ID_EDIT_DELETE_ALL_COMMENTS, ID_ALIGN_AUTO, ID_ALIGN_UP}) {
        EXPECT_FALSE(e.IsEditorCommandEnabled(id)) << id;
        EXPECT_TRUE(e.OnEditorCommand(id)) << id << ": the editor's command, taken though greyed";
        EXPECT_EQ(fbd::test::DumpDiagram(e), before) << id;
    }
    // A block tool greyed by the block limit still arms when sent directly (the palettes do that).
    e.m_bSimulation = 0;
    e.maxBlocks = 1;
    ASSERT_FALSE(e.IsEditorCommandEnabled(ID_TOOL_AND));
    EXPECT_TRUE(e.OnEditorCommand(ID_TOOL_AND));
    EXPECT_EQ(e.m_nCurTool, 24);
}

// An id without a row is not the editor's: not handled, disabled, and running it takes nothing.
TEST_F(EditorCommands, AnIdWithoutARowIsNobodysCommand) {
    TestEditor e;
    for (UINT id : {ID_EDIT_PROPERTIES, ID_VIEW_MONITOR, (UINT)33199}) {
        BOOL handled = TRUE, check = TRUE;
        EXPECT_FALSE(e.IsEditorCommandEnabled(id, &check, &handled)) << id;
        EXPECT_FALSE(handled) << id;
        EXPECT_FALSE(check) << id;
        EXPECT_FALSE(e.OnEditorCommand(id)) << id;
        EXPECT_EQ(fbd::EditorCommands().Find(id), nullptr) << id;
    }
}

// Every command of the list has exactly one name and no two names share an id: the list the menus, keys and
// toolbars of the FBD library are packed from is the one the code names its commands by.
TEST_F(EditorCommands, EachCommandIdHasOneName) {
    std::map<UINT, std::string> names;
    std::set<std::string> seen;
    for (const auto& n : kCommandIdNames) {
        EXPECT_TRUE(seen.insert(n.pszName).second) << n.pszName << " named twice";
        auto [it, fresh] = names.emplace(n.nID, n.pszName);
        EXPECT_TRUE(fresh) << n.nID << " is both " << it->second << " and " << n.pszName;
    }
    EXPECT_EQ(names.at(ID_EDIT_UNDO), "ID_EDIT_UNDO");
    EXPECT_EQ(names.at(32888), "ID_TOOL_AND");
}

} // namespace
