// The painters of the ladder edit screen: rails, grid, header strip, operand rows, line numbers, and the
// ladder itself (range and cursor, operand texts, comments, contacts, coils, links, comment rows) with the
// live colours while simulating or monitoring.
#include "lad/view/editor/LadderEditor.h"

#include "lad/program/OperandText.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace lad {

namespace {

// The painters' colours: green labels, olive free-cells label, blue for normal symbols and
// selected texts, magenta and bright green for a lit element while monitoring or simulating, a
// grey dotted grid, a dark fill for the range and cursor, and a brownish text for comment rows.
constexpr COLORREF kGreen = RGB(50, 150, 56);
constexpr COLORREF kOlive = RGB(80, 150, 56);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGridGrey = RGB(200, 200, 200);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSelection = RGB(75, 125, 100);
constexpr COLORREF kCommentText = RGB(130, 115, 2);
constexpr COLORREF kSimOn = RGB(0, 255, 0);

// Strings of the edit screen.
constexpr UINT kIdsOperand = 61446, kIdsComment = 61447, kIdsUsed = 61448, kIdsFree = 61449,
               kIdsCells = 61450, kIdsMode = 61451, kIdsModeEdit = 61452, kIdsModeMonitor = 61453,
               kIdsModeSim = 61454, kIdsStatus = 61621;

// Loads an edit-screen string by its resource id on every call; the ids are the constants above.
CString Text(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

// Builds a Swiss-family "System" face of the given cell height and average width at weight 100,
// with no italic, underline or strikeout; the caller must keep the CFont alive for as long as it
// stays selected in the DC.
void MakeFont(CFont& font, int height, int width, BYTE charset, BYTE pitch) {
    font.CreateFont(height, width, 0, 0, 100, 0, 0, 0, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, (BYTE)(pitch | FF_SWISS), "System");
}

// The operand rows: label, characters shown, y of the label (the value row is 17 lower).
struct OperandRow {
    const char* label;
    int chars;
    int y;
};
// Twelve rows, 34 pixels apart from y 71 to 445, in the same order as LadLiveState::strLive and
// m_usage.rows, so index i pairs a label with its value string; for example the M row is index 5,
// with its label at 241 and its value at 258. The D row is drawn separately at 479.
constexpr OperandRow kOperandRows[] = {
    {"I:123456789ABC", 14, 71},    {"Z:1234", 6, 105},            {"X:123456789ABC", 14, 139},
    {"Q:12345678 P:1", 14, 173},   {"Y:123456789ABC", 14, 207},   {"M:123456789ABCDEF", 17, 241},
    {"T:123456789ABCDEF", 17, 275}, {"C:123456789ABCDEF", 17, 309}, {"R:123456789ABCDEF", 17, 343},
    {"G:123456789ABCDEF", 17, 377}, {"H:123456789ABCDEF", 17, 411}, {"L:12345678", 10, 445},
};

// Each character advanced by exactly 9 pixels, clipped.
void SpacedText(CDC* pDC, int x, int y, const CString& text, int chars) {
    // ExtTextOut reads one advance per character drawn, so n must stay within dx's 32 entries;
    // every caller here passes at most 17 characters.
    const int n = std::min(chars, text.GetLength());
    int dx[32];
    for (int& d : dx)
        d = 9;
    // The clip box is chars cells of 9 pixels by 18: a 14-character row is clipped at x + 126, so
    // a longer value string is cut off rather than spilling to the right.
    CRect rc(x, y, x + 9 * chars, y + 18);
    pDC->ExtTextOut(x, y, ETO_CLIPPED, &rc, text.GetString(), (UINT)n, dx);
}

// An operand row's label: its letter and colon in their own widths (on the 9-pixel grid a wide letter such as
// M or Q covered its colon), the colon right after the letter; then the numbers on the grid, as the value row
// below them.
void LabelText(CDC* pDC, int x, int y, const CString& label, int chars) {
    // If the letter measures less than 9 pixels, the colon still goes at x + 9; a wider letter
    // pushes the colon to its own width. The digits always start at x + 18.
    pDC->TextOut(x, y, label.Left(1));
    const int letter = pDC->GetTextExtent(label.Left(1)).cx;
    pDC->TextOut(x + std::max(9, letter), y, label.Mid(1, 1));
    // A two-character label such as "D:" draws only its letter and colon.
    if (chars > 2)
        SpacedText(pDC, x + 18, y, label.Mid(2), chars - 2);
}

// Coil function byte and operand letter pairs whose text shows both bytes, for example 'M' with
// 'D' shown as "MD" followed by the two digits.
bool IsTwoLetterCoil(char first, char letter) {
    return (first == 'A' && (letter == 'S' || letter == 'R')) ||
           (first == 'M' && (letter == 'D' || letter == 'X' || letter == 'U')) || (first == 'P' && letter == 'I') ||
           (first == 'D' && letter == 'R');
}

// Function byte 7 with letter S also counts as a block coil. While running, these coils take their
// pen from blockState instead of the coil's own cellState.
bool IsBlockCoil(char first, char letter) {
    return IsTwoLetterCoil(first, letter) || (first == 7 && letter == 'S');
}

} // namespace

// Odd columns, which are the gaps, give an empty text, as do comment rows and out-of-range
// columns. An even column c reads the four bytes at 4 * (c / 2) of the row's grid line; for
// example, column 4 reads byte 8.
CString CLadderEditor::SelectedCellText(int column, int row) const {
    const int nLine = m_program.LineOfRow(row);
    if (nLine == kNoLine || column < 0 || column > CoilColumn())
        return CString();
    CString s;
    const int base = nLine * LineBytes();
    if (column == CoilColumn()) {
        // The coil occupies the last four bytes of its line: function byte, operand letter, two
        // digits.
        const char* c = m_program.m_cells + base + LineBytes() - 4;
        const char bf = c[0];
        if (bf == 7 || bf == kCoilSet || bf == kCoilReset || (bf == 'P' && c[1] != 'I'))
            s.Format("%c%c%c", c[1], c[2], c[3]);
        else if (bf == 'P')
            s.Format("PI%c%c", c[2], c[3]);
        else
            s.Format("%c%c%c%c", bf, c[1], c[2], c[3]);
    } else if (column % 2 == 0) {
        const char* c = m_program.m_cells + base + (column / 2) * 4;
        if (c[0] == 'D')
            s = "D";
        else
            s.Format("%c%c%c", c[0], c[1], c[2]);
    }
    return s;
}

void CLadderEditor::PaintHeader(CDC* pDC, const CRect& rc, CFont& large) {
    const int L = m_rcLadder.left, S = rc.top;
    // The labels in the font selected (the small one), the selected operand and its comment in the large one.
    pDC->SetTextColor(kGreen);
    pDC->TextOut(L + 5, S + 1, Text(kIdsOperand));
    pDC->TextOut(L + 5, S + 18, Text(kIdsComment));
    CFont* pLabelFont = pDC->SelectObject(&large);
    // The scan keeps the last mark it meets, column by column, so with several marks the one in
    // the highest column wins. With no mark at all, the header shows cell (0, 0).
    int col = 0, row = 0;
    for (int c = 0; c < kSelColumns; ++c)
        for (int r = 0; r < std::min(m_program.m_nLineCount, kDisplayRows); ++r)
            if (m_cellSel[c][r] == 1)
                col = c, row = r;
    // A comment row (flag 1) shows neither a cell text nor a note.
    if (row < kDisplayRows && m_program.m_lineFlags[row] != 1) {
        pDC->SetTextColor(kBlue);
        pDC->TextOut(L + 120, S + 1, SelectedCellText(col, row));
        const int nLine = m_program.LineOfRow(row);
        if (nLine != kNoLine && (col % 2 == 0 || col == CoilColumn())) {
            // The coil's note is keyed at the byte after its function byte (LineBytes - 3), the
            // same position PaintLadderLines uses, while a contact's note is keyed at its first
            // byte.
            const int pos = nLine * LineBytes() + (col == CoilColumn() ? LineBytes() - 3 : (col / 2) * 4);
            pDC->TextOut(L + 60, S + 18, GetCellNote(m_program, pos));
        }
    }
    pDC->SelectObject(pLabelFont);
    pDC->SetTextColor(kBlack);
}

// S is the top of the visible area, so the operand rows stay at the top of the window whatever the
// vertical scroll.
void CLadderEditor::PaintOperandRows(CDC* pDC, const CRect& rc) {
    const int L = m_rcLadder.left, S = rc.top;
    pDC->SetTextColor(kBlack);
    for (const OperandRow& r : kOperandRows)
        LabelText(pDC, L + 5, S + r.y, r.label, r.chars);
    LabelText(pDC, L + 5, S + 479, "D:", 2);
    // While simulating or monitoring with a live state set, the rows show the live strings under a
    // magenta status label; otherwise they show the usage strings under the blue "used" label.
    const bool bLive = Running() && m_pLive;
    pDC->SetTextColor(bLive ? kMagenta : kBlue);
    pDC->TextOut(L + 5, S + 53, Text(bLive ? kIdsStatus : kIdsUsed));
    for (int i = 0; i < (int)std::size(kOperandRows); ++i) {
        const CString& value = bLive ? m_pLive->strLive[i] : m_usage.rows[i];
        SpacedText(pDC, L + 5, S + kOperandRows[i].y + 17, value, kOperandRows[i].chars);
    }
    // The two-digit D count appears only in edit mode.
    if (!bLive) {
        CString d;
        d.Format("%2d", m_nDCount);
        SpacedText(pDC, L + 25, S + 479, d, 2);
    }
    pDC->SetTextColor(kBlack);
}

// The band runs from 4 pixels above the row's top edge to 4 below its bottom edge. For example,
// row 2 spans y 140 to 210 before it is clipped to rcVisible, and a row outside the view yields an
// empty rectangle.
CRect CLadderEditor::RowBand(int nRow, const CRect& rcVisible) const {
    // A row's symbols and panel lie between 18 and 83 pixels below its top; a thick pen reaches one further.
    CRect band(rcVisible.left, kGridTop + kRowPixels * nRow - 4, rcVisible.right,
               kGridTop + kRowPixels * (nRow + 1) + 4);
    band.IntersectRect(&band, &rcVisible);
    return band;
}

void CLadderEditor::ShownChanges(const LadLiveState& liveBefore, const CLadRunState& runBefore,
                                 const std::array<int, kStoredDrValues>& storedBefore, const CRect& rcVisible,
                                 std::vector<CRect>& areas) const {
    // Empty rectangles, meaning rows scrolled out of view, are never reported.
    auto add = [&](const CRect& rc) {
        if (!rc.IsRectEmpty())
            areas.push_back(rc);
    };
    if (m_pLive) {
        const LadLiveState& now = *m_pLive;
        // The operand rows' statuses, drawn at the top of the window whatever the scroll (PaintOperandRows).
        if (m_bViewOpt1) {
            const int L = m_rcLadder.left, S = rcVisible.top;
            for (int i = 0; i < (int)std::size(kOperandRows) && i < kUsageRows; ++i)
                if (now.strLive[i] != liveBefore.strLive[i]) {
                    const int y = S + kOperandRows[i].y + 17;
                    CRect rc(L + 5, y, L + 5 + 9 * kOperandRows[i].chars, y + 18);
                    rc.IntersectRect(&rc, &rcVisible);
                    add(rc);
                }
        }
        // Each grid line's cells and coil, on its display row (PaintLadderLines).
        const int N = std::clamp(m_program.m_nLineCount, 0, kDisplayRows);
        int line = 0;
        // The live arrays are indexed by grid line r and the bands by display row h; comment rows
        // are skipped so that the two counters stay matched, just as in PaintLadderLines.
        for (int h = 0; h < N; ++h) {
            if (m_program.m_lineFlags[h] == 1)
                continue;
            const int r = line++;
            // Display rows past the last grid line have no live state to compare.
            if (r >= m_program.m_nGridLines)
                break;
            if (!std::equal(std::begin(now.cellState[r]), std::end(now.cellState[r]),
                            std::begin(liveBefore.cellState[r])) ||
                !std::equal(std::begin(now.blockState[r]), std::end(now.blockState[r]),
                            std::begin(liveBefore.blockState[r])))
                add(RowBand(h, rcVisible));
        }
    }
    // The block panels shown whose values changed.
    if (m_bViewOpt2 && m_pRunState)
        for (const PanelRow& r : PanelRows())
            if (!PanelShowsSame(r.nLine, runBefore, storedBefore))
                add(RowBand(r.nRow, rcVisible));
}

// The buttons are placed again on every paint, and bShow follows option 1.
void CLadderEditor::PlaceRowButtons(const CRect& rcVisible) {
    // The buttons stay beside their rows, which the paint draws at the top of the window whatever the
    // vertical scroll; they follow a horizontal scroll.
    static constexpr int kRowY[6] = {241, 275, 309, 343, 377, 411}; // M, T, C, R, G, H
    LadRowButtonPlace place;
    place.bShow = m_bViewOpt1 != 0;
    // x takes away the horizontal scroll from the ladder's left edge, while the y values are fixed
    // client positions, the M to H label lines of kOperandRows.
    const int x = m_rcLadder.left - rcVisible.left;
    for (int i = 0; i < 6; ++i)
        place.rcRow[i] = CRect(x + 165, kRowY[i], x + 165 + 15, kRowY[i] + 14);
    // The element list button is 60 pixels wide for six-cell lines and 100 otherwise.
    place.rcElements = CRect(x + 5, 511, x + 5 + (m_program.m_bWideLines ? 60 : 100), 531);
    m_host.PlaceRowButtons(place);
}

void CLadderEditor::PaintLadder(CDC* pDC, const CRect& rcVisible) {
    const int N = std::clamp(m_program.m_nLineCount, 0, kDisplayRows);
    const int S = rcVisible.top;
    const bool bWide = m_program.m_bWideLines != 0;
    CBrush white(kWhite);
    CRect all = rcVisible;
    all.InflateRect(1, 1);
    pDC->FillRect(&all, &white);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    CFont small, large;
    MakeFont(small, 14, 7, DEFAULT_CHARSET, FIXED_PITCH);
    MakeFont(large, 16, 8, DEFAULT_CHARSET, DEFAULT_PITCH);
    CFont* pOldFont = pDC->SelectObject(&small);
    const int x0 = GridLeft();
    // The origin is recorded before any widening below, so PaintLadderLines and this paint's rails
    // and grid share the same x0 even though m_rcLadder may change in between.
    m_nPaintX0 = x0;
    m_bWidened = false;
    // A ladder area narrower than the view grows to the view's size, and m_bWidened reports that
    // change to the caller.
    if (m_rcLadder.Width() < rcVisible.Width()) {
        m_rcLadder = CRect(0, 0, rcVisible.Width(), rcVisible.Height());
        m_bWidened = true;
    }
    const int right = x0 + (bWide ? 662 : 414);
    // The rows this paint reaches.
    const int first = std::clamp((rcVisible.top - kGridTop) / kRowPixels - 1, 0, N);
    const int last = std::clamp((rcVisible.bottom - kGridTop) / kRowPixels + 1, 0, N);
    CPen rail(PS_SOLID, 3, kBlack);
    CPen* pOldPen = pDC->SelectObject(&rail);
    // The two 3-pixel rails always span all N rows, whatever part of the view is being painted.
    pDC->MoveTo(x0 - 20, kGridTop);
    pDC->LineTo(x0 - 20, kGridTop + kRowPixels * N);
    pDC->MoveTo(right, kGridTop);
    pDC->LineTo(right, kGridTop + kRowPixels * N);
    CPen grid(PS_DOT, 1, kGridGrey);
    pDC->SelectObject(&grid);
    const int yTop = kGridTop + kRowPixels * first, yBottom = kGridTop + kRowPixels * last;
    // Dotted column boundaries fall at x0 + 42 + 62k: six for four-cell lines and ten for six-cell
    // lines.
    for (int k = 0; k < (bWide ? 10 : 6); ++k) {
        pDC->MoveTo(x0 + 42 + kRowPixels * k, yTop);
        pDC->LineTo(x0 + 42 + kRowPixels * k, yBottom);
    }
    // A separator is drawn at the bottom of each painted row except the last program row.
    for (int i = first; i < std::min(last, N - 1); ++i) {
        pDC->MoveTo(x0 - 18, 82 + kRowPixels * i);
        pDC->LineTo(bWide ? right : x0 + 412, 82 + kRowPixels * i);
    }
    pDC->SetBkMode(TRANSPARENT);
    // PaintHeader writes its labels in the small font, which is still selected at this point.
    PaintHeader(pDC, rcVisible, large);
    pDC->SelectObject(&large);
    if (m_bViewOpt1)
        PaintOperandRows(pDC, rcVisible);
    PlaceRowButtons(rcVisible);
    pDC->SetTextColor(kBlack);
    // Line numbers have three digits and are 1-based, so display row 0 reads "001".
    for (int i = first; i < last; ++i) {
        CString no;
        no.Format("%.3d", i + 1);
        pDC->TextOut(x0 - 60, 50 + kRowPixels * i, no);
    }
    CPen blue(PS_SOLID, 1, kBlue);
    pDC->SelectObject(&blue);
    PaintLadderLines(pDC, first, last);
    // The panels are painted after the lines so that they lie on top of the symbols.
    if (m_bViewOpt2)
        PaintBlockPanels(pDC, first, last);
    pDC->SelectObject(&large);
    // The header strip covers whatever the ladder drew under it.
    CPen whitePen(PS_SOLID, 1, kWhite);
    pDC->SelectObject(&whitePen);
    pDC->SelectObject(&white);
    // The white bar, which spans the visible top 20 pixels over the ladder's width, is drawn last
    // so that anything scrolled under the header strip is hidden before the mode strip is written.
    pDC->Rectangle(x0 - 30, S, x0 + (bWide ? 730 : 630), S + 20);
    PaintModeStrip(pDC, x0, S, 450, 545);
    pDC->SetTextColor(kBlack);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldFont);
    // The stock brush selected earlier is put back only when a previous brush was returned.
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
}

