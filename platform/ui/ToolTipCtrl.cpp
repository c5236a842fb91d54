// The tooltip control: a list of tools (a window, or a rectangle of a window) with their texts, and the
// relayed mouse messages that decide which tool the pointer rests on. Timers on the platform clock show and
// hide the tip.
#include "platform/ui/ToolTipCtrl.h"

#include "platform/gdi/Screen.h"
#include "platform/os/Resource.h"
#include "platform/ui/ControlBase.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Input.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

// Timer ids for this window: kShowTimer waits out the initial or reshow delay before the tip
// appears, and kPopTimer hides it after the auto-pop delay. Each fires at most once in effect,
// because its handler or Hide kills it.
constexpr UINT_PTR kShowTimer = 0x5454;
constexpr UINT_PTR kPopTimer = 0x5455;

// One registered tool, keyed by its owner window and id. For a TTF_IDISHWND tool the id holds the
// handle of the window that is the tool, and rect plays no part in hit-testing.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{0, 0, 0, 0};
    // Text fixed when the tool is added or updated, with resource strings already loaded; not used
    // while callback is true.
    std::string text;
    // True when the tool was added with LPSTR_TEXTCALLBACK; its text is then fetched from the
    // owner with TTN_GETDISPINFO each time it is needed.
    bool callback = false;
    HINSTANCE hinst = nullptr;
    LPARAM lParam = 0;
};

class ToolTipProcedure : public ControlProcedure {
public:
    // Tools in insertion order. m_current is an index into this vector, so any erase must adjust
    // it.
    std::vector<Tool> m_tools;
    // Cleared by TTM_ACTIVATE(FALSE). Relayed moves still update m_current, but no show timer
    // starts and Show does nothing.
    bool m_active = true;
    int m_current = -1; // the tool under the pointer
    bool m_showing = false;
    bool m_suppressed = false; // a click hid the tip: no tip until the pointer reaches another tool
    // Text drawn by Paint and returned by WM_GETTEXT; Show fills it and Hide empties it.
    std::string m_shown;
    // CLR_DEFAULT means the system info colours are used, resolved at paint time.
    COLORREF m_bk = CLR_DEFAULT, m_fg = CLR_DEFAULT;
    // Delays in milliseconds; the defaults are the same values TTM_SETDELAYTIME restores for a
    // negative time.
    int m_initial = 500, m_autopop = 5000, m_reshow = 100;
    // Zero or less keeps the tip on one line, measured against a 2000-pixel width; a positive
    // value wraps the text at that width.
    int m_maxWidth = -1;
    // Extra padding inside the fixed 4- and 3-pixel insets, used both when Show sizes the window
    // and when Paint draws.
    RECT m_margin{0, 0, 0, 0};

    // Linear search on the (owner window, id) key, giving -1 when absent; every TTM_ message that
    // names a tool finds it through here.
    int FindTool(HWND hwnd, UINT_PTR id) const {
        for (size_t i = 0; i < m_tools.size(); ++i)
            if (m_tools[i].hwnd == hwnd && m_tools[i].id == id)
                return (int)i;
        return -1;
    }

    // Turns a caller's text pointer into stored text. Null and the callback marker give an empty
    // string, values up to 0xFFFF are string resource ids loaded from ti.hinst, and anything else
    // is copied as a C string.
    static std::string TextOf(const TOOLINFO& ti) {
        if (!ti.lpszText || ti.lpszText == LPSTR_TEXTCALLBACK)
            return std::string();
        if ((UINT_PTR)ti.lpszText <= 0xFFFF) {
            // A loaded resource string is cut to 511 characters by this buffer.
            char buf[512] = {0};
            ::LoadString(ti.hinst, (UINT)(UINT_PTR)ti.lpszText, buf, (int)sizeof buf);
            return buf;
        }
        return ti.lpszText;
    }

    // Copies a tool back into a caller's TOOLINFO. The caller asks for no text by leaving lpszText
    // null or set to the callback marker.
    static void Fill(const Tool& t, TOOLINFO& out) {
        out.uFlags = t.flags;
        out.hwnd = t.hwnd;
        out.uId = t.id;
        out.rect = t.rect;
        out.hinst = t.hinst;
        out.lParam = t.lParam;
        if (out.lpszText && out.lpszText != LPSTR_TEXTCALLBACK) {
            // For a callback tool the caller's pointer is replaced by the marker and nothing is
            // written through it.
            if (t.callback) {
                out.lpszText = LPSTR_TEXTCALLBACK;
            } else {
                // At most 79 characters plus the terminator are written, so the caller's buffer
                // must hold 80.
                size_t n = std::min<size_t>(t.text.size(), 79);
                std::memcpy(out.lpszText, t.text.data(), n);
                out.lpszText[n] = 0;
            }
        }
    }

