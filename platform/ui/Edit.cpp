// The edit control. The text is a byte string; a layout pass splits it into visual lines (at line breaks, and
// at word boundaries for multi-line edits without ES_AUTOHSCROLL) with the x position of every character
// boundary, measured in the control's font. Painting, hit testing, caret placement and scrolling all read
// that layout. User input is checked against the styles (read-only, ES_NUMBER, the limit) and refused with a
// beep; changes made by code go through the same path and so notify the parent the same way.
#include "platform/ui/Edit.h"

#include "platform/gdi/Gb18030.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ControlBase.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

// Limit in bytes; EM_LIMITTEXT with 0 or less sets 0x7FFFFFFE instead.
constexpr int kDefaultLimit = 32767;

// For a wrapped piece next equals end; after a line break next skips the one or two break bytes.
struct VisualLine {
    int start = 0;           // first byte
    int end = 0;             // end of the visible text (before any line break)
    int next = 0;            // first byte of the next line
    std::vector<int> bounds; // character boundaries from start to end (both included)
    std::vector<int> xs;     // x of each boundary, from the line's left edge
    // The x of the last boundary, which is the full pixel width of the line's visible text.
    int Width() const { return xs.empty() ? 0 : xs.back(); }
};

// Every byte from 0x80 up counts, so the bytes of multi-byte characters always stay inside words.
bool IsWordByte(char c) {
    unsigned char u = (unsigned char)c;
    return u >= 0x80 || std::isalnum(u) || c == '_';
}

bool IsDigitByte(char c) {
    return c >= '0' && c <= '9';
}

// Whether the byte at i belongs to the word a double click selects: a word byte, or a point or comma between
// two digits, so that a number such as 12.50 or 1,234 is one word.
bool InClickWord(const std::string& text, int i) {
    if (i < 0 || i >= (int)text.size())
        return false;
    const char c = text[(size_t)i];
    if (IsWordByte(c))
        return true;
    return (c == '.' || c == ',') && i > 0 && i + 1 < (int)text.size() && IsDigitByte(text[(size_t)i - 1]) &&
           IsDigitByte(text[(size_t)i + 1]);
}

// All positions are byte offsets into m_text that Snap keeps on character boundaries; the
// selection lies between m_anchor and m_caret, in either order, and the caret is at m_caret.
class EditProcedure : public ControlProcedure {
public:
    std::string m_text;
    int m_anchor = 0;
    int m_caret = 0;
    int m_limit = kDefaultLimit;
    bool m_modified = false;
    // A single level: the whole text and selection from before the last undoable change.
    // UndoChange swaps it with the current state, so a second undo restores the change.
    struct UndoState {
        bool valid = false;
        std::string text;
        int anchor = 0, caret = 0;
    } m_undo;
    bool m_typingRun = false; // consecutive typed characters make one undo step
    // Read from ES_PASSWORD on first use only; EM_SETPASSWORDCHAR sets it and marks it read, so
    // after that the style no longer counts.
    char m_passwordChar = 0;
    bool m_passwordInit = false;
    // Horizontal scroll in pixels; m_firstLine is the index of the top visible line and stays 0 in
    // a single-line edit.
    int m_scrollX = 0;
    int m_firstLine = 0;
    std::string m_pending; // bytes of a multi-byte character still arriving through WM_CHAR
    bool m_selecting = false;
    // The last double click (its message time and point), for a third press that selects the line.
    static constexpr DWORD kTripleClickMs = 500;
    static constexpr int kTripleClickSlop = 2;
    // Message time of the last double click; compared as an unsigned difference, which also holds
    // when the time wraps.
    LONG m_lastDoubleClick = 0;
    POINT m_lastDoubleClickAt{};
    // Cleared by the next press, so only the press right after a double click can be a triple
    // click.
    bool m_afterDoubleClick = false;
    // Pixels, used only while no format rectangle has been set.
    int m_leftMargin = 2, m_rightMargin = 2;
    bool m_hasFormatRect = false;
    RECT m_formatRect{0, 0, 0, 0};
    // Cache rebuilt by Layout when m_layoutValid is false or the format width differs from
    // m_layoutWidth.
    std::vector<VisualLine> m_lines;
    bool m_layoutValid = false;
    // Used until the first Layout measures the font.
    int m_lineHeight = 13;
    int m_layoutWidth = -1;

protected:
    bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    // A multi-line edit never masks its text, even with a password character set.
    char PasswordChar() {
        if (!m_passwordInit) {
            m_passwordInit = true;
            if (Style() & ES_PASSWORD)
                m_passwordChar = '*';
        }
        return Multi() ? 0 : m_passwordChar;
    }

    // A rectangle set by EM_SETRECT replaces the margin-based area entirely.
    RECT FormatRect() const {
        if (m_hasFormatRect)
            return m_formatRect;
        RECT c = Client();
        c.left += m_leftMargin;
        c.right -= m_rightMargin;
        if (Multi())
            c.top += 1;
        // Keeps the width from going negative when the margins exceed the client width.
        if (c.right < c.left)
            c.right = c.left;
        return c;
    }

    // Character boundaries of the whole text.
    std::vector<int> Boundaries() const {
        // Starts of all characters plus the text length: "a" followed by a two-byte character
        // gives 0, 1, 3.
        std::vector<int> b;
        b.reserve(m_text.size() + 1);
        auto chars = platform::text::Decode(m_text.data(), m_text.size());
        int pos = 0;
        for (auto& ch : chars) {
            b.push_back(pos);
            pos += ch.length;
        }
        b.push_back((int)m_text.size());
        return b;
    }

    // Rounds down to the boundary at or before pos: with boundaries 0, 1, 3, Snap(2) is 1 and
    // Snap(9) is 3.
    int Snap(int pos) const {
        pos = std::clamp(pos, 0, (int)m_text.size());
        auto b = Boundaries();
        auto it = std::upper_bound(b.begin(), b.end(), pos);
        return *(it - 1);
    }
    // The boundary strictly before pos: with 0, 1, 3, PrevBoundary(3) and PrevBoundary(2) are both
    // 1; 0 at the start.
    int PrevBoundary(int pos) const {
        auto b = Boundaries();
        auto it = std::lower_bound(b.begin(), b.end(), pos);
        if (it == b.begin())
            return 0;
        return *(it - 1);
    }
    // The boundary strictly after pos: with 0, 1, 3, NextBoundary(1) is 3; the text length at the
    // end.
    int NextBoundary(int pos) const {
        auto b = Boundaries();
        auto it = std::upper_bound(b.begin(), b.end(), pos);
        if (it == b.end())
            return (int)m_text.size();
        return *it;
    }

    // Clearing m_layoutValid is what makes the next Layout rebuild; a Redraw alone would paint the
    // old lines.
    void Invalidate() {
        m_layoutValid = false;
        Redraw();
    }

