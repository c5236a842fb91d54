// The toolbar. Buttons are laid out in one row (one column when docked at a side) inside the bar's borders
// and gripper; flat buttons show a thin raised frame under the pointer and a sunken one while pressed or
// checked. Pictures come from an image list cut from the button strip, light grey being the transparent
// colour.
#include "platform/ui/ToolBar.h"

#include "platform/gdi/Dc.h"
#include "platform/os/Resource.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ToolTipCtrl.h"

#include <algorithm>
#include <cstring>

namespace {

// Separators take 8 pixels along the bar in either orientation. LayoutButtons and CalcFixedLayout
// both use this value, so the painted positions and the bar's size stay in step.
constexpr int kSeparatorWidth = 8;
// Strip pixels of this colour are drawn as transparent by the image list that LoadBitmap builds.
constexpr COLORREF kStripMask = RGB(192, 192, 192);

// Command UI of one toolbar button: enable and check go to the button's state bits.
class ToolCmdUI : public CCmdUI {
public:
    // The reference points straight at a Button's style in m_buttons, so DoUpdate edits the button
    // in place. The object must not outlive that button or survive a change to the vector.
    explicit ToolCmdUI(UINT& style) : m_style(style) {}
    void Enable(BOOL bOn = TRUE) override {
        if (bOn)
            m_style &= ~TBBS_DISABLED;
        else
            m_style |= TBBS_DISABLED;
        // Records that a handler set the enable state during DoUpdate.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck = 1) override {
        // Both check bits are cleared first. nCheck 1 sets checked, 2 sets indeterminate, and 0 or
        // any other value leaves the button unchecked.
        m_style &= ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            m_style |= TBBS_CHECKED;
        else if (nCheck == 2)
            m_style |= TBBS_INDETERMINATE;
    }
    // A radio item looks the same as a plain check.
    void SetRadio(BOOL bOn = TRUE) override { SetCheck(bOn ? 1 : 0); }
    // Text from command UI is ignored.
    void SetText(LPCTSTR) override {}

private:
    UINT& m_style;
};

// The tip of a command: the part of its string after the first "\n"; without one, the whole string (leading
// blanks dropped) when bWhole, else none.
std::string TipOf(UINT id, bool bWhole) {
    // Holds at most 511 characters plus the terminator. Longer strings are cut off by LoadString.
    char buf[512] = {0};
    // A missing string gives an empty tip, and SyncToolTips then adds no tool for that button.
    if (!::LoadString(AfxFindResourceHandle(id, RT_STRING), id, buf, (int)sizeof buf))
        return std::string();
    // For example, "Open a document\nOpen" gives "Open". Only text after the first newline is
    // kept.
    if (const char* nl = std::strchr(buf, '\n'))
        return std::string(nl + 1);
    if (!bWhole)
        return std::string();
    // Only spaces are skipped, not tabs. "  Pencil" gives "Pencil" when bWhole is set.
    const char* p = buf;
    while (*p == ' ')
        ++p;
    return std::string(p);
}

} // namespace

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CToolBar::CToolBar() {
    // Default borders. CreateEx replaces them through SetBorders when it gets a non-null
    // rectangle.
    m_cxLeftBorder = 1;
    m_cxRightBorder = 1;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

// The bar owns m_images. LoadBitmap destroys the list it replaces, and this destroys the last one.
CToolBar::~CToolBar() {
    if (m_images)
        ImageList_Destroy(m_images);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // Passes control style 0, so a bar made this way is not flat and DoPaint gives every button a
    // raised edge.
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    // Stored before the window exists, because DoPaint reads TBSTYLE_FLAT from it.
    m_dwCtrlStyle = dwCtrlStyle;
    // A null rectangle keeps the constructor's borders.
    if (!rcBorders.IsRectNull())
        SetBorders(&rcBorders);
    return CreateBar(pParentWnd, dwStyle, nID);
}

int CToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The tooltip is a top-level popup owned by the bar. OnDestroy destroys it before the bar
    // itself goes.
    if (m_dwStyle & CBRS_TOOLTIPS) {
        m_hWndToolTip = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "tooltips_class32", "", WS_POPUP,
                                         0, 0, 0, 0, m_hWnd, nullptr, nullptr, nullptr);
    }
    return 0;
}

