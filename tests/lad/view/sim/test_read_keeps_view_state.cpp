// Online > Read on QuarnLAD's real view replaces the program, and leaves what the view keeps beside it: the
// line clipboard and the display options.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "platform/testing/Input.h"

#include <string>

namespace lad::test {
namespace {

// Lines copied before the Read stay on the line clipboard and paste into the program read, and a display option
// switched off stays off. Line 0 (I01 driving Q01) copied, View > Operand Rows off, Online > Read: the option's
// item is still unchecked, Paste is offered, and it puts the copied line in at the selected cell's line 0 with
// the line read there one line down.
TEST_F(LadOnlineViewTest, AReadKeepsTheLineClipboardAndTheDisplayOptions) {
    Linked();
    platform::test::Move(view->GetSafeHwnd(), CellClient(0, 0));
    Command(ID_LINES_MARK_START);
    Command(ID_LINES_COPY);
    ASSERT_TRUE(Enabled(ID_LINES_PASTE));
    ASSERT_EQ(UpdateState(ID_VIEW_OPERAND_ROWS).second, 1);
    Command(ID_VIEW_OPERAND_ROWS);
    ASSERT_EQ(UpdateState(ID_VIEW_OPERAND_ROWS).second, 0);
    Read();
    EXPECT_EQ(UpdateState(ID_VIEW_OPERAND_ROWS).second, 0) << "the option stays off";
    ASSERT_TRUE(Enabled(ID_LINES_PASTE)) << "the clipboard still holds the line";
    const CLadProgram& p = view->m_program;
    const std::string lineRead(p.m_cells + p.CellOffset(0, 0), (size_t)p.m_nLineBytes);
    Command(ID_LINES_PASTE);
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(0, 0), 3), "I01");
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(0, 3) + 1, 3), "Q01");
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(1, 0), (size_t)p.m_nLineBytes), lineRead);
}

} // namespace
} // namespace lad::test
