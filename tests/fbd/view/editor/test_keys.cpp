// Keys: the program's accelerator table (from the FBD resource library) turns key presses into the editing
// commands, which edit the diagram drawn with the mouse.
#include "EditorTestSupport.h"

#include "fbd/app/Globals.h"

#include "platform/os/Resource.h"

using namespace fbd;
using fbd::test::TestEditor;

namespace {

// The command of a key with its modifiers in accelerator table 128, 0 when the table has none.
UINT CommandOfKey(UINT vk, bool ctrl, bool shift) {
    const auto table = platform::LoadAcceleratorTable(128);
    if (!table)
        return 0;
    for (const platform::AcceleratorEntry& a : table->entries) {
        const bool c = (a.flags & platform::kAccelControl) != 0, s = (a.flags & platform::kAccelShift) != 0;
        if ((a.flags & platform::kAccelVirtKey) && a.key == vk && c == ctrl && s == shift)
            return a.command;
    }
    return 0;
}

// A key press as the main frame's accelerator translation delivers it to the view.
void PressKey(TestEditor& e, UINT vk, bool ctrl = false, bool shift = false) {
    const UINT cmd = CommandOfKey(vk, ctrl, shift);
    ASSERT_NE(cmd, 0u) << "no accelerator for key " << vk;
    if (e.IsEditorCommandEnabled(cmd))
        e.OnEditorCommand(cmd);
}

} // namespace

TEST(Keys, EditingByKeyboard) {
    ASSERT_TRUE(fbd::test::UseFbdResources());
    fbd::test::TestClipboard().Clear();
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    const std::string drawn = fbd::test::DumpDiagram(e);
    PressKey(e, 'A', true);
    EXPECT_EQ(e.m_nSelBlocks, 5);
    EXPECT_EQ(e.m_nSelLinks, 4);
    PressKey(e, 'C', true);
    PressKey(e, VK_DELETE);
    EXPECT_EQ(e.m_blockList.Size(), 0);
    EXPECT_EQ(e.doc.m_pOperandPool->FreeCount(OperandKind::Input), 12);
    PressKey(e, 'Z', true);
    EXPECT_EQ(fbd::test::DumpDiagram(e), drawn);
    PressKey(e, 'Y', true);
    EXPECT_EQ(e.m_blockList.Size(), 0);
    PressKey(e, 'Z', true);
    PressKey(e, 'V', true);
    EXPECT_EQ(e.m_blockList.Size(), 10);
    EXPECT_NE(e.FindBlock("I03"), nullptr);
    EXPECT_NE(e.FindBlock("B004"), nullptr);
    EXPECT_EQ(e.m_nSelBlocks, 5) << "what was pasted is selected";
    EXPECT_EQ(e.CheckProgramComplete(), 1);
    EXPECT_TRUE(e.Consistent());
    PressKey(e, 'X', true);
    EXPECT_EQ(e.m_blockList.Size(), 5);
    PressKey(e, VK_DELETE, false, true); // Shift+Delete cuts; nothing is selected now
    EXPECT_EQ(e.m_blockList.Size(), 5);
    const float zoom = e.m_fZoom;
    PressKey(e, VK_PRIOR);
    EXPECT_FLOAT_EQ(e.m_fZoom, zoom * 1.25f);
    PressKey(e, VK_NEXT);
    EXPECT_FLOAT_EQ(e.m_fZoom, zoom);
    fbd::test::TestClipboard().Clear();
}