    // Finds the tool under a relayed point. The first match in insertion order wins, so an earlier
    // whole-window tool shadows later rectangle tools of the same window.
    int ToolAt(HWND hwnd, POINT client) const {
        for (size_t i = 0; i < m_tools.size(); ++i) {
            const Tool& t = m_tools[i];
            // A whole-window tool ignores the point: any message from that window hits it.
            if (t.flags & TTF_IDISHWND) {
                if ((HWND)t.id == hwnd)
                    return (int)i;
            } else if (t.hwnd == hwnd && ::PtInRect(&t.rect, client)) {
                return (int)i;
            }
        }
        return -1;
    }

    // Text for a tool index, fetched fresh on each call: the stored text, or for a callback tool a
    // TTN_GETDISPINFO round trip to its owner. An index out of range gives an empty string.
    std::string CurrentText(int index) {
        if (index < 0 || index >= (int)m_tools.size())
            return std::string();
        const Tool& t = m_tools[(size_t)index];
        if (!t.callback)
            return t.text;
        NMTTDISPINFO di{};
        di.hdr.hwndFrom = m_hwnd;
        di.hdr.idFrom = t.id;
        di.hdr.code = TTN_GETDISPINFO;
        di.uFlags = t.flags;
        di.lParam = t.lParam;
        // The owner may fill szText in place, point lpszText at its own string, or set it to a
        // resource id with hinst. Starting lpszText at the struct's own buffer makes the first of
        // these work without further setup.
        di.lpszText = di.szText;
        ::SendMessage(t.hwnd, WM_NOTIFY, t.id, (LPARAM)&di);
        // An owner that sets lpszText to null gets no tip, since Show skips empty text.
        if (!di.lpszText)
            return std::string();
        if ((UINT_PTR)di.lpszText <= 0xFFFF) {
            char buf[512] = {0};
            ::LoadString(di.hinst, (UINT)(UINT_PTR)di.lpszText, buf, (int)sizeof buf);
            return buf;
        }
        return di.lpszText;
    }

    // The pop timer is killed even when nothing is showing. Only a visible tip is hidden, and then
    // the current tool's owner gets TTN_POP. m_current is left unchanged.
    void Hide() {
        ::KillTimer(m_hwnd, kPopTimer);
        if (!m_showing)
            return;
        m_showing = false;
        m_shown.clear();
        ::ShowWindow(m_hwnd, SW_HIDE);
        if (m_current >= 0 && m_current < (int)m_tools.size()) {
            NMHDR hdr{m_hwnd, m_tools[(size_t)m_current].id, TTN_POP};
            ::SendMessage(m_tools[(size_t)m_current].hwnd, WM_NOTIFY, hdr.idFrom, (LPARAM)&hdr);
        }
    }

