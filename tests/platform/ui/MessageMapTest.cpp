// Message maps: window messages reach the handler of the most derived class with MFC's parameters, unhandled
// ones reach the class procedure, commands and notifications route through OnCmdMsg, reflected notifications
// are consumed by the control (or passed on by the _EX forms), and command-UI handlers decide what is
// enabled.
#include "platform/testing/TestApp.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

class CBaseWnd : public CWnd {
public:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        g_log.push_back("base down " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) { g_log.push_back("base right"); }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

class CProbeWnd : public CBaseWnd {
public:
    int createResult = 0;
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        g_log.push_back(std::string("create ") + (cs->lpszName ? cs->lpszName : ""));
        return createResult;
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        g_log.push_back("derived down flags " + std::to_string(nFlags) + " at " + std::to_string(point.x) +
                        "," + std::to_string(point.y));
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        g_log.push_back("key " + std::to_string(nChar) + " rep " + std::to_string(nRepCnt) + " flags " +
                        std::to_string(nFlags));
    }
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
        g_log.push_back("wheel " + std::to_string(zDelta));
        return TRUE;
    }
    afx_msg LRESULT OnUser5(WPARAM w, LPARAM l) { return (LRESULT)(w * 100 + l); }
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        g_log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CBaseWnd)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_SIZE()
ON_MESSAGE(WM_USER + 5, OnUser5)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    void SetUp() override { g_log.clear(); }
};

TEST_F(MessageMapTest, WindowMessagesReachTheMostDerivedHandlerWithMfcParameters) {
    CProbeWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "probe", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100, nullptr, nullptr));
    EXPECT_EQ(g_log.front(), "create probe");
    g_log.clear();

    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* logged; // nullptr: no handler logs
        LRESULT result;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(7, 9), "derived down flags 5 at 7,9", 0},
        // Negative client coordinates arrive signed.
        {WM_LBUTTONDOWN, 0, MAKELPARAM((WORD)-3, (WORD)-4), "derived down flags 0 at -3,-4", 0},
        {WM_RBUTTONDOWN, 0, 0, "base right", 0},
        {WM_KEYDOWN, 'A', MAKELPARAM(1, 0x1E | KF_REPEAT), "key 65 rep 1 flags 16414", 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0, "wheel -120", TRUE},
        {WM_USER + 5, 3, 4, nullptr, 304},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 60), "size 50x60", 0},
    };
    for (const Case& c : cases) {
        g_log.clear();
        LRESULT r = w.SendMessage(c.message, c.wParam, c.lParam);
        EXPECT_EQ(r, c.result) << c.message;
        if (c.logged) {
            ASSERT_EQ(g_log.size(), 1u) << c.message;
            EXPECT_EQ(g_log[0], c.logged);
        } else {
            EXPECT_TRUE(g_log.empty());
        }
    }
    // Unhandled messages go to the default procedure: the window text round-trips.
    w.SetWindowText("hello");
    CString text;
    w.GetWindowText(text);
    EXPECT_EQ(text, "hello");
    w.DestroyWindow();
}

TEST_F(MessageMapTest, CreateReturningMinusOneFailsTheCreation) {
    CProbeWnd w;
    w.createResult = -1;
    EXPECT_FALSE(w.CreateEx(0, nullptr, "refused", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(platform::LiveWindowCount(), 0u);
}

// A control that reflects notifications back to itself.
class CReflectingCtrl : public CWnd {
public:
    bool consumeClick = true;
    int reflectedNotify = 0;
    int reflectedCommand = 0;
    afx_msg void OnReflectedDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
        ++reflectedNotify;
        *pResult = 77;
    }
    afx_msg BOOL OnReflectedClick(NMHDR* pNMHDR, LRESULT* pResult) {
        ++reflectedNotify;
        return consumeClick ? TRUE : FALSE;
    }
    afx_msg void OnReflectedChange() { ++reflectedCommand; }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingCtrl, CWnd)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnReflectedDblClk)
