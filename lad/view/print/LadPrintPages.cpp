// The printed pages of a ladder program: page geometry, the title block, the ladder pages, the parameter
// pages and the HMI pages. Every length is given in millimetres and placed through the page's geometry.
#include "lad/view/print/LadPrintJob.h"

#include "lad/program/LadBrand.h"
#include "lad/program/OperandText.h"

#include "common/controls/BuiltinGlyphs.h"
#include "common/panel/GlyphDots.h"
#include "common/panel/LcdPainter.h"

#include <algorithm>

namespace lad {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
// Operand comments printed under the wire, set by DrawLadderRow while m_bPrintNotes is on, use
// this blue and then return to black.
constexpr COLORREF kNoteBlue = RGB(0, 0, 255);
// Comment rows use this olive in DrawLadderPage, and the colour is set back to black right after.
constexpr COLORREF kCommentOlive = RGB(130, 115, 2);

// The parameter groups in print order (indexes into the view's order T, C, R, G, H, AS, MD, SHIFT, PI, MX, AR,
// DR, MU: the comparators print before the clock switches) with their titles.
struct ParamGroupTitle {
    // Index into m_paramList.lists. PrintParamBlock also searches this table by nGroup to find a
    // group's title.
    int nGroup;
    UINT nTitleId; // 0: the fixed title
    const char* pszTitle;
};
// The position in this table fixes where each group's lines fall in the running sequence that
// PrintParamPage splits into pages.
constexpr ParamGroupTitle kParamPrintOrder[kParamGroups] = {
    {0, 61562, ""},      {1, 61563, ""},   {3, 61565, ""},  {2, 61564, ""},  {4, 61566, ""},
    {5, 0, "AS"},        {6, 0, "MD"},     {7, 0, "Shift"}, {8, 0, "PID"},   {9, 0, "MX"},
    {10, 0, "AR"},       {11, 0, "DR"},    {12, 0, "MU"},
};

// A freshly built string, so it stays empty when LoadString finds no string for the id.
CString LoadText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

// Covers 'A' through 'z', which also takes in the six bytes between 'Z' and 'a'.
bool IsLetter(BYTE b) {
    return b >= 65 && b <= 122;
}

// "%c%c%c" of bytes that may hold a NUL: the text ends there, as a formatted C string would.
CString Chars(const char* p, int n) {
    CString s;
    // Takes at most n bytes and stops at the first NUL. For example, bytes 'M', '0', 0 with n = 3
    // give "M0".
    for (int i = 0; i < n && p[i] != 0; ++i)
        s += p[i];
    return s;
}

} // namespace

// Pens and fonts for one page. DrawPage builds them on its stack and exposes them through m_pTools
// only while it runs, so the draw helpers must not be called outside it. The dots cache lives
// here, so each glyph's dots are read once per page.
struct CLadPrintJob::PageTools {
    CPen thin{PS_SOLID, 5, kBlack};
    CPen thick{PS_SOLID, 7, kBlack};
    CFont text, heading, screen;
    panel::GlyphDotsCache dots;
    PageTools(float V) {
        // V is device pixels per millimetre, so the body text is 3.5 mm high on any printer. The
        // heading font asks for height 0, the font's default, at weight 800. The HMI screen font
        // is 5 mm square.
        text.CreateFont((int)(3.5f * V), 0, 0, 0, 100, FALSE, FALSE, FALSE, 1, 0, 0, 0, 0x21, "System");
        heading.CreateFont(0, 0, 0, 0, 800, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0x21, "System");
        screen.CreateFont((int)(5 * V), (int)(5 * V), 0, 0, 150, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0x21, "System");
    }
};

