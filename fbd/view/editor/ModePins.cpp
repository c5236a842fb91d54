// The ordered pin and link edits of mode changes, on the sheet editor's pin edit operations. A link that is
// re-created joins the same two pins as before, found again by their pin ids (a renumbered pin keeps its id).
#include "fbd/view/editor/ModePins.h"

#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/view/editor/SheetEditor.h"

namespace fbd {

namespace {

// Pin numbers are held as decimal text in the pin table, so pin 2 is looked up as "2".
CString ModeNum(int n) {
    CString s;
    s.Format("%d", n);
    return s;
}

// The operations one sequence is written in, on one block.
class PinEdits {
public:
    // Binds one block to the editor's pin operations, so each sequence below reads as a list of
    // pin numbers; it holds references only and owns neither object.
    PinEdits(CSheetEditor& e, CItemBase* b) : m_e(e), m_b(b) {}

    void Unlink(int p, int k) { m_e.UnlinkPin(m_b, p, k); }
    // The link at input p goes to be made again (Recreate): a cut wire it comes over stays.
    void Detach(int p) { m_e.UnlinkPin(m_b, p, 0, 1); }
    // Reads the link count of pin p (the lookup with last argument 1) once, then unlinks that many
    // times, since each unlink lowers the count. A pin that is not found gives no unlinks.
    void UnlinkAll(int p) {
        const int i = m_e.FindPinIndex(m_b->m_strSymbol, ModeNum(p), 1);
        const int n = i >= 0 ? m_e.PinAt(i).m_nLinkCount : 0;
        for (int j = 0; j < n; ++j)
            Unlink(p, 1);
    }
    // Add and Remove are the same editor call, with flag 1 or 0.
    void Add(int p, int k) { m_e.AddRemovePin(m_b, p, 1, k); }
    void Remove(int p, int k) { m_e.AddRemovePin(m_b, p, 0, k); }
    void Renumber(int a, int b) { m_e.RenumberPin(m_b, a, b); }
    void Clear(int p, int k) { m_e.RemovePinLink(m_b, p, k); }