ON_NOTIFY_REFLECT_EX(NM_CLICK, OnReflectedClick)
ON_CONTROL_REFLECT(EN_CHANGE, OnReflectedChange)
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
public:
    std::vector<std::string> seen;
    bool greyed = false;
    afx_msg void OnChildClick(NMHDR* pNMHDR, LRESULT* pResult) { seen.push_back("click"); }
    afx_msg void OnChildDblClk(NMHDR* pNMHDR, LRESULT* pResult) { seen.push_back("dblclk"); }
    afx_msg void OnChildChange() { seen.push_back("change"); }
    afx_msg void OnRange(UINT nID) { seen.push_back("range " + std::to_string(nID)); }
    afx_msg void OnUpdateRange(CCmdUI* pCmdUI) {
        pCmdUI->Enable(!(greyed && pCmdUI->m_nID == 33041));
        pCmdUI->SetCheck(pCmdUI->m_nID == 33040);
    }
    afx_msg void OnPlain() { seen.push_back("plain"); }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
ON_NOTIFY(NM_CLICK, 100, OnChildClick)
ON_NOTIFY(NM_DBLCLK, 100, OnChildDblClk)
ON_EN_CHANGE(100, OnChildChange)
ON_COMMAND_RANGE(33040, 33041, OnRange)
ON_UPDATE_COMMAND_UI_RANGE(33040, 33041, OnUpdateRange)
ON_COMMAND(33050, OnPlain)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ReflectionLetsTheControlConsumeOrPassOnItsNotifications) {
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CReflectingCtrl child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 100));

    auto notify = [&](UINT code) {
        NMHDR hdr{child.m_hWnd, 100, code};
        return parent.SendMessage(WM_NOTIFY, 100, (LPARAM)&hdr);
    };
    // ON_NOTIFY_REFLECT consumes: the parent never sees the double click; the control's result comes back.
    EXPECT_EQ(notify(NM_DBLCLK), 77);
    // ON_NOTIFY_REFLECT_EX returning TRUE consumes, FALSE lets the parent see it as well.
    notify(NM_CLICK);
    child.consumeClick = false;
    notify(NM_CLICK);
    EXPECT_EQ(child.reflectedNotify, 3);
    // ON_CONTROL_REFLECT consumes the WM_COMMAND notification.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, EN_CHANGE), (LPARAM)child.m_hWnd);
    EXPECT_EQ(child.reflectedCommand, 1);
    EXPECT_EQ(parent.seen, (std::vector<std::string>{"click"}));

    // A control without a CWnd of its own is not reflected to: the parent handles the notification.
    HWND plain =
        ::CreateWindowEx(0, "AfxWnd", "", WS_CHILD, 0, 0, 5, 5, parent.m_hWnd, (HMENU)100, nullptr, nullptr);
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, EN_CHANGE), (LPARAM)plain);
    EXPECT_EQ(parent.seen.back(), "change");
    parent.DestroyWindow();
}

TEST_F(MessageMapTest, MenuCommandsAreCheckedAgainstTheirUpdateHandlersAndRangesCarryTheId) {
    CParentWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    struct Case {
        bool greyed;
        UINT id;
        const char* expect; // nullptr: dropped
    };
    const Case cases[] = {
        {false, 33040, "range 33040"}, {false, 33041, "range 33041"},
        {true, 33041, nullptr}, // disabled by its update handler: a menu or accelerator command is dropped
        {true, 33040, "range 33040"},  {true, 33050, "plain"}, // no update handler: enabled
    };
    for (const Case& c : cases) {
        w.greyed = c.greyed;
        w.seen.clear();
        w.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        if (c.expect) {
            ASSERT_EQ(w.seen.size(), 1u) << c.id;
            EXPECT_EQ(w.seen[0], c.expect);
        } else {
            EXPECT_TRUE(w.seen.empty()) << c.id;
        }
    }
    // The command-UI as menus and toolbars see it.
    w.greyed = true;
    auto a = platform::QueryCommandState(&w, 33040);
    auto b = platform::QueryCommandState(&w, 33041);
    auto none = platform::QueryCommandState(&w, 33099);
    auto handledOnly = platform::QueryCommandState(&w, 33050);
    EXPECT_TRUE(a.enabled);
    EXPECT_EQ(a.check, 1);
    EXPECT_FALSE(b.enabled);
    EXPECT_EQ(b.check, 0);
    EXPECT_FALSE(none.enabled) << "a command nobody handles is disabled";
    EXPECT_TRUE(handledOnly.enabled) << "a handler without an update handler is enabled";
    EXPECT_FALSE(handledOnly.hasUpdateHandler);
    w.DestroyWindow();
}

