// The simulation of an FBD program on the PC, without a window. One scan evaluates the blocks of the scan
// list along their links, each block at most once; the timer tick advances the running timers. The engine
// works on the program it is given and keeps only the run-time tables a program does not carry (the 64 switch
// states of the data links, the blocks held for one scan, the shift position) and the names of the program
// resolved to positions (blocks by symbol, pins by block, each link's and pin's source block), made when a run
// starts and again when the program's tables have changed, so a scan costs the same time for every block. The
// run-time values a scan works on (values, previous values, evaluation marks, pin values) are copied into short
// arrays of its own and written back to the blocks', pins' and links' records where they changed.
#pragma once

#include "fbd/program/ProgramData.h"
#include "fbd/view/simulator/StoredFieldKeeper.h"

#include "platform/core/String.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fbd {

inline constexpr int kSwitchSlots = 64;
// The deepest the evaluation follows a chain of links within one scan: the most blocks a project file may hold,
// so every program a file can carry is evaluated whole. A longer chain (built in memory only) reads the value
// of the last scan beyond that depth, as a closed path does, instead of running out of stack.
inline constexpr int kMaxEvalDepth = 4096;

class CSimEngine {
public:
    explicit CSimEngine(CFbdProgram& program) : m_prog(program) {}

    // Prepares a run: live marks on, the scan list built, edge inputs preset so an input already on is no
    // edge.
    void Start();
    // Ends a run: live marks off and every run-time value cleared, except retained counter counts and the
    // data registers 201-240.
    void Stop();
    // A run on the view (the simulator's seat calls these around Start and Stop): the fields of the blocks
    // that the project file stores and the run writes (linked parameters, current values) are kept from the
    // run's first write of them, and put back after Stop, so a simulation changes nothing a save writes; what
    // the user edits meanwhile stays (CStoredFieldKeeper). Registers 201-240 keep their value from one run to
    // the next, as Stop keeps it, though their blocks' stored values are put back: the next run starts there.
    // The data-register table a Write sends (registers 208-227) is the project's too: a data register whose
    // data input is linked writes register 224 while the run is on, and the table is put back after it.
    void KeepStoredValues();
    void PutBackStoredValues();
    // For the time of a save while the run is on: the fields hold the project's values, then the run's again.
    void StoredValuesInPlace(bool bInPlace);
    // The user confirmed the value of a block's field while the run is on (a Key Pad or HMI commit): it is
    // the project's from now on, also when it is the value the run showed there.
    void StoredValueConfirmed(const CItemBase* p, const void* pField) { m_keeper.Confirmed(p, pField); }
    // The owner writes the run's values into a block's fields outside a scan (the panel's HMI commit gives
    // the parameters fed by links their sources' values): while the run is on they are the run's writes,
    // which PutBackStoredValues takes back like the scan's.
    template <class Write> void RunWrites(CItemBase* p, Write&& write) { m_keeper.RunWrites(p, write); }
    // One scan: pin values become the previous ones, the shift steps and data links act, the scan list is
    // evaluated and the links take their sources' values.
    void Scan();
    // A timed stimulus fires: the input it names is switched (nModelCode: the document's model code, which
    // decides which of inputs I07-I0C also drive an analog input). The analog channel (0-3, Ai01-Ai04) it
    // switched to 9.8 or 4.99 V, which the simulated analog panel then follows; -1 when it switched none.
    int ApplyStimulus(int k, int nModelCode);
    // The stimuli whose trigger the last scan saw: the owner arms each one's delay.
    std::vector<int> m_firedStimuli;

    // The timer-block clock (every 400 ms): running timers count 4 tenths of a second on.
    void TimerTick();
    // The sampling-window clock of frequency counters (every 500 ms).
    void CounterTick();
    // The PWM clocks (every 400 ms each).
    void PwmTickA() {
        if (m_bPwmClockA)
            m_fSimClockA += 0.4f;
    }
    void PwmTickB() {
        if (m_bPwmClockB)
            m_fSimClockB += 0.4f;
    }

    // The names resolved once more at the next use (the owner changed the program in a way the tables'
    // change counts do not show, such as a block's symbol alone, or wrote a link's value while a run is on).
    void InvalidateIndex() { m_index.valid = false; }

    // Block evaluation.
    float EvalBlockValue(const CString& symbol);
    float GetBlockValueByName(const CString& symbol);
    int FindBlockIndex(const CString& symbol) const;
    CItemBase* FindBlock(const CString& symbol) const;