void CToolBar::OnDestroy() {
    if (m_hWndToolTip && ::IsWindow(m_hWndToolTip))
        ::DestroyWindow(m_hWndToolTip);
    // Cleared so that SyncToolTips and Relay do nothing once the bar is destroyed.
    m_hWndToolTip = nullptr;
    CControlBar::OnDestroy();
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    // Looks first in the module that holds the resource, then through the overload that takes only
    // the id.
    HINSTANCE module = AfxFindResourceHandle(nIDResource, RT_TOOLBAR);
    auto t = platform::LoadToolbarTemplate(module, nIDResource);
    if (!t)
        t = platform::LoadToolbarTemplate(nIDResource);
    if (!t)
        return FALSE;
    // A button is its image plus 7 pixels each way, so a 16x15 image gives a 23x22 button. This is
    // set before LoadBitmap because the strip is cut at m_sizeImage.cx.
    SetSizes(CSize(t->buttonWidth + 7, t->buttonHeight + 7), CSize(t->buttonWidth, t->buttonHeight));
    // The template's ids are copied into a contiguous array for SetButtons.
    std::vector<UINT> ids(t->buttons.begin(), t->buttons.end());
    if (!SetButtons(ids.data(), (int)ids.size()))
        return FALSE;
    // A missing strip leaves the buttons without pictures rather than failing the bar.
    LoadBitmap(t->bitmapId ? t->bitmapId : nIDResource);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName) {
    // Only integer ids made with MAKEINTRESOURCE (values up to 0xFFFF) are accepted. A resource
    // named by a string returns FALSE.
    if ((UINT_PTR)lpszResourceName > 0xFFFF)
        return FALSE;
    return LoadToolBar((UINT)(UINT_PTR)lpszResourceName);
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
    // The strip is cut into pictures m_sizeImage.cx wide, so SetSizes must come first. The list
    // may not grow.
    HIMAGELIST list = ImageList_LoadBitmap(AfxFindResourceHandle(nIDResource, RT_BITMAP),
                                           MAKEINTRESOURCE(nIDResource), m_sizeImage.cx, 0, kStripMask);
    // On failure the previous list and pictures stay.
    if (!list)
        return FALSE;
    if (m_images)
        ImageList_Destroy(m_images);
    m_images = list;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    // Picture indexes count only non-separators. Ids {10, sep, 11} give images 0, none and 1.
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Button b;
        b.id = lpIDArray ? lpIDArray[i] : 0;
        if (b.id == ID_SEPARATOR) {
            b.style = TBBS_SEPARATOR;
        } else {
            b.style = TBBS_BUTTON;
            b.image = image++;
        }
        m_buttons.push_back(b);
    }
    // Keeps the base class's button count equal to the vector's size.
    m_nCount = (int)m_buttons.size();
    // Tools are keyed by button index and rectangle, so they are rebuilt whenever buttons change.
    SyncToolTips();
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    // Rectangles depend on the sizes, so the tooltip tools are rebuilt.
    SyncToolTips();
}

void CToolBar::SetHeight(int cyHeight) {
    CRect inside(0, 0, 0, 0);
    // The inside rectangle of an empty rectangle is used to turn a bar height into a button
    // height. The result is clamped to at least 1.
    CalcInsideRect(inside, TRUE);
    m_sizeButton.cy = std::max(1, cyHeight + (int)inside.Height());
}

bool CToolBar::Horizontal() const {
    // Horizontal unless only CBRS_ORIENT_VERT is set. With both orientation bits set, the bar
    // counts as horizontal.
    return !(m_dwStyle & CBRS_ORIENT_VERT) || (m_dwStyle & CBRS_ORIENT_HORZ);
}

