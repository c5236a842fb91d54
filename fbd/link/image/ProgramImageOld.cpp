#include "fbd/link/image/ProgramImageOld.h"

#include "common/link/RecordReplies.h"
#include "common/link/RelayProtocol.h"
#include "common/link/RelayTables.h"
#include "fbd/blocks/Blocks.h"
#include "common/link/GlyphCodec.h"

#include <cstdlib>
#include <cstring>

namespace fbd::image {

namespace {

int OldLen(int nCommand) {
    return relaytables::RequestLength(RelayProgram::Fbd, nCommand);
}

std::string OldStr(const CString& s) {
    return std::string(static_cast<const char*>(s), (size_t)s.GetLength());
}

char LogicLetter(int nType) {
    switch (nType) {
        case 24:
            return '1';
        case 25:
            return '2';
        case 26:
            return '3';
        case 27:
            return '4';
        case 28:
            return '5';
        case 29:
            return '6';
        case 30:
            return '7';
        case 17:
            return '8';
        case 31:
            return '9';
        case 16:
            return 'A';
        default:
            return 0;
    }
}

int OldTimeScale(int nTimeBase) {
    return nTimeBase == 0 ? 100 : nTimeBase == 1 ? 10 : 1;
}

// Field writers of the older records, remembering a value out of its field.
struct OldFields {
    RecordBuffer& r;
    bool ok = true;

    // '0' and one hex digit: element numbers 1-15.
    void Number(int pos, int v) {
        if (v < 1 || v > 15)
            ok = false;
        r.Put(pos, '0');
        r.Put(pos + 1, HexChar(v));
    }
    void Digit(int pos, int v) {
        if (v < 0 || v > 15)
            ok = false;
        r.Put(pos, HexChar(v));
    }
    void Two(int pos, int v) {
        if (v < 0 || v > 99) {
            ok = false;
            return;
        }
        r.Put(pos, char('0' + v / 10));
        r.Put(pos + 1, char('0' + v % 10));
    }
    // A non-negative value right-aligned in first..last, at most nMax.
    void Value(int first, int last, long long v, long long nMax) {
        if (v < 0 || v > nMax || !r.PutRight(first, last, Dec(v)))
            ok = false;
    }
};

} // namespace

CString NarrowBlockName(const CString& strName) {
    if (strName.GetLength() != 4 || strName[0] != 'B')
        return strName;
    int v = 0;
    for (int i = 1; i < 4; ++i) {
        if (strName[i] < '0' || strName[i] > '9')
            return strName;
        v = v * 10 + (strName[i] - '0');
    }
    if (v > 99)
        return CString();
    CString s;
    s.Format("B%02d", v);
    return s;
}

int BlockRecordCommandOld(const CItemBase& block) {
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
            return 23;
        case 20:
            return static_cast<const CTimer&>(block).m_nMode == 6 ? 25 : 24;
        case 21: {
            const int m = static_cast<const CCounter&>(block).m_nMode;
            return m == 6 ? 27 : m == 7 ? 28 : 26;
        }
        case 22:
            return 29;
        case 23:
            return 30;
        default:
            return 0;
    }
}

CProgramImageOld::CProgramImageOld(const CFbdProgramData& program, const ImageTarget& target)
    : m_program(program), m_target(target), m_newer(program, target) {}

bool CProgramImageOld::Refuse(ImageError& error, const CItemBase& block) const {
    error.strText = kValueOverRange;
    error.strBlock = block.m_strSymbol;
    return false;
}

