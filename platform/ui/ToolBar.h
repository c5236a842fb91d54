// CToolBar: a control bar of picture buttons loaded from a toolbar resource (button size, bitmap strip,
// command ids with separators). A click sends the button's command to the docking frame as a menu choice
// would; at idle time each button takes its enabled and checked state from the command UI of its command;
// with CBRS_TOOLTIPS the text after "\n" of the command's string shows as the button's tip.
#pragma once

#include "platform/ui/ControlBar.h"

#include <string>
#include <vector>

class CImageList;

constexpr DWORD TBSTYLE_BUTTON = 0x0000;
constexpr DWORD TBSTYLE_SEP = 0x0001;
constexpr DWORD TBSTYLE_CHECK = 0x0002;
constexpr DWORD TBSTYLE_GROUP = 0x0004;
constexpr DWORD TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
constexpr DWORD TBSTYLE_DROPDOWN = 0x0008;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_ALTDRAG = 0x0400;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;

constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20;

// Button styles as MFC's CToolBar keeps them: the style in the low word, the state bits above it (a set
// TBBS_DISABLED bit means disabled).
constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
constexpr UINT TBBS_CHECKGROUP = TBSTYLE_CHECKGROUP;
constexpr UINT TBBS_DROPDOWN = TBSTYLE_DROPDOWN;
constexpr UINT TBBS_CHECKED = (UINT)TBSTATE_CHECKED << 16;
constexpr UINT TBBS_PRESSED = (UINT)TBSTATE_PRESSED << 16;
constexpr UINT TBBS_DISABLED = (UINT)TBSTATE_ENABLED << 16;
constexpr UINT TBBS_HIDDEN = (UINT)TBSTATE_HIDDEN << 16;
constexpr UINT TBBS_INDETERMINATE = (UINT)TBSTATE_INDETERMINATE << 16;
constexpr UINT TBBS_WRAPPED = (UINT)TBSTATE_WRAP << 16;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);

    // Buttons and pictures from toolbar resource nIDResource (its strip is the bitmap it names).
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource);
    // Buttons for the commands of the array (0 = separator), pictures in order.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    void SetHeight(int cyHeight);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    // The tooltip window of the bar (CBRS_TOOLTIPS), or NULL.
    HWND GetToolTipWindow() const { return m_hWndToolTip; }
    // A button's tip is the text after "\n" of its command's string; with this set, a string without "\n"
    // (a bare name, as the palettes' commands have) is the tip as a whole, leading blanks dropped.
    void SetWholeTextTips(BOOL bWhole);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();

protected:
    struct Button {
        UINT id = 0;
        UINT style = 0; // TBBS_ style and state bits
        int image = -1;
        std::string text;
    };
    std::vector<Button> m_buttons;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    HIMAGELIST m_images = nullptr;
    DWORD m_dwCtrlStyle = TBSTYLE_FLAT;
    int m_hot = -1;
    int m_pressed = -1;
    bool m_pressedIn = false;
    HWND m_hWndToolTip = nullptr;
    bool m_bWholeTextTips = false;

    bool Horizontal() const;
    // Button rectangles in client coordinates, laid out along the bar.
    std::vector<CRect> LayoutButtons() const;
    int ButtonAt(CPoint point) const;
    void SyncToolTips();
    void InvalidateButton(int nIndex);
    DECLARE_MESSAGE_MAP()
};

namespace platform {
// The state of a toolbar button as the user sees it (enabled, checked, hidden, pressed), by command id;
// FALSE when the bar has no such button.
struct ToolBarButtonState {
    BOOL enabled = FALSE;
    BOOL checked = FALSE;
    BOOL hidden = FALSE;
};
BOOL GetToolBarButtonState(const CToolBar* pBar, UINT nID, ToolBarButtonState* pState);
} // namespace platform