LadPageGeometry LadPageGeometryFor(CDC* pDC, int nBottom, bool bTitleBlock) {
    LadPageGeometry g;
    const int hs = pDC->GetDeviceCaps(HORZSIZE), vs = pDC->GetDeviceCaps(VERTSIZE);
    // Pixels per millimetre from resolution over physical size. A device that reports size 0 gets
    // 1.0, which avoids a division by zero.
    g.H = hs > 0 ? (float)pDC->GetDeviceCaps(HORZRES) / (float)hs : 1.0f;
    g.V = vs > 0 ? (float)pDC->GetDeviceCaps(VERTRES) / (float)vs : 1.0f;
    // Q and S0 are negative offsets that grow in steps with the printable height. For nBottom =
    // 6600: Q = -(22 * 5) = -110 and S0 = -(32 * 2) = -64.
    g.Q = -((nBottom / 288) * 5);
    g.S0 = -((nBottom / 201) * 2);
    g.x0 = (int)((float)g.Q + 15 * g.H);
    g.y0 = (int)((float)g.S0 + 10 * g.V);
    // With the title block printed, the body starts 30 mm lower, the block's own height.
    g.S = bTitleBlock ? (int)((float)g.S0 + 30 * g.V) : g.S0;
    return g;
}

int ParamPageRowsFor(const LadPageGeometry& g, int nBottom) {
    // Row r's text stands at 27 + 5r mm of the page grid (3 mm above the body) and the group's closing rule
    // 1 mm under the last row's: the rows fit while 26 + 5 x rows mm stays on the paper.
    if (g.V <= 0)
        return kParamPageRows;
    // The same 3 mm shift that PrintParamPage applies to S. It is scaled by H there as well, so
    // both places agree.
    const int yp = (int)((float)g.S - 3 * g.H);
    // Worked example: nBottom - yp = 2800 with V = 10 gives (280 - 26) / 5 = 50.8, truncated to
    // 50, and then clamped to at most kParamPageRows.
    const int nFit = (int)(((float)(nBottom - yp) / g.V - 26) / 5);
    // A page never gets fewer than 3 rows, even when the paper is shorter than that.
    return std::clamp(nFit, 3, kParamPageRows);
}

const LadderRowGeometry& FourCellRowGeometry() {
    // A single static instance. DrawPage tells the two layouts apart by comparing addresses, so
    // callers must pass this reference and not a copy.
    static const LadderRowGeometry g = {
        3,
        {25, 60, 92},
        {60, 92, 124},
        {38, 73, 103},
        {42, 77, 107},
        {43.5f, 77.5f, 108.5f},
        {35, 69, 100},
        {60, 92, 124},
        124,
        139,
        138.5f,
        130,
        13,
        1,
        5,
    };
    return g;
}

const LadderRowGeometry& SixCellRowGeometry() {
    // The lambda runs once. It lays out five contacts in 20 mm cells: contact c = 2 spans 65 to 85
    // mm, with plates at 73 and 77 mm and its joint at the right edge, 85 mm.
    static const LadderRowGeometry g = [] {
        LadderRowGeometry r{};
        r.nContacts = 5;
        for (int c = 0; c < 5; ++c) {
            r.cellLeft[c] = 25.0f + 20 * c;
            r.cellRight[c] = 45.0f + 20 * c;
            r.plateLeft[c] = 33.0f + 20 * c;
            r.plateRight[c] = 37.0f + 20 * c;
            r.labelX[c] = 38.0f + 20 * c;
            r.noteX[c] = 28.0f + 20 * c;
            r.joints[c] = 45.0f + 20 * c;
        }
        r.coilWireIn = 125;
        r.coilLabel4 = 144;
        r.coilLabel3 = 138;
        r.coilNoteX = 128;
        // DrawLadderRow reads the coil's function byte at index 20 of the line and its letter at
        // index 21.
        r.nCoilLetterByte = 21;
        // The slash for a lowercase contact runs from the top of the right plate (t + 0) to the
        // bottom of the left one (t + 6).
        r.slashTop = 0;
        r.slashBottom = 6;
        return r;
    }();
    return g;
}

void CLadPrintJob::Line(CDC* pDC, CPen* pPen, CPoint a, CPoint b) {
    // Puts the previous pen back, so each call leaves the DC's selection unchanged.
    CPen* pOld = pDC->SelectObject(pPen);
    pDC->MoveTo(a);
    pDC->LineTo(b);
    pDC->SelectObject(pOld);
}

void CLadPrintJob::Text(CDC* pDC, CFont* pFont, CPoint at, const CString& text) {
    // Restores the previous font after the single TextOut.
    CFont* pOld = pDC->SelectObject(pFont);
    pDC->TextOut(at.x, at.y, text);
    pDC->SelectObject(pOld);
}

