// The pin and link edits after a block's parameters change: unlinking, pins added or removed and laid out
// again, fresh routes, renumbering and renaming, removing a cut wire whole, the data link stations. None of
// them records undo (the dialog does); a pin named by block, number and kind is the first that matches.
#include "fbd/view/editor/SheetEditor.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

namespace {

CString Num(int n) {
    CString s;
    s.Format("%d", n);
    return s;
}

} // namespace

int CSheetEditor::IsPinConnected(const CString& strSymbol, int nPin) const {
    int i = FindPinIndex(strSymbol, Num(nPin), 0);
    return (i >= 0 && !m_pinTable.m_pins[(size_t)i].m_strConnection.IsEmpty()) ? 1 : 0;
}

void CSheetEditor::FindPinLink(const CItemBase* pBlock, int nPin, int nKind, int& nSource, int& nDest) const {
    if (pBlock == nullptr)
        return;
    int i = FindPinIndex(pBlock->m_strSymbol, Num(nPin), nKind);
    if (i < 0)
        return;
    const int p = m_pinTable.m_pins[(size_t)i].m_nPinId;
    for (int l = 0; l < m_linkTable.Size(); ++l) {
        const LinkRecord& L = m_linkTable.m_links[(size_t)l];
        if (L.m_nToId == p) {
            nDest = i;
            nSource = FindPinIndexById(L.m_nFromId);
            return;
        }
        if (L.m_nFromId == p) {
            nSource = i;
            nDest = FindPinIndexById(L.m_nToId);
            return;
        }
    }
}

void CSheetEditor::UnlinkInputPin1(const CString& strSymbol) {
    int i = FindPinIndex(strSymbol, "1", 0);
    if (i < 0)
        return;
    PinAt(i).m_bConnected = 0;
    PinAt(i).m_strConnection.Empty();
    const int id = PinAt(i).m_nPinId;
    for (int l = 0; l < m_linkTable.Size(); ++l) {
        if (LinkAt(l).m_nToId != id)
            continue;
        const LinkRecord L = LinkAt(l);
        int s = FindPinIndexById(L.m_nFromId);
        if (s >= 0)
            PinAt(s).m_nLinkCount--;
        RemoveLinkAt(l);
        RemoveSplitPair(L.m_strFrom);
        return;
    }
}

// The first link at the pin goes (UnlinkPin's steps before its last): its input end is disconnected, its
// source counts one link less, and a cut wire at its far end goes with it unless bKeepCutWire. pEnds gets the
// ids of the link's two pins, -1 for one that is missing, or (-1, -1) when the pin or a link at it is missing.
void CSheetEditor::TakeOutFirstLink(const CItemBase* pBlock, int nPin, int nKind, int bKeepCutWire,
                                    std::pair<int, int>* pEnds) {
    if (pEnds != nullptr)
        *pEnds = {-1, -1};
    const int i = pBlock ? FindPinIndex(pBlock->m_strSymbol, Num(nPin), nKind) : -1;
    if (i < 0)
        return;
    const int id = PinAt(i).m_nPinId;
    int l = -1;
    for (int k = 0; k < m_linkTable.Size() && l < 0; ++k)
        if (LinkAt(k).m_nFromId == id || LinkAt(k).m_nToId == id)
            l = k;
    if (l < 0)
        return;
    const LinkRecord L = LinkAt(l);
    const int s = FindPinIndexById(L.m_nFromId), d = FindPinIndexById(L.m_nToId);
    if (pEnds != nullptr)
        *pEnds = {s >= 0 ? L.m_nFromId : -1, d >= 0 ? L.m_nToId : -1};
    const bool bInputEnd = L.m_nToId == id;
    const CString far = bInputEnd ? L.m_strFrom : L.m_strTo;
    const int input = bInputEnd ? i : d, src = bInputEnd ? s : i;
    if (input >= 0) {
        PinAt(input).m_bConnected = 0;
        PinAt(input).m_strConnection.Empty();
    }
    if (m_bAligning == 1) {
        if (d >= 0)
            m_alignDstPin = PinAt(d);
        if (s >= 0)
            m_alignSrcPin = PinAt(s);
    }
    if (src >= 0)
        PinAt(src).m_nLinkCount--;
    RemoveLinkAt(l);
    if (!bKeepCutWire)
        RemoveSplitPair(far);
}