void CLadderEditor::PaintModeStrip(CDC* pDC, int x0, int y, int modeX, int modeTextX) {
    // Option 3 adds the free-cell count between its two labels.
    if (m_bViewOpt3) {
        pDC->SetTextColor(kOlive);
        pDC->TextOut(x0 + 70, y, Text(kIdsFree));
        CString free;
        free.Format("%d", m_nFreeCells);
        pDC->SetTextColor(kBlue);
        pDC->TextOut(x0 + 140, y, free);
        pDC->SetTextColor(kGreen);
        pDC->TextOut(x0 + 175, y, Text(kIdsCells));
    }
    pDC->SetTextColor(kBlue);
    pDC->TextOut(x0 + modeX, y, Text(kIdsMode));
    // A null run-mode pointer counts as off. Simulation takes precedence over monitoring, and edit
    // is shown when neither is on.
    const bool bSim = m_runModes.pSimulation && *m_runModes.pSimulation;
    const bool bMon = m_runModes.pMonitor && *m_runModes.pMonitor;
    pDC->TextOut(x0 + modeTextX, y, Text(bSim ? kIdsModeSim : bMon ? kIdsModeMonitor : kIdsModeEdit));
}

BOOL CLadderEditor::PaintRunHeader(CDC* pDC, const CRect& rcClient) {
    CFont font;
    MakeFont(font, 14, 7, DEFAULT_CHARSET, DEFAULT_PITCH);
    CFont* pOldFont = pDC->SelectObject(&font);
    BOOL bWidened = FALSE;
    if (m_rcLadder.Width() < rcClient.Width()) {
        m_rcLadder = CRect(0, 0, rcClient.Width(), rcClient.Height());
        bWidened = TRUE;
    }
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // Unlike PaintLadder, this takes the origin after any widening, so the strip follows the new
    // area on the same paint.
    PaintModeStrip(pDC, GridLeft(), rcClient.top, 550, 605);
    pDC->SetTextColor(kBlack);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(pOldFont);
    return bWidened;
}

