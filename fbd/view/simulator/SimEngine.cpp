/*
 * Runs a function block program scan by scan. Symbols and pins are first resolved into an index,
 * which is rebuilt whenever the block list, the pin table's change count or the pin or link counts
 * differ from what it was built from. Each scan copies every block record's run-time values into
 * the index, refreshes linked parameters into block fields, evaluates the scan list on demand
 * (each block pulling its sources first), then writes the values back and checks the stimulus
 * triggers. Pin values written in one scan become the previous values the next scan reads for
 * edges. Timer and counter ticks, PWM clocks, link ranges and the shift block run beside the scan;
 * Start resolves the program and Stop clears the run's state, with m_keeper saving the stored
 * fields that run-time writes overwrite.
 */
#include "fbd/view/simulator/SimEngine.h"

#include "fbd/blocks/AnalogBlocks.h"
#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/ArithBlocks.h"
#include "fbd/blocks/MxMu.h"
#include "fbd/blocks/Pid.h"
#include "fbd/blocks/Pwm.h"
#include "fbd/blocks/Rtc.h"

#include "platform/core/Time.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/blocks/SplitBlock.h"
#include "fbd/blocks/Timer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fbd {

namespace {

// The number in the last two characters of a symbol read as hexadecimal (M0A -> 10); -1 when they are not
// hex.
int HexTail(const CString& symbol) {
    const char* s = symbol;
    const size_t n = std::strlen(s);
    if (n < 2)
        return -1;
    int v = 0;
    // Only the two last characters count: "M12" gives 1 * 16 + 2 = 18, lower-case digits are read
    // too, and "I1" gives -1 because 'I' is no hex digit.
    for (size_t i = n - 2; i < n; ++i) {
        const char c = s[i];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

const char* AreaPrefix(int nKind) {
    // Kinds 0-5 are the same areas AreaEntry, BuildIndex's state blocks and the link blocks use;
    // any other kind gives the empty prefix, which ApplyLinkRangeIndexed takes as no area.
    static const char* const kPrefix[6] = {"I", "X", "Q", "Y", "M", "N"};
    return nKind >= 0 && nKind < 6 ? kPrefix[nKind] : "";
}

// The element's name: the prefix and its number in at least two upper-case hex digits. A number beyond two
// digits keeps all of them (Q101 names no block), so a damaged file's element number never lands on Q01.
CString ElementName(const char* prefix, int n) {
    char buf[16];
    // Two digits at least, upper case: 5 gives "Q05", 10 gives "Q0A", 0x101 gives "Q101"; a
    // negative number printed as unsigned gives eight digits, which still fits the buffer.
    std::snprintf(buf, sizeof buf, "%s%.2X", prefix, (unsigned)n);
    return CString(buf);
}

// Compares in the wide type and narrows only inside lo..hi, so an operand past the int range is
// cut first: Limit(40000, -32768, 32767) gives 32767.
int Limit(long long v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : (int)v);
}

// The channel a source symbol names by its last character (A2 -> 2); -1 when it is no digit.
int LastDigit(const CString& symbol) {
    const char* s = symbol;
    const size_t n = std::strlen(s);
    // Only the last character is read: "A12" gives 2 and "AI" gives -1.
    return n && s[n - 1] >= '0' && s[n - 1] <= '9' ? s[n - 1] - '0' : -1;
}

// The pass over every block's record at the start of a scan asks for the record this many places ahead, so its
// memory is on its way while the record before it is worked on: the records lie apart on the heap, where the
// processor's own prefetching does not find them.
constexpr size_t kPrefetchAhead = 8;

// Asks for the lines of a block's record from its run-time values up to nEnd bytes (the fields of the larger
// kinds the scan reads).
void PrefetchRecord(const CItemBase* p, size_t nEnd) {
    if (p == nullptr)
        return;
    const char* base = reinterpret_cast<const char*>(p);
    // Starts at the first run-time field and steps one 64-byte line at a time up to nEnd;
    // __builtin_prefetch's second argument 1 asks for the memory for writing, since the scan
    // writes these fields.
    for (const char* at = reinterpret_cast<const char*>(&p->m_nPrevValue); at < base + nEnd; at += 64)
        __builtin_prefetch(at, 1);
    // The last byte is asked for on its own, because the 64-byte steps can pass the end of the
    // range without touching its last line.
    __builtin_prefetch(base + nEnd - 1, 1);
}

int TruncToInt(float f) {
    // NaN compares unequal to itself and gives 0; values at or above 2147483520.0f and at or below
    // -2^31 are pinned to the int limits so the cast never leaves the int range; the rest are cut
    // towards zero (2.9 gives 2, -2.9 gives -2).
    if (!(f == f))
        return 0;
    if (f >= 2147483520.0f)
        return 2147483647;
    if (f <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(f);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Lookups

void CSimEngine::EnsureIndex() const {
    const NameIndex& x = m_index;
    const auto& blocks = m_prog.m_blockList.m_blocks;
    const PinQueue& pins = m_prog.m_pinTable.m_pins;
    // The index counts as current only when it is valid and the pin table's change count, the pin
    // and link counts and every block pointer, in order, equal the ones recorded by the last
    // BuildIndex.
    bool current = x.valid && x.pinChanges == pins.Changes() && x.pinCount == pins.size() &&
                   x.linkCount == m_prog.m_linkTable.m_links.size() && x.blocks.size() == blocks.size();
    if (current)
        current = std::equal(blocks.cbegin(), blocks.cend(), x.blocks.cbegin());
    if (!current)
        BuildIndex();
}

void CSimEngine::BuildIndex() const {
    NameIndex& x = m_index;
    const auto& blocks = m_prog.m_blockList.m_blocks;
    // Read through the const table: reading does not count as a change.
    const PinTable& table = m_prog.m_pinTable;
    const PinQueue& pins = table.m_pins;
    // Everything is rebuilt from nothing, so ids, chains and slot positions hold only for this
    // build.
    x = NameIndex{};
    auto idOf = [&x](const CString& symbol) {
        // Each distinct symbol text gets a dense id in the order it is first met, block symbols
        // before pin symbols; a new id starts with no block (-1) and is marked as a PWM symbol
        // when it is "P01" or "P02".
        const auto [it, added] = x.symbolIds.try_emplace(std::string(symbol), (int)x.firstBlock.size());
        if (added) {
            x.firstBlock.push_back(-1);
            x.pwmSymbol.push_back(symbol == "P01" || symbol == "P02");
        }
        return it->second;
    };
    x.blocks.assign(blocks.begin(), blocks.end());
    x.run.assign(blocks.size(), NameIndex::BlockRun{});
    x.nextSameSymbol.assign(blocks.size(), -1);
    x.splitPartner.assign(blocks.size(), -1);
    std::vector<int> lastBlock;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i])
            continue;
        const int id = idOf(blocks[i]->m_strSymbol);
        NameIndex::BlockRun& r = x.run[i];
        r.p = blocks[i];
        r.symbol = id;
        r.type = blocks[i]->m_nType;
        // Resized on every block because idOf may just have added an id.
        lastBlock.resize(x.firstBlock.size(), -1);
        // Chains the blocks sharing a symbol in list order: blocks 0 "B001", 1 "B002", 2 "B001"
        // give firstBlock[B001] = 0 and nextSameSymbol[0] = 2.
        if (x.firstBlock[(size_t)id] < 0)
            x.firstBlock[(size_t)id] = (int)i;
        else
            x.nextSameSymbol[(size_t)lastBlock[(size_t)id]] = (int)i;
        lastBlock[(size_t)id] = (int)i;
    }
    // Pin symbols are looked up after the blocks, so a symbol held only by pins gets an id whose
    // firstBlock stays -1.
    std::vector<int> pinSymbol(pins.size());
    for (size_t k = 0; k < pins.size(); ++k)
        pinSymbol[k] = idOf(pins[k].m_strBlockSymbol);
    // The pins grouped by symbol, each group in table order (a counting sort).
    x.symbolPinStart.assign(x.firstBlock.size() + 1, 0);
    for (int id : pinSymbol)
        ++x.symbolPinStart[(size_t)id + 1];
    for (size_t s = 1; s < x.symbolPinStart.size(); ++s)
        x.symbolPinStart[s] += x.symbolPinStart[s - 1];
    std::vector<int> slotOf(pins.size());
    std::vector<int> fill(x.symbolPinStart.begin(), x.symbolPinStart.end() - 1);
    for (size_t k = 0; k < pins.size(); ++k)
        slotOf[k] = fill[(size_t)pinSymbol[k]]++;
    x.slots.resize(pins.size());
    x.pins.resize(pins.size());
    for (size_t k = 0; k < pins.size(); ++k) {
        const PinRecord& pin = pins[k];
        NameIndex::PinSlot& slot = x.slots[(size_t)slotOf[k]];
        // The slot keeps the record's address so writes through the engine reach the pin table;
        // the const_cast is needed because the table is read through a const reference.
        x.pins[(size_t)slotOf[k]] = const_cast<PinRecord*>(&pin);
        // The number only where the text is the number as written ("1", not "01"): the pins asked for by
        // number are found exactly where their text matches. The numbers asked for are small; a larger one
        // is never asked for.
        const int n = std::atoi(pin.m_strPinNo);
        char text[16];
        std::snprintf(text, sizeof text, "%d", n);
        // "1" gives 1; "01" reads as 1 but prints back as "1", and "abc" reads as 0 but prints as
        // "0", so both get -1 and no PinOf lookup by number finds them.
        slot.number = (std::int16_t)(n >= 0 && n <= 32767 && pin.m_strPinNo == text ? n : -1);
        // kInput marks a pin of kind 0, kConnected the record's connected flag, kNamesSource a
        // non-empty connection text.
        slot.flags =
            (unsigned char)((pin.m_nPinKind == 0 ? NameIndex::PinSlot::kInput : 0) |
                            (pin.m_bConnected != 0 ? NameIndex::PinSlot::kConnected : 0) |
                            (pin.m_strConnection.GetLength() > 0 ? NameIndex::PinSlot::kNamesSource : 0));
        slot.value = pin.m_nValue;
        slot.prev = pin.m_nPrevValue;
        // BlockNamed works on the index being built: every block symbol already has its id here,
        // so this is the first block of that symbol in list order, or -1 when no block carries it.
        slot.source = BlockNamed(pin.m_strConnection);
    }
    // The source output's number: "0" is a block's bit output, "1" and "2" a timer's time values; the first
    // output pin of the source's symbol with the id the pin names. What is read of it tells 1 and 2 from the
    // rest (below 1: none, above 2: another), so it is kept as 0 .. 3.
    for (size_t k = 0; k < x.slots.size(); ++k) {
        NameIndex::PinSlot& slot = x.slots[k];
        if (slot.source < 0)
            continue;
        const int group = x.run[(size_t)slot.source].symbol;
        for (int g = x.symbolPinStart[(size_t)group]; g < x.symbolPinStart[(size_t)group + 1]; ++g) {
            const PinRecord& o = *x.pins[(size_t)g];
            // The first output pin (kind 1) of the source's symbol, in table order, whose id is
            // the id this pin names.
            if (o.m_nPinId == x.pins[k]->m_nSourceId && o.m_nPinKind == 1) {
                // Clamped into 0..3: "2" stays 2, "7" gives 3, "-1" or text atoi reads as 0 gives
                // 0; a slot with no matching output pin keeps the sourceOutput it was built with.
                slot.sourceOutput = (signed char)std::clamp(std::atoi(o.m_strPinNo), 0, 3);
                break;
            }
        }
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i] && IsType(blocks[i]->m_nType, BlockType::Split)) {
            char buf[16];
            // The partner is the block whose symbol is the decimal number one below: "12" looks up
            // "11"; a symbol atoi reads as 0 looks up "-1".
            std::snprintf(buf, sizeof buf, "%d", std::atoi(blocks[i]->m_strSymbol) - 1);
            x.splitPartner[i] = BlockNamed(CString(buf));
        }
    const auto& links = m_prog.m_linkTable.m_links;
    x.links.reserve(links.size());
    for (const LinkRecord& l : links)
        x.links.push_back({BlockNamed(l.m_strFrom), l.m_nValue, l.ShowsNoValue(table)});
    for (size_t i = 0; i < blocks.size(); ++i) {
        const CItemBase* p = blocks[i];
        if (!p)
            continue;
        int kind = -1;
        switch (static_cast<BlockType>(p->m_nType)) {
            case BlockType::Shift:
                // Only the first shift block in list order is kept; ShiftStepIndexed works on that
                // one alone.
                if (x.firstShift < 0)
                    x.firstShift = (int)i;
                break;
            case BlockType::Timer:
                x.timers.push_back((int)i);
                break;
            case BlockType::Counter:
                x.counters.push_back((int)i);
                break;
            case BlockType::DataLink:
                x.dataLinks.push_back((int)i);
                break;
            case BlockType::Output:
                // Kinds 2-5 are AreaEntry's Q, Y, M and N tables, so StoreStates can copy each
                // block's value straight into its area entry.
                kind = 2;
                break;
            case BlockType::YOutput:
                kind = 3;
                break;
            case BlockType::Marker:
                kind = 4;
                break;
            case BlockType::NMarker:
                kind = 5;
                break;
            default:
                break;
        }
        if (kind < 0)
            continue;
        NameIndex::StateBlock st;
        st.block = (int)i;
        st.kind = kind;
        // The element number comes from the symbol's hex tail: "M0A" gives 10 and, through
        // AreaEntry, io.M[9]; -1 names no entry and StoreStates skips it.
        st.number = HexTail(p->m_strSymbol);
        x.states.push_back(st);
    }
    // Every list holds at least its end mark; the reservation is a hint only, a longer list still
    // grows.
    x.firstSources.reserve(x.run.size() * 3 + 1);
    // Run in block order after all slots are filled, since each list is appended at the end of
    // firstSources and its block records where it starts.
    for (size_t i = 0; i < x.run.size(); ++i)
        ListFirstSources(i);
    x.pinChanges = pins.Changes();
    x.pinCount = pins.size();
    x.linkCount = links.size();
    // Set last, after the values EnsureIndex compares have been recorded.
    x.valid = true;
}