    // Shows the tip for m_current near the cursor. It measures the text, sizes and places the
    // window, sends TTN_SHOW to the owner and starts the auto-pop timer. Nothing happens while
    // inactive, with no current tool, or when the text is empty.
    void Show() {
        if (!m_active || m_current < 0 || m_current >= (int)m_tools.size())
            return;
        std::string text = CurrentText(m_current);
        if (text.empty())
            return;
        m_shown = text;
        ClientDCScope dc(m_hwnd, Font());
        // DT_CALCRECT widens or narrows calc to the text. The height starts at 0 and comes back as
        // the height of the laid-out text.
        RECT calc{0, 0, m_maxWidth > 0 ? m_maxWidth : 2000, 0};
        DrawText(dc.hdc(), text.c_str(), -1, &calc, DT_CALCRECT | Format());
        // 8 and 6 are twice the 4- and 3-pixel insets Paint uses, so the text fits the window
        // exactly. Example: text 100x16 with no margins gives a 108x22 window.
        int w = calc.right - calc.left + 8 + m_margin.left + m_margin.right;
        int h = calc.bottom - calc.top + 6 + m_margin.top + m_margin.bottom;
        POINT p;
        ::GetCursorPos(&p);
        ScreenMetrics screen = GetScreenMetrics();
        // The tip starts at the cursor's x but is pushed left to stay on screen. Example: screen
        // width 1024, w 108, cursor x 1000 gives x = 916.
        int x = std::clamp((int)p.x, 0, std::max(0, screen.width - w));
        // The tip goes 20 pixels below the cursor. If that runs off the bottom, it goes above the
        // cursor with a 4-pixel gap, and never above the top edge. Example: h 22, screen height
        // 768, cursor y 760: 780 + 22 > 768, so y = 734.
        int y = p.y + 20;
        if (y + h > screen.height)
            y = std::max(0, (int)p.y - h - 4);
        ::SetWindowPos(m_hwnd, HWND_TOP, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // m_showing is set before TTN_SHOW goes out, so an owner asking TTM_GETCURRENTTOOL from
        // that notification gets TRUE.
        m_showing = true;
        Redraw();
        const Tool& t = m_tools[(size_t)m_current];
        NMHDR hdr{m_hwnd, t.id, TTN_SHOW};
        ::SendMessage(t.hwnd, WM_NOTIFY, hdr.idFrom, (LPARAM)&hdr);
        ::SetTimer(m_hwnd, kPopTimer, (UINT)std::max(10, m_autopop), nullptr);
    }

    // Used both for measuring in Show and for drawing in Paint, so the two lay the text out the
    // same way. Words break only when a positive maximum width is set.
    UINT Format() const {
        return DT_EXPANDTABS | ((Style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0) |
               (m_maxWidth > 0 ? DT_WORDBREAK : 0);
    }

    // Updates the show and hide state from a message the owner relayed. Only moves that change the
    // tool under the pointer, and button messages, have any effect.
    void Relay(const MSG& msg) {
        switch (msg.message) {
            case WM_MOUSEMOVE: {
                POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
                int tool = ToolAt(msg.hwnd, p);
                // Staying on the same tool, or staying off all tools, leaves the timers and the
                // tip alone, so small moves within a tool do not restart the delay.
                if (tool == m_current)
                    return;
                // Whether a tip was up picks the next delay. Moving straight from a shown tip to
                // another tool uses the reshow delay (default 100 ms) instead of the initial one
                // (default 500 ms).
                bool wasShowing = m_showing;
                Hide();
                m_current = tool;
                // Reaching a different tool lifts the suppression that a click or an auto-pop set.
                m_suppressed = false;
                ::KillTimer(m_hwnd, kShowTimer);
                // With the 10 ms floor, a delay set to 0 still goes through WM_TIMER.
                if (tool >= 0 && m_active)
                    ::SetTimer(m_hwnd, kShowTimer, (UINT)std::max(10, wasShowing ? m_reshow : m_initial),
                               nullptr);
                return;
            }
            // Any button press or release hides the tip and cancels a pending show. It also
            // suppresses tips until the pointer reaches another tool or leaves all tools.
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
            case WM_MBUTTONUP:
            case WM_NCLBUTTONDOWN:
                ::KillTimer(m_hwnd, kShowTimer);
                Hide();
                m_suppressed = true;
                return;
            default:
                return;
        }
    }

    // Fills the client with the tip colour and frames it, then draws m_shown inset by 4 and 3
    // pixels plus the margins, the size Show computed.
    void Paint(HDC hdc) override {
        RECT c = Client();
        COLORREF bk = m_bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : m_bk;
        COLORREF fg = m_fg == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : m_fg;
        FillSolid(hdc, c, bk);
        FrameSolid(hdc, c, GetSysColor(COLOR_WINDOWFRAME));
        RECT t{c.left + 4 + m_margin.left, c.top + 3 + m_margin.top, c.right - 4 - m_margin.right,
               c.bottom - 3 - m_margin.bottom};
        DrawControlText(hdc, m_shown.c_str(), -1, t, Format(), true, fg);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            // Paint covers the whole client, so background erasing is skipped.
            case WM_ERASEBKGND:
                return 1;
            // Clicking the tip neither activates it nor takes focus from the application.
            case WM_MOUSEACTIVATE:
                return MA_NOACTIVATE;
            // Mouse input passes through the tip to the window beneath it.
            case WM_NCHITTEST:
                return HTTRANSPARENT;
            case WM_DESTROY:
                ::KillTimer(m_hwnd, kShowTimer);
                ::KillTimer(m_hwnd, kPopTimer);
                return 0;
            // The show timer fires once: it is killed here, and Show runs only if no click or
            // auto-pop has suppressed tips since the pointer reached this tool.
            case WM_TIMER:
                if (wParam == kShowTimer) {
                    ::KillTimer(m_hwnd, kShowTimer);
                    if (!m_suppressed)
                        Show();
                    return 0;
                }
                // After the auto-pop delay the tip hides and stays hidden until the pointer
                // reaches another tool.
                if (wParam == kPopTimer) {
                    Hide();
                    m_suppressed = true;
                    return 0;
                }
                return Default(message, wParam, lParam);
            // Turning off stops any pending show and hides the tip. m_current keeps tracking, so
            // after turning back on a tip needs the pointer to move to another tool.
            case TTM_ACTIVATE:
                m_active = wParam != 0;
                if (!m_active) {
                    ::KillTimer(m_hwnd, kShowTimer);
                    Hide();
                }
                return 0;
            // Registers a tool from a TOOLINFO. A tool with the same owner and id is replaced in
            // place, never duplicated. Returns FALSE only for a null pointer.
            case TTM_ADDTOOL: {
                auto* ti = (const TOOLINFO*)lParam;
                if (!ti)
                    return FALSE;
                Tool t;
                t.flags = ti->uFlags;
                t.hwnd = ti->hwnd;
                t.id = ti->uId;
                t.rect = ti->rect;
                t.hinst = ti->hinst;
                t.lParam = ti->lParam;
                t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
                // The text is read now: a resource string is loaded once, and a plain string is
                // copied, so the caller's buffer need not outlive the call.
                t.text = TextOf(*ti);
                int existing = FindTool(t.hwnd, t.id);
                if (existing >= 0)
                    m_tools[(size_t)existing] = t;
                else
                    m_tools.push_back(t);
                return TRUE;
            }
            case TTM_DELTOOL: {
                auto* ti = (const TOOLINFO*)lParam;
                if (!ti)
                    return 0;
                int i = FindTool(ti->hwnd, ti->uId);
                if (i >= 0) {
                    // Removing the current tool hides the tip. Removing one before it shifts
                    // m_current down so it still names the same tool. Example: current 3, tool 1
                    // deleted, current becomes 2.
                    if (i == m_current) {
                        Hide();
                        m_current = -1;
                    } else if (i < m_current) {
                        --m_current;
                    }
                    m_tools.erase(m_tools.begin() + i);
                }
                return 0;
            }
            // Only the rectangle changes; a null pointer or an unknown tool is ignored.
            case TTM_NEWTOOLRECT: {
                auto* ti = (const TOOLINFO*)lParam;
                int i = ti ? FindTool(ti->hwnd, ti->uId) : -1;
                if (i >= 0)
                    m_tools[(size_t)i].rect = ti->rect;
                return 0;
            }
            // The caller sets hwnd and uId to name the tool, and Fill writes the rest.
            case TTM_GETTOOLINFO: {
                auto* ti = (TOOLINFO*)lParam;
                int i = ti ? FindTool(ti->hwnd, ti->uId) : -1;
                if (i < 0)
                    return FALSE;
                Fill(m_tools[(size_t)i], *ti);
                return TRUE;
            }
            // Replaces everything except the key (hwnd, uId) of an existing tool; unknown tools
            // are ignored.
            case TTM_SETTOOLINFO: {
                auto* ti = (const TOOLINFO*)lParam;
                int i = ti ? FindTool(ti->hwnd, ti->uId) : -1;
                if (i < 0)
                    return 0;
                Tool& t = m_tools[(size_t)i];
                t.flags = ti->uFlags;
                t.rect = ti->rect;
                t.hinst = ti->hinst;
                t.lParam = ti->lParam;
                t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
                t.text = TextOf(*ti);
                return 0;
            }
            // Changes where a tool's text comes from. When that tool's tip is up, the new text is
            // repainted in the window at its current size, with no re-measuring.
            case TTM_UPDATETIPTEXT: {
                auto* ti = (const TOOLINFO*)lParam;
                int i = ti ? FindTool(ti->hwnd, ti->uId) : -1;
                if (i < 0)
                    return 0;
                m_tools[(size_t)i].callback = ti->lpszText == LPSTR_TEXTCALLBACK;
                m_tools[(size_t)i].hinst = ti->hinst;
                m_tools[(size_t)i].text = TextOf(*ti);
                if (m_showing && i == m_current) {
                    m_shown = CurrentText(i);
                    Redraw();
                }
                return 0;
            }
            // wParam is the caller's buffer size in characters, 0 meaning 256. The text is cut to
            // size - 1 characters and the copied length is returned. Callback tools are asked for
            // their text here too.
            case TTM_GETTEXT: {
                auto* ti = (TOOLINFO*)lParam;
                int i = ti ? FindTool(ti->hwnd, ti->uId) : -1;
                if (i < 0 || !ti->lpszText)
                    return 0;
                std::string s = CurrentText(i);
                size_t room = wParam ? (size_t)wParam : 256;
                size_t n = std::min(s.size(), room - 1);
                std::memcpy(ti->lpszText, s.data(), n);
                ti->lpszText[n] = 0;
                return (LRESULT)n;
            }
            case TTM_GETTOOLCOUNT:
                return (LRESULT)m_tools.size();
            // wParam is a zero-based index into the tools in insertion order.
            case TTM_ENUMTOOLS: {
                auto* ti = (TOOLINFO*)lParam;
                if (!ti || wParam >= m_tools.size())
                    return FALSE;
                Fill(m_tools[wParam], *ti);
                return TRUE;
            }
            // TRUE only while a tip is showing; a null lParam just tests for that.
            case TTM_GETCURRENTTOOL: {
                if (!m_showing || m_current < 0)
                    return FALSE;
                if (auto* ti = (TOOLINFO*)lParam)
                    Fill(m_tools[(size_t)m_current], *ti);
                return TRUE;
            }
            // The MSG is read, not consumed or changed, so the owner still dispatches it.
            case TTM_RELAYEVENT:
                if (lParam)
                    Relay(*(const MSG*)lParam);
                return 0;
            // hi->pt is in the client coordinates of hi->hwnd. On a hit hi->ti is filled, with
            // text only if hi->ti.lpszText names a buffer.
            case TTM_HITTEST: {
                auto* hi = (TTHITTESTINFO*)lParam;
                if (!hi)
                    return FALSE;
                int i = ToolAt(hi->hwnd, hi->pt);
                if (i < 0)
                    return FALSE;
                Fill(m_tools[(size_t)i], hi->ti);
                return TRUE;
            }
            case TTM_WINDOWFROMPOINT:
                return lParam ? (LRESULT)::WindowFromPoint(*(const POINT*)lParam) : 0;
            // Only the low word of lParam counts, read as signed so that 0xFFFF is -1 and restores
            // the default. Example for TTDT_AUTOMATIC: 400 gives initial 400, auto-pop 4000 and
            // reshow 80; -1 gives 500, 5000 and 100.
            case TTM_SETDELAYTIME: {
                int ms = (short)LOWORD(lParam);
                switch (wParam) {
                    case TTDT_INITIAL:
                        m_initial = ms < 0 ? 500 : ms;
                        break;
                    case TTDT_AUTOPOP:
                        m_autopop = ms < 0 ? 5000 : ms;
                        break;
                    case TTDT_RESHOW:
                        m_reshow = ms < 0 ? 100 : ms;
                        break;
                    // Reached for TTDT_AUTOMATIC (0) and any unknown wParam.
                    default:
                        m_initial = ms < 0 ? 500 : ms;
                        m_autopop = m_initial * 10;
                        m_reshow = m_initial / 5;
                        break;
                }
                return 0;
            }
            case TTM_GETDELAYTIME:
                // Any wParam other than auto-pop or reshow reports the initial delay.
                return wParam == TTDT_AUTOPOP ? m_autopop : wParam == TTDT_RESHOW ? m_reshow : m_initial;
            case TTM_SETTIPBKCOLOR:
                m_bk = (COLORREF)wParam;
                Redraw();
                return 0;
            case TTM_SETTIPTEXTCOLOR:
                m_fg = (COLORREF)wParam;
                Redraw();
                return 0;
            case TTM_GETTIPBKCOLOR:
                // The colour getters resolve CLR_DEFAULT to the system colour, so they never
                // return CLR_DEFAULT itself.
                return m_bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : m_bk;
            case TTM_GETTIPTEXTCOLOR:
                return m_fg == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : m_fg;
            // Returns the previous width. The new one takes effect the next time Show measures.
            case TTM_SETMAXTIPWIDTH: {
                int old = m_maxWidth;
                m_maxWidth = (int)lParam;
                return old;
            }
            case TTM_GETMAXTIPWIDTH:
                return m_maxWidth;
            // A null pointer leaves the margin unchanged; a new margin takes effect at the next
            // Show.
            case TTM_SETMARGIN:
                if (lParam)
                    m_margin = *(const RECT*)lParam;
                return 0;
            case TTM_GETMARGIN:
                if (lParam)
                    *(RECT*)lParam = m_margin;
                return 0;
            // Hides the tip now and cancels a pending show, without suppressing later tips for the
            // current tool.
            case TTM_POP:
                ::KillTimer(m_hwnd, kShowTimer);
                Hide();
                return 0;
            // Fetches the showing tool's text again, asking the owner again for a callback tool,
            // and repaints at the current window size.
            case TTM_UPDATE:
                if (m_showing) {
                    m_shown = CurrentText(m_current);
                    Redraw();
                }
                return 0;
            // Tracking requests are accepted and ignored; this control places tips only at the
            // cursor.
            case TTM_TRACKACTIVATE:
            case TTM_TRACKPOSITION:
                return 0;
            // Copies the shown text (empty while hidden), cut to wParam - 1 characters, and
            // returns the length copied.
            case WM_GETTEXT: {
                if (!lParam || wParam == 0)
                    return 0;
                size_t n = std::min(m_shown.size(), (size_t)wParam - 1);
                std::memcpy((char*)lParam, m_shown.data(), n);
                ((char*)lParam)[n] = 0;
                return (LRESULT)n;
            }
            case WM_GETTEXTLENGTH:
                return (LRESULT)m_shown.size();
            default:
                return Default(message, wParam, lParam);
        }
    }
};

} // namespace

