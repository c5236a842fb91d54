// The Parameters List's order, rows and details texts.
#include "fbd/view/hmi/ParamList.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/blocks/BlockText.h"
#include "fbd/blocks/OperandLetters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace fbd {

namespace {

struct KindPrefix {
    int nKind;
    const char* prefix;
};

constexpr KindPrefix kPrefixes[] = {{2, "I0"},   {3, "Ai0"},     {4, "HS-I0"},  {5, "Q0"},     {6, "X0"},
                                    {7, "Y0"},   {8, "M0"},      {9, "N0"},     {10, "H0"},    {11, "P0"},
                                    {12, "S0"},  {13, "L0"},     {14, "High0"}, {15, "Low0"},  {32, "Z0"},
                                    {33, "V0"},  {37, "AT0"},    {38, "AQ0"}};

const char* PrefixOf(int nKind) {
    for (const KindPrefix& k : kPrefixes)
        if (k.nKind == nKind)
            return k.prefix;
    return nullptr;
}

CString Decimal(int v) {
    CString s;
    s.Format("%d", v);
    return s;
}

CString Hex(int v) {
    CString s;
    s.Format("%X", v);
    return s;
}

// The number the last two characters of a symbol begin with (0 when they begin with no digit).
int SortKey(const CString& strSymbol) {
    const int n = strSymbol.GetLength();
    const CString tail = n >= 2 ? strSymbol.Right(2) : strSymbol;
    return std::atoi(tail);
}

// A float cut to four characters below 10 and to five from 10 on, after a bias of a thousandth away from zero
// so that a value stored as 0.28999 still reads 0.29.
CString CutTwoDecimals(float fValue) {
    const double v = (double)fValue + (fValue < 0 ? -0.001 : 0.001);
    return CutFloat(v, v >= 10 ? 5 : 4);
}

} // namespace

CString MakeOperandName(int nNumber, int nKind) {
    const char* prefix = PrefixOf(nKind);
    CString digits;
    if (nNumber >= 0 && nNumber <= 9)
        digits.Format("%d", nNumber);
    else if (nNumber >= 10 && nNumber <= 15)
        digits.Format("%c", 'A' + nNumber - 10);
    else if (nNumber >= 16 && nNumber <= 255 && prefix != nullptr) {
        // Two hexadecimal digits take the place of the prefix's '0' (M10, H1F).
        CString name(prefix);
        name = name.Left(name.GetLength() - 1);
        CString two;
        two.Format("%02X", nNumber);
        return name + two;
    }
    return prefix != nullptr ? CString(prefix) + digits : digits;
}

int FindListedBlock(const ParamListSource& src, const CString& strName) {
    if (src.pBlocks == nullptr)
        return -1;
    const auto& blocks = src.pBlocks->m_blocks;
    auto matches = [&](int b) {
        if (b < 0 || b >= (int)blocks.size() || blocks[(size_t)b] == nullptr)
            return false;
        const CItemBase& block = *blocks[(size_t)b];
        return block.m_nType != Code(BlockType::Split) && block.m_strSymbol == strName;
    };
    if (src.bSelectedOnly) {
        if (src.pSelection == nullptr)
            return -1;
        for (int b : *src.pSelection)
            if (matches(b))
                return b;
        return -1;
    }
    for (int b = 0; b < (int)blocks.size(); ++b)
        if (matches(b))
            return b;
    return -1;
}

