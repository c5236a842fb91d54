// What the window tests of the controls share: an editor's resource library made the current one for a
// test, and a modeless host dialog built in memory that counts the notifications and keys it receives.
#pragma once

#include "platform/os/Resource.h"
#include "platform/testing/Input.h"
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

// The library "laddll.dll" or "VEVuvu.dll" of the program folder as the resource handle while it lives.
class ResourceLibrary {
public:
    explicit ResourceLibrary(const char* pszFile) : m_previous(AfxGetResourceHandle()) {
        m_pack = ::LoadLibrary(CString(QUARN_BIN_DIR) + "\\" + pszFile);
        if (m_pack)
            AfxSetResourceHandle(m_pack);
    }
    ~ResourceLibrary() {
        AfxSetResourceHandle(m_previous);
        if (m_pack)
            ::FreeLibrary(m_pack);
    }
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;
    bool Loaded() const { return m_pack != nullptr; }

private:
    HINSTANCE m_previous;
    HINSTANCE m_pack = nullptr;
};

// A dialog made from controls given by the test; it counts EN_CHANGE per control, the keys and clicks that
// reach it, and the private messages of the lists.
class CHostDialog : public CDialog {
public:
    explicit CHostDialog(std::vector<platform::DialogControl> controls, int cx = 400, int cy = 300) {
        m_template.caption = "host";
        m_template.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
        m_template.x = 20;
        m_template.y = 20;
        m_template.cx = cx;
        m_template.cy = cy;
        m_template.controls = std::move(controls);
    }
    ~CHostDialog() override {
        if (GetSafeHwnd())
            DestroyWindow();
    }
    bool Open() { return CreateIndirect(m_template, nullptr) != FALSE; }

    std::map<int, int> m_changes; // EN_CHANGE count per control id
    std::vector<UINT> m_keys;     // WM_KEYDOWN keys that reached the dialog
    int m_nClicks = 0;            // WM_LBUTTONDOWN that reached the dialog
    std::vector<std::pair<WPARAM, LPARAM>> m_emptyCells;
    UINT m_nEmptyCellMessage = WM_USER + 60;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == EN_CHANGE)
            m_changes[LOWORD(wParam)]++;
        return CDialog::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN)
            m_keys.push_back((UINT)wParam);
        if (message == WM_LBUTTONDOWN)
            m_nClicks++;
        if (message == m_nEmptyCellMessage)
            m_emptyCells.emplace_back(wParam, lParam);
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    platform::DialogTemplate m_template;
};

inline platform::DialogControl Control(const char* pszClass, int id, int x, int y, int cx, int cy,
                                       std::uint32_t style) {
    return platform::test::MakeControl(pszClass, id, "", x, y, cx, cy, style);
}