void CLadPrintJob::DrawPage(CDC* pDC, int nPage, int nMaxPage, int nLastPage, int nBottom,
                            const LadderRowGeometry& row) {
    pDC->SetMapMode(MM_TEXT);
    // The geometry is worked out again for every page from the DC, so a change of printer or paper
    // applies at once.
    const LadPageGeometry g = LadPageGeometryFor(pDC, nBottom, m_bPrintHeader != 0);
    PageTools tools(g.V);
    // Cleared again at the end of this call. A draw helper reached from elsewhere would find
    // m_pTools null; only DrawDllBitmap allows for that.
    m_pTools = &tools;
    const COLORREF crOld = pDC->SetTextColor(kBlack);
    const int nOldBk = pDC->SetBkMode(TRANSPARENT);
    if (m_bPrintHeader)
        DrawTitleBlock(pDC, g, nPage, nLastPage);
    // RoutePage turns the overall page number into a part and an index within that part. A page
    // with no matching part gets only the title block.
    const LadPageRoute route = RoutePage(nPage, nMaxPage);
    if (route.part == LadPrintPart::Ladder)
        DrawLadderPage(pDC, g, route.nIndex, row);
    else if (route.part == LadPrintPart::Param)
        PrintParamPage(pDC, g, route.nIndex);
    if (m_bPrintHmi) {
        // Runs on every page while HMI printing is on, whatever the route, so the glyph table is
        // ready before DrawHmiPage reads it.
        BuildHmiPageText();
        if (route.part == LadPrintPart::Hmi)
            DrawHmiPage(pDC, g, route.nIndex, &row == &SixCellRowGeometry());
    }
    pDC->SetBkMode(nOldBk);
    pDC->SetTextColor(crOld);
    m_pTools = nullptr;
}

// The title block: 180 x 30 mm of rules with the project information, the labels and "page/last".
void CLadPrintJob::DrawTitleBlock(CDC* pDC, const LadPageGeometry& g, int nPage, int nLastPage) {
    CPen* pen = &m_pTools->thin;
    // Coordinates are millimetres inside the title block, mapped through g.Title.
    auto rule = [&](float xa, float ya, float xb, float yb) { Line(pDC, pen, g.Title(xa, ya), g.Title(xb, yb)); };
    for (float y : {0.0f, 5.0f, 10.0f, 15.0f, 30.0f})
        rule(0, y, 180, y);
    rule(23, 20, 180, 20);
    rule(23, 25, 180, 25);
    rule(0, 0, 0, 30);
    rule(23, 0, 23, 5);
    rule(23, 15, 23, 30);
    rule(37, 5, 37, 10);
    rule(31, 10, 31, 15);
    rule(121, 0, 121, 15);
    rule(180, 0, 180, 15);
    rule(180, 0, 180, 30);

    // Labels (a string) and the project's texts (field 1-8) at their places.
    struct TitleItem {
        float x, y;
        UINT nLabel; // 0: project text nField
        int nField;
    };
    // A nonzero nLabel prints that resource string. Otherwise ProjInfo(nField - 1) is printed, so
    // fields 1 to 8 read project texts 0 to 7.
    static constexpr TitleItem kItems[] = {
        {5, 0.6f, IDS_PRINT_PROJECT, 0},  {28, 0.5f, 0, 1},  {5, 5.5f, IDS_PRINT_COMPANY, 0}, {42, 5.5f, 0, 2},
        {5, 10.5f, IDS_PRINT_DESIGNER, 0}, {36, 10.5f, 0, 3}, {5, 20.5f, IDS_PRINT_REMARK, 0}, {28, 15.5f, 0, 6},
        {28, 20.5f, 0, 7},                 {28, 25.5f, 0, 8}, {128, 0.6f, IDS_PRINT_DATE, 0},  {155, 0.5f, 0, 4},
        {132, 5.5f, IDS_PRINT_VERSION, 0}, {155, 5.5f, 0, 5}, {132, 10.5f, IDS_PRINT_PAGE, 0},
    };
    CFont* font = &m_pTools->text;
    for (const TitleItem& item : kItems)
        Text(pDC, font, g.Title(item.x, item.y),
             item.nLabel ? LoadText(item.nLabel) : m_program.ProjInfo(item.nField - 1));
    CString strPage;
    strPage.Format("%d/%d", nPage, nLastPage);
    // Printed beside the page label, for example "3/7".
    Text(pDC, font, g.Title(155, 10.5f), strPage);
}

