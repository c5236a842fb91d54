// Control bars: CControlBar (a strip along an edge of its frame that takes its place when the frame lays
// itself out, and refreshes its command UI at idle time) and CDockBar (the rows of bars docked along one edge
// of a frame, or in a floating mini frame). A top or bottom dock bar holds rows of bars laid left to right; a
// left or right one holds columns of bars laid top to bottom. A bar that may dock is dragged by its gripper
// (or any place without a button) to an edge or off the frame, and a double click there floats it or docks it
// back. The frame-side calls (EnableDocking, DockControlBar, ShowControlBar, FloatControlBar) are the
// platform functions of DockSite.h.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DockSite.h"
#include "platform/ui/Wnd.h"

#include <vector>

class CDC;
class CFrameWnd;
class CDockBar;

constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_BORDER_3D = 0x0080;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
constexpr DWORD CBRS_ALL = 0x0040FFFF;
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Layout modes of CalcDynamicLayout.
constexpr DWORD LM_STRETCH = 0x01;
constexpr DWORD LM_HORZ = 0x02;
constexpr DWORD LM_MRUWIDTH = 0x04;
constexpr DWORD LM_HORZDOCK = 0x08;
constexpr DWORD LM_VERTDOCK = 0x10;
constexpr DWORD LM_LENGTHY = 0x20;
constexpr DWORD LM_COMMIT = 0x40;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // Bar styles (CBRS_), kept apart from the window style as MFC keeps them.
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    BOOL m_bAutoDelete = FALSE;
    int m_cxLeftBorder = 2, m_cxRightBorder = 2, m_cyTopBorder = 2, m_cyBottomBorder = 2;
    int m_nCount = 0;
    // The frame dock bar the bar was last docked on (AFX_IDW_DOCKBAR_), where a double click docks it back.
    UINT m_nLastDockID = 0;

    void SetBarStyle(DWORD dwStyle);
    DWORD GetBarStyle() { return m_dwStyle; }
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    CRect GetBorders() const;
    // The sides the bar may dock on (CBRS_ALIGN_); 0 keeps it where it is.
    void EnableDocking(DWORD dwDockStyle);
    BOOL IsFloating() const;
    BOOL IsVisible() const;
    virtual BOOL IsDockBar() const { return FALSE; }
    CFrameWnd* GetDockingFrame() const;
    int GetCount() const { return m_nCount; }

    // The size the bar wants along its edge (bHorz: a top or bottom bar); bStretch: the full length.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    virtual void DoPaint(CDC* pDC);
    virtual void DrawBorders(CDC* pDC, CRect& rect);
    virtual void DrawGripper(CDC* pDC, const CRect& rect);
    // The rectangle inside the borders and the gripper.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

protected:
    // The class all bars are made with.
    static LPCTSTR BarClassName();
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // Dragging the bar to dock or float it: a press away from the bar's own items starts it (FALSE when the
    // bar may not dock), the release drops the bar where the cursor is (DropControlBar). A double click there
    // floats a docked bar where it is and docks a floating one back.
    BOOL BeginDockDrag(CPoint point);
    BOOL IsDockDragging() const { return m_bDockDragging; }
    void EndDockDrag(UINT nFlags, CPoint point);
    void CancelDockDrag();
    BOOL ToggleDocking();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bDockDragging = FALSE;
    CPoint m_ptDragStart;   // screen point of the press
    CRect m_rcDragStart;    // the bar's screen rectangle at the press
};

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);

    BOOL m_bFloating;
    // Rows of docked bars, top to bottom, each row left to right; on a left or right dock bar the rows are
    // columns, left to right, each top to bottom.
    std::vector<std::vector<CControlBar*>> m_rows;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    BOOL IsDockBar() const override { return TRUE; }
    // Docks the bar: in the row that holds lpRect's top (screen coordinates) at its left, else in a new last
    // row (on a vertical dock bar: in the column that holds lpRect's left at its top).
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    BOOL RemoveControlBar(CControlBar* pBar);
    int GetDockedCount() const;
    int GetDockedVisibleCount() const;
    // Places the docked bars inside the dock bar.
    void LayoutBars();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {}
    void DoPaint(CDC* pDC) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);

    // A left or right dock bar (its bars stacked top to bottom).
    bool IsVertical() const;

protected:
    std::vector<std::pair<CControlBar*, int>>
        m_wantedX; // where each bar asked to be along its row, in dock bar coordinates
    int WantedX(CControlBar* pBar) const;
    DECLARE_MESSAGE_MAP()
};

namespace platform::ui {
void RegisterControlBarClass();
} // namespace platform::ui