std::deque<int> BuildDisplayOrder(const ParamListSource& src) {
    std::deque<int> order;
    if (src.pBlocks == nullptr)
        return order;
    // Every name found appends its block: two constants bearing one symbol are both gathered and both looked
    // up, so the first of them is appended twice and its twin never.
    auto tryName = [&](const CString& name) {
        const int b = FindListedBlock(src, name);
        if (b != -1)
            order.push_back(b);
    };
    if (src.pModel != nullptr) {
        const CModelTypeRec& m = *src.pModel;
        const std::pair<int, int> steps[] = {
            {2, m.m_nInput},  {3, m.m_nAnalogInput}, {33, m.m_nAnalogInput}, {37, m.m_nAT},   {4, m.m_nInput},
            {5, m.m_nOutput}, {6, m.m_nX},           {32, m.m_nZ},           {7, m.m_nY},     {13, m.m_nL},
            {10, m.m_nH},     {8, m.m_nMarker},      {9, m.m_nNMarker},      {38, m.m_nAQ},   {11, m.m_nPWM},
            {12, m.m_nShift}};
        // The inputs as the model's pool names its terminals: an 8-input model with analog inputs calls its
        // seventh and eighth I09 and I0A (the names the Input tool gives them), which the numbers 7 and 8
        // alone never find. A block still named I07 or I08 (a diagram kept through a model change) is looked
        // up at its terminal too.
        const COperandPool pool(m);
        for (const auto& [kind, count] : steps)
            for (int n = 1; n <= count; ++n) {
                const CString name = MakeOperandName(n, kind);
                tryName(name);
                // The pool's name of the terminal, when it is another one and names no input listed already.
                if (kind == 2) {
                    const CString poolName = pool.Name(OperandKind::Input, n - 1);
                    const int b = poolName != name ? FindListedBlock(src, poolName) : -1;
                    if (b != -1 && std::find(order.begin(), order.end(), b) == order.end())
                        order.push_back(b);
                }
            }
    }
    const auto& blocks = src.pBlocks->m_blocks;
    // The constants: gathered by prefix (in selection or list order), sorted by number, then looked up.
    for (const char* prefix : {"High", "Low"}) {
        const int nPrefix = (int)CString(prefix).GetLength();
        std::vector<int> gathered; // grows with the diagram: no fixed limit on the constants
        auto gather = [&](int b) {
            if (b >= 0 && b < (int)blocks.size() && blocks[(size_t)b] != nullptr &&
                blocks[(size_t)b]->m_strSymbol.Left(nPrefix) == prefix)
                gathered.push_back(b);
        };
        if (src.bSelectedOnly) {
            if (src.pSelection != nullptr)
                for (int b : *src.pSelection)
                    gather(b);
        } else {
            for (int b = 0; b < (int)blocks.size(); ++b)
                gather(b);
        }
        for (size_t i = 0; i + 1 < gathered.size(); ++i) {
            size_t least = i;
            for (size_t j = i + 1; j < gathered.size(); ++j)
                if (SortKey(blocks[(size_t)gathered[j]]->m_strSymbol) <
                    SortKey(blocks[(size_t)gathered[least]]->m_strSymbol))
                    least = j;
            std::swap(gathered[i], gathered[least]);
        }
        for (int b : gathered)
            tryName(blocks[(size_t)b]->m_strSymbol);
    }
    for (int n = 1; n < src.nBlockNumberLimit; ++n) {
        CString name;
        name.Format("B%03d", n);
        tryName(name);
    }
    return order;
}

CString CutFloat(double value, int nChars) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return CString(text).Left(nChars);
}

CString TimeBaseText(int nTimeBase) {
    switch (nTimeBase) {
        case 0:
            return "0.01" + ResourceText(61471);
        case 1:
            return "0.1" + ResourceText(61471);
        case 2:
            return "1" + ResourceText(61471);
        case 3:
            return "1" + ResourceText(61479);
        default:
            return CString();
    }
}

CString TimerPresetText(float fPreset, int nTimeBase) {
    // The thousandth keeps a preset stored just below its decimal (0.28999) from reading one hundredth less.
    const double sum = (double)fPreset + 0.001;
    switch (nTimeBase) {
        case 0:
            return CutFloat(sum, sum >= 10 ? 5 : 4);
        case 1:
            return CutFloat(sum, sum >= 100 ? 5 : sum >= 10 ? 4 : 3);
        default:
            return Decimal((int)fPreset);
    }
}

CString PwmOperandText(int v, int s) {
    CString t;
    switch (s) {
        case 0: {
            const char* pad = v < 10 ? "    " : v < 100 ? "   " : v < 1000 ? "  " : v < 10000 ? " " : "";
            t.Format("%d%s", v, pad);
            break;
        }
        case 2:
            t.Format("V0%d  ", v);
            break;
        case 3:
            t.Format("A0%d  ", v);
            break;
        case 4:
            t.Format("AT0%d ", v);
            break;
        case 5:
            t.Format("AQ0%d ", v);
            break;
        case 6:
            t.Format("B%03d ", v);
            break;
        default:
            t.Format("?%d", v); // a source kind the block cannot have: its number, marked
            break;
    }
    return t;
}

