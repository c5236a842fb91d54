// Project files of version 2.5 and below: shorter block records, links with two bend points, nothing after
// section 8; and the widening of two-digit block names (B01) to the three-digit form (B001). Such files are
// only read: every save writes the current layout.
#include "fbd/app/DocData.h"

#include "fbd/program/OperandPool.h"
#include "fbd/app/ProjectLimits.h"
#include "fbd/blocks/Blocks.h"

namespace fbd {

namespace {

constexpr int kMinOldLinkBytes = 1 + 4 + 1 + 4 + 2 * 8;
constexpr int kMinOldBlockBytes = 16 + 8 + 1 + 1;

const PinRecord* FirstPinWithId(const PinTable& pins, int nId) {
    for (int i = 0; i < pins.Size(); ++i)
        if (pins.m_pins[(size_t)i].m_nPinId == nId)
            return &pins.m_pins[(size_t)i];
    return nullptr;
}

// The number field of the blocks whose old record carries no number, with the kind it counts in; null for
// every other block.
int* OldUnnumberedField(CItemBase& b, OperandKind& kind) {
    const BlockKind* row = FindBlockKind(b.m_nType);
    if (row == nullptr || !row->Is(kKindNoNumberInOldFiles) || !row->operand || row->number == nullptr)
        return nullptr;
    kind = *row->operand;
    return row->number(b);
}

// Old records of the data register, add/subtract, multiply/divide, PID, multiplexer and ramp blocks hold no
// number, so these blocks arrive with number 0, which no relay has. The marking has counted each of them
// already; each now takes the lowest free number of its kind, in list order, so the first save does not make
// number 0 permanent. A block beyond the model's capacity keeps 0 (the free count shows the shortage).
void NumberOldBlocks(COperandPool& pool, BlockList& blocks) {
    for (int i = 0; i < blocks.Size(); ++i) {
        CItemBase* p = blocks.m_blocks[(size_t)i];
        OperandKind kind{};
        int* pNumber = p ? OldUnnumberedField(*p, kind) : nullptr;
        if (pNumber == nullptr || *pNumber >= 1)
            continue;
        int nPos = pool.LowestFreePosition(kind);
        if (nPos < 0)
            continue;
        pool.Group(kind).m_used[(size_t)nPos] = 1;
        *pNumber = nPos + 1;
    }
}

} // namespace

void CFbdDocData::LoadProjectOld(CArchive& ar, CFbdProgramData& view) {
    ReadProjectBody(ar, view, true);
    RebuildOldLinkPoints(view);
}

void CFbdDocData::LoadBlocksOld(CArchive& ar, CFbdProgramData& view) {
    for (CItemBase* p : view.m_blockList.m_blocks)
        delete p;
    view.m_blockList.m_blocks.clear();
    view.m_blockList.m_nCount = 0;
    ProjectVersion version(m_strHeader);
    int n;
    ar >> n;
    if (n < 0 || n > kMaxFileBlocks ||
        (ULONGLONG)n * (kMinOldBlockBytes + (version.bUlvo ? 1 : 0)) > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < n; ++i)
        view.m_blockList.Add(LoadBlockRecord(ar, view, version, true));
    m_nHighModeCounters = MarkDiagramOperands(*m_pOperandPool, view.m_blockList);
    NumberOldBlocks(*m_pOperandPool, view.m_blockList);
}

void CFbdDocData::LoadLinksOld(CArchive& ar, CFbdProgramData& view) {
    view.m_linkTable.m_links.clear();
    view.m_linkTable.m_nCount = 0;
    int n;
    ar >> n;
    if (n < 0 || n > kMaxFileLinks || (ULONGLONG)n * kMinOldLinkBytes > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::badIndex);
    LinkRecord work;
    for (int i = 0; i < n; ++i) {
        work.Reset();
        ar >> work.m_strTo >> work.m_nToId >> work.m_strFrom >> work.m_nFromId;
        for (int k = 0; k < 2; ++k) {
            CPoint pt;
            ar >> pt;
            if (!IsSheetPoint(pt))
                AfxThrowArchiveException(CArchiveException::badIndex);
            work.m_points.push_back(pt);
        }
        view.m_linkTable.Add(work);
    }
}

// Old links kept two bend points. A link running right to left gets its end pins around them; every other
// link (and one whose stored ids name no pin) doubles them.
void CFbdDocData::RebuildOldLinkPoints(CFbdProgramData& view) {
    for (int i = 0; i < view.m_linkTable.Size(); ++i) {
        LinkRecord& link = view.m_linkTable.m_links[(size_t)i];
        if (link.m_points.size() != 2)
            continue;
        CPoint p0 = link.m_points[0], p1 = link.m_points[1];
        const PinRecord* s = FirstPinWithId(view.m_pinTable, link.m_nFromId);
        const PinRecord* d = FirstPinWithId(view.m_pinTable, link.m_nToId);
        link.m_points.clear();
        if (s != nullptr && d != nullptr && d->m_ptPin.x < s->m_ptPin.x)
            link.m_points = {s->m_ptPin, p0, p1, d->m_ptPin};
        else
            link.m_points = {p0, p0, p1, p1};
    }
}

CString CFbdDocData::WidenName(const CString& strName) {
    if (strName.GetLength() > 2 && strName[0] == 'B')
        return CString("B0") + strName.Mid(1);
    return strName;
}

void CFbdDocData::WidenBlockNumbers(CFbdProgramData& view) {
    for (int i = 0; i < view.m_linkTable.Size(); ++i) {
        LinkRecord& link = view.m_linkTable.m_links[(size_t)i];
        link.m_strFrom = WidenName(link.m_strFrom);
        link.m_strTo = WidenName(link.m_strTo);
    }
    for (int i = 0; i < view.m_blockList.Size(); ++i) {
        CItemBase* p = view.m_blockList.m_blocks[(size_t)i];
        if (p == nullptr)
            continue;
        p->m_strSymbol = WidenName(p->m_strSymbol);
        if (p->m_nType == kTypeSplit) {
            // A split item's label names the block it stands for, then perhaps "/" and more: only the name
            // before the first '/' is widened.
            int nSlash = p->m_strLabel.Find('/');
            p->m_strLabel = nSlash < 0 ? WidenName(p->m_strLabel)
                                       : WidenName(p->m_strLabel.Left(nSlash)) + p->m_strLabel.Mid(nSlash);
        }
    }
    for (int i = 0; i < view.m_pinTable.Size(); ++i) {
        PinRecord& pin = view.m_pinTable.m_pins[(size_t)i];
        pin.m_strBlockSymbol = WidenName(pin.m_strBlockSymbol);
        pin.m_strConnection = WidenName(pin.m_strConnection);
    }
}

} // namespace fbd