CString CProgramImageOld::GetInputSourceNameForWrite(const CItemBase& block, int nInput) const {
    const CString none = " ";
    CString no;
    no.Format("%d", nInput);
    const PinRecord* in = nullptr;
    for (const PinRecord& p : m_program.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == block.m_strSymbol && p.m_strPinNo == no && p.m_nPinKind == 0) {
            in = &p;
            break;
        }
    if (in == nullptr || in->m_strConnection.IsEmpty())
        return none;
    const PinRecord* out = m_program.m_pinTable.FindById(in->m_nSourceId);
    int outNo = out != nullptr ? std::atoi(out->m_strPinNo) : 0;
    const CString source = m_newer.SourceNameOf(*in);
    const CString& c = in->m_strConnection;
    if (c[0] >= '1' && c[0] <= '9') {
        // Behind a cut link the source is the one the split point's label names; a label of more than five
        // characters ending in 3 comes from a timer's output 2, any other from its output 1.
        const CItemBase* split = nullptr;
        for (const CItemBase* b : m_program.m_blockList.m_blocks)
            if (b != nullptr && b->m_strSymbol == c) {
                split = b;
                break;
            }
        const CString label = split != nullptr ? split->m_strLabel : CString();
        outNo = label.GetLength() > 5 && label[label.GetLength() - 1] == '3' ? 2 : 1;
    }
    const CItemBase* src = nullptr;
    for (const CItemBase* b : m_program.m_blockList.m_blocks)
        if (b != nullptr && b->m_strSymbol == source) {
            src = b;
            break;
        }
    if (src == nullptr)
        return none;
    CString t;
    switch (src->m_nType) {
        case 3:
            return "A" + source.Right(2);
        case 20: {
            // Output 1 names the timer's first number, output 2 its second; its switching output none.
            if (outNo != 1 && outNo != 2)
                return "T ";
            const CTimer& timer = static_cast<const CTimer&>(*src);
            t.Format("T%.2d", outNo == 2 ? timer.m_nTimerNo2 : timer.m_nTimerNo);
            return t;
        }
        case 21:
            t.Format("C%.2X", static_cast<const CCounter&>(*src).m_nCounterNo & 0xFF);
            return t;
        case 33:
            return "V" + source.Right(2);
        case 37:
            return "AT" + source.Right(2);
        case 39:
            t.Format("DR%.2X", static_cast<const CDR&>(*src).m_nDrNo & 0xFF);
            return t;
        default:
            return none;
    }
}

void CProgramImageOld::EncodeInputSourcesOld(const CItemBase& block, const CString& strName,
                                             RecordBuffer& record, int nCommand) const {
    int digit = 0; // the record's mode digit
    switch (block.m_nType) {
        case 20:
            digit = static_cast<const CTimer&>(block).m_nMode + 1;
            break;
        case 21:
            digit = static_cast<const CCounter&>(block).m_nMode + 1;
            break;
        case 23:
            digit = static_cast<const CAnalogCompare&>(block).m_nMode + 1;
            break;
        default:
            break;
    }
    for (const PinRecord& pin : m_program.m_pinTable.m_pins) {
        if (pin.m_strBlockSymbol != block.m_strSymbol || pin.m_strConnection.IsEmpty() || pin.m_nPinKind != 0)
            continue;
        CString source = m_newer.SourceNameOf(pin);
        if (source.IsEmpty())
            continue; // a split point no block carries: no code
        source = NarrowBlockName(source);
        const int n = std::atoi(pin.m_strPinNo);
        int slot = -1;
        bool value = false, noConstants = false;
        int spacesFrom = 0, spacesTo = -1;
        switch (nCommand) {
            case 23:
                if (n >= 1 && n <= 3)
                    slot = 9 + 3 * n;
                break;
            case 24:
                if (digit == 7) {
                    if (n == 1)
                        slot = 17;
                    else if (n == 2)
                        slot = 21, value = true, spacesFrom = 24, spacesTo = 25;
                    else if (n == 3)
                        slot = 27, value = true, spacesFrom = 30, spacesTo = 31;
                } else if (digit == 1 || digit == 5 || digit == 8) {
                    if (n == 1)
                        slot = 15;
                    else if (n == 2)
                        slot = 22, value = true, spacesFrom = 25, spacesTo = 26;
                } else {
                    if (n == 1)
                        slot = 15;
                    else if (n == 2)
                        slot = 18;
                    else if (n == 3)
                        slot = 22, value = true, spacesFrom = 25, spacesTo = 26;
                }
                break;
            case 26: {
                const bool high = digit == 7 || digit == 8;
                if (n == 1) {
                    slot = high ? 18 : 15;
                    if (high)
                        record.Put(18, 'I');
                } else if (n == 2) {
                    slot = high ? 15 : 18;
                } else if (n == 3) {
                    slot = 21;
                    if (digit == 8)
                        value = true, spacesFrom = 24, spacesTo = 25;
                } else if (n == 4) {
                    slot = digit == 8 ? 26 : 24;
                    value = true, spacesFrom = slot + 3, spacesTo = slot + 5;
                } else if (n == 5) {
                    slot = 32, value = true, spacesFrom = 35, spacesTo = 37;
                }
                break;
            }
            case 29:
                slot = 15;
                break;
            case 30:
                if (n == 1) {
                    slot = 15;
                } else if (n == 2) {
                    slot = 18, value = true, noConstants = true;
                } else if (n == 3) {
                    value = true, noConstants = true;
                    if (digit == 4 || digit == 5 || digit == 7 || digit == 8) {
                        slot = 24;
                        record.Put(27, ' ');
                    } else {
                        slot = 21;
                    }
                } else if (n == 4) {
                    slot = 24, value = true, noConstants = true;
                    record.Put(27, ' ');
                }
                break;
            case 31:
            case 35:
            case 36:
                slot = 10;
                break;
            case 37:
            case 67:
                if (n >= 1 && n <= 4)
                    slot = 10 + 3 * (n - 1);
                break;
            default:
                break;
        }
        if (slot < 0)
            continue;
        if (value)
            source = NarrowBlockName(GetInputSourceNameForWrite(block, n));
        if (spacesTo >= spacesFrom && spacesFrom > 0)
            record.Fill(spacesFrom, spacesTo, ' ');
        if (nCommand == 26 && source.Left(2) == "HS" && source.GetLength() >= 2) {
            record.PutText(slot + 1, OldStr(source.Right(2)), 2);
            continue;
        }
        if (!noConstants && source.Left(4) == "High") {
            CProgramImage::PutConstantCode(record, "High", slot);
            continue;
        }
        if (!noConstants && source.Left(3) == "Low") {
            CProgramImage::PutConstantCode(record, "Low", slot);
            continue;
        }
        record.PutText(slot, OldStr(source), 3);
    }
}