    // Rebuilds only when invalid or the format width changed, so callers may call it freely before
    // reading m_lines.
    void Layout() {
        RECT fr = FormatRect();
        int width = fr.right - fr.left;
        if (m_layoutValid && width == m_layoutWidth)
            return;
        m_layoutWidth = width;
        m_layoutValid = true;
        m_lines.clear();
        ClientDCScope dc(m_hwnd, Font());
        HDC hdc = dc.hdc();
        m_lineHeight = LineHeight(hdc);
        const bool multi = Multi();
        const bool wrap = multi && !(Style() & ES_AUTOHSCROLL);
        const char pw = PasswordChar();
        // Masked text draws every character as pw, so each x step is pwWidth whatever the real
        // character.
        int pwWidth = pw ? TextWidth(hdc, &pw, 1) : 0;

        // Fills bounds and xs for start to end. dx holds the extent after each byte, so a
        // boundary's x is dx at the byte before it: boundaries 0, 1, 3 take x 0, dx[0], dx[2].
        auto measure = [&](int start, int end, VisualLine& line) {
            line.start = start;
            line.end = end;
            line.bounds.clear();
            line.xs.clear();
            auto chars = platform::text::Decode(m_text.data() + start, (size_t)(end - start));
            // At least one element, so dx.data() is valid on an empty line.
            std::vector<int> dx((size_t)std::max(1, end - start));
            if (!pw && end > start)
                GetTextExtentExPoint(hdc, m_text.data() + start, end - start, -1, nullptr, dx.data(),
                                     nullptr);
            int pos = start;
            line.bounds.push_back(start);
            line.xs.push_back(0);
            int index = 0;
            for (auto& ch : chars) {
                pos += ch.length;
                ++index;
                line.bounds.push_back(pos);
                line.xs.push_back(pw ? pwWidth * index : dx[(size_t)(pos - start - 1)]);
            }
        };

        int pos = 0;
        const int n = (int)m_text.size();
        while (true) {
            // The paragraph: up to the next line break (multi-line only).
            int paraEnd = n, breakLen = 0;
            // CR LF is one break of two bytes, a lone CR or LF one of one byte; a single-line edit
            // takes the whole text, breaks included, as one paragraph.
            if (multi) {
                for (int i = pos; i < n; ++i) {
                    if (m_text[i] == '\r' && i + 1 < n && m_text[i + 1] == '\n') {
                        paraEnd = i;
                        breakLen = 2;
                        break;
                    }
                    if (m_text[i] == '\n' || m_text[i] == '\r') {
                        paraEnd = i;
                        breakLen = 1;
                        break;
                    }
                }
            }
            VisualLine whole;
            measure(pos, paraEnd, whole);
            // A format area of zero width keeps the paragraph whole instead of giving every
            // character its own line.
            if (!wrap || whole.Width() <= width || width <= 0) {
                whole.next = paraEnd + breakLen;
                m_lines.push_back(std::move(whole));
            } else {
                // Wrap the paragraph at the last blank that fits, else at the last character that fits.
                size_t first = 0;
                // Greedy: first is the boundary index where the next piece starts; each pass emits
                // one piece.
                while (first + 1 < whole.bounds.size()) {
                    int base = whole.xs[first];
                    size_t fit = first + 1;
                    // Extends fit while the next boundary still lies within width of base; fit
                    // starts one past first, so a character wider than the area still gets a line
                    // of its own.
                    while (fit + 1 < whole.bounds.size() && whole.xs[fit + 1] - base <= width)
                        ++fit;
                    size_t cut = fit;
                    if (fit + 1 < whole.bounds.size()) {
                        // Looks back for a boundary just after a blank, so the blank ends the
                        // upper line. With "aa bb" and room for four characters, fit lands after
                        // "aa b", the blank gives "aa ", and "bb" follows.
                        for (size_t k = fit; k > first; --k) {
                            if (m_text[(size_t)whole.bounds[k] - 1] == ' ') {
                                cut = k;
                                break;
                            }
                        }
                    } else {
                        cut = whole.bounds.size() - 1;
                    }
                    VisualLine piece;
                    measure(whole.bounds[first], whole.bounds[cut], piece);
                    // Only the last piece's next skips the break; earlier pieces carry on at their
                    // own end, as a wrap consumes no bytes.
                    bool last = cut + 1 >= whole.bounds.size();
                    piece.next = last ? paraEnd + breakLen : whole.bounds[cut];
                    m_lines.push_back(std::move(piece));
                    first = cut;
                    if (last)
                        break;
                }
            }
            // Multi-line text that ends in a break gets one more pass with pos equal to the
            // length, which adds an empty last line where the caret after the break lives.
            if (!multi || breakLen == 0)
                break;
            pos = paraEnd + breakLen;
        }
        // Guarantees at least one line, which LineOf and the code indexing m_lines rely on.
        if (m_lines.empty()) {
            VisualLine empty;
            measure(0, 0, empty);
            empty.next = 0;
            m_lines.push_back(std::move(empty));
        }
    }

