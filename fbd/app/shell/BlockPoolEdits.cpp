/*
 * Keeps the operand pool's used flags and free counts in step when a block's number or name
 * changes. NumberFlag maps a 1-based number to its flag, and SetFlag writes a flag and moves the
 * group's free count only when the flag really flips, so repeated clears or sets never skew the
 * count. ApplyBlockNumber and ApplyTimerNumbers give back old numbers before taking new ones,
 * which lets a block keep its own number. MoveOperandName works on name positions instead of
 * numbers.
 */
#include "fbd/app/shell/BlockPoolEdits.h"

#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Timer.h"

namespace fbd {

namespace {

// Number n maps to m_used[n-1]; for a group of 16 flags, n 16 gives m_used[15], while n 0, -1 or
// 17 gives null.
BYTE* NumberFlag(COperandPool& pool, OperandKind kind, int n) {
    OperandGroup& g = pool.Group(kind);
    return n >= 1 && n <= (int)g.m_used.size() ? &g.m_used[(size_t)n - 1] : nullptr;
}

// The free count moves only on a real flip: setting a flag already 1 changes nothing, while
// setting a flag that is 0 lowers m_nFree by one.
void SetFlag(OperandGroup& g, BYTE* pFlag, bool bUsed) {
    if (pFlag == nullptr || (*pFlag != 0) == bUsed)
        return;
    *pFlag = bUsed ? 1 : 0;
    g.m_nFree += bUsed ? -1 : 1;
}

} // namespace

bool IsNumberUsed(const COperandPool& pool, OperandKind kind, int n) {
    const OperandGroup& g = pool.Group(kind);
    return n >= 1 && n <= (int)g.m_used.size() && g.m_used[(size_t)n - 1] != 0;
}

void SetNumberUsed(COperandPool& pool, OperandKind kind, int n, bool bUsed) {
    SetFlag(pool.Group(kind), NumberFlag(pool, kind, n), bUsed);
}

// Clearing before setting means nNew equal to nOld ends with its flag set; with 32 numbers, nOld 5
// and nNew 40, flag 5 is cleared, set again and 5 returned.
int ApplyBlockNumber(COperandPool& pool, OperandKind kind, int nOld, int nNew) {
    SetNumberUsed(pool, kind, nOld, false);
    const int n = nNew >= 1 && nNew <= pool.Count(kind) ? nNew : nOld;
    SetNumberUsed(pool, kind, n, true);
    return n;
}

void ApplyTimerNumbers(COperandPool& pool, CTimer& timer, int nOldNumber, int nNew, int nOldMode,
                       int nOldSecond) {
    const OperandKind kind = OperandKind::Timer;
    const int nCount = pool.Count(kind);
    SetNumberUsed(pool, kind, nOldNumber, false);
    if (nOldMode == 6)
        SetNumberUsed(pool, kind, nOldSecond, false);
    // The old number and old second number are already free here, so choosing either of them again
    // passes this test.
    if (nNew >= 1 && nNew <= nCount && !IsNumberUsed(pool, kind, nNew))
        timer.m_nTimerNo = nNew;
    // Kept or new, the timer's number is marked used (a kept number is not left looking free).
    SetNumberUsed(pool, kind, timer.m_nTimerNo, true);
    if (timer.m_nMode != 6) {
        if (nOldMode == 6)
            timer.m_nTimerNo2 = -1;
        return;
    }
    // Same number and still in mode 6: the old second number, freed above, is taken back.
    if (timer.m_nTimerNo == nOldNumber && nOldMode == 6) {
        timer.m_nTimerNo2 = nOldSecond;
        SetNumberUsed(pool, kind, nOldSecond, true);
        return;
    }
    int second = -1;
    // With 16 timers and number 3, number 4 is tried first; with number 15, 16 fails the bound and
    // the scan from 1 decides.
    if (timer.m_nTimerNo + 1 < nCount && !IsNumberUsed(pool, kind, timer.m_nTimerNo + 1))
        second = timer.m_nTimerNo + 1;
    // When no number is free, second stays -1 and m_nTimerNo2 keeps whatever it held.
    for (int k = 1; second < 0 && k <= nCount; ++k)
        if (!IsNumberUsed(pool, kind, k))
            second = k;
    if (second > 0) {
        SetNumberUsed(pool, kind, second, true);
        timer.m_nTimerNo2 = second;
    }
}

bool MoveOperandName(COperandPool& pool, OperandKind kind, const CString& strOld, const CString& strNew) {
    // An empty new name or an unchanged name returns before any flag is touched.
    if (strNew.IsEmpty() || strNew == strOld)
        return false;
    const int nNewPos = pool.PositionOfName(kind, strNew);
    if (nNewPos < 0)
        return false;
    OperandGroup& g = pool.Group(kind);
    const int nOldPos = pool.PositionOfName(kind, strOld);
    // Only an old name the group holds is cleared, so an unknown old name leaves every other flag
    // alone.
    if (nOldPos >= 0)
        SetFlag(g, &g.m_used[(size_t)nOldPos], false);
    SetFlag(g, &g.m_used[(size_t)nNewPos], true);
    return true;
}

} // namespace fbd