// Ladder page p: rows first - 1 + (p - 1)R on, numbered from 1, in a frame as high as the rows.
void CLadPrintJob::DrawLadderPage(CDC* pDC, const LadPageGeometry& g, int nLadderPage,
                                  const LadderRowGeometry& row) {
    int nFirst, nLast;
    // A last row of 0 means there is no ladder range, so the page stays blank below the title
    // block.
    EffectiveRange(nFirst, nLast);
    if (nLast == 0)
        return;
    const int R = Pages().nLinesPerPage;
    const int nCount = nLast - nFirst + 1;
    const int r0 = nFirst - 1 + (nLadderPage - 1) * R;
    int n = R;
    // The final page takes only the remainder. With rows 1 to 50 and R = 16, page 4 starts at r0 =
    // 48 and prints n = 2 rows, 049 and 050. An exact multiple leaves the last page full.
    if (nLadderPage == LadderPageCount() && nCount % R != 0)
        n = nCount % R;

    CFont* heading = &m_pTools->heading;
    CFont* text = &m_pTools->text;
    CPen* thin = &m_pTools->thin;
    Text(pDC, heading, g.Body(15, 13), LoadText(IDS_PRINT_LINE));
    Text(pDC, heading, g.Body(35, 13), LoadText(IDS_PRINT_LADDER));
    Line(pDC, thin, g.Body(15, 20), g.Body(195, 20));
    // The frame ends under the last printed row: with n = 2 that is 20 + 32 = 52 mm.
    const float fBottom = 20.0f + 16.0f * (float)n;
    for (float x : {15.0f, 25.0f, 157.0f, 195.0f})
        Line(pDC, thin, g.Body(x, 20), g.Body(x, fBottom));
    // This y is computed directly from g.S plus 6 device units and the scale V, not through
    // g.Body. Only the x values come from Body.
    const int yBottom = (int)((float)(g.S + 6) + fBottom * g.V);
    Line(pDC, thin, CPoint(g.Body(15, 0).x, yBottom), CPoint(g.Body(195, 0).x, yBottom));
    for (int k = 0; k < n; ++k) {
        CString s;
        // Row numbers are zero-padded to three digits, so row 7 prints as "007".
        s.Format("%.3d", r0 + k + 1);
        Text(pDC, text, g.Body(18, 25.0f + 16.0f * (float)k), s);
    }

    // The ladder line of the page's first row: with comment rows printed, the ladder rows above it.
    int nLine = r0;
    if (m_bPrintComments) {
        nLine = 0;
        for (int r = 0; r < r0 && r < kDisplayRows; ++r)
            if (m_program.m_lineFlags[r] != 1)
                ++nLine;
    }
    const int nJoints = row.nContacts;
    for (int k = 0; k < n; ++k) {
        const int r = r0 + k;
        // m_lineFlags and m_printVLinks hold only kDisplayRows rows, so later positions are left
        // empty.
        if (r >= kDisplayRows)
            break;
        // t is the row's top in millimetres; its wire runs 3 mm lower.
        const float t = 24.0f + 16.0f * (float)k;
        if (m_bPrintComments && m_program.m_lineFlags[r] == 1) {
            const int nOldExtra = pDC->SetTextCharacterExtra(1);
            pDC->SetTextColor(kCommentOlive);
            for (int i = 0; i < kCommentsPerRow; ++i)
                Text(pDC, heading, g.Body(27, t - 3 + 4.0f * (float)i), m_program.Comment(r, i));
            pDC->SetTextColor(kBlack);
            pDC->SetTextCharacterExtra(nOldExtra);
        } else {
            // A row past the program's grid lines is left empty, but nLine still advances so later
            // rows keep their place.
            if (nLine >= 0 && nLine < m_program.m_nGridLines)
                DrawLadderRow(pDC, g, nLine, t, row);
            ++nLine;
        }
        // Vertical connections to the row above (from just above the frame's row on the page's first row),
        // and on the last row position stubs towards the next page's first row.
        for (int j = 0; j < nJoints; ++j) {
            if (m_printVLinks[r][j] == 1)
                Line(pDC, thin, g.Body(row.joints[j], k == 0 ? t - 2 : t - 13), g.Body(row.joints[j], t + 3));
            // Only on the last position of a full page: an 8 mm stub from the wire down towards
            // the next page's first row.
            if (k == R - 1 && r + 1 < kDisplayRows && m_printVLinks[r + 1][j] == 1)
                Line(pDC, thin, g.Body(row.joints[j], t + 3), g.Body(row.joints[j], t + 11));
        }
    }
}

