// The ranges a block or comment read from a project file must keep.
#include "fbd/app/ProjectLimits.h"

#include "fbd/program/ProgramData.h"
#include "fbd/blocks/Blocks.h"

#include <cmath>
#include <initializer_list>

namespace fbd {

namespace {

// Both ends count: with the field limit 0xFFFF, 0xFFFF passes and 0x10000 fails.
bool InRange(long long v, long long lo, long long hi) {
    return v >= lo && v <= hi;
}

// Stops at the first value outside plus or minus kBlockFieldLimit; an empty list passes.
bool SmallFields(std::initializer_list<int> values) {
    for (int v : values)
        if (!InRange(v, -kBlockFieldLimit, kBlockFieldLimit))
            return false;
    return true;
}

} // namespace

// Each edge is checked on its own; the order of left and right, or top and bottom, is not.
bool IsSheetRect(const CRect& rc) {
    return IsSheetCoord(rc.left) && IsSheetCoord(rc.top) && IsSheetCoord(rc.right) && IsSheetCoord(rc.bottom);
}

// The position is checked for every block; after that the first kind the block casts to decides,
// and a kind not listed here passes. Mode limits differ by kind: a timer in mode 8 fails, a
// counter in mode 8 passes.
bool BlockValuesInRange(const CItemBase& b) {
    if (!IsSheetPoint(b.m_ptPos))
        return false;
    if (auto* t = dynamic_cast<const CTimer*>(&b))
        return InRange(t->m_nMode, 0, 7) && SmallFields({t->m_nTimerNo, t->m_nTimerNo2});
    if (auto* c = dynamic_cast<const CCounter*>(&b))
        return InRange(c->m_nMode, 0, 8) && SmallFields({c->m_nCounterNo});
    if (auto* r = dynamic_cast<const CRTC*>(&b))
        return InRange(r->m_nMode, 0, 4) && SmallFields({r->m_nRtcNo});
    if (auto* a = dynamic_cast<const CAnalogCompare*>(&b))
        return InRange(a->m_nMode, 0, 7) && SmallFields({a->m_nBlockNo});
    if (auto* d = dynamic_cast<const CDR*>(&b))
        return SmallFields({d->m_nDrNo});
    if (auto* a = dynamic_cast<const CArithBlock*>(&b))
        return SmallFields({a->m_nBlockNo});
    if (auto* p = dynamic_cast<const CPID*>(&b))
        return SmallFields({p->m_nBlockNo});
    if (auto* m = dynamic_cast<const CMX*>(&b))
        return SmallFields({m->m_nMxNo});
    if (auto* r = dynamic_cast<const CAR*>(&b))
        return SmallFields({r->m_nBlockNo});
    if (auto* m = dynamic_cast<const CMU*>(&b))
        return SmallFields({m->m_nMuNo});
    // The output value (0-1000) is scaled to the converter's counts when the simulation starts.
    if (auto* q = dynamic_cast<const CAQ*>(&b))
        return SmallFields({q->m_nParam});
    if (auto* l = dynamic_cast<const CLink*>(&b)) {
        // The six data-link settings are read from the first six entries of m_nParam.
        const int* p = l->m_nParam;
        return SmallFields({p[0], p[1], p[2], p[3], p[4], p[5]});
    }
    return true;
}

// Every system setting must lie within plus or minus kBlockFieldLimit; then, for each of the
// kAnalogChannels channels, the gain, the offset and the offset position are checked together.
bool ProgramSettingsInRange(const CFbdProgram& view) {
    for (int v : view.m_sysSettings)
        if (!InRange(v, -kBlockFieldLimit, kBlockFieldLimit))
            return false;
    for (int i = 0; i < kAnalogChannels; ++i)
        if (!SmallFields({view.m_analogGain[i], view.m_analogOffset[i], view.m_analogOffsetPos[i]}))
            return false;
    return true;
}

bool CommentValuesInRange(const CommentRecord& c) {
    // isfinite turns away NaN and infinity first; zoom 0 passes, as a comment not yet drawn has
    // it, while 64.5 fails.
    return IsSheetPoint(c.m_ptPos) && IsSheetRect(c.m_rcText) && std::isfinite(c.m_fZoom) &&
           c.m_fZoom >= 0.0f && c.m_fZoom <= kMaxCommentZoom;
}

} // namespace fbd
