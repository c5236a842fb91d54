// The read side of the older program image (firmware 2.5 and lower).
#include "fbd/program/TextHelpers.h"
#include "fbd/blocks/Blocks.h"
#include "common/link/GlyphCodec.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "fbd/link/image/ProgramImageReader.h"
#include "fbd/link/image/ReplyFields.h"

#include <cstring>

namespace fbd::image {

namespace {

// Reply lengths of the older block reads by kind (group at 10, letter at 11); 0 for none.
int OldBlockReplyLength(const Rec& r) {
    // Group '0' (the logic gates) always needs 24 bytes; group '1' depends on the kind letter at
    // 11 and, for T and C, on the mode digit at 12. For example "1T7" needs 33 and "1C8" 41.
    // DecodeBlockReplyOld refuses a reply shorter than this before it reads any field, and takes 0
    // as a kind it skips.
    const char g = r.At(10), k = r.At(11);
    if (g == '0')
        return 24;
    if (g != '1')
        return 0;
    switch (k) {
        case 'T':
            return r.At(12) == '7' ? 33 : 31;
        case 'C':
            return r.At(12) == '8' ? 41 : 33;
        case 'R':
            return 33;
        case 'G':
            return 31;
        default:
            return 0;
    }
}

// An element number: '0' and one hex digit 1-F.
std::optional<int> OldNumber(const Rec& r, int pos) {
    // "0A" gives 10, while "00", "10" or a second character that HexDigitValue does not map to
    // 1-15 give nullopt. The caller then compares the result against the pool's count.
    const char hi = r.At(pos), lo = r.At(pos + 1);
    const int v = HexDigitValue(lo);
    if (hi != '0' || v < 1)
        return std::nullopt;
    return v;
}

// "B05" as the diagram names it, "B005"; other names unchanged.
CString Widen(const CString& s) {
    // Only a 'B' followed by exactly two decimal digits is widened, so "B05" becomes "B005" and
    // then matches the "B%03d" symbols DecodeBlockReplyOld gives blocks. "B123" and "Q05" are
    // returned as they are.
    if (s.GetLength() == 3 && s[0] == 'B' && s[1] >= '0' && s[1] <= '9' && s[2] >= '0' && s[2] <= '9')
        return "B0" + s.Mid(1);
    return s;
}

} // namespace

// Builds three parallel plans from the block's type, pin count and mode digit: output pin
// positions, the byte offset ("slot") of each input's three-character source code, and each
// input's position relative to the block's m_ptPos. Every slot is decoded before any pin is
// written, so a false return leaves the pin table and the name list untouched.
bool CProgramImageReader::DecodeBlockRecordOld(const CItemBase& block, const BYTE* pRecord, int nLength) {
    const Rec r{pRecord, nLength};
    const int t = block.m_nType;
    const int c = block.m_nPinCount;
    const int x = block.m_ptPos.x, y = block.m_ptPos.y;
    // The mode digit, the same byte DecodeBlockReplyOld turns into m_nMode.
    const char digit = r.At(12);
    std::vector<CPoint> outs;
    std::vector<int> slots; // slot of input pin k (k from 1)
    std::vector<CPoint> ins;
    // In these slots a leading character up to '9' is taken as the start of a number, not a source
    // name.
    bool valueSlots = false; // timers and counters: a digit in a slot is part of a number
    int nIns = 0;
    switch (t) {
        // Types 5, 7, 8 and 9 (the Q, Y, M and N coils) read every input from slot 10. With the
        // coil's 2 pins, c - 1 = 1 input sits at y + 1 * (60 / 2) = y + 30, level with the output.
        case 5:
        case 7:
        case 8:
        case 9:
            outs = {CPoint(x + 60, y + 30)};
            nIns = c - 1;
            for (int k = 1; k <= nIns; ++k)
                slots.push_back(10), ins.push_back(CPoint(x, y + k * (60 / c)));
            break;
        // Types 10 and 13 (the H and L coils) have one input and no output pin.
        case 10:
        case 13:
            nIns = 1;
            slots = {10};
            ins = {CPoint(x, y + 30)};
            break;
        // Types 11 and 12 have no output. Their inputs take slots three bytes apart from 10 and
        // are spaced 60 / (c + 1). A 4-pin type 11 gets slots 10, 13, 16 and 19 at y + 12, 24, 36
        // and 48.
        case 11:
        case 12:
            nIns = c;
            for (int k = 1; k <= nIns; ++k)
                slots.push_back(10 + 3 * (k - 1)), ins.push_back(CPoint(x, y + k * (60 / (c + 1))));
            break;
        // Mode '7' has three outputs and three inputs at slots 17, 21 and 26. Otherwise there are
        // two outputs. Modes 1, 5 and 8 use slots 17 and 24 spaced 20 apart, and the other modes
        // use 17, 20 and 24 spaced 15 apart. A pin count above 5 would give more inputs than
        // slots, which the size check below refuses.
        case 20:
            valueSlots = true;
            if (digit == '7') {
                outs = {CPoint(x + 60, y + 15), CPoint(x + 60, y + 30), CPoint(x + 60, y + 40)};
                nIns = 3;
                slots = {17, 21, 26};
                for (int k = 1; k <= 3; ++k)
                    ins.push_back(CPoint(x, y + 15 * k));
            } else {
                outs = {CPoint(x + 60, y + 20), CPoint(x + 60, y + 40)};
                nIns = c - 2;
                const bool two = digit == '1' || digit == '5' || digit == '8';
                const int d = two ? 3 : 4;
                const int all[] = {17, two ? 24 : 20, 24};
                for (int k = 1; k <= nIns && k <= 3; ++k)
                    slots.push_back(all[k - 1]), ins.push_back(CPoint(x, y + k * (60 / d)));
            }
            break;
        // Modes '7' and '8' swap the first two slots (18, then 15), and mode '8' moves the fourth
        // slot to 26. With c = 7 and mode '8' the slots are 18, 15, 21, 26 and 32, and the ys
        // table truncates to y + 3, 15, 27, 40 and 52. Other modes place inputs at y + 12k.
        case 21: {
            valueSlots = true;
            outs = {CPoint(x + 60, y + 20), CPoint(x + 60, y + 40)};
            nIns = c - 2;
            const bool high = digit == '7' || digit == '8';
            const int all[] = {high ? 18 : 15, high ? 15 : 18, 21, digit == '8' ? 26 : 24, 32};
            static const float ys[] = {3.75f, 15.0f, 27.5f, 40.0f, 52.5f};
            for (int k = 1; k <= nIns && k <= 5; ++k) {
                slots.push_back(all[k - 1]);
                ins.push_back(CPoint(x, y + (digit == '8' ? (int)ys[k - 1] : 12 * k)));
            }
            break;
        }
        // Each of these types has one output and c - 1 inputs spaced 60 / c. Type 22 reads every
        // input from slot 15, type 23 from 15, 18, 21 or 24 (by mode), then 24, and the rest from
        // 12, 15, 18, and so on. A 4-pin type 24 reads 12, 15 and 18 at y + 15, 30 and 45.
        case 22:
        case 23:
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
            outs = {CPoint(x + 60, y + 30)};
            nIns = c - 1;
            for (int k = 1; k <= nIns; ++k) {
                int slot = 15;
                if (t == 23) {
                    const bool five = digit == '1' || digit == '2' || digit == '3' || digit == '6';
                    const int all[] = {15, 18, five ? 21 : 24, 24};
                    slot = k <= 4 ? all[k - 1] : 24;
                } else if (t != 22) {
                    slot = 9 + 3 * k;
                }
                slots.push_back(slot);
                ins.push_back(CPoint(x, y + k * (60 / c)));
            }
            break;
        // Any other type gets no pins here, and Finish still appends the block.
        default:
            return true;
    }
    // Catches a pin count that asks for more inputs than the case listed slots for, and a negative
    // count from a pin count of 0.
    if ((int)slots.size() != nIns || nIns < 0)
        return false;
    // Decode every slot before a pin is added.
    std::vector<CString> names((size_t)nIns);
    // A slot that starts with a blank or a digit has no source: the input is unused or holds a
    // value. Value slots also pass any character up to '9', such as '+' or '.'. For type 23 in
    // mode '6', every input after the first is left empty unread. A slot that is neither of these
    // must hold three name characters, or the whole record fails.
    for (int k = 1; k <= nIns; ++k) {
        const int pos = slots[(size_t)k - 1];
        const char c0 = r.At(pos), c1 = r.At(pos + 1), c2 = r.At(pos + 2);
        const bool comparatorValue = t == 23 && k >= 2;
        if (comparatorValue && digit == '6')
            continue;
        if (c0 == ' ' || (c0 >= '0' && c0 <= '9') || ((valueSlots || comparatorValue) && c0 <= '9'))
            continue;
        if (!IsNameChar(c0) || !IsNameChar(c1) || !IsNameChar(c2))
            return false;
        CString name;
        name += c0;
        name += c1;
        name += c2;
        // The first input of type 21 in modes '7' and '8' becomes a high-speed input name, so
        // "X01" turns into "HS-I01".
        if (t == 21 && k == 1 && (digit == '7' || digit == '8')) {
            name = "HS-I";
            name += c1;
            name += c2;
        }
        names[(size_t)k - 1] = Widen(name);
    }
    // New ids continue from the table's largest id. Outputs come first, numbered from "0"; inputs
    // follow, numbered from "1". So a block with one output and two inputs gets ids base+1
    // (output) and base+2 and base+3 (inputs).
    const int base = m_program.m_pinTable.GetMaxId();
    int id = base;
    for (size_t o = 0; o < outs.size(); ++o) {
        PinRecord p;
        p.m_nPinId = ++id;
        p.m_strBlockSymbol = block.m_strSymbol;
        p.m_nPinKind = 1;
        p.m_strPinNo.Format("%d", (int)o);
        p.m_ptPin = outs[o];
        m_program.m_pinTable.Add(p);
    }
    for (int k = 1; k <= nIns; ++k) {
        PinRecord p;
        p.m_nPinId = ++id;
        p.m_strBlockSymbol = block.m_strSymbol;
        p.m_nPinKind = 0;
        p.m_strPinNo.Format("%d", k);
        p.m_ptPin = ins[(size_t)k - 1];
        const CString& name = names[(size_t)k - 1];
        const bool comparatorValue = t == 23 && k >= 2;
        // AddConstantSourcePin appends the pin itself, so the loop continues here to keep it from
        // being added twice. The value inputs of type 23 are never treated as constants.
        if (!comparatorValue && (name == "HHH" || name == "LLL")) {
            AddConstantSourcePin(p, name);
            continue;
        }
        // An input whose slot held no source keeps an empty connection and adds no name.
        if (!name.IsEmpty()) {
            p.m_strConnection = name;
            NoteSourceName(name);
        }
        m_program.m_pinTable.Add(p);
    }
    return true;
}

// Takes a snapshot of the pin table's size and the name list before decoding. On failure it
// truncates both the table's vector and its count back to that size, so a refused record adds no
// pin and no name, whichever decoder ran.
ReadResult CProgramImageReader::Finish(std::unique_ptr<CItemBase> block, int nPins, const CString& strSymbol,
                                       const BYTE* pReply, int nLength, bool bOld,
                                       const std::vector<std::pair<OperandKind, int>>& marks,
                                       const char* pszName) {
    block->m_nPinCount = nPins;
    block->m_strSymbol = strSymbol;
    block->m_ptPos = m_origin;
    const int pinsBefore = m_program.m_pinTable.Size();
    const size_t namesBefore = m_readSourceNames.size();
    const bool ok =
        bOld ? DecodeBlockRecordOld(*block, pReply, nLength) : DecodeBlockRecord(*block, pReply, nLength);
    if (!ok) {
        m_program.m_pinTable.m_pins.resize((size_t)pinsBefore);
        m_program.m_pinTable.m_nCount = pinsBefore;
        m_readSourceNames.resize(namesBefore);
        return Refuse();
    }
    // Operand numbers are claimed only once the pins have decoded, so a refused block holds none.
    // Blocks pass a null name.
    for (const auto& [kind, n] : marks)
        m_pool.MarkNumber(kind, n, pszName);
    Append(std::move(block), nPins, strSymbol);
    return ReadResult::Created;
}

ReadResult CProgramImageReader::DecodeBlockReplyOld(const BYTE* pReply, int nLength) {
    // Cleared so that m_strError describes only this record.
    m_strError.Empty();
    const Rec r{pReply, nLength};
    // Twelve bytes reach the kind letter at 11, which is read before the exact length is known.
    if (pReply == nullptr || nLength < 12)
        return Refuse();
    // A kind letter of '0' marks a free block number.
    if (r.At(11) == '0')
        return ReadResult::Empty;
    // The two decimal digits at 8-9 give the block number, so "05" becomes symbol "B005".
    const auto number = r.Digits(8, 9);
    if (r.At(7) != 'B' || !number || *number < 1)
        return Refuse();
    const char g = r.At(10), k = r.At(11);
    if (g != '0' && g != '1')
        return ReadResult::Skipped;
    const int need = OldBlockReplyLength(r);
    if (need == 0)
        return ReadResult::Skipped;
    if (nLength < need)
        return Refuse();
    CString sym;
    sym.Format("B%03d", *number);
    // A second record for a block number already in the program is refused, not merged.
    if (FindBlock(sym))
        return Refuse();
    std::unique_ptr<CItemBase> block;
    int pins = 0;
    std::vector<std::pair<OperandKind, int>> marks;
    const char d = r.At(12);
    // An element number that is well formed but above the model's count (for example "0C" when the
    // pool has 8 timers) gives nullopt and refuses the record.
    auto number2 = [&](int pos, OperandKind kind) -> std::optional<int> {
        const auto n = OldNumber(r, pos);
        if (!n || *n > m_pool.Count(kind))
            return std::nullopt;
        return n;
    };
    // A value the reader takes when its first character is a digit.
    bool bad = false;
    // A field whose first character is not a digit is left at the block's default. A field outside
    // 0-999999 sets bad instead of returning, so the record is refused only after every field has
    // been tried.
    auto value = [&](int first, int last, auto& out, double scale) {
        if (r.At(first) < '0' || r.At(first) > '9')
            return;
        const auto v = r.Number(first, last);
        if (!v || *v < 0 || *v > 999999)
            bad = true;
        else
            out = static_cast<std::remove_reference_t<decltype(out)>>(scale == 1.0 ? (double)*v : *v * scale);
    };
    // Time base '1' scales by 0.01 and '2' by 0.1; others leave the value as read. A preset field
    // read as 1234 under base '1' becomes 12.34.
    auto scaleOf = [](char tb) { return tb == '1' ? 0.01 : tb == '2' ? 0.1 : 1.0; };
    if (g == '0') {
        // Maps the gate letter to a block type and pin count. A letter missing from the table
        // leaves block null and is refused.
        static const struct {
            char letter;
            int type, pins;
        } logic[] = {{'1', 24, 4}, {'2', 25, 4}, {'3', 26, 4}, {'4', 27, 4}, {'5', 28, 4},
                     {'6', 29, 4}, {'7', 30, 3}, {'8', 17, 3}, {'9', 31, 2}, {'A', 16, 2}};
        for (const auto& l : logic)
            if (l.letter == k) {
                block.reset(CreateBlock(l.type));
                pins = l.pins;
            }
        if (!block)
            return Refuse();
    } else if (k == 'T') {
        // The block is owned by the unique_ptr before the mode check, so each early Refuse frees
        // it. Modes 1, 5 and 8 have 4 pins, mode 7 has 6 and the rest 5, which matches the slot
        // plans in DecodeBlockRecordOld.
        auto* b = static_cast<CTimer*>(CreateBlock(Code(BlockType::Timer)));
        block.reset(b);
        if (d < '1' || d > '8')
            return Refuse();
        b->m_nMode = d - '1';
        pins = (d == '1' || d == '5' || d == '8') ? 4 : d == '7' ? 6 : 5;
        const auto no = number2(13, OperandKind::Timer);
        if (!no)
            return Refuse();
        b->m_nTimerNo = *no;
        marks.push_back({OperandKind::Timer, *no});
        // The two-timer form carries a second number at 15-16, time bases at 20 and 25 (stored as
        // 0-3), and presets at 21-24 and 26-29. The single form has its base at 23 and its preset
        // at 24-27.
        if (d == '7') {
            const auto no2 = number2(15, OperandKind::Timer);
            if (!no2 || r.At(20) < '1' || r.At(20) > '4' || r.At(25) < '1' || r.At(25) > '4')
                return Refuse();
            b->m_nTimerNo2 = *no2;
            marks.push_back({OperandKind::Timer, *no2});
            b->m_nTimeBase1 = r.At(20) - '1';
            b->m_nTimeBase2 = r.At(25) - '1';
            value(21, 24, b->m_fPreset1, scaleOf(r.At(20)));
            value(26, 29, b->m_fPreset2, scaleOf(r.At(25)));
        } else {
            if (r.At(23) < '1' || r.At(23) > '4')
                return Refuse();
            b->m_nTimeBase1 = r.At(23) - '1';
            value(24, 27, b->m_fPreset1, scaleOf(r.At(23)));
        }
    } else if (k == 'C') {
        // Mode 8 has 7 pins, the others 6.
        auto* b = static_cast<CCounter*>(CreateBlock(Code(BlockType::Counter)));
        block.reset(b);
        if (d < '1' || d > '8')
            return Refuse();
        b->m_nMode = d - '1';
        pins = d == '8' ? 7 : 6;
        const auto no = number2(13, OperandKind::Counter);
        if (!no)
            return Refuse();
        b->m_nCounterNo = *no;
        marks.push_back({OperandKind::Counter, *no});
        if (d == '8') {
            // The fixed time is read only when byte 21 is a digit; digits 22-25 of "0150" give
            // 1.5. Upper and lower limits follow at 26-31 and 32-37. Other modes carry one preset
            // at 24-29.
            if (r.At(21) >= '0' && r.At(21) <= '9') {
                const auto v = r.Digits(22, 25);
                if (!v)
                    return Refuse();
                b->m_fFixedTime = (float)*v * 0.01f;
            }
            value(26, 31, b->m_nUpper, 1.0);
            value(32, 37, b->m_nLower, 1.0);
        } else {
            value(24, 29, b->m_nPreset, 1.0);
        }
    } else if (k == 'R') {
        // Modes 1-5. The on and off fields are four digits each at 22-25 and 26-29.
        auto* b = static_cast<CRTC*>(CreateBlock(Code(BlockType::Rtc)));
        block.reset(b);
        pins = 2;
        if (d < '1' || d > '5')
            return Refuse();
        b->m_nMode = d - '1';
        const auto no = number2(13, OperandKind::Rtc);
        const auto on = r.Digits(22, 25), off = r.Digits(26, 29);
        if (!no || !on || !off)
            return Refuse();
        b->m_nRtcNo = *no;
        marks.push_back({OperandKind::Rtc, *no});
        // Mode 3 reads its fields as month and day, so 1225 is month 12, day 25, with two-digit
        // years at 18-21. The other modes read hour and minute, so 0730 is 7:30, with hex weekdays
        // at 19 and 21.
        if (d == '3') {
            const auto y1 = r.Digits(18, 19), y2 = r.Digits(20, 21);
            if (!y1 || !y2)
                return Refuse();
            b->m_strOnYear.Format("%d", *y1);
            b->m_strOffYear.Format("%d", *y2);
            b->m_nOnMonth = *on / 100, b->m_nOnDay = *on % 100;
            b->m_nOffMonth = *off / 100, b->m_nOffDay = *off % 100;
        } else {
            const auto w1 = r.HexDigits(19, 19), w2 = r.HexDigits(21, 21);
            if (!w1 || !w2)
                return Refuse();
            b->m_nOnHour = *on / 100, b->m_nOnMinute = *on % 100;
            b->m_nOffHour = *off / 100, b->m_nOffMinute = *off % 100;
            if (d == '4') {
                b->m_nOnWeekday = *w2; // mode 4 carries its weekday at the off weekday's place
            } else {
                b->m_nOnWeekday = *w1;
                b->m_nOffWeekday = *w2;
            }
        }
    } else if (k == 'G') {
        // Modes 1, 2, 3 and 6 have 5 pins, the others 4. The reference value at 24-27 is scaled by
        // 0.01, so 1500 becomes 15.
        auto* b = static_cast<CAnalogCompare*>(CreateBlock(Code(BlockType::Comparator)));
        block.reset(b);
        if (d < '1' || d > '8')
            return Refuse();
        b->m_nMode = d - '1';
        pins = (d == '1' || d == '2' || d == '3' || d == '6') ? 5 : 4;
        const auto no = number2(13, OperandKind::Comparator);
        if (!no)
            return Refuse();
        b->m_nBlockNo = *no;
        marks.push_back({OperandKind::Comparator, *no});
        value(24, 27, b->m_fRefValue, 0.01);
    } else {
        return ReadResult::Skipped;
    }
    if (bad)
        return Refuse();
    // Pins are decoded by DecodeBlockRecordOld; if that fails, the block is dropped with nothing
    // appended.
    return Finish(std::move(block), pins, sym, pReply, nLength, true, marks, nullptr);
}

ReadResult CProgramImageReader::DecodeCoilReplyOld(const BYTE* pReply, int nLength) {
    m_strError.Empty();
    const Rec r{pReply, nLength};
    // The letter at 7 selects block type, operand kind, minimum length and pin count. An unknown
    // letter is refused.
    if (pReply == nullptr || nLength < 16)
        return Refuse();
    const char area = r.At(7);
    int type = 0, need = 16, pins = 2;
    OperandKind kind = OperandKind::Output;
    switch (area) {
        case 'Q':
            type = 5, kind = OperandKind::Output;
            break;
        case 'Y':
            type = 7, kind = OperandKind::YOutput;
            break;
        case 'M':
            type = 8, kind = OperandKind::Marker;
            break;
        case 'N':
            type = 9, kind = OperandKind::NMarker;
            break;
        case 'H':
            type = 10, kind = OperandKind::Hmi, need = 65, pins = 1;
            break;
        case 'L':
            type = 13, kind = OperandKind::DataLink, need = 23, pins = 1;
            break;
        case 'P':
            type = 11, kind = OperandKind::Pwm, need = 106, pins = 4;
            break;
        case 'S':
            type = 12, kind = OperandKind::Shift, need = 21, pins = 2;
            break;
        default:
            return Refuse();
    }
    // A blank at 10 (and, for S, also at 13) is an unused coil. This is tested before the area's
    // full length is required.
    if (r.At(10) == ' ' && (area != 'S' || r.At(13) == ' '))
        return ReadResult::Empty;
    if (nLength < need)
        return Refuse();
    // The coil's number: its third character, one hex digit 1-F within the model's count.
    const int n = HexDigitValue(r.At(9));
    // The symbol is built from 7-9, so 'Q', '0', '3' gives "Q03", and number 3 must not exceed the
    // model's count of outputs.
    if (n < 1 || n > m_pool.Count(kind) || !IsNameChar(r.At(8)))
        return Refuse();
    CString sym;
    sym.Format("%c%c%c", area, r.At(8), r.At(9));
    if (FindBlock(sym))
        return Refuse();
    std::unique_ptr<CItemBase> block(CreateBlock(type));
    switch (type) {
        // The mode at 13 is stored minus 1. The four display lines are read from 12-byte fields at
        // 14, 26, 38 and 50 into 16-byte rows of m_screen.
        case 10: {
            CHMI& h = static_cast<CHMI&>(*block);
            const int mode = HexDigitValue(r.At(13));
            if (mode < 1)
                return Refuse();
            h.m_nParam = mode - 1;
            for (int line = 0; line < 4; ++line)
                CProgramImageOld::HmiLineFromRecord(reinterpret_cast<const char*>(pReply) + 14 + 12 * line,
                                                    reinterpret_cast<BYTE*>(h.m_screen) + 16 * line);
            break;
        }
        case 13: {
            CLink& l = static_cast<CLink&>(*block);
            // Mode, station and start are hex digits at 13, 14 and 17, and the bit count is two
            // decimals at 18-19. The area letter at 15 indexes "IXQYMN" (0-5). The *a != '\0' test
            // rejects a zero byte, which strchr would otherwise find as the terminator. An unknown
            // letter leaves m_nParam[1] untouched.
            const int mode = HexDigitValue(r.At(13)), station = HexDigitValue(r.At(14));
            const int start = HexDigitValue(r.At(17));
            const auto bits = r.Digits(18, 19);
            if (mode < 1 || station < 0 || start < 0 || !bits)
                return Refuse();
            l.m_nParam[0] = mode - 1;
            l.m_nParam[4] = station;
            const char* areas = "IXQYMN";
            if (const char* a = std::strchr(areas, r.At(15)); a != nullptr && *a != '\0')
                l.m_nParam[1] = (int)(a - areas);
            l.m_nParam[2] = start;
            l.m_nParam[3] = *bits;
            break;
        }
        case 11: {
            CPWM& w = static_cast<CPWM&>(*block);
            // Each stage takes 10 bytes: width at 23-27 and period at 28-32 for stage 0, and 33-37
            // and 38-42 for stage 1. Every stage must parse, not only those up to m_nStage, and
            // all are stored as constants.
            const int stage = HexDigitValue(r.At(22));
            if (stage < 1 || stage > kPwmStages)
                return Refuse();
            w.m_nMode = 1;
            w.m_nStage = stage - 1;
            for (int s = 0; s < kPwmStages; ++s) {
                const auto t = r.Number(23 + 10 * s, 27 + 10 * s), p = r.Number(28 + 10 * s, 32 + 10 * s);
                if (!t || !p || *t < 0 || *p < 0)
                    return Refuse();
                w.m_nWidth[s] = (int)*t, w.m_nWidthSource[s] = kSourceConstant;
                w.m_nPeriod[s] = (int)*p, w.m_nPeriodSource[s] = kSourceConstant;
            }
            break;
        }
        case 12: {
            CShift& s = static_cast<CShift&>(*block);
            // The area at 16 is 'Q' for outputs (0); any other letter selects Y outputs (1).
            const int start = HexDigitValue(r.At(17));
            if (start < 0)
                return Refuse();
            s.m_nParam[0] = r.At(16) == 'Q' ? 0 : 1;
            s.m_nParam[2] = start;
            // The first output it drives must be one the model has: it indexes the area's states.
            if (start < 1 ||
                start > m_pool.Count(s.m_nParam[0] == 0 ? OperandKind::Output : OperandKind::YOutput))
                return Refuse();
            break;
        }
        default:
            break;
    }
    // The coil claims its own number in the pool under its symbol.
    return Finish(std::move(block), pins, sym, pReply, nLength, true, {{kind, n}}, sym);
}

} // namespace fbd::image

