// Quarn Edit's window: the frame sized to bitmap 138, the buttons on their panels, the frame a picture button
// draws for each thing the mouse does, and the pictures of the launcher plain, with a button hot and with one
// pressed (artefacts in build*/artefacts/launcher/).
#include "LauncherSession.h"

#include "launcher/app/LauncherLayout.h"

#include "platform/testing/Snapshot.h"
#include "platform/testing/SurfaceCompare.h"

namespace launcher::test {
namespace {

using platform::test::Move;
using platform::test::Press;
using platform::test::Release;

const std::string kArtefacts = std::string(QUARN_ARTEFACT_DIR) + "/launcher";

CSize Picture138() {
    CSize size;
    HBITMAP hBitmap = ::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDB_PICTURE));
    EXPECT_NE(hBitmap, nullptr);
    BITMAP bm{};
    ::GetObject(hBitmap, sizeof bm, &bm);
    ::DeleteObject(hBitmap);
    return CSize(bm.bmWidth, bm.bmHeight);
}

TEST_F(LauncherTest, TheFrameFollowsThePictureAndTheButtonsSitOnTheirPanels) {
    ASSERT_TRUE(Start());
    const CSize picture = Picture138();
    EXPECT_EQ(picture, CSize(kPictureWidth, kPictureHeight));
    CString strTitle;
    Frame()->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, CString("Zeph Client"));
    EXPECT_EQ(Frame()->GetStyle() & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX), 0u);
    auto checkSize = [&] {
        CRect rcFrame, rcView;
        Frame()->GetWindowRect(&rcFrame);
        View()->GetWindowRect(&rcView);
        EXPECT_EQ(rcFrame.Width(), picture.cx);
        EXPECT_EQ(rcFrame.bottom, rcView.top + picture.cy);
        for (const PictureButton& b : kPictureButtons) {
            CRect rc;
            ::GetWindowRect(ButtonWnd(b.id), &rc);
            View()->ScreenToClient(&rc);
            EXPECT_EQ(rc, CRect(b.left, b.top, b.right, b.bottom)) << b.id;
        }
    };
    checkSize();
    // A file opened through the framework runs the initial update again: the same size, the same buttons.
    const std::string other = Project("notes.txt");
    CHoverBitmapButton* pFirst = View()->Button(140);
    ASSERT_NE(app->OpenDocumentFile(other.c_str()), nullptr);
    env.Pump();
    checkSize();
    EXPECT_EQ(View()->Button(140), pFirst);
}

// What the button shows at its top-left and bottom-right corners tells its frame.
ButtonFrame FrameSeen(HWND hButton) {
    const platform::Surface shot = platform::test::Snapshot(hButton);
    const COLORREF topLeft = shot.GetColor(0, 0);
    const COLORREF bottomRight = shot.GetColor(shot.Width() - 1, shot.Height() - 1);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_BTNSHADOW);
    if (topLeft == light && bottomRight == dark)
        return ButtonFrame::Raised;
    if (topLeft == dark && bottomRight == light)
        return ButtonFrame::Sunken;
    return ButtonFrame::None;
}