void CLadPrintJob::DrawLadderRow(CDC* pDC, const LadPageGeometry& g, int nLine, float t,
                                 const LadderRowGeometry& row) {
    // Each grid line holds m_nLineBytes bytes, with 4 bytes per contact cell.
    const char* line = m_program.m_cells + nLine * m_program.m_nLineBytes;
    CPen* thin = &m_pTools->thin;
    CPen* thick = &m_pTools->thick;
    CFont* heading = &m_pTools->heading;
    const float w = t + 3; // the wire
    for (int c = 0; c < row.nContacts; ++c) {
        const BYTE b = (BYTE)line[4 * c];
        // A letter from B to Z, in either case, draws a contact: wire stubs to the plates and two
        // 6 mm thick plates. A lowercase letter adds the slash. 'A' and 'a' fall outside this
        // range, but IsLetter still gives them a label below.
        if ((b >= 'B' && b <= 'Z') || (b >= 'b' && b <= 'z')) {
            Line(pDC, thin, g.Body(row.cellLeft[c], w), g.Body(row.plateLeft[c], w));
            Line(pDC, thin, g.Body(row.plateRight[c], w), g.Body(row.cellRight[c], w));
            Line(pDC, thick, g.Body(row.plateLeft[c], t), g.Body(row.plateLeft[c], t + 6));
            Line(pDC, thick, g.Body(row.plateRight[c], t), g.Body(row.plateRight[c], t + 6));
            if (b >= 'b')
                Line(pDC, thick, g.Body(row.plateRight[c], t + row.slashTop),
                     g.Body(row.plateLeft[c], t + row.slashBottom));
        } else if (b == '-') {
            // A '-' cell is plain wire across the whole cell.
            Line(pDC, thin, g.Body(row.cellLeft[c], w), g.Body(row.cellRight[c], w));
        }
    }
    const char* coil = line + row.nCoilLetterByte - 1;
    const BYTE func = (BYTE)coil[0], letter = (BYTE)coil[1];
    // Only a letter from B to Z makes a coil. A 7 mm arc whose start and end points are the same,
    // so it draws the whole circle.
    if (letter >= 'B' && letter <= 'Z') {
        CPen* pOld = pDC->SelectObject(thick);
        const CPoint a = g.Body(132, t), b = g.Body(139, t + 7), s = g.Body(132, t + 3);
        pDC->Arc(a.x, a.y, b.x, b.y, s.x, s.y, s.x, s.y);
        pDC->SelectObject(pOld);
        Line(pDC, thin, g.Body(row.coilWireIn, w), g.Body(132, w));
        // The wire from the coil runs on to 157 mm, the frame's vertical rule in DrawLadderPage.
        Line(pDC, thin, g.Body(139, w), g.Body(157, w));
        if (func == 'P') {
            // A 'P' function is marked with "P" unless the coil's letter is 'I'.
            if (letter != 'I')
                Text(pDC, heading, g.Body(135, t + 1), "P");
        } else if (func == 0xE2) {
            // A vertical stroke with both slants meeting at its top (t + 1), drawing an arrow that
            // points up.
            Line(pDC, thin, g.Body(135.6f, t + 1), g.Body(135.6f, t + 5));
            Line(pDC, thin, g.Body(135.5f, t + 1), g.Body(133.5f, t + 3));
            Line(pDC, thin, g.Body(135.5f, t + 1), g.Body(137.5f, t + 3));
        } else if (func == 0xE3) {
            // The same strokes meeting at the bottom (t + 5), drawing an arrow that points down.
            Line(pDC, thin, g.Body(135.6f, t + 1), g.Body(135.6f, t + 5));
            Line(pDC, thin, g.Body(135.6f, t + 5), g.Body(133.6f, t + 3));
            Line(pDC, thin, g.Body(135.6f, t + 5), g.Body(137.6f, t + 3));
        }
    }
    // Labels above the wire.
    for (int c = 0; c < row.nContacts; ++c) {
        const char* cell = line + 4 * c;
        const BYTE b = (BYTE)cell[0];
        if (IsLetter(b))
            Text(pDC, heading, g.Body(row.labelX[c], t - 3), Chars(cell, b == 'D' || b == 'd' ? 1 : 3));
    }
    if (IsLetter(func) && IsLetter(letter))
        Text(pDC, heading, g.Body(row.coilLabel4, t - 3), Chars(coil, 4));
    else if (IsLetter(letter))
        Text(pDC, heading, g.Body(row.coilLabel3, t - 3), Chars(coil + 1, letter == 'D' || letter == 'd' ? 1 : 3));
    // Operand comments under the wire.
    if (m_bPrintNotes) {
        const int nBase = nLine * m_program.m_nLineBytes;
        pDC->SetTextColor(kNoteBlue);
        // The pass with c == nContacts is the coil. Its note is looked up at the letter byte's
        // offset, while contacts use the cell's first byte.
        for (int c = 0; c <= row.nContacts; ++c) {
            const bool bCoil = c == row.nContacts;
            const CString note = GetCellNote(m_program, nBase + (bCoil ? row.nCoilLetterByte : 4 * c));
            if (!note.IsEmpty())
                Text(pDC, heading, g.Body(bCoil ? row.coilNoteX : row.noteX[c], t + 7), note);
        }
        pDC->SetTextColor(kBlack);
    }
}