int CSimEngine::SymbolId(const CString& symbol) const {
    const auto it = m_index.symbolIds.find(std::string(symbol));
    // -1 for a symbol no block or pin carried when the index was built.
    return it == m_index.symbolIds.end() ? -1 : it->second;
}

int CSimEngine::BlockNamed(const CString& symbol) const {
    const int id = SymbolId(symbol);
    // The first block in list order with that symbol; -1 when the symbol is unknown or held only
    // by pins. Like SymbolId it trusts the index as it stands; the public lookups below call
    // EnsureIndex first.
    return id < 0 ? -1 : m_index.firstBlock[(size_t)id];
}

int CSimEngine::FindBlockIndex(const CString& symbol) const {
    EnsureIndex();
    return BlockNamed(symbol);
}

CItemBase* CSimEngine::FindBlock(const CString& symbol) const {
    EnsureIndex();
    return BlockAt(BlockNamed(symbol));
}

int CSimEngine::PinOf(int nSymbol, int nPinNo, bool bInputOnly) const {
    if (nSymbol < 0 || nPinNo < 0)
        return -1;
    const NameIndex& x = m_index;
    const NameIndex::PinSlot* g = x.slots.data();
    // Searches only the symbol's own range, in pin table order; pins whose text was not a plain
    // number carry -1 and never match, since nPinNo is at least 0 here.
    for (int k = x.symbolPinStart[(size_t)nSymbol]; k < x.symbolPinStart[(size_t)nSymbol + 1]; ++k)
        if (g[k].number == nPinNo && (!bInputOnly || g[k].Is(NameIndex::PinSlot::kInput)))
            return k;
    return -1;
}

int CSimEngine::FirstInputPinOf(int nSymbol) const {
    if (nSymbol < 0)
        return -1;
    const NameIndex& x = m_index;
    for (int k = x.symbolPinStart[(size_t)nSymbol]; k < x.symbolPinStart[(size_t)nSymbol + 1]; ++k)
        if (x.slots[(size_t)k].Is(NameIndex::PinSlot::kInput))
            return k;
    return -1;
}

CSimEngine::PinVal CSimEngine::ReadPin(int nPin, int nDefault, int nPrevDefault) {
    PinVal v;
    v.at = nPin;
    // No such pin: both defaults are used and linked stays false, which is how an open pin reads a
    // neutral value (1 for AND inputs, 0 for OR inputs).
    if (nPin < 0) {
        v.value = nDefault;
        v.prev = nPrevDefault;
        return v;
    }
    const NameIndex::PinSlot& slot = m_index.slots[(size_t)nPin];
    v.linked = slot.Is(NameIndex::PinSlot::kConnected);
    // A connected pin's previous value is the one its slot took at the last TakePinValues; an
    // unconnected pin reads both defaults even if its record holds another value.
    v.prev = v.linked ? slot.prev : nPrevDefault;
    // Reading the value evaluates the source block if this scan has not yet done so; a connected
    // pin with no source block reads 0.
    v.value = v.linked ? TruncToInt(ValueAt(slot.source)) : nDefault;
    return v;
}

void CSimEngine::WritePin(const PinVal& v) {
    if (v.at < 0)
        return;
    NameIndex& x = m_index;
    NameIndex::PinSlot& slot = x.slots[(size_t)v.at];
    // The record is written only on a change, so an unchanged value leaves the pin table
    // untouched.
    if (slot.value != v.value)
        x.pins[(size_t)v.at]->m_nValue = slot.value = v.value;
    // Only a pin now unlike its previous value has anything for the next scan to take: a pin written again
    // after it was listed stays listed, and one written back to its previous value is taken as it is.
    if (x.takeAllPins || slot.value == slot.prev)
        return;
    // More writes than pins (evaluations without scans between): the next scan takes every pin.
    if (x.writtenPins.size() >= x.slots.size()) {
        // Example: with 10 pins, the tenth listed write leaves 10 entries, and the next write that
        // needs listing switches to taking every pin.
        x.takeAllPins = true;
        x.writtenPins.clear();
        return;
    }
    x.writtenPins.push_back(v.at);
}

void CSimEngine::TakePinValues() {
    NameIndex& x = m_index;
    // Run at the start of each scan, before any evaluation, so during the scan every pin's
    // previous value is what it held when the last scan ended; edge detection rests on this order.
    if (x.takeAllPins) {
        // The records are read in again (they agree with the engine's copies unless a pin was written from
        // outside), then every pin takes its value.
        for (size_t k = 0; k < x.slots.size(); ++k) {
            PinRecord& pin = *x.pins[k];
            NameIndex::PinSlot& slot = x.slots[k];
            slot.value = slot.prev = pin.m_nValue;
            if (pin.m_nPrevValue != pin.m_nValue)
                pin.m_nPrevValue = pin.m_nValue;
        }
    } else {
        // The list may hold a pin more than once or one written back to its previous value; both
        // leave prev equal to value and are passed over.
        for (int at : x.writtenPins) {
            NameIndex::PinSlot& slot = x.slots[(size_t)at];
            if (slot.prev != slot.value)
                x.pins[(size_t)at]->m_nPrevValue = slot.prev = slot.value;
        }
    }
    x.writtenPins.clear();
    // Either way the next scan starts with an empty list and listing on.
    x.takeAllPins = false;
}

void CSimEngine::SetPinValue(int nPin, int nValue) {
    NameIndex& x = m_index;
    // Writes the record and the slot but neither the previous value nor the list of written pins,
    // so the next TakePinValues takes it only when every pin is taken.
    x.pins[(size_t)nPin]->m_nValue = nValue;
    x.slots[(size_t)nPin].value = nValue;
}

void CSimEngine::LoadBlock(size_t nBlock) const {
    NameIndex::BlockRun& r = m_index.run[nBlock];
    const CItemBase* p = r.p;
    if (p == nullptr)
        return;
    // Each field is kept twice: the working copy the evaluation changes and the rec copy, which
    // remembers what the record holds so StoreRun writes only what changed.
    r.value = r.recValue = p->m_nValue;
    r.prev = r.recPrev = p->m_nPrevValue;
    r.evaluated = r.recEvaluated = p->m_bEvaluated ? 1 : 0;
    r.evaluating = r.recEvaluating = p->m_bEvaluating ? 1 : 0;
}

void CSimEngine::LoadRun() const {
    for (size_t i = 0; i < m_index.run.size(); ++i)
        LoadBlock(i);
}

void CSimEngine::StoreRun() {
    NameIndex& x = m_index;
    for (NameIndex::BlockRun& r : x.run) {
        CItemBase* p = r.p;
        if (p == nullptr)
            continue;
        // Writes only fields that differ from what the record held at the load, then records the
        // new value as the record's.
        if (r.value != r.recValue)
            p->m_nValue = r.recValue = r.value;
        if (r.prev != r.recPrev)
            p->m_nPrevValue = r.recPrev = r.prev;
        if (r.evaluated != r.recEvaluated)
            p->m_bEvaluated = r.recEvaluated = r.evaluated;
        if (r.evaluating != r.recEvaluating)
            p->m_bEvaluating = r.recEvaluating = r.evaluating;
    }
}

CSimEngine::PinVal CSimEngine::ReadPinNo(int nSymbol, int nPinNo, int nDefault, int nPrevDefault,
                                         bool bInputOnly) {
    return ReadPin(PinOf(nSymbol, nPinNo, bInputOnly), nDefault, nPrevDefault);
}

// ---------------------------------------------------------------------------------------------------------------
// Evaluation

float CSimEngine::GetBlockValueByName(const CString& symbol) {
    // The public entry points follow one pattern: make the index current, read every record in,
    // evaluate, write the changes back.
    EnsureIndex();
    LoadRun();
    const float v = ValueAt(BlockNamed(symbol));
    StoreRun();
    return v;
}

float CSimEngine::ValueAt(int nBlock) {
    if (nBlock < 0)
        return 0.0f;
    const NameIndex::BlockRun& r = Run(nBlock);
    if (r.p == nullptr)
        return 0.0f; // a link to a block that is gone carries nothing
    // Outputs and markers answer with the value they hold: this scan's when the scan list has
    // already evaluated them (markers and outputs come first in it), else the one loaded from the
    // record.
    if (IsTypeIn(r.type, {BlockType::Output, BlockType::YOutput, BlockType::Marker, BlockType::NMarker}))
        return (float)r.value;
    return EvalAt(nBlock);
}

float CSimEngine::EvalBlockValue(const CString& symbol) {
    EnsureIndex();
    LoadRun();
    const float v = EvalAt(BlockNamed(symbol));
    StoreRun();
    return v;
}

float CSimEngine::EvalAt(int nBlock) {
    CItemBase* p = BlockAt(nBlock);
    if (p == nullptr)
        return 0.0f;
    NameIndex::BlockRun& r = Run(nBlock);
    // A block evaluated once in a scan answers every later reader with the same value.
    if (r.evaluated)
        return (float)r.value;
    if (!m_held.empty() && IsHeld(p)) {
        // A held block keeps the value written to it (a link range or the shift block) and counts
        // as done for the rest of the scan.
        r.evaluated = 1;
        return (float)r.value;
    }
    // A closed path of blocks without a marker or output: the block asked for again while it is being
    // computed answers with its value of the previous scan, so the evaluation always ends. A chain deeper
    // than any program file holds answers the same way where it passes the limit, so the stack suffices.
    if (r.evaluating || m_nDepth >= kMaxEvalDepth)
        return (float)r.value;
    const int type = r.type;
    if (IsType(type, BlockType::AnalogInput))
        return static_cast<CAinput*>(p)->m_fValue;
    if (IsType(type, BlockType::HsInput))
        return (float)static_cast<CHSInput*>(p)->m_nInputValue;
    // Set before the sources are begun, so a closed path that leads back here answers the previous
    // value instead of going round again.
    r.evaluating = 1;
    ++m_nDepth;
    // The linked parameters are refreshed before any source is evaluated, in the same place
    // BeginSource does it for the sources.
    UpdateBlockValue(nBlock);
    // The chain below the block, on the evaluation stack: a block's first sources are begun one after the
    // other, each going down its own sources before the next; a block whose sources are all done is computed
    // and leaves the stack. The blocks are evaluated in the order a recursion through the evaluations would
    // take, but a chain of thousands of blocks keeps eight bytes a level here instead of the kinds'
    // evaluation frames (several hundred bytes a level, swept through the cache twice a scan). An evaluation
    // that reads another source later (or a parameter's source) evaluates it itself, with a stack of its own
    // above this one.
    const size_t base = m_evalStack.size();
    m_evalStack.push_back({nBlock, Run(nBlock).firstSources});
    while (m_evalStack.size() > base) {
        // The reference is taken again each round and not used after BeginSource, which pushes
        // onto the same stack.
        EvalFrame& frame = m_evalStack.back();
        const int source = NextFirstSource(frame);
        if (source != NameIndex::kListEnd) {
            BeginSource(source);
            continue;
        }
        const int done = frame.block;
        m_evalStack.pop_back();
        // The sources this block reads first are done, so Compute finds them evaluated; a source
        // it reads later is evaluated there, through EvalAt.
        const int result = Compute(done);
        // Each increment in EvalAt or BeginSource is matched here, when its frame leaves the
        // stack.
        --m_nDepth;
        NameIndex::BlockRun& d = Run(done);
        d.evaluating = 0;
        d.value = result;
        d.evaluated = 1;
    }
    return (float)Run(nBlock).value;
}

void CSimEngine::BeginSource(int nBlock) {
    if (nBlock < 0)
        return;
    NameIndex::BlockRun& r = Run(nBlock);
    CItemBase* p = r.p;
    // What ValueAt and EvalAt answer without an evaluation: nothing there, an output or marker (its value
    // stands), a block done in this scan, held, being evaluated (a closed path) or past the depth limit, an
    // analog or high-speed input (read when asked).
    if (p == nullptr || r.evaluated)
        return;
    // Each check mirrors EvalAt's, so a source is pushed only where EvalAt would run an
    // evaluation, and one EvalAt answers directly gets no frame.
    if (IsTypeIn(r.type, {BlockType::Output, BlockType::YOutput, BlockType::Marker, BlockType::NMarker}))
        return;
    if (!m_held.empty() && IsHeld(p)) {
        r.evaluated = 1;
        return;
    }
    if (r.evaluating || m_nDepth >= kMaxEvalDepth)
        return;
    if (IsType(r.type, BlockType::AnalogInput) || IsType(r.type, BlockType::HsInput))
        return;
    // Same order as in EvalAt: marked as being evaluated and its parameters refreshed before its
    // own first sources are begun.
    r.evaluating = 1;
    ++m_nDepth;
    UpdateBlockValue(nBlock);
    m_evalStack.push_back({nBlock, Run(nBlock).firstSources});
}

int CSimEngine::NextFirstSource(EvalFrame& frame) const {
    const int* list = m_index.firstSources.data();
    for (;;) {
        // frame.next is an offset into the shared firstSources array, starting where
        // ListFirstSources put this block's list.
        const int at = list[(size_t)frame.next];
        if (at == NameIndex::kListEnd)
            return at;
        ++frame.next;
        if (at != NameIndex::kModeGate)
            return at;
        // The last pin is read only in the modes its kind's row names (a timer's second input).
        const NameIndex::BlockRun& run = Run(frame.block);
        const BlockKind* kind = FindBlockKind(run.type);
        const int mode = kind->ModeOf(*run.p);
        if (!(mode >= 0 && mode < 32 && ((kind->firstReads.lastInModes >> mode) & 1u) != 0)) {
            // Stepping back leaves the frame on the gate, so every later call for this frame also
            // ends the list: with lastInModes 0x40, mode 6 reads the last pin and mode 0 does not.
            --frame.next;
            return NameIndex::kListEnd;
        }
    }
}

