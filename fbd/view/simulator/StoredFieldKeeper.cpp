#include "fbd/view/simulator/StoredFieldKeeper.h"

#include "fbd/blocks/Blocks.h"

#include <unordered_set>

namespace fbd {

namespace {

struct FieldList {
    StoredField f[CStoredFieldKeeper::kMaxFields];
    int n = 0;
    void Add(int& v, bool bRunOnly = false) { f[n++] = StoredField(v, bRunOnly); }
    void Add(float& v) { f[n++] = StoredField(v); }
    void Add(CString& v) { f[n++] = StoredField(v); }
};

// The fields of the block's kind that a run writes: the parameters a link feeds (and an older relay's monitor
// reports), the current values, the data register's output, which the file keeps too, and the PWM's stage
// (the stage its inputs select, or the pulse output's count of pulses), which the Write sends.
FieldList RunFieldsOf(CItemBase& b) {
    FieldList l;
    switch (static_cast<BlockType>(b.m_nType)) {
        case BlockType::Timer: {
            auto& t = static_cast<CTimer&>(b);
            l.Add(t.m_fPreset1);
            l.Add(t.m_fPreset2);
            break;
        }
        case BlockType::Counter: {
            auto& c = static_cast<CCounter&>(b);
            l.Add(c.m_nPreset);
            l.Add(c.m_nUpper);
            l.Add(c.m_nLower);
            l.Add(c.m_fFixedTime);
            break;
        }
        case BlockType::Rtc: {
            auto& r = static_cast<CRTC&>(b);
            for (int* v : {&r.m_nOnWeekday, &r.m_nOffWeekday, &r.m_nOnHour, &r.m_nOnMinute, &r.m_nOffHour,
                           &r.m_nOffMinute, &r.m_nOnMonth, &r.m_nOnDay, &r.m_nOffMonth, &r.m_nOffDay})
                l.Add(*v);
            l.Add(r.m_strOnYear);
            l.Add(r.m_strOffYear);
            break;
        }
        case BlockType::Comparator:
            l.Add(static_cast<CAnalogCompare&>(b).m_fRefValue);
            break;
        case BlockType::AnalogOutput:
            l.Add(static_cast<CAQ&>(b).m_nParam);
            break;
        case BlockType::Pwm:
            l.Add(static_cast<CPWM&>(b).m_nStage);
            break;
        case BlockType::DataRegister: {
            auto& d = static_cast<CDR&>(b);
            l.Add(d.m_nValue, true);
            l.Add(d.m_nCurValue);
            l.Add(d.m_nPreset);
            break;
        }
        case BlockType::AddSub:
        case BlockType::MulDiv: {
            auto& a = static_cast<CArithBlock&>(b);
            l.Add(a.m_nPreValue1);
            l.Add(a.m_nPreValue2);
            l.Add(a.m_nPreValue3);
            l.Add(a.m_nCurValue);
            break;
        }
        case BlockType::Pid: {
            auto& p = static_cast<CPID&>(b);
            for (int* v : {&p.m_nSV, &p.m_nPV, &p.m_nTs, &p.m_nKp, &p.m_nTi, &p.m_nTd, &p.m_nCurValue})
                l.Add(*v);
            break;
        }
        case BlockType::Mx: {
            auto& m = static_cast<CMX&>(b);
            for (int& v : m.m_nPreset)
                l.Add(v);
            l.Add(m.m_nCurValue);
            break;
        }
        case BlockType::Ar: {
            auto& r = static_cast<CAR&>(b);
            for (int& v : r.m_nLevel)
                l.Add(v);
            l.Add(r.m_nRate);
            l.Add(r.m_fRatio);
            l.Add(r.m_nOffset);
            l.Add(r.m_nCurValue);
            break;
        }
        default:
            break;
    }
    return l;
}

} // namespace

void CStoredFieldKeeper::Begin() {
    m_kept.clear();
    m_at.clear();
    m_swapped.clear();
    m_bWatching = true;
}

CStoredFieldKeeper::Kept* CStoredFieldKeeper::Find(const CItemBase* p) {
    const auto it = m_at.find(p);
    return it == m_at.end() ? nullptr : &m_kept[it->second];
}

void CStoredFieldKeeper::NoteBefore(CItemBase* p) {
    if (p == nullptr)
        return;
    const FieldList fields = RunFieldsOf(*p);
    if (fields.n == 0)
        return;
    Kept* k = Find(p);
    // A block first written (or a block made in the place of one of another kind): what it holds is stored.
    if (k == nullptr || k->type != p->m_nType) {
        if (k == nullptr) {
            m_at.emplace(p, m_kept.size());
            k = &m_kept.emplace_back();
        }
        k->block = p;
        k->type = p->m_nType;
        k->count = fields.n;
        for (int i = 0; i < fields.n; ++i) {
            k->last[i] = k->stored[i] = fields.f[i].Read();
            k->confirmed[i] = false;
        }
        return;
    }
    // A field the run did not leave as it is now, or one the user confirmed, was edited: the edit is what the
    // project holds.
    for (int i = 0; i < k->count; ++i) {
        if (!fields.f[i].bRunOnly && (k->confirmed[i] || !fields.f[i].Holds(k->last[i])))
            k->stored[i] = fields.f[i].Read();
        k->confirmed[i] = false;
    }
}

void CStoredFieldKeeper::Confirmed(const CItemBase* p, const void* pField) {
    if (!m_bWatching || p == nullptr || pField == nullptr)
        return;
    Kept* k = Find(p);
    if (k == nullptr || k->type != p->m_nType)
        return;
    const FieldList fields = RunFieldsOf(*k->block);
    for (int i = 0; i < k->count; ++i)
        if (fields.f[i].at == pField && !fields.f[i].bRunOnly)
            k->confirmed[i] = true;
}

void CStoredFieldKeeper::NoteAfter(CItemBase* p) {
    if (p == nullptr)
        return;
    Kept* k = Find(p);
    if (k == nullptr || k->type != p->m_nType)
        return;
    const FieldList fields = RunFieldsOf(*p);
    for (int i = 0; i < k->count; ++i)
        k->last[i] = fields.f[i].Read();
}

std::vector<std::pair<size_t, int>>
CStoredFieldKeeper::FieldsHoldingRunValues(const BlockList& blocks) const {
    std::vector<std::pair<size_t, int>> out;
    if (m_kept.empty())
        return out;
    // Only blocks still in the program: a block deleted while the run was on is gone.
    std::unordered_set<const CItemBase*> present;
    for (const CItemBase* p : blocks.m_blocks)
        if (p != nullptr)
            present.insert(p);
    for (size_t n = 0; n < m_kept.size(); ++n) {
        const Kept& k = m_kept[n];
        if (present.count(k.block) == 0 || k.block->m_nType != k.type)
            continue;
        const FieldList fields = RunFieldsOf(*k.block);
        // A field edited or confirmed after the run's last write of it holds its stored value already.
        for (int i = 0; i < k.count; ++i)
            if (fields.f[i].bRunOnly || (!k.confirmed[i] && fields.f[i].Holds(k.last[i])))
                out.emplace_back(n, i);
    }
    return out;
}

void CStoredFieldKeeper::PutBack(const BlockList& blocks) {
    RunValuesBack();
    for (const auto& [n, i] : FieldsHoldingRunValues(blocks)) {
        const Kept& k = m_kept[n];
        RunFieldsOf(*k.block).f[i].Write(k.stored[i]);
    }
    m_kept.clear();
    m_at.clear();
    m_bWatching = false;
}

void CStoredFieldKeeper::StoredInPlace(bool bInPlace, const BlockList& blocks) {
    RunValuesBack();
    if (!bInPlace)
        return;
    for (const auto& [n, i] : FieldsHoldingRunValues(blocks)) {
        const Kept& k = m_kept[n];
        const StoredField f = RunFieldsOf(*k.block).f[i];
        m_swapped.push_back({n, i, f.Read()});
        f.Write(k.stored[i]);
    }
}

void CStoredFieldKeeper::RunValuesBack() {
    for (const Swapped& s : m_swapped)
        RunFieldsOf(*m_kept[s.kept].block).f[s.field].Write(s.run);
    m_swapped.clear();
}

} // namespace fbd
