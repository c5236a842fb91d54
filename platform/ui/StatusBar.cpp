// The status bar: panes left to right, each a sunken frame around its text, a stretching pane taking what the
// others leave. Pane texts are the bar's own state; painting only shows them.
#include "platform/ui/StatusBar.h"

#include "platform/gdi/Dc.h"
#include "platform/os/Resource.h"
#include "platform/ui/ControlBase.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cstring>

namespace {

// Gap in pixels before the first pane and after each pane. LayoutPanes counts one extra gap in the
// total, so a bar whose panes exactly fill the width still ends with a margin.
constexpr int kPaneGap = 2;
constexpr int kPaneInset = 2; // frame and padding on each side of a pane's text
// Width kept free at the right end for the size grip when LayoutPanes works out how much room the
// stretching pane gets.
constexpr int kGripSize = 12;

// Command UI of an indicator pane.
class StatusCmdUI : public CCmdUI {
public:
    // Maps command-UI calls onto pane style bits. Enable works through SBPS_DISABLED, which hides
    // the pane's text. SetCheck works through SBPS_POPOUT, which draws the pane raised. The style
    // is written only when it changes, so an idle update does not invalidate the bar.
    StatusCmdUI(CStatusBar* bar, int index) : m_bar(bar), m_index(index) {}
    void Enable(BOOL bOn = TRUE) override {
        UINT style = m_bar->GetPaneStyle(m_index);
        UINT next = bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        if (next != style)
            m_bar->SetPaneStyle(m_index, next);
        // Set even when the style was already right, so it records that Enable was called rather
        // than that anything changed.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck = 1) override {
        UINT style = m_bar->GetPaneStyle(m_index);
        UINT next = nCheck ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
        if (next != style)
            m_bar->SetPaneStyle(m_index, next);
    }
    void SetRadio(BOOL bOn = TRUE) override { SetCheck(bOn ? 1 : 0); }
    // Passes bUpdate TRUE, so a changed text is painted at once instead of waiting for the next
    // paint.
    void SetText(LPCTSTR lpszText) override { m_bar->SetPaneText(m_index, lpszText, TRUE); }

private:
    CStatusBar* m_bar;
    int m_index;
};

} // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_WM_SIZE()
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {
    // Only the top border is non-zero. LayoutPanes uses it as the panes' top offset, and
    // CalcFixedLayout adds it to the bar's height.
    m_cxLeftBorder = 0;
    m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    // The top border of a bottom bar is drawn by the panes' frames; the bar keeps no extra line.
    return CreateBar(pParentWnd, dwStyle & ~CBRS_BORDER_ANY, nID);
}

int CStatusBar::TextWidthOf(const std::string& text) const {
    platform::ui::ClientDCScope dc(m_hWnd, platform::ui::WindowFont(m_hWnd));
    return platform::ui::TextWidth(dc.hdc(), text.c_str());
}

// Replaces every pane. With a null array each pane gets id 0. Each pane's width is measured once
// here from its starting text and does not follow later SetPaneText calls, so longer text is
// clipped when painted.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane p;
        p.id = lpIDArray ? lpIDArray[i] : 0;
        if (p.id != ID_SEPARATOR) {
            // Zero-filled, so if both loads fail the pane's text is empty. LoadString stops at 511
            // characters.
            char buf[512] = {0};
            // Tries the resource handle found for the id first, then falls back to the default
            // module.
            if (!::LoadString(AfxFindResourceHandle(p.id, RT_STRING), p.id, buf, (int)sizeof buf))
                ::LoadString(nullptr, p.id, buf, (int)sizeof buf);
            p.text = buf;
        } else if (i == 0) {
            // A separator in the first place becomes the borderless pane that takes all spare
            // width; separators elsewhere stay normal, empty panes of width 0.
            p.style = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        p.width = TextWidthOf(p.text);
        m_panes.push_back(p);
    }
    // Keeps the inherited pane count in step with m_panes.
    m_nCount = (int)m_panes.size();
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