namespace fbd::image {

bool CProgramImageReader::DecodeGlyphReply(const BYTE* pReply, int nLength, int nIndex) {
    // The byte-size test keeps nIndex inside m_userGlyphs whatever the constant 60 in the header
    // says. The 64 hex characters are checked before decoding, so a bad reply leaves the glyph
    // unchanged.
    if (pReply == nullptr || nLength < 76 || nIndex < 0 ||
        (nIndex + 1) * relayglyph::kGlyphBytes > (int)sizeof m_program.m_userGlyphs)
        return false;
    const char* hex = reinterpret_cast<const char*>(pReply) + 9;
    if (!relayglyph::IsGlyphHex(hex))
        return false;
    relayglyph::DecodeGlyphHex(hex, m_program.m_userGlyphs + nIndex * relayglyph::kGlyphBytes);
    return true;
}

bool CProgramImageReader::DecodeAnalogReply(const BYTE* pReply, int nLength, int nChannel) {
    const Rec r{pReply, nLength};
    // All three fields are checked before SetAnalogSettings, so a bad reply changes nothing.
    if (pReply == nullptr || nLength < 16 || nChannel < 1 || nChannel > kAnalogChannels)
        return false;
    const auto gain = r.Digits(7, 9), offset = r.Digits(11, 12);
    const char sign = r.At(10);
    if (!gain || !offset || (sign != '+' && sign != '-'))
        return false;
    // The sign applies to the offset and is also passed as a flag. Bytes "050-12" at 7-12 give
    // gain 50, offset -12, flag false.
    m_program.SetAnalogSettings(nChannel, *gain, sign == '+' ? *offset : -*offset, sign == '+');
    return true;
}

bool CProgramImageReader::DecodeSrReply(const BYTE* pReply, int nLength) {
    const Rec r{pReply, nLength};
    if (pReply == nullptr || nLength < 16)
        return false;
    // All four digits are parsed before any setting is written, so a reply with one bad digit
    // leaves every setting as it was.
    const auto a = r.Digits(9, 9), b = r.Digits(10, 10), c = r.Digits(11, 11), d = r.Digits(12, 12);
    if (!a || !b || !c || !d)
        return false;
    m_program.m_sysSettings[2] = *a;
    m_program.m_sysSettings[0] = *b;
    m_program.m_sysSettings[1] = *c;
    m_program.m_sysSettings[3] = *d;
    return true;
}

bool CProgramImageReader::DecodeXrReply(const BYTE* pReply, int nLength) {
    const Rec r{pReply, nLength};
    if (pReply == nullptr || nLength < 12)
        return false;
    // From v = 5, setting 7 becomes 5, setting 4 becomes 1 and setting 6 becomes 2.
    const auto a = r.Digits(7, 7), v = r.Digits(8, 8);
    if (!a || !v)
        return false;
    m_program.m_sysSettings[5] = *a;
    m_program.m_sysSettings[7] = *v;
    m_program.m_sysSettings[4] = *v % 2;
    m_program.m_sysSettings[6] = *v / 2;
    return true;
}

} // namespace fbd::image