// ---- parameter pages

void CLadPrintJob::PrintParamPage(CDC* pDC, const LadPageGeometry& g0, int nParamPage) {
    // Points on these pages lie 3 mm (of the horizontal scale) higher.
    LadPageGeometry g = g0;
    g.S = (int)((float)g0.S - 3 * g0.H);
    CPen* thin = &m_pTools->thin;
    CFont* text = &m_pTools->text;
    // The frame ends under the page's last row: at 260 mm with all 47 rows.
    const int nRows = m_nParamPageRows;
    const float fBottom = 25.0f + 5.0f * (float)nRows;
    for (float y : {20.0f, 26.0f, fBottom})
        Line(pDC, thin, g.Body(15, y), g.Body(195, y));
    for (float x : {15.0f, 36.0f, 50.0f, 115.0f, 195.0f})
        Line(pDC, thin, g.Body(x, 20), g.Body(x, fBottom));
    Text(pDC, &m_pTools->heading, g.Body(15, 14), LoadText(IDS_PRINT_PARAM_LIST));
    // A heading over each of the four columns: the element's kind, its number, the mode, the parameters.
    static constexpr struct {
        float x;
        UINT nId;
    } kHeadings[] = {
        {17, IDS_PRINT_ELEMENT}, {38, IDS_PRINT_NUMBER}, {79, IDS_PRINT_MODE}, {138, IDS_PRINT_PARAMETERS}};
    for (const auto& heading : kHeadings)
        Text(pDC, text, g.Body(heading.x, 21), LoadText(heading.nId));
    if (nParamPage == 1) {
        Line(pDC, thin, g.Body(15, 31), g.Body(195, 31));
        const std::time_t now = m_host.PrintTime();
        // The print time is formatted in UTC, and the date order depends on the brand word.
        std::tm tmNow{};
        gmtime_r(&now, &tmNow);
        char szTime[16], szDate[16];
        std::strftime(szTime, sizeof szTime, "%H:%M", &tmNow);
        std::strftime(szDate, sizeof szDate,
                      IsBrandWord(m_host.PrintBrandWord(), "QZR") ? "%d.%m.%y" : "%y.%m.%d", &tmNow);
        Text(pDC, text, g.Body(17, 27), LoadText(IDS_PRINT_DATE_TIME));
        // tm_wday counts from Sunday as 0, so the day names follow the IDS_PRINT_DAY0 ids in that
        // order.
        Text(pDC, text, g.Body(120, 27), LoadText(IDS_PRINT_DAY0 + (UINT)tmNow.tm_wday));
        Text(pDC, text, g.Body(130, 27), szTime);
        Text(pDC, text, g.Body(145, 27), szDate);
    }
    // The page shows the sequence's lines n(a - 1) - 1 .. na - 2 of n rows a page; line i sits on row
    // (i + 1) mod n.
    const int nLo = std::max(0, nRows * (nParamPage - 1) - 1);
    const int nHi = nRows * nParamPage - 2;
    int nStart = 0; // the group's first line in the sequence
    for (const ParamGroupTitle& group : kParamPrintOrder) {
        const int nLines = (int)m_paramList.lists[group.nGroup].size();
        const int nEnd = nStart + nLines - 1;
        // A group that overlaps this page's range is printed from its first line that falls on the
        // page. With nStart = 40, 10 lines and nLo = 46, s = 6, and the block starts on row (40 +
        // 6 + 1) % 47 = 0.
        if (nLines > 0 && nEnd >= nLo && nStart <= nHi) {
            const int s = std::max(nStart, nLo) - nStart;
            PrintParamBlock(pDC, g, group.nGroup, s, (nStart + s + 1) % nRows);
        }
        nStart += nLines;
    }
}

