// Drawing a small program on the real view of a running QuarnFBD: File New, then the tool commands as the
// menu sends them and mouse clicks injected into the view's window, as a person draws; the tables and the
// completeness check show that the view's messages reach the sheet editor.
#include "ShellTestSupport.h"

#include "fbd/view/editor/EditorIds.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

namespace fbd::test {
namespace {

// The client point of the view whose sheet point is s (the editor's own mapping, searched near its inverse
// so rounding at any zoom lands on the pixel itself).
CPoint ClientOf(const CLorvoPCView& v, CPoint s) {
    const SheetViewport vp = v.GetViewport();
    int offX, offY;
    v.CenteringOffsets(offX, offY);
    const CPoint guess((int)((float)s.x * v.m_fZoom) + offX - vp.scroll.x,
                       (int)((float)s.y * v.m_fZoom) + offY - vp.scroll.y);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (v.SheetPointOf(CPoint(guess.x + dx, guess.y + dy)) == s)
                return CPoint(guess.x + dx, guess.y + dy);
    return guess;
}

} // namespace

TEST_F(ShellTest, ClicksOnTheViewDrawAProgram) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    EXPECT_FALSE(pView->CanUndo()) << "a new project starts the undo history";

    auto place = [&](UINT nTool, CPoint s) {
        Command(nTool);
        const CPoint c = ClientOf(*pView, s);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
    };
    place(32878, {120, 120});         // input I01
    place(32878, {120, 320});         // input I02
    place(32888, {370, 120});         // AND B001
    place(kCmdToolTimer, {620, 120}); // timer B002
    place(32880, {870, 120});         // output Q01
    ASSERT_EQ(pView->m_blockList.Size(), 5);
    const char* symbols[] = {"I01", "I02", "B001", "B002", "Q01"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(pView->BlockAt(i)->m_strSymbol, symbols[i]);

    // Connect: from an output pin (kind 1) to an input pin (kind 0), clicking on each pin.
    struct Wire {
        const char *from, *fromNo, *to, *toNo;
    } wires[] = {{"I01", "0", "B001", "1"},
                 {"I02", "0", "B001", "2"},
                 {"B001", "0", "B002", "1"},
                 {"B002", "0", "Q01", "1"}};
    Command(kCmdToolConnect);
    for (const Wire& w : wires) {
        const int a = pView->FindPinIndex(w.from, w.fromNo, 1);
        const int b = pView->FindPinIndex(w.to, w.toNo, 0);
        ASSERT_GE(a, 0) << w.from;
        ASSERT_GE(b, 0) << w.to;
        const CPoint ca = ClientOf(*pView, pView->PinAt(a).m_ptPin);
        const CPoint cb = ClientOf(*pView, pView->PinAt(b).m_ptPin);
        platform::test::Move(hView, ca);
        platform::test::Click(hView, ca);
        platform::test::Move(hView, cb);
        platform::test::Click(hView, cb);
    }
    Command(kCmdSelectTool);

    ASSERT_EQ(pView->m_linkTable.Size(), 4);
    for (int i = 0; i < 4; ++i) {
        const LinkRecord& l = pView->LinkAt(i);
        EXPECT_STREQ(l.m_strFrom, wires[i].from) << i;
        EXPECT_STREQ(l.m_strTo, wires[i].to) << i;
        const int a = pView->FindPinIndex(wires[i].from, wires[i].fromNo, 1);
        const int b = pView->FindPinIndex(wires[i].to, wires[i].toNo, 0);
        EXPECT_EQ(l.m_nFromId, pView->PinAt(a).m_nPinId) << i;
        EXPECT_EQ(l.m_nToId, pView->PinAt(b).m_nPinId) << i;
        // The destination pin names its source; the source counts its link.
        EXPECT_STREQ(pView->PinAt(b).m_strConnection, wires[i].from) << i;
        EXPECT_EQ(pView->PinAt(b).m_nSourceId, pView->PinAt(a).m_nPinId) << i;
        EXPECT_EQ(pView->PinAt(a).m_nLinkCount, 1) << i;
    }
    ASSERT_EQ(pView->m_pinTable.Size(), 12);
    EXPECT_EQ(pView->CheckProgramComplete(), 1);
    EXPECT_TRUE(pView->GetDocument()->IsModified());
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/fbd-view-drawn-program.png");

    // Undo through the menu command takes back the last link; Redo puts it back.
    Command(kCmdEditUndo);
    EXPECT_EQ(pView->m_linkTable.Size(), 3);
    Command(kCmdEditRedo);
    EXPECT_EQ(pView->m_linkTable.Size(), 4);
    // Keys reach the editor as the accelerator table's commands: Ctrl+Z undoes, Ctrl+Y redoes.
    platform::test::PressKey('Z', platform::test::kCtrl);
    EXPECT_EQ(pView->m_linkTable.Size(), 3);
    platform::test::PressKey('Y', platform::test::kCtrl);
    EXPECT_EQ(pView->m_linkTable.Size(), 4);
}

} // namespace fbd::test