std::vector<CRect> CToolBar::LayoutButtons() const {
    std::vector<CRect> out;
    CRect inside(0, 0, 0, 0);
    // Layout starts at the inside corner, so buttons sit within the borders and gripper.
    CalcInsideRect(inside, Horizontal());
    int x = inside.left, y = inside.top;
    bool horz = Horizontal();
    for (const Button& b : m_buttons) {
        // A hidden button keeps an empty rectangle, so rects[i] still matches m_buttons[i].
        // ButtonAt, DoPaint and SyncToolTips index both vectors together.
        if (b.style & TBBS_HIDDEN) {
            out.emplace_back(0, 0, 0, 0);
            continue;
        }
        // Size along the bar is the button width when horizontal and the height when vertical.
        // Horizontal [button, separator, button] from x 0 gives 0–23, 23–31 and 31–54.
        int size = (b.style & TBBS_SEPARATOR) ? kSeparatorWidth : (horz ? m_sizeButton.cx : m_sizeButton.cy);
        if (horz) {
            out.emplace_back(x, y, x + size, y + m_sizeButton.cy);
            x += size;
        } else {
            out.emplace_back(x, y, x + m_sizeButton.cx, y + size);
            y += size;
        }
    }
    return out;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!lpRect)
        return;
    auto rects = LayoutButtons();
    // An index out of range gives an empty rectangle.
    if (nIndex < 0 || nIndex >= (int)rects.size()) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    *lpRect = rects[(size_t)nIndex];
}

int CToolBar::ButtonAt(CPoint point) const {
    auto rects = LayoutButtons();
    // Separators and hidden buttons are never hit. A result of -1 means the gripper, the borders,
    // a separator or the empty end.
    for (size_t i = 0; i < rects.size(); ++i)
        if (!(m_buttons[i].style & (TBBS_SEPARATOR | TBBS_HIDDEN)) && rects[i].PtInRect(point))
            return (int)i;
    return -1;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    int along = 0;
    for (const Button& b : m_buttons) {
        if (b.style & TBBS_HIDDEN)
            continue;
        // Must add up the same sizes as LayoutButtons, or the bar's size and the painted buttons
        // disagree.
        along += (b.style & TBBS_SEPARATOR) ? kSeparatorWidth : (bHorz ? m_sizeButton.cx : m_sizeButton.cy);
    }
    CSize size;
    if (bHorz) {
        // A stretched bar asks for 32767 along its length so it takes the whole side. Otherwise
        // the summed lengths plus borders are used, for example 54 for button, separator, button.
        size.cx = bStretch ? 32767 : along - inside.Width();
        size.cy = m_sizeButton.cy - inside.Height();
    } else {
        size.cx = m_sizeButton.cx - inside.Width();
        size.cy = bStretch ? 32767 : along - inside.Height();
    }
    return size;
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD nMode) {
    // nLength is ignored. Only the stretch and horizontal flags choose the layout.
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == nIDFind && !(m_buttons[i].style & TBBS_SEPARATOR))
            return (int)i;
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
    // An index out of range gives 0.
    return (nIndex >= 0 && nIndex < (int)m_buttons.size()) ? m_buttons[(size_t)nIndex].id : 0;
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    return (nIndex >= 0 && nIndex < (int)m_buttons.size()) ? m_buttons[(size_t)nIndex].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= (int)m_buttons.size())
        return;
    UINT old = m_buttons[(size_t)nIndex].style;
    m_buttons[(size_t)nIndex].style = nStyle;
    // Hiding or becoming a separator moves every later button, so the whole bar repaints and the
    // tips are rebuilt. Any other change repaints one button.
    if ((old ^ nStyle) & (TBBS_HIDDEN | TBBS_SEPARATOR)) {
        SyncToolTips();
        if (m_hWnd)
            Invalidate();
        return;
    }
    InvalidateButton(nIndex);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    if (nIndex < 0 || nIndex >= (int)m_buttons.size()) {
        nID = 0;
        nStyle = 0;
        iImage = -1;
        return;
    }
    const Button& b = m_buttons[(size_t)nIndex];
    nID = b.id;
    nStyle = b.style;
    iImage = b.image;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    if (nIndex < 0 || nIndex >= (int)m_buttons.size())
        return;
    Button& b = m_buttons[(size_t)nIndex];
    b.id = nID;
    b.style = nStyle;
    // Separators keep no picture index.
    b.image = (nStyle & TBBS_SEPARATOR) ? -1 : iImage;
    SyncToolTips();
    if (m_hWnd)
        Invalidate();
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText) {
    if (nIndex < 0 || nIndex >= (int)m_buttons.size())
        return FALSE;
    // A null text is stored as empty.
    m_buttons[(size_t)nIndex].text = lpszText ? lpszText : "";
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const {
    if (nIndex < 0 || nIndex >= (int)m_buttons.size())
        return CString();
    return CString(m_buttons[(size_t)nIndex].text.c_str());
}

void CToolBar::InvalidateButton(int nIndex) {
    // Before the window exists, there is nothing to repaint.
    if (!m_hWnd)
        return;
    CRect r;
    GetItemRect(nIndex, &r);
    // FALSE skips erasing, because DoPaint fills each button's face itself.
    InvalidateRect(&r, FALSE);
}

void CToolBar::SetWholeTextTips(BOOL bWhole) {
    m_bWholeTextTips = bWhole != FALSE;
    SyncToolTips();
}

void CToolBar::SyncToolTips() {
    // Does nothing before creation or without CBRS_TOOLTIPS. Tips come from the next call after
    // the window and tooltip exist.
    if (!m_hWndToolTip || !m_hWnd)
        return;
    // One tool per visible button, numbered by index + 1.
    while (::SendMessage(m_hWndToolTip, TTM_GETTOOLCOUNT, 0, 0) > 0) {
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        if (!::SendMessage(m_hWndToolTip, TTM_ENUMTOOLS, 0, (LPARAM)&ti))
            break;
        ::SendMessage(m_hWndToolTip, TTM_DELTOOL, 0, (LPARAM)&ti);
    }
    auto rects = LayoutButtons();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (b.style & (TBBS_SEPARATOR | TBBS_HIDDEN))
            continue;
        std::string tip = TipOf(b.id, m_bWholeTextTips);
        if (tip.empty())
            continue;
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = m_hWnd;
        // The tool id is index + 1, so no tool id is ever 0.
        ti.uId = i + 1;
        ti.rect = rects[i];
        ti.lpszText = tip.data();
        ::SendMessage(m_hWndToolTip, TTM_ADDTOOL, 0, (LPARAM)&ti);
    }
}