// Example: client width 400, panes of width 100 (stretching) and 50. The total is 106+56=162, and
// the room is 400-2-162-12=224. The first pane spans 2..330 and the second 332..386, which leaves
// the gap and the grip. Only the first stretching pane gets the room. The room never goes below 0,
// so with too little width the panes run past the right edge.
std::vector<CRect> CStatusBar::LayoutPanes() const {
    std::vector<CRect> out;
    CRect c;
    GetClientRect(&c);
    int top = c.top + m_cyTopBorder, bottom = c.bottom - 1;
    int total = 0;
    for (const Pane& p : m_panes)
        total += p.width + 2 * kPaneInset + kPaneGap;
    int room = std::max(0, (int)c.Width() - kPaneGap - total - kGripSize);
    int x = c.left + kPaneGap;
    bool stretched = false;
    for (const Pane& p : m_panes) {
        int w = p.width + 2 * kPaneInset;
        if ((p.style & SBPS_STRETCH) && !stretched) {
            w += room;
            stretched = true;
        }
        out.emplace_back(x, top, x + w, bottom);
        x += w + kPaneGap;
    }
    return out;
}

// Recomputes the whole layout on each call. An out-of-range index gives an empty rectangle, and a
// null pointer is ignored.
void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!lpRect)
        return;
    auto rects = LayoutPanes();
    if (nIndex < 0 || nIndex >= (int)rects.size()) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    *lpRect = rects[(size_t)nIndex];
}

// Returns the first pane with that id. OnSetText relies on this to send frame text to the first
// separator pane.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind)
            return (int)i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return (nIndex >= 0 && nIndex < (int)m_panes.size()) ? m_panes[(size_t)nIndex].id : 0;
}

CString CStatusBar::GetPaneText(int nIndex) const {
    if (nIndex < 0 || nIndex >= (int)m_panes.size())
        return CString();
    return CString(m_panes[(size_t)nIndex].text.c_str());
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const {
    rString = GetPaneText(nIndex);
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size())
        return FALSE;
    // A null text counts as empty. Setting the same text again returns TRUE without repainting.
    std::string text = lpszNewText ? lpszNewText : "";
    if (m_panes[(size_t)nIndex].text == text)
        return TRUE;
    m_panes[(size_t)nIndex].text = text;
    if (m_hWnd) {
        CRect r;
        GetItemRect(nIndex, &r);
        // Invalidates only this pane, without erasing; DoPaint fills the background itself.
        InvalidateRect(&r, FALSE);
        if (bUpdate)
            UpdateWindow();
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) {
        nID = 0;
        nStyle = 0;
        cxWidth = 0;
        return;
    }
    const Pane& p = m_panes[(size_t)nIndex];
    nID = p.id;
    nStyle = p.style;
    cxWidth = p.width;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size())
        return;
    Pane& p = m_panes[(size_t)nIndex];
    p.id = nID;
    p.style = nStyle;
    // A negative width is stored as 0. The whole bar is invalidated because every pane after this
    // one moves.
    p.width = std::max(0, cxWidth);
    if (m_hWnd)
        Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return (nIndex >= 0 && nIndex < (int)m_panes.size()) ? m_panes[(size_t)nIndex].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size() || m_panes[(size_t)nIndex].style == nStyle)
        return;
    m_panes[(size_t)nIndex].style = nStyle;
    if (m_hWnd)
        Invalidate();
}

// Example: a line height of 13 gives 13+4+2+3=22 pixels. With bStretch the width is 32767, so the
// bar takes the whole side; bHorz is not used.
CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    platform::ui::ClientDCScope dc(m_hWnd, platform::ui::WindowFont(m_hWnd));
    int h = platform::ui::LineHeight(dc.hdc()) + 2 * kPaneInset + m_cyTopBorder + 3;
    return CSize(bStretch ? 32767 : 0, h);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // Separator panes are skipped, so the message pane is never updated through command UI.
    for (int i = 0; i < (int)m_panes.size(); ++i) {
        if (m_panes[(size_t)i].id == ID_SEPARATOR)
            continue;
        StatusCmdUI state(this, i);
        state.m_nID = m_panes[(size_t)i].id;
        state.m_nIndex = (UINT)i;
        state.m_nIndexMax = (UINT)m_panes.size();
        // Indicators with no handler keep their state and text.
        state.DoUpdate(pTarget, FALSE);
    }
}

