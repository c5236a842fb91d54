// Shared fixtures of the block tests: a stand-in for the active view with its tables, the FBD resource
// library as the resource handle, and the virtual clock.
#pragma once

#include "fbd/blocks/Blocks.h"

#include "platform/core/Clock.h"
#include "platform/gdi/Gdi.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fbd::test {

class TestView : public CBlockViewData {
public:
    int m_nPagesDown = 1;
    BOOL m_bPanelLive = FALSE;
    BlockList m_blockList;
    std::vector<float> m_analogValues = std::vector<float>(9, 0.0f);
    std::vector<int> m_analogGain = std::vector<int>(9, 1);
    std::vector<int> m_analogOffset = std::vector<int>(9, 0);
    std::vector<int> m_nTempValues = std::vector<int>(9, 0);
    std::vector<int> m_nAnalogOutValues = std::vector<int>(9, 0);

    int GetPagesDown() const override { return m_nPagesDown; }
    BOOL IsPanelLive() const override { return m_bPanelLive; }
    BlockList* GetBlockList() override { return &m_blockList; }
    bool GetAnalogValue(int n, float& v) const override { return Get(m_analogValues, n, v); }
    bool GetAnalogGain(int n, int& v) const override { return Get(m_analogGain, n, v); }
    bool GetAnalogOffset(int n, int& v) const override { return Get(m_analogOffset, n, v); }
    bool GetTempValue(int n, int& v) const override { return Get(m_nTempValues, n, v); }
    bool GetAnalogOutValue(int n, int& v) const override { return Get(m_nAnalogOutValues, n, v); }

private:
    template <class T> static bool Get(const std::vector<T>& table, int n, T& v) {
        if (n < 0 || n >= static_cast<int>(table.size()))
            return false;
        v = table[static_cast<std::size_t>(n)];
        return true;
    }
};

// A TestView as the program being drawn for the scope of a test, with the default page size.
class ActiveViewScope {
public:
    ActiveViewScope();
    ~ActiveViewScope();
    TestView view;

private:
    BlockViewScope m_drawn{&view};
};

// Loads "VEVuvu.dll" from the program folder as the resource handle and the program folder as g_strAppDir.
// Answers false when the pack is missing (the tests that need it then fail with a clear message).
bool UseFbdResources();

// The virtual clock for the scope of a test.
class VirtualClockScope {
public:
    VirtualClockScope() { platform::SetClock(&clock); }
    ~VirtualClockScope() { platform::SetClock(nullptr); }
    platform::VirtualClock clock;
};

// A caption of the resource library (for expected texts).
CString Caption(UINT nID);

// A white drawing surface with a DC on it, like a window's client area; every call on the DC is recorded.
class Canvas : public platform::IDcObserver {
public:
    Canvas(int width = 800, int height = 600);
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    CDC* DC() { return &m_dc; }
    platform::Surface& Surface() { return m_target.GetSurface(); }
    void OnDcCall(const platform::DcCall& call) override { calls.push_back(call); }
    // The recorded calls of one name, in order.
    std::vector<platform::DcCall> Calls(const std::string& name) const;
    bool SavePng(const std::string& fileName);

    std::vector<platform::DcCall> calls;

private:
    platform::SurfaceDrawTarget m_target;
    CDC m_dc;
};

// The text argument of a recorded call, unescaped.
CString TextArg(const platform::DcCall& call, std::size_t index = 0);
// An integer argument, and a rectangle argument "(l,t,r,b)".
int IntArg(const platform::DcCall& call, std::size_t index);
CRect RectArg(const platform::DcCall& call, std::size_t index);

// The parameter lines a block draws under its symbol (the DrawText call that draws, not the one that
// measures), on the screen or on paper; "" when it draws none. The block stands at (100, 100), zoom 1.
CString DrawnText(CItemBase& block, bool bPrint);

} // namespace fbd::test