// Registers the window class under the name that CToolTipCtrl::Create uses.
void RegisterToolTipClass() {
    RegisterControlClass<ToolTipProcedure, CToolTipCtrl>("tooltips_class32", 0, CS_DBLCLKS | CS_SAVEBITS);
}

} // namespace platform::ui

namespace platform {
// Returns an empty string when hTip has no tooltip procedure or shows nothing.
CString ToolTipShownText(HWND hTip) {
    auto* p = platform::ui::ProcedureOf<platform::ui::ToolTipProcedure>(hTip);
    if (!p || !p->m_showing)
        return CString();
    return CString(p->m_shown.c_str());
}
} // namespace platform

// ---------------------------------------------------------------------------------------------------------------
// CToolTipCtrl

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {
// The tool record MFC builds for a window: the whole window (by its handle) or an id within it.
TOOLINFO MakeToolInfo(CWnd* pWnd, UINT_PTR nIDTool) {
    // Value-initialised, so rect stays empty and text, flags and hinst stay zero unless set below.
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // nIDTool 0 makes a whole-window tool. Its owner is the window's parent, or the window itself
    // when it has none, and its id is the window's own handle.
    if (nIDTool == 0) {
        ti.hwnd = ::GetParent(h) ? ::GetParent(h) : h;
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)h;
    } else {
        ti.hwnd = h;
        ti.uId = nIDTool;
    }
    return ti;
}
} // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // Created with zero size; Show sizes and places the window each time it appears. The parent
    // becomes the popup's owner.
    return CWnd::CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "tooltips_class32", nullptr, WS_POPUP | dwStyle,
                          0, 0, 0, 0, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}