void CToolBar::DoPaint(CDC* pDC) {
    // The base class paints the bar's background and frame before the buttons.
    CControlBar::DoPaint(pDC);
    HDC hdc = pDC->GetSafeHdc();
    using namespace platform::ui;
    const bool flat = (m_dwCtrlStyle & TBSTYLE_FLAT) != 0;
    const bool horz = Horizontal();
    auto rects = LayoutButtons();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        CRect r = rects[i];
        if (b.style & TBBS_HIDDEN)
            continue;
        if (b.style & TBBS_SEPARATOR) {
            if (flat) {
                if (horz) {
                    // Draws a two-pixel etched line centred in the separator. An 8-wide separator
                    // at left 23 gives the shadow at x 26 and the highlight at 27.
                    int x = r.left + r.Width() / 2 - 1;
                    FillSolid(hdc, RECT{x, r.top + 2, x + 1, r.bottom - 2}, GetSysColor(COLOR_BTNSHADOW));
                    FillSolid(hdc, RECT{x + 1, r.top + 2, x + 2, r.bottom - 2},
                              GetSysColor(COLOR_BTNHIGHLIGHT));
                } else {
                    int y = r.top + r.Height() / 2 - 1;
                    FillSolid(hdc, RECT{r.left + 2, y, r.right - 2, y + 1}, GetSysColor(COLOR_BTNSHADOW));
                    FillSolid(hdc, RECT{r.left + 2, y + 1, r.right - 2, y + 2},
                              GetSysColor(COLOR_BTNHIGHLIGHT));
                }
            }
            continue;
        }
        const bool enabled = !(b.style & TBBS_DISABLED);
        const bool checked = (b.style & TBBS_CHECKED) != 0;
        // A button looks pressed while it is held with the pointer over it, or while code has set
        // TBBS_PRESSED.
        const bool pressed = ((int)i == m_pressed && m_pressedIn) || (b.style & TBBS_PRESSED);
        // Only flat bars track a hot button, and only when it is enabled.
        const bool hot = flat && (int)i == m_hot && enabled;
        FillSys(hdc, r, COLOR_BTNFACE);
        // Each row is offset by one pixel, making a checkerboard of highlight pixels inside a
        // 2-pixel margin.
        if (checked && !pressed) {
            // A checked button shows a light raster behind its picture.
            for (int y = r.top + 2; y < r.bottom - 2; ++y)
                for (int x = r.left + 2 + ((y + r.left) & 1); x < r.right - 2; x += 2)
                    SetPixelV(hdc, x, y, GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        // Priority order is sunken for pressed or checked, then the thin raised hot frame, then
        // the raised edge that non-flat bars always draw.
        if (pressed || checked)
            DrawEdge3d(hdc, r, flat ? EdgeKind::SunkenThin : EdgeKind::Pushed);
        else if (hot)
            DrawEdge3d(hdc, r, EdgeKind::RaisedThin);
        else if (!flat)
            DrawEdge3d(hdc, r, EdgeKind::Raised);
        if (m_images && b.image >= 0) {
            // The picture is centred and shifted one pixel down and right when sunken, so it looks
            // pushed in.
            int x = r.left + (r.Width() - m_sizeImage.cx) / 2;
            int y = r.top + (r.Height() - m_sizeImage.cy) / 2;
            if (pressed || checked) {
                ++x;
                ++y;
            }
            if (enabled)
                ImageList_Draw(m_images, b.image, hdc, x, y, ILD_TRANSPARENT);
            else
                platform::ImageListDrawDisabled(m_images, b.image, hdc, x, y);
        }
    }
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        Button& b = m_buttons[i];
        // Separators have no command to update.
        if (b.style & TBBS_SEPARATOR)
            continue;
        UINT before = b.style;
        // DoUpdate writes b.style through the reference. Comparing it with before limits
        // repainting to buttons that changed.
        ToolCmdUI state(b.style);
        state.m_nID = b.id;
        state.m_nIndex = (UINT)i;
        state.m_nIndexMax = (UINT)m_buttons.size();
        state.DoUpdate(pTarget, bDisableIfNoHndler);
        if (b.style != before) {
            // If a button is disabled while held down, its press is dropped and capture released.
            // Letting go then sends no command.
            if ((b.style & TBBS_DISABLED) && (int)i == m_pressed) {
                m_pressed = -1;
                if (::GetCapture() == m_hWnd)
                    ::ReleaseCapture();
            }
            InvalidateButton((int)i);
        }
    }
}

