/*
 * Builds the ordered list of fixed-length records that write an FBD program into a relay, each
 * record tagged with two letters and sized by the request length of its command number.
 * CProgramImage keeps a reference to the program, so the program must outlive it, and a copy of
 * the target. Each Build method fills a RecordBuffer at fixed positions, mostly through Fields,
 * which range-checks every value and remembers a failure. EncodeInputSources then writes the
 * wiring, and the record is either refused through Refuse or closed with Finish. BuildRecords
 * calls the builders in one fixed order and stops at the first refusal.
 */
#include "fbd/link/image/ProgramImage.h"

#include "common/link/RecordReplies.h"
#include "common/link/RelayProtocol.h"
#include "common/link/RelayTables.h"
#include "fbd/blocks/Blocks.h"
#include "common/link/GlyphCodec.h"
#include "fbd/link/image/ImageLayout.h"

#include <cstdlib>
#include <cstring>

namespace fbd::image {

using namespace layout;

namespace {

// Request length of a command in the Fbd program's table; every RecordBuffer here is sized by it.
int Len(int nCommand) {
    return relaytables::RequestLength(RelayProgram::Fbd, nCommand);
}

// Copies exactly GetLength characters, so the result doesn't depend on a terminator.
std::string Str(const CString& s) {
    return std::string(static_cast<const char*>(s), (size_t)s.GetLength());
}

// Compares only as many characters as the prefix has, so "High2" starts with "High".
bool StartsWith(const CString& s, const char* prefix) {
    return std::strncmp(static_cast<const char*>(s), prefix, std::strlen(prefix)) == 0;
}

// The two commands BlockRecordCommand gives a type 21 block, one for each mode.
bool IsCounterCommand(int nCommand) {
    return nCommand == 78 || nCommand == 79;
}

} // namespace

CProgramImage::CProgramImage(const CFbdProgramData& program, const ImageTarget& target)
    : m_program(program), m_target(target) {}

// Linear search that skips null entries and returns the first block whose symbol matches, or null.
const CItemBase* CProgramImage::FindBlock(const CString& strSymbol) const {
    for (const CItemBase* b : m_program.m_blockList.m_blocks)
        if (b != nullptr && b->m_strSymbol == strSymbol)
            return b;
    return nullptr;
}

// Kinds are compared only as zero or non-zero, so any two non-zero kinds match each other.
const PinRecord* CProgramImage::FindPin(const CString& strSymbol, const CString& strPinNo, int nKind) const {
    for (const PinRecord& p : m_program.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == strSymbol && p.m_strPinNo == strPinNo &&
            (p.m_nPinKind != 0) == (nKind != 0))
            return &p;
    return nullptr;
}

// A connection whose first character is a digit 1-9 names a split point, not a block; any other
// text is the source name itself.
CString CProgramImage::SourceNameOf(const PinRecord& pin) const {
    const CString& c = pin.m_strConnection;
    if (!c.IsEmpty() && c[0] >= '1' && c[0] <= '9') {
        const CItemBase* split = FindBlock(c);
        if (split == nullptr)
            return CString();
        // The label lists the names the split point joins, the source first.
        const CString& label = split->m_strLabel;
        const int slash = label.Find('/');
        // For a label "B001/B002" this gives "B001"; a label without a slash is returned whole.
        return slash < 0 ? label : label.Left(slash);
    }
    return c;
}

// Needs an exact match; EncodeInputSources passes the literal words after its own prefix test.
void CProgramImage::PutConstantCode(RecordBuffer& record, const CString& strText, int pos) {
    if (strText == "High")
        record.PutText(pos, "HHH", 3);
    else if (strText == "Low")
        record.PutText(pos, "LLL", 3);
}

// Scans the whole pin table for connected pins of kind 0 that belong to strName. It asks PlaceOf
// where each pin number sits in the layout of nCommand. Bounds are not checked here, because every
// caller tests r.Overflowed() and the Fields flag after this call.
void CProgramImage::EncodeInputSources(const CItemBase& block, const CString& strName, RecordBuffer& record,
                                       int nCommand) const {
    for (const PinRecord& pin : m_program.m_pinTable.m_pins) {
        if (pin.m_strBlockSymbol != strName || pin.m_strConnection.IsEmpty() || pin.m_nPinKind != 0)
            continue;
        const CString source = SourceNameOf(pin);
        if (source.IsEmpty())
            continue; // a split point that no block carries: the slot keeps its fill
        // A pin number that isn't numeric parses as 0 and goes to whatever place PlaceOf gives pin
        // 0.
        const int n = std::atoi(pin.m_strPinNo);
        const Place place = PlaceOf(nCommand, block, n);
        switch (place.kind) {
            case Place::None:
                break;
            // Writes the name from InputSourceName, not the computed source, as a '1' flag, then
            // spacesTo spaces, then up to four characters.
            case Place::RefAt: {
                CString ref = m_program.InputSourceName(&block, n);
                if (ref.GetLength() > 0 && ref[0] == ' ')
                    ref = ref.Mid(1);
                record.Put(place.pos, '1');
                if (place.spacesTo > 0)
                    record.Fill(place.pos + 1, place.spacesTo, ' ');
                // A name never runs past its field: four characters at most.
                record.PutText(place.pos + 1, Str(ref), 4);
                break;
            }
            // A source starting with "HS", for example "HS05", goes out as 'I' plus its last two
            // characters, "I05". Any other source falls through to the slot rules below.
            case Place::HsAt:
                if (StartsWith(source, "HS") && source.GetLength() >= 2) {
                    record.Put(place.pos, 'I');
                    record.PutText(place.pos + 1, Str(source.Right(2)), 2);
                    break;
                }
                [[fallthrough]];
            // Constants win by prefix and are written as their three-letter code. Counter commands
            // write an HS source's last two digits one place after pos, leaving pos itself alone.
            // Any other name is written in four characters.
            case Place::SlotAt: {
                if (StartsWith(source, "High")) {
                    PutConstantCode(record, "High", place.pos);
                    break;
                }
                if (StartsWith(source, "Low")) {
                    PutConstantCode(record, "Low", place.pos);
                    break;
                }
                if (IsCounterCommand(nCommand) && StartsWith(source, "HS") && source.GetLength() >= 2) {
                    record.PutText(place.pos + 1, Str(source.Right(2)), 2);
                    break;
                }
                std::string text = Str(source);
                // Only a Whole slot takes the name as it is; otherwise a name like "I1" is padded
                // to "I1  " so that all four slot characters are written.
                if (place.slot != Slot::Whole)
                    text.resize(4, ' ');
                record.PutText(place.pos, text, 4);
                break;
            }
        }
    }
}

// Maps a block's type code to the command of its record. Ten logic types share 73; the timer and
// counter pick one of two commands by mode. 0 means the type has no block record, and callers use
// it to skip the block.
int BlockRecordCommand(const CItemBase& block) {
    switch (block.m_nType) {
        case 16:
        case 17:
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
            return 73;
        case 58:
            return 133;
        case 20:
            // Mode 6 selects the two-timer layout (77); every other mode uses 76.
            return static_cast<const CTimer&>(block).m_nMode == 6 ? 77 : 76;
        case 21:
            return static_cast<const CCounter&>(block).m_nMode == 7 ? 79 : 78;
        case 22:
            return 80;
        case 23:
            return 81;
        case 50:
        case 51:
            return 82;
        case 52:
            return 83;
        case 53:
            return 84;
        case 54:
            return 85;
        case 39:
            return 86;
        case 57:
            return 131;
        default:
            return 0;
    }
}

// Always returns false so that callers can return it directly; the error names the block whose
// value did not fit.
bool CProgramImage::Refuse(ImageError& error, const CItemBase& block) const {
    error.strText = kValueOverRange;
    error.strBlock = block.m_strSymbol;
    return false;
}

namespace {

// Two-character kind code written at 11 for the logic types; null tells BlockRecord that the block
// is not one of them. The set is the 73 group plus type 58.
const char* LogicKind(int nType) {
    switch (nType) {
        case 24:
            return "01";
        case 25:
            return "02";
        case 26:
            return "03";
        case 27:
            return "04";
        case 28:
            return "05";
        case 29:
            return "06";
        case 30:
            return "07";
        case 17:
            return "08";
        case 31:
            return "09";
        case 16:
            return "0A";
        case 58:
            return "0B";
        default:
            return nullptr;
    }
}

// Field writers that remember a value out of its range.
struct Fields {
    RecordBuffer& r;
    bool ok = true;