namespace {

struct ModeText {
    UINT nText;
    const char* number;
    int nImage;
};

constexpr ModeText kTimerModes[] = {{61566, "1", 0}, {61447, "2", 1}, {61448, "3", 1}, {61449, "4", 1},
                                    {61450, "5", 0}, {61451, "6", 1}, {61452, "7", 0}, {62324, "0", 0}};
constexpr ModeText kCounterModes[] = {{61453, "1", 2}, {61454, "2", 2}, {61455, "3", 2},
                                      {61456, "4", 2}, {62100, "5", 2}, {62101, "6", 2},
                                      {61553, "7", 2}, {61552, "8", 3}, {62324, "0", 2}};
constexpr ModeText kRtcModes[] = {{61999, "1", 4}, {61458, "2", 4}, {62001, "3", 4}, {62317, "4", 4}, {62325, "0", 4}};
constexpr ModeText kCompareModes[] = {{61459, "1", 6}, {61460, "2", 6}, {61461, "3", 6}, {61462, "4", 5},
                                      {61463, "5", 5}, {61464, "0", 5}, {61465, "6", 5}, {62358, "7", 5}};

// The list text, mode number and picture by a mode table. A mode outside the table still gets an item (the
// list and its rows stay in step): the bare symbol, the mode's own number and the table's first picture.
template <size_t N>
void ApplyMode(const ModeText (&table)[N], int nMode, const CString& strSymbol, ParamListEntry& e) {
    if (nMode >= 0 && nMode < (int)N) {
        e.strText = strSymbol + " " + ResourceText(table[nMode].nText);
        e.row.m_strMode = table[nMode].number;
        e.nImage = table[nMode].nImage;
    } else {
        e.strText = strSymbol;
        e.row.m_strMode = Decimal(nMode + 1);
        e.nImage = table[0].nImage;
    }
}

struct PlainKind {
    int nType;
    int nImage;
    UINT nCaption;
};

constexpr PlainKind kPlainKinds[] = {{2, 9, 61561},   {3, 10, 61562},  {5, 12, 61563},  {6, 17, 61514},
                                     {7, 18, 61515},  {8, 13, 61525},  {9, 14, 61571},  {10, 19, 61516},
                                     {14, 15, 62145}, {15, 16, 62146}, {16, 7, 61527},  {17, 8, 62143},
                                     {24, 22, 61518}, {25, 23, 61520}, {26, 24, 61519}, {27, 25, 61521},
                                     {28, 26, 61522}, {29, 27, 61523}, {30, 28, 61526}, {31, 29, 61524},
                                     {32, 31, 62258}, {33, 32, 62260}, {37, 39, 62354}, {38, 40, 62355}};

} // namespace