bool CProgramImageOld::BuildBlockRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const {
    error = ImageError{};
    const int cmd = BlockRecordCommandOld(block);
    if (block.m_strSymbol.IsEmpty()) {
        error.strText = "A block of the program has no name: the program cannot be written.";
        return false;
    }
    if (cmd == 0 || block.m_strSymbol[0] != 'B')
        return false;
    const CString name = NarrowBlockName(block.m_strSymbol);
    if (name.GetLength() != 3)
        return Refuse(error, block);
    RecordBuffer r(OldLen(cmd), m_target, "DW");
    OldFields f{r};
    r.PutText(7, OldStr(name), 3);
    const int t = block.m_nType;
    if (const char letter = LogicLetter(t)) {
        r.Put(10, '0');
        r.Put(11, letter);
        r.Fill(12, 20, ' ');
    } else if (t == 20) {
        const CTimer& b = static_cast<const CTimer&>(block);
        r.PutText(10, "1T", 2);
        if (b.m_nMode < 0 || b.m_nMode > 7)
            f.ok = false;
        f.Digit(12, b.m_nMode + 1);
        f.Number(13, b.m_nTimerNo);
        if (b.m_nMode == 6) {
            f.Number(15, b.m_nTimerNo2);
            r.Fill(17, 19, ' ');
            f.Digit(20, b.m_nTimeBase1 + 1);
            // The relay hands a preset back in four digits: larger ones would not come back.
            f.Value(21, 25, ScaleReal(b.m_fPreset1, OldTimeScale(b.m_nTimeBase1)), 9999);
            f.Digit(26, b.m_nTimeBase2 + 1);
            f.Value(27, 31, ScaleReal(b.m_fPreset2, OldTimeScale(b.m_nTimeBase2)), 9999);
        } else {
            r.Fill(15, 20, ' ');
            f.Digit(21, b.m_nTimeBase1 + 1);
            f.Value(22, 26, ScaleReal(b.m_fPreset1, OldTimeScale(b.m_nTimeBase1)), 9999);
        }
    } else if (t == 21) {
        const CCounter& b = static_cast<const CCounter&>(block);
        r.PutText(10, "1C", 2);
        if (b.m_nMode < 0 || b.m_nMode > 7)
            f.ok = false;
        f.Digit(12, b.m_nMode + 1);
        f.Number(13, b.m_nCounterNo);
        if (b.m_nMode == 7) {
            r.Fill(15, 20, ' ');
            f.Value(21, 25, ScaleReal(b.m_fFixedTime, 100), 9999);
            f.Value(26, 31, b.m_nUpper, 999999);
            f.Value(32, 37, b.m_nLower, 999999);
        } else {
            r.Fill(15, 23, ' ');
            f.Value(24, 29, b.m_nPreset, 999999);
        }
    } else if (t == 22) {
        const CRTC& b = static_cast<const CRTC&>(block);
        r.PutText(10, "1R", 2);
        if (b.m_nMode < 0 || b.m_nMode > 4)
            f.ok = false;
        const int digit = b.m_nMode + 1;
        f.Digit(12, digit);
        f.Number(13, b.m_nRtcNo);
        r.Put(15, ' ');
        if (digit == 3) {
            f.Two(18, std::atoi(b.m_strOnYear));
            f.Two(20, std::atoi(b.m_strOffYear));
            f.Two(22, b.m_nOnMonth);
            f.Two(24, b.m_nOnDay);
            f.Two(26, b.m_nOffMonth);
            f.Two(28, b.m_nOffDay);
        } else if (digit == 4) {
            r.PutText(18, "000", 3);
            f.Digit(21, b.m_nOnWeekday);
            f.Two(22, b.m_nOnHour);
            f.Two(24, b.m_nOnMinute);
            r.PutText(26, "00", 2);
            f.Two(28, b.m_nOffMinute);
        } else {
            r.Put(18, '0');
            f.Digit(19, b.m_nOnWeekday);
            r.Put(20, '0');
            f.Digit(21, b.m_nOffWeekday);
            f.Two(22, b.m_nOnHour);
            f.Two(24, b.m_nOnMinute);
            f.Two(26, b.m_nOffHour);
            f.Two(28, b.m_nOffMinute);
        }
    } else if (t == 23) {
        const CAnalogCompare& b = static_cast<const CAnalogCompare&>(block);
        r.PutText(10, "1G", 2);
        if (b.m_nMode < 0 || b.m_nMode > 7)
            f.ok = false;
        const int digit = b.m_nMode + 1;
        f.Digit(12, digit);
        f.Number(13, b.m_nBlockNo);
        r.Fill(15, 23, ' ');
        f.Value(24, 27, ScaleReal(b.m_fRefValue, 100), 9999);
    }
    EncodeInputSourcesOld(block, block.m_strSymbol, r, cmd == 25 ? 24 : (cmd == 27 || cmd == 28) ? 26 : cmd);
    // The comparator's fixed texts of modes 4 to 8, set after the sources: A01 and A02 at bytes 18-23 in
    // mode 6 whatever pins 2 and 3 are linked to, A01 at bytes 21-23 in modes 4, 5, 7 and 8.
    if (t == 23) {
        const int digit = static_cast<const CAnalogCompare&>(block).m_nMode + 1;
        if (digit == 6) {
            r.PutText(18, "A01", 3);
            r.PutText(21, "A02", 3);
        } else if (digit == 4 || digit == 5 || digit == 7 || digit == 8) {
            r.PutText(21, "A01", 3);
        }
    }
    if (!f.ok || r.Overflowed())
        return Refuse(error, block);
    frame = r.Finish(cmd);
    return true;
}