namespace {
void Relay(HWND tip) {
    if (!tip)
        return;
    // The tooltip is handed a copy of the mouse message it must see to show or hide tips.
    if (const MSG* m = CWnd::GetCurrentMessage()) {
        MSG copy = *m;
        ::SendMessage(tip, TTM_RELAYEVENT, 0, (LPARAM)&copy);
    }
}
} // namespace

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
    Relay(m_hWndToolTip);
    int i = ButtonAt(point);
    if (i < 0) {
        // Away from the buttons (the gripper, a separator, the bar's end): drag the bar to dock or float it.
        BeginDockDrag(point);
        return;
    }
    // A disabled button neither presses nor starts a dock drag.
    if (m_buttons[(size_t)i].style & TBBS_DISABLED)
        return;
    m_pressed = i;
    m_pressedIn = true;
    // Capture lets OnLButtonUp run even if the button is released outside the bar.
    SetCapture();
    InvalidateButton(i);
}

void CToolBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // The first click of the double click already began a drag. It is cancelled before docking
    // toggles.
    if (ButtonAt(point) < 0) {
        CancelDockDrag();
        ToggleDocking();
        return;
    }
    // A double click on a button is a second press, so two quick clicks send the command twice.
    OnLButtonDown(nFlags, point);
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point) {
    Relay(m_hWndToolTip);
    if (IsDockDragging())
        return;
    int i = ButtonAt(point);
    // While a button is held, only its in/out look changes. The hot button does not move.
    if (m_pressed >= 0) {
        bool in = i == m_pressed;
        if (in != m_pressedIn) {
            m_pressedIn = in;
            InvalidateButton(m_pressed);
        }
        return;
    }
    // A disabled button never becomes hot.
    if (i >= 0 && (m_buttons[(size_t)i].style & TBBS_DISABLED))
        i = -1;
    if (i != m_hot) {
        int old = m_hot;
        m_hot = i;
        if (old >= 0)
            InvalidateButton(old);
        if (i >= 0) {
            InvalidateButton(i);
            // Asks for WM_MOUSELEAVE each time a new button turns hot, so OnMouseLeave can clear
            // it.
            TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
        }
    }
}