TEST_F(LauncherTest, TheMouseGivesEachButtonItsFrame) {
    ASSERT_TRUE(Start());
    // Button 141 (new FBD); the stand-in it starts on a click ends at once.
    const PictureButton& b = kPictureButtons[1];
    HWND hButton = ButtonWnd(b.id);
    HWND hView = View()->GetSafeHwnd();
    const POINT inside{(b.right - b.left) / 2, (b.bottom - b.top) / 2};
    const POINT outside{-20, -20}; // on the view, above the button
    struct Step {
        const char* name;
        std::function<void()> act;
        ButtonFrame frame;
    };
    const Step steps[] = {
        {"move in", [&] { Move(hButton, inside); }, ButtonFrame::Raised},
        {"move within",
         [&] {
             Move(hButton, POINT{inside.x + 3, inside.y});
         },
         ButtonFrame::Raised},
        {"press", [&] { Press(hButton, inside); }, ButtonFrame::Sunken},
        {"drag off", [&] { Move(hButton, outside); }, ButtonFrame::None},
        {"drag back", [&] { Move(hButton, inside); }, ButtonFrame::Sunken},
        // A click: the editor runs and ends, and the button is plain when the window comes back.
        {"release", [&] { Release(hButton, inside); }, ButtonFrame::None},
        {"move in again", [&] { Move(hButton, inside); }, ButtonFrame::Raised},
        {"leave",
         [&] {
             Move(hView, POINT{5, 5});
         },
         ButtonFrame::None},
        {"move in once more", [&] { Move(hButton, inside); }, ButtonFrame::Raised},
        {"press and drag off",
         [&] {
             Press(hButton, inside);
             Move(hButton, outside);
         },
         ButtonFrame::None},
        {"release off", [&] { Release(hButton, outside); }, ButtonFrame::None},
        // The second press of a quick double click counts as a press, and its release clicks.
        {"double click's second press",
         [&] {
             Move(hButton, inside);
             ::SendMessage(hButton, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
         },
         ButtonFrame::Sunken},
        {"release after it", [&] { Release(hButton, inside); }, ButtonFrame::None},
        // A real double click: the first click's editor hides the window, and the second press, which comes
        // while the launcher waits for that editor, starts nothing.
        {"double click",
         [&] {
             Move(hButton, inside);
             platform::test::DoubleClick(hButton, inside);
         },
         ButtonFrame::None},
    };
    std::vector<size_t> startsAfter;
    CHoverBitmapButton* pButton = View()->Button(b.id);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        env.Pump();
        EXPECT_EQ(pButton->m_lastFrame, s.frame);
        EXPECT_EQ(FrameSeen(hButton), s.frame);
        startsAfter.push_back(Starts().size());
    }
    // Editors started: the first release, the release after the second press, one for the double click.
    EXPECT_EQ(Starts(), std::vector<std::string>(3, "QuarnFBD"));
    EXPECT_EQ(startsAfter.back() - startsAfter[startsAfter.size() - 2], 1u);
    EXPECT_EQ(Record("QuarnFBD"), kNewRecord);
}

TEST(ButtonFrames, StateAndSelectionGiveTheFrame) {
    struct Case {
        int state;
        bool selected;
        ButtonFrame frame;
    };
    const Case cases[] = {{1, false, ButtonFrame::None},   {1, true, ButtonFrame::None},
                          {2, false, ButtonFrame::Raised}, {2, true, ButtonFrame::Raised},
                          {3, true, ButtonFrame::Sunken},  {3, false, ButtonFrame::None}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameForState(c.state, c.selected), c.frame) << c.state << " " << c.selected;
}

TEST_F(LauncherTest, PicturesOfTheLauncherPlainHotAndPressed) {
    ASSERT_TRUE(Start());
    HWND hFrame = Frame()->GetSafeHwnd();
    const PictureButton& b = kPictureButtons[0];
    HWND hButton = ButtonWnd(b.id);
    const POINT inside{(b.right - b.left) / 2, (b.bottom - b.top) / 2};
    Move(View()->GetSafeHwnd(), POINT{5, 5});
    const platform::Surface plain = platform::test::Snapshot(hFrame);
    EXPECT_TRUE(platform::SaveArtefact(plain, kArtefacts, "launcher-plain"));
    Move(hButton, inside);
    const platform::Surface hot = platform::test::Snapshot(hFrame);
    EXPECT_TRUE(platform::SaveArtefact(hot, kArtefacts, "launcher-hot"));
    Press(hButton, inside);
    const platform::Surface pressed = platform::test::Snapshot(hFrame);
    EXPECT_TRUE(platform::SaveArtefact(pressed, kArtefacts, "launcher-pressed"));
    // Drag off before releasing: no editor starts.
    Move(View()->GetSafeHwnd(), POINT{5, 5});
    Release(View()->GetSafeHwnd(), POINT{5, 5});
    EXPECT_FALSE(platform::CompareSurfaces(plain, hot, 0).Matches());
    EXPECT_FALSE(platform::CompareSurfaces(hot, pressed, 0).Matches());
    EXPECT_FALSE(Record("QuarnLAD"));
}

} // namespace
} // namespace launcher::test