ParamListEntry MakeParamEntry(const CItemBase& block, int nIndex) {
    ParamListEntry e;
    CParamRow& r = e.row;
    r.m_nType = block.m_nType;
    e.strText = block.m_strSymbol;
    UINT nCaption = 0;
    bool bKnown = true;
    switch (static_cast<BlockType>(block.m_nType)) {
        case BlockType::HsInput:
            e.nImage = 11;
            nCaption = 62144;
            r.m_strValue1 = Decimal(static_cast<const CHSInput&>(block).m_nInputValue);
            break;
        case BlockType::Pwm: {
            const auto& p = static_cast<const CPWM&>(block);
            e.nImage = 20;
            nCaption = 61517;
            r.m_nMode = p.m_nMode;
            r.m_strMode = Decimal(p.m_nMode);
            // The first value of a stage is its period T, the second its pulse width t.
            for (int k = 0; k < kPwmStages; ++k) {
                r.m_strPwmOn[k] = PwmOperandText(p.m_nPeriod[k], p.m_nPeriodSource[k]);
                r.m_strPwmOff[k] = PwmOperandText(p.m_nWidth[k], p.m_nWidthSource[k]);
            }
            break;
        }
        case BlockType::Shift: {
            const auto& s = static_cast<const CShift&>(block);
            e.nImage = 30;
            nCaption = 62169;
            // The area letter as the dialog's area list gives it (Q, Y, M, N).
            r.m_strShiftKind = ShiftAreaLetter(s.m_nParam[0]);
            r.m_strShiftCount = Decimal(s.m_nParam[1]);
            break;
        }
        case BlockType::DataLink: {
            // Direction, operand kind, first bit, first link bit, bits; decoded as the data link dialog, the
            // simulator, the Read and the Key Pad take them: the link sends with direction 0 and receives
            // otherwise (as the simulator runs it), the kind in the dialog's order I X Q Y M N, the first bit
            // in hexadecimal as the dialog shows it.
            const int* p = static_cast<const CLink&>(block).m_nParam;
            e.nImage = 21;
            nCaption = 62139;
            r.m_strMode = ResourceText(p[0] == 0 ? 61550 : 61551);
            const CString letter = LinkKindLetter(p[1]);
            r.m_strLinkCoil = (letter.IsEmpty() ? CString("?") : letter) + Hex(p[2]);
            r.m_strLinkBits = Decimal(p[4]);
            r.m_strLinkMemory = Decimal(p[3]);
            break;
        }
        case BlockType::Timer: {
            const auto& t = static_cast<const CTimer&>(block);
            nCaption = 61557;
            ApplyMode(kTimerModes, t.m_nMode, block.m_strSymbol, e);
            r.m_nMode = t.m_nMode + 1;
            r.m_strTimeBase = TimeBaseText(t.m_nTimeBase1);
            r.m_strTimeBase2 = TimeBaseText(t.m_nTimeBase2);
            r.m_strValue1 = TimerPresetText(t.m_fPreset1, t.m_nTimeBase1);
            r.m_strValue2 = TimerPresetText(t.m_fPreset2, t.m_nTimeBase2);
            break;
        }
        case BlockType::Counter: {
            const auto& c = static_cast<const CCounter&>(block);
            nCaption = 61558;
            ApplyMode(kCounterModes, c.m_nMode, block.m_strSymbol, e);
            r.m_nMode = c.m_nMode + 1;
            r.m_strValue1 = Decimal(c.m_nPreset);
            r.m_strFixedTime = CutTwoDecimals(c.m_fFixedTime);
            r.m_strUpperValue = Decimal(c.m_nUpper);
            r.m_strLowerValue = Decimal(c.m_nLower);
            break;
        }
        case BlockType::Rtc: {
            const auto& t = static_cast<const CRTC&>(block);
            nCaption = 61560;
            ApplyMode(kRtcModes, t.m_nMode, block.m_strSymbol, e);
            r.m_nMode = t.m_nMode + 1;
            auto day = [](int d) { return d >= 0 && d <= 6 ? ResourceText(61483 + (UINT)d) : CString(); };
            r.m_strRtcWeek = day(t.m_nOnWeekday) + "-" + day(t.m_nOffWeekday);
            r.m_strRtcOn = Decimal(t.m_nOnHour) + ":" + Decimal(t.m_nOnMinute);
            r.m_strRtcOff = Decimal(t.m_nOffHour) + ":" + Decimal(t.m_nOffMinute);
            r.m_strRtcYears = t.m_strOnYear + "-" + t.m_strOffYear;
            r.m_strRtcOnDate = Decimal(t.m_nOnMonth) + "." + Decimal(t.m_nOnDay);
            r.m_strRtcOffDate = Decimal(t.m_nOffMonth) + "." + Decimal(t.m_nOffDay);
            break;
        }
        case BlockType::Comparator: {
            const auto& g = static_cast<const CAnalogCompare&>(block);
            nCaption = 61559;
            ApplyMode(kCompareModes, g.m_nMode, block.m_strSymbol, e);
            r.m_strValue1 = CutTwoDecimals(g.m_fRefValue);
            break;
        }
        case BlockType::DataRegister:
            e.nImage = 38;
            nCaption = 62356;
            r.m_strValue1 = Decimal(static_cast<const CDR&>(block).m_nPreset);
            break;
        case BlockType::AddSub:
        case BlockType::MulDiv: {
            const auto& a = static_cast<const CArithBlock&>(block);
            e.nImage = IsType(block.m_nType, BlockType::AddSub) ? 33 : 34;
            nCaption = IsType(block.m_nType, BlockType::AddSub) ? 62374 : 62375;
            r.m_strValue1 = Decimal(a.m_nPreValue1);
            r.m_strValue2 = Decimal(a.m_nPreValue2);
            r.m_strValue3 = Decimal(a.m_nPreValue3);
            break;
        }
        case BlockType::Pid: {
            // Parameters 1-6 (SV, PV, Ts, Kp, Ti, Td) go to the slots 5, 0, 4, 3, 2, 1.
            const auto& p = static_cast<const CPID&>(block);
            e.nImage = 35;
            nCaption = 62376;
            const int values[6] = {p.m_nSV, p.m_nPV, p.m_nTs, p.m_nKp, p.m_nTi, p.m_nTd};
            const int slots[6] = {5, 0, 4, 3, 2, 1};
            for (int i = 0; i < 6; ++i)
                r.m_strPid[slots[i]] = Decimal(values[i]);
            break;
        }
        case BlockType::Mx: {
            const auto& m = static_cast<const CMX&>(block);
            e.nImage = 36;
            nCaption = 62377;
            r.m_strValue1 = Decimal(m.m_nPreset[0]);
            r.m_strValue2 = Decimal(m.m_nPreset[1]);
            r.m_strValue3 = Decimal(m.m_nPreset[2]);
            r.m_strValue4 = Decimal(m.m_nPreset[3]);
            break;
        }
        case BlockType::Ar: {
            // Levels 1-4, rate, ratio, offset.
            const auto& a = static_cast<const CAR&>(block);
            e.nImage = 37;
            nCaption = 62378;
            r.m_strRamp[0] = Decimal(a.m_nLevel[0]);
            r.m_strRamp[1] = Decimal(a.m_nLevel[1]);
            r.m_strRamp[2] = Decimal(a.m_nLevel[2]);
            r.m_strRamp[3] = Decimal(a.m_nLevel[3]);
            r.m_strRamp[4] = Decimal(a.m_nRate);
            r.m_strRamp[5] = CutTwoDecimals(a.m_fRatio);
            r.m_strRamp[6] = Decimal(a.m_nOffset);
            break;
        }
        case BlockType::Mu: {
            const auto& m = static_cast<const CMU&>(block);
            e.nImage = 41;
            nCaption = 62425;
            // The MU value: the constant address the dialog keeps (as the printed list shows it).
            r.m_strMuA = Hex(m.m_nDataConst);
            r.m_strMuB = Hex(m.m_nSlaveId);
            break;
        }
        case BlockType::Boolean:
            e.nImage = 42;
            nCaption = 62426;
            r.m_strBoolValue = Hex(static_cast<const CBoolean&>(block).m_nTruthMask);
            break;
        default: {
            bKnown = false;
            for (const PlainKind& k : kPlainKinds)
                if (k.nType == block.m_nType) {
                    e.nImage = k.nImage;
                    nCaption = k.nCaption;
                    bKnown = true;
                }
            break;
        }
    }
    r.m_strLabel = block.m_strLabel;
    // A kind the list has no entry for (the edge blocks D and d) is listed under its own kind name with the
    // pulse picture, so list items and rows stay in step.
    r.m_strTypeName = bKnown ? ResourceText(nCaption) : BlockKindName(block.m_nType);
    if (!bKnown)
        e.nImage = 7;
    r.m_nBlock = nIndex;
    return e;
}

