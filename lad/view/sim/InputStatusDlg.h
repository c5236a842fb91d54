// The input status tool (template 555, modeless): the states of I, X, Z and a page of the M and N markers as
// push-like buttons; a click flips the element during the simulation and forces it on the relay while
// monitoring (InputStatusModel). It reaches the view through IInputStatusHost.
#pragma once

#include "lad/view/sim/SimTools.h"

#include "platform/ui/Ui.h"

#include <algorithm>

namespace lad {

inline constexpr UINT kInputStatusTemplate = 555;

// Where an input tool was last shown (screen coordinates), and whether it has been placed once.
struct ToolWindowPlace {
    CRect rc;
    BYTE bPlaced = 0;
};

// A tool's window exists and is visible.
inline bool ToolShown(CWnd& wnd) {
    return wnd.GetSafeHwnd() && (wnd.GetStyle() & WS_VISIBLE);
}

class IInputStatusHost {
public:
    virtual ~IInputStatusHost() = default;
    virtual CLadRunState& InputRunState() = 0;
    virtual int InputModelCode() { return 8; }
    virtual bool InputSimulating() { return false; }
    virtual bool InputMonitoring() { return false; }
    // While monitoring: the element forced on the relay.
    virtual void ForceInput(const CString& strName, int nValue) {}
    // After a click: the cells refreshed and the view repainted; an analog input that followed its terminal.
    virtual void InputClicked(int nAnalogChannel) {}
};

class CInputStatusDlg : public CDialog {
public:
    explicit CInputStatusDlg(IInputStatusHost& host) : m_host(host) {}

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter and Escape do not close the tool.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Every button from its element's state.
    void RefreshButtons();

    InputStatusModel m_model;

private:
    void SetButton(UINT nId, int nState);
    // The 16 marker buttons of a group named by the page chosen (M30 to M3F on page 3).
    void NameMarkerButtons(bool bM);
    IInputStatusHost& m_host;
};

} // namespace lad
