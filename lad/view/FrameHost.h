// What the LAD view needs of the main frame, which lives above the view's library: the status panes, the
// printing flag, and the editing toolbars that hide on the run screen. CMainFrame implements it; the view finds
// it as the main window.
#pragma once

#include "platform/core/String.h"

namespace lad {

class ILadFrame {
public:
    virtual ~ILadFrame() = default;
    // Pane 0-5: the pane's label and the value; any other pane does nothing.
    virtual void SetStatusPane(int nPane, const CString& strValue) = 0;
    virtual void SetPrinting(bool bPrinting) = 0;
    // The run screen hides the three editing toolbars at the bottom; the ladder shows them again.
    virtual void ShowEditToolbars(bool bShow) = 0;
    virtual void RecalcFrameLayout() = 0;
    // The three editing toolbars are shown (View > Editing Toolbars).
    virtual bool EditToolbarsShown() const { return true; }
};

// The main window as the view's frame, or null (a view made without the application).
ILadFrame* GetLadFrame();

} // namespace lad