    // A position equal to a line's next belongs to the following line, so a caret at a wrap point
    // shows at the start of the lower line; anything past the text maps to the last line.
    int LineOf(int pos) {
        Layout();
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const VisualLine& l = m_lines[i];
            bool lastLine = i + 1 == m_lines.size();
            if (pos < l.next || lastLine)
                return (int)i;
        }
        return (int)m_lines.size() - 1;
    }

    // Clamped to the line's visible text, so a position inside a line break is shown at the line's
    // end.
    int XOf(int pos) {
        int li = LineOf(pos);
        const VisualLine& l = m_lines[(size_t)li];
        pos = std::clamp(pos, l.start, l.end);
        auto it = std::lower_bound(l.bounds.begin(), l.bounds.end(), pos);
        size_t k = (size_t)(it - l.bounds.begin());
        if (k >= l.xs.size())
            k = l.xs.size() - 1;
        return l.xs[k];
    }

    // At least 1, even when the area is lower than a line.
    int VisibleLines() {
        Layout();
        RECT fr = FormatRect();
        return std::max(1, (int)(fr.bottom - fr.top) / std::max(1, m_lineHeight));
    }

    // Left edge of a line's text in client coordinates (alignment and horizontal scroll applied).
    int LineLeft(const VisualLine& l) {
        RECT fr = FormatRect();
        int avail = fr.right - fr.left;
        DWORD style = Style();
        int x = fr.left - m_scrollX;
        // Alignment applies only to a line narrower than the area; a wider line starts at the left
        // edge, moved by the scroll.
        if (l.Width() < avail) {
            if (style & ES_CENTER)
                x = fr.left + (avail - l.Width()) / 2 - m_scrollX;
            else if (style & ES_RIGHT)
                x = fr.right - l.Width() - m_scrollX;
        }
        return x;
    }

    // A single-line edit centres its one line vertically; multi-line lines stack down from
    // m_firstLine, and lines above it get negative tops.
    int LineTop(int lineIndex) {
        RECT fr = FormatRect();
        if (!Multi())
            return fr.top + std::max(0, (int)((fr.bottom - fr.top) - m_lineHeight) / 2);
        return fr.top + (lineIndex - m_firstLine) * m_lineHeight;
    }

    POINT PosToPoint(int pos) {
        int li = LineOf(pos);
        const VisualLine& l = m_lines[(size_t)li];
        return POINT{LineLeft(l) + XOf(pos), LineTop(li)};
    }

    // A point above the format area maps to the line before m_firstLine, clamped to 0. Each
    // boundary catches x from the midpoint with the previous one: with xs 0, 8, 16, x 4 gives (0 +
    // 8 + 1) / 2 = 4 and picks boundary 1, x 3 picks boundary 0.
    int PointToPos(POINT p) {
        Layout();
        int li = 0;
        if (Multi()) {
            RECT fr = FormatRect();
            int dy = p.y - fr.top;
            li = m_firstLine + (dy < 0 ? -1 : dy / std::max(1, m_lineHeight));
            li = std::clamp(li, 0, (int)m_lines.size() - 1);
        }
        const VisualLine& l = m_lines[(size_t)li];
        int x = p.x - LineLeft(l);
        size_t best = 0;
        for (size_t k = 0; k < l.xs.size(); ++k) {
            if (k + 1 < l.xs.size() && x >= (l.xs[k] + l.xs[k + 1] + 1) / 2)
                best = k + 1;
        }
        return l.bounds[std::min(best, l.bounds.size() - 1)];
    }

    // A caret exists only while the edit has focus, since OnFocus creates and destroys it.
    void UpdateCaret() {
        if (!Focused())
            return;
        POINT p = PosToPoint(m_caret);
        ::SetCaretPos(p.x, p.y);
    }

    void UpdateScrollBar() {
        if (!Multi() || !(Style() & WS_VSCROLL))
            return;
        Layout();
        // Range covers every line and the page is the visible count, so the thumb's size matches
        // the visible part.
        SCROLLINFO si{sizeof si,
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      (int)m_lines.size() - 1,
                      (UINT)VisibleLines(),
                      m_firstLine,
                      0};
        ::SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    }

    // Scrolls so the caret is in view.
    void ScrollToCaret() {
        Layout();
        RECT fr = FormatRect();
        int avail = std::max(1, (int)(fr.right - fr.left));
        int li = LineOf(m_caret);
        const VisualLine& l = m_lines[(size_t)li];
        int x = XOf(m_caret);
        int oldX = m_scrollX, oldFirst = m_firstLine;
        int widest = 0;
        for (auto& line : m_lines)
            widest = std::max(widest, line.Width());
        // No horizontal scroll when every line fits, or when the caret's line is centred or
        // right-aligned and fits, because LineLeft places such a line by its alignment.
        if (widest < avail || ((Style() & (ES_CENTER | ES_RIGHT)) && l.Width() < avail)) {
            m_scrollX = 0;
        } else {
            // Past the right edge, the scroll jumps so the caret sits a quarter of the width
            // before the edge: width 100 and caret x 150 give a scroll of 75, the caret 75 pixels
            // in.
            if (x - m_scrollX > avail - 1)
                m_scrollX = x - avail + std::max(1, avail / 4);
            // Past the left edge, the caret is brought a quarter of the width inside, but never
            // before 0.
            if (x < m_scrollX)
                m_scrollX = std::max(0, x - avail / 4);
            // Allows scrolling the widest line's end to one pixel short of the right edge, leaving
            // room for the caret.
            m_scrollX = std::clamp(m_scrollX, 0, std::max(0, widest - avail + 1));
        }
        if (Multi()) {
            int visible = VisibleLines();
            if (li < m_firstLine)
                m_firstLine = li;
            if (li >= m_firstLine + visible)
                m_firstLine = li - visible + 1;
            // Moves the top line just far enough for the caret's line to be the first or last
            // visible one.
            m_firstLine = std::clamp(m_firstLine, 0, std::max(0, (int)m_lines.size() - 1));
        }
        // Repaint and the scroll bar update happen only when a scroll value really changed.
        if (oldX != m_scrollX || oldFirst != m_firstLine) {
            Redraw();
            UpdateScrollBar();
        }
        UpdateCaret();
    }

    // Both ends snap to character boundaries. An unchanged selection still scrolls when asked; a
    // changed one ends the typing run, so the next typed character starts a new undo step.
    void SetSelection(int anchor, int caret, bool scroll) {
        anchor = Snap(anchor);
        caret = Snap(caret);
        if (anchor == m_anchor && caret == m_caret) {
            if (scroll)
                ScrollToCaret();
            return;
        }
        m_anchor = anchor;
        m_caret = caret;
        m_typingRun = false;
        Redraw();
        if (scroll)
            ScrollToCaret();
        else
            UpdateCaret();
    }

    int SelStart() const { return std::min(m_anchor, m_caret); }
    int SelEnd() const { return std::max(m_anchor, m_caret); }

    // Copies the whole text, whatever its size.
    void SaveUndo() {
        m_undo.valid = true;
        m_undo.text = m_text;
        m_undo.anchor = m_anchor;
        m_undo.caret = m_caret;
    }

    // Replaces the selection with text; the caret ends after it. Notifies EN_UPDATE and EN_CHANGE.
    void ReplaceSelection(const std::string& insert, bool canUndo, bool typing) {
        // The selection is replaced as a whole; with nothing selected, s equals e and the text is
        // inserted at the caret.
        int s = SelStart(), e = SelEnd();
        // During a typing run the state saved before its first character is kept, so one undo
        // removes the whole run; a change that cannot be undone drops the undo state, as it could
        // no longer be restored correctly.
        if (canUndo) {
            if (!(typing && m_typingRun))
                SaveUndo();
        } else {
            m_undo.valid = false;
        }
        m_text.replace((size_t)s, (size_t)(e - s), insert);
        m_anchor = m_caret = s + (int)insert.size();
        m_typingRun = typing;
        m_modified = true;
        TextChanged(true);
    }

    // After any change of m_text: keeps the window text in step, lays out, scrolls and notifies.
    void TextChanged(bool scroll) {
        // The parent may destroy the control while handling EN_UPDATE, so the handle is kept and
        // EN_CHANGE goes out only if the window still exists.
        HWND self = m_hwnd;
        ::DefWindowProc(m_hwnd, WM_SETTEXT, 0, (LPARAM)m_text.c_str());
        m_layoutValid = false;
        Layout();
        if (scroll)
            ScrollToCaret();
        else
            UpdateCaret();
        UpdateScrollBar();
        Redraw();
        NotifyCommand(EN_UPDATE);
        if (::IsWindow(self))
            NotifyCommand(EN_CHANGE);
    }

    // Room left under the limit for replacing the selection.
    int Room() const { return std::max(0, m_limit - ((int)m_text.size() - (SelEnd() - SelStart()))); }

    // Cuts a text to n bytes at a character boundary.
    static std::string CutTo(const std::string& s, int n) {
        // Never splits a character: "a" followed by a two-byte character cut to 2 bytes gives "a".
        if ((int)s.size() <= n)
            return s;
        auto chars = platform::text::Decode(s.data(), s.size());
        int pos = 0;
        for (auto& ch : chars) {
            if (pos + ch.length > n)
                break;
            pos += ch.length;
        }
        return s.substr(0, (size_t)pos);
    }

    // Case mapping touches only ASCII letters, so multi-byte characters pass unchanged.
    std::string Transform(std::string s) const {
        DWORD style = Style();
        if (style & ES_UPPERCASE) {
            for (auto& c : s)
                if (c >= 'a' && c <= 'z')
                    c = (char)(c - 'a' + 'A');
        } else if (style & ES_LOWERCASE) {
            for (auto& c : s)
                if (c >= 'A' && c <= 'Z')
                    c = (char)(c - 'A' + 'a');
        }
        if (!Multi()) {
            // A single-line field keeps one line: a pasted text stops at its first line break.
            size_t br = s.find_first_of("\r\n");
            if (br != std::string::npos)
                s.resize(br);
        }
        return s;
    }

    // An empty string counts as all digits.
    static bool AllDigits(const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

    // Typed text (one character, or a line break in a multi-line edit).
    void TypeText(const std::string& s) {
        // The checks run in this order: read-only, ES_NUMBER on the raw input, then the case and
        // line transform, then the limit; any failure refuses the whole input with a beep.
        if (ReadOnly()) {
            MessageBeep(0);
            return;
        }
        if ((Style() & ES_NUMBER) && !AllDigits(s)) {
            MessageBeep(0);
            return;
        }
        std::string t = Transform(s);
        // Typed text over the limit is refused whole and EN_MAXTEXT is sent; nothing is cut to
        // fit.
        if ((int)t.size() > Room()) {
            MessageBeep(0);
            NotifyCommand(EN_MAXTEXT);
            return;
        }
        // Typing joins the running undo step.
        ReplaceSelection(t, true, true);
    }

    // Selecting the range and replacing it with nothing sends a deletion through undo, the
    // modified flag and the notifications like any other change.
    void DeleteRange(int from, int to) {
        if (from == to)
            return;
        m_anchor = from;
        m_caret = to;
        ReplaceSelection(std::string(), true, false);
    }

    void Copy() {
        // A masked edit never gives its text to the clipboard.
        if (PasswordChar() || SelStart() == SelEnd())
            return;
        platform::SetClipboardText(m_text.substr((size_t)SelStart(), (size_t)(SelEnd() - SelStart())));
    }

    void Cut() {
        if (PasswordChar() || ReadOnly() || SelStart() == SelEnd())
            return;
        Copy();
        ReplaceSelection(std::string(), true, false);
    }

    // Unlike typing, pasted text over the limit is cut to fit (EN_MAXTEXT is still sent) rather
    // than refused; ES_NUMBER still refuses the whole paste if any byte is not a digit.
    void Paste() {
        if (ReadOnly())
            return;
        auto t = platform::GetClipboardText();
        if (!t)
            return;
        std::string s = Transform(*t);
        if ((Style() & ES_NUMBER) && !AllDigits(s)) {
            MessageBeep(0);
            return;
        }
        if ((int)s.size() > Room()) {
            s = CutTo(s, Room());
            NotifyCommand(EN_MAXTEXT);
        }
        ReplaceSelection(s, true, false);
    }

    void Clear() {
        if (ReadOnly() || SelStart() == SelEnd())
            return;
        ReplaceSelection(std::string(), true, false);
    }

    // Swaps the current text and selection with the saved ones, so the undo state afterwards holds
    // what was just undone.
    bool UndoChange() {
        if (!m_undo.valid)
            return false;
        UndoState redo{true, m_text, m_anchor, m_caret};
        m_text = m_undo.text;
        // Snapped against the restored text before use.
        m_anchor = Snap(m_undo.anchor);
        m_caret = Snap(m_undo.caret);
        m_undo = redo;
        m_typingRun = false;
        m_modified = true;
        TextChanged(true);
        return true;
    }

    // Skips blanks and punctuation back to the previous word, then back to that word's start: in
    // "ab cd" from 5 it returns 3, and from 3 it returns 0.
    int WordStartBefore(int pos) const {
        while (pos > 0 && !IsWordByte(m_text[(size_t)pos - 1]))
            --pos;
        while (pos > 0 && IsWordByte(m_text[(size_t)pos - 1]))
            --pos;
        return Snap(pos);
    }
    // Skips the rest of the current word, then the blanks after it: in "ab cd" from 0 it returns
    // 3.
    int WordStartAfter(int pos) const {
        int n = (int)m_text.size();
        while (pos < n && IsWordByte(m_text[(size_t)pos]))
            ++pos;
        while (pos < n && !IsWordByte(m_text[(size_t)pos]))
            ++pos;
        return Snap(pos);
    }

    // Extending keeps the anchor and moves only the caret.
    void MoveCaret(int to, bool extend) {
        if (extend)
            SetSelection(m_anchor, to, true);
        else
            SetSelection(to, to, true);
    }

    // Shift and Ctrl are read from the key state at the time the message is handled.
    void KeyDown(UINT vk) {
        const bool shift = ::GetKeyState(VK_SHIFT) < 0;
        const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
        const bool multi = Multi();
        Layout();
        switch (vk) {
            case VK_LEFT:
            case VK_UP:
                if (vk == VK_UP && multi) {
                    MoveVertically(-1, shift);
                    break;
                }
                // Without Shift or Ctrl, Left on a selection only collapses it to its start; Right
                // collapses to its end.
                if (!shift && SelStart() != SelEnd() && !ctrl)
                    MoveCaret(SelStart(), false);
                else
                    MoveCaret(ctrl ? WordStartBefore(m_caret) : PrevBoundary(m_caret), shift);
                break;
            case VK_RIGHT:
            case VK_DOWN:
                if (vk == VK_DOWN && multi) {
                    MoveVertically(1, shift);
                    break;
                }
                if (!shift && SelStart() != SelEnd() && !ctrl)
                    MoveCaret(SelEnd(), false);
                else
                    MoveCaret(ctrl ? WordStartAfter(m_caret) : NextBoundary(m_caret), shift);
                break;
            case VK_HOME:
                // Home and End go to the visual line's start or end in a multi-line edit, and to
                // the text's start or end with Ctrl or in a single-line edit.
                if (ctrl || !multi)
                    MoveCaret(0, shift);
                else
                    MoveCaret(m_lines[(size_t)LineOf(m_caret)].start, shift);
                break;
            case VK_END:
                if (ctrl || !multi)
                    MoveCaret((int)m_text.size(), shift);
                else
                    MoveCaret(m_lines[(size_t)LineOf(m_caret)].end, shift);
                break;
            // Page Up and Page Down do nothing in a single-line edit.
            case VK_PRIOR:
                if (multi)
                    MoveVertically(-VisibleLines(), shift);
                break;
            case VK_NEXT:
                if (multi)
                    MoveVertically(VisibleLines(), shift);
                break;
            // Shift+Delete cuts. Deleting a CR that has an LF after it removes both, so a line
            // break is never split.
            case VK_DELETE:
                if (shift) {
                    Cut();
                } else if (ReadOnly()) {
                    MessageBeep(0);
                } else if (SelStart() != SelEnd()) {
                    ReplaceSelection(std::string(), true, false);
                } else if (m_caret < (int)m_text.size()) {
                    int to = NextBoundary(m_caret);
                    if (multi && m_text[(size_t)m_caret] == '\r' && to < (int)m_text.size() &&
                        m_text[(size_t)to] == '\n')
                        ++to;
                    DeleteRange(m_caret, to);
                }
                break;
            // Shift+Insert pastes and Ctrl+Insert copies.
            case VK_INSERT:
                if (shift)
                    Paste();
                else if (ctrl)
                    Copy();
                break;
            default:
                break;
        }
    }

    // Keeps the caret's pixel column: on the target line it picks the boundary whose x is nearest,
    // the earlier one on a tie.
    void MoveVertically(int lines, bool extend) {
        int li = LineOf(m_caret);
        int x = XOf(m_caret);
        int target = std::clamp(li + lines, 0, (int)m_lines.size() - 1);
        // Moving up from the first line or down from the last goes to that line's start or end
        // instead.
        if (target == li) {
            MoveCaret(lines < 0 ? m_lines[(size_t)li].start : m_lines[(size_t)li].end, extend);
            return;
        }
        const VisualLine& l = m_lines[(size_t)target];
        size_t best = 0;
        for (size_t k = 0; k < l.xs.size(); ++k)
            if (std::abs(l.xs[k] - x) < std::abs(l.xs[best] - x))
                best = k;
        MoveCaret(l.bounds[best], extend);
    }

    // Bytes arrive one WM_CHAR at a time, and a character is typed only once all its bytes are
    // there, so the limit check counts all of them.
    void Char(BYTE ch) {
        const bool multi = Multi();
        // Multi-byte characters arrive one byte at a time, lead byte first.
        if (!m_pending.empty()) {
            m_pending += (char)ch;
            // A second byte from 0x30 to 0x39 makes the character four bytes long; any other
            // accepted second byte ends it at two.
            size_t need = 2;
            if (m_pending.size() >= 2 && (unsigned char)m_pending[1] >= 0x30 &&
                (unsigned char)m_pending[1] <= 0x39)
                need = 4;
            // A second byte below 0x30 cannot continue the lead byte: the lead is dropped and this
            // byte is handled again on its own.
            bool valid = (unsigned char)m_pending[1] >= 0x30;
            if (!valid) {
                m_pending.clear();
                Char(ch);
                return;
            }
            if (m_pending.size() < need)
                return;
            std::string c = m_pending;
            m_pending.clear();
            TypeText(c);
            return;
        }
        // A byte from 0x81 to 0xFE starts a multi-byte character and is held until the rest
        // arrives.
        if (ch >= 0x81 && ch != 0xFF) {
            m_pending.assign(1, (char)ch);
            return;
        }
        switch (ch) {
            // Backspace just after a CR LF removes both bytes.
            case 8: // Backspace
                if (ReadOnly()) {
                    MessageBeep(0);
                } else if (SelStart() != SelEnd()) {
                    ReplaceSelection(std::string(), true, false);
                } else if (m_caret > 0) {
                    int from = PrevBoundary(m_caret);
                    if (multi && from > 0 && m_text[(size_t)from] == '\n' && m_text[(size_t)from - 1] == '\r')
                        --from;
                    DeleteRange(from, m_caret);
                }
                return;
            case 1: // Ctrl+A
                SetSelection(0, (int)m_text.size(), true);
                return;
            case 3: // Ctrl+C
                Copy();
                return;
            case 22: // Ctrl+V
                Paste();
                return;
            case 24: // Ctrl+X
                Cut();
                return;
            case 26: // Ctrl+Z
                UndoChange();
                return;
            // Return and Tab insert text only in a multi-line edit; a single-line edit drops them.
            case 13:
                if (multi)
                    TypeText("\r\n");
                return;
            case 9:
                if (multi)
                    TypeText("\t");
                return;
            default:
                // Other control characters and DEL are ignored.
                if (ch < 32 || ch == 127)
                    return;
                TypeText(std::string(1, (char)ch));
                return;
        }
    }

    void Paint(HDC hdc) override {
        Layout();
        const bool enabled = Enabled();
        const bool readOnly = ReadOnly();
        // A read-only or disabled edit takes the static-control colours from its parent.
        HBRUSH brush =
            ControlColors(m_hwnd, hdc, (readOnly || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        COLORREF textColor = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
        RECT c = Client();
        FillRect(hdc, &c, brush);
        RECT fr = FormatRect();
        RECT clip = fr;
        // A single-line edit is clipped only at the sides, so its vertically centred line is not
        // cut by the format area's top or bottom.
        if (!Multi()) {
            clip.top = c.top;
            clip.bottom = c.bottom;
        }
        // The selection shows only with focus, unless ES_NOHIDESEL keeps it shown.
        const bool showSel = (Focused() || (Style() & ES_NOHIDESEL)) && SelStart() != SelEnd();
        const char pw = PasswordChar();
        SaveDC(hdc);
        IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
        SetBkMode(hdc, TRANSPARENT);
        int first = Multi() ? m_firstLine : 0;
        // One line beyond the visible count is drawn, so a partly visible bottom line still shows.
        int last = Multi() ? std::min((int)m_lines.size(), first + VisibleLines() + 1) : 1;
        for (int li = first; li < last; ++li) {
            const VisualLine& l = m_lines[(size_t)li];
            int left = LineLeft(l);
            int top = LineTop(li);
            std::string shown;
            if (pw) {
                // One mask character per character, so the boundary indexes i0 and i1 also index
                // shown.
                shown.assign(l.bounds.size() - 1, pw);
            }
            // Runs: before the selection, the selection, after it.
            int s = std::clamp(SelStart(), l.start, l.end);
            // The selection clipped to this line's visible text; outside the line both ends
            // collapse to its start or end.
            int e = std::clamp(SelEnd(), l.start, l.end);
            auto indexOf = [&](int pos) {
                return (size_t)(std::lower_bound(l.bounds.begin(), l.bounds.end(), pos) - l.bounds.begin());
            };
            // Each run is drawn on its own, so the selected run gets the highlight colours; x
            // comes from the layout instead of being measured again.
            auto draw = [&](int from, int to, bool selected) {
                if (from >= to)
                    return;
                size_t i0 = indexOf(from), i1 = indexOf(to);
                int x0 = left + l.xs[i0], x1 = left + l.xs[i1];
                if (selected) {
                    RECT sel{x0, top, x1, top + m_lineHeight};
                    FillSys(hdc, sel, COLOR_HIGHLIGHT);
                    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                } else {
                    SetTextColor(hdc, textColor);
                }
                if (pw)
                    TextOut(hdc, x0, top, shown.data() + i0, (int)(i1 - i0));
                else
                    TextOut(hdc, x0, top, m_text.data() + from, to - from);
            };
            if (showSel) {
                draw(l.start, s, false);
                draw(s, e, true);
                draw(e, l.end, false);
                // A selected line break shows as a narrow highlighted cell.
                if (SelEnd() > l.end && SelStart() <= l.end && l.next > l.end) {
                    // Drawn when the selection runs past the end of a line that has a break or
                    // wrap after it, as a 4-pixel cell right of the text.
                    RECT br{left + l.Width(), top, left + l.Width() + 4, top + m_lineHeight};
                    FillSys(hdc, br, COLOR_HIGHLIGHT);
                }
            } else {
                draw(l.start, l.end, false);
            }
        }
        // Undoes the clip set after SaveDC.
        RestoreDC(hdc, -1);
    }

    // The caret is one pixel wide and one line high. Losing focus ends a mouse selection, releases
    // the capture and drops any half-received multi-byte character.
    void OnFocus(bool gained) {
        if (gained) {
            Layout();
            ::CreateCaret(m_hwnd, nullptr, 1, m_lineHeight);
            UpdateCaret();
            ::ShowCaret(m_hwnd);
            Redraw();
            NotifyCommand(EN_SETFOCUS);
        } else {
            m_selecting = false;
            m_pending.clear();
            if (::GetCapture() == m_hwnd)
                ::ReleaseCapture();
            ::DestroyCaret();
            Redraw();
            NotifyCommand(EN_KILLFOCUS);
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_NCCREATE: {
                auto* cs = (CREATESTRUCT*)lParam;
                // The initial text comes from the creation parameters, before default processing.
                m_text = (cs && cs->lpszName) ? cs->lpszName : "";
                Use3dBorderInDialog(m_hwnd);
                return Default(message, wParam, lParam);
            }
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                // Paint fills the whole client area itself, so the background is not erased
                // separately.
                return 1;
            case WM_SIZE:
                // A new size can change the format width and with it the wrapping, so the layout
                // is rebuilt before scrolling to the caret.
                m_layoutValid = false;
                ScrollToCaret();
                UpdateScrollBar();
                Redraw();
                return 0;
            case WM_SETFONT: {
                // Default processing runs first; the layout is then rebuilt in the new font, and
                // the caret is made again at the new line height.
                LRESULT r = Default(message, wParam, lParam);
                m_layoutValid = false;
                Layout();
                if (Focused()) {
                    ::CreateCaret(m_hwnd, nullptr, 1, m_lineHeight);
                    UpdateCaret();
                    ::ShowCaret(m_hwnd);
                }
                Redraw();
                return r;
            }
            case WM_STYLECHANGED:
                m_layoutValid = false;
                Redraw();
                return 0;
            case WM_GETDLGCODE: {
                // A multi-line edit wants all keys except Tab, Escape and, without ES_WANTRETURN,
                // Return, so those still reach the dialog; with no key message given it wants all
                // keys only with ES_WANTRETURN.
                LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
                if (Multi()) {
                    code |= DLGC_WANTALLKEYS;
                    const MSG* m = (const MSG*)lParam;
                    if (m && m->message == WM_KEYDOWN) {
                        if (m->wParam == VK_TAB || m->wParam == VK_ESCAPE ||
                            (m->wParam == VK_RETURN && !(Style() & ES_WANTRETURN)))
                            code &= ~DLGC_WANTALLKEYS;
                    } else if (!(Style() & ES_WANTRETURN)) {
                        code &= ~DLGC_WANTALLKEYS;
                    }
                }
                return code;
            }
            case WM_SETTEXT: {
                // Setting the text resets the selection, scroll, undo, modified flag and pending
                // bytes, and notifies like any change, but does not scroll to the caret.
                m_text = lParam ? (const char*)lParam : "";
                m_anchor = m_caret = 0;
                m_scrollX = 0;
                m_firstLine = 0;
                m_undo.valid = false;
                m_typingRun = false;
                m_modified = false;
                m_pending.clear();
                TextChanged(false);
                return TRUE;
            }
            case WM_GETTEXT: {
                if (!lParam || wParam == 0)
                    return 0;
                // wParam is the buffer size including the zero: with 4 and the text "hello", "hel"
                // is copied and 3 returned.
                int n = std::min((int)wParam - 1, (int)m_text.size());
                std::memcpy((char*)lParam, m_text.data(), (size_t)n);
                ((char*)lParam)[n] = 0;
                return n;
            }
            case WM_GETTEXTLENGTH:
                return (LRESULT)m_text.size();
            case WM_SETFOCUS:
                OnFocus(true);
                return 0;
            case WM_KILLFOCUS:
                OnFocus(false);
                return 0;
            case WM_ENABLE:
                Redraw();
                return 0;
            case WM_KEYDOWN:
                KeyDown((UINT)wParam);
                return 0;
            case WM_CHAR:
                Char((BYTE)wParam);
                return 0;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK: {
                // Focus is taken first; the focus handlers may destroy the control or leave it
                // unfocused, and then the press is ignored.
                if (!Focused())
                    ::SetFocus(m_hwnd);
                if (!::IsWindow(m_hwnd) || !Focused())
                    return 0;
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                int pos = PointToPos(p);
                if (message == WM_LBUTTONDBLCLK) {
                    int s = pos, e = pos;
                    // Grows in both directions over InClickWord bytes, so "1,234" or "12.50" is
                    // selected whole.
                    while (InClickWord(m_text, s - 1))
                        --s;
                    while (InClickWord(m_text, e))
                        ++e;
                    SetSelection(s, e, true);
                    // Remembers when and where the double click was, for a triple-click test on
                    // the next press.
                    m_lastDoubleClick = ::GetMessageTime();
                    m_lastDoubleClickAt = p;
                    m_afterDoubleClick = true;
                    return 0;
                }
                // A third press soon after a double click, where it was: the whole line is selected (the
                // whole text of a single-line edit).
                const bool triple = m_afterDoubleClick && !(wParam & MK_SHIFT) &&
                                    (DWORD)(::GetMessageTime() - m_lastDoubleClick) <= kTripleClickMs &&
                                    std::abs(p.x - m_lastDoubleClickAt.x) <= kTripleClickSlop &&
                                    std::abs(p.y - m_lastDoubleClickAt.y) <= kTripleClickSlop;
                // A triple click needs a press within 500 ms of the double click, without Shift,
                // no more than 2 pixels away in x and y.
                m_afterDoubleClick = false;
                if (triple) {
                    if (Multi()) {
                        const VisualLine& l = m_lines[(size_t)LineOf(pos)];
                        SetSelection(l.start, l.end, true);
                    } else {
                        SetSelection(0, (int)m_text.size(), true);
                    }
                    return 0;
                }
                if (wParam & MK_SHIFT)
                    SetSelection(m_anchor, pos, true);
                else
                    SetSelection(pos, pos, true);
                // Capture lets the drag go on outside the control until the button is released.
                m_selecting = true;
                ::SetCapture(m_hwnd);
                return 0;
            }
            case WM_MOUSEMOVE:
                if (m_selecting) {
                    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                    SetSelection(m_anchor, PointToPos(p), true);
                }
                return 0;
            case WM_LBUTTONUP:
                if (m_selecting) {
                    m_selecting = false;
                    if (::GetCapture() == m_hwnd)
                        ::ReleaseCapture();
                }
                return 0;
            // Losing the capture to another window ends the drag.
            case WM_CAPTURECHANGED:
                m_selecting = false;
                return 0;
            case WM_VSCROLL:
                if (Multi()) {
                    Layout();
                    int visible = VisibleLines();
                    int first = m_firstLine;
                    switch (LOWORD(wParam)) {
                        case SB_LINEUP:
                            --first;
                            break;
                        case SB_LINEDOWN:
                            ++first;
                            break;
                        case SB_PAGEUP:
                            first -= visible;
                            break;
                        case SB_PAGEDOWN:
                            first += visible;
                            break;
                        case SB_TOP:
                            first = 0;
                            break;
                        case SB_BOTTOM:
                            // Set past the end; ScrollLinesTo clamps it to the last full page.
                            first = (int)m_lines.size();
                            break;
                        case SB_THUMBTRACK:
                        case SB_THUMBPOSITION:
                            // The thumb position is only the 16 bits of the high word.
                            first = HIWORD(wParam);
                            break;
                        default:
                            return 0;
                    }
                    ScrollLinesTo(first);
                }
                return 0;
            case WM_MOUSEWHEEL:
                if (Multi()) {
                    int delta = (short)HIWORD(wParam);
                    // Each WHEEL_DELTA scrolls 3 lines, smaller steps in proportion: -120 moves
                    // the top line down 3, 40 moves it up 1.
                    ScrollLinesTo(m_firstLine - 3 * delta / WHEEL_DELTA);
                    return 0;
                }
                return Default(message, wParam, lParam);
            case EM_GETSEL: {
                if (wParam)
                    *(DWORD*)wParam = (DWORD)SelStart();
                if (lParam)
                    *(DWORD*)lParam = (DWORD)SelEnd();
                // The return value packs both ends into 16-bit halves.
                return MAKELRESULT(SelStart(), SelEnd());
            }
            case EM_SETSEL: {
                int start = (int)(LONG)wParam, end = (int)(LONG)lParam;
                int n = (int)m_text.size();
                // A start of -1 removes the selection and keeps the caret. Any other value outside
                // the text means its end, so 0 and -1 select all.
                if (start == -1) {
                    SetSelection(m_caret, m_caret, false);
                    return 0;
                }
                if (end < 0 || end > n)
                    end = n;
                if (start < 0 || start > n)
                    start = n;
                // Never scrolls; CEdit::SetSel sends EM_SCROLLCARET separately.
                SetSelection(start, end, false);
                return 0;
            }
            case EM_SCROLLCARET:
                ScrollToCaret();
                return TRUE;
            case EM_REPLACESEL: {
                // Unlike typing or paste, text from code keeps its case and ignores ES_NUMBER and
                // read-only; only the single-line cut at the first break and the limit apply, and
                // wParam says whether it can be undone.
                std::string s = lParam ? (const char*)lParam : "";
                if (!Multi()) {
                    size_t br = s.find_first_of("\r\n");
                    if (br != std::string::npos)
                        s.resize(br);
                }
                if ((int)s.size() > Room()) {
                    s = CutTo(s, Room());
                    NotifyCommand(EN_MAXTEXT);
                }
                ReplaceSelection(s, wParam != 0, false);
                return 0;
            }
            case EM_LIMITTEXT: {
                int n = (int)wParam;
                // 0 or a negative count sets 0x7FFFFFFE.
                m_limit = n <= 0 ? 0x7FFFFFFE : n;
                return 0;
            }
            case EM_GETLIMITTEXT:
                return m_limit;
            case EM_CANUNDO:
                return m_undo.valid ? TRUE : FALSE;
            case EM_UNDO:
            case WM_UNDO:
                return UndoChange() ? TRUE : FALSE;
            case EM_EMPTYUNDOBUFFER:
                m_undo.valid = false;
                m_typingRun = false;
                return 0;
            case EM_GETMODIFY:
                return m_modified ? TRUE : FALSE;
            case EM_SETMODIFY:
                m_modified = wParam != 0;
                return 0;
            case EM_SETREADONLY: {
                DWORD style = Style();
                // Only the style changes; ReadOnly reads it on every check.
                style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
                ::SetWindowLongPtr(m_hwnd, GWL_STYLE, (LONG_PTR)style);
                Redraw();
                return TRUE;
            }
            case EM_SETPASSWORDCHAR:
                // Marking the character as read keeps PasswordChar from overwriting it with the
                // ES_PASSWORD default.
                m_passwordInit = true;
                m_passwordChar = (char)wParam;
                m_layoutValid = false;
                Redraw();
                return 0;
            case EM_GETPASSWORDCHAR:
                // PasswordChar runs first so the ES_PASSWORD default is read before replying.
                PasswordChar();
                return (unsigned char)m_passwordChar;
            case EM_GETLINECOUNT:
                Layout();
                return (LRESULT)m_lines.size();
            case EM_LINEINDEX: {
                Layout();
                // A negative line means the caret's line; a line past the last gives -1.
                int line = (int)(LONG)wParam;
                if (line < 0)
                    line = LineOf(m_caret);
                if (line >= (int)m_lines.size())
                    return -1;
                return m_lines[(size_t)line].start;
            }
            case EM_LINEFROMCHAR: {
                int pos = (int)(LONG)wParam;
                // A negative position means the selection start.
                return LineOf(pos < 0 ? SelStart() : pos);
            }
            case EM_LINELENGTH: {
                int pos = (int)(LONG)wParam;
                // The visual line's length without its line break.
                const VisualLine& l = m_lines[(size_t)LineOf(pos < 0 ? m_caret : pos)];
                return l.end - l.start;
            }
            case EM_GETLINE: {
                Layout();
                int line = (int)wParam;
                if (!lParam || line < 0 || line >= (int)m_lines.size())
                    return 0;
                // The first WORD of the buffer holds its size in bytes; the line is copied over it
                // without a terminating zero, and the byte count is returned.
                WORD room = *(WORD*)lParam;
                const VisualLine& l = m_lines[(size_t)line];
                int n = std::min<int>(room, l.end - l.start);
                std::memcpy((char*)lParam, m_text.data() + l.start, (size_t)n);
                return n;
            }
            case EM_GETFIRSTVISIBLELINE:
                return Multi() ? m_firstLine : 0;
            case EM_LINESCROLL:
                if (Multi()) {
                    ScrollLinesTo(m_firstLine + (int)(LONG)lParam);
                    return TRUE;
                }
                return FALSE;
            case EM_SCROLL: {
                if (!Multi())
                    return 0;
                int before = m_firstLine;
                Handle(WM_VSCROLL, wParam, 0);
                // Low word: the signed number of lines scrolled; high word: TRUE.
                return MAKELRESULT((WORD)(short)(m_firstLine - before), TRUE);
            }
            case EM_GETRECT:
                if (lParam)
                    *(RECT*)lParam = FormatRect();
                return 0;
            case EM_SETRECT:
            case EM_SETRECTNP:
                if (lParam) {
                    // The rectangle replaces the margins until one of these messages comes with
                    // NULL; only EM_SETRECT repaints.
                    m_hasFormatRect = true;
                    m_formatRect = *(const RECT*)lParam;
                } else {
                    m_hasFormatRect = false;
                }
                m_layoutValid = false;
                if (message == EM_SETRECT)
                    Redraw();
                return 0;
            case EM_SETMARGINS:
                // EC_USEFONTINFO resets both margins to 2 pixels.
                if (wParam == EC_USEFONTINFO) {
                    m_leftMargin = m_rightMargin = 2;
                } else {
                    if (wParam & EC_LEFTMARGIN)
                        m_leftMargin = LOWORD(lParam);
                    if (wParam & EC_RIGHTMARGIN)
                        m_rightMargin = HIWORD(lParam);
                }
                m_layoutValid = false;
                Redraw();
                return 0;
            case EM_GETMARGINS:
                return MAKELRESULT(m_leftMargin, m_rightMargin);
            case EM_POSFROMCHAR: {
                int pos = (int)wParam;
                // The text length is accepted and gives the point after the last character.
                if (pos < 0 || pos > (int)m_text.size())
                    return -1;
                POINT p = PosToPoint(pos);
                // Coordinates packed as signed 16-bit halves, which CEdit::PosFromChar unpacks as
                // shorts.
                return MAKELRESULT((WORD)(short)p.x, (WORD)(short)p.y);
            }
            case EM_CHARFROMPOS: {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                int pos = PointToPos(p);
                // Low word: the position; high word: its line.
                return MAKELRESULT(pos, LineOf(pos));
            }
            case WM_CUT:
                Cut();
                return 0;
            case WM_COPY:
                Copy();
                return 0;
            case WM_PASTE:
                Paste();
                return 0;
            case WM_CLEAR:
                Clear();
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

    void ScrollLinesTo(int first) {
        Layout();
        // The top line can go no further than a full last page: 10 lines with 4 visible allow at
        // most 6.
        int maxFirst = std::max(0, (int)m_lines.size() - VisibleLines());
        first = std::clamp(first, 0, maxFirst);
        if (first == m_firstLine)
            return;
        m_firstLine = first;
        UpdateScrollBar();
        UpdateCaret();
        Redraw();
        NotifyCommand(EN_VSCROLL);
    }
};

} // namespace

void RegisterEditClass() {
    // CS_DBLCLKS is what makes the control receive WM_LBUTTONDBLCLK; the cursor is the I-beam.
    RegisterControlClass<EditProcedure, CEdit>("Edit", DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS,
                                               CS_DBLCLKS, ::LoadCursor(nullptr, IDC_IBEAM));
}

} // namespace platform::ui

// ---------------------------------------------------------------------------------------------------------------
// CEdit

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CEdit::CanUndo() const {
    return (BOOL)::SendMessage(m_hWnd, EM_CANUNDO, 0, 0);
}
int CEdit::GetLineCount() const {
    return (int)::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0);
}
BOOL CEdit::GetModify() const {
    return (BOOL)::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0);
}
void CEdit::SetModify(BOOL bModified) {
    ::SendMessage(m_hWnd, EM_SETMODIFY, bModified, 0);
}
void CEdit::GetRect(LPRECT lpRect) const {
    ::SendMessage(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect);
}
DWORD CEdit::GetSel() const {
    return (DWORD)::SendMessage(m_hWnd, EM_GETSEL, 0, 0);
}
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD s = 0, e = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
    nStartChar = (int)s;
    nEndChar = (int)e;
}
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer) const {
    return (int)::SendMessage(m_hWnd, EM_GETLINE, nIndex, (LPARAM)lpszBuffer);
}
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
    // Writes the buffer size into its first WORD, as EM_GETLINE expects; a buffer under 2 bytes
    // cannot hold it, and sizes above 0xFFFF are capped.
    if (!lpszBuffer || nMaxLength < 2)
        return 0;
    *(WORD*)lpszBuffer = (WORD)std::min(nMaxLength, 0xFFFF);
    return (int)::SendMessage(m_hWnd, EM_GETLINE, nIndex, (LPARAM)lpszBuffer);
}
void CEdit::EmptyUndoBuffer() {
    ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0);
}
void CEdit::LimitText(int nChars) {
    ::SendMessage(m_hWnd, EM_LIMITTEXT, nChars, 0);
}
void CEdit::SetLimitText(UINT nMax) {
    ::SendMessage(m_hWnd, EM_SETLIMITTEXT, nMax, 0);
}
UINT CEdit::GetLimitText() const {
    return (UINT)::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0);
}
int CEdit::LineFromChar(int nIndex) const {
    return (int)::SendMessage(m_hWnd, EM_LINEFROMCHAR, nIndex, 0);
}
int CEdit::LineIndex(int nLine) const {
    return (int)::SendMessage(m_hWnd, EM_LINEINDEX, nLine, 0);
}
int CEdit::LineLength(int nLine) const {
    return (int)::SendMessage(m_hWnd, EM_LINELENGTH, nLine, 0);
}
// wParam carries the characters and lParam the lines; the handler here scrolls only by lines.
void CEdit::LineScroll(int nLines, int nChars) {
    ::SendMessage(m_hWnd, EM_LINESCROLL, nChars, nLines);
}
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
    ::SendMessage(m_hWnd, EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText);
}
// Passed as an unsigned char, so a byte above 0x7F does not become a negative wParam.
void CEdit::SetPasswordChar(TCHAR ch) {
    ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, (unsigned char)ch, 0);
}
TCHAR CEdit::GetPasswordChar() const {
    return (TCHAR)::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0);
}
void CEdit::SetRect(LPCRECT lpRect) {
    ::SendMessage(m_hWnd, EM_SETRECT, 0, (LPARAM)lpRect);
}
void CEdit::SetRectNP(LPCRECT lpRect) {
    ::SendMessage(m_hWnd, EM_SETRECTNP, 0, (LPARAM)lpRect);
}
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    // Both halves are read as signed shorts, so -1 stays -1.
    SetSel((int)(short)LOWORD(dwSelection), (int)(short)HIWORD(dwSelection), bNoScroll);
}
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
    ::SendMessage(m_hWnd, EM_SETSEL, (WPARAM)(LONG_PTR)nStartChar, (LPARAM)nEndChar);
    // EM_SETSEL never scrolls, so scrolling is asked for separately.
    if (!bNoScroll)
        ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}
BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    return (BOOL)::SendMessage(m_hWnd, EM_SETREADONLY, bReadOnly, 0);
}
int CEdit::GetFirstVisibleLine() const {
    return (int)::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0);
}
void CEdit::SetMargins(UINT nLeft, UINT nRight) {
    ::SendMessage(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(nLeft, nRight));
}
DWORD CEdit::GetMargins() const {
    return (DWORD)::SendMessage(m_hWnd, EM_GETMARGINS, 0, 0);
}
CPoint CEdit::PosFromChar(UINT nChar) const {
    LRESULT r = ::SendMessage(m_hWnd, EM_POSFROMCHAR, nChar, 0);
    // Unpacks the signed 16-bit coordinates that EM_POSFROMCHAR packs; -1 for a position outside
    // the text reads back as (-1, -1).
    return CPoint((short)LOWORD(r), (short)HIWORD(r));
}
int CEdit::CharFromPos(CPoint pt) const {
    return (int)::SendMessage(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y));
}
BOOL CEdit::Undo() {
    return (BOOL)::SendMessage(m_hWnd, EM_UNDO, 0, 0);
}
void CEdit::Clear() {
    ::SendMessage(m_hWnd, WM_CLEAR, 0, 0);
}
void CEdit::Copy() {
    ::SendMessage(m_hWnd, WM_COPY, 0, 0);
}
void CEdit::Cut() {
    ::SendMessage(m_hWnd, WM_CUT, 0, 0);
}
void CEdit::Paste() {
    ::SendMessage(m_hWnd, WM_PASTE, 0, 0);
}
