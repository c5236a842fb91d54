// The hover button: it becomes owner-drawn but keeps the dialog manager's default-button behaviour, tracks
// the mouse only in hover mode, moves a push button's caption when pressed (not a check box's), and hands
// the focus on when it is disabled.
#include "DialogTestSupport.h"

#include "common/dialogs/HoverButton.h"

#include "platform/testing/Input.h"

using platform::test::MakeControl;

namespace {

constexpr UINT kHoverHostDlg = 9100;
constexpr int kPush = 1001, kCheck = 1002;

class CHoverHost : public CDialog {
public:
    CHoverHost() : CDialog(kHoverHostDlg) {}
    CHoverButton m_ok, m_push, m_check;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDOK, m_ok);
        DDX_Control(pDX, kPush, m_push);
        DDX_Control(pDX, kCheck, m_check);
    }
};

class HoverButtonTest : public DialogTest {
protected:
    platform::test::TestResources res{env.Folder()};
    CHoverHost host;

    void SetUp() override {
        DialogTest::SetUp();
        platform::DialogTemplate t;
        t.caption = "Host";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.cx = 300;
        t.cy = 120;
        t.controls = {
            MakeControl("Button", IDOK, "OK", 10, 80, 75, 23, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
            MakeControl("Button", kPush, "A caption that is longer than its button", 100, 80, 75, 30,
                        BS_PUSHBUTTON | WS_TABSTOP),
            MakeControl("Button", kCheck, "Check", 200, 80, 75, 23, BS_AUTOCHECKBOX | WS_TABSTOP),
        };
        res.Dialog(kHoverHostDlg, t);
        ASSERT_TRUE(res.Install());
        AfxSetResourceHandle(m_hLibrary);
        ASSERT_TRUE(host.Create(kHoverHostDlg));
        host.ShowWindow(SW_SHOW);
        env.Pump();
    }
    void TearDown() override {
        host.DestroyWindow();
        env.Pump();
        DialogTest::TearDown();
    }

    // The bounding box of the caption's dark pixels of one drawing, inside the frame.
    CRect CaptionBox(CHoverButton& button, UINT state) {
        CRect rc;
        button.GetClientRect(&rc);
        CClientDC screen(&button);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
        CBitmap* pOld = dc.SelectObject(&bitmap);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.hwndItem = button.GetSafeHwnd();
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = rc;
        dis.itemState = state;
        button.DrawItem(&dis);
        CRect box(1000, 1000, -1, -1);
        for (int y = 3; y < rc.Height() - 3; ++y)
            for (int x = 3; x < rc.Width() - 3; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                if (GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60) {
                    box.left = std::min(box.left, (LONG)x);
                    box.top = std::min(box.top, (LONG)y);
                    box.right = std::max(box.right, (LONG)x);
                    box.bottom = std::max(box.bottom, (LONG)y);
                }
            }
        dc.SelectObject(pOld);
        return box;
    }
};

} // namespace

TEST_F(HoverButtonTest, OwnerDrawnButKeepsTheDefaultButtonRole) {
    for (CHoverButton* b : {&host.m_ok, &host.m_push, &host.m_check})
        EXPECT_EQ(b->GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
    EXPECT_EQ(host.m_ok.m_bDefault, 1);
    EXPECT_EQ(host.m_check.m_bCheckBox, 1);
    EXPECT_EQ(host.m_push.m_bCheckBox, 0);
    EXPECT_TRUE(host.m_ok.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(host.m_push.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
    // The dialog manager moves the default away and back: the button stays owner-drawn throughout.
    host.m_ok.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(host.m_ok.m_bDefault, 0);
    EXPECT_EQ(host.m_ok.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
    EXPECT_TRUE(host.m_ok.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
    host.m_ok.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(host.m_ok.m_bDefault, 1);
    EXPECT_EQ(host.m_ok.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
}

TEST_F(HoverButtonTest, TracksTheMouseOnlyInHoverMode) {
    CRect rc;
    host.m_push.GetWindowRect(&rc);
    host.ScreenToClient(&rc);
    platform::test::Move(host.GetSafeHwnd(), rc.CenterPoint());
    EXPECT_EQ(host.m_push.m_bMouseOver, 1);
    platform::test::Move(host.GetSafeHwnd(), CPoint(5, 5));
    EXPECT_EQ(host.m_push.m_bMouseOver, 0);

    // Losing the focus ends the hover look too: the cursor stays on the button while Tab moves the focus on.
    host.m_push.SetFocus();
    platform::test::Move(host.GetSafeHwnd(), rc.CenterPoint() + CPoint(1, 0));
    ASSERT_EQ(host.m_push.m_bMouseOver, 1);
    platform::test::PressKey(VK_TAB);
    EXPECT_NE(CWnd::GetFocus(), &host.m_push);
    EXPECT_EQ(host.m_push.m_bMouseOver, 0);

    host.m_push.SetHoverMode(0, 1);
    platform::test::Move(host.GetSafeHwnd(), rc.CenterPoint());
    EXPECT_EQ(host.m_push.m_bMouseOver, 0);
}

TEST_F(HoverButtonTest, APressedPushButtonMovesItsCaptionACheckBoxDoesNot) {
    const CRect up = CaptionBox(host.m_push, 0);
    const CRect down = CaptionBox(host.m_push, ODS_SELECTED);
    ASSERT_LT(up.left, up.right) << "the caption is drawn";
    EXPECT_EQ(down.TopLeft(), up.TopLeft() + CPoint(1, 1));
    EXPECT_GT(up.Height(), 14) << "the long caption wraps onto a second line";
    const CRect checkUp = CaptionBox(host.m_check, 0);
    const CRect checkDown = CaptionBox(host.m_check, ODS_SELECTED);
    EXPECT_EQ(checkDown.TopLeft(), checkUp.TopLeft());
}

TEST_F(HoverButtonTest, DisablingTheFocusedButtonHandsTheFocusOn) {
    host.m_push.SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), &host.m_push);
    host.m_push.EnableWindow(FALSE);
    EXPECT_EQ(CWnd::GetFocus(), &host.m_check);
}