void CSheetEditor::UnlinkPin(const CItemBase* pBlock, int nPin, int nKind, int bKeepCutWire) {
    TakeOutFirstLink(pBlock, nPin, nKind, bKeepCutWire, nullptr);
    DropInvalidLinks();
}

void CSheetEditor::RemovePinLink(const CItemBase* pBlock, int nPin, int nKind) {
    if (pBlock != nullptr) {
        const CString no = Num(nPin);
        int c = 0;
        for (int i = 0; i < m_pinTable.Size(); ++i) {
            const PinRecord& p = PinAt(i);
            if (p.m_strBlockSymbol == pBlock->m_strSymbol && p.m_strPinNo == no && p.m_nPinKind == nKind)
                c = p.m_nLinkCount;
        }
        // Every link goes only to be made again, so a cut wire it leads into or comes from stays: taken with
        // it, the link could not be made again and the connection over the wire was lost. The ends are noted
        // by pin id.
        std::vector<std::pair<int, int>> noted((size_t)std::max(c, 0));
        for (auto& ends : noted)
            TakeOutFirstLink(pBlock, nPin, nKind, 1, &ends);
        for (const auto& [sId, dId] : noted) {
            if (sId < 0 || dId < 0)
                continue;
            int s = FindPinIndexById(sId), d = FindPinIndexById(dId);
            if (s >= 0 && d >= 0)
                UpdatePinsAndLinks(PinAt(s), PinAt(d), 1);
        }
    }
    DropInvalidLinks();
}

void CSheetEditor::AddRemovePin(const CItemBase* pBlock, int nPin, int bAdd, int nKind) {
    if (pBlock == nullptr)
        return;
    const CString sym = pBlock->m_strSymbol;
    if (bAdd) {
        PinRecord p;
        p.m_strBlockSymbol = sym;
        p.m_strPinNo = Num(nPin);
        p.m_nPinKind = nKind;
        p.m_nPinId = m_pinTable.GetMaxId() + 1;
        m_pinTable.Add(p);
    } else {
        RemovePinAt(FindPinIndex(sym, Num(nPin), nKind));
    }
    const int bx = pBlock->m_ptPos.x, by = pBlock->m_ptPos.y, m = pBlock->m_nPinCount;
    const int t = pBlock->m_nType, mode = RuleMode(pBlock);
    auto place = [&](int number, int kind, int x, int y) {
        int i = FindPinIndex(sym, Num(number), kind);
        if (i >= 0)
            PinAt(i).m_ptPin = CPoint(x, y);
    };
    if (IsType(t, BlockType::Pwm)) {
        if (bAdd && m_pinTable.Size() > 0)
            PinAt(m_pinTable.Size() - 1).m_ptPin = CPoint(bx, by + 12 * nPin);
    } else if (IsType(t, BlockType::Ar) && bAdd) {
        for (int n = 1; n <= 10; ++n)
            place(n, 0, bx, by + 11 * n);
    } else if (IsType(t, BlockType::Ar)) {
        for (int n = 1; n <= 9; ++n)
            place(n, 0, bx, by + 12 * n);
    } else if (IsType(t, BlockType::Timer) && nKind == 1) {
        const int u = mode == 6 ? 4 : 3;
        for (int n = 0; n <= u - 2; ++n)
            place(n, 1, bx + 60, by + (60 / u) * (n + 1));
    } else if (IsType(t, BlockType::Counter) && mode == 7) {
        static const double kY[5] = {3.75, 15, 27.5, 40, 52.5};
        for (int n = 1; n <= 5; ++n)
            place(n, 0, bx, (int)(by + kY[n - 1]));
    } else {
        const int N = IsType(t, BlockType::Comparator)             ? m
                      : (IsType(t, BlockType::Timer) && mode == 6) ? m - 2
                                                                   : m - 1;
        if (N > 0)
            for (int n = 1; n <= N - 1; ++n)
                place(n, 0, bx, by + (60 / N) * n);
    }
}