void CLadPrintJob::PrintParamBlock(CDC* pDC, const LadPageGeometry& g, int nGroup, int nFirstLine, int nRow) {
    // A block whose start row is past the page's last row prints nothing.
    if (nRow > m_nParamPageRows - 1)
        return;
    const std::vector<CString>& lines = m_paramList.lists[nGroup];
    CString strTitle;
    // The title is looked up afresh for each block, so a group that continues from the previous
    // page repeats its title.
    for (const ParamGroupTitle& group : kParamPrintOrder)
        if (group.nGroup == nGroup)
            strTitle = group.nTitleId ? LoadText(group.nTitleId) : CString(group.pszTitle);
    CFont* text = &m_pTools->text;
    Text(pDC, text, g.Body(17, 27.0f + 5.0f * (float)nRow), strTitle);
    int r = nRow;
    for (int j = nFirstLine; j < (int)lines.size(); ++j, ++r) {
        if (r > m_nParamPageRows - 1)
            return; // the group goes on on the next page: no closing rule here
        const CString& line = lines[(size_t)j];
        CString a, b, rest = line;
        // A line "a;b;rest" is split at its first two semicolons into the number, the mode (cut to
        // 30 characters) and the parameters. A line with no semicolon goes entirely to the
        // parameter column.
        const int i1 = line.Find(';');
        if (i1 >= 0) {
            a = line.Left(i1);
            const int i2 = line.Find(';', i1 + 1);
            if (i2 >= 0) {
                b = line.Mid(i1 + 1, i2 - i1 - 1);
                rest = line.Mid(i2 + 1);
            } else {
                b = line.Mid(i1 + 1);
                rest.Empty();
            }
        }
        const float y = 27.0f + 5.0f * (float)r;
        Text(pDC, text, g.Body(40, y), a);
        Text(pDC, text, g.Body(52, y), b.Left(30));
        Text(pDC, text, g.Body(120, y), rest);
    }
    // r is one past the last printed row here, so the group's closing rule falls just under that
    // row.
    Line(pDC, &m_pTools->thin, g.Body(15, 26.0f + 5.0f * (float)r), g.Body(195, 26.0f + 5.0f * (float)r));
}

// ---- HMI pages