    // The clock the clock switches read: the PC clock (the platform clock) unless the owner gives another,
    // such as the relay's clock while linked.
    struct ClockReading {
        int weekday = 0; // 0 Sunday
        int hour = 0, minute = 0, second = 0;
        int year2 = 0; // two-digit year
        int month = 1, day = 1;
    };
    static ClockReading PcClock();
    // The relay's clock as last read from or set on the relay, while a link is open (else null): the clock
    // switches of modes 1 to 3 read it instead of the PC's.
    const ClockReading* m_pRelayClock = nullptr;
    // The clock a clock switch of the mode reads.
    ClockReading RtcClock(int nMode) const;

    // Source values of parameter pins: whether the input pin of the block has a source, and the number that
    // source delivers in the units of the parameter (analog values in hundredths, times in the source timer's
    // display units, counts as they are). nWidth (4 or 6) is the number of decimal digits of the parameter.
    BOOL IsPinLinked(const CString& symbol, int nPin);
    // False only when the pin exists and nothing is linked (P01 and P02 excepted); *pValue is written only
    // when a value was found.
    bool GetInputSourceValue(const CString& symbol, int nPin, int nWidth, int* pValue);
    // The same value, or -1 when none was found.
    int GetSourceValue(const CString& symbol, int nPin, int nWidth);

    // Helpers acting on blocks by name.
    int FindDrValue(int nNumber) const;
    void UpdateSplitBlockPairs();
    void UpdateLinkBlocks();
    void CopyLinkRangeOut(int nSlot, int nKind, int nFirst, int nCount);
    void ApplyLinkRange(int nSlot, int nKind, int nFirst, int nCount);
    void ShiftStep();
    void ClampBlockRuntimeValues(const CString& symbol);

    // Minutes (time base 3, whole minutes) or seconds (other bases) of a count in tenths of a second.
    static float TimeBaseValue(int nCount, int nTimeBase);

    bool IsHeld(const CItemBase* p) const { return m_held.count(p) != 0; }

    int m_bRunning = 0;
    int m_bFirstScan = 0;
    int m_bMonitoring = 0;
    int m_nShiftPos = 0;
    int m_switchStates[kSwitchSlots] = {};
    // The switch states the data links use: the view's switch panel table when the owner gives one (64
    // ints), else m_switchStates.
    int* m_pSwitchStates = nullptr;
    int* SwitchStates() { return m_pSwitchStates ? m_pSwitchStates : m_switchStates; }
    std::deque<int> m_scanList;
    // Bumped by a counter in frequency mode: 1 its sampling clock should run, 0 it should stop.
    int m_bCounterClock = 0;
    // Seconds since the start of the current period of PWM 1 (A, also the pulse output) and PWM 2 (B); the
    // PWM clock ticks add 0.4 while the matching flag is set.
    float m_fSimClockA = 0, m_fSimClockB = 0;
    int m_bPwmClockA = 0, m_bPwmClockB = 0;
    // ON half-periods the pulse output emitted since its enable rose.
    int m_nPulseCount = 0;
    // The analog outputs' values as converter counts.
    int m_aqCounts[kValueTableSize] = {};

private:
    // The project's settings the run goes by, read in the program at each use, so a setting changed while the
    // run is on (an analog output's mode in its dialog) counts from the next scan. The analog output n's mode
    // (AQ n at entry n - 1; 1 and 3 are current outputs, limited to 500), 0 for a number without an entry.
    int AqMode(int n) const { return n >= 1 && n <= kAqOperands ? m_prog.m_aqModes[n - 1] : 0; }
    // The value range of the data registers: 0 unsigned, 1 signed, other values unlimited.
    int SignedValues() const { return m_prog.m_bSignedValues; }
    // System setting 3 (the station settings' "keep counters" box): counters in modes 2, 3 and 5 keep their
    // count over a stop and start.
    bool RetentiveCounters() const { return m_prog.m_sysSettings[3] == 1; }