void CSheetEditor::RenumberPin(const CItemBase* pBlock, int nOld, int nNew) {
    if (pBlock == nullptr)
        return;
    int i = FindPinIndex(pBlock->m_strSymbol, Num(nOld), 0);
    if (i >= 0)
        PinAt(i).m_strPinNo = Num(nNew);
}

void CSheetEditor::RenameConnection(const CString& o, const CString& w) {
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        PinRecord& p = PinAt(i);
        if (p.m_strBlockSymbol == o) {
            for (int l = 0; l < m_linkTable.Size(); ++l) {
                if (LinkAt(l).m_nFromId == p.m_nPinId)
                    LinkAt(l).m_strFrom = w;
                else if (LinkAt(l).m_nToId == p.m_nPinId)
                    LinkAt(l).m_strTo = w;
            }
            p.m_strBlockSymbol = w;
        } else if (p.m_strConnection == o) {
            p.m_strConnection = w;
        }
    }
    // A split label starts with the name of the far block up to its "/": the whole name is compared, so
    // function block names of four characters follow a rename as well.
    for (int b = 0; b < m_blockList.Size(); ++b) {
        CItemBase* p = BlockAt(b);
        if (p->m_nType != kTypeSplit || p->m_strLabel.GetLength() <= 2)
            continue;
        const CString& label = p->m_strLabel;
        int slash = label.Find('/');
        CString name = slash < 0 ? label : label.Left(slash);
        if (name == o)
            p->m_strLabel = w + (slash < 0 ? CString() : label.Mid(slash));
    }
}

void CSheetEditor::RemoveSplitPair(const CString& s) {
    if (!IsSplitSymbol(s))
        return;
    auto removePinsOf = [this](const CString& sym) {
        for (int i = 0; i < m_pinTable.Size();) {
            if (PinAt(i).m_strBlockSymbol == sym)
                RemovePinAt(i);
            else
                ++i;
        }
    };
    RemoveBlockAt(FindBlockIndex(s));
    removePinsOf(s);
    const CString partner = SplitPartner(s);
    RemoveBlockAt(FindBlockIndex(partner));
    for (int l = 0; l < m_linkTable.Size(); ++l) {
        const LinkRecord L = LinkAt(l);
        if (L.m_strFrom != partner && L.m_strTo != partner)
            continue;
        int src = FindPinIndexById(L.m_nFromId);
        if (src >= 0)
            PinAt(src).m_nLinkCount--;
        int dst = FindPinIndexById(L.m_nToId);
        if (dst >= 0) {
            PinAt(dst).m_bConnected = 0;
            PinAt(dst).m_strConnection.Empty();
        }
        RemoveLinkAt(l);
        break;
    }
    // The partner's pins go whether or not a link was found, so no pin outlives its block.
    removePinsOf(partner);
}

void CSheetEditor::RemoveUnusedSplitBlocks() {
    for (int b = 0; b < m_blockList.Size(); ++b) {
        const CItemBase* p = BlockAt(b);
        auto* split = dynamic_cast<const CSplitBlock*>(p);
        if (p->m_nType != kTypeSplit || split == nullptr || split->m_nMode != 1)
            continue;
        bool used = false;
        for (int i = 0; i < m_pinTable.Size() && !used; ++i)
            used = PinAt(i).m_strConnection == p->m_strSymbol;
        if (used)
            continue;
        const int nBefore = m_blockList.Size();
        RemoveSplitPair(CString(p->m_strSymbol));
        // Two blocks went (one of them at b or before it): look at the position before this one again.
        if (m_blockList.Size() < nBefore)
            b = std::max(-1, b - 2);
    }
}

} // namespace fbd
