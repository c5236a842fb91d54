// The block fields a run writes although the project file stores them. A run (the simulation on the PC, or
// the monitor of a relay) shows its values in the blocks' own fields, so the sheet, the Key Pad and the
// parameter list show them as they show any value: a parameter fed by a link takes its source's value (timer
// presets, the counter's preset and levels, the comparator's reference, the arithmetic operands, the data
// register's input value, the AQ value, the PID, multiplexer and ramp values, the clock switch settings an
// older relay reports), the current values follow the run (data register, arithmetic, PID, multiplexer,
// ramp) and the end of a run clears them; the PWM's stage follows its stage inputs, and the pulse output counts
// its pulses in it. None of that is an edit of the project.
//
// The keeper remembers each such field's stored value the first time a run is about to write the block, and
// puts the stored values back when the run ends, so a run changes nothing a save writes. What the user edits
// while a run is on (a property dialog, the Key Pad, an HMI line) is told apart from the run's own writes:
// the run says when it writes a block (BeforeRunWrites, AfterRunWrites), so a field that no longer holds what
// the run last left in it was edited, and the edited value is its stored value from then on. A value the
// user confirms as the run shows it (OK on the Key Pad without changing a digit, which also removes the link
// that fed it) changes nothing the keeper could see: the commit says so (Confirmed).
#pragma once

#include "fbd/view/simulator/StoredField.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace fbd {

class BlockList;
class CItemBase;

class CStoredFieldKeeper {
public:
    // A run begins: nothing is kept yet, and the run's writes are watched until PutBack.
    void Begin();
    // The run is about to write fields of the block that the project stores: the first time, their values are
    // kept as the stored ones; later, a field the user edited since the run's last write keeps the edit.
    void BeforeRunWrites(CItemBase* p) {
        if (m_bWatching)
            NoteBefore(p);
    }
    // The run has written them: what they hold now is the run's.
    void AfterRunWrites(CItemBase* p) {
        if (m_bWatching)
            NoteAfter(p);
    }
    // Writes the run makes outside its own steps (the panel's HMI commit, which gives the parameters fed by
    // links their sources' values, the run's values while it is on): watched as the run's own writes.
    template <class Write> void RunWrites(CItemBase* p, Write&& write) {
        BeforeRunWrites(p);
        write();
        AfterRunWrites(p);
    }
    // The user confirmed the value of one of the block's fields (pField, the member itself): what it holds
    // is its stored value from now on, the same value as the run's last write or not. A field the run has not
    // written yet holds its stored value anyway.
    void Confirmed(const CItemBase* p, const void* pField);
    // The run is over: every kept field of a block still in the list takes its stored value back, unless the
    // user edited it after the run's last write of it. Then nothing is kept or watched.
    void PutBack(const BlockList& blocks);
    // For the time of a save while the run is on (bInPlace, then not): the kept fields of the blocks in the
    // list hold their stored values, then the run's again, so the file gets the project's values.
    void StoredInPlace(bool bInPlace, const BlockList& blocks);

    bool IsWatching() const { return m_bWatching; }

    // Most fields one kind has that a run writes (the clock switch's settings).
    static constexpr int kMaxFields = 12;

private:
    struct Kept {
        CItemBase* block = nullptr;
        int type = 0;
        int count = 0;
        StoredValue stored[kMaxFields];
        StoredValue last[kMaxFields];    // what the run left in each field
        bool confirmed[kMaxFields] = {}; // the user confirmed the field since the run's last write of it
    };
    Kept* Find(const CItemBase* p);
    // The kept fields (entry, field) of blocks still in the list that hold what the run last left in them.
    std::vector<std::pair<size_t, int>> FieldsHoldingRunValues(const BlockList& blocks) const;
    void NoteBefore(CItemBase* p);
    void NoteAfter(CItemBase* p);
    void RunValuesBack();

    bool m_bWatching = false;
    std::vector<Kept> m_kept;
    std::unordered_map<const CItemBase*, size_t> m_at;
    // The run's values of the fields StoredInPlace set, by entry and field.
    struct Swapped {
        size_t kept = 0;
        int field = 0;
        StoredValue run;
    };
    std::vector<Swapped> m_swapped;
};

} // namespace fbd
