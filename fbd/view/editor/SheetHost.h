// What the sheet editor needs of the window it edits in: repaint, the status panes, the cursor, timers, the
// context menu, the modal dialogs, messages, and the tool windows of simulation and monitoring. The view
// implements it; the editor tests implement it with a recorder. Every entry has a body that does nothing (or
// answers as if no window were there), so a host overrides only what it has.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CDC;

namespace fbd {

class CItemBase;
struct ModelChoice;
struct PlaceDialogData;

// The client area in pixels and the scroll position of the view.
struct SheetViewport {
    CSize client{800, 600};
    CPoint scroll{0, 0};
};

class ISheetHost {
public:
    virtual ~ISheetHost() = default;

    virtual SheetViewport GetViewport() const { return SheetViewport(); }
    virtual void SetDocModified() {}
    virtual void InvalidateSheet(BOOL bErase = TRUE) {}
    virtual void InvalidateFrame() {}
    virtual void SetStatusPane(int nPane, const CString& strText) {}
    virtual void ShowViewMessage(const CString& strText) {}
    virtual void ShowSystemMessage(const CString& strText) {}
    virtual void SetSheetCursor(UINT nCursor) {}
    virtual void ClipCursorToClient(BOOL bClip) {}
    virtual CPoint CursorScreenPos() const { return CPoint(0, 0); }
    virtual void SetScrollSizes(CSize total) {}
    virtual void SetViewTimer(UINT nId, UINT nElapse) {}
    virtual void ShowContextMenu(UINT nMenu, CPoint ptScreen) {}
    // The Connect tool's refusal text as a tooltip, or no tooltip (null).
    virtual void ShowLinkTip(const CString* pText) {}
    virtual void ShowPalettes(BOOL bShow) {}
    virtual void DrawHoverLabel(CDC* pDC, int nItem, int x, int y, int offX, int offY, float zoom) {}
    virtual void DrawParamHoverBox(CDC* pDC, int nPin, int px, int py, int x, int y, int offX, int offY,
                                   float zoom) {}

    // The placing dialog of a kind (block property dialogs). Without one the block keeps its defaults and
    // the proposed number: IDOK.
    virtual INT_PTR RunPlacingDialog(PlaceDialogData& data) { return 1; }
    // The comment text dialog placed at a screen point; IDOK with the text. Without one: IDCANCEL.
    virtual INT_PTR RunCommentTextDialog(CString& strText, CPoint ptScreen) { return 2; }
    virtual void EditBlockParams(CItemBase* pBlock) {}
    virtual void UpdateHmiReferences(int n) {}
    // The model dialog of Select Model: gets what the diagram fits and the project's list and choice; on IDOK
    // the choice (model index, capacity file, the list as the dialog read it) is written back into it.
    virtual INT_PTR RunModelSelectDialog(ModelChoice& choice) { return 2; }
    // The option bit-mask dialog on a copy of the word; IDOK with the edited word.
    virtual INT_PTR RunOptionWordDialog(int& nWord) { return 2; }
    // The relay picture is laid out anew (after a model change).
    virtual void LayoutPanel(int nLevel, int nPage, int nCursor) {}
    // The tool windows of simulation are placed afresh next time (after a model change).
    virtual void ForgetToolWindowPlaces() {}
    // The undo history starts afresh: the frame's buttons show the commands' states now, as a reset that no
    // input caused (a Read ending in a timer tick) is followed by no idle time that would show them.
    virtual void UndoHistoryReset() {}

    // Simulation and monitoring. StopSimulation switches the simulation off and answers FALSE when the host
    // has none to stop (the editor then only drops its own flag).
    virtual BOOL StopSimulation() { return FALSE; }
    // The value slider of a high-speed input (view point of the press).
    virtual void OpenValueSlider(int nBlock, CPoint ptView) {}
    virtual void DestroyValueSlider() {}
    // A forced element of the relay; the I/O status panel.
    virtual void ForceElement(const CString& strName, int nState) {}
    virtual void RefreshIoStatusPanel() {}
    // The analog slider panel: open, and a command sent to it as if from one of its controls.
    virtual bool SliderPanelOpen() const { return false; }
    virtual void SendSliderPanelCommand(UINT nId) {}
};

} // namespace fbd
