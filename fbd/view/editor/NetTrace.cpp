// Whether two pins may be linked: the rules on pin kinds and connections, the pins a mode leaves unused, the
// high-speed counter inputs, the analog operand blocks, the feedback-loop search and the analog/digital rule.
// Nothing here changes a table; the only side effect is m_bLinkLoop, the reason of the last refusal.
#include "fbd/view/editor/SheetEditor.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

namespace {

int PinNumber(const PinRecord& p) {
    return std::atoi(p.m_strPinNo);
}

bool IsPin(const PinRecord& p, int nKind, const char* pszNo) {
    return p.m_nPinKind == nKind && p.m_strPinNo == pszNo;
}

// Inputs of a block that an analog operand block (Ai, V, AT, AQ) may feed.
bool IsAnalogOperandInput(int nType, int nMode, int n) {
    return HasPin(LayoutOf(nType, nMode).operandIn, n);
}

// Inputs that carry the signal of a block for the loop search.
int LoopInputCount(int nType, int nMode) {
    return LayoutOf(nType, nMode).loopInputs;
}

bool IsFunctionBlockType(int nType) {
    return KindHas(nType, kKindLoopWalk);
}

bool IsAnalogCapable(int nType) {
    return KindHas(nType, kKindAnalogCapable);
}

bool IsFarSideKind(int nType) {
    return KindHas(nType, kKindAnalogWhileFree) || IsAnalogCapable(nType);
}

// The near-side table: the analog pins of the pin where the rule starts.
bool IsNearAnalogPin(const PinRecord& pin, int nType, int nMode) {
    if (!IsAnalogCapable(nType))
        return false;
    const PinLayout& l = LayoutOf(nType, nMode);
    const int n = pin.m_strPinNo.IsEmpty() ? -1 : PinNumber(pin);
    return (l.nearOut1 && IsPin(pin, 1, "1")) || HasPin(l.nearIn, n);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The analog/digital rule

int CSheetEditor::IsAnalogPin(PinRecord pin, int nType, int nMode) {
    if (KindHas(nType, kKindAnalogWhileFree))
        return pin.m_nLinkCount == 0 ? 1 : 0;
    if (pin.m_nPinKind == 1 && (pin.m_strPinNo == "1" || pin.m_strPinNo == "2"))
        return 1;
    if (!IsAnalogCapable(nType))
        return 0;
    const int n = pin.m_strPinNo.IsEmpty() ? -1 : PinNumber(pin);
    if (KindHas(nType, kKindAnalogOutputs) && pin.m_nPinKind == 1)
        return 1;
    return HasPin(LayoutOf(nType, nMode).analogIn, n) ? 1 : 0;
}

int CSheetEditor::AcceptsAnalogLink(PinRecord pin, int nType, int nMode) {
    if (KindHas(nType, kKindAnalogWhileFree))
        return pin.m_nLinkCount == 0 ? 1 : 0;
    if (pin.m_nPinKind == 1 && (pin.m_strPinNo == "1" || pin.m_strPinNo == "2"))
        return 1;
    if (!IsAnalogCapable(nType))
        return 0;
    const int n = pin.m_strPinNo.IsEmpty() ? -1 : PinNumber(pin);
    const bool free = pin.m_bConnected == 0;
    if (KindHas(nType, kKindAnalogOutputs) && pin.m_nPinKind == 1)
        return 1;
    return (free && HasPin(LayoutOf(nType, nMode).acceptIn, n)) ? 1 : 0;
}

int CSheetEditor::CanLink(PinRecord a, PinRecord b, int nTypeA, int nTypeB, int nModeA, int nModeB,
                          int bReattach, int bDestEnd) {
    const bool nearIsA = (bReattach == 0 || bDestEnd == 1) && IsAnalogCapable(nTypeA);
    const PinRecord& x = nearIsA ? a : b;
    const PinRecord& y = nearIsA ? b : a;
    const int tx = nearIsA ? nTypeA : nTypeB, mx = nearIsA ? nModeA : nModeB;
    const int ty = nearIsA ? nTypeB : nTypeA, my = nearIsA ? nModeB : nModeA;
    if (!IsAnalogCapable(tx))
        return 1;
    if (!IsNearAnalogPin(x, tx, mx)) {
        if (IsFarSideKind(ty) && IsAnalogPin(y, ty, my))
            return 0;
        return 1;
    }
    const bool numbered = !IsPin(x, 1, "1");
    if (numbered && x.m_bConnected == 1 && !(bReattach == 1 && bDestEnd == 0))
        return 0;
    return (IsFarSideKind(ty) && AcceptsAnalogLink(y, ty, my)) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Net tracing

int CSheetEditor::TraceNet(PinRecord a, PinRecord b, int bReattach, int bDestEnd) {
    m_bLinkLoop = 0;
    if (a.m_nPinKind == b.m_nPinKind)
        return 0;
    if (a.m_strBlockSymbol == b.m_strBlockSymbol && (a.m_strPinNo == "0" || b.m_strPinNo == "0"))
        return 0;
    if (!bReattach) {
        if ((a.m_nPinKind == 0 && a.m_bConnected) || (b.m_nPinKind == 0 && b.m_bConnected))
            return 0;
    } else if (bDestEnd && b.m_bConnected) {
        return 0;
    }
    const CItemBase* pa = FindLastBlock(a.m_strBlockSymbol);
    const CItemBase* pb = FindLastBlock(b.m_strBlockSymbol);
    // A pin whose block is gone cannot take a link.
    if (pa == nullptr || pb == nullptr)
        return 0;
    const int ta = pa->m_nType, tb = pb->m_nType;
    const int ma = RuleMode(pa), mb = RuleMode(pb);
    if (ta == kTypeSplit || tb == kTypeSplit)
        return 0;

    // Pins that the block's mode does not use.
    auto unused = [](const PinRecord& p, int t, int m) {
        const PinLayout& l = LayoutOf(t, m);
        return (l.unusedOut1 && IsPin(p, 1, "1")) ||
               (p.m_nPinKind == 0 && HasPin(l.unusedIn, std::atoi(p.m_strPinNo)));
    };
    if (unused(a, ta, ma) || unused(b, tb, mb))
        return 0;

    const bool aIsOut = a.m_nPinKind == 1;
    const PinRecord& out = aIsOut ? a : b;
    const PinRecord& in = aIsOut ? b : a;
    const int tOut = aIsOut ? ta : tb, tIn = aIsOut ? tb : ta, mIn = aIsOut ? mb : ma;

    // High-speed counting: a 1 kHz input feeds input 1 of one counter in mode 6 or 7 and nothing else.
    const bool hsCounterInput = LayoutOf(tIn, mIn).hsCountIn1 && in.m_strPinNo == "1";
    const bool hsSource = KindHas(tOut, kKindHighSpeedSource);
    if (hsSource && !hsCounterInput)
        return 0;
    if (hsCounterInput && !hsSource)
        return 0;
    if (hsSource && hsCounterInput && out.m_nLinkCount != 0 && !(aIsOut && bReattach))
        return 0;

    // Analog operand blocks feed analog inputs only.
    if (KindHas(tOut, kKindAnalogSource)) {
        if (!IsAnalogOperandInput(tIn, mIn, std::atoi(in.m_strPinNo)))
            return 0;
    }

    if (IsType(ta, BlockType::Counter) && IsType(tb, BlockType::Timer) && mb == 7)
        return 0;

    const int loop = aIsOut ? TraceLoop(a, b, b.m_strBlockSymbol) : TraceLoop(a, b, a.m_strBlockSymbol);
    if (loop) {
        m_bLinkLoop = 1;
        return 0;
    }

    auto analogCapable = [](int t) { return IsAnalogCapable(t); };
    auto analogOperand = [](int t) { return KindHas(t, kKindAnalogOperand); };
    if ((analogCapable(ta) || analogCapable(tb)) && !analogOperand(ta) && !analogOperand(tb))
        return CanLink(a, b, ta, tb, ma, mb, bReattach, bDestEnd);
    return 1;
}

int CSheetEditor::TraceLoop(PinRecord a, PinRecord b, const CString& strTarget) {
    std::vector<const CItemBase*> visited;
    return TraceLoopFrom(a, b, strTarget, visited, 0);
}

// The walk upstream from the block of the output in (a, b). A block is walked once per search: a second visit
// either closes a loop that does not pass the target or repeats a walk that found nothing, so both end it.
int CSheetEditor::TraceLoopFrom(const PinRecord& a, const PinRecord& b, const CString& strTarget,
                                std::vector<const CItemBase*>& visited, int nDepth) {
    if ((a.m_nPinKind == 1 && a.m_strPinNo != "0") || (b.m_nPinKind == 1 && b.m_strPinNo != "0"))
        return 0;
    const CItemBase* pa = FindBlock(a.m_strBlockSymbol);
    const CItemBase* pb = FindBlock(b.m_strBlockSymbol);
    if (pa == nullptr || pb == nullptr || !IsFunctionBlockType(pa->m_nType) ||
        !IsFunctionBlockType(pb->m_nType))
        return 0;
    const CItemBase* w = a.m_nPinKind == 1 ? pa : pb;
    if (std::find(visited.begin(), visited.end(), w) != visited.end() || nDepth > m_blockList.Size())
        return 0;
    visited.push_back(w);
    const int n = LoopInputCount(w->m_nType, RuleMode(w));
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        const PinRecord in = m_pinTable.m_pins[(size_t)i];
        if (in.m_strBlockSymbol != w->m_strSymbol || in.m_nPinKind != 0 || std::atoi(in.m_strPinNo) > n ||
            !in.m_bConnected)
            continue;
        const CString c = in.m_strConnection;
        if (c == strTarget)
            return 1;
        if (IsSplitSymbol(c)) {
            const CItemBase* split = FindBlock(c);
            if (split == nullptr)
                continue;
            const CString label = split->m_strLabel;
            if (label == strTarget)
                return 1;
            for (int j = 0; j < m_pinTable.Size(); ++j) {
                const PinRecord o = m_pinTable.m_pins[(size_t)j];
                if (o.m_nPinKind == 1 && o.m_strBlockSymbol == label &&
                    TraceLoopFrom(o, in, strTarget, visited, nDepth + 1))
                    return 1;
            }
        } else {
            for (int j = 0; j < m_pinTable.Size(); ++j) {
                const PinRecord o = m_pinTable.m_pins[(size_t)j];
                if (o.m_strBlockSymbol == c && o.m_nPinKind == 1 && o.m_strPinNo == "0" &&
                    TraceLoopFrom(o, in, strTarget, visited, nDepth + 1))
                    return 1;
            }
        }
    }
    return 0;
}

} // namespace fbd