void CStatusBar::DoPaint(CDC* pDC) {
    HDC hdc = pDC->GetSafeHdc();
    using namespace platform::ui;
    CRect c;
    GetClientRect(&c);
    // The whole client area is filled first; panes then draw only their frames and text on top.
    FillSys(hdc, c, COLOR_BTNFACE);
    HGDIOBJ old = SelectObject(hdc, WindowFont(m_hWnd));
    auto rects = LayoutPanes();
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        CRect r = rects[i];
        // Panes are laid out left to right, so once one starts past the right edge every later one
        // does too.
        if (r.left >= c.right)
            break;
        // A popped-out pane is drawn raised even if it also has SBPS_NOBORDERS.
        if (p.style & SBPS_POPOUT)
            DrawEdge3d(hdc, r, EdgeKind::RaisedThin);
        else if (!(p.style & SBPS_NOBORDERS))
            DrawEdge3d(hdc, r, EdgeKind::SunkenThin);
        // A disabled pane keeps its frame but shows no text.
        if (p.style & SBPS_DISABLED)
            continue;
        RECT t{r.left + kPaneInset, r.top + 1, r.right - kPaneInset + 1, r.bottom - 1};
        SaveDC(hdc);
        // Clips to the inside of the frame so long text cannot paint over the border; RestoreDC
        // below removes the clip again.
        IntersectClipRect(hdc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
        DrawControlText(hdc, p.text.c_str(), -1, t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, true,
                        GetSysColor(COLOR_BTNTEXT));
        RestoreDC(hdc, -1);
    }
    // The size grip of a frame that can be resized.
    CWnd* top = GetTopLevelParent();
    // The grip is drawn only when the top-level window has a sizing frame and is not maximised.
    if (top && (top->GetStyle() & WS_THICKFRAME) && !top->IsZoomed()) {
        for (int k = 0; k < 3; ++k) {
            // Three diagonals of 3, 7 and 11 pixel pairs, each further from the corner. Each pair
            // is a highlight pixel with a shadow pixel one to its right. The diagonal runs from
            // (right-2, bottom-2-(d-1)) down to (right-2-(d-1), bottom-2).
            int d = 3 + 4 * k;
            for (int j = 0; j < d; ++j) {
                SetPixelV(hdc, c.right - 2 - j, c.bottom - 2 - (d - 1 - j), GetSysColor(COLOR_BTNHIGHLIGHT));
                SetPixelV(hdc, c.right - 1 - j, c.bottom - 2 - (d - 1 - j), GetSysColor(COLOR_BTNSHADOW));
            }
        }
    }
    SelectObject(hdc, old);
}

// Window text goes to the first separator pane; with none the message returns FALSE.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    int i = CommandToIndex(ID_SEPARATOR);
    if (i < 0)
        return FALSE;
    return SetPaneText(i, (LPCTSTR)lParam, TRUE);
}

// wParam is the buffer size including the terminator. Example: wParam 4 with text "Ready" copies
// "Rea" and returns 3. With no separator pane the result is an empty string.
LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    int i = CommandToIndex(ID_SEPARATOR);
    if (!lParam || wParam == 0)
        return 0;
    std::string s = i >= 0 ? m_panes[(size_t)i].text : std::string();
    size_t n = std::min(s.size(), (size_t)wParam - 1);
    std::memcpy((char*)lParam, s.data(), n);
    ((char*)lParam)[n] = 0;
    return (LRESULT)n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
    int i = CommandToIndex(ID_SEPARATOR);
    return i >= 0 ? (LRESULT)m_panes[(size_t)i].text.size() : 0;
}

// The whole bar is invalidated because the stretching pane's width and the grip's place depend on
// the client width.
void CStatusBar::OnSize(UINT nType, int cx, int cy) {
    Invalidate();
}