void CProgramImageOld::HmiLineToRecord(const BYTE* pCells, char* pOut) {
    BYTE w[20];
    std::memcpy(w, pCells, 16);
    std::memset(w + 16, 0, 4);
    bool marker = false;
    for (int p = 0; p <= 12; ++p) {
        if (w[p] != 0xF2)
            continue;
        marker = true;
        const char kind = (char)w[p + 1];
        switch (kind) {
            case 'T':
                if (p <= 7) {
                    w[p + 2] = w[p + 3];
                    w[p + 3] = w[p + 4] = '#';
                } else {
                    std::memset(w + p, 0, 5);
                }
                break;
            case 'C':
                if (p <= 6) {
                    w[p + 2] = w[p + 3];
                    w[p + 3] = '#';
                } else {
                    std::memset(w + p, 0, 5);
                }
                break;
            case 'A':
                if (p <= 8) {
                    w[p + 2] = w[p + 3];
                    w[p + 3] = '#';
                    std::memmove(w + p + 4, w + p + 5, (size_t)(15 - (p + 5) + 1));
                } else {
                    std::memset(w + p, 0, 5);
                }
                break;
            case 'I':
            case 'X':
            case 'M':
            case 'N':
            case 'Z':
                if (p <= 8) {
                    w[p + 2] = w[p + 3];
                    std::memmove(w + p + 3, w + p + 4, (size_t)(13 - (p + 4) + 1));
                } else {
                    std::memset(w + p, 0, 4);
                }
                break;
            case 'O':
            case 'W':
                std::memset(w + p, 0, 6);
                break;
            default:
                break;
        }
    }
    if (marker) {
        for (int i = 0; i < 12; ++i)
            pOut[i] = w[i] == 0 ? ' ' : (char)w[i];
        return;
    }
    if (pCells[0] == 0xF0 || pCells[0] == 0xF1) {
        pOut[0] = (char)pCells[0];
        pOut[1] = (char)pCells[1];
        for (int i = 3; i <= 12; ++i)
            pOut[i - 1] = (char)pCells[i];
        if (pCells[0] == 0xF0 && pCells[1] == 'O')
            std::memset(pOut, 0, 6);
        else if (pCells[0] == 0xF1 && (pCells[1] == 'O' || pCells[1] == 'W'))
            std::memset(pOut, 0, 4);
        return;
    }
    for (int i = 0; i < 12; ++i)
        pOut[i] = (char)pCells[i];
    if (pCells[11] == 0xFF || pCells[11] == 0xFE)
        pOut[11] = ' ';
}

