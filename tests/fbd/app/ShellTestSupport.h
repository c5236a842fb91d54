// The program start-up tests run QuarnFBD's real application object in the test process (ShellSession.h),
// one program per test.
#pragma once

#include "ShellSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fbd::test {

// Links output 0 of block pszFrom to input pszPin of block pszTo, as the Connect tool leaves pins and links
// (the pins must exist).
inline void LinkPins(CFbdProgram& program, const char* pszFrom, const char* pszTo, const char* pszPin) {
    PinRecord* out = nullptr;
    PinRecord* in = nullptr;
    for (PinRecord& pin : program.m_pinTable.m_pins) {
        if (pin.m_strBlockSymbol == pszFrom && pin.m_nPinKind == 1 && pin.m_strPinNo == "0")
            out = &pin;
        if (pin.m_strBlockSymbol == pszTo && pin.m_nPinKind == 0 && pin.m_strPinNo == pszPin)
            in = &pin;
    }
    ASSERT_TRUE(out && in) << pszFrom << " -> " << pszTo;
    in->m_bConnected = 1;
    in->m_strConnection = pszFrom;
    in->m_nSourceId = out->m_nPinId;
    out->m_nLinkCount++;
    LinkRecord link;
    link.m_strFrom = pszFrom;
    link.m_strTo = pszTo;
    link.m_nFromId = out->m_nPinId;
    link.m_nToId = in->m_nPinId;
    program.m_linkTable.Add(link);
}

class ShellTest : public ::testing::Test, public ShellSession {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
};

// A test on the view of a new project (model 3), started by the real application: pView and pDoc, and blocks
// put straight into the editor's program. A derived SetUp calls ViewTest::SetUp() and returns on
// HasFatalFailure().
class ViewTest : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;
    CLorvoPCDoc* pDoc = nullptr;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        pDoc = NewProject(3);
        ASSERT_NE(pDoc, nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
    }

    // A block of kind nType named pszSymbol at pt, appended to the program without pins (the caller makes
    // them when the test needs them).
    CItemBase* AddBlock(int nType, const char* pszSymbol, CPoint pt) {
        CItemBase* p = pView->m_editor.CreateBlockByType(nType);
        EXPECT_NE(p, nullptr);
        p->m_nType = nType;
        p->m_strSymbol = pszSymbol;
        p->m_ptPos = pt;
        pView->m_editor.AppendBlock(p);
        return p;
    }
};

// The control ids of a window's visible children that wait for a paint (an update area left by a change): a
// refresh that changed nothing leaves none. (Hidden ones are never painted: they keep what they were given.)
inline std::vector<int> ChildrenAwaitingPaint(HWND hParent) {
    std::vector<int> ids;
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::IsWindowVisible(h) && ::GetUpdateRect(h, nullptr, FALSE))
            ids.push_back(::GetDlgCtrlID(h));
    return ids;
}

// The bytes of a file (empty when it cannot be read).
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether a window exists and is visible; whether a control bar is created and shown.
inline bool Shown(const CWnd* p) {
    return p && p->GetSafeHwnd() && p->IsWindowVisible();
}

inline bool BarVisible(const CControlBar& bar) {
    return bar.GetSafeHwnd() && (bar.GetStyle() & WS_VISIBLE);
}

} // namespace fbd::test
