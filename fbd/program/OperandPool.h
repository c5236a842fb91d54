// The operand pool of a document: for each of the 27 operand kinds of the current model, which operand
// numbers the diagram uses, how many are still free and, for the named kinds, the operand names ("I01",
// "HS-I02"). The pool is built from the counts of one model record and replaced, never resized. Every access
// by position or number is checked against the group's size, so a number that came from a file or a relay
// never indexes past a group.
#pragma once

#include "fbd/program/ModelTypeRec.h"
#include "fbd/blocks/BlockKinds.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <optional>
#include <vector>

namespace fbd {

class CItemBase;
class BlockList;

// OperandKind, the pool's groups, is declared with the block kinds.

// The 26 counts a pool is built from, in the constructor's order: inputs, analog inputs, temperature inputs,
// analog outputs, data registers, outputs, expansion inputs, expansion outputs, HMI screens, high-speed
// inputs, data links, markers, N markers, PWM, shift, timers, counters, clock switches, analog comparators, Z
// operands, add/subtract, multiply/divide, PID, multiplexers, analog ramps, MODBUS.
using OperandCounts = std::array<int, 26>;
OperandCounts OperandCountsOf(const CModelTypeRec& rec);

// Name prefix of a kind; nullptr for the kinds that keep no names.
const char* OperandPrefix(OperandKind kind);
// The kind whose operands blocks of a type code occupy (Timer for 20 ...), or none.
std::optional<OperandKind> OperandKindOfType(int nType);

struct OperandGroup {
    std::vector<BYTE> m_used;     // one flag per operand: 0 free, 1 used
    std::vector<CString> m_names; // named kinds: one name per operand; empty for the others
    int m_nFree = 0;              // not clamped: negative when a diagram needs more than the model offers
};

class COperandPool {
public:
    explicit COperandPool(const OperandCounts& counts);
    explicit COperandPool(const CModelTypeRec& rec) : COperandPool(OperandCountsOf(rec)) {}
    COperandPool(const COperandPool&) = default;
    COperandPool& operator=(const COperandPool&) = default;
    virtual ~COperandPool() = default;

    OperandGroup& Group(OperandKind kind) { return m_groups[(int)kind]; }
    const OperandGroup& Group(OperandKind kind) const { return m_groups[(int)kind]; }
    int Count(OperandKind kind) const { return (int)Group(kind).m_used.size(); }
    int FreeCount(OperandKind kind) const { return Group(kind).m_nFree; }
    bool IsUsed(OperandKind kind, int nPos) const;
    CString Name(OperandKind kind, int nPos) const;

    // Position of operand number n (1-based): n - 1, except the inputs 9 and 10 of a model with exactly 8
    // inputs and analog inputs, which sit at positions 6 and 7 (where 7 and 8 sit too). -1 when the number
    // has no position.
    int PositionOfNumber(OperandKind kind, int nNumber) const;
    // Position of a name, -1 when the group holds no such name.
    int PositionOfName(OperandKind kind, const CString& strName) const;

    // Position of the lowest operand whose flag is clear, or -1 (the free count is not consulted).
    int LowestFreePosition(OperandKind kind) const;
    // Takes the lowest free operand while the free count is above 0: flag set, free count lowered. Returns
    // its position, or -1.
    int Take(OperandKind kind);
    // Gives the operand of that name back: flag cleared, free count raised. False when no position has it.
    bool FreeName(OperandKind kind, const CString& strName);
    // A block of the kind occupies operand number n: the free count drops by one and, when the number has a
    // position, its flag is set (and its name becomes pszName, for the named kinds, when one is given).
    // Returns whether the number had a position.
    bool MarkNumber(OperandKind kind, int nNumber, const char* pszName = nullptr);
    // Every operand free again, for the counts the pool was built from.
    void Reset();

    // Pool of the model with newCounts carrying the used flags of present (built for oldCounts) over, with
    // free counts new - old + present's free count (the comparators 0 when the new model has none).
    static COperandPool Rebuilt(const COperandPool& present, const OperandCounts& oldCounts,
                                const OperandCounts& newCounts);

    // Whether the inputs of this pool follow the 8-input exception.
    bool HasInputException() const { return m_bInputException; }

private:
    OperandGroup m_groups[kOperandKinds];
    bool m_bInputException = false;
};

// The operand number a block's symbol names: its last two characters as hex ("I0A" gives 10).
int SymbolOperandNumber(const CString& strSymbol);

// How the diagram's blocks occupy the pool, in the two passes of the project reader: first the function
// blocks by their own numbers (a timer in mode 6 takes two), then the operand blocks by the number their
// symbol ends in, with the symbol as the operand's name. The MODBUS block holds its number too, as the
// undo recount and the placing count it; the truth table, the gates and the split items occupy nothing. Returns the number of counters in mode 6 or 7.
void MarkBlockNumbers(COperandPool& pool, const CItemBase& block);
void MarkBlockSymbol(COperandPool& pool, const CItemBase& block);
int MarkDiagramOperands(COperandPool& pool, const BlockList& blocks);
// Counters in the high-speed modes 6 and 7.
bool IsHighModeCounter(const CItemBase& block);

} // namespace fbd