void CProgramImageOld::HmiLineFromRecord(const char* pIn, BYTE* pCells) {
    const BYTE c0 = (BYTE)pIn[0];
    if (c0 == 0xF0 || c0 == 0xF1 || c0 == 0xF2) {
        pCells[0] = c0;
        pCells[1] = (BYTE)pIn[1];
        pCells[2] = '0';
        for (int i = 2; i < 12; ++i)
            pCells[i + 1] = (BYTE)pIn[i];
        return;
    }
    for (int i = 0; i < 12; ++i)
        pCells[i] = (BYTE)pIn[i];
}

bool CProgramImageOld::BuildCoilRecord(const CItemBase& block, ImageFrame& frame, ImageError& error) const {
    error = ImageError{};
    int cmd = 0;
    switch (block.m_nType) {
        case 5:
        case 7:
        case 8:
        case 9:
            cmd = 31;
            break;
        case 10:
            cmd = 35;
            break;
        case 13:
            cmd = 36;
            break;
        case 11:
            cmd = 37;
            break;
        case 12:
            cmd = 67;
            break;
        default:
            return false;
    }
    RecordBuffer r(OldLen(cmd), m_target, "OW");
    OldFields f{r};
    if (block.m_strSymbol.GetLength() != 3)
        f.ok = false;
    r.PutText(7, OldStr(block.m_strSymbol), 3);
    r.Fill(10, 12, ' ');
    switch (block.m_nType) {
        case 10: {
            const CHMI& b = static_cast<const CHMI&>(block);
            f.Digit(13, b.m_nParam + 1);
            for (int line = 0; line < 4; ++line) {
                char out[12];
                HmiLineToRecord(reinterpret_cast<const BYTE*>(b.m_screen) + 16 * line, out);
                for (int i = 0; i < 12; ++i)
                    r.Put(14 + 12 * line + i, out[i]);
            }
            break;
        }
        case 13: {
            const CLink& b = static_cast<const CLink&>(block);
            f.Digit(13, b.m_nParam[0] + 1);
            f.Digit(14, b.m_nParam[4]);
            static const char areas[] = "IXQYMN";
            if (b.m_nParam[1] < 0 || b.m_nParam[1] > 5)
                f.ok = false;
            else
                r.Put(15, areas[b.m_nParam[1]]);
            r.Put(16, '0');
            if (b.m_nParam[2] < 1)
                f.ok = false;
            f.Digit(17, b.m_nParam[2]);
            f.Two(18, b.m_nParam[3]);
            break;
        }
        case 11: {
            const CPWM& b = static_cast<const CPWM&>(block);
            r.Fill(13, 21, ' ');
            if (b.m_nStage == -1)
                r.Put(22, '1');
            else
                f.Digit(22, b.m_nStage + 1);
            for (int s = 0; s < kPwmStages; ++s) {
                // The older relay keeps constants only.
                if (b.m_nWidthSource[s] != kSourceConstant || b.m_nPeriodSource[s] != kSourceConstant)
                    f.ok = false;
                f.Value(23 + 10 * s, 27 + 10 * s, b.m_nWidth[s], 99999);
                f.Value(28 + 10 * s, 32 + 10 * s, b.m_nPeriod[s], 99999);
            }
            break;
        }
        case 12: {
            const CShift& b = static_cast<const CShift&>(block);
            r.Fill(13, 15, ' ');
            if (b.m_nParam[0] != 0 && b.m_nParam[0] != 1)
                f.ok = false;
            r.Put(16, b.m_nParam[0] == 0 ? 'Q' : 'Y');
            f.Digit(17, b.m_nParam[2]);
            break;
        }
        default:
            break;
    }
    EncodeInputSourcesOld(block, block.m_strSymbol, r, cmd);
    if (!f.ok || r.Overflowed())
        return Refuse(error, block);
    frame = r.Finish(cmd);
    return true;
}