    // The first link at input p (FindPinLink): the ids of its source and destination pins, or source -1.
    // Ids, not table places: the unlinking in between may take pins out of the table.
    struct Found {
        int source = -1;
        int dest = -1;
    };
    Found Find(int p) const {
        Found f;
        int s = -1, d = -1;
        m_e.FindPinLink(m_b, p, 0, s, d);
        // Either pin missing leaves source at -1, which makes Recreate do nothing.
        if (s < 0 || d < 0)
            return f;
        f.source = m_e.PinAt(s).m_nPinId;
        f.dest = m_e.PinAt(d).m_nPinId;
        return f;
    }
    // The found link again, between the same source pin and the input of id destId.
    void Recreate(const Found& f, int destId) {
        // Ids are turned into table places only here, after the edits in between, and a missing id
        // or pin skips the link.
        if (f.source < 0 || destId < 0)
            return;
        const int s = m_e.FindPinIndexById(f.source);
        const int d = m_e.FindPinIndexById(destId);
        if (s < 0 || d < 0)
            return;
        m_e.UpdatePinsAndLinks(m_e.PinAt(s), m_e.PinAt(d), 1);
    }
    // The link at input p is taken down and made again between the same two pin ids; with no link
    // there, only the detach runs.
    void Relink(int p) {
        const Found f = Find(p);
        Detach(p);
        Recreate(f, f.dest);
    }
    void Move(int a, int b) {
        const Found f = Find(a);
        Detach(a);
        const int d = m_e.FindPinIndex(m_b->m_strSymbol, ModeNum(b), 0);
        Recreate(f, d >= 0 ? m_e.PinAt(d).m_nPinId : -1);
    }

private:
    CSheetEditor& m_e;
    CItemBase* m_b;
};

// Leaving mode 6: the second number goes back to the pool, the first stays taken.
void GiveBackSecondTimer(CTimer* t, COperandPool* pPool) {
    // Pool flags are indexed from 1, so timer number 3 is m_used[2], and a number outside 1..size
    // is ignored. The second number's flag is cleared and the free count raised only if it was
    // set. The first number's flag is set and the count lowered only if it was clear, so a
    // repeated call leaves the count unchanged.
    if (t == nullptr || pPool == nullptr)
        return;
    OperandGroup& g = pPool->Group(OperandKind::Timer);
    auto flag = [&](int n) -> BYTE* {
        return n >= 1 && n <= (int)g.m_used.size() ? &g.m_used[(size_t)n - 1] : nullptr;
    };
    if (BYTE* f2 = flag(t->m_nTimerNo2); f2 && *f2) {
        *f2 = 0;
        ++g.m_nFree;
        t->m_nTimerNo2 = -1;
    }
    if (BYTE* f1 = flag(t->m_nTimerNo); f1 && !*f1) {
        *f1 = 1;
        --g.m_nFree;
    }
}

} // namespace

// Groups timer modes by pin layout: mode 6 is group 2; modes 1, 2, 3 and 5 are group 1; every
// other mode, 0, 4 and 7 among them, is group 0. EditTimerPins gives the groups 4, 5 and 6 pins.
int TimerPinGroup(int nMode) {
    if (nMode == 6)
        return 2;
    if (nMode == 1 || nMode == 2 || nMode == 3 || nMode == 5)
        return 1;
    return 0;
}

void EditTimerPins(CSheetEditor& e, CItemBase* pTimer, int nOldMode, int nNewMode, COperandPool* pPool) {
    if (pTimer == nullptr)
        return;
    enum { A, B, C };
    const int from = TimerPinGroup(nOldMode), to = TimerPinGroup(nNewMode);
    static const int kCounts[3] = {4, 5, 6};
    // The pin count is set for the target group before any edit, even when both modes share a
    // group and no branch runs.
    pTimer->m_nPinCount = kCounts[to];
    PinEdits p(e, pTimer);
    // The link at input 2 is read before it is detached; pins are then added and the link is made
    // again to its old destination id.
    if (from == A && to == C) {
        const auto f = p.Find(2);
        p.Detach(2);
        p.Add(3, 0);
        p.Add(2, 1);
        p.Recreate(f, f.dest);
        p.Relink(1);
        p.Clear(1, 1);
        p.Clear(0, 1);
    } else if (from == B && to == C) {
        p.Unlink(2, 0);
        p.Add(2, 1);
        p.Clear(1, 1);
        p.Clear(0, 1);
    } else if (from == C && to == B) {
        p.Unlink(2, 0);
        p.UnlinkAll(2);
        p.Remove(2, 1);
        p.Clear(1, 1);
        p.Clear(0, 1);
        GiveBackSecondTimer(dynamic_cast<CTimer*>(pTimer), pPool);
    } else if (from == A && to == B) {
        const auto f = p.Find(2);
        p.Detach(2);
        p.Renumber(2, 3);
        p.Add(2, 0);
        p.Recreate(f, f.dest);
        p.Relink(1);
    } else if (from == C && to == A) {
        p.Remove(3, 0);
        p.Relink(2);
        p.Unlink(3, 0);
        p.Relink(1);
        p.UnlinkAll(2);
        p.Remove(2, 1);
        p.Clear(1, 1);
        p.Clear(0, 1);
        GiveBackSecondTimer(dynamic_cast<CTimer*>(pTimer), pPool);
    } else if (from == B && to == A) {
        p.Unlink(2, 0);
        p.Remove(2, 0);
        p.Renumber(3, 2);
        p.Relink(1);
    }
    // After any layout change, mode 7 drops the link at pin 2 and every link at pin 1.
    if (nNewMode == 7) {
        p.Unlink(2, 0);
        p.UnlinkAll(1);
    }
}

void EditCounterPins(CSheetEditor& e, CItemBase* pCounter, int nOldMode, int nNewMode) {
    if (pCounter == nullptr)
        return;
    PinEdits p(e, pCounter);
    // Only crossing mode 7 changes the layout: 7 pins in mode 7 and 6 otherwise. On leaving mode 7
    // the link found at input 3 is made again at input 4, and on entering it the link at input 4
    // goes to input 3.
    if (nOldMode == 7 && nNewMode != 7) {
        pCounter->m_nPinCount = 6;
        const auto f = p.Find(3);
        p.Unlink(4, 0);
        p.Detach(3);
        p.Unlink(5, 0);
        p.Remove(5, 0);
        const int d = e.FindPinIndex(pCounter->m_strSymbol, "4", 0);
        p.Recreate(f, d >= 0 ? e.PinAt(d).m_nPinId : -1);
        p.Relink(1);
        p.Relink(2);
    } else if (nOldMode != 7 && nNewMode == 7) {
        pCounter->m_nPinCount = 7;
        const auto f = p.Find(4);
        p.Detach(4);
        p.Unlink(3, 0);
        p.Add(5, 0);
        const int d = e.FindPinIndex(pCounter->m_strSymbol, "3", 0);
        p.Recreate(f, d >= 0 ? e.PinAt(d).m_nPinId : -1);
        p.Relink(1);
        p.Relink(2);
    }
    // Mode 8 drops the link at pin 4 and every link at pin 1.
    if (nNewMode == 8) {
        p.Unlink(4, 0);
        p.UnlinkAll(1);
    }
}

void EditComparatorPins(CSheetEditor& e, CItemBase* pComparator, int nOldMode, int nNewMode) {
    if (pComparator == nullptr)
        return;
    // Modes 0, 1, 2 and 5 use five pins and the rest use four; only a change between the two sets
    // edits pins.
    auto four = [](int m) { return m == 0 || m == 1 || m == 2 || m == 5; };
    PinEdits p(e, pComparator);
    if (four(nOldMode) && !four(nNewMode)) {
        pComparator->m_nPinCount = 4;
        p.Unlink(3, 0);
        const auto f = p.Find(2);
        p.Detach(2);
        p.Remove(3, 0);
        // Pin 4 becomes 3 after old pin 3 is removed. The other way, pin 3 becomes 4 before a new
        // pin 3 is added, so the numbers never collide.
        p.Renumber(4, 3);
        p.Recreate(f, f.dest);
        p.Relink(1);
    } else if (!four(nOldMode) && four(nNewMode)) {
        pComparator->m_nPinCount = 5;
        const auto f = p.Find(2);
        p.Detach(2);
        p.Renumber(3, 4);
        p.Add(3, 0);
        p.Recreate(f, f.dest);
        p.Relink(1);
    }
    // Mode 5 drops the links at pins 2 to 4.
    if (nNewMode == 5) {
        p.Unlink(2, 0);
        p.Unlink(3, 0);
        p.Unlink(4, 0);
    }
}

void EditRampPins(CSheetEditor& e, CItemBase* pRamp, int nOldMode, int nNewMode) {
    if (pRamp == nullptr)
        return;
    PinEdits p(e, pRamp);
    // Only a change between modes 1 and 2 edits pins: mode 2 has 11 pins and loses pin 10, mode 1
    // has 12 and gains it. Each remaining input link is then made again.
    if (nOldMode == 1 && nNewMode == 2) {
        pRamp->m_nPinCount = 11;
        p.Unlink(10, 0);
        p.Remove(10, 0);
        for (int n = 0; n <= 9; ++n)
            p.Relink(n);
    } else if (nOldMode == 2 && nNewMode == 1) {
        pRamp->m_nPinCount = 12;
        p.Add(10, 0);
        for (int n = 0; n <= 10; ++n)
            p.Relink(n);
    }
}

void EditPwmPins(CSheetEditor& e, CItemBase* pPwm, int nOldType, int nNewType) {
    // Equal types change nothing. Type 2 keeps one pin and type 1 four; any other new type leaves
    // the pins as they are.
    if (pPwm == nullptr || nOldType == nNewType)
        return;
    PinEdits p(e, pPwm);
    if (nNewType == 2) {
        pPwm->m_nPinCount = 1;
        // Pins 2 to 4 are all unlinked before any of them is removed.
        for (int n : {2, 3, 4})
            p.Unlink(n, 0);
        for (int n : {2, 3, 4})
            p.Remove(n, 0);
    } else if (nNewType == 1) {
        pPwm->m_nPinCount = 4;
        for (int n : {2, 3, 4})
            p.Add(n, 0);
    }
}

} // namespace fbd