    // An input pin's value as read, its value of the last scan and its place among the index's pins (-1 for
    // no pin).
    struct PinVal {
        int at = -1;
        int value = 0;
        int prev = 0; // the value of the last scan (prevDefault when not linked)
        bool linked = false;
        bool Exists() const { return at >= 0; }
        int Prev() const { return prev; }
    };
    // The program's names resolved to positions. Symbols get ids: every distinct symbol of the blocks and
    // the pins. Pins are listed by symbol in table order, so the first pin found for a symbol and number is
    // the first the table holds, as a search by name finds it; a symbol held by two blocks (a damaged file)
    // names the first of them, as a search by name does.
    //
    // What a scan reads and writes for every block is kept in two short arrays, so a scan of a large program
    // touches little memory: one entry a block (`run`) and one entry a pin (`slots`), the pins of a symbol side
    // by side in the order its search finds them, each with its source block and its values. Both arrays
    // stay in step with the records: the engine writes a record where, and only where, its value changes.
    struct NameIndex {
        bool valid = false;
        // What the index was made from: the block pointers in order, the pin table's change count and size,
        // the number of links.
        std::vector<CItemBase*> blocks;
        std::uint64_t pinChanges = 0;
        size_t pinCount = 0;
        size_t linkCount = 0;
        std::unordered_map<std::string, int> symbolIds;
        std::vector<int> firstBlock;     // by symbol: the first block holding it, -1 for a pin's symbol only
        std::vector<char> pwmSymbol;     // by symbol: "P01" or "P02"
        std::vector<int> symbolPinStart; // by symbol: its pins are slots[start[s] .. start[s + 1])
        // A pin as the scan uses it, 16 bytes. Only the engine writes pin values while the index is current
        // (any other access to the pin table moves its change count and the index is made again), so the
        // values here always equal the record's: a record is written exactly when its value changes.
        struct PinSlot {
            enum : unsigned char { kInput = 1, kConnected = 2, kNamesSource = 4 };
            int source = -1;           // the first block its connection names, -1
            int value = 0, prev = 0;   // the record's m_nValue and m_nPrevValue
            std::int16_t number = -1;  // its number, -1 when its text is not a small number as written
            unsigned char flags = 0;   // input pin, m_bConnected nonzero, a connection text
            signed char sourceOutput = 0; // the number of the source output its id names, 0 .. 3 (3: above 2)
            bool Is(unsigned char f) const { return (flags & f) != 0; }
        };
        std::vector<PinSlot> slots;   // pins grouped by symbol, each group in table order
        std::vector<PinRecord*> pins; // by slot: the pin's record
        // By block: its record and kind, its symbol's id (-1 for an empty entry), the run-time values a scan
        // works on (value, previous value, evaluation marks) and what its record held when they were read in
        // (the records are written back only where a value changed). A scan reads every block's record in at
        // its start (so a value switched from outside is never missed) and writes back at its end; the entry
        // points outside a scan that touch values do the same around their work.
        struct BlockRun {
            CItemBase* p = nullptr;
            int symbol = -1;
            int type = 0; // a block keeps its kind
            int value = 0, prev = 0;
            int recValue = 0, recPrev = 0;
            unsigned char evaluated = 0, evaluating = 0, recEvaluated = 0, recEvaluating = 0;
            int firstSources = 0; // where its list in `firstSources` starts
        };
        std::vector<BlockRun> run;
        // By block, one list after the other: the blocks its evaluation reads first, before it changes anything
        // (its kind's `FirstReads`: a connected input's source, -1 for a connection naming no block), in the
        // order the evaluation reads them, each list ended by kListEnd. A last pin read only in some modes (a
        // timer's second input) follows kModeGate. Pins the evaluation reads only later (a counter's reset
        // after the count changed) are not listed: the evaluation itself evaluates their sources then.
        static constexpr int kListEnd = -2;
        static constexpr int kModeGate = -3;
        std::vector<int> firstSources;
        std::vector<int> nextSameSymbol; // by block: the next block with the same symbol, -1
        std::vector<int> splitPartner;   // by block: a split item's other half (symbol number - 1), -1
        // By link: the first block its source names (-1), whether it shows no value (analog, high-speed and
        // second-output sources) and the value its record holds, read when the index is made. While a run is
        // on only the engine writes the links' values, so a scan writes a link's record only where its value
        // changed; a writer from outside calls InvalidateIndex (undo, which replaces the tables, makes the
        // index again anyway).
        struct LinkRun {
            int source = -1;
            int value = 0;
            bool showsNone = false;
        };
        std::vector<LinkRun> links;
        // The blocks the passes of a scan other than the evaluation visit, by kind in table order, so those
        // passes read short tables instead of every block of the program.
        int firstShift = -1;           // the first shift block, -1
        std::vector<int> timers;       // timer blocks
        std::vector<int> counters;     // counter blocks
        std::vector<int> dataLinks;    // data link blocks
        struct StateBlock {
            int block = 0;
            int kind = 0; // 2 Q, 3 Y, 4 M, 5 N (the area kinds of the I/O state tables)
            int number = 0; // the symbol's hex tail
        };
        std::vector<StateBlock> states; // outputs and markers
        // The pins (slots) whose value the evaluation wrote since the scan last took the values as the
        // previous ones: only they can differ from their previous value. All pins are taken after the index
        // is made (and after Start and Stop, which write every pin).
        std::vector<int> writtenPins;
        bool takeAllPins = true;
    };
    // Writes the value read as the pin's value (when there is a pin) and notes the pin as written.
    void WritePin(const PinVal& v);
    // The block's run-time values read in from its record (a null block: nothing).
    void LoadBlock(size_t nBlock) const;
    // Every block read in; the changed values of the blocks written back to their records.
    void LoadRun() const;
    void StoreRun();
    // A pin's value set in its record and in the engine's copies alike.
    void SetPinValue(int nPin, int nValue);
    NameIndex::BlockRun& Run(int nBlock) const { return m_index.run[(size_t)nBlock]; }
    // The pins' values become their previous values.
    void TakePinValues();
    // The blocks' state the views read follows each scan: outputs and markers into the I/O state tables.
    void StoreStates();
    // The shift step and the data links of a scan, on the current index.
    void ShiftStepIndexed();
    void UpdateLinkBlocksIndexed();
    void ApplyLinkRangeIndexed(int nSlot, int nKind, int nFirst, int nCount);
    // Makes the index when there is none or the program's tables changed since it was made.
    void EnsureIndex() const;
    void BuildIndex() const;
    int SymbolId(const CString& symbol) const;
    // The first block with the symbol (-1); the index must be current.
    int BlockNamed(const CString& symbol) const;
    CItemBase* BlockAt(int nBlock) const { return nBlock < 0 ? nullptr : m_index.run[(size_t)nBlock].p; }
    // The slot of the symbol's first pin with the number (an input pin when bInputOnly), or -1.
    int PinOf(int nSymbol, int nPinNo, bool bInputOnly) const;
    int FirstInputPinOf(int nSymbol) const;
    // The value at an input pin: the source's value when linked, else nDefault (prev nPrevDefault).
    PinVal ReadPin(int nPin, int nDefault, int nPrevDefault);
    PinVal ReadPinNo(int nSymbol, int nPinNo, int nDefault, int nPrevDefault, bool bInputOnly);
    // A block's value as its consumers read it (markers and outputs unevaluated), and its evaluation.
    float ValueAt(int nBlock);
    float EvalAt(int nBlock);
    BOOL IsPinLinkedAt(int nSymbol, int nPin) const;
    bool InputSourceAt(int nSymbol, int nPin, int nWidth, int* pValue);
    int SourceAt(int nSymbol, int nPin, int nWidth);
    void UpdateBlockValue(int nIndex);
    // The blocks of the chain the evaluation is in, deepest last: each block and the place in its list of
    // first sources it has reached. The evaluation follows a chain of links on this stack instead of by
    // recursion (see EvalAt).
    struct EvalFrame {
        int block = 0;
        int next = 0;
    };
    std::vector<EvalFrame> m_evalStack;
    // The block's list of first sources appended to the index (see NameIndex::firstSources).
    void ListFirstSources(size_t nBlock) const;
    // A source read first, as ValueAt finds it: when it needs its evaluation now, it is begun (marked, its
    // parameters refreshed) and put on the evaluation stack.
    void BeginSource(int nBlock);
    // The next first source of the frame's block, or kListEnd when its sources are all done.
    int NextFirstSource(EvalFrame& frame) const;
    int Compute(int nBlock);
    int EvalLogic(CItemBase* p, int nBlock, int nType, int nSymbol);
    int EvalTimer(CItemBase* p, int nBlock, int nSymbol);
    int EvalCounter(CItemBase* p, int nBlock, int nSymbol);
    int EvalNumeric(CItemBase* p, int nBlock, int nType, int nSymbol);
    int EvalRtc(CItemBase* p, int nSymbol);
    int EvalPwm(CItemBase* p, int nSymbol);
    void SetOutputQ(int n, int nValue);
    void BuildScanList();
    bool BlockSourceValue(const CItemBase* src, int nOutput, int nWidth, int* pValue, bool bViaSplit);
    bool ChannelValue(int nKind, int nChannel, int nWidth, int* pValue) const;
    int* AreaEntry(int nKind, int n);

    CFbdProgram& m_prog;
    CStoredFieldKeeper m_keeper;
    // The value a register 201-240 had when the last run ended (its block's value at Stop), and the stored
    // value then put back: the next run starts from the former while the block still holds the latter.
    struct CarriedRegister {
        bool bHeld = false;
        int nValue = 0;
        int nStored = 0;
    };
    CarriedRegister m_carriedDr[kSpecialDrCount];
    // The data-register table as the run found it (registers kDrTableFirst on), while a run is on; with
    // m_bTableInPlace, the program holds it and this the run's values.
    int m_storedDrTable[kDrTableCount] = {};
    bool m_bTableKept = false;
    bool m_bTableInPlace = false;
    std::unordered_set<const CItemBase*> m_held;
    // A block a data link or the shift step sets for this scan: the evaluation takes its value as it is, and
    // a click, a key or a panel button leaves it alone (its forced mark) until the hold ends.
    void Hold(CItemBase* p);
    // The holds of the last scan end (at the next scan and when the run stops): the forced marks go too.
    void EndHolds();
    mutable NameIndex m_index;
    // How deep the evaluation is in a chain of links now.
    int m_nDepth = 0;
};

} // namespace fbd