// Update handlers that call ContinueRouting let the next target in the chain decide.
class CFirstTarget : public CCmdTarget {
public:
    CCmdTarget* next = nullptr;
    afx_msg void OnUpdate(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return next && next->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFirstTarget, CCmdTarget)
ON_UPDATE_COMMAND_UI(500, OnUpdate)
END_MESSAGE_MAP()

class CSecondTarget : public CCmdTarget {
public:
    afx_msg void OnUpdate(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSecondTarget, CCmdTarget)
ON_UPDATE_COMMAND_UI(500, OnUpdate)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ContinueRoutingPassesTheUpdateOn) {
    CFirstTarget first;
    CSecondTarget second;
    first.next = &second;
    EXPECT_FALSE(platform::QueryCommandState(&first, 500).enabled);
}

// A range handler that passes on the ids it does not take. ON_COMMAND_EX_RANGE counts every id of its range
// as handled (MFC's rule); ON_COMMAND_EX_RANGE_QUERY asks the class which ids it takes, so the command-UI
// greys the others, and routing goes on to the next target for them.
class CBandTarget : public CCmdTarget {
public:
    CCmdTarget* next = nullptr;
    std::vector<UINT> ran;
    int queries = 0;
    afx_msg BOOL OnBand(UINT nID) {
        if (!Takes(nID))
            return FALSE;
        ran.push_back(nID);
        return TRUE;
    }
    BOOL Takes(UINT nID) const {
        ++const_cast<CBandTarget*>(this)->queries;
        return nID % 2 == 0;
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return next && next->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBandTarget, CCmdTarget)
ON_COMMAND_EX_RANGE_QUERY(600, 609, OnBand, Takes)
ON_COMMAND_EX_RANGE(700, 709, OnBand)
END_MESSAGE_MAP()

class CFallback : public CCmdTarget {
public:
    std::vector<UINT> ran;
    afx_msg void OnOdd() { ran.push_back(603); }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFallback, CCmdTarget)
ON_COMMAND(603, OnOdd)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ARangeThatSaysWhichIdsItTakesGreysTheOthers) {
    CBandTarget band;
    CFallback fallback;
    band.next = &fallback;
    struct Case {
        UINT id;
        bool enabled;
        const char* what;
    };
    const Case cases[] = {
        {600, true, "taken by the band"},
        {601, false, "passed on by the band, nobody else takes it"},
        {603, true, "passed on by the band, taken by the next target"},
        {608, true, "taken by the band"},
        {701, true, "a range without its query counts every id as handled"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::QueryCommandState(&band, c.id).enabled != 0, c.enabled) << c.id << ": " << c.what;
    EXPECT_GT(band.queries, 0);
    EXPECT_TRUE(band.ran.empty()) << "asking runs no command";

    // Dispatch is unchanged: the band runs its own ids, the others go on.
    for (UINT id : {600u, 601u, 603u})
        band.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(band.ran, (std::vector<UINT>{600}));
    EXPECT_EQ(fallback.ran, (std::vector<UINT>{603}));
}

// A command table: the same row answers running, the command-UI and the handler question. A row's rule
// greys its item and keeps its handler from running (unless the row runs always); an id without a row is
// greyed when nobody else takes it and routes on to the next target when somebody does.
class CTableTarget : public CCmdTarget {
public:
    CCmdTarget* next = nullptr;
    std::vector<UINT> ran;
    BOOL bCanUndo = FALSE;
    BOOL bZoomChecked = FALSE;
    void OnUndo() { ran.push_back(800); }
    void OnZoom() { ran.push_back(801); }
    BOOL OnTool(UINT nID) {
        ran.push_back(nID);
        return TRUE;
    }
    BOOL CanUndo() const { return bCanUndo; }
    BOOL IsZoomChecked() const { return bZoomChecked; }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return next && next->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    static const platform::CommandTable<CTableTarget>& Table();

protected:
    DECLARE_MESSAGE_MAP()
};

using TableRow = platform::CommandRow<CTableTarget>;
constexpr TableRow kTableRows[] = {
    TableRow(800, &CTableTarget::OnUndo).Enabled(&CTableTarget::CanUndo),
    TableRow(801, &CTableTarget::OnZoom)
        .Enabled(&CTableTarget::CanUndo)
        .Checked(&CTableTarget::IsZoomChecked)
        .RunsAlways(),
    TableRow::Set([](UINT nID) { return nID >= 810 && nID <= 819 && nID % 2 == 0; }, &CTableTarget::OnTool)
        .Enabled([](const CTableTarget&, UINT nID) -> BOOL { return nID != 812; })
        .Checked([](const CTableTarget&, UINT nID) -> BOOL { return nID == 814; }),
    TableRow(814, &CTableTarget::OnZoom), // after the set: the first row that takes an id wins
};
constexpr platform::CommandTable<CTableTarget> kTable(kTableRows);
const platform::CommandTable<CTableTarget>& CTableTarget::Table() {
    return kTable;
}

BEGIN_MESSAGE_MAP(CTableTarget, CCmdTarget)
ON_COMMAND_TABLE(800, 819, Table)
END_MESSAGE_MAP()

class CTableFallback : public CCmdTarget {
public:
    std::vector<UINT> ran;
    afx_msg void OnOther() { ran.push_back(803); }
    afx_msg void OnUpdateOther(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTableFallback, CCmdTarget)
ON_COMMAND(803, OnOther)
ON_UPDATE_COMMAND_UI(803, OnUpdateOther)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ACommandTableRunsAndUpdatesFromTheSameRows) {
    CTableTarget target;
    CTableFallback fallback;
    target.next = &fallback;
    struct Case {
        UINT id;
        BOOL canUndo;
        bool enabled;
        int check;
        const char* what;
    };
    const Case cases[] = {
        {800, FALSE, false, 0, "the row's rule says no"},
        {800, TRUE, true, 0, "the row's rule says yes"},
        {801, TRUE, true, 1, "checked by its rule"},
        {802, TRUE, false, 0, "no row, nobody else: greyed"},
        {803, TRUE, true, 1, "no row: the next target's update handler answers"},
        {810, FALSE, true, 0, "a row for a set of ids"},
        {811, TRUE, false, 0, "outside the set"},
        {812, TRUE, false, 0, "the set's rule per id"},
        {814, TRUE, true, 1, "the set comes first"},
    };
    for (const Case& c : cases) {
        target.bCanUndo = c.canUndo;
        target.bZoomChecked = c.id == 801;
        const platform::CommandState state = platform::QueryCommandState(&target, c.id);
        EXPECT_EQ(state.enabled != 0, c.enabled) << c.id << ": " << c.what;
        EXPECT_EQ(state.check, c.check) << c.id << ": " << c.what;
    }
    EXPECT_TRUE(target.ran.empty()) << "asking runs no command";

    // Running reads the same rows: a greyed command does not run unless its row runs always.
    target.bCanUndo = FALSE;
    for (UINT id : {800u, 801u, 802u, 803u, 810u, 812u, 814u})
        target.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(target.ran, (std::vector<UINT>{801, 810, 814}));
    EXPECT_EQ(fallback.ran, (std::vector<UINT>{803}));
    target.ran.clear();
    target.bCanUndo = TRUE;
    target.OnCmdMsg(800, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(target.ran, (std::vector<UINT>{800}));
}

} // namespace