void CToolBar::OnMouseLeave() {
    if (m_hot >= 0) {
        int old = m_hot;
        m_hot = -1;
        InvalidateButton(old);
    }
    // Hides any tip still showing once the pointer leaves.
    if (m_hWndToolTip)
        ::SendMessage(m_hWndToolTip, TTM_POP, 0, 0);
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point) {
    Relay(m_hWndToolTip);
    if (IsDockDragging()) {
        EndDockDrag(nFlags, point);
        return;
    }
    if (m_pressed < 0)
        return;
    int i = m_pressed;
    // The command fires only when the pointer is still over the same button at release.
    bool in = m_pressedIn && ButtonAt(point) == i;
    m_pressed = -1;
    m_pressedIn = false;
    // Capture is released before the command is sent. OnCaptureChanged then finds m_pressed
    // already -1.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    InvalidateButton(i);
    // Also covers buttons removed while one was held.
    if (!in || i >= (int)m_buttons.size())
        return;
    Button& b = m_buttons[(size_t)i];
    // Both group and check bits are needed. The group is the run of adjacent such buttons, so
    // clicking 3 in a group spanning 2–4 clears 2, 3 and 4, then checks 3.
    if ((b.style & TBBS_CHECKGROUP) == TBBS_CHECKGROUP) {
        // A group of check buttons: this one checked, the others of the group cleared.
        int first = i, last = i;
        while (first > 0 && (m_buttons[(size_t)first - 1].style & TBBS_CHECKGROUP) == TBBS_CHECKGROUP)
            --first;
        while (last + 1 < (int)m_buttons.size() &&
               (m_buttons[(size_t)last + 1].style & TBBS_CHECKGROUP) == TBBS_CHECKGROUP)
            ++last;
        for (int k = first; k <= last; ++k) {
            m_buttons[(size_t)k].style &= ~TBBS_CHECKED;
            InvalidateButton(k);
        }
        b.style |= TBBS_CHECKED;
    } else if (b.style & TBBS_CHECKBOX) {
        // A check box flips its checked bit on each click.
        b.style ^= TBBS_CHECKED;
    }
    // The id is read before the send, while b still refers to this button.
    UINT id = b.id;
    // Commands go to the docking frame, and to the owner when there is none.
    CWnd* target = GetDockingFrame();
    if (!target)
        target = GetOwner();
    if (target)
        target->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void CToolBar::OnCaptureChanged(CWnd* pWnd) {
    // Capture moving to another window, or to none, ends a dock drag or a press. Capture moving to
    // the bar itself changes nothing.
    if (IsDockDragging() && (!pWnd || pWnd->m_hWnd != m_hWnd))
        CancelDockDrag();
    if (m_pressed >= 0 && (!pWnd || pWnd->m_hWnd != m_hWnd)) {
        int i = m_pressed;
        m_pressed = -1;
        m_pressedIn = false;
        InvalidateButton(i);
    }
}

namespace platform {
// Looks up the first non-separator button with the id. An unknown id or a null pointer gives FALSE
// and leaves pState untouched.
BOOL GetToolBarButtonState(const CToolBar* pBar, UINT nID, ToolBarButtonState* pState) {
    if (!pBar || !pState)
        return FALSE;
    int i = pBar->CommandToIndex(nID);
    if (i < 0)
        return FALSE;
    UINT style = pBar->GetButtonStyle(i);
    pState->enabled = !(style & TBBS_DISABLED);
    pState->checked = (style & TBBS_CHECKED) != 0;
    pState->hidden = (style & TBBS_HIDDEN) != 0;
    return TRUE;
}
} // namespace platform