CString ParamDetailsText(const CParamRow& r) {
    std::vector<CString> lines;
    lines.push_back(r.m_strTypeName);
    auto line = [&](UINT nCaption, const CString& value) { lines.push_back(ResourceText(nCaption) + " " + value); };
    auto tight = [&](UINT nCaption, const CString& value) { lines.push_back(ResourceText(nCaption) + value); };
    int nIndent = 2;
    switch (static_cast<BlockType>(r.m_nType)) {
        case BlockType::HsInput:
            tight(61467, r.m_strValue1);
            break;
        case BlockType::Pwm:
            line(62262, r.m_strMode);
            if (r.m_nMode == 1) {
                const CString t = ResourceText(61538);
                const int n = t.GetLength();
                const CString gapA(' ', n >= 4 ? 2 : 7 - n);
                const CString gapB(' ', n >= 4 ? n - 3 : 2);
                lines.push_back(ResourceText(61535) + " " + ResourceText(61536) + " " + ResourceText(61537) + "  " + t +
                                gapA + ResourceText(61539));
                for (int k = 0; k < 8; ++k) {
                    CString s;
                    s.Format(" %d   %d   %d   ", (k >> 2) & 1, (k >> 1) & 1, k & 1);
                    lines.push_back(s + r.m_strPwmOn[k] + gapB + r.m_strPwmOff[k]);
                }
            } else {
                lines.push_back("PN     PF");
                lines.push_back(r.m_strPwmOn[0] + "  " + r.m_strPwmOff[0]);
            }
            break;
        case BlockType::Shift:
            tight(62171, r.m_strShiftKind);
            tight(62170, r.m_strShiftCount);
            break;
        case BlockType::DataLink:
            tight(62262, r.m_strMode);
            tight(62142, r.m_strLinkBits);
            tight(62140, r.m_strLinkCoil);
            tight(62141, r.m_strLinkMemory);
            break;
        case BlockType::Timer:
            line(62262, r.m_strMode);
            if (r.m_nMode == 7) {
                lines.push_back(ResourceText(61469));
                lines.push_back("  " + ResourceText(61468) + " " + r.m_strTimeBase);
                lines.push_back("  " + ResourceText(61467) + " " + r.m_strValue1);
                lines.push_back(ResourceText(61470));
                lines.push_back("  " + ResourceText(61468) + " " + r.m_strTimeBase2);
                lines.push_back("  " + ResourceText(61467) + " " + r.m_strValue2);
            } else {
                line(61468, r.m_strTimeBase);
                line(61467, r.m_strValue1);
                nIndent = 1;
            }
            break;
        case BlockType::Counter:
            line(62262, r.m_strMode);
            if (r.m_nMode == 8) {
                line(62136, r.m_strFixedTime);
                line(62137, r.m_strUpperValue);
                line(62138, r.m_strLowerValue);
            } else {
                line(61467, r.m_strValue1);
            }
            nIndent = 0;
            break;
        case BlockType::Rtc:
            line(62262, r.m_strMode);
            if (r.m_nMode == 3) {
                line(62205, r.m_strRtcYears);
                line(61467, r.m_strRtcOnDate);
                line(61467, r.m_strRtcOffDate);
            } else {
                line(61570, r.m_strRtcWeek);
                line(61467, r.m_strRtcOn);
                line(61467, r.m_strRtcOff);
            }
            nIndent = 0;
            break;
        case BlockType::Comparator:
            line(62262, r.m_strMode);
            line(61467, r.m_strValue1 + ResourceText(61490));
            break;
        case BlockType::DataRegister:
            line(61467, r.m_strValue1);
            nIndent = 1;
            break;
        case BlockType::AddSub:
        case BlockType::MulDiv:
            line(62310, r.m_strValue1);
            line(62311, r.m_strValue2);
            line(62335, r.m_strValue3);
            nIndent = 1;
            break;
        case BlockType::Pid:
            line(62338, r.m_strPid[5]);
            line(62339, r.m_strPid[0]);
            line(62340, r.m_strPid[4]);
            line(62343, r.m_strPid[3]);
            line(62342, r.m_strPid[2]);
            line(62341, r.m_strPid[1]);
            nIndent = 1;
            break;
        case BlockType::Mx:
            line(62310, r.m_strValue1);
            line(62311, r.m_strValue2);
            line(62335, r.m_strValue3);
            line(62344, r.m_strValue4);
            nIndent = 1;
            break;
        case BlockType::Ar: {
            const UINT captions[7] = {62347, 62348, 62349, 62351, 62353, 62350, 62352};
            for (int i = 0; i < 7; ++i)
                line(captions[i], r.m_strRamp[i]);
            nIndent = 1;
            break;
        }
        case BlockType::Mu:
            line(62423, r.m_strMuA);
            lines.push_back("ID: " + r.m_strMuB);
            nIndent = 1;
            break;
        case BlockType::Boolean:
            line(62281, r.m_strBoolValue);
            nIndent = 1;
            break;
        default:
            break;
    }
    lines.push_back(ResourceText(61482));
    lines.push_back(CString(' ', nIndent) + r.m_strLabel);
    CString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\n";
        text += lines[i];
    }
    return text;
}

} // namespace fbd