    // Unlike the other writers, this one still writes the digit when the value is out of range;
    // the record is refused later through ok.
    void H1(int pos, int v) {
        if (v < 0 || v > 15)
            ok = false;
        r.Put(pos, HexChar(v));
    }
    // Out of range writes nothing and only clears ok; 0..255 goes out as two hex digits.
    void X2(int pos, int v) {
        if (v < 0 || v > 0xFF) {
            ok = false;
            return;
        }
        r.PutText(pos, Hex((unsigned)v, 2), 2);
    }
    void X4(int pos, int v) {
        if (v < 0 || v > 0xFFFF) {
            ok = false;
            return;
        }
        r.PutText(pos, Hex((unsigned)v, 4), 4);
    }
    // Two decimal digits with a leading zero, so 7 becomes "07"; 100 or more clears ok.
    void D2(int pos, int v) {
        if (v < 0 || v > 99) {
            ok = false;
            return;
        }
        r.Put(pos, char('0' + v / 10));
        r.Put(pos + 1, char('0' + v % 10));
    }
    // A value field first..last: the flag byte at first stays '0', the text right-aligned after it.
    void Value(int first, int last, const std::string& text) {
        if ((int)text.size() > last - first || !r.PutRight(first + 1, last, text))
            ok = false;
    }
    // A right-aligned field with no flag byte.
    void Right(int first, int last, const std::string& text) {
        if (!r.PutRight(first, last, text))
            ok = false;
    }
};

// Multiplier per time base: 0 gives 100, 1 gives 10, and any other base gives 1.
int TimeScale(int nTimeBase) {
    return nTimeBase == 0 ? 100 : nTimeBase == 1 ? 10 : 1;
}

} // namespace

// An empty name gives a message. A name not starting with 'B', or a type without a command, gives
// false with an empty text, so a caller can tell "no record" apart from a refusal.
bool CProgramImage::BuildBlockRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const {
    error = ImageError{};
    if (block.m_strSymbol.IsEmpty()) {
        error.strText = "A block of the program has no name: the program cannot be written.";
        return false;
    }
    if (block.m_strSymbol[0] != 'B' || BlockRecordCommand(block) == 0)
        return false;
    return BlockRecord(block, frame, error);
}

// Common layout: name at 7-10, kind code at 11-12, block number at 13-14, then fields by type. The
// wiring goes last, and any failed field or overflow refuses the record before Finish.
bool CProgramImage::BlockRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const {
    const int cmd = BlockRecordCommand(block);
    RecordBuffer r(Len(cmd), m_target, "DW");
    Fields f{r};
    // The name field holds four characters: B and three digits.
    if (block.m_strSymbol.GetLength() > 4)
        f.ok = false;
    r.PutText(7, Str(block.m_strSymbol), 4);
    const int t = block.m_nType;
    // Logic blocks carry only the kind code and blanks; type 58 also carries its truth mask as
    // four hex digits at 29.
    if (const char* kind = LogicKind(t)) {
        r.PutText(11, kind, 2);
        r.Fill(13, 21, ' ');
        if (t == 58) {
            r.Fill(25, 28, ' ');
            f.X4(29, static_cast<const CBoolean&>(block).m_nTruthMask);
        }
    } else if (t == 20) {
        const CTimer& b = static_cast<const CTimer&>(block);
        r.PutText(11, "1T", 2);
        f.X2(13, b.m_nTimerNo);
        r.Put(19, '0');
        f.H1(21, b.m_nTimeBase1 + 1);
        // In the two-timer mode, 20 holds '7', and the second timer's number, base and preset
        // follow the first.
        if (b.m_nMode == 6) {
            r.Put(20, '7');
            f.Value(22, 26, Dec(ScaleReal(b.m_fPreset1, TimeScale(b.m_nTimeBase1))));
            f.X2(27, b.m_nTimerNo2);
            f.H1(29, b.m_nTimeBase2 + 1);
            f.Value(30, 34, Dec(ScaleReal(b.m_fPreset2, TimeScale(b.m_nTimeBase2))));
        } else {
            if (b.m_nMode < 0 || b.m_nMode > 7)
                f.ok = false;
            // Mode 7 is sent as '0'; modes 0-6 are sent as 1-7.
            r.Put(20, b.m_nMode == 7 ? '0' : HexChar(b.m_nMode + 1));
            r.Fill(22, 25, ' ');
            f.Value(26, 30, Dec(ScaleReal(b.m_fPreset1, TimeScale(b.m_nTimeBase1))));
        }
    } else if (t == 21) {
        const CCounter& b = static_cast<const CCounter&>(block);
        r.PutText(11, "1C", 2);
        f.X2(13, b.m_nCounterNo);
        r.Put(19, '0');
        // Counter mode 7 sends '8', a fixed time scaled by 100, and upper and lower limits of five
        // digits each in seven-character fields.
        if (b.m_nMode == 7) {
            r.Put(20, '8');
            f.Value(25, 29, Dec(ScaleReal(b.m_fFixedTime, 100)));
            f.Value(30, 36, ZeroPad(b.m_nUpper, 5));
            f.Value(37, 43, ZeroPad(b.m_nLower, 5));
        } else {
            if (b.m_nMode < 0 || b.m_nMode > 7)
                f.ok = false;
            f.H1(20, b.m_nMode + 1);
            r.Fill(25, 28, ' ');
            // A negative preset is refused, whatever ZeroPad would make of it.
            if (b.m_nPreset < 0)
                f.ok = false;
            f.Value(29, 35, ZeroPad(b.m_nPreset, 6));
        }
    } else if (t == 22) {
        const CRTC& b = static_cast<const CRTC&>(block);
        r.PutText(11, "1R", 2);
        f.X2(13, b.m_nRtcNo);
        r.Put(19, '0');
        if (b.m_nMode < 0 || b.m_nMode > 4)
            f.ok = false;
        // Modes 0-3 become digits 1-4 and mode 4 becomes 0; mode 2 (digit 3) is the date layout
        // and mode 3 (digit 4) the weekday layout.
        const int digit = b.m_nMode + 1 == 5 ? 0 : b.m_nMode + 1;
        r.Put(20, HexChar(digit));
        if (digit == 3) {
            // Years are parsed with atoi, so a non-numeric year gives 0 and a four-digit year
            // fails D2's 0-99 range.
            f.D2(21, std::atoi(b.m_strOnYear));
            f.D2(23, std::atoi(b.m_strOffYear));
            f.D2(25, b.m_nOnMonth);
            f.D2(27, b.m_nOnDay);
            f.D2(29, b.m_nOffMonth);
            f.D2(31, b.m_nOffDay);
        } else if (digit == 4) {
            r.PutText(21, "00", 2);
            r.Put(23, '0');
            f.H1(24, b.m_nOnWeekday);
            f.D2(25, b.m_nOnHour);
            f.D2(27, b.m_nOnMinute);
            r.PutText(29, "00", 2);
            f.D2(31, b.m_nOffMinute);
        } else {
            r.Put(21, '0');
            f.H1(22, b.m_nOnWeekday);
            r.Put(23, '0');
            f.H1(24, b.m_nOffWeekday);
            f.D2(25, b.m_nOnHour);
            f.D2(27, b.m_nOnMinute);
            f.D2(29, b.m_nOffHour);
            f.D2(31, b.m_nOffMinute);
        }
    } else if (t == 23) {
        const CAnalogCompare& b = static_cast<const CAnalogCompare&>(block);
        r.PutText(11, "1G", 2);
        f.X2(13, b.m_nBlockNo);
        r.Put(19, '0');
        if (b.m_nMode < 0 || b.m_nMode > 7)
            f.ok = false;
        // The stored mode goes through ShownMode before it is written as one hex digit.
        r.Put(20, HexChar(CAnalogCompare::ShownMode(b.m_nMode)));
        r.Put(21, '0');
        // The three values as set: the constants Ax (22-26) and Ay (27-31), the reference (32-36).
        f.Value(22, 26, Dec(ScaleReal(b.m_fPreValue1, 100)));
        f.Value(27, 31, Dec(ScaleReal(b.m_fPreValue2, 100)));
        f.Value(32, 36, Dec(ScaleReal(b.m_fRefValue, 100)));
    } else if (t == 50 || t == 51) {
        const CArithBlock& b = static_cast<const CArithBlock&>(block);
        r.PutText(11, t == 50 ? "2S" : "2D", 2);
        f.X2(13, b.m_nBlockNo);
        r.Fill(15, 18, ' ');
        f.Value(19, 25, ZeroPad(b.m_nPreValue1, 5));
        f.Value(26, 32, ZeroPad(b.m_nPreValue2, 5));
        f.Value(33, 39, ZeroPad(b.m_nPreValue3, 5));
    } else if (t == 52) {
        // PID: the first two values have seven-character fields and the last four have six; each
        // is padded to five digits, so each fits behind its flag byte.
        const CPID& b = static_cast<const CPID&>(block);
        r.PutText(11, "2I", 2);
        f.X2(13, b.m_nBlockNo);
        r.Fill(15, 18, ' ');
        f.H1(19, b.m_nParam);
        f.Value(20, 26, ZeroPad(b.m_nSV, 5));
        f.Value(27, 33, ZeroPad(b.m_nPV, 5));
        f.Value(34, 39, ZeroPad(b.m_nTs, 5));
        f.Value(40, 45, ZeroPad(b.m_nKp, 5));
        f.Value(46, 51, ZeroPad(b.m_nTi, 5));
        f.Value(52, 57, ZeroPad(b.m_nTd, 5));
    } else if (t == 53) {
        const CMX& b = static_cast<const CMX&>(block);
        r.PutText(11, "2X", 2);
        f.X2(13, b.m_nMxNo);
        r.Fill(15, 18, ' ');
        // 19 is left unfilled here because it gets the hex digit on the next line.
        r.Fill(20, 27, ' ');
        f.H1(19, b.m_nExtra2);
        // Four presets, seven characters apart: i = 3 fills 49-55.
        for (int i = 0; i < 4; ++i)
            f.Value(28 + 7 * i, 34 + 7 * i, ZeroPad(b.m_nPreset[i], 5));
    } else if (t == 54) {
        const CAR& b = static_cast<const CAR&>(block);
        r.PutText(11, "2A", 2);
        f.X2(13, b.m_nBlockNo);
        r.Fill(15, 18, ' ');
        r.Fill(20, 27, ' ');
        // The mode is stored from 1 and sent from 0; the ratio is scaled by 100 in mode 1 and by
        // 10 otherwise.
        f.H1(19, b.m_nMode - 1);
        f.Value(28, 34, ZeroPad(b.m_nLevel[0], 5));
        f.Value(35, 41, ZeroPad(b.m_nLevel[1], 5));
        f.Value(42, 48, ZeroPad(b.m_nLevel[2], 5));
        f.Value(49, 54, ZeroPad(b.m_nLevel[3], 5));
        f.Value(55, 60, ZeroPad(b.m_nRate, 5));
        f.Value(61, 66, Dec(ScaleReal(b.m_fRatio, b.m_nMode == 1 ? 100 : 10)));
        f.Value(67, 73, ZeroPad(b.m_nOffset, 5));
    } else if (t == 39) {
        const CDR& b = static_cast<const CDR&>(block);
        r.PutText(11, "2R", 2);
        f.X2(13, b.m_nDrNo);
        r.Fill(15, 18, ' ');
        f.Value(19, 25, ZeroPad(b.m_nPreset, 5));
    } else if (t == 57) {
        const CMU& b = static_cast<const CMU&>(block);
        r.PutText(11, "3U", 2);
        f.X2(13, b.m_nMuNo);
        r.Fill(15, 18, ' ');
        f.H1(20, b.m_nMode);
        r.PutText(21, "00", 2);
        // The slave ID must fit three decimal digits, 0-999.
        if (b.m_nSlaveId < 0 || b.m_nSlaveId > 999)
            f.ok = false;
        f.Right(23, 25, ZeroPad(b.m_nSlaveId, 3));
        // A data register number of 0 means a constant: '1' is flagged at 26 and the constant goes
        // to 27-30. Otherwise the register number goes there and 26 keeps its fill.
        if (b.m_nDataDr == 0) {
            r.Put(26, '1');
            f.X4(27, b.m_nDataConst);
        } else {
            f.X4(27, b.m_nDataDr);
        }
        f.X4(32, b.m_nDr2);
    }
    // Both timer commands use the 76 input layout and both counter commands use 78, so the wiring
    // lands in the same places in either mode.
    EncodeInputSources(block, block.m_strSymbol, r, cmd == 77 ? 76 : cmd == 79 ? 78 : cmd);
    if (!f.ok || r.Overflowed())
        return Refuse(error, block);
    frame = r.Finish(cmd);
    return true;
}

// Five HW records of four values from drTable[4k + i], with start addresses D0 to E0; bExtra
// builds only the D4 record (k = 1).
std::vector<ImageFrame> CProgramImage::BuildDataRegisterRecords(bool bExtra) const {
    std::vector<ImageFrame> frames;
    static const int starts[] = {0xD0, 0xD4, 0xD8, 0xDC, 0xE0};
    for (int k = 0; k < 5; ++k) {
        if (bExtra && k != 1)
            continue;
        RecordBuffer r(Len(130), m_target, "HW");
        r.PutText(7, "DR", 2);
        r.PutText(9, Hex((unsigned)starts[k], 2), 2);
        r.PutText(11, "04", 2);
        for (int i = 0; i < 4; ++i) {
            const long long v = m_target.drTable[4 * k + i];
            const long long mag = v < 0 ? -v : v;
            char sign = '0';
            // Five digits of the magnitude, so 123456 is sent as "23456".
            std::string digits = ZeroPad(mag % 100000, 5);
            // -123 is sent as '-' "00123", or as '-' "00000" when the program has no signed
            // values; with bExtra it is sent as '1' "00123".
            if (v < 0) {
                if (bExtra) {
                    sign = '1';
                } else {
                    sign = '-';
                    if (!m_program.m_bSignedValues)
                        digits = "00000";
                }
            }
            r.Put(13 + 6 * i, sign);
            r.PutText(14 + 6 * i, digits, 5);
        }
        frames.push_back(r.Finish(130));
    }
    return frames;
}

// Analog output record: name, fixed kind "01", the parameter, then the wiring in layout 114.
bool CProgramImage::BuildAnalogOutputRecord(const CItemBase& block, ImageFrame& frame,
                                            ImageError& error) const {
    error = ImageError{};
    RecordBuffer r(Len(114), m_target, "PW");
    Fields f{r};
    if (block.m_strSymbol.GetLength() > 4)
        f.ok = false;
    r.PutText(7, Str(block.m_strSymbol), 4);
    r.PutText(11, "01", 2);
    // A block that is not a CAQ sends parameter 0 instead of failing.
    const CAQ* aq = dynamic_cast<const CAQ*>(&block);
    f.Value(13, 19, ZeroPad(aq != nullptr ? aq->m_nParam : 0, 5));
    EncodeInputSources(block, block.m_strSymbol, r, 114);
    if (!f.ok || r.Overflowed())
        return Refuse(error, block);
    frame = r.Finish(114);
    return true;
}

namespace {

// The PWM reference of a pulse value: kind and number as the relay's text ("B012", "A0A", "AT02").
std::string PwmReference(int nKind, int nNumber) {
    switch (nKind) {
        case kSourceV:
            // Only the number's low byte is used, as two hex digits; block references keep three
            // decimal digits.
            return "V" + Hex((unsigned)nNumber & 0xFF, 2);
        case kSourceA:
            return "A" + Hex((unsigned)nNumber & 0xFF, 2);
        case kSourceAT:
            return "AT" + Hex((unsigned)nNumber & 0xFF, 2);
        case kSourceAQ:
            return "AQ" + Hex((unsigned)nNumber & 0xFF, 2);
        case kSourceBlock:
            return "B" + ZeroPad(nNumber, 3);
        default:
            return std::string();
    }
}

// Exactly the kinds PwmReference can spell; any other kind means the value is a literal number.
bool IsPwmReferenceKind(int nKind) {
    return nKind == kSourceV || nKind == kSourceA || nKind == kSourceAT || nKind == kSourceAQ ||
           nKind == kSourceBlock;
}

} // namespace

// Picks the command from the type, writes a name of at most three characters at 7-9 and blanks at
// 10-12, then fills the type's own fields.
bool CProgramImage::BuildCoilRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const {
    error = ImageError{};
    int cmd = 0;
    switch (block.m_nType) {
        case 5:
        case 7:
        case 8:
        case 9:
            cmd = 74;
            break;
        case 13:
            cmd = 87;
            break;
        case 10:
            cmd = 88;
            break;
        case 11:
            // PWM mode 1 uses the multi-stage record 89; every other mode uses 90.
            cmd = static_cast<const CPWM&>(block).m_nMode == 1 ? 89 : 90;
            break;
        case 12:
            cmd = 91;
            break;
        default:
            return false;
    }
    RecordBuffer r(Len(cmd), m_target, "OW");
    Fields f{r};
    if (block.m_strSymbol.GetLength() > 3)
        f.ok = false;
    r.PutText(7, Str(block.m_strSymbol), 3);
    r.Fill(10, 12, ' ');
    switch (block.m_nType) {
        case 13: {
            const CLink& b = static_cast<const CLink&>(block);
            // The link block's inputs use the plain coil layout 74.
            EncodeInputSources(block, block.m_strSymbol, r, 74);
            f.H1(14, b.m_nParam[0] + 1);
            f.H1(15, b.m_nParam[4]);
            static const char areas[] = "IXQYMN";
            // Area index 0-5 picks a letter from the table; any other index sends '0'.
            r.Put(16, b.m_nParam[1] >= 0 && b.m_nParam[1] <= 5 ? areas[b.m_nParam[1]] : '0');
            f.X2(17, b.m_nParam[2]);
            r.Put(19, '0');
            f.D2(20, b.m_nParam[3]);
            break;
        }
        case 10: {
            const CHMI& b = static_cast<const CHMI&>(block);
            f.H1(14, b.m_nParam + 1);
            BYTE cells[kHmiCells];
            std::memcpy(cells, b.m_screen, kHmiCells);
            // Compared as a float, so firmware 3.08 is blanked and 3.09 is not.
            if (m_target.fFirmware < 3.085f) {
                // Relays below 3.09 show no block values: their fields go out as spaces.
                for (int i = 0; i < kHmiCells; ++i) {
                    const BYTE c = cells[i];
                    const char next = i + 1 < kHmiCells ? (char)cells[i + 1] : '\0';
                    int run = 0;
                    // A listed marker byte followed by 'O' or 'W' blanks a run that starts at the
                    // marker: 16 cells, 7 cells or 6 cells, by the pair.
                    if ((c == 0xF0 || c == 0xF1) && (next == 'O' || next == 'W'))
                        run = 16;
                    else if (c == 0xF2 && next == 'W')
                        run = 7;
                    else if (c == 0xF2 && next == 'O')
                        run = 6;
                    // The run is cut at the end of the screen buffer.
                    for (int k = 0; k < run && i + k < kHmiCells; ++k)
                        cells[i + k] = ' ';
                    // Together with the loop's ++i this jumps past the blanked run, so a marker
                    // inside it is not read again.
                    if (run > 0)
                        i += run - 1;
                }
            }
            for (int i = 0; i < kHmiCells; ++i)
                r.Put(15 + i, (char)cells[i]);
            EncodeInputSources(block, block.m_strSymbol, r, 88);
            break;
        }
        case 11: {
            const CPWM& b = static_cast<const CPWM&>(block);
            // Multi-stage layout: 16 values, width then period for each of 8 stages, six
            // characters apart from 29; k = 3 is stage 1's period at 47-52.
            if (cmd == 89) {
                r.Fill(10, 13, ' ');
                r.Fill(17, 28, ' ');
                EncodeInputSources(block, block.m_strSymbol, r, 89);
                r.Put(14, '1');
                f.H1(15, b.m_nOutput);
                // Stage -1 writes '1', the same digit as stage 0.
                if (b.m_nStage == -1)
                    r.Put(16, '1');
                else
                    f.H1(16, b.m_nStage + 1);
                for (int k = 0; k < 16; ++k) {
                    const int stage = k / 2;
                    const bool width = k % 2 == 0;
                    const int value = width ? b.m_nWidth[stage] : b.m_nPeriod[stage];
                    const int kind = width ? b.m_nWidthSource[stage] : b.m_nPeriodSource[stage];
                    const int at = 29 + 6 * k;
                    // A reference is sent as '1' plus the reference padded to five; a literal goes
                    // through Value and is refused when negative or too long.
                    if (IsPwmReferenceKind(kind)) {
                        std::string ref = PwmReference(kind, value);
                        ref.resize(5, ' ');
                        r.Put(at, '1');
                        r.PutText(at + 1, ref, 5);
                    } else {
                        if (value < 0)
                            f.ok = false;
                        f.Value(at, at + 5, Dec(value));
                    }
                }
            } else {
                // Single-stage layout: mode and output digits, width at 16-20, period at 21-26.
                EncodeInputSources(block, block.m_strSymbol, r, 90);
                f.H1(14, b.m_nMode);
                f.H1(15, b.m_nOutput);
                struct {
                    int value, kind, first, last;
                } vals[2] = {{b.m_nWidth[0], b.m_nWidthSource[0], 16, 20},
                             {b.m_nPeriod[0], b.m_nPeriodSource[0], 21, 26}};
                for (const auto& v : vals) {
                    // Here a reference is right-aligned behind its '1' flag, over blanks, instead
                    // of left-aligned.
                    if (IsPwmReferenceKind(v.kind)) {
                        r.Put(v.first, '1');
                        r.Fill(v.first + 1, v.last, ' ');
                        f.Right(v.first + 1, v.last, PwmReference(v.kind, v.value));
                    } else {
                        if (v.value < 0)
                            f.ok = false;
                        f.Value(v.first, v.last, Dec(v.value));
                    }
                }
            }
            break;
        }
        case 12: {
            const CShift& b = static_cast<const CShift&>(block);
            r.Fill(10, 17, ' ');
            EncodeInputSources(block, block.m_strSymbol, r, 91);
            f.H1(18, b.m_nParam[1]);
            const int area = b.m_nParam[0];
            // Area 0 gives Q, 1 gives Y, 2 gives M, and any other value gives N.
            r.Put(19, area == 0 ? 'Q' : area == 1 ? 'Y' : area == 2 ? 'M' : 'N');
            f.X2(20, b.m_nParam[2]);
            break;
        }
        default:
            EncodeInputSources(block, block.m_strSymbol, r, 74);
            break;
    }
    if (!f.ok || r.Overflowed())
        return Refuse(error, block);
    frame = r.Finish(cmd);
    return true;
}

// The end record carries only its tag and command.
ImageFrame CProgramImage::BuildEndRecord() const {
    RecordBuffer r(Len(4), m_target, "EW");
    return r.Finish(4);
}

// The glyph number is index + 5 in two hex digits. An index outside the glyph table leaves the
// glyph as zero bytes.
ImageFrame CProgramImage::BuildGlyphRecord(int nIndex) const {
    RecordBuffer r(Len(92), m_target, "UW");
    r.PutText(7, Hex((unsigned)(nIndex + 5) & 0xFF, 2), 2);
    char hex[relayglyph::kGlyphHexChars];
    BYTE glyph[relayglyph::kGlyphBytes] = {};
    if (nIndex >= 0 && (nIndex + 1) * relayglyph::kGlyphBytes <= (int)sizeof m_program.m_userGlyphs)
        std::memcpy(glyph, m_program.m_userGlyphs + nIndex * relayglyph::kGlyphBytes, relayglyph::kGlyphBytes);
    relayglyph::EncodeGlyphHex(glyph, hex);
    r.PutText(9, std::string_view(hex, relayglyph::kGlyphHexChars), relayglyph::kGlyphHexChars);
    return r.Finish(92);
}

// Tens and units of the station number each go out as one digit, so station 12 becomes "12".
ImageFrame CProgramImage::BuildStationRecord() const {
    RecordBuffer r(Len(1), m_target, "IW");
    const int s = m_target.nDocStation;
    r.Put(7, HexChar(s / 10));
    r.Put(8, HexChar(s % 10));
    return r.Finish(1);
}

// A channel outside 1..kAnalogChannels gives false with an empty error. Gain takes three decimal
// digits, and the offset takes its sign from the stored flag and two digits of its magnitude.
bool CProgramImage::BuildAnalogRecord(int nChannel, ImageFrame& frame, ImageError& error) const {
    error = ImageError{};
    if (nChannel < 1 || nChannel > kAnalogChannels)
        return false;
    RecordBuffer r(Len(62), m_target, "AW");
    Fields f{r};
    const int i = nChannel - 1;
    f.H1(7, nChannel);
    const int gain = m_program.m_analogGain[i];
    if (gain < 0 || gain > 999)
        f.ok = false;
    else
        r.PutText(8, ZeroPad(gain, 3), 3);
    r.Put(11, m_program.m_analogOffsetPos[i] ? '+' : '-');
    const int offset = m_program.m_analogOffset[i];
    f.D2(12, offset < 0 ? -offset : offset);
    if (!f.ok || r.Overflowed()) {
        error.strText = kValueOverRange;
        // The error names the channel, for example "A03".
        error.strBlock.Format("A%02d", nChannel);
        return false;
    }
    frame = r.Finish(62);
    return true;
}

// Four hex digits, most significant first: 0x1A2B is sent as "1A2B".
ImageFrame CProgramImage::BuildPasswordRecord() const {
    RecordBuffer r(Len(7), m_target, "PA");
    const int p = m_program.m_nPassword;
    r.Put(7, HexChar(p / 4096));
    r.Put(8, HexChar((p % 4096) / 256));
    r.Put(9, HexChar((p % 256) / 16));
    r.Put(10, HexChar(p % 16));
    return r.Finish(7);
}

// Builds into a local vector and moves it into frames only at the end, so on any refusal frames
// stays cleared. Each group keeps the block list's order within itself.
bool CProgramImage::BuildRecords(std::vector<ImageFrame>& frames, ImageError& error) const {
    frames.clear();
    error = ImageError{};
    std::vector<ImageFrame> out;
    const auto& blocks = m_program.m_blockList.m_blocks;
    ImageFrame frame;
    // Function blocks.
    for (const CItemBase* b : blocks) {
        if (b == nullptr || BlockRecordCommand(*b) == 0)
            continue;
        // Only blocks that have a record command need a name; unnamed blocks of other types are
        // passed over.
        if (b->m_strSymbol.IsEmpty()) {
            error.strText = "A block of the program has no name: the program cannot be written.";
            return false;
        }
        // Blocks with a command but a name not starting with 'B' get no record and cause no error.
        if (b->m_strSymbol[0] != 'B')
            continue;
        if (!BlockRecord(*b, frame, error))
            return false;
        out.push_back(frame);
    }
    for (ImageFrame& f : BuildDataRegisterRecords(false))
        out.push_back(std::move(f));
    for (const CItemBase* b : blocks) {
        if (b == nullptr || b->m_nType != Code(BlockType::AnalogOutput))
            continue;
        if (!BuildAnalogOutputRecord(*b, frame, error))
            return false;
        out.push_back(frame);
    }
    // The extra D4 record is sent only to firmware above 3.095.
    if (m_target.fFirmware > 3.095f)
        for (ImageFrame& f : BuildDataRegisterRecords(true))
            out.push_back(std::move(f));
    // Coil phases: Q, M, N, Y, L, H, P, S.
    for (int type : {5, 8, 9, 7, 13, 10, 11, 12})
        for (const CItemBase* b : blocks) {
            if (b == nullptr || b->m_nType != type)
                continue;
            if (!BuildCoilRecord(*b, frame, error))
                return false;
            out.push_back(frame);
        }
    out.push_back(BuildEndRecord());
    // All 60 glyph slots are sent, empty ones included.
    for (int i = 0; i < 60; ++i)
        out.push_back(BuildGlyphRecord(i));
    out.push_back(BuildStationRecord());
    for (int ch = 1; ch <= kAnalogChannels; ++ch) {
        if (!BuildAnalogRecord(ch, frame, error))
            return false;
        out.push_back(frame);
    }
    out.push_back(BuildPasswordRecord());
    frames = std::move(out);
    return true;
}

// Converts a block's write record into the reply a block read returns, keyed by the record's
// command.
std::string BlockRecordAsReply(const ImageFrame& write) {
    return relayrecords::BlockWriteAsReply(write.bytes, write.nCommand);
}

} // namespace fbd::image
