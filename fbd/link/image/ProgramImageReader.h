// The read side of the program image: turns the records a relay hands back into blocks of the program with
// their parameters, their pins and the names of the sources of their inputs, and then adds the operand blocks
// (inputs, constants, coils) those names refer to. The links themselves are drawn afterwards from the pins'
// connection names by the sheet editor.
//
// The reader works on the program and operand pool it is given and nothing else. Every byte a relay sends is
// checked before it is used: a record that is cut short, holds a character where a digit belongs, or names an
// operand number the model does not have is refused with "module data error!" and adds nothing.
#pragma once

#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

#include <memory>
#include <utility>
#include <vector>

namespace fbd::image {

inline constexpr const char* kModuleDataError = "module data error!";

enum class ReadResult {
    Created, // a block was added with its pins
    Empty,   // the record names nothing (a free block number, an unused coil, an analog output of value 0)
    Skipped, // a kind this program does not know: nothing added, the Read goes on
    Refused, // a damaged record: nothing added, m_strError says why; the Read must stop
};

class CProgramImageReader {
public:
    // New blocks are placed at origin (the read's alignment spreads them afterwards).
    CProgramImageReader(CFbdProgramData& program, COperandPool& pool, CPoint origin = CPoint(10, 10));

    // Before the first record: empties the list of referenced sources and clears the unavailable flag.
    void Begin();

    // One reply of the block read ("DR"): the block with its parameters and pins.
    ReadResult DecodeBlockReply(const BYTE* pReply, int nLength);
    // One reply of the analog output read ("PR") for output nIndex (0-based).
    ReadResult DecodeAnalogOutputReply(const BYTE* pReply, int nLength, int nIndex);
    // One reply of a coil area read ("OR"): Q, Y, M, N, H, L, P or S.
    ReadResult DecodeCoilReply(const BYTE* pReply, int nLength);

    // The same for relays with firmware 2.5 and lower: a block read reply (commands 8-15) and a coil area
    // reply (commands 16-22, 66). Two-digit block names come back widened to three digits (B05 is B005).
    ReadResult DecodeBlockReplyOld(const BYTE* pReply, int nLength);
    ReadResult DecodeCoilReplyOld(const BYTE* pReply, int nLength);
    bool DecodeBlockRecordOld(const CItemBase& block, const BYTE* pRecord, int nLength);

    // Settings and glyphs read around the program. Each takes nothing from a damaged reply and answers false.
    // A glyph read reply ("UR"): the 64 hex characters at 9-72 into user glyph nIndex (0-59).
    bool DecodeGlyphReply(const BYTE* pReply, int nLength, int nIndex);
    // An analog read reply ("AR") of channel 1-8: gain at 7-9, sign at 10 ('+' positive), offset at 11-12.
    bool DecodeAnalogReply(const BYTE* pReply, int nLength, int nChannel);
    // The relay settings of the older firmware: "SR" digits 9-12 are settings 2, 0, 1 and 3; "XR" byte 7 is
    // setting 5 and byte 8 a value v giving settings 7 = v, 4 = v % 2 and 6 = v / 2.
    bool DecodeSrReply(const BYTE* pReply, int nLength);
    bool DecodeXrReply(const BYTE* pReply, int nLength);

    // The pins of a block just decoded from its record (appended to the pin table, connection names from the
    // record's source codes). False when a source code is damaged (no pin is added then).
    bool DecodeBlockRecord(const CItemBase& block, const BYTE* pRecord, int nLength);

    // A source name met while decoding; names of timers, counters and analog inputs ("T", "C", "A0") are
    // not collected.
    void NoteSourceName(const CString& strName);
    // An input pin fed by a constant ("HHH" high, else low): wired to High001 or Low001 and appended.
    void AddConstantSourcePin(PinRecord pin, const CString& strCode);
    // After all records: one input-kind block for every connection name no block bears yet.
    void PlaceInputBlocks();
    // Then one output or marker block for every collected name no block bears yet.
    void PlaceOutputCoils();

    // Last, after the rebuild: gives every linked input pin its source output pin. The connection name
    // becomes the source block's name and m_nSourceId the id of its output pin, ready for the sheet editor to
    // draw the link. Names as the records carry them are resolved: "b012" is output 2 of B012, "A01" the
    // analog input Ai01, "T04" the timer with that number (output 2 of a two-timer block for its second
    // number, decimal as the older records write it), "C0A" the counter with that number (hex), "DR0B" the
    // data register. A name that no block answers leaves the pin unconnected; the ids of those pins are
    // returned.
    std::vector<int> ResolveSources();

    // The names collected by NoteSourceName, in order, without duplicates.
    std::vector<CString> m_readSourceNames;
    // Set when the program needs a high-speed input the model does not offer.
    bool m_bElementUnavailable = false;
    // The last block added, or null.
    CItemBase* m_pNewBlock = nullptr;
    // Why the last record was refused.
    CString m_strError;

private:
    ReadResult Refuse();
    ReadResult Finish(std::unique_ptr<CItemBase> block, int nPins, const CString& strSymbol,
                      const BYTE* pReply, int nLength, bool bOld,
                      const std::vector<std::pair<OperandKind, int>>& marks, const char* pszName);
    CItemBase* Append(std::unique_ptr<CItemBase> block, int nPinCount, const CString& strSymbol);
    bool FindBlock(const CString& strSymbol) const;

    CFbdProgramData& m_program;
    COperandPool& m_pool;
    CPoint m_origin;
};

} // namespace fbd::image