void CToolTipCtrl::Activate(BOOL bActivate) {
    ::SendMessage(m_hWnd, TTM_ACTIVATE, bActivate, 0);
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool);
    if (lpRectTool)
        ti.rect = *lpRectTool;
    // A null text makes a callback tool, whose text the owner supplies through TTN_GETDISPINFO.
    ti.lpszText = lpszText ? const_cast<LPSTR>(lpszText) : LPSTR_TEXTCALLBACK;
    return (BOOL)::SendMessage(m_hWnd, TTM_ADDTOOL, 0, (LPARAM)&ti);
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool);
    if (lpRectTool)
        ti.rect = *lpRectTool;
    // The string is looked up in the module that holds it and loaded once, when the tool is added.
    ti.hinst = AfxFindResourceHandle(nIDText, RT_STRING);
    ti.lpszText = MAKEINTRESOURCE(nIDText);
    return (BOOL)::SendMessage(m_hWnd, TTM_ADDTOOL, 0, (LPARAM)&ti);
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool);
    ::SendMessage(m_hWnd, TTM_DELTOOL, 0, (LPARAM)&ti);
}
void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool);
    // TTM_GETTEXT writes at most 255 characters here.
    char buf[256] = {0};
    ti.lpszText = buf;
    ::SendMessage(m_hWnd, TTM_GETTEXT, sizeof buf, (LPARAM)&ti);
    str = buf;
}
BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool);
    // Only the key is set in the caller's struct. Text comes back only if the caller left lpszText
    // pointing at room for 80 characters.
    ToolInfo.hwnd = ti.hwnd;
    ToolInfo.uId = ti.uId;
    return (BOOL)::SendMessage(m_hWnd, TTM_GETTOOLINFO, 0, (LPARAM)&ToolInfo);
}
void CToolTipCtrl::SetToolInfo(LPTOOLINFO lpToolInfo) {
    ::SendMessage(m_hWnd, TTM_SETTOOLINFO, 0, (LPARAM)lpToolInfo);
}
void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    // With a null lpRect the tool's rectangle becomes empty, so relayed points no longer hit it.
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool);
    if (lpRect)
        ti.rect = *lpRect;
    ::SendMessage(m_hWnd, TTM_NEWTOOLRECT, 0, (LPARAM)&ti);
}
int CToolTipCtrl::GetToolCount() const {
    return (int)::SendMessage(m_hWnd, TTM_GETTOOLCOUNT, 0, 0);
}
void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool);
    ti.lpszText = lpszText ? const_cast<LPSTR>(lpszText) : LPSTR_TEXTCALLBACK;
    ::SendMessage(m_hWnd, TTM_UPDATETIPTEXT, 0, (LPARAM)&ti);
}
void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool);
    ti.hinst = AfxFindResourceHandle(nIDText, RT_STRING);
    ti.lpszText = MAKEINTRESOURCE(nIDText);
    ::SendMessage(m_hWnd, TTM_UPDATETIPTEXT, 0, (LPARAM)&ti);
}
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) {
    ::SendMessage(m_hWnd, TTM_RELAYEVENT, 0, (LPARAM)lpMsg);
}
// nDelay sets all three delays. A value above 32767 reads as negative and restores the defaults.
// Example: 40000 becomes -25536, giving 500, 5000 and 100.
void CToolTipCtrl::SetDelayTime(UINT nDelay) {
    ::SendMessage(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, (LPARAM)nDelay);
}
// An iTime of -1 restores that delay's default.
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) {
    ::SendMessage(m_hWnd, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
}
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const {
    return (int)::SendMessage(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0);
}
void CToolTipCtrl::SetTipBkColor(COLORREF clr) {
    ::SendMessage(m_hWnd, TTM_SETTIPBKCOLOR, clr, 0);
}
void CToolTipCtrl::SetTipTextColor(COLORREF clr) {
    ::SendMessage(m_hWnd, TTM_SETTIPTEXTCOLOR, clr, 0);
}
COLORREF CToolTipCtrl::GetTipBkColor() const {
    return (COLORREF)::SendMessage(m_hWnd, TTM_GETTIPBKCOLOR, 0, 0);
}
COLORREF CToolTipCtrl::GetTipTextColor() const {
    return (COLORREF)::SendMessage(m_hWnd, TTM_GETTIPTEXTCOLOR, 0, 0);
}
// An iWidth of 0 or less turns wrapping off.
int CToolTipCtrl::SetMaxTipWidth(int iWidth) {
    return (int)::SendMessage(m_hWnd, TTM_SETMAXTIPWIDTH, 0, iWidth);
}
// Hides the tip without blocking later tips for the same tool.
void CToolTipCtrl::Pop() {
    ::SendMessage(m_hWnd, TTM_POP, 0, 0);
}
void CToolTipCtrl::Update() {
    ::SendMessage(m_hWnd, TTM_UPDATE, 0, 0);
}
// pt is in pWnd's client coordinates. lpToolInfo is written only on a hit, and never gets text
// because hi.ti.lpszText stays null.
BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const {
    TTHITTESTINFO hi{};
    hi.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    hi.pt = pt;
    BOOL r = (BOOL)::SendMessage(m_hWnd, TTM_HITTEST, 0, (LPARAM)&hi);
    if (r && lpToolInfo)
        *lpToolInfo = hi.ti;
    return r;
}
