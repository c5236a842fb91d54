// Cutting a link into two labelled stubs: a pair of split points with consecutive numbers, the first beside
// the source and named after the destination, the second against the destination and named after the source.
#include "fbd/view/editor/SheetEditor.h"

#include <cstdlib>

namespace fbd {

// The first number of a new split pair: an odd number whose partner is free as well, taken in the order of
// NextFreeLabel with the prefix "1" (1001 to 1099, then 201 upwards), so a pair never takes a used number.
CString CSheetEditor::NextFreeSplitPair() const {
    const int nLast = m_blockList.Size() + 2;
    CString candidate, partner;
    for (int n = 1; n <= nLast + 1000; ++n) {
        if (n > 99)
            candidate.Format("%d", n + 101);
        else
            candidate.Format("1%.3d", n);
        const long v = std::strtol(candidate, nullptr, 10);
        if (v % 2 == 0)
            continue;
        partner.Format("%ld", v + 1);
        if (FindBlockIndex(candidate) < 0 && FindBlockIndex(partner) < 0)
            return candidate;
    }
    return NextFreeLabel("1");
}

void CSheetEditor::CutLink(int nLink, int x, int y) {
    if (nLink < 0 || nLink >= m_linkTable.Size())
        return;
    const PinRecord* pa = m_pinTable.FindById(LinkAt(nLink).m_nFromId);
    const PinRecord* pb = m_pinTable.FindById(LinkAt(nLink).m_nToId);
    if (pa == nullptr || pb == nullptr)
        return;
    const PinRecord A = *pa, B = *pb;
    int E = 0;
    for (int l = 0; l < m_linkTable.Size(); ++l)
        if (LinkAt(l).m_strFrom == A.m_strBlockSymbol && IsSplitSymbol(LinkAt(l).m_strTo))
            ++E;

    auto* first = static_cast<CSplitBlock*>(CreateBlock(kTypeSplit));
    first->m_nMode = 0;
    first->m_ptPos = CPoint(A.m_ptPin.x + 12, A.m_ptPin.y + 48 * E - 48);
    first->m_strSymbol = NextFreeSplitPair();
    first->m_strLabel = B.m_strBlockSymbol + "/" + B.m_strPinNo;
    PinRecord in;
    in.m_nPinId = m_pinTable.GetMaxId() + 1;
    in.m_nPinKind = 0;
    in.m_bConnected = 1;
    in.m_strBlockSymbol = first->m_strSymbol;
    in.m_strPinNo = "1";
    in.m_ptPin = CPoint(first->m_ptPos.x, first->m_ptPos.y + 12);
    m_pinTable.Add(in);
    AppendBlock(first);

    LinkRecord& L = LinkAt(nLink);
    L.m_ptCutA = A.m_ptPin;
    L.m_ptCutB = B.m_ptPin;
    if (L.m_points.size() >= 2) {
        L.m_ptCutC = L.m_points[0];
        L.m_ptCutD = L.m_points[1];
    }
    ReattachLinkEnd(nLink, 1, m_pinTable.Size() - 1, 1);
    RouteNewLink(nLink);

    auto* second = static_cast<CSplitBlock*>(CreateBlock(kTypeSplit));
    second->m_nMode = 1;
    second->m_ptPos = CPoint(B.m_ptPin.x - 48, B.m_ptPin.y - 12);
    second->m_strSymbol.Format("%ld", std::strtol(first->m_strSymbol, nullptr, 10) + 1);
    const int n = std::atoi(A.m_strPinNo);
    second->m_strLabel = A.m_strBlockSymbol;
    if (A.m_strBlockSymbol.Left(1) == "B" && n >= 2) {
        CString suffix;
        suffix.Format("/%d", n + 1);
        second->m_strLabel += suffix;
    }
    PinRecord out;
    out.m_nPinId = m_pinTable.GetMaxId() + 1;
    out.m_nPinKind = 1;
    out.m_bConnected = 0;
    out.m_strBlockSymbol = second->m_strSymbol;
    out.m_ptPin = CPoint(second->m_ptPos.x + 48, second->m_ptPos.y + 12);
    m_pinTable.Add(out);
    AppendBlock(second);

    const int b = FindPinIndexById(B.m_nPinId);
    if (b >= 0)
        UpdatePinsAndLinks(out, PinAt(b), 1);
}

} // namespace fbd