ImageFrame CProgramImageOld::BuildGlyphRecord(int nIndex) const {
    RecordBuffer r(OldLen(65), m_target, "UW");
    r.PutText(7, Hex((unsigned)(nIndex + 5) & 0xFF, 2), 2);
    char hex[relayglyph::kGlyphHexChars];
    BYTE glyph[relayglyph::kGlyphBytes] = {};
    if (nIndex >= 0 && nIndex < kStoredUserGlyphs)
        std::memcpy(glyph, m_program.m_userGlyphs + nIndex * relayglyph::kGlyphBytes,
                    relayglyph::kGlyphBytes);
    relayglyph::EncodeGlyphHex(glyph, hex);
    r.PutText(9, std::string_view(hex, relayglyph::kGlyphHexChars), relayglyph::kGlyphHexChars);
    return r.Finish(65);
}

bool CProgramImageOld::BelowFirmware21() const {
    const double version =
        m_target.strFirmwareText.IsEmpty() ? (double)m_target.fFirmware : std::atof(m_target.strFirmwareText);
    return version < 2.1 - 0.0005;
}

bool CProgramImageOld::BuildRecords(std::vector<ImageFrame>& frames, ImageError& error) const {
    frames.clear();
    error = ImageError{};
    std::vector<ImageFrame> out;
    ImageFrame frame;
    const auto& blocks = m_program.m_blockList.m_blocks;
    for (const CItemBase* b : blocks) {
        if (b == nullptr)
            continue;
        if (b->m_strSymbol.IsEmpty()) {
            error.strText = "A block of the program has no name: the program cannot be written.";
            return false;
        }
        if (b->m_strSymbol[0] != 'B' ||
            (b->m_nType >= Code(BlockType::Input) && b->m_nType <= Code(BlockType::Low)))
            continue;
        if (BlockRecordCommandOld(*b) == 0) {
            // Blocks the older relay has no record for (DIF, split points and the operand kinds aside).
            if (b->m_nType == Code(BlockType::Dif) || b->m_nType == Code(BlockType::Ddif) ||
                b->m_nType == kTypeSplit)
                continue;
            error.strText = kValueOverRange;
            error.strBlock = b->m_strSymbol;
            return false;
        }
        // Below firmware 2.1 the relay has no two-timer timer (mode 8), no clock switch in mode 5 and no
        // comparator in mode 6: such a block ends the Write before its record, with the relay's own text as
        // it stands (no block name under it).
        if (BelowFirmware21() &&
            ((b->m_nType == Code(BlockType::Timer) && static_cast<const CTimer*>(b)->m_nMode == 7) ||
             (b->m_nType == Code(BlockType::Rtc) && static_cast<const CRTC*>(b)->m_nMode == 4) ||
             (b->m_nType == Code(BlockType::Comparator) &&
              static_cast<const CAnalogCompare*>(b)->m_nMode == 5))) {
            error.strText = kValueOverRange;
            return false;
        }
        if (!BuildBlockRecord(*b, frame, error))
            return false;
        out.push_back(frame);
    }
    // The coil areas in the relay's order: Q, M, N, Y, L, H, P, S.
    for (int type : {5, 8, 9, 7, 13, 10, 11, 12})
        for (const CItemBase* b : blocks) {
            if (b == nullptr || b->m_nType != type)
                continue;
            if (!BuildCoilRecord(*b, frame, error))
                return false;
            out.push_back(frame);
        }
    for (int i = 0; i < kStoredUserGlyphs; ++i)
        out.push_back(BuildGlyphRecord(i));
    out.push_back(m_newer.BuildStationRecord());
    const int channels =
        std::atof(m_target.strFirmwareText) > 1.65 || m_target.strFirmwareText.IsEmpty() ? 8 : 4;
    for (int ch = 1; ch <= channels; ++ch) {
        if (!m_newer.BuildAnalogRecord(ch, frame, error))
            return false;
        out.push_back(frame);
    }
    out.push_back(m_newer.BuildPasswordRecord());
    frames = std::move(out);
    return true;
}

std::string BlockRecordAsReplyOld(const ImageFrame& write) {
    return relayrecords::BlockWriteAsReplyOld(write.bytes, write.nCommand);
}

} // namespace fbd::image