// The sources a block's evaluation reads first, before it has changed anything, in the order it reads them (its
// kind's row says which pins): evaluated just before it, they are the same blocks in the same order, and the
// evaluation finds them done. Only connected pins are listed: an open pin reads no block.
void CSimEngine::ListFirstSources(size_t nBlock) const {
    NameIndex& x = m_index;
    const NameIndex::BlockRun& run = x.run[nBlock];
    // The list starts at the current end of the shared array; run was bound before this write and
    // refers to the same element.
    x.run[nBlock].firstSources = (int)x.firstSources.size();
    const int id = run.symbol;
    auto source = [&x](int nSlot) {
        // An open pin, a missing pin (-1) or a connected pin without a source block adds nothing;
        // a source of -1 may still be listed and BeginSource passes over it.
        if (nSlot >= 0 && x.slots[(size_t)nSlot].Is(NameIndex::PinSlot::kConnected))
            x.firstSources.push_back(x.slots[(size_t)nSlot].source);
    };
    const BlockKind* kind = run.p ? FindBlockKind(run.type) : nullptr;
    const FirstReads reads = kind ? kind->firstReads : FirstReads{};
    if (reads.pins == FirstReads::Pins::FirstInput) {
        source(FirstInputPinOf(id));
    } else if (reads.pins != FirstReads::Pins::None) {
        for (int n = 1; n <= reads.count; ++n) {
            // With count 3 and a mode mask the list reads source 1, source 2, gate, source 3, end;
            // when pin 3 is open the gate stands directly before the end.
            if (n == reads.count && reads.lastInModes != 0)
                x.firstSources.push_back(NameIndex::kModeGate);
            // Pins are taken by number 1 .. count, as inputs only when the kind's row says Inputs.
            source(PinOf(id, n, reads.pins == FirstReads::Pins::Inputs));
        }
    }
    // Blocks without a record or without a kind row get an empty list, the end mark alone.
    x.firstSources.push_back(NameIndex::kListEnd);
}

void CSimEngine::UpdateBlockValue(int nIndex) {
    NameIndex::BlockRun& run = Run(nIndex);
    CItemBase* p = run.p;
    const CString& sym = p->m_strSymbol;
    const int id = run.symbol;
    const int type = run.type;
    CSwitchedElement* marks = IsTypeIn(type, {BlockType::Input, BlockType::XInput, BlockType::Z})
                                  ? SwitchMarksOf(p)
                                  : nullptr;
    // A value just switched from outside keeps the previous value its setter left; the flag is
    // cleared so the next call moves value to prev as usual.
    if (marks && marks->m_bJustSet) {
        marks->m_bJustSet = 0;
    } else {
        // Runs at the scan's start for every block and again just before its evaluation; nothing
        // changes the value in between unless a hold or shift step does, and those set prev
        // themselves.
        run.prev = run.value;
    }
    // A linked parameter's value is written into the block's field, which the project stores: the keeper
    // keeps the stored value (from the first write) for the end of the run.
    bool bWrites = false;
    auto writing = [&] {
        if (!bWrites) {
            // The keeper is told once per call, before the first write; the matching
            // AfterRunWrites comes at the end only when a write happened.
            m_keeper.BeforeRunWrites(p);
            bWrites = true;
        }
    };
    // src: the value of the parameter pin's source, limited to lo..hi, when the pin has one.
    auto src = [&](int nPin, int nWidth, int lo, int hi, int& field) {
        int v = 0;
        const int marker = -2147483647 - 1;
        // A marker that no source writes: InputSourceAt answers true for an open pin without
        // touching v, and the marker tells that case apart from a real value.
        v = marker;
        InputSourceAt(id, nPin, nWidth, &v);
        if (v == marker)
            return false;
        writing();
        // Example: a counter at 12000 read with width 4 gives 9999, and Limit(9999, 0, 9999) keeps
        // it.
        field = Limit(v, lo, hi);
        return true;
    };
    auto srcScaled = [&](int nPin, int nWidth, int lo, int hi, float scale, float& field) {
        int v = 0;
        if (src(nPin, nWidth, lo, hi, v))
            field = (float)v * scale;
    };
    switch (static_cast<BlockType>(type)) {
        case BlockType::AnalogInput: {
            const int n = LastDigit(sym);
            // The channel comes from the symbol's last digit; a symbol ending in no digit leaves
            // the input's value as it was.
            if (n >= 0)
                static_cast<CAinput*>(p)->m_fValue = m_prog.m_analogValues[n];
            break;
        }
        case BlockType::Pwm: {
            auto* w = static_cast<CPWM*>(p);
            const int a = SourceAt(id, 6, 6), b = SourceAt(id, 5, 6);
            // SourceAt answers -1 when nothing can be read, so an unread period becomes 1 and an
            // unread width 0.
            w->m_nLivePeriod = Limit(a, 1, w->m_nMode == 1 ? 32767 : 1000);
            w->m_nLiveWidth = Limit(b, 0, 32767);
            w->m_nRunStage = w->m_nStage;
            break;
        }
        case BlockType::Timer: {
            auto* t = static_cast<CTimer*>(p);
            auto scale = [](int base) { return base == 0 ? 0.01f : (base == 1 ? 0.1f : 1.0f); };
            const int mode = t->m_nMode;
            // Modes 1, 2, 3 and 5 have a reset on pin 2, so their preset source is pin 3; the
            // other modes take it from pin 2, as EvalTimer reads the pins.
            const int pin1 = (mode == 1 || mode == 2 || mode == 3 || mode == 5) ? 3 : 2;
            // The time base sets the scale: base 0 reads 1234 as 12.34, base 1 as 123.4, any other
            // as 1234.
            srcScaled(pin1, 4, 0, 9999, scale(t->m_nTimeBase1), t->m_fPreset1);
            if (mode == 6)
                srcScaled(3, 4, 0, 9999, scale(t->m_nTimeBase2), t->m_fPreset2);
            // The run presets are taken even when no source was read, so an edited preset reaches
            // the run at the next scan.
            t->m_fRunPreset1 = t->m_fPreset1;
            if (mode == 6)
                t->m_fRunPreset2 = t->m_fPreset2;
            break;
        }
        case BlockType::Counter: {
            auto* c = static_cast<CCounter*>(p);
            // Mode 7 reads its fixed time in hundredths from pin 3 and its upper and lower limits
            // from pins 4 and 5; every other mode reads only its preset, from pin 4.
            if (c->m_nMode == 7) {
                srcScaled(3, 4, 0, 9999, 0.01f, c->m_fFixedTime);
                src(4, 6, 0, 999999, c->m_nUpper);
                src(5, 6, 0, 999999, c->m_nLower);
                c->m_fRunFixedTime = c->m_fFixedTime;
                c->m_nRunUpper = c->m_nUpper;
                c->m_nRunLower = c->m_nLower;
            } else {
                src(4, 6, 0, 999999, c->m_nPreset);
                c->m_nRunPreset = c->m_nPreset;
            }
            break;
        }
        case BlockType::Rtc: {
            auto* r = static_cast<CRTC*>(p);
            RtcRunValues& w = r->m_run;
            // Mode 2 works on dates and takes only the date fields; the other modes take only the
            // weekday and time fields.
            if (r->m_nMode == 2) {
                w.m_strOnYear = r->m_strOnYear;
                w.m_strOffYear = r->m_strOffYear;
                w.m_nOnMonth = r->m_nOnMonth;
                w.m_nOffMonth = r->m_nOffMonth;
                w.m_nOnDay = r->m_nOnDay;
                w.m_nOffDay = r->m_nOffDay;
            } else {
                w.m_nOnWeekday = r->m_nOnWeekday;
                w.m_nOffWeekday = r->m_nOffWeekday;
                w.m_nOnHour = r->m_nOnHour;
                w.m_nOnMinute = r->m_nOnMinute;
                w.m_nOffHour = r->m_nOffHour;
                w.m_nOffMinute = r->m_nOffMinute;
            }
            break;
        }
        case BlockType::Comparator: {
            auto* c = static_cast<CAnalogCompare*>(p);
            // Modes 0-2 compare two operands against each other and take three sources; the other
            // modes compare one operand with the reference and take two.
            if (c->m_nMode >= 0 && c->m_nMode <= 2) {
                srcScaled(4, 4, 0, 9999, 0.01f, c->m_fRefValue);
                srcScaled(2, 4, 0, 9999, 0.01f, c->m_fCurValue1);
                srcScaled(3, 4, 0, 9999, 0.01f, c->m_fCurValue2);
            } else {
                srcScaled(3, 4, 0, 9999, 0.01f, c->m_fRefValue);
                srcScaled(2, 4, 0, 9999, 0.01f, c->m_fCurValue1);
            }
            c->m_fCurRef = c->m_fRefValue;
            break;
        }
        case BlockType::AnalogOutput: {
            auto* q = static_cast<CAQ*>(p);
            const char* s = sym;
            const size_t len = std::strlen(s);
            // The channel is the number in the symbol's last two characters: "AQ02" gives 2.
            const int n = len >= 2 ? std::atoi(s + len - 2) : -1;
            const int mode = AqMode(n);
            // Modes 1 and 3 allow up to 500, the others up to 1000; there is no lower limit here,
            // a negative value is raised to 0 below.
            const int limit = mode == 1 || mode == 3 ? 500 : 1000;
            int v = 0;
            if (src(1, 6, -2147483647 - 1, limit, v))
                q->m_nCurValue = q->m_nParam = v;
            else
                q->m_nCurValue = q->m_nParam;
            if (q->m_nCurValue < 0)
                q->m_nCurValue = 0;
            if (n >= 0 && n < kValueTableSize) {
                m_prog.m_nAnalogOutValues[n] = q->m_nCurValue;
                // Example: 750 gives 750 * 4095 / 1000 = 3071 counts, in integer arithmetic.
                m_aqCounts[n] = q->m_nCurValue * 4095 / 1000;
            }
            break;
        }
        case BlockType::DataRegister:
            if (IsPinLinkedAt(id, 2)) {
                writing();
                const int v = SourceAt(id, 2, 6);
                static_cast<CDR*>(p)->m_nPreset = v;
                // The register's value is also written into register 224's entry of the special
                // table.
                m_prog.m_specialDr[224 - kSpecialDrFirst] = v;
            }
            break;
        case BlockType::AddSub:
        case BlockType::MulDiv: {
            auto* a = static_cast<CArithBlock*>(p);
            src(2, 6, -32768, 32767, a->m_nPreValue1);
            src(3, 6, -32768, 32767, a->m_nPreValue2);
            src(4, 6, -32768, 32767, a->m_nPreValue3);
            break;
        }
        case BlockType::Pid: {
            auto* pid = static_cast<CPID*>(p);
            src(2, 6, -32768, 32767, pid->m_nSV);
            src(3, 6, -32768, 32767, pid->m_nPV);
            src(4, 6, 0, 9999, pid->m_nTs);
            src(5, 6, 0, 9999, pid->m_nKp);
            src(6, 6, 0, 9999, pid->m_nTi);
            src(7, 6, 0, 9999, pid->m_nTd);
            break;
        }
        case BlockType::Mx: {
            auto* mx = static_cast<CMX*>(p);
            for (int k = 0; k < 4; ++k)
                src(4 + k, 6, -32768, 32767, mx->m_nPreset[k]);
            break;
        }
        case BlockType::Ar: {
            auto* ar = static_cast<CAR*>(p);
            for (int k = 0; k < 3; ++k)
                src(4 + k, 6, -10000, 20000, ar->m_nLevel[k]);
            src(7, 6, 0, 20000, ar->m_nLevel[3]);
            src(8, 6, 0, 10000, ar->m_nRate);
            srcScaled(9, 6, 0, 1000, 0.01f, ar->m_fRatio);
            src(10, 6, -10000, 10000, ar->m_nOffset);
            break;
        }
        case BlockType::Mu: {
            auto* mu = static_cast<CMU*>(p);
            // Word 1 comes from a register when m_nDataDr names one and is the constant otherwise;
            // word 2 always comes from a register.
            mu->m_nLiveWord1 = mu->m_nDataDr != 0 ? FindDrValue(mu->m_nDataDr) : mu->m_nDataConst;
            mu->m_nLiveWord2 = FindDrValue(mu->m_nDr2);
            break;
        }
        default:
            break;
    }
    if (bWrites)
        m_keeper.AfterRunWrites(p);
}

int CSimEngine::Compute(int nBlock) {
    const NameIndex::BlockRun& run = Run(nBlock);
    CItemBase* p = run.p;
    const int id = run.symbol;
    const int type = run.type;
    switch (static_cast<BlockType>(type)) {
        case BlockType::Input:
        case BlockType::XInput:
        case BlockType::Z:
            // Input, expansion input and Z blocks keep the value switched into them from outside.
            return run.value;
        case BlockType::Output:
        case BlockType::YOutput:
        case BlockType::Marker:
        case BlockType::NMarker:
        case BlockType::Hmi:
        case BlockType::DataLink: {
            const int pin = FirstInputPinOf(id);
            // Outputs, markers, HMI and link blocks follow the source of their first input pin;
            // unlinked, they keep their value.
            if (pin >= 0 && m_index.slots[(size_t)pin].Is(NameIndex::PinSlot::kConnected))
                return TruncToInt(ValueAt(m_index.slots[(size_t)pin].source));
            return run.value;
        }
        case BlockType::High:
            return 1;
        case BlockType::Low:
        case BlockType::AnalogValue:
        case BlockType::TempInput:
            return 0;
        case BlockType::Split: {
            auto* s = static_cast<CSplitBlock*>(p);
            if (s->m_nMode == 0) {
                const int pin = FirstInputPinOf(id);
                // A split item of mode 0 reads its first input's source whether or not the pin is
                // marked connected; no pin or no source gives 0.
                return pin >= 0 ? TruncToInt(ValueAt(m_index.slots[(size_t)pin].source)) : 0;
            }
            // The other half of a cut link: the split item numbered one below.
            return TruncToInt(EvalAt(m_index.splitPartner[(size_t)nBlock]));
        }
        case BlockType::Timer:
            return EvalTimer(p, nBlock, id);
        case BlockType::Counter:
            return EvalCounter(p, nBlock, id);
        case BlockType::DataRegister:
        case BlockType::AddSub:
        case BlockType::MulDiv:
        case BlockType::Pid:
        case BlockType::Mx:
        case BlockType::Ar: {
            // Their current values (and the PID's limits) are written into fields the project stores.
            m_keeper.BeforeRunWrites(p);
            const int result = EvalNumeric(p, nBlock, type, id);
            m_keeper.AfterRunWrites(p);
            return result;
        }
        case BlockType::Comparator:
        case BlockType::Mu:
        case BlockType::Shift:
            return EvalNumeric(p, nBlock, type, id);
        case BlockType::Pwm: {
            // The stage (selected by the inputs, or the pulse count) is written into a field the Write sends.
            m_keeper.BeforeRunWrites(p);
            const int result = EvalPwm(p, id);
            m_keeper.AfterRunWrites(p);
            return result;
        }
        case BlockType::Rtc:
            return EvalRtc(p, id);
        default:
            return EvalLogic(p, nBlock, type, id);
    }
}

