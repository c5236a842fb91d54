// Buttons, statics, combo boxes, list boxes, progress and scroll bars, tooltips and image lists, driven with
// injected input: which notifications a user's action sends and which calls made by code send none, and a
// snapshot of a dialog with one control of each kind (written as a PNG test artefact).
#include "ControlsTestSupport.h"

#include "platform/testing/Snapshot.h"
#include "platform/testing/TestResources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace controls_test;
using namespace platform::test;

// GetWindowText copies at most 255 characters plus the terminator into the zeroed buffer, so
// longer window text comes back cut short.
std::string WindowTextOfForTest(HWND h) {
    char buf[256] = {0};
    ::GetWindowText(h, buf, (int)sizeof buf);
    return buf;
}

// A window that paints itself red, for what shows through controls that paint no background.
class CRedPanel : public CWnd {
protected:
    // Returning TRUE marks the background as erased, so no default erase runs. Any pixel a child
    // control leaves unpainted then reads as pure red in a snapshot of the panel.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        CRect r;
        GetClientRect(&r);
        pDC->FillSolidRect(&r, RGB(255, 0, 0));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// Without this entry WM_ERASEBKGND would not reach OnEraseBkgnd and the panel would not paint red.
BEGIN_MESSAGE_MAP(CRedPanel, CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class ControlsTest : public ::testing::Test {
protected:
    // Declared before host, so the environment is built before the host window and outlives it:
    // members are destroyed in reverse order.
    UiEnvironment env;
    CHost host;
    // Each test starts with a visible, active host, and the messages queued by creating it have
    // already been handled.
    void SetUp() override {
        MakeHost(host);
        Pump();
    }
    // The host is destroyed only if it still has a handle. The popup menu hook is cleared so that
    // a hook one test sets does not reach the next.
    void TearDown() override {
        if (host.m_hWnd)
            host.DestroyWindow();
        platform::SetPopupMenuHook(nullptr);
    }
    // Creates a raw child window of the host by class name, with WS_CHILD | WS_VISIBLE always
    // added. The id is passed as the menu handle, which for a child window is its control id, so
    // host.Count can match it. For example, CRect(10, 10, 90, 35) gives x 10, y 10, width 80,
    // height 25. A failed creation is only EXPECTed, so the test goes on with a null handle, and
    // the class name appears in the failure message.
    HWND Make(const char* cls, const char* text, DWORD style, CRect r, int id) {
        HWND h = ::CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.Width(),
                                  r.Height(), host.m_hWnd, (HMENU)(UINT_PTR)id, nullptr, nullptr);
        EXPECT_NE(h, nullptr) << cls;
        Pump();
        return h;
    }
};

// ------------------------------------------------------------------------------------------------ buttons

TEST_F(ControlsTest, APushButtonClicksOnReleaseInsideOnSpaceAndNotWhenDisabled) {
    HWND b = Make("Button", "Go", BS_PUSHBUTTON | WS_TABSTOP, CRect(10, 10, 90, 35), 1);
    // The click at the centre is a press and a release inside the button, so it gives the first
    // BN_CLICKED for id 1.
    Click(b, Centre(b));
    EXPECT_EQ(host.Count(1, BN_CLICKED), 1);
    // Pressed, dragged off and released outside: no click; the button looked pressed only while over it.
    Press(b, Centre(b));
    EXPECT_TRUE(::SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    Move(b, POINT{200, 200});
    EXPECT_FALSE(::SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    Release(b, POINT{200, 200});
    EXPECT_EQ(host.Count(1, BN_CLICKED), 1);
    // Space below reaches the button only because the earlier press left the focus on it.
    EXPECT_EQ(::GetFocus(), b);
    PressKey(VK_SPACE);
    EXPECT_EQ(host.Count(1, BN_CLICKED), 2);
    ::EnableWindow(b, FALSE);
    // A disabled button takes no click, so the count stays at 2.
    Click(b, Centre(b));
    EXPECT_EQ(host.Count(1, BN_CLICKED), 2);
    // BM_CLICK is the program's own click.
    ::EnableWindow(b, TRUE);
    // FromHandle wraps the raw handle so CButton::Click can send BM_CLICK.
    CButton* pb = (CButton*)CWnd::FromHandle(b);
    pb->Click();
    // Unlike SetCheck, BM_CLICK still notifies, so the count goes from 2 to 3.
    EXPECT_EQ(host.Count(1, BN_CLICKED), 3);
}

TEST_F(ControlsTest, CheckBoxesToggleOnClickButNotWhenCodeSetsThem) {
    CButton check, three;
    ASSERT_TRUE(
        check.Create("Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 150, 30), &host, 2));
    ASSERT_TRUE(
        three.Create("Three", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(10, 40, 150, 60), &host, 3));
    // Setting the check from code sends no BN_CLICKED, which is why heard is still empty.
    check.SetCheck(BST_CHECKED);
    EXPECT_TRUE(host.heard.empty());
    Click(check.m_hWnd, Centre(check.m_hWnd));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(host.Count(2, BN_CLICKED), 1);
    std::vector<int> states;
    // The clock moves a second between clicks at the same point, so the clicks count as separate
    // single clicks. The three-state box then steps unchecked, checked, indeterminate and back to
    // unchecked.
    for (int i = 0; i < 3; ++i) {
        env.Time().Advance(1000);
        Click(three.m_hWnd, Centre(three.m_hWnd));
        states.push_back(three.GetCheck());
    }
    EXPECT_EQ(states, (std::vector<int>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
    // A plain check box takes no indeterminate state.
    check.SetCheck(BST_INDETERMINATE);
    // The indeterminate request on a two-state box reads back as checked.
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
}

TEST_F(ControlsTest, AutoRadioButtonsClearTheOthersOfTheirGroupOnly) {
    // WS_GROUP on a starts the group a, b, c. WS_GROUP on d starts a new group, so clicking c
    // clears a and b but leaves d checked.
    HWND a = Make("Button", "A", BS_AUTORADIOBUTTON | WS_GROUP, CRect(10, 10, 100, 28), 11);
    HWND b = Make("Button", "B", BS_AUTORADIOBUTTON, CRect(10, 30, 100, 48), 12);
    HWND c = Make("Button", "C", BS_AUTORADIOBUTTON, CRect(10, 50, 100, 68), 13);
    HWND d = Make("Button", "D", BS_AUTORADIOBUTTON | WS_GROUP, CRect(10, 80, 100, 98), 14);
    ::SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessage(d, BM_SETCHECK, BST_CHECKED, 0);
    Click(c, Centre(c));
    EXPECT_EQ(::SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(::SendMessage(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(::SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessage(d, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(host.Count(13, BN_CLICKED), 1);
    // DLGC_RADIOBUTTON in the dialog code is what marks the control as a radio button to whatever
    // asks it.
    EXPECT_EQ(::SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON, DLGC_RADIOBUTTON);
    // The window layer's radio helper agrees.
    EXPECT_EQ(host.GetCheckedRadioButton(11, 13), 13);
}

// Records every itemState it is asked to paint, so the test can read the last one. It fills red
// while ODS_SELECTED is set and blue otherwise, so a snapshot shows the pressed state too.
class COwnerButton : public CButton {
public:
    std::vector<UINT> states;
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        states.push_back(dis->itemState);
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255));
    }
};

TEST_F(ControlsTest, AnOwnerDrawnButtonPaintsThroughItsOwnDrawItemWithItsPressedState) {
    COwnerButton b;
    ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &host, 4));
    // The pump lets the first paint happen, so states holds at least the unpressed drawing.
    Pump();
    ASSERT_FALSE(b.states.empty());
    EXPECT_FALSE(b.states.back() & ODS_SELECTED);
    // WM_DRAWITEM went to the parent, whose default handling gave it back to the button.
    ASSERT_FALSE(host.drawItems.empty());
    EXPECT_EQ(host.drawItems.back().hwndItem, b.m_hWnd);
    // Cleared so the checks at the end see only the WM_DRAWITEM of the plain button created below.
    host.drawItems.clear();
    Press(b.m_hWnd, Centre(b.m_hWnd));
    EXPECT_TRUE(b.states.back() & ODS_SELECTED);
    EXPECT_TRUE(b.states.back() & ODS_FOCUS);
    // (25, 15) lies inside the 50 by 30 button, so while pressed it must read red from DrawItem.
    EXPECT_EQ(Snapshot(b.m_hWnd).GetColor(25, 15), RGB(255, 0, 0));
    Release(b.m_hWnd, Centre(b.m_hWnd));
    EXPECT_FALSE(b.states.back() & ODS_SELECTED);
    // The release happens inside the button, so exactly one BN_CLICKED follows.
    EXPECT_EQ(host.Count(4, BN_CLICKED), 1);
    // A plain owner-drawn window (not subclassed) asks its parent.
    HWND plain = Make("Button", "", BS_OWNERDRAW, CRect(70, 10, 100, 40), 5);
    (void)plain;
    EXPECT_FALSE(host.drawItems.empty());
    EXPECT_EQ(host.drawItems.back().CtlID, 5u);
    EXPECT_EQ(host.drawItems.back().CtlType, (UINT)ODT_BUTTON);
}

TEST_F(ControlsTest, ABitmapButtonShowsItsPicture) {
    // MakeBitmap builds an 8 by 8 all-green bitmap from the support header's DIB builder.
    HBITMAP bmp = MakeBitmap(8, 8, [](int, int) { return RGB(0, 128, 0); });
    HWND b = Make("Button", "", BS_PUSHBUTTON | BS_BITMAP, CRect(10, 10, 40, 40), 6);
    // BM_SETIMAGE returns the previous image, and the button had none, hence 0.
    EXPECT_EQ(::SendMessage(b, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bmp), 0);
    EXPECT_EQ((HBITMAP)::SendMessage(b, BM_GETIMAGE, IMAGE_BITMAP, 0), bmp);
    platform::Surface s = Snapshot(b);
    // (15, 15) is near the middle of the 30 by 30 button, where the 8 by 8 picture must show.
    EXPECT_EQ(s.GetColor(15, 15), RGB(0, 128, 0));
    ::DestroyWindow(b);
    // The button is destroyed first, so it no longer holds the bitmap when DeleteObject frees it.
    DeleteObject(bmp);
}

// ------------------------------------------------------------------------------------------------ statics

TEST_F(ControlsTest, StaticsNotifyOnlyWithSsNotifyAndOtherwiseLetClicksThrough) {
    // Without SS_NOTIFY the static is skipped by hit testing, so a point on it belongs to the
    // host. With SS_NOTIFY it takes the click and reports STN_CLICKED.
    HWND quiet = Make("Static", "quiet", SS_LEFT, CRect(10, 10, 100, 30), 20);
    HWND loud = Make("Static", "loud", SS_LEFT | SS_NOTIFY, CRect(10, 40, 100, 60), 21);
    // WindowFromPoint takes screen coordinates, so the lambda converts the static's client centre
    // before the lookup.
    EXPECT_EQ(::WindowFromPoint([&] {
                  POINT p = Centre(quiet);
                  ::ClientToScreen(quiet, &p);
                  return p;
              }()),
              host.m_hWnd);
    // Only the static with SS_NOTIFY reports the click; the quiet one sends nothing.
    Click(loud, Centre(loud));
    EXPECT_EQ(host.Count(21, STN_CLICKED), 1);
    EXPECT_EQ(host.Count(20, STN_CLICKED), 0);
}

TEST_F(ControlsTest, FrameStaticsAndGroupBoxesLetTheirParentShowThrough) {
    CRedPanel panel;
    // The three controls are children of the red panel, so their rectangles are panel client
    // coordinates. These are the same coordinates the panel snapshot is read in.
    ASSERT_TRUE(panel.Create(nullptr, "panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 24));
    CStatic frame, text;
    CButton group;
    ASSERT_TRUE(frame.Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, CRect(10, 10, 60, 60), &panel, 22));
    ASSERT_TRUE(text.Create("T", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(70, 10, 120, 60), &panel, 23));
    ASSERT_TRUE(
        group.Create("Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(130, 10, 250, 90), &panel, 25));
    Pump();
    platform::Surface s = Snapshot(panel.m_hWnd);
    EXPECT_EQ(s.GetColor(35, 35), RGB(255, 0, 0));      // inside the frame: the panel
    EXPECT_EQ(s.GetColor(10, 30), RGB(0, 0, 0));        // the frame itself
    EXPECT_EQ(s.GetColor(110, 50), RGB(192, 192, 192)); // a text static fills its background
    EXPECT_EQ(s.GetColor(190, 60), RGB(255, 0, 0));     // inside the group box: the panel
}

// ------------------------------------------------------------------------------------------------ combo
// boxes

class ComboTest : public ControlsTest {
protected:
    CComboBox combo;
    // The height of 100 given to Create covers the selection field and the dropped list together.
    // There is no CBS_SORT, so the items keep their order: alpha 0, beta 1, gamma 2, delta 3.
    // Clearing heard afterwards keeps creation and AddString traffic out of the counts.
    void MakeCombo(DWORD kind) {
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | kind,
                                 CRect(10, 10, 160, 110), &host, 30));
        for (const char* s : {"alpha", "beta", "gamma", "delta"})
            combo.AddString(s);
        Pump();
        host.heard.clear();
    }
    // Returns the centre of list row index in the combo's client coordinates. The dropped
    // rectangle is in screen coordinates, and 1 is added for the list's top border (test 233
    // expects height 4h + 2). With list.top 100 and h 16, row 2 gives y = 100 + 1 + 32 + 8 = 141
    // before conversion. The result can lie below the combo's own client area, because the list
    // hangs beneath it.
    POINT ItemPoint(int index) {
        RECT list;
        combo.GetDroppedControlRect(&list);
        int h = combo.GetItemHeight(0);
        POINT p{list.left + 10, list.top + 1 + h * index + h / 2};
        ::ScreenToClient(combo.m_hWnd, &p);
        return p;
    }
};

TEST_F(ComboTest, TheTemplateHeightIsTheSelectionFieldPlusTheDroppedList) {
    MakeCombo(CBS_DROPDOWNLIST);
    CRect r;
    combo.GetWindowRect(&r);
    // The field itself stays under 30 pixels although 100 were asked for; the rest is the list.
    EXPECT_LT(r.Height(), 30);
    RECT list;
    combo.GetDroppedControlRect(&list);
    EXPECT_EQ(list.top, r.bottom);
    // Four rows plus one border pixel at the top and one at the bottom, e.g. 4 × 16 + 2 = 66.
    EXPECT_EQ(list.bottom - list.top, 4 * combo.GetItemHeight(0) + 2);
}

TEST_F(ComboTest, SelChangeOnlyForTheUsersChoices) {
    MakeCombo(CBS_DROPDOWNLIST);
    combo.SetCurSel(1);
    // SelectString matches by prefix from the start, so "gam" picks gamma at index 2, again
    // without a notification.
    combo.SelectString(-1, "gam");
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_TRUE(host.heard.empty());
    combo.SetFocus();
    host.heard.clear();
    PressKey(VK_DOWN);
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(host.Codes(30), (std::vector<UINT>{CBN_SELCHANGE}));
    // At the end of the list another Down changes nothing and says nothing.
    PressKey(VK_DOWN);
    EXPECT_EQ(host.Count(30, CBN_SELCHANGE), 1);
    // A first letter chooses the next entry that starts with it.
    Type("a");
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(host.Count(30, CBN_SELCHANGE), 2);
    CString text;
    // In a drop-down list the combo's window text is the selected item's text.
    combo.GetWindowText(text);
    EXPECT_STREQ(text, "alpha");
}

TEST_F(ComboTest, ChoosingInTheOpenListNotifiesAndClosesIt) {
    MakeCombo(CBS_DROPDOWNLIST);
    Click(combo.m_hWnd, Centre(combo.m_hWnd));
    EXPECT_TRUE(combo.GetDroppedState());
    EXPECT_EQ(::GetFocus(), combo.m_hWnd); // the focus stays on the combo while its list is open
    EXPECT_EQ(host.Codes(30), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}));
    host.heard.clear();
    // The pointer first moves over row 2 so the open list tracks it, then the click there chooses
    // it.
    Move(combo.m_hWnd, ItemPoint(2));
    Click(combo.m_hWnd, ItemPoint(2));
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(host.Codes(30), (std::vector<UINT>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(::GetFocus(), combo.m_hWnd);
}

TEST_F(ComboTest, EscapeAndAClickElsewhereCloseTheListWithoutAChoice) {
    MakeCombo(CBS_DROPDOWNLIST);
    combo.SetCurSel(0);
    combo.SetFocus();
    // F4 opens the list of the combo that has the focus, which is why SetFocus comes first.
    PressKey(VK_F4);
    ASSERT_TRUE(combo.GetDroppedState());
    host.heard.clear();
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(host.Codes(30), (std::vector<UINT>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(combo.GetDroppedState());
    // (300, 250) in the host lies outside both the field and its dropped list, so the list closes
    // with the choice left at 0.
    Click(host.m_hWnd, POINT{300, 250});
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(host.Count(30, CBN_SELCHANGE), 0);
}

TEST_F(ComboTest, ArrowKeysInTheOpenListChooseAndEnterCloses) {
    MakeCombo(CBS_DROPDOWNLIST);
    combo.SetCurSel(0);
    combo.SetFocus();
    // Alt+Down is the other key that opens the list; inside it, each plain Down moves 0 → 1 → 2
    // with a SELCHANGE.
    PressKey(VK_DOWN, kAlt);
    ASSERT_TRUE(combo.GetDroppedState());
    host.heard.clear();
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(host.Codes(30), (std::vector<UINT>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboTest, ADropDownComboEditsInItsEditAndTellsOfTyping) {
    MakeCombo(CBS_DROPDOWN);
    // The drop-down combo's edit child is found by its fixed control id.
    HWND edit = ::GetDlgItem(combo.m_hWnd, kComboEditId);
    ASSERT_NE(edit, nullptr);
    combo.SetCurSel(1);
    EXPECT_EQ(WindowTextOfForTest(edit), "beta");
    EXPECT_TRUE(host.heard.empty()); // setting the selection is not an edit
    combo.SetFocus();
    EXPECT_EQ(::GetFocus(), edit);
    host.heard.clear();
    // The result is "x", not "betax": the edit's whole text was selected when the focus arrived,
    // so the typing replaced it.
    Type("x");
    EXPECT_EQ(host.Codes(30), (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
    CString text;
    combo.GetWindowText(text);
    EXPECT_STREQ(text, "x");
    // Down in the edit moves the selection and writes its text.
    host.heard.clear();
    // The selection moves from 1 to 2 even though the edit holds typed text, and the edit is
    // rewritten with the new item.
    PressKey(VK_DOWN);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(WindowTextOfForTest(edit), "gamma");
    EXPECT_EQ(host.Codes(30), (std::vector<UINT>{CBN_SELCHANGE}));
}

// ------------------------------------------------------------------------------------------------ list boxes

TEST_F(ControlsTest, AListBoxSortsAndNotifiesTheUsersSelectionOnly) {
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_SORT,
                            CRect(10, 10, 150, 120), &host, 40));
    // LBS_SORT orders the strings without regard to case: apple, Fig, pear.
    for (const char* s : {"pear", "apple", "Fig"})
        list.AddString(s);
    CString s;
    list.GetText(0, s);
    EXPECT_STREQ(s, "apple");
    list.GetText(1, s);
    EXPECT_STREQ(s, "Fig");
    list.SetCurSel(2);
    EXPECT_TRUE(host.heard.empty());
    CRect item;
    list.GetItemRect(1, &item);
    Click(list.m_hWnd, item.CenterPoint());
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(host.Count(40, LBN_SELCHANGE), 1);
    env.Time().Advance(1000);
    // The clock moves a second first, so this double click is not paired with the earlier single
    // click.
    DoubleClick(list.m_hWnd, item.CenterPoint());
    EXPECT_EQ(host.Count(40, LBN_DBLCLK), 1);
    PressKey(VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 2);
    // The count goes from 1 to 2 only with this Down, so the double click on the already-selected
    // row sent no SELCHANGE.
    EXPECT_EQ(host.Count(40, LBN_SELCHANGE), 2);
    // FindStringExact ignores case, so "APPLE" finds apple at 0.
    EXPECT_EQ(list.FindStringExact(-1, "APPLE"), 0);
}

TEST_F(ControlsTest, AnExtendedSelectionListSelectsRangesWithShift) {
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_EXTENDEDSEL, CRect(10, 10, 150, 120),
                            &host, 41));
    for (const char* s : {"a", "b", "c", "d", "e"})
        list.AddString(s);
    CRect r1, r3;
    list.GetItemRect(1, &r1);
    list.GetItemRect(3, &r3);
    Click(list.m_hWnd, r1.CenterPoint());
    // The shift-click extends from the anchor set by the first click on row 1 to row 3, selecting
    // rows 1, 2 and 3.
    Click(list.m_hWnd, r3.CenterPoint(), kShift);
    EXPECT_EQ(list.GetSelCount(), 3);
    int sel[5] = {};
    ASSERT_EQ(list.GetSelItems(5, sel), 3);
    EXPECT_EQ(sel[0], 1);
    EXPECT_EQ(sel[2], 3);
}

// ------------------------------------------------------------------------------------------------ progress,
// scroll

TEST_F(ControlsTest, AProgressBarHoldsItsPositionInItsRange) {
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &host, 50));
    bar.SetRange(0, 40);
    // SetPos returns the old position (0) and clamps 50 to the maximum of 40; -3 below clamps to
    // 0.
    EXPECT_EQ(bar.SetPos(50), 0);
    EXPECT_EQ(bar.GetPos(), 40);
    bar.SetPos(-3);
    EXPECT_EQ(bar.GetPos(), 0);
    int lo, hi;
    bar.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 40);
    // PBM_SETRANGE carries the range in the high word with 0 in the low one.
    ::SendMessage(bar.m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(0, 10));
    bar.SetStep(4);
    bar.SetPos(8);
    // 8 + 4 = 12 passes the maximum of 10. Only that the position stays within the range is
    // checked, not whether it stops at 10 or wraps.
    bar.StepIt();
    EXPECT_LE(bar.GetPos(), 10);
    // 5 of 0–10 fills half of the 200-pixel bar: x 20 lies in the filled part, x 190 in the empty
    // part.
    bar.SetPos(5);
    platform::Surface s = Snapshot(bar.m_hWnd);
    // Filled up to about the middle, empty near the right end.
    EXPECT_EQ(s.GetColor(20, 10), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(s.GetColor(190, 10), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ControlsTest, AScrollBarControlReportsToItsParentAndRepeatsWhileHeld) {
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(300, 10, 316, 210), &host, 60));
    bar.SetScrollRange(0, 100);
    bar.SetScrollPos(10);
    // (8, 195) is near the bottom end of the 200-pixel-high bar, on its down arrow. That gives one
    // SB_LINEDOWN from this bar and then SB_ENDSCROLL.
    Click(bar.m_hWnd, POINT{8, 195});
    ASSERT_EQ(host.scrolls.size(), 2u);
    EXPECT_EQ(host.scrolls[0].code, SB_LINEDOWN);
    EXPECT_EQ(host.scrolls[0].from, bar.m_hWnd);
    EXPECT_EQ(host.scrolls[1].code, SB_ENDSCROLL);
    // The control reports only: the position is the parent's to move.
    EXPECT_EQ(bar.GetScrollPos(), 10);
    host.scrolls.clear();
    // (8, 5) is on the up arrow. Holding it for 500 ms gives the press's line plus the repeats
    // after the 350 ms delay.
    Press(bar.m_hWnd, POINT{8, 5});
    env.Time().Advance(500);
    Release(bar.m_hWnd, POINT{8, 5});
    int lines = 0;
    for (auto& s : host.scrolls)
        lines += s.code == SB_LINEUP;
    EXPECT_GE(lines, 3); // the press, then repeats after 350 ms every 50 ms
    EXPECT_EQ(host.scrolls.back().code, SB_ENDSCROLL);
    // Dragging the thumb tracks and then sets the position under the pointer.
    host.scrolls.clear();
    env.Time().Advance(1000);
    SCROLLINFO si{sizeof si, SIF_ALL};
    bar.GetScrollInfo(&si);
    // The drag starts from position 10, which the earlier reports left unchanged.
    ASSERT_EQ(si.nPos, 10);
    Drag(bar.m_hWnd, POINT{8, 16 + 17 + 4}, POINT{8, 190});
    ASSERT_GE(host.scrolls.size(), 2u);
    // The report before the last is the thumb's final position. The drag ends near the bottom, so
    // it is the range maximum of 100.
    EXPECT_EQ(host.scrolls[host.scrolls.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(host.scrolls[host.scrolls.size() - 2].pos, 100);
}

// ------------------------------------------------------------------------------------------------ tooltips

TEST_F(ControlsTest, ATooltipShowsAfterThePointerRestsOnATool) {
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host));
    CRect area(20, 20, 120, 60);
    // The tool is an area of the host's client, id 7, rather than a child window. Later calls name
    // it by host and id.
    ASSERT_TRUE(tip.AddTool(&host, "Tool text", &area, 7));
    EXPECT_EQ(tip.GetToolCount(), 1);
    tip.SetTipBkColor(RGB(255, 255, 0));
    // Builds a message addressed to the host with the point packed into lParam, in host client
    // coordinates, and hands it to RelayEvent. This is how the tooltip sees pointer activity.
    auto relay = [&](UINT message, POINT p) {
        MSG m{host.m_hWnd, message, 0, MAKELPARAM(p.x, p.y), 0, p};
        tip.RelayEvent(&m);
    };
    ::SetCursorPos(150, 150);
    relay(WM_MOUSEMOVE, POINT{50, 40});
    // Not shown at 400 ms, shown by 600 ms: the pointer has to rest somewhere between the two
    // before the tip appears.
    env.Time().Advance(400);
    EXPECT_FALSE(tip.IsWindowVisible());
    env.Time().Advance(200);
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_STREQ(platform::ToolTipShownText(tip.m_hWnd), "Tool text");
    // The tip background takes the yellow set by SetTipBkColor.
    EXPECT_EQ(Snapshot(tip.m_hWnd).GetColor(2, 2), RGB(255, 255, 0));
    // A button press on the tool hides the tip.
    relay(WM_LBUTTONDOWN, POINT{50, 40});
    EXPECT_FALSE(tip.IsWindowVisible());
    // Leaving the tool and coming back shows it again; a new text shows at once when updated.
    relay(WM_MOUSEMOVE, POINT{200, 200});
    relay(WM_MOUSEMOVE, POINT{60, 40});
    env.Time().Advance(600);
    EXPECT_TRUE(tip.IsWindowVisible());
    tip.UpdateTipText("Other", &host, 7);
    EXPECT_STREQ(platform::ToolTipShownText(tip.m_hWnd), "Other");
    CString text;
    tip.GetText(text, &host, 7);
    EXPECT_STREQ(text, "Other");
    // DelTool removes the only tool, so the count drops back to 0.
    tip.DelTool(&host, 7);
    EXPECT_EQ(tip.GetToolCount(), 0);
    tip.DestroyWindow();
}

// ------------------------------------------------------------------------------------------------ image
// lists

TEST_F(ControlsTest, AnImageListCutsAStripAndDrawsOnlyItsOpaquePixels) {
    TestResources res(env.Folder());
    // Three 4x4 pictures: red, green, blue, each with a white (transparent) left column.
    res.Bitmap(570, MakeDib(12, 4, [](int x, int) {
                   // Columns x = 0, 4 and 8 are white, which is the mask colour given to Create
                   // below.
                   if (x % 4 == 0)
                       return RGB(255, 255, 255);
                   return x < 4 ? RGB(255, 0, 0) : x < 8 ? RGB(0, 255, 0) : RGB(0, 0, 255);
               }));
    ASSERT_TRUE(res.Install());
    {
        CImageList images;
        // Each image is 4 wide, so the 12-pixel strip yields three images. White marks the pixels
        // that are not drawn.
        ASSERT_TRUE(images.Create(570, 4, 0, RGB(255, 255, 255)));
        EXPECT_EQ(images.GetImageCount(), 3);
        CClientDC dc(&host);
        dc.FillSolidRect(0, 0, 20, 10, RGB(10, 20, 30));
        // Image 2 is the blue one. Its white column at x 0 lets the dark fill show through, while
        // x 2 is blue.
        images.Draw(&dc, 2, CPoint(0, 0), ILD_TRANSPARENT);
        EXPECT_EQ(dc.GetPixel(0, 1), RGB(10, 20, 30));
        EXPECT_EQ(dc.GetPixel(2, 1), RGB(0, 0, 255));
        // GetSafeHandle and m_hImageList give the same handle, so FromHandle returns the same
        // wrapper both times.
        EXPECT_EQ(CImageList::FromHandle(images.GetSafeHandle()),
                  CImageList::FromHandle(images.m_hImageList));
    }
    // The inner braces end the CImageList before this line, and its destructor releases the list,
    // so none is left alive.
    EXPECT_EQ(platform::LiveImageListCount(), 0u);
}

// ------------------------------------------------------------------------------------------------ snapshot

TEST_F(ControlsTest, ADialogWithOneControlOfEachKindLooksClassic) {
    platform::DialogTemplate t;
    t.caption = "Controls";
    // WS_VISIBLE is in the template style, so the dialog shows as soon as it is created.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 420;
    t.cy = 330;
    t.controls = {
        MakeControl("Static", -1, "&Name:", 12, 14, 50, 16, SS_LEFT),
        MakeControl("Edit", 1001, "", 66, 10, 130, 22, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
        MakeControl("ComboBox", 1002, "", 210, 10, 110, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                    {"Relay 10", "Relay 12", "Relay 20"}),
        MakeControl("Button", 1003, "Options", 12, 42, 190, 82, BS_GROUPBOX),
        MakeControl("Button", 1004, "&Enabled", 22, 60, 120, 18, BS_AUTOCHECKBOX | WS_TABSTOP),
        MakeControl("Button", 1005, "Fast", 22, 80, 80, 18, BS_AUTORADIOBUTTON | WS_GROUP),
        MakeControl("Button", 1006, "Slow", 22, 100, 80, 18, BS_AUTORADIOBUTTON),
        MakeControl("ListBox", 1007, "", 210, 42, 110, 82, WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                    {"I1", "I2", "Q1", "Q2", "M1"}),
        MakeControl("SysListView32", 1008, "", 12, 134, 308, 100,
                    LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP),
        MakeControl("msctls_progress32", 1009, "", 12, 244, 308, 16, 0),
        MakeControl("ScrollBar", 1010, "", 330, 10, 16, 250, SBS_VERT),
        MakeControl("Static", -1, "", 356, 10, 50, 50, SS_ETCHEDFRAME),
        MakeControl("Button", IDOK, "OK", 162, 290, 75, 24, BS_DEFPUSHBUTTON | WS_TABSTOP),
        MakeControl("Button", IDCANCEL, "Cancel", 245, 290, 75, 24, BS_PUSHBUTTON | WS_TABSTOP),
    };
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, &host));
    dlg.SetDlgItemText(1001, "Zeph-10HR");
    ((CComboBox*)dlg.GetDlgItem(1002))->SetCurSel(1);
    dlg.CheckDlgButton(1004, BST_CHECKED);
    dlg.CheckRadioButton(1005, 1006, 1005);
    ((CListBox*)dlg.GetDlgItem(1007))->SetCurSel(2);
    auto* list = (CListCtrl*)dlg.GetDlgItem(1008);
    list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, "Block", LVCFMT_LEFT, 80);
    list->InsertColumn(1, "Operand", LVCFMT_LEFT, 100);
    list->InsertColumn(2, "Value", LVCFMT_RIGHT, 100);
    const char* rows[][3] = {{"B001", "I1", "1"}, {"B002", "Q1", "0"}, {"B003", "T1", "250"}};
    for (int i = 0; i < 3; ++i) {
        list->InsertItem(i, rows[i][0]);
        list->SetItemText(i, 1, rows[i][1]);
        list->SetItemText(i, 2, rows[i][2]);
    }
    list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    auto* progress = (CProgressCtrl*)dlg.GetDlgItem(1009);
    progress->SetRange(0, 100);
    progress->SetPos(60);
    auto* scroll = (CScrollBar*)dlg.GetDlgItem(1010);
    scroll->SetScrollRange(0, 50);
    scroll->SetScrollPos(20);
    // The focus goes to the edit, so the list view's selected row is drawn without focus, as the
    // last check expects.
    dlg.GetDlgItem(1001)->SetFocus();
    Pump();

    platform::Surface s = Snapshot(dlg.m_hWnd);
    // The artefact folder may not exist yet, and SavePng needs it.
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    ASSERT_TRUE(s.SavePng(std::string(QUARN_ARTEFACT_DIR) + "/controls-dialog.png"));
    // Spot checks of the classic look: the dialog face, a white edit field, the highlighted list row.
    CRect client;
    dlg.GetClientRect(&client);
    POINT origin{0, 0};
    dlg.ClientToScreen(&origin);
    CRect window;
    dlg.GetWindowRect(&window);
    // The snapshot covers the whole window, caption and border included. ox and oy are where the
    // client origin lies inside it, and adding them maps client points to snapshot pixels.
    int ox = origin.x - window.left, oy = origin.y - window.top;
    // Reading template positions as pixels, client (5, 280) lies below the progress bar and left
    // of the buttons, on bare dialog face. (190, 16) lies inside the edit at 66–196 across.
    EXPECT_EQ(s.GetColor(ox + 5, oy + 280), RGB(192, 192, 192));
    EXPECT_EQ(s.GetColor(ox + 190, oy + 16), RGB(255, 255, 255));
    CRect row;
    list->GetItemRect(1, &row, LVIR_BOUNDS);
    // The list's template origin (12, 134) plus 2, plus row 1's rectangle, 200 pixels in. That is
    // past the 80 and 100 pixel columns, in the Value column, and halfway down the row.
    EXPECT_EQ(s.GetColor(ox + 12 + 2 + row.left + 200, oy + 134 + 2 + row.top + row.Height() / 2),
              GetSysColor(COLOR_BTNFACE)); // selected but the list has no focus: the quiet highlight
    // The dialog was made with CreateIndirect, so it is ended with DestroyWindow rather than
    // EndDialog.
    dlg.DestroyWindow();
}

} // namespace