void CLadPrintJob::DrawHmiPage(CDC* pDC, const LadPageGeometry& g, int nHmiPage, bool bSixCell) {
    CPen* thin = &m_pTools->thin;
    // A 2 x 4 grid of 90 x 35 mm frames, eight screens to a page.
    for (float y : {20.0f, 55.0f, 90.0f, 125.0f, 160.0f})
        Line(pDC, thin, g.Body(15, y), g.Body(195, y));
    for (float x : {15.0f, 105.0f, 195.0f})
        Line(pDC, thin, g.Body(x, 20), g.Body(x, 160));
    Text(pDC, &m_pTools->heading, g.Body(15, 13), LoadText(IDS_PRINT_ELEMENT) + ": HMI/TEXT");

    // The basic model has fewer screens, and the loop never goes past that count.
    const int nScreens = m_program.m_bBasicModel ? kBasicHmiScreens : kHmiScreens;
    // The six-cell layout widens the column step and starts the screens lower.
    const float fColumn = bSixCell ? 96.0f : 90.0f;
    const float fTop = bSixCell ? 30.0f : 25.0f;
    // A 20-pixel glyph prints at 20 * 0.3 * V device units. With V = 10 that is 60 units, or 6 mm.
    const float fScale = 0.3f * g.V;
    CFont* pOld = pDC->SelectObject(&m_pTools->screen);
    for (int n = 8 * (nHmiPage - 1) + 1; n <= 8 * nHmiPage && n <= nScreens; ++n) {
        // j is the screen's slot on this page, 0 to 7: column j % 2 and frame row j / 2.
        const int j = n - 1 - 8 * (nHmiPage - 1);
        const float col = (float)(j % 2), rowTop = fTop + 35.0f * (float)(j / 2);
        CString label;
        // The screen number is printed in hexadecimal, so screen 10 reads "H0A:".
        label.Format("H%.2X:", n);
        const CPoint at = g.Body(17 + fColumn * col, rowTop);
        pDC->TextOut(at.x, at.y, label);
        const int* cells = m_hmiGlyphs[n - 1];
        for (int c = 0; c < kHmiScreenCells; ++c) {
            const CPoint p = g.Body(37 + fColumn * col + 4.0f * (float)(c % 16), rowTop + 6.0f * (float)(c / 16));
            // A word or user marker takes two cells, the kind and then the glyph index, so the
            // second cell is skipped. A marker in the last cell is drawn as an ordinary glyph.
            if ((cells[c] == kHmiGlyphWord || cells[c] == kHmiGlyphUser) && c + 1 < kHmiScreenCells) {
                DrawDllBitmap(pDC, p.x, p.y, cells[c], cells[c + 1], fScale);
                ++c;
            } else {
                DrawDllBitmap(pDC, p.x, p.y, 0, cells[c], fScale);
            }
        }
    }
    pDC->SelectObject(pOld);
}

void CLadPrintJob::DrawDllBitmap(CDC* pDC, int x, int y, int nKind, int nGlyph, float fScale) {
    // Word and user glyphs are rendered into a 20 x 20 memory bitmap and stretched onto the page
    // with SRCCOPY, replacing what lies under them. An index out of range draws nothing.
    if (nKind == kHmiGlyphWord || nKind == kHmiGlyphUser) {
        const BYTE* pattern = nullptr;
        if (nKind == kHmiGlyphWord && nGlyph >= 0 && nGlyph < kBuiltinGlyphs)
            pattern = g_builtinGlyphs[nGlyph];
        else if (nKind == kHmiGlyphUser && nGlyph >= 0 && nGlyph < kUserGlyphs)
            pattern = m_program.m_tbl60x32[nGlyph];
        if (!pattern)
            return;
        CDC mem;
        mem.CreateCompatibleDC(pDC);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(pDC, 20, 20);
        CBitmap* pOld = mem.SelectObject(&bmp);
        panel::DrawWordGlyph(&mem, pattern, 0, 0);
        const int size = (int)(20 * fScale);
        pDC->StretchBlt(x, y, size, size, &mem, 0, 0, 20, 20, SRCCOPY);
        mem.SelectObject(pOld);
        return;
    }
    // The blank picture has no dots: combined by AND it would leave the page as it is. Only a picture's dark
    // dots mark the page (the LCD's light background does not), read once a page.
    if (nGlyph == kHmiGlyphBlank)
        return;
    panel::GlyphDotsCache local;
    // Outside DrawPage there is no page cache, so a throwaway one is used and the dots are read
    // again on each call.
    panel::GlyphDotsCache& cache = m_pTools ? m_pTools->dots : local;
    // Only the low 16 bits of the glyph value select the picture.
    if (const panel::GlyphDots* pDots = cache.Dots(nGlyph & 0xFFFF))
        panel::DrawGlyphDotsAnd(pDC, x, y, *pDots, fScale);
}

} // namespace lad