void CLadderEditor::PaintLadderLines(CDC* pDC, int first, int last) {
    const bool bWide = m_program.m_bWideLines != 0;
    // n is the number of contact cells per line, before the coil.
    const int n = bWide ? 5 : 3;
    const int s = LineBytes();
    // The origin of this paint (the ladder area may have grown since it began).
    const int x0 = m_nPaintX0;
    const int right = x0 + (bWide ? 662 : 414);
    const int N = std::clamp(m_program.m_nLineCount, 0, kDisplayRows);
    // 1. The marked range and the cursor cell.
    CBrush selBrush(kSelection);
    CPen selPen(PS_SOLID, 1, kSelection);
    CPen* pOldPen = pDC->SelectObject(&selPen);
    CBrush* pOldBrush = pDC->SelectObject(&selBrush);
    // Filled only for rows this paint reaches, across the full width from the left rail to the
    // right one.
    auto band = [&](int row) {
        if (row >= first && row < last)
            pDC->Rectangle(x0 - 18, 20 + kRowPixels * row, right, 82 + kRowPixels * row);
    };
    // With only one end marked, that row alone is filled. With both marked, the rows between are
    // filled whatever their order; for example, start 7 and end 3 fill rows 3 to 7.
    if (m_bSelStartSet)
        band(m_nSelStart);
    if (m_bSelEndSet)
        band(m_nSelEnd);
    if (m_bSelStartSet && m_bSelEndSet)
        for (int r = std::min(m_nSelStart, m_nSelEnd) + 1; r < std::max(m_nSelStart, m_nSelEnd); ++r)
            band(r);
    // Each of the 11 columns is 62 pixels wide, so contact k (column 2k) and the gap after it lie
    // side by side.
    for (int c = 0; c < kSelColumns; ++c)
        for (int r = first; r < last; ++r)
            if (m_cellSel[c][r] == 1)
                pDC->Rectangle(x0 - 18 + kRowPixels * c, 20 + kRowPixels * r, x0 + 42 + kRowPixels * c,
                               82 + kRowPixels * r);
    // 2. Pens and font.
    const bool bMon = m_runModes.pMonitor && *m_runModes.pMonitor;
    const bool bSim = m_runModes.pSimulation && *m_runModes.pSimulation;
    CPen normal(PS_SOLID, 1, kBlue), monOn(PS_SOLID, 2, kMagenta), simOn(PS_SOLID, 2, kSimOn);
    CFont font;
    MakeFont(font, 14, 7, ANSI_CHARSET, FIXED_PITCH);
    pDC->SelectObject(&normal);
    pDC->SelectStockObject(NULL_BRUSH);
    CFont* pOldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // Only a state of 1 lights an element: magenta while monitoring, which takes precedence, and
    // green while simulating.
    auto statePen = [&](int state) -> CPen* {
        if (state == 1 && bMon)
            return &monOn;
        if (state == 1 && bSim)
            return &simOn;
        return &normal;
    };
    // The program line of each row, counting program rows only.
    int line = ProgramLinesAbove(m_program, first);
    for (int h = first; h < last && h < N; ++h) {
        const int Y = kRowPixels * h;
        // A comment row draws its four texts 15 pixels apart with 1 pixel of extra character
        // spacing, and it does not consume a grid line.
        if (m_program.m_lineFlags[h] == 1) {
            const int oldExtra = pDC->SetTextCharacterExtra(1);
            pDC->SetTextColor(kCommentText);
            for (int k = 0; k < kCommentsPerRow; ++k)
                pDC->TextOut(x0 - 18, Y + 21 + 15 * k, m_program.Comment(h, k));
            pDC->SetTextColor(kBlack);
            pDC->SetTextCharacterExtra(oldExtra);
            continue;
        }
        const int r = line++;
        // Display rows past the grid lines, or whose bytes would run past the cell plane, draw
        // nothing.
        if (r >= m_program.m_nGridLines || (r + 1) * s > kCellPlaneBytes)
            continue;
        const char* cells = m_program.m_cells + r * s;
        const char* links = m_program.m_links + r * s;
        const char* coil = cells + s - 4;
        // c is where the coil's wire begins: x0 + 323 for four-cell lines and x0 + 571 for
        // six-cell lines. Its wire ends at c + 93, 2 pixels past the right rail.
        const int c = x0 + 75 + 124 * (n - 1);
        // The r < kDisplayRows test keeps the reads inside the live arrays.
        const bool bLive = (bMon || bSim) && m_pLive && r < kDisplayRows;
        // 3. Operand texts.
        if (m_bShowOperands) {
            for (int k = 0; k < n; ++k) {
                const char* cell = cells + 4 * k;
                // Only cells that start with a letter from B to Z, in either case, carry an
                // operand. D shows just its letter.
                if (!((cell[0] >= 'B' && cell[0] <= 'Z') || (cell[0] >= 'b' && cell[0] <= 'z')))
                    continue;
                CString t;
                if (cell[0] == 'D' || cell[0] == 'd')
                    t.Format("%c", cell[0]);
                else
                    t.Format("%c%c%c", cell[0], cell[1], cell[2]);
                pDC->TextOut(x0 + 6 + 124 * k, Y + 25, t);
            }
            if ((coil[1] >= 'B' && coil[1] <= 'Z') || (coil[1] >= 'b' && coil[1] <= 'z')) {
                CString t;
                if (IsTwoLetterCoil(coil[0], coil[1]))
                    t.Format("%c%c%c%c", coil[0], coil[1], coil[2], coil[3]);
                else
                    t.Format("%c%c%c", coil[1], coil[2], coil[3]);
                pDC->TextOut(c + 55, Y + 25, t);
            }
        }
        // 4. Comments under the cells, cut to 8 characters.
        if (m_bShowNotes) {
            // Index k == n is the coil; its note key at s - 3 matches PaintHeader's.
            for (int k = 0; k <= n; ++k) {
                const int pos = r * s + (k == n ? s - 3 : 4 * k);
                CString note = GetCellNote(m_program, pos);
                if (note.IsEmpty())
                    continue;
                if (note.GetLength() > 8)
                    note = note.Left(8);
                // Eight 7-pixel cells: the coil's comment ends before the right rail.
                pDC->TextOut(x0 - 15 + 124 * k, Y + 65, note);
            }
        }
        // 5. Symbols.
        for (int k = 0; k < n; ++k) {
            const char b0 = cells[4 * k];
            pDC->SelectObject(statePen(bLive ? m_pLive->cellState[r][k] : 0));
            const int left = k == 0 ? x0 - 18 : x0 + 75 + 124 * (k - 1);
            const int end = x0 + 75 + 124 * k;
            const int bar1 = x0 + 7 + 124 * k, bar2 = x0 + 17 + 124 * k;
            // A contact is a wire broken by two bars 10 pixels apart. The first contact's wire
            // starts at the left rail, and the others start where the previous contact's wire
            // ended.
            if ((b0 >= 'B' && b0 <= 'Z') || (b0 >= 'b' && b0 <= 'z')) {
                pDC->MoveTo(left, Y + 51);
                pDC->LineTo(bar1, Y + 51);
                pDC->MoveTo(bar2, Y + 51);
                pDC->LineTo(end, Y + 51);
                pDC->MoveTo(bar1, Y + 38);
                pDC->LineTo(bar1, Y + 64);
                pDC->MoveTo(bar2, Y + 38);
                pDC->LineTo(bar2, Y + 64);
                // Because b0 is already known to be a letter, this test picks out lowercase
                // letters, which add a diagonal between the bars.
                if (b0 >= 'b') {
                    pDC->MoveTo(bar1, Y + 64);
                    pDC->LineTo(bar2, Y + 38);
                }
            } else if (b0 == '-') {
                pDC->MoveTo(left, Y + 51);
                pDC->LineTo(end, Y + 51);
            }
        }
        const char letter = coil[1];
        // The coil's state is at index n, right after the contact states. A block coil uses
        // blockState slot 0, or slot 4 on six-cell lines.
        CPen* pCoilPen = statePen(bLive ? m_pLive->cellState[r][n] : 0);
        if (bLive && IsBlockCoil(coil[0], letter))
            pCoilPen = statePen(m_pLive->blockState[r][bWide ? 4 : 0]);
        pDC->SelectObject(pCoilPen);
        if (letter >= 'B' && letter <= 'Z') {
            // An arc whose start and end points coincide draws the whole 27-pixel circle.
            pDC->Arc(c + 53, Y + 40, c + 80, Y + 67, c + 67, Y + 40, c + 67, Y + 40);
            pDC->MoveTo(c, Y + 51);
            pDC->LineTo(c + 53, Y + 51);
            pDC->MoveTo(c + 79, Y + 51);
            pDC->LineTo(c + 93, Y + 51);
            if (coil[0] == 'P' && letter != 'I') {
                pDC->TextOut(c + 64, Y + 47, "P");
            } else if (coil[0] == kCoilSet || coil[0] == kCoilReset) {
                const int tip = coil[0] == kCoilSet ? Y + 50 : Y + 60;
                const int head = coil[0] == kCoilSet ? Y + 53 : Y + 57;
                pDC->MoveTo(c + 66, Y + 50);
                pDC->LineTo(c + 66, Y + 60);
                pDC->MoveTo(c + 66, tip);
                pDC->LineTo(c + 63, head);
                pDC->MoveTo(c + 66, tip);
                pDC->LineTo(c + 69, head);
            }
        } else if (letter >= 'b' && letter <= 'z') {
            pDC->MoveTo(c, Y + 51);
            pDC->LineTo(c + 56, Y + 51);
            pDC->MoveTo(c + 66, Y + 51);
            pDC->LineTo(c + 93, Y + 51);
            pDC->MoveTo(c + 56, Y + 38);
            pDC->LineTo(c + 56, Y + 64);
            pDC->MoveTo(c + 66, Y + 38);
            pDC->LineTo(c + 66, Y + 64);
            pDC->MoveTo(c + 56, Y + 64);
            pDC->LineTo(c + 66, Y + 38);
        } else if (letter == '-') {
            pDC->MoveTo(c, Y + 51);
            pDC->LineTo(c + 93, Y + 51);
        }
        // Vertical links up to the wire of the program line above, across comment rows.
        int u = h;
        while (u > 0 && m_program.m_lineFlags[u - 1] == 1)
            --u;
        // Links are drawn in the mode's lit pen whenever simulating or monitoring, whatever the
        // state of each cell.
        pDC->SelectObject(bMon ? &monOn : bSim ? &simOn : &normal);
        for (int k = 0; k < n; ++k)
            if (links[4 * k + 2] == kLinkUp) {
                pDC->MoveTo(x0 + 75 + 124 * k, kRowPixels * u - 10);
                pDC->LineTo(x0 + 75 + 124 * k, Y + 52);
            }
    }
    // The previous mode, font, brush and pen are restored so that the DC leaves this painter as
    // PaintLadder passed it in.
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(pOldFont);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

} // namespace lad
