// The printed parameter list: order, pages and the texts of each block kind.
#include "fbd/dialogs/ParamList.h"

#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/ArithBlocks.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/BlockText.h"
#include "fbd/blocks/OperandLetters.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/blocks/MxMu.h"
#include "fbd/blocks/Pid.h"
#include "fbd/blocks/Pwm.h"
#include "fbd/blocks/Rtc.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/blocks/Timer.h"
#include "fbd/view/hmi/ParamList.h"

#include <algorithm>
#include <cmath>

namespace fbd {

std::deque<int> g_paramListOrder;
std::deque<int> g_paramListPageEnds;

namespace {

using T = BlockType;

CString Caption(UINT nId) {
    return ResourceText(nId);
}
CString CaptionColon(UINT nId) {
    return ResourceText(nId) + ":";
}

// A mode outside the table gives an empty name, so the caption prints "()". The count passed in
// must equal the table's length.
CString ModeText(const UINT* pIds, int nCount, int nMode) {
    if (nMode < 0 || nMode >= nCount)
        return CString();
    return ResourceText(pIds[nMode]);
}

// Each table maps a block's m_nMode to the resource id of its mode name. Their lengths are 8, 9, 5
// and 8, and ParamListBlockTexts passes exactly those counts.
constexpr UINT kTimerModes[] = {61566, 61447, 61448, 61449, 61450, 61451, 61452, 62324};
constexpr UINT kCounterModes[] = {61453, 61454, 61455, 61456, 62100, 62101, 61553, 61552, 62324};
constexpr UINT kRtcModes[] = {61999, 61458, 62001, 62317, 62325};
constexpr UINT kCompareModes[] = {61459, 61460, 61461, 61462, 61463, 61464, 61465, 62358};

CString Weekday(int nDay) {
    // Days 0 to 6 map onto consecutive ids from IDS_WEEKDAY0. Any other day prints as empty text.
    if (nDay < 0 || nDay > 6)
        return CString();
    return ResourceText(IDS_WEEKDAY0 + nDay);
}

CString Fmt(const char* pszFormat, int n) {
    CString s;
    s.Format(pszFormat, n);
    return s;
}

} // namespace

// The same order as the Parameters List window shows (the whole diagram).
void BuildParamListOrder(const BlockList& blocks, const CModelTypeRec& model, int nBlockNumberLimit) {
    ParamListSource src;
    src.pBlocks = &blocks;
    src.pModel = &model;
    src.nBlockNumberLimit = nBlockNumberLimit;
    // The whole deque is replaced, so an earlier order never lingers.
    g_paramListOrder = BuildDisplayOrder(src);
}

int ParamListEstimate(const CItemBase& block) {
    int nRows = 1;
    // The base rows follow the number of parameter rows that ParamListBlockTexts emits for these
    // kinds, for example 3 for AddSub, MulDiv and Mu, and 7 for Ar.
    switch (static_cast<T>(block.m_nType)) {
        case T::Pwm:
            nRows = 8;
            break;
        case T::AddSub:
        case T::MulDiv:
        case T::Mu:
            nRows = 3;
            break;
        case T::Pid:
            nRows = 6;
            break;
        case T::Mx:
            nRows = 4;
            break;
        case T::Ar:
            nRows = 7;
            break;
        default:
            break;
    }
    if (!block.m_strLabel.IsEmpty())
        nRows += block.m_strLabel.GetLength() / kParamListLabelPiece + 1;
    return nRows;
}

void PaginateParamList(const BlockList& blocks) {
    int nRows = 0;
    const int nEntries = (int)g_paramListOrder.size();
    // Pages are filled greedily. With estimates 10, 10 and 5, the first two make 20, and adding 5
    // would pass 22, so position 1 ends a page and the third entry starts the next page with 5
    // rows.
    for (int p = 0; p < nEntries; ++p) {
        const int b = g_paramListOrder[p];
        const int f = ParamListEstimate(*blocks.m_blocks[b]);
        if (nRows + f <= kParamListRowsPerPage) {
            nRows += f;
        } else {
            // If the very first entry alone exceeds a page, p - 1 is -1, and that -1 is the page
            // end recorded.
            g_paramListPageEnds.push_back(p - 1);
            nRows = f;
        }
    }
    // The last page always ends at the final entry. An empty order adds no page end.
    if (nEntries > 0)
        g_paramListPageEnds.push_back(nEntries - 1);
}

ParamListColumns ParamListColumnsFor(int nPaperSize) {
    // Unknown paper codes fall back to the A4 columns of the default case.
    switch (nPaperSize) {
        case 1:
            return {30, 330};
        case 2:
            return {14, 130};
        default:
            return {22, 230};
    }
}

CString TimerTimeText(float fValue, int nTimeBase) {
    CString s;
    // For time bases 0 and 1, CutFloat is given 4 for small values and 5 otherwise. The threshold
    // is 10 for base 0 and 100 for base 1. Other bases print the value truncated to an integer.
    if (nTimeBase == 0)
        s = CutFloat(fValue, fValue < 10 ? 4 : 5);
    else if (nTimeBase == 1)
        s = CutFloat(fValue, fValue < 100 ? 4 : 5);
    else
        s.Format("%d", (int)fValue);
    // Only time base 3 takes the other unit suffix.
    return s + ResourceText(nTimeBase == 3 ? 61479 : 61471);
}

CString PwmSourceText(int nSource, int nValue) {
    CString s;
    // Sources 2 to 5 print an operand prefix with a two-digit uppercase hex number, so source 2
    // with 26 gives "V1A". Source 6 gives a three-digit decimal block number, so 7 gives "B007".
    // Any other source prints the plain constant.
    switch (nSource) {
        case 2:
            s.Format("V%.2X", nValue);
            break;
        case 3:
            s.Format("A%.2X", nValue);
            break;
        case 4:
            s.Format("AT%.2X", nValue);
            break;
        case 5:
            s.Format("AQ%.2X", nValue);
            break;
        case 6:
            s.Format("B%.3d", nValue);
            break;
        default:
            s.Format("%d", nValue);
            break;
    }
    return s;
}

std::vector<CString> ParamListLabelPieces(const CString& strLabel) {
    std::vector<CString> pieces;
    // Mid cuts 60-character pieces. A 130-character label gives pieces of 60, 60 and 10
    // characters, and an empty label gives none.
    for (int i = 0; i < strLabel.GetLength(); i += kParamListLabelPiece)
        pieces.push_back(strLabel.Mid(i, kParamListLabelPiece));
    return pieces;
}

std::vector<ParamListText> ParamListBlockTexts(const CItemBase& b, int nPaperSize) {
    const ParamListColumns col = ParamListColumnsFor(nPaperSize);
    // Function texts go two x-units right of the second column line, and parameter texts two units
    // right of the third. Both helpers default to these columns.
    const int F = col.c2 + 2, P = col.c3 + 2;
    std::vector<ParamListText> out;
    auto fn = [&](const CString& s, int nColumn = -1) { out.push_back({0, nColumn < 0 ? F : nColumn, s}); };
    auto par = [&](int nRow, const CString& s, int nColumn = -1) {
        out.push_back({nRow, nColumn < 0 ? P : nColumn, s});
    };
    // Kinds whose function text is a caption and a colon, with no parameters.
    static constexpr struct {
        BlockType type;
        UINT caption;
    } kPlain[] = {
        {T::Input, 61561},     {T::AnalogInput, 61562}, {T::HsInput, 62144},   {T::Output, 61563},
        {T::XInput, 61514},    {T::YOutput, 61515},     {T::Marker, 61525},    {T::NMarker, 61571},
        {T::DataLink, 62139},  {T::High, 62145},        {T::Low, 62146},       {T::Pulse, 61527},
        {T::RsTrigger, 62143}, {T::And, 61518},         {T::AndEdge, 61520},   {T::Nand, 61519},
        {T::NandEdge, 61521},  {T::Or, 61522},          {T::Nor, 61523},       {T::Xor, 61526},
        {T::Z, 62258},         {T::AnalogValue, 62260}, {T::TempInput, 62354}, {T::AnalogOutput, 62355},
    };
    // A kind found in kPlain returns at once with only its caption on row 0, so the switch below
    // never sees it.
    for (const auto& row : kPlain)
        if (IsType(b.m_nType, row.type)) {
            fn(CaptionColon(row.caption));
            return out;
        }
    switch (static_cast<T>(b.m_nType)) {
        case T::Not:
            fn(Caption(61524));
            break;
        case T::Hmi: {
            const auto& h = static_cast<const CHMI&>(b);
            // Parameter 0 shows the "display" string and any other value the "no display" one.
            // These are the same two ids CHMIDlg uses.
            fn(Caption(61516) + "(" + Caption(61495) + " " + Caption(h.m_nParam == 0 ? 61533 : 61534) + ")");
            break;
        }
        case T::Pwm: {
            const auto& w = static_cast<const CPWM&>(b);
            fn(Caption(w.m_nMode == 1 ? 62382 : 62381));
            // Mode 1 lists every stage, one row each. The width text is padded to 6 characters so
            // the periods line up; for example "V1A" gets three spaces. Other modes print only
            // stage 0, as PE and PH rows.
            if (w.m_nMode == 1) {
                for (int k = 0; k < kPwmStages; ++k) {
                    CString pe = PwmSourceText(w.m_nWidthSource[k], w.m_nWidth[k]);
                    while (pe.GetLength() < 6)
                        pe += " ";
                    par(k, Fmt("pwm%d: ", k + 1) + pe + PwmSourceText(w.m_nPeriodSource[k], w.m_nPeriod[k]));
                }
            } else {
                par(0, "PE=" + PwmSourceText(w.m_nWidthSource[0], w.m_nWidth[0]));
                par(1, "PH=" + PwmSourceText(w.m_nPeriodSource[0], w.m_nPeriod[0]));
            }
            break;
        }
        case T::Shift: {
            const auto& s = static_cast<const CShift&>(b);
            fn(CaptionColon(62169));
            par(0, CString(ShiftAreaLetter(s.m_nParam[0])) + "  " + Fmt("%d", s.m_nParam[2]));
            break;
        }
        case T::Timer: {
            const auto& t = static_cast<const CTimer&>(b);
            // The timer's function text starts one unit right of the line, not two. Mode 6 prints
            // its second preset on the same row, 32 units further right.
            fn(Caption(61557) + "(" + ModeText(kTimerModes, 8, t.m_nMode) + "):", col.c2 + 1);
            par(0, TimerTimeText(t.m_fPreset1, t.m_nTimeBase1));
            if (t.m_nMode == 6)
                par(0, TimerTimeText(t.m_fPreset2, t.m_nTimeBase2), col.c3 + 32);
            break;
        }
        case T::Counter: {
            const auto& c = static_cast<const CCounter&>(b);
            fn(Caption(61558) + "(" + ModeText(kCounterModes, 9, c.m_nMode) + "):", col.c2 + 1);
            // Counter mode 7 prints its fixed time with an "S", then its upper and lower limits.
            // Every other mode prints only the preset.
            if (c.m_nMode == 7)
                par(0,
                    CutFloat(c.m_fFixedTime, c.m_fFixedTime < 10 ? 4 : 5) + "S" + "  " +
                        Fmt("%d", c.m_nUpper) + "  " + Fmt("%d", c.m_nLower),
                    col.c3 + 1);
            else
                par(0, Fmt("%d", c.m_nPreset), col.c3 + 1);
            break;
        }
        case T::Rtc: {
            const auto& r = static_cast<const CRTC&>(b);
            fn(Caption(61560) + "(" + ModeText(kRtcModes, 5, r.m_nMode) + ")");
            CString s;
            // Mode 2 prints a year range with month.day dates. The other modes print a weekday
            // range with hour:minute times. Numbers are not padded, so 8:05 appears as 8:5.
            if (r.m_nMode == 2)
                s.Format("%s-%s  %d.%d  %d.%d", (const char*)r.m_strOnYear, (const char*)r.m_strOffYear,
                         r.m_nOnMonth, r.m_nOnDay, r.m_nOffMonth, r.m_nOffDay);
            else
                s.Format("%s-%s  %d:%d  %d:%d", (const char*)Weekday(r.m_nOnWeekday),
                         (const char*)Weekday(r.m_nOffWeekday), r.m_nOnHour, r.m_nOnMinute, r.m_nOffHour,
                         r.m_nOffMinute);
            par(0, s);
            break;
        }
        case T::Comparator: {
            const auto& a = static_cast<const CAnalogCompare&>(b);
            fn(Caption(61559) + "(" + ModeText(kCompareModes, 8, a.m_nMode) + "):");
            par(0, CutFloat(a.m_fRefValue, 4) + "V");
            break;
        }
        case T::DataRegister: {
            const auto& d = static_cast<const CDR&>(b);
            // The register number is two hex digits and the preset six zero-padded decimal digits.
            fn(CaptionColon(62356) + Fmt("%.2X", d.m_nDrNo));
            par(0, Fmt("%.6d", d.m_nPreset));
            break;
        }
        case T::AddSub:
        case T::MulDiv: {
            const auto& a = static_cast<const CArithBlock&>(b);
            // AddSub and MulDiv share the CArithBlock layout. Their three presets take rows 0 to
            // 2, which matches the estimate of 3.
            fn(CaptionColon(IsType(b.m_nType, T::AddSub) ? 62374 : 62375) + Fmt("%.2X", a.m_nBlockNo));
            const int v[3] = {a.m_nPreValue1, a.m_nPreValue2, a.m_nPreValue3};
            for (int k = 0; k < 3; ++k)
                par(k, Fmt("V%d:", k + 1) + Fmt("%d", v[k]));
            break;
        }
        case T::Pid: {
            const auto& p = static_cast<const CPID&>(b);
            fn(CaptionColon(62376) + Fmt("%.2X", p.m_nBlockNo));
            const int v[6] = {p.m_nSV, p.m_nPV, p.m_nTs, p.m_nKp, p.m_nTi, p.m_nTd};
            // The six PID captions use consecutive resource ids from 62395, in the order SV, PV,
            // Ts, Kp, Ti, Td.
            for (int k = 0; k < 6; ++k)
                par(k, CaptionColon(62395 + k) + Fmt("%d", v[k]));
            break;
        }
        case T::Mx: {
            const auto& m = static_cast<const CMX&>(b);
            fn(CaptionColon(62377) + Fmt("%.2X", m.m_nMxNo));
            for (int k = 0; k < 4; ++k)
                par(k, Fmt("V%d:", k + 1) + Fmt("%d", m.m_nPreset[k]));
            break;
        }
        case T::Ar: {
            const auto& a = static_cast<const CAR&>(b);
            fn(CaptionColon(62378) + Fmt("%.2X", a.m_nBlockNo));
            par(0, Caption(62402) + "1:" + Fmt("%d", a.m_nLevel[0]));
            par(1, Caption(62402) + "2:" + Fmt("%d", a.m_nLevel[1]));
            par(2, CaptionColon(62403) + Fmt("%d", a.m_nLevel[2]));
            par(3, CaptionColon(62404) + Fmt("%d", a.m_nLevel[3]));
            par(4, CaptionColon(62405) + Fmt("%d", a.m_nRate));
            CString gain;
            // The ratio is the only float here. It prints with two decimals.
            gain.Format("%.2f", (double)a.m_fRatio);
            par(5, CaptionColon(62406) + gain);
            par(6, CaptionColon(62407) + Fmt("%d", a.m_nOffset));
            break;
        }
        case T::Mu: {
            const auto& m = static_cast<const CMU&>(b);
            fn(CaptionColon(62425) + Fmt("%.2X", m.m_nMuNo));
            par(0, "ID:" + Fmt("%.2X", m.m_nSlaveId));
            par(1, Caption(62423) + Fmt("%X", m.m_nDataConst));
            par(2, Caption(62424) + Fmt("DR%.2X", m.m_nDr2));
            break;
        }
        case T::Boolean: {
            const auto& t = static_cast<const CBoolean&>(b);
            fn(Caption(62426));
            // The truth mask prints as four uppercase hex digits on the function row.
            par(0, Fmt("%.4X", t.m_nTruthMask));
            break;
        }
        default:
            break; // symbol and label only
    }
    return out;
}

namespace {

struct ParamListLayout {
    int nFontSize; // tenths of a point
    float xUnit, yUnit;
    int nRowStep;
};

ParamListLayout LayoutFor(int nPaperSize, const CRect& rc, float fScale) {
    switch (nPaperSize) {
        case 1:
            // rc.right and rc.bottom are divided as integers before the conversion to float, so a
            // unit is a whole number of device units. For example, an A3 rc.right of 4110 gives
            // xUnit 10.
            return {(int)(fScale * 100), (float)(rc.right / 411), (float)(rc.bottom / 288), 10};
        case 2:
            return {(int)(fScale * 60), (float)(rc.right / 201), (float)(rc.bottom / 144), 4};
        default:
            return {(int)(fScale * 80), (float)(rc.right / 288), (float)(rc.bottom / 201), 7};
    }
}

} // namespace

void PrintParameterList(CDC* pDC, const BlockList& blocks, int nPaperSize, int nFirst, int nEnd,
                        int nLeftMargin, int nRightMargin, int nTopMargin, int /*nBottomMargin*/, CRect rc,
                        float fScale) {
    const ParamListLayout lay = LayoutFor(nPaperSize, rc, fScale);
    const ParamListColumns col = ParamListColumnsFor(nPaperSize);
    CFont font;
    // CreatePointFont takes tenths of a point, so fScale 1 on A4 gives an 8-point font.
    font.CreatePointFont(lay.nFontSize, "Syetem");
    CFont* pOldFont = pDC->SelectObject(&font);
    // Texts sit this far below their row's line. For example, fScale 3 gives 10 device units.
    const int dy = (int)(fScale * 3.3333333333333335);
    auto X = [&](int k) { return (int)(k * lay.xUnit + nLeftMargin); };
    // A row is nRowStep y-units tall, measured from the table's top.
    auto lineY = [&](int r) { return (int)(r * lay.nRowStep * lay.yUnit + nTopMargin + rc.top); };
    auto textY = [&](int r) { return (int)(r * lay.nRowStep * lay.yUnit + nTopMargin + rc.top + dy); };
    const int T = nTopMargin + rc.top;
    // Each call draws the line under row r - 1 and extends both column lines from the table top
    // down to it. Every block's separator therefore lengthens the column lines again.
    auto separator = [&](int r) {
        pDC->MoveTo(nLeftMargin, lineY(r));
        pDC->LineTo(rc.right - nRightMargin, lineY(r));
        pDC->MoveTo(X(col.c2), T);
        pDC->LineTo(X(col.c2), lineY(r));
        pDC->MoveTo(X(col.c3), T);
        pDC->LineTo(X(col.c3), lineY(r));
    };
    // Row 0 holds the three headings, and the line under it starts the table.
    separator(1);
    pDC->TextOut(X(2), textY(0), ResourceText(62195));
    pDC->TextOut(X(60), textY(0), ResourceText(62196));
    pDC->TextOut(X(col.c3 + 5), textY(0), ResourceText(62197));
    int r = 0;
    const int nOrder = (int)g_paramListOrder.size();
    // A negative nFirst is clamped to 0. The end is exclusive and never passes the order's length.
    for (int p = std::max(0, nFirst); p < nEnd && p < nOrder; ++p) {
        const int b = g_paramListOrder[p];
        // Stale indexes and null blocks are skipped without taking a row.
        if (b < 0 || b >= (int)blocks.m_blocks.size() || blocks.m_blocks[b] == nullptr)
            continue;
        const CItemBase& block = *blocks.m_blocks[b];
        // r0 is the block's first row. Its texts are placed relative to it, and r moves to the
        // deepest parameter row. For example, a PID at r0 = 3 ends at r = 8.
        ++r;
        const int r0 = r;
        pDC->TextOut(X(2), textY(r0), block.m_strSymbol);
        for (const ParamListText& t : ParamListBlockTexts(block, nPaperSize)) {
            pDC->TextOut(X(t.nColumn), textY(r0 + t.nRow), t.strText);
            r = std::max(r, r0 + t.nRow);
        }
        // Label pieces take the rows after the last parameter row, in the function column.
        for (const CString& piece : ParamListLabelPieces(block.m_strLabel)) {
            ++r;
            pDC->TextOut(X(col.c2 + 2), textY(r), piece);
        }
        // The separator goes under the block's last row, and the next block starts one row below
        // it.
        separator(r + 1);
    }
    // The old font is put back before the new one is deleted, so the DC never keeps a deleted font
    // selected.
    pDC->SelectObject(pOldFont);
    font.DeleteObject();
}

} // namespace fbd