int CSimEngine::EvalLogic(CItemBase* p, int nBlock, int type, int nSymbol) {
    const int prevValue = Run(nBlock).prev;
    // Pins 1-3; an open pin reads nDefault as value and previous value, 1 for the AND family so it
    // never blocks, 0 for OR and NOR so it never sets the result.
    auto three = [&](int nDefault, bool bWrite, PinVal out[3]) {
        static const int kNo[3] = {1, 2, 3};
        for (int k = 0; k < 3; ++k) {
            out[k] = ReadPinNo(nSymbol, kNo[k], nDefault, nDefault, false);
            // Writing an input pin makes its value this scan the previous value the next scan
            // reads; OR and NOR read their pins without writing them.
            if (bWrite && out[k].Exists())
                WritePin(out[k]);
        }
    };
    PinVal v[3];
    switch (static_cast<BlockType>(type)) {
        case BlockType::And:
            three(1, true, v);
            return v[0].value && v[1].value && v[2].value ? 1 : 0;
        case BlockType::AndEdge:
            three(1, true, v);
            // 1 only on the scan the AND turns true: when every input was already 1 before, the
            // output is 0.
            if (v[0].Prev() && v[1].Prev() && v[2].Prev())
                return 0;
            return v[0].value && v[1].value && v[2].value ? 1 : 0;
        case BlockType::Nand:
            three(1, true, v);
            return v[0].value && v[1].value && v[2].value ? 0 : 1;
        case BlockType::NandEdge:
            three(1, true, v);
            // 0 unless every input was 1 before; then 1 as soon as any input is 0, the scan the
            // AND turns false.
            if (!(v[0].Prev() && v[1].Prev() && v[2].Prev()))
                return 0;
            return v[0].value && v[1].value && v[2].value ? 0 : 1;
        case BlockType::Or:
            three(0, false, v);
            return v[0].value || v[1].value || v[2].value ? 1 : 0;
        case BlockType::Nor:
            three(0, false, v);
            return v[0].value || v[1].value || v[2].value ? 0 : 1;
        case BlockType::Xor: {
            const PinVal a = ReadPinNo(nSymbol, 1, 0, 0, true);
            const PinVal b = ReadPinNo(nSymbol, 2, 0, 0, true);
            return a.value != b.value ? 1 : 0;
        }
        case BlockType::Not: {
            // An unlinked NOT reads 1 and gives 0.
            const PinVal a = ReadPin(FirstInputPinOf(nSymbol), 1, 1);
            return a.value == 0 ? 1 : 0;
        }
        case BlockType::RsTrigger: {
            const PinVal a = ReadPinNo(nSymbol, 1, 0, 0, true);
            const PinVal b = ReadPinNo(nSymbol, 2, 0, 0, true);
            // The reset on pin 2 wins over the set on pin 1; with neither, the output holds its
            // last value.
            if (b.value)
                return 0;
            return a.value ? 1 : prevValue;
        }
        case BlockType::Pulse:
        case BlockType::Dif:
        case BlockType::Ddif: {
            const PinVal a = ReadPin(FirstInputPinOf(nSymbol), 0, 0);
            if (a.Exists())
                WritePin(a);
            if (IsType(type, BlockType::Dif))
                return a.Prev() == 0 && a.value != 0 ? 1 : 0;
            if (IsType(type, BlockType::Ddif))
                return a.Prev() != 0 && a.value == 0 ? 1 : 0;
            // The pulse block flips on each rising edge of its input (0 becomes 1, 1 becomes 0)
            // and holds between edges.
            if (a.Prev() == 0 && a.value != 0)
                return prevValue == 0 ? 1 : 0;
            return prevValue;
        }
        case BlockType::Boolean: {
            static const int kNo[4] = {1, 2, 3, 4};
            long long index = 0;
            const long long weight[4] = {1, 2, 4, 8};
            for (int k = 0; k < 4; ++k) {
                PinVal x = ReadPinNo(nSymbol, kNo[k], 0, 0, false);
                if (x.Exists())
                    WritePin(x);
                // Pin k weighs 2^(k-1): inputs 1, 0, 1, 0 give index 1 + 4 = 5, and the output is
                // bit 5 of the truth mask.
                index += weight[k] * x.value;
            }
            // Values other than 0 and 1 give an index outside the mask: no bit, output 0.
            if (index < 0 || index > 15)
                return 0;
            return (static_cast<CBoolean*>(p)->m_nTruthMask >> index) & 1;
        }
        default:
            return 0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Timers and counters

float CSimEngine::TimeBaseValue(int nCount, int nTimeBase) {
    if (nTimeBase == 3)
        return nCount < 60 ? 0.0f : (float)(nCount / 600);
    return (float)nCount * 0.1f;
}

int CSimEngine::EvalTimer(CItemBase* p, int nBlock, int nSymbol) {
    auto* t = static_cast<CTimer*>(p);
    const int mode = t->m_nMode;
    const bool bReset = mode == 1 || mode == 2 || mode == 3 || mode == 5;
    // Enable on pin 1; only the modes with a reset read pin 2, the others keep R and its previous
    // value at 0.
    PinVal e = ReadPinNo(nSymbol, 1, 0, 0, true);
    if (e.Exists())
        WritePin(e);
    PinVal r;
    if (bReset) {
        r = ReadPinNo(nSymbol, 2, 0, 0, true);
        if (r.Exists())
            WritePin(r);
    }
    const bool E = e.value != 0, Ep = e.Prev() != 0, R = r.value != 0, Rp = r.Prev() != 0;
    const float T = TimeBaseValue(t->m_nTicks1, t->m_nTimeBase1);
    const float P = t->m_fRunPreset1;
    // The shown time never exceeds the preset.
    t->m_fCurValue1 = T > P ? P : T;
    int prev = Run(nBlock).prev;
    int result = 0;
    switch (mode) {
        case 0:
        case 7:
            // Modes 0 and 7 delay the switch-on: the time runs while the enable is on and below
            // the preset, and dropping the enable clears the count.
            t->m_bRunning1 = E && T < P ? 1 : 0;
            if (E) {
                if (T >= P) {
                    result = 1;
                    t->m_bRunning1 = 0;
                    t->m_fCurValue1 = P;
                }
            } else {
                t->m_nTicks1 = 0;
            }
            break;
        case 1:
            // Mode 1 keeps its count while the enable is off; only the reset clears it.
            if (R) {
                t->m_bRunning1 = 0;
                t->m_nTicks1 = 0;
            } else {
                t->m_bRunning1 = E ? 1 : 0;
            }
            if (T >= P && E && !R) {
                result = 1;
                t->m_bRunning1 = 0;
                t->m_fCurValue1 = P;
            }
            break;
        case 2:
        case 3:
            // Modes 2 and 3 delay the switch-off: a rising enable or reset restarts from 0, and a
            // falling enable with no reset starts the time.
            if ((!Ep && E) || (!Rp && R)) {
                t->m_nTicks1 = 0;
                t->m_bRunning1 = 0;
            }
            if (Ep && !E && !R && !Rp)
                t->m_bRunning1 = 1;
            // Mode 2 follows the enable while it is on (0 under reset); both modes then stay on
            // while the started time is below the preset and clear everything when it ends.
            if (mode == 2 && E) {
                result = R ? 0 : 1;
            } else if (t->m_bRunning1 && TimeBaseValue(t->m_nTicks1, t->m_nTimeBase1) < P) {
                result = 1;
            } else {
                result = 0;
                t->m_bRunning1 = 0;
                t->m_nTicks1 = 0;
                t->m_fCurValue1 = 0;
            }
            break;
        case 4:
            // Mode 4 goes on at the enable's rising edge and flips its output each time the time
            // reaches the preset, restarting the count; a falling enable stops it and turns it
            // off.
            if (!Ep && E) {
                t->m_bRunning1 = 1;
                prev = 1;
            } else if (Ep && !E) {
                t->m_bRunning1 = 0;
                t->m_nTicks1 = 0;
                prev = 0;
            }
            result = prev;
            if (E && T >= P) {
                // prev is the value of the last scan, so each expiry flips the output: on becomes
                // off, off becomes on.
                result = prev ? 0 : 1;
                t->m_nTicks1 = 0;
                t->m_fCurValue1 = P;
            }
            break;
        case 5:
            // Mode 5 flashes like mode 4 but is started by the enable and keeps going after it
            // drops; only the reset stops it.
            if (R) {
                result = 0;
                t->m_bRunning1 = 0;
                t->m_nTicks1 = 0;
                break;
            }
            if (E && !t->m_bRunning1) {
                t->m_bRunning1 = 1;
                prev = 1;
            }
            result = prev;
            if (t->m_bRunning1 && T >= P) {
                result = prev ? 0 : 1;
                t->m_nTicks1 = 0;
                t->m_fCurValue1 = P;
            }
            break;
        case 6: {
            const float T2 = TimeBaseValue(t->m_nTicks2, t->m_nTimeBase2);
            float P2 = t->m_fRunPreset2;
            t->m_fCurValue2 = T2 > P2 ? P2 : T2;
            // Mode 6 alternates an on phase of preset 1 and an off phase of preset 2 while the
            // enable stays on; its falling edge clears both phases.
            if (!E && !Ep)
                return 0;
            if (Ep && !E) {
                t->m_nTicks1 = t->m_nTicks2 = 0;
                t->m_bRunning1 = t->m_bRunning2 = 0;
                return 0;
            }
            if (!Ep && E) {
                t->m_bRunning1 = 1;
                t->m_bRunning2 = 0;
            }
            result = prev;
            float Pe = P;
            // A preset below a hundredth (the float 0.01 compares below the double) gives no pulse; a short
            // one is stretched to half a second, the shortest the scan can show.
            if ((double)Pe < 0.01)
                result = 0;
            else if (Pe < 0.4f)
                Pe = 0.5f;
            // The off phase is stretched the same way: a preset of 0.3 runs as 0.5.
            if (P2 > 0.01f && P2 < 0.4f)
                P2 = 0.5f;
            if (t->m_bRunning1) {
                if (T < Pe) {
                    result = 1;
                } else {
                    // The on phase has ended: the second count restarts and the off phase begins,
                    // with the shown first time at its preset.
                    t->m_nTicks2 = 0;
                    t->m_bRunning1 = 0;
                    t->m_bRunning2 = 1;
                    t->m_fCurValue1 = t->m_fRunPreset1;
                }
            } else if (t->m_bRunning2) {
                if (T2 < P2) {
                    result = 0;
                } else {
                    // The off phase has ended: both counts restart and the on phase begins again.
                    t->m_nTicks1 = t->m_nTicks2 = 0;
                    t->m_bRunning1 = 1;
                    t->m_bRunning2 = 0;
                    t->m_fCurValue2 = t->m_fRunPreset2;
                }
            }
            break;
        }
        default:
            result = 0;
            break;
    }
    return result;
}

int CSimEngine::EvalCounter(CItemBase* p, int nBlock, int nSymbol) {
    auto* c = static_cast<CCounter*>(p);
    const int mode = c->m_nMode;
    PinVal a = ReadPinNo(nSymbol, 1, 0, 0, true);
    PinVal cv = ReadPinNo(nSymbol, 2, 0, 0, true);
    if (a.Exists())
        WritePin(a);
    if (cv.Exists())
        WritePin(cv);
    // Pin 2 sets the direction: when on, the count goes down and the output watches for 0 (or, in
    // modes 4 and 5, for reaching the preset).
    const bool C = cv.value != 0, Cp = cv.Prev() != 0;
    const int preset = c->m_nRunPreset;
    int old = c->m_nCurValue;
    // Modes 2, 3 and 5 keep their count through a stop and start when the project's counters are
    // retentive.
    const bool bRetained = RetentiveCounters() && (mode == 2 || mode == 3 || mode == 5);

    if (mode >= 0 && mode <= 5) {
        if (c->m_bFirstScan) {
            c->m_bFirstScan = 0;
            // On the first scan modes 0-3 with the direction pin on start from the preset; the
            // others start from 0 unless retained.
            if (mode <= 3 && C) {
                c->m_nCurValue = preset;
                old = preset;
            } else if (!bRetained) {
                c->m_nCurValue = 0;
            }
        }
        const PinVal d = ReadPinNo(nSymbol, 3, 0, 0, true);
        if (d.value) {
            // Pin 3 resets: to the preset when counting down in modes 0-3, else to 0; the output
            // is 0.
            c->m_nCurValue = C && mode <= 3 ? preset : 0;
            return 0;
        }
        // Modes 0 and 2 stop counting up at the preset, the others at 9999.
        const int upper = (mode == 0 || mode == 2) ? preset : 9999;
        // One step per rising edge of pin 1: down while old is above 0, up while old is below the
        // upper limit.
        if (a.Prev() == 0 && a.value != 0) {
            if (C) {
                if (old > 0)
                    c->m_nCurValue = c->m_nCurValue - 1;
            } else if (old < upper) {
                c->m_nCurValue = c->m_nCurValue + 1;
            }
        }
        // The output is judged on old, the count before this scan's step, so a step shows at the
        // output one scan later.
        if (C)
            return (mode == 4 || mode == 5) ? (old >= preset ? 1 : 0) : (old == 0 ? 1 : 0);
        if (old < preset)
            return 0;
        // Modes 0 and 2 hold the count at the preset once it is reached.
        if (mode == 0 || mode == 2)
            c->m_nCurValue = preset;
        return 1;
    }
    if (mode == 6) {
        c->m_bFirstScan = 0;
        const PinVal d = ReadPinNo(nSymbol, 3, 0, 0, true);
        if (d.value) {
            c->m_nCurValue = 0;
            return 0;
        }
        if (!C)
            return 0;
        // Mode 6 adds 0.4 of pin 1's value per evaluation while pin 2 is on, at least 1 when the
        // value is not 0: 10 adds 4, 2 adds 1 (0.8 cut to 0, raised to 1).
        int inc = (int)((float)a.value * 0.4f);
        if (inc == 0 && a.value != 0)
            inc = 1;
        c->m_nCurValue = old + inc;
        // Compared wide so a large step cannot overflow; reaching the preset pins the count there
        // and sets the output.
        if ((long long)old + inc >= preset) {
            c->m_nCurValue = preset;
            return 1;
        }
        return 0;
    }
    if (mode == 7) {
        c->m_bFirstScan = 0;
        // Mode 7 measures pin 1 over the fixed time while pin 2 is on; m_bCounterClock lets
        // CounterTick advance the elapsed time.
        if (!Cp && C) {
            m_bCounterClock = 1;
        } else if (Cp && !C) {
            c->m_nCurValue = 0;
            c->m_fCurFixedTime = 0;
            m_bCounterClock = 0;
            return 0;
        } else if (!C && !Cp) {
            c->m_fCurFixedTime = 0;
            c->m_nCurValue = 0;
            return 0;
        }
        // The shown count is pin 1's value times the time elapsed so far.
        c->m_nCurValue = TruncToInt((float)a.value * c->m_fCurFixedTime);
        const int prevValue = Run(nBlock).prev;
        int result = prevValue;
        if (c->m_fCurFixedTime < c->m_fRunFixedTime)
            return result;
        const float f = (float)a.value * c->m_fRunFixedTime;
        const int on = c->m_nRunUpper, off = c->m_nRunLower;
        // With the upper limit above the lower one the output has a gap between them: example pin
        // 1 at 100 and fixed time 1.0 give f = 100; upper 80, lower 50 switch on from off (80 <=
        // 100) and stay on until f drops below 50.
        if (on <= off && (float)off >= f)
            result = 0;
        else if (prevValue == 0)
            result = (float)on <= f ? 1 : 0;
        else
            result = (float)off > f ? 0 : 1;
        // A finished period restarts the elapsed time and shows its full result.
        c->m_fCurFixedTime = 0;
        c->m_nCurValue = TruncToInt(f);
        return result;
    }
    if (mode == 8)
        return a.value ? 1 : 0;
    return 0;
}

void CSimEngine::TimerTick() {
    EnsureIndex();
    for (int i : m_index.timers) {
        auto* t = static_cast<CTimer*>(Run(i).p);
        // The counts stop short of overflowing: a timer left running for years stays at its last count.
        if (t->m_bRunning1 && t->m_nTicks1 < 2000000000)
            t->m_nTicks1 += 4;
        if (t->m_nMode == 6 && t->m_bRunning2 && t->m_nTicks2 < 2000000000)
            t->m_nTicks2 += 4;
    }
}

void CSimEngine::CounterTick() {
    EnsureIndex();
    for (int i : m_index.counters) {
        auto* c = static_cast<CCounter*>(Run(i).p);
        if (c->m_nMode == 7)
            c->m_fCurFixedTime += 0.5f;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Analog, arithmetic, pulse and shift blocks

int CSimEngine::EvalNumeric(CItemBase* p, int nBlock, int nType, int nSymbol) {
    // Pin 1 is the enable for every kind below; an open enable reads 0.
    const PinVal en = ReadPinNo(nSymbol, 1, 0, 0, true);
    switch (static_cast<BlockType>(nType)) {
        case BlockType::Comparator: {
            auto* c = static_cast<CAnalogCompare*>(p);
            // The constants as set (and saved) are m_fPreValue1/2; the working operands m_fCurValue1/2 take
            // the linked source's value or, for an unlinked pin, the constant; the reference in use is
            // m_fCurRef.
            const int n2 = PinOf(nSymbol, 2, true), n3 = PinOf(nSymbol, 3, true);
            if (!(n2 >= 0 && m_index.slots[(size_t)n2].Is(NameIndex::PinSlot::kConnected)))
                c->m_fCurValue1 = c->m_fPreValue1;
            const float X = c->m_fCurValue1;
            float Y = 0;
            if (c->m_nMode >= 0 && c->m_nMode <= 2) {
                if (!(n3 >= 0 && m_index.slots[(size_t)n3].Is(NameIndex::PinSlot::kConnected)))
                    c->m_fCurValue2 = c->m_fPreValue2;
                Y = c->m_fCurValue2;
            }
            if (en.value == 0)
                return 0;
            // e gives the comparisons a small tolerance against float rounding; mode 5 reads no Y,
            // so it tests X within R of 0.
            const float R = c->m_fCurRef, e = 0.00001f;
            switch (c->m_nMode) {
                case 0:
                case 5:
                    // Example: Y = 5.00, R = 0.50 makes modes 0 and 5 on for X from 4.50 to 5.50
                    // (mode 5 with Y at 0).
                    return Y - R - e <= X && X <= Y + R + e ? 1 : 0;
                case 1:
                    return X <= Y + e ? 1 : 0;
                case 2:
                    return X >= Y - e ? 1 : 0;
                case 3:
                    return X <= R + e ? 1 : 0;
                case 4:
                    return X >= R - e ? 1 : 0;
                case 6:
                    return R - e < X && X < R + e ? 1 : 0;
                case 7:
                    return X < R - e || X > R + e ? 1 : 0;
                default:
                    return 0;
            }
        }
        case BlockType::DataRegister: {
            auto* d = static_cast<CDR*>(p);
            if (en.value) {
                int v = d->m_nPreset; // the value at the register's data input
                // SignedValues 0 limits to 0..65535 (70000 gives 65535), 1 to -32768..32767, any
                // other value leaves the preset as it is.
                if (SignedValues() == 0)
                    v = Limit(v, 0, 65535);
                else if (SignedValues() == 1)
                    v = Limit(v, -32768, 32767);
                d->m_nCurValue = v;
                return 1;
            }
            if (d->m_nDrNo >= kSpecialDrFirst && d->m_nDrNo < kSpecialDrFirst + kSpecialDrCount)
                d->m_nCurValue = m_prog.m_specialDr[d->m_nDrNo - kSpecialDrFirst];
            return 0;
        }
        case BlockType::AddSub:
        case BlockType::MulDiv: {
            auto* a = static_cast<CArithBlock*>(p);
            if (en.value == 0)
                return 0;
            long long v;
            if (IsType(nType, BlockType::AddSub)) {
                // Example: 30000 + 5000 - 0 = 35000 is limited to 32767 and the output is 1,
                // marking the overflow.
                v = (long long)a->m_nPreValue1 + a->m_nPreValue2 - a->m_nPreValue3;
            } else {
                if (a->m_nPreValue3 == 0)
                    return 1; // division by zero: flagged, the result stays
                // Computed wide: the product of two operands out of the 16-bit range cannot overflow.
                v = (long long)a->m_nPreValue1 * a->m_nPreValue2 / a->m_nPreValue3;
            }
            a->m_nCurValue = Limit(v, -32768, 32767);
            return a->m_nCurValue != v ? 1 : 0;
        }
        case BlockType::Pid: {
            auto* pid = static_cast<CPID*>(p);
            // The enable is written so its previous value gives the PID step its edge next scan.
            if (en.Exists())
                WritePin(en);
            int result = 0;
            pid->SimulateStep(en.value, en.Prev(), &result);
            return result;
        }
        case BlockType::Mx: {
            auto* mx = static_cast<CMX*>(p);
            const int s1 = ReadPinNo(nSymbol, 2, 0, 0, true).value;
            const int s2 = ReadPinNo(nSymbol, 3, 0, 0, true).value;
            if (en.value == 0)
                mx->m_nCurValue = 0;
            else
                mx->m_nCurValue = mx->m_nPreset[(s1 ? 2 : 0) + (s2 ? 1 : 0)];
            return en.value;
        }
        case BlockType::Ar: {
            auto* ar = static_cast<CAR*>(p);
            PinVal b = ReadPinNo(nSymbol, 2, 0, 0, true);
            PinVal c = ReadPinNo(nSymbol, 3, 0, 0, true);
            for (PinVal* v : {const_cast<PinVal*>(&en), &b, &c})
                if (v->Exists())
                    WritePin(*v);
            // The ramp's step reads and writes its value in the record: the record holds the engine's value
            // before the step, and what the step leaves is what the record holds after it.
            NameIndex::BlockRun& run = Run(nBlock);
            ar->m_nValue = run.recValue = run.value;
            ar->SimulateStep(en.value, b.value, c.value, en.Prev(), c.Prev());
            run.recValue = ar->m_nValue;
            return ar->m_nValue;
        }
        case BlockType::Mu:
            return en.value ? 1 : 0;
        case BlockType::Shift: {
            auto* sh = static_cast<CShift*>(p);
            // An open clock reads value 0 and previous value 1, so it never shows a rising edge.
            const PinVal clk = ReadPinNo(nSymbol, 2, 0, 1, true);
            if (clk.Exists())
                WritePin(clk);
            if (en.value == 0) {
                // A disabled shift block puts the shared position back to 1.
                m_nShiftPos = 1;
                return 0;
            }
            // At or past the count, not only at it: the position is the project's one for every shift block,
            // and two of them (a file written elsewhere) both advance it (docs/fbd-sim.md).
            if (clk.Prev() == 0 && clk.value != 0)
                m_nShiftPos = m_nShiftPos >= sh->m_nParam[1] ? 1 : m_nShiftPos + 1;
            return 1;
        }
        default:
            return 0;
    }
}

CSimEngine::ClockReading CSimEngine::PcClock() {
    const CTime now = CTime::GetCurrentTime();
    ClockReading c;
    // Weekdays count from 0, one below what GetDayOfWeek gives; the year keeps only its last two
    // digits.
    c.weekday = now.GetDayOfWeek() - 1;
    c.hour = now.GetHour();
    c.minute = now.GetMinute();
    c.second = now.GetSecond();
    c.year2 = now.GetYear() % 100;
    c.month = now.GetMonth();
    c.day = now.GetDay();
    return c;
}

// While the owner gives the relay's clock (linked), modes 1 and 3 take its weekday and time and mode 2 its
// date; mode 0 always runs on the PC's clock.
CSimEngine::ClockReading CSimEngine::RtcClock(int nMode) const {
    ClockReading c = PcClock();
    if (m_pRelayClock == nullptr)
        return c;
    const ClockReading& relay = *m_pRelayClock;
    if (nMode == 1 || nMode == 3) {
        c.weekday = relay.weekday;
        c.hour = relay.hour;
        c.minute = relay.minute;
        c.second = relay.second;
    } else if (nMode == 2) {
        c.year2 = relay.year2;
        c.month = relay.month;
        c.day = relay.day;
    }
    return c;
}

int CSimEngine::EvalRtc(CItemBase* p, int nSymbol) {
    auto* r = static_cast<CRTC*>(p);
    const PinVal en = ReadPinNo(nSymbol, 1, 0, 0, true);
    // An open enable pin gives 0 even though its default value is 0 anyway; only a linked, on
    // enable lets the clock decide.
    if (!en.linked || en.value == 0)
        return 0;
    const int mode = r->m_nMode;
    // Mode 4 is always on while enabled; modes outside 0-4 are off.
    if (mode == 4)
        return 1;
    if (mode < 0 || mode > 4)
        return 0;
    const ClockReading c = RtcClock(mode);
    const RtcRunValues& w = r->m_run;
    const int d1 = w.m_nOnWeekday, d2 = w.m_nOffWeekday, wd = c.weekday;
    if (mode == 0) {
        // Mode 0 works on minutes of the day: 22:00 is 1320, 06:00 is 360.
        const int now = c.hour * 60 + c.minute;
        const int on = w.m_nOnHour * 60 + w.m_nOnMinute, off = w.m_nOffHour * 60 + w.m_nOffMinute;
        if (on == off)
            return 0;
        if (on < off) {
            // A window within one day applies on weekdays d1 .. d2, over the week's end when d1 >
            // d2, and on every day when they are equal.
            if (!(on <= now && now < off))
                return 0;
            if (d1 < d2)
                return d1 <= wd && wd <= d2 ? 1 : 0;
            if (d1 == d2)
                return 1;
            return wd >= d1 || wd <= d2 ? 1 : 0;
        }
        // A window over midnight (on 22:00, off 06:00): on day d1 from 22:00, on days after d1 up
        // to d2 outside 06:00-22:00, and on the day after d2 until 06:00.
        if (d1 < d2) {
            if (wd == d1)
                return now >= on ? 1 : 0;
            if (wd > d1 && wd <= d2)
                return now >= on || now < off ? 1 : 0;
            if (wd == (d2 + 1) % 7)
                return now < off ? 1 : 0;
            return 0;
        }
        // With d1 not below d2 the window over midnight applies on every day.
        return now >= on || now < off ? 1 : 0;
    }
    if (mode == 1) {
        // Mode 1 counts minutes from the start of the week: day 1 at 08:00 is (24 + 8) * 60 =
        // 1920.
        const int now = (wd * 24 + c.hour) * 60 + c.minute;
        const int on = (d1 * 24 + w.m_nOnHour) * 60 + w.m_nOnMinute;
        const int off = (d2 * 24 + w.m_nOffHour) * 60 + w.m_nOffMinute;
        if (d1 < d2)
            return on <= now && now < off ? 1 : 0;
        // On day after the off day, the span wraps over the week's end.
        if (d1 > d2)
            return now >= on || now < off ? 1 : 0;
        const int ond = w.m_nOnHour * 60 + w.m_nOnMinute, offd = w.m_nOffHour * 60 + w.m_nOffMinute;
        const int nowd = c.hour * 60 + c.minute;
        // On and off on the same day: on within that day's window, or, when off comes before on,
        // on the whole week except between off and on of that day.
        if (ond <= offd)
            return wd == d1 && ond <= nowd && nowd < offd ? 1 : 0;
        return wd == d1 && offd <= nowd && nowd < ond ? 0 : 1;
    }
    if (mode == 2) {
        const long long y1 = std::atoi(w.m_strOnYear), y2 = std::atoi(w.m_strOffYear);
        // Dates are compared as YYMMDD numbers: year 5, month 3, day 14 gives 50314; the off date
        // itself is already off.
        long long A = y1 * 10000 + w.m_nOnMonth * 100 + w.m_nOnDay;
        long long B = y2 * 10000 + w.m_nOffMonth * 100 + w.m_nOffDay;
        const long long N = (long long)c.year2 * 10000 + c.month * 100 + c.day;
        // Both years 0 repeat every year: the dates are moved into the current year before
        // comparing.
        if (y1 == 0 && y2 == 0) {
            if (A == B)
                return 0;
            if (A < B) {
                A += (long long)c.year2 * 10000;
                B += (long long)c.year2 * 10000;
                return A <= N && N < B ? 1 : 0;
            }
            // A yearly range over the new year (December 1 to January 31): on from the first date to the end
            // of the year and from the start of the year up to the day before the second date.
            const long long md = N % 10000;
            return md >= A || md < B ? 1 : 0;
        }
        if (A < B)
            return A <= N && N < B ? 1 : 0;
        if (A == B)
            return 0;
        // With years given and the on date after the off date, on before the off date and from the
        // on date onward.
        return N < B || N >= A ? 1 : 0;
    }
    // Mode 3: a one-second pulse once a week.
    const long long now = (((long long)wd * 24 + c.hour) * 60 + c.minute) * 60 + c.second;
    // The pulse's second comes from m_nOffMinute; on only in the second the weekly count matches
    // exactly.
    const long long at = (((long long)d1 * 24 + w.m_nOnHour) * 60 + w.m_nOnMinute) * 60 + w.m_nOffMinute;
    return now == at ? 1 : 0;
}

void CSimEngine::SetOutputQ(int n, int nValue) {
    const int q = BlockNamed(ElementName("Q", n));
    if (BlockAt(q) != nullptr) {
        NameIndex::BlockRun& r = Run(q);
        // The output block's run value is set with its previous value, and Q01-Q08 also reach the
        // output table.
        r.prev = r.value;
        r.value = nValue;
    }
    if (n >= 1 && n <= 8)
        m_prog.m_ioState.Q[n - 1] = nValue;
}

int CSimEngine::EvalPwm(CItemBase* p, int nSymbol) {
    auto* w = static_cast<CPWM*>(p);
    const CString& sym = p->m_strSymbol;
    const char* s = sym;
    const size_t len = std::strlen(s);
    // The output number is the symbol's last digit: "P01" gives 1, which selects clock A and Q01;
    // other numbers use clock B.
    const int n = len ? std::atoi(s + len - 1) : 0;
    PinVal a = ReadPinNo(nSymbol, 1, 0, 0, true);
    if (a.Exists())
        WritePin(a);
    const bool rising = a.Prev() == 0 && a.value != 0, falling = a.Prev() != 0 && a.value == 0;
    if (w->m_nMode == 1) {
        const int b = ReadPinNo(nSymbol, 2, 0, 0, true).value;
        const int c = ReadPinNo(nSymbol, 3, 0, 0, true).value;
        const int d = ReadPinNo(nSymbol, 4, 0, 0, true).value;
        // The stage is the pins' binary value: pins 2 and 4 on give 1 + 4 = 5.
        w->m_nStage = (b ? 1 : 0) + (c ? 2 : 0) + (d ? 4 : 0);
        const bool bClockA = n == 1;
        int result = 0;
        if (rising) {
            (bClockA ? m_fSimClockA : m_fSimClockB) = 0;
            (bClockA ? m_bPwmClockA : m_bPwmClockB) = 1;
        }
        if (falling) {
            (bClockA ? m_bPwmClockA : m_bPwmClockB) = 0;
        } else if (a.value) {
            const float clock = n == 2 ? m_fSimClockB : m_fSimClockA;
            // The clock times 1000, with 0.1 added so a value a float makes a hair short of a
            // whole number still cuts to it: 0.25 gives 250.
            const int t = TruncToInt(clock * 1000.0f + 0.1f);
            const int P = w->m_nLivePeriod, W = w->m_nLiveWidth;
            // With the period above the width, high for t below the width, low up to the period,
            // then the clock restarts and the output goes high again.
            if (P > W) {
                if (t < W) {
                    result = 1;
                } else if (t <= P) {
                    result = 0;
                } else {
                    (bClockA ? m_fSimClockA : m_fSimClockB) = 0;
                    result = 1;
                }
            } else {
                // A width at or above the period keeps the output high, restarting the clock each
                // period.
                result = 1;
                if (t >= P)
                    (bClockA ? m_fSimClockA : m_fSimClockB) = 0;
            }
        }
        SetOutputQ(n, result);
        return result;
    }
    // Pulse output on Q01.
    if (rising) {
        m_nPulseCount = 0;
        m_fSimClockA = 0;
        m_bPwmClockA = 1;
    }
    if (falling) {
        m_bPwmClockA = 0;
        w->m_nStage = 0;
        return 0;
    }
    if (!a.value)
        return 0;
    if (m_fSimClockA <= 0)
        return 1;
    const int F = w->m_nLivePeriod, N = w->m_nLiveWidth;
    // The pulses due so far: frequency times elapsed clock, held at the pulse total N when N is
    // set.
    int cnt = TruncToInt((float)F * m_fSimClockA);
    if (N > 0 && cnt > N)
        cnt = N;
    // The special register 0 entry grows by the pulses added since the last stage.
    m_prog.m_specialDr[0] += cnt - w->m_nStage;
    w->m_nStage = cnt;
    int out = 0;
    if (m_nPulseCount < N) {
        // The output flips on each evaluation while fewer than N pulses were given; each switch to
        // on counts one pulse.
        out = m_prog.m_ioState.Q[0] ? 0 : 1;
        if (out)
            ++m_nPulseCount;
    }
    SetOutputQ(1, out);
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Source values

namespace {

int WidthLimited(long long v, int nWidth) {
    // Only the upper end is cut by width: 12345 gives 9999 at width 4, 1234567 gives 999999 at
    // width 6; other widths and negative values pass within the int range.
    if (nWidth == 4 && v > 9999)
        return 9999;
    if (nWidth == 6 && v > 999999)
        return 999999;
    return Limit(v, -2147483647 - 1, 2147483647);
}

} // namespace

// Kinds of a PWM stage's parameter source: 2 V, 3 A, 4 AT, 5 AQ.
bool CSimEngine::ChannelValue(int nKind, int nChannel, int nWidth, int* pValue) const {
    // Channels outside the tables (a damaged project or relay record) give no value.
    if (nChannel < 0 || nChannel >= kValueTableSize)
        return false;
    // The kinds are the parameter source codes InputSourceAt uses; the channel checks above and
    // below keep every table read within its size.
    switch (nKind) {
        case 2: {
            // The calibration of channel n is element n - 1 of the gain and offset tables, as the V block
            // itself, its dialog and the project file have it.
            if (nChannel < 1 || nChannel > kAnalogChannels)
                return false;
            // In hundredths, cut towards zero after a tenth away from it, so a value a float makes a hair
            // short of its hundredth keeps it on either side of zero (-5.00 stays -500, not -499).
            const double h = ((double)m_prog.m_analogGain[nChannel - 1] * m_prog.m_analogValues[nChannel] +
                              m_prog.m_analogOffset[nChannel - 1]) *
                             100.0;
            *pValue = WidthLimited((long long)(h < 0 ? h - 0.1 : h + 0.1), nWidth);
            return true;
        }
        case 3:
            *pValue = TruncToInt((float)(m_prog.m_analogValues[nChannel] * 100.0 + 0.1));
            return true;
        case 4:
            *pValue = m_prog.m_nTempValues[nChannel];
            return true;
        case 5:
            *pValue = m_prog.m_nAnalogOutValues[nChannel];
            return true;
        default:
            return false;
    }
}

bool CSimEngine::BlockSourceValue(const CItemBase* src, int nOutput, int nWidth, int* pValue,
                                  bool bViaSplit) {
    switch (static_cast<BlockType>(src->m_nType)) {
        case BlockType::AnalogInput:
            return ChannelValue(3, LastDigit(src->m_strSymbol), nWidth, pValue);
        case BlockType::Timer: {
            const auto* t = static_cast<const CTimer*>(src);
            float shown;
            int base;
            if (nOutput == 1) {
                shown = t->m_fCurValue1, base = t->m_nTimeBase1;
            } else if (nOutput == 2) {
                shown = t->m_fCurValue2, base = t->m_nTimeBase2;
            } else {
                return false;
            }
            // Scaled back to the time base's whole units: 12.34 shown with base 0 gives 1234, with
            // base 1 it would be 123.
            const double scale = base == 0 ? 100.0 : (base == 1 ? 10.0 : 1.0);
            *pValue = TruncToInt((float)((double)shown * scale + 0.1));
            return true;
        }
        case BlockType::Counter: {
            const int count = static_cast<const CCounter*>(src)->m_nCurValue;
            char buf[16];
            const int len = std::snprintf(buf, sizeof buf, "%d", count);
            *pValue = nWidth == 4 && len > 4 ? 9999 : count;
            return true;
        }
        case BlockType::AnalogValue:
            return ChannelValue(2, LastDigit(src->m_strSymbol), nWidth, pValue);
        case BlockType::Split: {
            if (bViaSplit)
                return false; // a split item naming another split item: no value (and no endless chain)
            const char* label = src->m_strLabel;
            const char* slash = std::strchr(label, '/');
            const CString name =
                slash ? CString(std::string(label, (size_t)(slash - label)).c_str()) : CString(label);
            const CItemBase* target = BlockAt(BlockNamed(name));
            if (!target)
                return false;
            int output = nOutput;
            if (output < 1) {
                if (slash) {
                    const int d = LastDigit(src->m_strLabel);
                    // Without an output given, the label's last digit picks it: 0 or 2 choose
                    // output 1, 3 output 2, others none (0); a plain label reads output 1.
                    output = d == 0 || d == 2 ? 1 : (d == 3 ? 2 : 0);
                } else {
                    output = 1;
                }
            }
            // Passing true makes a split item reached through another give no value, so the chain
            // is one step deep.
            return BlockSourceValue(target, output, nWidth, pValue, true);
        }
        case BlockType::TempInput:
            *pValue = static_cast<const CAT*>(src)->m_nParam;
            return true;
        case BlockType::AnalogOutput:
            return ChannelValue(5, LastDigit(src->m_strSymbol), nWidth, pValue);
        case BlockType::DataRegister:
            *pValue = static_cast<const CDR*>(src)->m_nCurValue;
            return true;
        case BlockType::AddSub:
        case BlockType::MulDiv:
            *pValue = static_cast<const CArithBlock*>(src)->m_nCurValue;
            return true;
        case BlockType::Pid:
            *pValue = static_cast<const CPID*>(src)->m_nCurValue;
            return true;
        case BlockType::Mx:
            *pValue = static_cast<const CMX*>(src)->m_nCurValue;
            return true;
        case BlockType::Ar:
            *pValue = static_cast<const CAR*>(src)->m_nCurValue;
            return true;
        default:
            return false;
    }
}

BOOL CSimEngine::IsPinLinked(const CString& symbol, int nPin) {
    EnsureIndex();
    return IsPinLinkedAt(SymbolId(symbol), nPin);
}

BOOL CSimEngine::IsPinLinkedAt(int nSymbol, int nPin) const {
    const int pin = PinOf(nSymbol, nPin, true);
    if (pin < 0)
        return FALSE;
    // A pin with a connection text counts as linked even when no block carries that name.
    if (m_index.slots[(size_t)pin].Is(NameIndex::PinSlot::kNamesSource))
        return TRUE;
    // The PWM symbols P01 and P02 count every existing input pin as linked, as their stage tables
    // give the values.
    return m_index.pwmSymbol[(size_t)nSymbol];
}

bool CSimEngine::GetInputSourceValue(const CString& symbol, int nPin, int nWidth, int* pValue) {
    EnsureIndex();
    return InputSourceAt(SymbolId(symbol), nPin, nWidth, pValue);
}

bool CSimEngine::InputSourceAt(int nSymbol, int nPin, int nWidth, int* pValue) {
    // A symbol that neither a block nor a pin holds has no pin: nothing is linked.
    if (nSymbol < 0)
        return true;
    const bool bPwm = m_index.pwmSymbol[(size_t)nSymbol];
    if (bPwm) {
        // The first PWM block of the symbol decides; blocks of other kinds with the same symbol
        // are passed over.
        for (int b = m_index.firstBlock[(size_t)nSymbol]; b >= 0; b = m_index.nextSameSymbol[(size_t)b]) {
            const CItemBase* p = Run(b).p;
            if (!IsType(p->m_nType, BlockType::Pwm))
                continue;
            const auto* w = static_cast<const CPWM*>(p);
            const bool bMode1 = w->m_nMode == 1;
            const int stage = bMode1 ? w->ShownStage() : 0;
            // In mode 1 pin 5 reads the stage's width entry and other pins its period entry; in
            // the other modes the pairs are the other way round.
            const bool bPair1 = nPin == 5 ? bMode1 : !bMode1;
            int kind = 0, value = 0;
            if (stage >= 0 && stage < kPwmStages) {
                kind = bPair1 ? w->m_nWidthSource[stage] : w->m_nPeriodSource[stage];
                value = bPair1 ? w->m_nWidth[stage] : w->m_nPeriod[stage];
            }
            // Source kind 0 is the constant itself; kinds 2-5 read the channel the value names;
            // kind 6 reads block "B" and three decimal digits (7 gives "B007").
            if (kind == 0) {
                *pValue = value;
                return true;
            }
            if (kind >= 2 && kind <= 5) {
                ChannelValue(kind, value, nWidth, pValue);
                return true;
            }
            if (kind == 6) {
                char name[16];
                std::snprintf(name, sizeof name, "B%.3d", value);
                if (const CItemBase* src = BlockAt(BlockNamed(CString(name))))
                    BlockSourceValue(src, 1, nWidth, pValue, false);
                return true;
            }
        }
    }
    const int at = PinOf(nSymbol, nPin, true);
    if (at < 0)
        return true;
    const NameIndex::PinSlot& slot = m_index.slots[(size_t)at];
    if (!slot.Is(NameIndex::PinSlot::kNamesSource))
        return bPwm;
    if (slot.source < 0)
        return true;
    // The slot's source output tells a timer's two time values apart; other kinds ignore it.
    BlockSourceValue(Run(slot.source).p, slot.sourceOutput, nWidth, pValue, false);
    return true;
}

int CSimEngine::GetSourceValue(const CString& symbol, int nPin, int nWidth) {
    EnsureIndex();
    return SourceAt(SymbolId(symbol), nPin, nWidth);
}

int CSimEngine::SourceAt(int nSymbol, int nPin, int nWidth) {
    // -1 when the pin names no source; in the other cases without a value v is never written and
    // -1 comes back too.
    int v = -1;
    if (!InputSourceAt(nSymbol, nPin, nWidth, &v))
        return -1;
    return v;
}

// ---------------------------------------------------------------------------------------------------------------
// Helpers

int CSimEngine::FindDrValue(int nNumber) const {
    // The first data register in list order with the number wins; the special table answers only
    // when no block holds it, and an unknown number gives 0.
    for (CItemBase* p : m_prog.m_blockList.m_blocks)
        if (p && IsType(p->m_nType, BlockType::DataRegister) && static_cast<CDR*>(p)->m_nDrNo == nNumber)
            return static_cast<CDR*>(p)->m_nCurValue;
    if (nNumber >= kSpecialDrFirst && nNumber < kSpecialDrFirst + kSpecialDrCount)
        return m_prog.m_specialDr[nNumber - kSpecialDrFirst];
    return 0;
}

void CSimEngine::UpdateSplitBlockPairs() {
    EnsureIndex();
    for (size_t i = 0; i < m_index.run.size(); ++i) {
        CItemBase* p = m_index.run[i].p;
        if (!p || !IsType(p->m_nType, BlockType::Split))
            continue;
        const int v = std::atoi(p->m_strSymbol);
        int src = -1;
        // Even-numbered split items take their partner's value (the item one below); odd ones take
        // the source of their first pin in table order.
        if (v % 2 == 0) {
            src = m_index.splitPartner[i];
        } else {
            // The source of the item's first pin.
            const int id = m_index.run[i].symbol;
            if (m_index.symbolPinStart[(size_t)id] < m_index.symbolPinStart[(size_t)id + 1])
                src = m_index.slots[(size_t)m_index.symbolPinStart[(size_t)id]].source;
        }
        if (const CItemBase* from = BlockAt(src))
            p->m_nValue = from->m_nValue;
    }
}

int* CSimEngine::AreaEntry(int nKind, int n) {
    IoStateTables& io = m_prog.m_ioState;
    int* table = nullptr;
    int size = 0;
    switch (nKind) {
        case 0:
            table = io.I, size = 12;
            break;
        case 1:
            table = io.X, size = 12;
            break;
        case 2:
            table = io.Q, size = 8;
            break;
        case 3:
            table = io.Y, size = 12;
            break;
        case 4:
            table = io.M, size = 64;
            break;
        case 5:
            table = io.N, size = 64;
            break;
        default:
            return nullptr;
    }
    // Element numbers count from 1: n = 10 in the M table is io.M[9]; numbers outside 1..size give
    // null.
    return n >= 1 && n <= size ? &table[n - 1] : nullptr;
}

void CSimEngine::Hold(CItemBase* p) {
    // A held block answers with its current value for the rest of the scan; input-type blocks also
    // show their forced mark.
    m_held.insert(p);
    if (CSwitchedElement* marks = SwitchMarksOf(p))
        marks->m_bForced = 1;
}

void CSimEngine::EndHolds() {
    if (m_held.empty())
        return;
    // Through the block list: a held block taken out of it meanwhile is not touched.
    for (CItemBase* p : m_prog.m_blockList.m_blocks)
        if (p != nullptr && m_held.count(p) != 0)
            if (CSwitchedElement* marks = SwitchMarksOf(p))
                marks->m_bForced = 0;
    // Every hold ends here, including those whose blocks are no longer in the list.
    m_held.clear();
}

void CSimEngine::UpdateLinkBlocks() {
    EnsureIndex();
    LoadRun();
    UpdateLinkBlocksIndexed();
    StoreRun();
}

void CSimEngine::UpdateLinkBlocksIndexed() {
    for (size_t k = 0; k < m_index.dataLinks.size(); ++k) {
        const int block = m_index.dataLinks[k];
        // Only link blocks that are on this scan act.
        if (Run(block).value == 0)
            continue;
        const int* prm = static_cast<const CLink*>(Run(block).p)->m_nParam; // mode, area, first, slot, count
        // Mode 0 copies area elements out to the switch slots; other modes copy the slots into the
        // area, except while monitoring.
        if (prm[0] == 0)
            CopyLinkRangeOut(prm[3], prm[1], prm[2], prm[4]);
        else if (!m_bMonitoring)
            ApplyLinkRangeIndexed(prm[3], prm[1], prm[2], prm[4]);
    }
}

void CSimEngine::CopyLinkRangeOut(int nSlot, int nKind, int nFirst, int nCount) {
    for (int k = 0; k < nCount; ++k) {
        const int slot = nSlot + k;
        const int* e = AreaEntry(nKind, nFirst + k);
        // Slots outside 1-64 and elements outside their table are skipped.
        if (slot < 1 || slot > kSwitchSlots || e == nullptr)
            continue;
        // Example: slot 3, kind 4, first 10, count 2 puts M10 and M11 (io.M[9], io.M[10]) into
        // slots 3 and 4.
        SwitchStates()[slot - 1] = *e;
    }
}

void CSimEngine::ApplyLinkRange(int nSlot, int nKind, int nFirst, int nCount) {
    EnsureIndex();
    LoadRun();
    ApplyLinkRangeIndexed(nSlot, nKind, nFirst, nCount);
    StoreRun();
}

void CSimEngine::ApplyLinkRangeIndexed(int nSlot, int nKind, int nFirst, int nCount) {
    const char* prefix = AreaPrefix(nKind);
    if (*prefix == '\0')
        return;
    for (int k = 0; k < nCount; ++k) {
        const int slot = nSlot + k;
        if (slot < 1 || slot > kSwitchSlots)
            continue;
        const int value = SwitchStates()[slot - 1];
        // The block name is written in hex while the table index is the same number: element 10 is
        // block "M0A" and io.M[9].
        const int block = BlockNamed(ElementName(prefix, nFirst + k));
        if (CItemBase* p = BlockAt(block)) {
            Hold(p);
            NameIndex::BlockRun& r = Run(block);
            r.prev = r.value;
            // The block is held, so its evaluation in this scan keeps the slot's value instead of
            // following its input.
            r.value = value;
        }
        if (int* e = AreaEntry(nKind, nFirst + k))
            *e = value;
    }
}

void CSimEngine::ShiftStep() {
    EnsureIndex();
    LoadRun();
    ShiftStepIndexed();
    StoreRun();
}

void CSimEngine::ShiftStepIndexed() {
    auto* s = static_cast<CShift*>(BlockAt(m_index.firstShift));
    if (s == nullptr || Run(m_index.firstShift).value == 0)
        return;
    // The parameters give the area, the number of outputs and the first element; area 0-2 picks Q,
    // Y or M and any other value N.
    const int area = s->m_nParam[0], outputs = s->m_nParam[1], first = s->m_nParam[2];
    static const char* const kLetter[4] = {"Q", "Y", "M", "N"};
    static const int kKind[4] = {2, 3, 4, 5};
    const int a = area >= 0 && area <= 2 ? area : 3;
    // One output is on: with first 3, four outputs and position 2, elements 3..6 are written and
    // element 4 is on.
    const int target = m_nShiftPos + first - 1;
    for (int n = first; n <= first + outputs - 1; ++n) {
        const int on = n == target ? 1 : 0;
        // Numbers outside the area's table (a damaged or hostile block) name no element and are skipped.
        if (int* e = AreaEntry(kKind[a], n))
            *e = on;
        // Names beyond two hex digits are not looked up; the area table above already took the
        // valid ones.
        if (n < 0 || n > 0xFF)
            continue;
        const int block = BlockNamed(ElementName(kLetter[a], n));
        if (CItemBase* p = BlockAt(block)) {
            NameIndex::BlockRun& r = Run(block);
            r.prev = r.value;
            // Held like a link range's element, so the shift's state stands for the rest of the
            // scan.
            Hold(p);
            r.value = on;
        }
    }
}

void CSimEngine::ClampBlockRuntimeValues(const CString& symbol) {
    if (!m_bRunning)
        return;
    for (CItemBase* p : m_prog.m_blockList.m_blocks) {
        if (!p || p->m_strSymbol != symbol || !IsType(p->m_nType, BlockType::Counter))
            continue;
        auto* c = static_cast<CCounter*>(p);
        // Only while running: a mode 0 or 2 counter whose preset was lowered below its count is
        // pinned to the new preset.
        if ((c->m_nMode == 0 || c->m_nMode == 2) && c->m_nCurValue >= c->m_nPreset)
            c->m_nCurValue = c->m_nPreset;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Run

void CSimEngine::BuildScanList() {
    std::deque<int> lists[5]; // M, N, Q, Y, other
    const auto& blocks = m_prog.m_blockList.m_blocks;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const CItemBase* p = blocks[i];
        if (!p)
            continue;
        switch (static_cast<BlockType>(p->m_nType)) {
            case BlockType::Marker:
                lists[0].push_back((int)i);
                break;
            case BlockType::NMarker:
                lists[1].push_back((int)i);
                break;
            case BlockType::Output:
                lists[2].push_back((int)i);
                break;
            case BlockType::YOutput:
                lists[3].push_back((int)i);
                break;
            case BlockType::Hmi:
            case BlockType::Pwm:
            case BlockType::Shift:
            case BlockType::DataLink:
                lists[4].push_back((int)i);
                break;
            // Other blocks are listed once for each output pin without a link, so a block with two
            // open outputs appears twice; the second pass finds it evaluated.
            default:
                // Once for every output pin no link leaves: blocks whose outputs all feed others are
                // evaluated when a consumer asks for them.
                for (int k = m_index.symbolPinStart[(size_t)m_index.run[i].symbol];
                     k < m_index.symbolPinStart[(size_t)m_index.run[i].symbol + 1]; ++k) {
                    const PinRecord& pin = *m_index.pins[(size_t)k];
                    if (pin.m_nPinKind == 1 && pin.m_nLinkCount == 0)
                        lists[4].push_back((int)i);
                }
                break;
        }
    }
    for (int k = 0; k < 4; ++k) {
        auto& l = lists[k];
        // Each list is sorted by its symbols' hex numbers, so M01 is evaluated before M02; symbols
        // without a hex tail (-1) come first.
        for (int i = (int)l.size() - 1; i >= 0; --i)
            for (int j = 0; j < i; ++j)
                if (HexTail(blocks[(size_t)l[(size_t)j]]->m_strSymbol) >
                    HexTail(blocks[(size_t)l[(size_t)i]]->m_strSymbol))
                    std::swap(l[(size_t)j], l[(size_t)i]);
    }
    m_scanList.clear();
    for (auto& l : lists)
        m_scanList.insert(m_scanList.end(), l.begin(), l.end());
}

void CSimEngine::Start() {
    m_bRunning = 1;
    m_prog.m_bPanelLive = 1;
    m_prog.SetLiveLook(1, 0);
    // The names are resolved for the run (and again whenever the program changes).
    InvalidateIndex();
    EnsureIndex();
    BuildScanList();
    for (size_t i = 0; i < m_index.run.size(); ++i) {
        const CItemBase* p = m_index.run[i].p;
        if (!p)
            continue;
        const int id = m_index.run[i].symbol;
        if (IsType(p->m_nType, BlockType::AndEdge)) {
            int n = 0;
            for (int k = m_index.symbolPinStart[(size_t)id]; k < m_index.symbolPinStart[(size_t)id + 1]; ++k) {
                PinRecord& pin = *m_index.pins[(size_t)k];
                if (pin.m_nPinKind == 0 && n < 3) {
                    // The first three input pins of an AND edge block start at 1 in their records
                    // and slots.
                    SetPinValue(k, 1);
                    ++n;
                }
            }
        } else if (IsType(p->m_nType, BlockType::Counter)) {
            const int pin = PinOf(id, 1, true);
            // A counter's pin 1 starts at 1 the same way.
            if (pin >= 0)
                SetPinValue(pin, 1);
        }
    }
    // The first scan turns M31 on and sets the markers' states to 0.
    m_bFirstScan = 1;
}

void CSimEngine::Stop() {
    m_bRunning = 0;
    m_bCounterClock = 0;
    for (CItemBase* p : m_prog.m_blockList.m_blocks) {
        if (!p)
            continue;
        // The values cleared here include stored ones (a data register's value and output, the current
        // values of the arithmetic, PID, multiplexer and ramp blocks).
        m_keeper.BeforeRunWrites(p);
        p->m_bSimulating = 0;
        p->m_bMonitoring = 0;
        p->m_nValue = 0;
        p->m_nPrevValue = 0;
        p->m_bEvaluated = 0;
        p->m_bEvaluating = 0;
        switch (static_cast<BlockType>(p->m_nType)) {
            case BlockType::Timer: {
                auto* t = static_cast<CTimer*>(p);
                t->m_fCurValue1 = t->m_fCurValue2 = 0;
                t->m_nTicks1 = t->m_nTicks2 = 0;
                t->m_bRunning1 = t->m_bRunning2 = 0;
                break;
            }
            case BlockType::Counter: {
                auto* c = static_cast<CCounter*>(p);
                const bool bKeep =
                    RetentiveCounters() && (c->m_nMode == 2 || c->m_nMode == 3 || c->m_nMode == 5);
                if (!bKeep)
                    c->m_nCurValue = 0;
                c->m_bFirstScan = 1;
                c->m_fCurFixedTime = 0;
                break;
            }
            case BlockType::DataRegister: {
                auto* d = static_cast<CDR*>(p);
                // Registers in the special range keep their value through a stop.
                if (d->m_nDrNo < kSpecialDrFirst || d->m_nDrNo >= kSpecialDrFirst + kSpecialDrCount)
                    d->m_nCurValue = 0;
                break;
            }
            case BlockType::Comparator: {
                auto* c = static_cast<CAnalogCompare*>(p);
                c->m_fCurValue1 = c->m_fCurValue2 = 0; // the working operands; the constants stay
                break;
            }
            case BlockType::AnalogOutput:
                static_cast<CAQ*>(p)->m_nCurValue = 0;
                break;
            case BlockType::AddSub:
            case BlockType::MulDiv:
                static_cast<CArithBlock*>(p)->m_nCurValue = 0;
                break;
            case BlockType::Pid:
                static_cast<CPID*>(p)->m_nCurValue = 0;
                break;
            case BlockType::Mx:
                static_cast<CMX*>(p)->m_nCurValue = 0;
                break;
            case BlockType::Ar: {
                // The run's state goes with the run: a stop phase or hold left over would make the next run's
                // ramp go to its offset after the start hold although its input 3 never rose in that run.
                auto* ar = static_cast<CAR*>(p);
                ar->m_nCurValue = 0;
                ar->m_bStartDelay = ar->m_bStopping = 0;
                break;
            }
            default:
                break;
        }
        m_keeper.AfterRunWrites(p);
    }
    for (LinkRecord& l : m_prog.m_linkTable.m_links) {
        l.m_bSimulating = 0;
        l.m_bMonitoring = 0;
        l.m_nValue = 0;
    }
    for (PinRecord& pin : m_prog.m_pinTable.m_pins) {
        pin.m_nValue = 0;
        pin.m_nPrevValue = 0;
    }
    // The next TakePinValues reads every pin's cleared record again instead of a list.
    m_index.takeAllPins = true;
    // The records were cleared from here: read in again at the next use.
    InvalidateIndex();
    m_prog.m_ioState = IoStateTables{};
    // The simulated analog inputs, temperature inputs and the analog outputs of modes 0 and 1 start from 0.
    for (int n = 0; n <= kAnalogChannels; ++n)
        m_prog.m_analogValues[n] = 0;
    // Temperature entries 0-4 are cleared, and analog output entries only where AqMode is 0 or 1.
    for (int n = 0; n <= 4; ++n) {
        m_prog.m_nTempValues[n] = 0;
        if (AqMode(n) == 0 || AqMode(n) == 1)
            m_prog.m_nAnalogOutValues[n] = 0;
    }
    m_fSimClockA = m_fSimClockB = 0;
    m_bPwmClockA = m_bPwmClockB = 0;
    m_firedStimuli.clear();
    for (int k = 0; k < kSwitchSlots; ++k)
        SwitchStates()[k] = 0;
    EndHolds();
    m_prog.m_bPanelLive = 0;
    // The shared shift position is 0 until a disabled shift block puts it to 1.
    m_nShiftPos = 0;
}

namespace {

// The data register block's number when it is one of registers 201-240, as an index from 0; else -1.
int CarriedRegisterIndex(const CItemBase* p) {
    if (p == nullptr || !IsType(p->m_nType, BlockType::DataRegister))
        return -1;
    const int n = static_cast<const CDR*>(p)->m_nDrNo;
    return n >= kSpecialDrFirst && n < kSpecialDrFirst + kSpecialDrCount ? n - kSpecialDrFirst : -1;
}

} // namespace

void CSimEngine::KeepStoredValues() {
    m_keeper.Begin();
    // A copy of the register table's range is kept so PutBackStoredValues can restore it after the
    // run.
    std::copy_n(m_prog.m_specialDr + (kDrTableFirst - kSpecialDrFirst), kDrTableCount, m_storedDrTable);
    m_bTableKept = true;
    m_bTableInPlace = false;
    // A register 201-240 starts from the value the last run left it, unless its value was edited since.
    for (CItemBase* p : m_prog.m_blockList.m_blocks) {
        const int k = CarriedRegisterIndex(p);
        if (k < 0 || !m_carriedDr[k].bHeld)
            continue;
        auto* d = static_cast<CDR*>(p);
        // The last run's value is carried over only while the register still shows what was stored
        // after that run: 7 stored, 12 carried over, the block still at 7, it starts at 12; edited
        // to 9, it keeps 9.
        if (d->m_nCurValue != m_carriedDr[k].nStored)
            continue;
        m_keeper.BeforeRunWrites(p);
        d->m_nCurValue = m_carriedDr[k].nValue;
        m_keeper.AfterRunWrites(p);
    }
}

void CSimEngine::PutBackStoredValues() {
    // The first block of a register number holds its value, as FindDrValue reads it.
    bool seen[kSpecialDrCount] = {};
    for (const CItemBase* p : m_prog.m_blockList.m_blocks)
        if (const int k = CarriedRegisterIndex(p); k >= 0 && !seen[k]) {
            seen[k] = true;
            // The value the run leaves, for KeepStoredValues to carry into the next run.
            m_carriedDr[k].nValue = static_cast<const CDR*>(p)->m_nCurValue;
        }
    m_keeper.PutBack(m_prog.m_blockList);
    if (m_bTableKept && !m_bTableInPlace)
        std::copy_n(m_storedDrTable, kDrTableCount, m_prog.m_specialDr + (kDrTableFirst - kSpecialDrFirst));
    m_bTableKept = m_bTableInPlace = false;
    for (int k = 0; k < kSpecialDrCount; ++k)
        m_carriedDr[k].bHeld = false;
    for (const CItemBase* p : m_prog.m_blockList.m_blocks)
        if (const int k = CarriedRegisterIndex(p); k >= 0 && !m_carriedDr[k].bHeld) {
            // The value now stored for each register, against which KeepStoredValues tells whether
            // it was edited.
            m_carriedDr[k].bHeld = true;
            m_carriedDr[k].nStored = static_cast<const CDR*>(p)->m_nCurValue;
        }
}

void CSimEngine::StoredValuesInPlace(bool bInPlace) {
    m_keeper.StoredInPlace(bInPlace, m_prog.m_blockList);
    if (m_bTableKept && bInPlace != m_bTableInPlace) {
        // Swapping exchanges the kept and the live table, so a second call with the same flag
        // changes nothing and the opposite flag swaps them back.
        std::swap_ranges(m_storedDrTable, m_storedDrTable + kDrTableCount,
                         m_prog.m_specialDr + (kDrTableFirst - kSpecialDrFirst));
        m_bTableInPlace = bInPlace;
    }
}

void CSimEngine::Scan() {
    EnsureIndex();
    // No evaluation is under way between scans (a stack left by an exception is dropped).
    m_evalStack.clear();
    auto& run = m_index.run;
    IoStateTables& io = m_prog.m_ioState;
    // The output states before the scan, for the stimulus triggers: Q01-Q08 then Y01-Y0C.
    int before[20];
    // before holds Q01-Q08 at 0-7 and Y01-Y0C at 8-19, the numbering the stimulus records use.
    for (int k = 0; k < 8; ++k)
        before[k] = io.Q[k];
    for (int k = 0; k < 12; ++k)
        before[8 + k] = io.Y[k];
    // The holds of the last scan end; every block is read in from its record (what was switched from outside
    // since the last scan included), takes its previous value and its refreshed parameters.
    EndHolds();
    for (size_t i = 0; i < run.size(); ++i) {
        CItemBase* p = run[i].p;
        // The record eight places ahead is asked for while this one is loaded.
        if (i + kPrefetchAhead < run.size())
            PrefetchRecord(run[i + kPrefetchAhead].p, sizeof(CItemBase) + 64);
        if (!p)
            continue;
        // Loaded and cleared of last scan's evaluation marks before the parameters are refreshed.
        LoadBlock(i);
        NameIndex::BlockRun& r = run[i];
        r.evaluated = 0;
        r.evaluating = 0;
        UpdateBlockValue((int)i);
        if (IsType(r.type, BlockType::Marker)) {
            // M31 is on in the first scan only; M32 turns every scan.
            const char* s = p->m_strSymbol;
            const size_t len = std::strlen(s);
            // Markers are told by the last two characters only, so any marker symbol ending in
            // "31" or "32" is treated this way.
            if (len >= 2 && std::strcmp(s + len - 2, "31") == 0 && m_bFirstScan)
                r.value = 1;
            else if (len >= 2 && std::strcmp(s + len - 2, "32") == 0)
                r.value = r.value ? 0 : 1;
        }
    }
    // Taken after every block was loaded and before any evaluation, so edges compare against the
    // last scan's end.
    TakePinValues();
    if (!m_scanList.empty()) {
        ShiftStepIndexed();
        UpdateLinkBlocksIndexed();
        // Run again after the link blocks, so a link range over the same elements leaves the
        // shift's states standing.
        ShiftStepIndexed();
        for (int index : m_scanList)
            if (index >= 0 && (size_t)index < run.size() && run[(size_t)index].p)
                run[(size_t)index].value =
                    TruncToInt(EvalAt(m_index.firstBlock[(size_t)run[(size_t)index].symbol]));
        // The links show their sources' values; analog and high-speed sources and second outputs show none.
        // A link's record is written only when its value changed.
        auto& links = m_prog.m_linkTable.m_links;
        for (size_t k = 0; k < m_index.links.size(); ++k) {
            NameIndex::LinkRun& l = m_index.links[k];
            const int v = l.showsNone ? 0 : TruncToInt(EvalAt(l.source));
            if (v != l.value)
                links[k].m_nValue = l.value = v;
        }
    }
    // The area tables take the blocks' values before the run values are written back to the
    // records.
    StoreStates();
    StoreRun();
    // Stimulus triggers.
    m_firedStimuli.clear();
    for (size_t k = 0; k < m_prog.m_stimuli.size(); ++k) {
        const StimulusRecord& r = m_prog.m_stimuli[k];
        auto state = [&](int n, bool bNew) {
            if (!bNew)
                return before[n];
            // New states: 0-7 from Q, 8-19 from Y.
            return n < 8 ? io.Q[n & 7] : io.Y[(n - 8) % 12];
        };
        // Outputs outside Q01-Q08 and Y01-Y0C (a damaged project file) never trigger.
        if (r.m_nOutputA < 0 || r.m_nOutputA >= 20 || (r.m_bUseB && (r.m_nOutputB < 0 || r.m_nOutputB >= 20)))
            continue;
        // Edge 0 wants the output on, any other edge wants it off.
        const int wantA = r.m_nEdgeA == 0 ? 1 : 0;
        const bool okA = (state(r.m_nOutputA, true) != 0) == (wantA != 0);
        const bool chA = (state(r.m_nOutputA, true) != 0) != (state(r.m_nOutputA, false) != 0);
        bool fire;
        if (!r.m_bUseB) {
            fire = okA && chA;
        } else {
            const int wantB = r.m_nEdgeB == 0 ? 1 : 0;
            const bool okB = (state(r.m_nOutputB, true) != 0) == (wantB != 0);
            const bool chB = (state(r.m_nOutputB, true) != 0) != (state(r.m_nOutputB, false) != 0);
            // Example: edge A 0 on Q03, Q03 going from 0 to 1 and B already in its wanted state
            // fires; B alone changing with A already on fires too.
            fire = okA && okB && (chA || chB);
        }
        if (fire)
            m_firedStimuli.push_back((int)k);
    }
    m_bFirstScan = 0;
}

void CSimEngine::StoreStates() {
    // The states of the outputs and markers follow their blocks; the markers start the run at 0.
    for (const NameIndex::StateBlock& st : m_index.states) {
        NameIndex::BlockRun& r = Run(st.block);
        // Markers and N markers are cleared into their tables on the first scan; outputs keep
        // their values.
        if (st.kind >= 4 && m_bFirstScan)
            r.value = 0;
        // Numbers from the symbols' hex tails: -1 or numbers beyond the table give no entry and
        // are skipped.
        if (int* e = AreaEntry(st.kind, st.number))
            *e = r.value;
    }
}

int CSimEngine::ApplyStimulus(int k, int nModelCode) {
    EnsureIndex();
    if (k < 0 || (size_t)k >= m_prog.m_stimuli.size())
        return -1;
    const StimulusRecord& r = m_prog.m_stimuli[(size_t)k];
    // Input level 0 switches the input on, any other level off.
    const int level = r.m_nInputLevel == 0 ? 1 : 0;
    IoStateTables& io = m_prog.m_ioState;
    const int index = r.m_nInput;
    if (index >= 12) {
        // Expansion inputs X01-X0C; a larger index from a damaged file switches nothing.
        if (index - 12 < 12) {
            io.X[index - 12] = level;
            m_prog.ApplyOutsideState("X", index - 12, level);
        }
        return -1;
    }
    if (index < 0)
        return -1;
    int channel = -1;
    auto input = [&]() {
        m_prog.ApplyOutsideState("I", index, level);
        io.I[index] = level;
    };
    auto analog = [&]() {
        if (index >= 8) {
            // Inputs 8 and up also drive an analog channel one above the input's analog number:
            // index 9 sets m_analogValues[2] to 9.8 or 4.99 and returns channel 1.
            m_prog.m_analogValues[index - 7] = level ? 9.8f : 4.99f;
            m_prog.ApplyOutsideState("Ai", index - 8, level);
            channel = index - 8;
        }
    };
    // Inputs 0-5 are plain inputs on every model and return no channel.
    if (index <= 5) {
        input();
        return -1;
    }
    // Only the low byte of the model code decides which of inputs 6-11 switch as inputs, as analog
    // channels or both; each test below is applied on its own, so more than one may act.
    const int code = nModelCode & 0xFF;
    if ((code & 0x18) == 0 && (index == 8 || index == 9)) {
        input();
        analog();
    }
    if ((code & 0x18) == 0x10) {
        input();
        if (index != 6 && index != 7)
            analog();
    }
    if ((code & 0x48) == 0x48 && (index == 8 || index == 9))
        input();
    if ((code & 0x0A) == 0x0A)
        input();
    // The analog channel switched, or -1 when none was.
    return channel;
}

} // namespace fbd
