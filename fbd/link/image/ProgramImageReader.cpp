#include "fbd/link/image/ProgramImageReader.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/link/image/ImageLayout.h"
#include "fbd/link/image/ReplyFields.h"

#include <cstring>
#include <optional>

namespace fbd::image {

using namespace layout;

namespace {

bool FitsInt(long long v) {
    return v >= -2147483647LL && v <= 2147483647LL;
}

// The reply length of a block record by its kind letters (group at 11, letter at 12); 0 for none.
int BlockReplyLength(const Rec& r) {
    const char g = r.At(11), k = r.At(12);
    if (g == '0')
        return k == 'B' ? 36 : 28;
    if (g == '1') {
        switch (k) {
            case 'T':
                return 38;
            case 'C':
                return r.At(20) == '8' ? 47 : 39;
            case 'R':
                return 36;
            case 'G':
                return 40;
            default:
                return 0;
        }
    }
    if (g == '2') {
        switch (k) {
            case 'S':
            case 'D':
                return 43;
            case 'I':
                return 61;
            case 'X':
                return 59;
            case 'A':
                return 77;
            case 'R':
                return 29;
            default:
                return 0;
        }
    }
    if (g == '3' && k == 'U')
        return 39;
    return 0;
}

float TimeFromDigits(int v, char tbDigit) {
    switch (tbDigit) {
        case '1':
            return (float)v * 0.01f;
        case '2':
            return (float)v * 0.1f;
        default:
            return (float)v;
    }
}

bool IsTimeBaseDigit(char c) {
    return c >= '1' && c <= '4';
}

} // namespace

CProgramImageReader::CProgramImageReader(CFbdProgramData& program, COperandPool& pool, CPoint origin)
    : m_program(program), m_pool(pool), m_origin(origin) {}

void CProgramImageReader::Begin() {
    m_readSourceNames.clear();
    m_bElementUnavailable = false;
    m_pNewBlock = nullptr;
    m_strError.Empty();
}

ReadResult CProgramImageReader::Refuse() {
    m_strError = kModuleDataError;
    return ReadResult::Refused;
}

bool CProgramImageReader::FindBlock(const CString& strSymbol) const {
    for (const CItemBase* b : m_program.m_blockList.m_blocks)
        if (b != nullptr && b->m_strSymbol == strSymbol)
            return true;
    return false;
}

CItemBase* CProgramImageReader::Append(std::unique_ptr<CItemBase> block, int nPinCount,
                                       const CString& strSymbol) {
    block->m_nPinCount = nPinCount;
    block->m_strSymbol = strSymbol;
    block->m_ptPos = m_origin;
    CItemBase* b = block.release();
    m_program.m_blockList.Add(b);
    m_pNewBlock = b;
    return b;
}

namespace {

// An operand number of a kind the model offers: 1 .. the pool's count.
bool InPool(const COperandPool& pool, OperandKind kind, int n) {
    return n >= 1 && n <= pool.Count(kind);
}

// Slot decoding: the name of a source code, or "" for an unlinked pin; nullopt for a damaged code.
std::optional<CString> SlotName(const Rec& r, int pos, bool bLogic) {
    const char c0 = r.At(pos), c1 = r.At(pos + 1), c2 = r.At(pos + 2), c3 = r.At(pos + 3);
    // An unlinked slot keeps its fill: spaces or '0'. No source name begins with a digit.
    if (c0 == ' ' || (c0 >= '0' && c0 <= '9'))
        return CString();
    if (!IsNameChar(c0) || !IsNameChar(c1) || !IsNameChar(c2))
        return std::nullopt;
    CString name;
    name += c0;
    name += c1;
    name += c2;
    // The fourth character belongs to block names (B012, b012 for a timer's second output), to AT and AQ
    // operands and to the analog inputs' own names (Ai01).
    const bool fourth =
        c0 == 'B' || c0 == 'b' || (c0 == 'A' && c1 == 'i') || (!bLogic && (c1 == 'T' || c1 == 'Q'));
    if (fourth) {
        if (!IsNameChar(c3))
            return std::nullopt;
        name += c3;
    }
    return name;
}

} // namespace

bool CProgramImageReader::DecodeBlockRecord(const CItemBase& block, const BYTE* pRecord, int nLength) {
    const Rec r{pRecord, nLength};
    const int t = block.m_nType;
    const int c = block.m_nPinCount;
    const int x = block.m_ptPos.x, y = block.m_ptPos.y;
    const CString& sym = block.m_strSymbol;
    int command = 0;
    bool logic = false;
    switch (t) {
        case 5:
        case 7:
        case 8:
        case 9:
        case 13:
            command = 74;
            break;
        case 10:
            command = 88;
            break;
        case 11:
            command = static_cast<const CPWM&>(block).m_nMode == 1 ? 89 : 90;
            break;
        case 12:
            command = 91;
            break;
        case 38:
            command = 114;
            break;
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
            command = 73;
            logic = true;
            break;
        case 58:
            command = 133;
            logic = true;
            break;
        case 20:
            command = 76;
            break;
        case 21:
            command = 78;
            break;
        case 22:
            command = 80;
            break;
        case 23:
            command = 81;
            break;
        case 50:
        case 51:
            command = 82;
            break;
        case 52:
            command = 83;
            break;
        case 53:
            command = 84;
            break;
        case 54:
            command = 85;
            break;
        case 39:
            command = 86;
            break;
        case 57:
            command = 131;
            break;
        default:
            return true; // a kind without pins here
    }
    // Outputs and their places.
    std::vector<CPoint> outs;
    switch (t) {
        case 10:
        case 11:
        case 12:
        case 13:
            break;
        case 20:
            if (static_cast<const CTimer&>(block).m_nMode == 6)
                outs = {CPoint(x + 60, y + 15), CPoint(x + 60, y + 30), CPoint(x + 60, y + 40)};
            else
                outs = {CPoint(x + 60, y + 20), CPoint(x + 60, y + 40)};
            break;
        case 21:
        case 39:
        case 50:
        case 51:
            outs = {CPoint(x + 60, y + 20), CPoint(x + 60, y + 40)};
            break;
        case 52:
        case 53:
        case 54:
            outs = {CPoint(x + 60, y + 45), CPoint(x + 60, y + 75)};
            break;
        default:
            outs = {CPoint(x + 60, y + 30)};
            break;
    }
    const int nOuts = (int)outs.size();
    const int nIns = c - nOuts;
    if (nIns < 0)
        return false;
    // Input places.
    auto inputAt = [&](int n) -> CPoint {
        const int k = n + nOuts - 1; // ordinal
        switch (t) {
            case 10:
            case 13:
                return CPoint(x, y + 30);
            case 11:
                return CPoint(x, y + 12 * n);
            case 12:
                return CPoint(x, y + n * (60 / (c + 1)));
            case 20: {
                const int mode = static_cast<const CTimer&>(block).m_nMode;
                const int d = (mode == 0 || mode == 4 || mode == 7) ? 3 : 4;
                return CPoint(x, y + n * 60 / d);
            }
            case 21:
                if (static_cast<const CCounter&>(block).m_nMode == 7) {
                    static const float ys[] = {3.75f, 15.0f, 27.5f, 40.0f, 52.5f};
                    return CPoint(x, y + (k >= 2 && k <= 6 ? (int)ys[k - 2] : 0));
                }
                return CPoint(x, y + 12 * k - 12);
            case 39:
                return CPoint(x, y + n * (60 / (c - 1)));
            case 50:
            case 51:
                return CPoint(x, y + 12 * k - 12);
            case 52:
            case 53:
                return CPoint(x, y + (k - 1) * (120 / (c - 1)));
            case 54:
                return c == 11 ? CPoint(x, y + 12 * (k - 1)) : CPoint(x, y + (k - 1) * (130 / (c - 1)));
            default:
                return CPoint(x, y + n * (60 / c));
        }
    };
    // Decode every source first, so a damaged record adds no pin at all.
    struct Source {
        CString name;
        bool constant = false;
        bool value = false; // a parameter's value field: the pin carries a value, not a bit
    };
    std::vector<Source> sources((size_t)nIns);
    const bool counterHigh = t == 21 && (r.At(20) == '7' || r.At(20) == '8');
    for (int n = 1; n <= nIns; ++n) {
        const Place place = PlaceOf(command, block, n);
        Source& s = sources[(size_t)n - 1];
        std::optional<CString> name;
        switch (place.kind) {
            case Place::None:
                name = CString();
                break;
            case Place::HsAt:
                if (counterHigh && n == 1) {
                    const char a = r.At(place.pos + 1), b = r.At(place.pos + 2);
                    if (r.At(place.pos) == ' ' || (r.At(place.pos) >= '0' && r.At(place.pos) <= '9'))
                        name = CString();
                    else if (!IsNameChar(a) || !IsNameChar(b))
                        name = std::nullopt;
                    else {
                        CString hs = "HS-I";
                        hs += a;
                        hs += b;
                        name = hs;
                    }
                    break;
                }
                [[fallthrough]];
            case Place::SlotAt:
                name = SlotName(r, place.pos, logic);
                break;
            case Place::RefAt: {
                s.value = true;
                const char flag = r.At(place.pos);
                if (flag != '1') {
                    name = CString();
                    break;
                }
                const char first = r.At(place.pos + 1);
                if (t == 20 && first <= '9') {
                    name = CString();
                    break;
                }
                name = SlotName(r, place.pos + 1, false);
                break;
            }
        }
        if (!name)
            return false;
        s.name = *name;
        s.constant = s.name == "HHH" || s.name == "LLL";
    }
    const int base = m_program.m_pinTable.GetMaxId();
    int ordinal = 0;
    for (int o = 0; o < nOuts; ++o, ++ordinal) {
        PinRecord p;
        p.m_nPinId = base + ordinal + 1;
        p.m_strBlockSymbol = sym;
        p.m_nPinKind = 1;
        p.m_strPinNo.Format("%d", o);
        p.m_ptPin = outs[(size_t)o];
        m_program.m_pinTable.Add(p);
    }
    for (int n = 1; n <= nIns; ++n, ++ordinal) {
        PinRecord p;
        p.m_nPinId = base + ordinal + 1;
        p.m_strBlockSymbol = sym;
        p.m_nPinKind = 0;
        p.m_strPinNo.Format("%d", n);
        p.m_ptPin = inputAt(n);
        const Source& s = sources[(size_t)n - 1];
        p.m_bValueInput = s.value ? 1 : 0;
        if (s.constant) {
            AddConstantSourcePin(p, s.name);
            continue;
        }
        if (!s.name.IsEmpty()) {
            p.m_strConnection = s.name;
            NoteSourceName(s.name);
        }
        m_program.m_pinTable.Add(p);
    }
    return true;
}

ReadResult CProgramImageReader::DecodeBlockReply(const BYTE* pReply, int nLength) {
    m_strError.Empty();
    const Rec r{pReply, nLength};
    if (pReply == nullptr || nLength < 13)
        return Refuse();
    if (r.At(12) == '0')
        return ReadResult::Empty;
    const char g = r.At(11), k = r.At(12);
    // The block's name: B and three digits, a number the diagram can hold.
    const auto number = r.Digits(8, 10);
    if (r.At(7) != 'B' || !number || *number < 1)
        return Refuse();
    if (g < '0' || g > '3')
        return ReadResult::Skipped;
    const int need = BlockReplyLength(r);
    if (need == 0)
        return g == '0' ? Refuse() : ReadResult::Skipped;
    if (nLength < need)
        return Refuse();
    CString sym;
    sym.Format("B%03d", *number);
    if (FindBlock(sym))
        return Refuse();

    std::unique_ptr<CItemBase> block;
    int pins = 0;
    auto numberOf = [&](OperandKind kind) -> std::optional<int> {
        const auto n = r.HexDigits(13, 14);
        if (!n || !InPool(m_pool, kind, *n))
            return std::nullopt;
        return n;
    };
    // Pool marks are made only once the whole record has been read.
    std::vector<std::pair<OperandKind, int>> marks;

    if (g == '0') {
        static const struct {
            char letter;
            int type;
        } logic[] = {{'1', 24}, {'2', 25}, {'3', 26}, {'4', 27}, {'5', 28}, {'6', 29},
                     {'7', 30}, {'8', 17}, {'9', 31}, {'A', 16}, {'B', 58}};
        int type = 0;
        for (const auto& l : logic)
            if (l.letter == k)
                type = l.type;
        if (type == 0)
            return Refuse();
        block.reset(CreateBlock(type));
        pins = block->m_nPinCount;
        if (type == 58) {
            const auto mask = r.HexDigits(29, 32);
            if (!mask)
                return Refuse();
            static_cast<CBoolean&>(*block).m_nTruthMask = *mask;
        }
    } else if (g == '1' && k == 'T') {
        auto* b = static_cast<CTimer*>(CreateBlock(Code(BlockType::Timer)));
        block.reset(b);
        const char d = r.At(20);
        if (d < '0' || d > '8')
            return Refuse();
        const int m = d == '0' ? 8 : d - '0';
        b->m_nMode = m - 1;
        pins = (m == 1 || m == 5 || m == 8) ? 4 : m == 7 ? 6 : 5;
        const auto no = numberOf(OperandKind::Timer);
        if (!no || !IsTimeBaseDigit(r.At(21)))
            return Refuse();
        b->m_nTimerNo = *no;
        b->m_nTimeBase1 = r.At(21) - '1';
        marks.push_back({OperandKind::Timer, *no});
        if (m == 7) {
            const auto no2 = r.HexDigits(27, 28);
            if (!no2 || !InPool(m_pool, OperandKind::Timer, *no2) || !IsTimeBaseDigit(r.At(29)))
                return Refuse();
            b->m_nTimerNo2 = *no2;
            b->m_nTimeBase2 = r.At(29) - '1';
            marks.push_back({OperandKind::Timer, *no2});
            if (r.At(22) == '0') {
                const auto v = r.Digits(23, 26);
                if (!v)
                    return Refuse();
                b->m_fPreset1 = TimeFromDigits(*v, r.At(21));
            }
            if (r.At(30) == '0') {
                const auto v = r.Digits(31, 34);
                if (!v)
                    return Refuse();
                b->m_fPreset2 = TimeFromDigits(*v, r.At(29));
            }
        } else if (r.At(26) == '0') {
            const auto v = r.Digits(27, 30);
            if (!v)
                return Refuse();
            b->m_fPreset1 = TimeFromDigits(*v, r.At(21));
        }
    } else if (g == '1' && k == 'C') {
        auto* b = static_cast<CCounter*>(CreateBlock(Code(BlockType::Counter)));
        block.reset(b);
        const auto no = numberOf(OperandKind::Counter);
        const char d = r.At(20);
        if (!no || d < '0' || d > '9')
            return Refuse();
        b->m_nCounterNo = *no;
        marks.push_back({OperandKind::Counter, *no});
        const int m = d == '0' ? 9 : d - '0';
        b->m_nMode = m - 1;
        if (m == 8) {
            pins = 7;
            if (r.At(25) == '0') {
                const auto v = r.Digits(26, 29);
                if (!v)
                    return Refuse();
                b->m_fFixedTime = (float)*v * 0.01f;
            }
            if (r.At(30) == '0') {
                const auto v = r.Number(31, 36);
                if (!v || !FitsInt(*v))
                    return Refuse();
                b->m_nUpper = (int)*v;
            }
            if (r.At(37) == '0') {
                const auto v = r.Number(38, 43);
                if (!v || !FitsInt(*v))
                    return Refuse();
                b->m_nLower = (int)*v;
            }
        } else {
            pins = 6;
            if (r.At(29) == '0') {
                const auto v = r.Digits(30, 35);
                if (!v)
                    return Refuse();
                b->m_nPreset = *v;
            }
        }
    } else if (g == '1' && k == 'R') {
        auto* b = static_cast<CRTC*>(CreateBlock(Code(BlockType::Rtc)));
        block.reset(b);
        pins = 2;
        const auto no = numberOf(OperandKind::Rtc);
        const char d = r.At(20);
        if (!no || d < '0' || d > '4')
            return Refuse();
        b->m_nRtcNo = *no;
        marks.push_back({OperandKind::Rtc, *no});
        // The writer sends stored mode 4 as the digit '0'.
        b->m_nMode = d == '0' ? 4 : d - '1';
        if (d == '3') {
            const auto y1 = r.Digits(21, 22), y2 = r.Digits(23, 24), m1 = r.Digits(25, 26),
                       d1 = r.Digits(27, 28), m2 = r.Digits(29, 30), d2 = r.Digits(31, 32);
            if (!y1 || !y2 || !m1 || !d1 || !m2 || !d2)
                return Refuse();
            b->m_strOnYear.Format("%d", *y1);
            b->m_strOffYear.Format("%d", *y2);
            b->m_nOnMonth = *m1;
            b->m_nOnDay = *d1;
            b->m_nOffMonth = *m2;
            b->m_nOffDay = *d2;
        } else {
            const auto on = r.Digits(25, 28), off = r.Digits(29, 32);
            const auto wd1 = r.HexDigits(22, 22), wd2 = r.HexDigits(24, 24);
            if (!on || !off || !wd1 || !wd2)
                return Refuse();
            b->m_nOnHour = *on / 100;
            b->m_nOnMinute = *on % 100;
            b->m_nOffHour = *off / 100;
            b->m_nOffMinute = *off % 100;
            if (d == '4') {
                // Mode 4 carries its one weekday where the others carry the off weekday.
                b->m_nOnWeekday = *wd2;
            } else {
                b->m_nOnWeekday = *wd1;
                b->m_nOffWeekday = *wd2;
            }
        }
    } else if (g == '1' && k == 'G') {
        auto* b = static_cast<CAnalogCompare*>(CreateBlock(Code(BlockType::Comparator)));
        block.reset(b);
        const auto no = numberOf(OperandKind::Comparator);
        const char d = r.At(20);
        if (!no || d < '0' || d > '7')
            return Refuse();
        b->m_nBlockNo = *no;
        marks.push_back({OperandKind::Comparator, *no});
        b->m_nMode = d == '0' ? 5 : d <= '5' ? d - '1' : d - '1' + 1;
        // Modes 3, 4, 6 and 7 compare with the reference and have one input less, as the record's layout
        // places their third input (stored modes, as the writer keeps them).
        const int mode = b->m_nMode;
        pins = (mode == 3 || mode == 4 || mode == 6 || mode == 7) ? 4 : 5;
        // The constants Ax and Ay and the reference.
        float* values[] = {&b->m_fPreValue1, &b->m_fPreValue2, &b->m_fRefValue};
        for (int i = 0; i < 3; ++i) {
            const int flag = 22 + 5 * i;
            if (r.At(flag) != '0')
                continue;
            const auto v = r.Number(flag + 1, flag + 4);
            if (!v)
                return Refuse();
            *values[i] = (float)*v * 0.01f;
        }
    } else if (g == '2' || g == '3') {
        // Value fields: a '0' flag and the constant, anything else leaves the parameter as it is.
        bool bad = false;
        auto value = [&](int flag, int last, int& out) {
            if (r.At(flag) != '0')
                return;
            const auto v = r.Number(flag + 1, last);
            if (!v || !FitsInt(*v))
                bad = true;
            else
                out = (int)*v;
        };
        OperandKind kind = OperandKind::AddSub;
        switch (k) {
            case 'S':
            case 'D': {
                if (g != '2')
                    return ReadResult::Skipped;
                auto* b = static_cast<CArithBlock*>(CreateBlock(k == 'S' ? 50 : 51));
                block.reset(b);
                pins = 6;
                kind = k == 'S' ? OperandKind::AddSub : OperandKind::MulDiv;
                value(19, 25, b->m_nPreValue1);
                value(26, 32, b->m_nPreValue2);
                value(33, 39, b->m_nPreValue3);
                break;
            }
            case 'I': {
                if (g != '2')
                    return ReadResult::Skipped;
                auto* b = static_cast<CPID*>(CreateBlock(Code(BlockType::Pid)));
                block.reset(b);
                pins = 9;
                kind = OperandKind::Pid;
                const auto mode = r.HexDigits(19, 19);
                if (!mode)
                    return Refuse();
                b->m_nParam = *mode;
                value(20, 26, b->m_nSV);
                value(27, 33, b->m_nPV);
                value(34, 39, b->m_nTs);
                value(40, 45, b->m_nKp);
                value(46, 51, b->m_nTi);
                value(52, 57, b->m_nTd);
                break;
            }
            case 'X': {
                if (g != '2')
                    return ReadResult::Skipped;
                auto* b = static_cast<CMX*>(CreateBlock(Code(BlockType::Mx)));
                block.reset(b);
                pins = 9;
                kind = OperandKind::Mx;
                const auto mode = r.HexDigits(19, 19);
                if (!mode)
                    return Refuse();
                b->m_nExtra2 = *mode;
                for (int i = 0; i < 4; ++i)
                    value(28 + 7 * i, 34 + 7 * i, b->m_nPreset[i]);
                break;
            }
            case 'A': {
                if (g != '2')
                    return ReadResult::Skipped;
                auto* b = static_cast<CAR*>(CreateBlock(Code(BlockType::Ar)));
                block.reset(b);
                kind = OperandKind::Ar;
                const auto mode = r.HexDigits(19, 19);
                if (!mode)
                    return Refuse();
                b->m_nMode = *mode + 1;
                pins = b->m_nMode == 1 ? 12 : 11;
                value(28, 34, b->m_nLevel[0]);
                value(35, 41, b->m_nLevel[1]);
                value(42, 48, b->m_nLevel[2]);
                value(49, 54, b->m_nLevel[3]);
                value(55, 60, b->m_nRate);
                if (r.At(61) == '0') {
                    const auto v = r.Number(62, 66);
                    if (!v)
                        return Refuse();
                    b->m_fRatio = (float)*v * (b->m_nMode == 1 ? 0.01f : 0.1f);
                }
                value(67, 73, b->m_nOffset);
                break;
            }
            case 'R': {
                if (g != '2')
                    return ReadResult::Skipped;
                auto* b = static_cast<CDR*>(CreateBlock(Code(BlockType::DataRegister)));
                block.reset(b);
                pins = 4;
                kind = OperandKind::DataRegister;
                value(19, 25, b->m_nPreset);
                break;
            }
            case 'U': {
                if (g != '3')
                    return ReadResult::Skipped;
                auto* b = static_cast<CMU*>(CreateBlock(Code(BlockType::Mu)));
                block.reset(b);
                pins = 2;
                kind = OperandKind::Mu;
                const auto mode = r.HexDigits(20, 20);
                const auto slave = r.Digits(23, 25);
                const auto dr2 = r.HexDigits(34, 35);
                if (!mode || !slave || !dr2)
                    return Refuse();
                b->m_nMode = *mode;
                b->m_nSlaveId = *slave;
                b->m_nDr2 = *dr2;
                if (r.At(26) == '1') {
                    const auto v = r.HexDigits(27, 30);
                    if (!v)
                        return Refuse();
                    b->m_nDataConst = *v;
                    b->m_nDataDr = 0;
                } else {
                    const auto v = r.HexDigits(29, 30);
                    if (!v)
                        return Refuse();
                    b->m_nDataConst = 1;
                    b->m_nDataDr = *v;
                }
                break;
            }
            default:
                return ReadResult::Skipped;
        }
        if (bad)
            return Refuse();
        const auto no = numberOf(kind);
        if (!no)
            return Refuse();
        marks.push_back({kind, *no});
        switch (block->m_nType) {
            case 50:
            case 51:
                static_cast<CArithBlock&>(*block).m_nBlockNo = *no;
                break;
            case 52:
                static_cast<CPID&>(*block).m_nBlockNo = *no;
                break;
            case 53:
                static_cast<CMX&>(*block).m_nMxNo = *no;
                break;
            case 54:
                static_cast<CAR&>(*block).m_nBlockNo = *no;
                break;
            case 39:
                static_cast<CDR&>(*block).m_nDrNo = *no;
                break;
            case 57:
                static_cast<CMU&>(*block).m_nMuNo = *no;
                break;
        }
    } else {
        return ReadResult::Skipped;
    }
    // The pins: decoded into a trial first, so a damaged source code leaves the program as it was.
    block->m_nPinCount = pins;
    block->m_strSymbol = sym;
    block->m_ptPos = m_origin;
    const int pinsBefore = m_program.m_pinTable.Size();
    const size_t namesBefore = m_readSourceNames.size();
    if (!DecodeBlockRecord(*block, pReply, nLength)) {
        m_program.m_pinTable.m_pins.resize((size_t)pinsBefore);
        m_program.m_pinTable.m_nCount = pinsBefore;
        m_readSourceNames.resize(namesBefore);
        return Refuse();
    }
    for (const auto& [kind, n] : marks)
        m_pool.MarkNumber(kind, n);
    Append(std::move(block), pins, sym);
    return ReadResult::Created;
}

ReadResult CProgramImageReader::DecodeAnalogOutputReply(const BYTE* pReply, int nLength, int nIndex) {
    m_strError.Empty();
    const Rec r{pReply, nLength};
    if (pReply == nullptr || nLength < 23)
        return Refuse();
    const auto n = r.HexDigits(9, 10);
    if (r.At(7) != 'A' || r.At(8) != 'Q' || !n || !InPool(m_pool, OperandKind::AnalogOutput, *n))
        return Refuse();
    CString sym;
    sym.Format("AQ%c%c", r.At(9), r.At(10));
    std::unique_ptr<CItemBase> block;
    if (r.At(13) == '0') {
        const auto v = r.Digits(15, 19);
        if (!v)
            return Refuse();
        if (nIndex >= 0 && nIndex + 1 < kValueTableSize)
            m_program.m_nAnalogOutValues[nIndex + 1] = *v;
        if (*v == 0)
            return ReadResult::Empty;
        block.reset(CreateBlock(Code(BlockType::AnalogOutput)));
        static_cast<CAQ&>(*block).m_nParam = *v;
    } else {
        block.reset(CreateBlock(Code(BlockType::AnalogOutput)));
    }
    if (FindBlock(sym))
        return Refuse();
    block->m_nPinCount = 2;
    block->m_strSymbol = sym;
    block->m_ptPos = m_origin;
    if (!DecodeBlockRecord(*block, pReply, nLength))
        return Refuse();
    m_pool.MarkNumber(OperandKind::AnalogOutput, *n, sym);
    Append(std::move(block), 2, sym);
    return ReadResult::Created;
}

ReadResult CProgramImageReader::DecodeCoilReply(const BYTE* pReply, int nLength) {
    m_strError.Empty();
    const Rec r{pReply, nLength};
    if (pReply == nullptr || nLength < 17)
        return Refuse();
    const char area = r.At(7);
    int type = 0, need = 17, pins = 2;
    OperandKind kind = OperandKind::Output;
    switch (area) {
        case 'Q':
            type = 5;
            kind = OperandKind::Output;
            break;
        case 'Y':
            type = 7;
            kind = OperandKind::YOutput;
            break;
        case 'M':
            type = 8;
            kind = OperandKind::Marker;
            break;
        case 'N':
            type = 9;
            kind = OperandKind::NMarker;
            break;
        case 'H':
            type = 10;
            kind = OperandKind::Hmi;
            need = 82;
            pins = 1;
            break;
        case 'L':
            type = 13;
            kind = OperandKind::DataLink;
            need = 25;
            pins = 1;
            break;
        case 'P':
            type = 11;
            kind = OperandKind::Pwm;
            need = r.At(14) == '1' ? 128 : 30;
            break;
        case 'S':
            type = 12;
            kind = OperandKind::Shift;
            need = 25;
            break;
        default:
            return Refuse();
    }
    if (r.At(10) == ' ' && (area != 'S' || r.At(13) == ' '))
        return ReadResult::Empty;
    if (nLength < need)
        return Refuse();
    const auto n = r.HexDigits(8, 9);
    if (!n || !InPool(m_pool, kind, *n))
        return Refuse();
    CString sym;
    sym.Format("%c%c%c", area, r.At(8), r.At(9));
    if (FindBlock(sym))
        return Refuse();
    std::unique_ptr<CItemBase> block(CreateBlock(type));
    switch (type) {
        case 10: {
            CHMI& h = static_cast<CHMI&>(*block);
            const auto mode = r.HexDigits(14, 14);
            if (!mode || *mode < 1)
                return Refuse();
            h.m_nParam = *mode - 1;
            std::memcpy(h.m_screen, pReply + 15, kHmiCells);
            break;
        }
        case 13: {
            CLink& l = static_cast<CLink&>(*block);
            const auto mode = r.HexDigits(14, 14), station = r.HexDigits(15, 15), start = r.HexDigits(17, 18);
            const auto bits = r.Digits(20, 21);
            if (!mode || *mode < 1 || !station || !start || !bits)
                return Refuse();
            l.m_nParam[0] = *mode - 1;
            l.m_nParam[4] = *station;
            const char* areas = "IXQYMN";
            if (const char* a = std::strchr(areas, r.At(16)); a != nullptr && *a != '\0')
                l.m_nParam[1] = (int)(a - areas);
            l.m_nParam[2] = *start;
            l.m_nParam[3] = *bits;
            break;
        }
        case 11: {
            CPWM& w = static_cast<CPWM&>(*block);
            const auto mode = r.HexDigits(14, 14), output = r.HexDigits(15, 15);
            if (!mode || !output)
                return Refuse();
            w.m_nMode = *mode;
            w.m_nOutput = *output;
            auto entry = [&](int flag, int last, int& value, int& kindOut) {
                if (r.At(flag) == '0') {
                    const auto v = r.Digits(flag + 1, last);
                    if (!v)
                        return false;
                    value = *v;
                    kindOut = kSourceConstant;
                    return true;
                }
                // A reference: "B012", "A0A", "AT02" after the flag, blanks around it.
                char ref[8] = {};
                int len = 0;
                ref[len++] = '1';
                for (int i = flag + 1; i <= last && len < 7; ++i)
                    if (r.At(i) != ' ')
                        ref[len++] = r.At(i);
                int number = 0;
                const int kindRead = CPWM::ParseSourceRef(ref, len, &number);
                if (r.At(flag) != '1' || kindRead == kSourceConstant)
                    return false;
                value = number;
                kindOut = kindRead;
                return true;
            };
            if (w.m_nMode == 1) {
                pins = 4;
                const auto stage = r.HexDigits(16, 16);
                if (!stage || *stage < 1 || *stage > kPwmStages)
                    return Refuse();
                w.m_nStage = *stage - 1;
                for (int k = 0; k < 16; ++k) {
                    const int s = k / 2;
                    const int at = 29 + 6 * k;
                    const bool ok = k % 2 == 0 ? entry(at, at + 5, w.m_nWidth[s], w.m_nWidthSource[s])
                                               : entry(at, at + 5, w.m_nPeriod[s], w.m_nPeriodSource[s]);
                    if (!ok)
                        return Refuse();
                }
            } else {
                pins = 1;
                if (!entry(16, 20, w.m_nWidth[0], w.m_nWidthSource[0]) ||
                    !entry(21, 26, w.m_nPeriod[0], w.m_nPeriodSource[0]))
                    return Refuse();
            }
            break;
        }
        case 12: {
            CShift& s = static_cast<CShift&>(*block);
            const auto outputs = r.HexDigits(18, 18), first = r.HexDigits(20, 21);
            if (!outputs || !first)
                return Refuse();
            const char a = r.At(19);
            s.m_nParam[0] = a == 'Q' ? 0 : a == 'Y' ? 1 : a == 'M' ? 2 : 3;
            s.m_nParam[1] = *outputs;
            s.m_nParam[2] = *first;
            // The outputs it drives must be ones the model has: they index the area's states.
            static const OperandKind areas[] = {OperandKind::Output, OperandKind::YOutput,
                                                OperandKind::Marker, OperandKind::NMarker};
            if (*outputs < 1 || *first < 1 || *first > m_pool.Count(areas[s.m_nParam[0]]))
                return Refuse();
            break;
        }
        default:
            break;
    }
    block->m_nPinCount = pins;
    block->m_strSymbol = sym;
    block->m_ptPos = m_origin;
    const int pinsBefore = m_program.m_pinTable.Size();
    const size_t namesBefore = m_readSourceNames.size();
    if (!DecodeBlockRecord(*block, pReply, nLength)) {
        m_program.m_pinTable.m_pins.resize((size_t)pinsBefore);
        m_program.m_pinTable.m_nCount = pinsBefore;
        m_readSourceNames.resize(namesBefore);
        return Refuse();
    }
    m_pool.MarkNumber(kind, *n, sym);
    Append(std::move(block), pins, sym);
    return ReadResult::Created;
}

void CProgramImageReader::NoteSourceName(const CString& strName) {
    if (strName.IsEmpty() || strName[0] == 'T' || strName[0] == 'C' || strName.Left(2) == "A0")
        return;
    for (const CString& s : m_readSourceNames)
        if (s == strName)
            return;
    m_readSourceNames.push_back(strName);
}

void CProgramImageReader::AddConstantSourcePin(PinRecord pin, const CString& strCode) {
    pin.m_strConnection = strCode == "HHH" ? "High001" : "Low001";
    m_program.m_pinTable.Add(pin);
}

namespace {

// Pins of a block the rebuild adds: pin 0 the output, the others inputs.
void AddPins(PinTable& table, const CString& sym, int nPins, CPoint pos) {
    for (int i = 0; i < nPins; ++i) {
        PinRecord p;
        p.m_nPinId = table.GetMaxId() + 1;
        p.m_strBlockSymbol = sym;
        p.m_nPinKind = i == 0 ? 1 : 0;
        p.m_strPinNo.Format("%d", i);
        p.m_ptPin = i == 0 ? CPoint(pos.x + 60, pos.y + 30) : CPoint(pos.x, pos.y + i * (60 / nPins));
        table.Add(p);
    }
}

int DecimalAfter(const CString& s, int nPrefix) {
    int v = 0;
    for (int i = nPrefix; i < s.GetLength(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
        if (v > 9999)
            return -1;
    }
    return s.GetLength() > nPrefix ? v : -1;
}

int HexLastTwo(const CString& s) {
    if (s.GetLength() < 2)
        return -1;
    const int a = HexDigitValue(s[s.GetLength() - 2]), b = HexDigitValue(s[s.GetLength() - 1]);
    return a < 0 || b < 0 ? -1 : a * 16 + b;
}

} // namespace

void CProgramImageReader::PlaceInputBlocks() {
    int k = 0;
    for (size_t i = 0; i < m_program.m_pinTable.m_pins.size(); ++i) {
        CString name = m_program.m_pinTable.m_pins[i].m_strConnection;
        if (name.Left(2) == "A0")
            name = "Ai0" + name.Right(1);
        if (name.IsEmpty() || FindBlock(name))
            continue;
        const CString prefix = name.GetLength() == 4 && name[0] != 'B' ? name.Left(2) : name.Left(1);
        const CString prefix2 = name.Left(2);
        int type = 0, x = 100, pins = 1;
        std::optional<OperandKind> kind;
        int number = -1;
        if (prefix == "Ai") {
            type = 3, x = 300, kind = OperandKind::AnalogInput, number = DecimalAfter(name, 2);
        } else if (prefix == "V") {
            type = 33, x = 300, kind = OperandKind::AnalogValue, number = DecimalAfter(name, 1);
        } else if (prefix2 == "HS") {
            type = 4, kind = OperandKind::HsInput,
            number = DecimalAfter(name, name.Left(4) == "HS-I" ? 4 : 2);
        } else if (prefix == "I") {
            type = 2, kind = OperandKind::Input, number = HexLastTwo(name);
        } else if (prefix == "X") {
            type = 6, kind = OperandKind::XInput, number = HexLastTwo(name);
        } else if (prefix == "Z") {
            type = 32, kind = OperandKind::Z, number = HexLastTwo(name);
        } else if (prefix == "AT") {
            type = 37, kind = OperandKind::TempInput, number = HexLastTwo(name);
        } else if (prefix == "AQ") {
            type = 38, kind = OperandKind::AnalogOutput, number = DecimalAfter(name, 2), pins = 2;
        } else if (prefix2 == "Hi") {
            type = 14;
        } else if (prefix2 == "Lo") {
            type = 15;
        } else {
            continue;
        }
        if (kind) {
            // The operand must be one the model offers and still has free.
            const int pos = m_pool.PositionOfNumber(*kind, number);
            const bool ok = m_pool.FreeCount(*kind) >= 1 && pos >= 0 && !m_pool.IsUsed(*kind, pos);
            if (!ok) {
                if (*kind == OperandKind::HsInput)
                    m_bElementUnavailable = true;
                continue;
            }
            m_pool.MarkNumber(*kind, number, name);
        }
        const CPoint at(x, (x == 300 ? 300 : 100) + 50 * k);
        std::unique_ptr<CItemBase> block(CreateBlock(type));
        if (type == 38 && number >= 0 && number < kValueTableSize)
            static_cast<CAQ&>(*block).m_nParam = m_program.m_nAnalogOutValues[number];
        block->m_nPinCount = pins;
        block->m_strSymbol = name;
        block->m_ptPos = at;
        AddPins(m_program.m_pinTable, name, pins, at);
        CItemBase* b = block.release();
        m_program.m_blockList.Add(b);
        m_pNewBlock = b;
        ++k;
    }
}

void CProgramImageReader::PlaceOutputCoils() {
    for (size_t i = 0; i < m_readSourceNames.size();) {
        if (FindBlock(m_readSourceNames[i]))
            m_readSourceNames.erase(m_readSourceNames.begin() + (std::ptrdiff_t)i);
        else
            ++i;
    }
    for (const CString& name : m_readSourceNames) {
        int type = 0;
        OperandKind kind = OperandKind::Output;
        switch (name.IsEmpty() ? '\0' : name[0]) {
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
            default:
                continue;
        }
        const int number = HexLastTwo(name);
        const int pos = m_pool.PositionOfNumber(kind, number);
        if (m_pool.FreeCount(kind) < 1 || pos < 0 || name.GetLength() != 3) {
            if (type == 5 || type == 7)
                break;
            continue;
        }
        m_pool.MarkNumber(kind, number, name);
        const CPoint at(100, 200);
        std::unique_ptr<CItemBase> block(CreateBlock(type));
        block->m_nPinCount = 2;
        block->m_strSymbol = name;
        block->m_ptPos = at;
        AddPins(m_program.m_pinTable, name, 2, at);
        CItemBase* b = block.release();
        m_program.m_blockList.Add(b);
        m_pNewBlock = b;
    }
}

} // namespace fbd::image

namespace fbd::image {

std::vector<int> CProgramImageReader::ResolveSources() {
    std::vector<int> lost;
    auto twoDigits = [](const CString& s, int from, bool hex) -> int {
        if (s.GetLength() != from + 2)
            return -1;
        int v = 0;
        for (int i = from; i < from + 2; ++i) {
            const int d = hex ? HexDigitValue(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
            if (d < 0)
                return -1;
            v = v * (hex ? 16 : 10) + d;
        }
        return v;
    };
    for (PinRecord& pin : m_program.m_pinTable.m_pins) {
        if (pin.m_nPinKind != 0 || pin.m_strConnection.IsEmpty())
            continue;
        const CString name = pin.m_strConnection;
        CString source;
        const char* srcNo = "0";
        const CItemBase* exact = nullptr;
        for (const CItemBase* b : m_program.m_blockList.m_blocks)
            if (b != nullptr && b->m_strSymbol == name) {
                exact = b;
                break;
            }
        // A value input takes its source's value output "1", except from the analog operands (AT, AQ, Ai,
        // V), whose one output "0" is their value.
        const bool valueOutput = pin.m_bValueInput && name.Left(2) != "AT" && name.Left(2) != "AQ" &&
                                 name.Left(2) != "Ai" && name[0] != 'V';
        if (exact != nullptr) {
            source = name;
            if (valueOutput)
                srcNo = "1";
        } else if (name[0] == 'b' && name.GetLength() == 4) {
            source = "B" + name.Mid(1);
            srcNo = "2";
        } else if (name.GetLength() == 3 && name[0] == 'A' && name[1] >= '0' && name[1] <= '9') {
            source = "Ai" + name.Mid(1);
        } else if (name[0] == 'T' || name[0] == 'C' || name.Left(2) == "DR") {
            const bool timer = name[0] == 'T', counter = name[0] == 'C';
            const int n = timer     ? twoDigits(name, 1, false)
                          : counter ? twoDigits(name, 1, true)
                                    : twoDigits(name, 2, true);
            for (const CItemBase* b : m_program.m_blockList.m_blocks) {
                if (b == nullptr || n < 1)
                    continue;
                if (timer && b->m_nType == Code(BlockType::Timer)) {
                    const CTimer& t = static_cast<const CTimer&>(*b);
                    if (t.m_nTimerNo == n) {
                        source = b->m_strSymbol, srcNo = "1";
                        break;
                    }
                    if (t.m_nMode == 6 && t.m_nTimerNo2 == n) {
                        source = b->m_strSymbol, srcNo = "2";
                        break;
                    }
                } else if (counter && b->m_nType == Code(BlockType::Counter) &&
                           static_cast<const CCounter&>(*b).m_nCounterNo == n) {
                    source = b->m_strSymbol, srcNo = "1";
                    break;
                } else if (!timer && !counter && b->m_nType == Code(BlockType::DataRegister) &&
                           static_cast<const CDR&>(*b).m_nDrNo == n) {
                    source = b->m_strSymbol;
                    if (valueOutput)
                        srcNo = "1";
                    break;
                }
            }
        }
        const PinRecord* out = nullptr;
        if (!source.IsEmpty())
            for (const PinRecord& p : m_program.m_pinTable.m_pins)
                if (p.m_strBlockSymbol == source && p.m_nPinKind != 0 && p.m_strPinNo == srcNo) {
                    out = &p;
                    break;
                }
        if (out == nullptr) {
            pin.m_strConnection.Empty();
            pin.m_nSourceId = 0;
            lost.push_back(pin.m_nPinId);
            continue;
        }
        pin.m_strConnection = source;
        pin.m_nSourceId = out->m_nPinId;
    }
    return lost;
}

} // namespace fbd::image
