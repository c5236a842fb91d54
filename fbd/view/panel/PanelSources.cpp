// The source of a parameter field on the block parameter pages: Select cycles a value field between a constant
// and the operands that can feed the parameter's pin (V, analog input, AT, AQ, the outputs of function blocks),
// Up and Down step the operand shown, and OK links the parameter pin to the chosen source in the program (or,
// for a constant, the digit commit of PanelParams.cpp stores it).
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/Blocks.h"

#include <cstdio>
#include <cstdlib>

namespace fbd {

using namespace panel;

namespace {

int G(char c) { return GlyphFromChar(c); }
bool IsLetter(int glyph, char upper) { return glyph == G(upper) || glyph == G(static_cast<char>(upper + 32)); }

// The three decimal digits of a block symbol "B%03d" (-1 when it has another form).
int BlockNameNumber(const CString& s) {
    if (s.GetLength() != 4 || s[0] != 'B')
        return -1;
    int n = 0;
    for (int i = 1; i < 4; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

} // namespace

int CPanelEmulator::IsSourceLetterGlyph(int glyph) { return SourceKindFromGlyph(glyph) >= 0 ? 1 : 0; }

int CPanelEmulator::SourceKindFromGlyph(int glyph) {
    if (glyph == G('T'))
        return 37;
    if (glyph == G('Q'))
        return 38;
    if (glyph == G('A'))
        return 3;
    if (glyph == G('V'))
        return 33;
    if (glyph == G('B'))
        return 55;
    if (glyph == G('b'))
        return 56;
    return -1;
}

int CPanelEmulator::IsOperandDefined(int kind, int number) const {
    switch (kind) {
        case 3:
        case 33:
        case 37:
        case 38:
            return 1;
        default:
            break;
    }
    for (const CItemBase* b : m_prog.m_blockList.m_blocks) {
        if (kind == 20 && b->m_nType == static_cast<int>(BlockType::Timer)) {
            const CTimer* t = static_cast<const CTimer*>(b);
            if (t->m_nTimerNo == number || (t->m_nMode == 6 && t->m_nTimerNo2 == number))
                return 1;
        } else if (kind == 21 && b->m_nType == static_cast<int>(BlockType::Counter)) {
            if (static_cast<const CCounter*>(b)->m_nCounterNo == number)
                return 1;
        }
    }
    return 0;
}

void CPanelEmulator::SetInputSource(CItemBase* pBlock, int pinNo, int kind, int number) {
    if (pBlock == nullptr)
        return;
    UnlinkInputPin(pBlock, pinNo);
    CString strPin;
    strPin.Format("%d", pinNo);
    auto findPin = [&](const CString& symbol, const CString& no, int pinKind) -> PinRecord* {
        for (PinRecord& p : m_prog.m_pinTable.m_pins)
            if (p.m_strBlockSymbol == symbol && p.m_strPinNo == no && (p.m_nPinKind ? 1 : 0) == pinKind)
                return &p;
        return nullptr;
    };
    if (findPin(pBlock->m_strSymbol, strPin, 0) == nullptr)
        return;
    // The source block's name, and which of its outputs (0 the first, 1 the second).
    CString strSource;
    int output = 0;
    const char* operandPrefix = kind == 3 ? "Ai" : kind == 33 ? "V" : kind == 37 ? "AT" : kind == 38 ? "AQ" : nullptr;
    if (operandPrefix != nullptr) {
        if (number < 1 || number > 99)
            return;
        strSource.Format("%s%02d", operandPrefix, number);
    } else if (kind == 55 || kind == 56) {
        strSource.Format("B%03d", number);
        output = kind == 56 ? 1 : 0;
    } else {
        for (const CItemBase* b : m_prog.m_blockList.m_blocks) {
            if (kind == 20 && b->m_nType == static_cast<int>(BlockType::Timer)) {
                const CTimer* t = static_cast<const CTimer*>(b);
                if (t->m_nTimerNo == number || (t->m_nMode == 6 && t->m_nTimerNo2 == number)) {
                    strSource = b->m_strSymbol;
                    output = t->m_nTimerNo == number ? 0 : 1;
                    break;
                }
            } else if ((kind == 21 && b->m_nType == static_cast<int>(BlockType::Counter) &&
                        static_cast<const CCounter*>(b)->m_nCounterNo == number) ||
                       (kind == 39 && b->m_nType == static_cast<int>(BlockType::DataRegister) &&
                        static_cast<const CDR*>(b)->m_nDrNo == number)) {
                strSource = b->m_strSymbol;
                break;
            }
        }
        if (strSource.IsEmpty())
            return;
    }
    if (operandPrefix != nullptr && !BlockSymbolInProgram(strSource)) {
        CreateOperandBlock(kind, strSource);
        if (BlockSymbolInProgram(strSource))
            m_host.PanelOperandBlockMade(m_prog.m_blockList.m_blocks.back(), number);
    }
    // The source pin: the block's first or second output pin in the pin table.
    const PinRecord* src = nullptr;
    int seen = 0;
    for (const PinRecord& p : m_prog.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == strSource && p.m_nPinKind != 0 && seen++ == output) {
            src = &p;
            break;
        }
    PinRecord* dest = findPin(pBlock->m_strSymbol, strPin, 0);
    if (src == nullptr || dest == nullptr) {
        if (dest != nullptr) {
            dest->m_strConnection = "";
            dest->m_bConnected = 0;
            dest->m_nSourceId = -1;
        }
        return;
    }
    dest->m_strConnection = strSource;
    dest->m_bConnected = 1;
    dest->m_nSourceId = src->m_nPinId;
}

void CPanelEmulator::ClearInputSource(const CString& strSymbol, int pinNo) {
    CString strPin;
    strPin.Format("%d", pinNo);
    for (PinRecord& p : m_prog.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == strSymbol && p.m_strPinNo == strPin && p.m_nPinKind == 0) {
            p.m_strConnection = "";
            p.m_bConnected = 0;
            p.m_nSourceId = -1;
            return;
        }
}

void CPanelEmulator::CreateOperandBlock(int nType, const CString& strSymbol) {
    if (BlockSymbolInProgram(strSymbol))
        return;
    CItemBase* pBlock = CreateBlock(nType);
    if (pBlock == nullptr)
        return;
    pBlock->m_strSymbol = strSymbol;
    pBlock->m_ptPos = m_host.PanelNewBlockOrigin();
    // Its pins go straight into the program: output "0", and on an AQ block the input "1".
    const int base = m_prog.m_pinTable.GetMaxId();
    PinRecord out;
    out.m_nPinId = base + 1;
    out.m_nPinKind = 1;
    out.m_strBlockSymbol = strSymbol;
    out.m_strPinNo = "0";
    out.m_nSourceId = -1;
    m_prog.m_blockList.Add(pBlock);
    m_prog.m_pinTable.Add(out);
    if (nType == static_cast<int>(BlockType::AnalogOutput)) {
        PinRecord in = out;
        in.m_nPinId = base + 2;
        in.m_nPinKind = 0;
        in.m_strPinNo = "1";
        m_prog.m_pinTable.Add(in);
    }
    m_host.AlignPanelBlockPins(pBlock);
}

void CPanelEmulator::BuildBlockNameLists() {
    m_blockNameList.clear();
    m_secondOutputBlocks.clear();
    for (const CItemBase* b : m_prog.m_blockList.m_blocks) {
        const int t = b->m_nType;
        const bool listed = (t >= 16 && t <= 31) || t == 39 || (t >= 50 && t <= 53);
        if (!listed || (m_pPanelBlock && b->m_strSymbol == m_pPanelBlock->m_strSymbol))
            continue;
        const int n = BlockNameNumber(b->m_strSymbol);
        if (n < 0)
            continue; // only function blocks named "B" and three digits can be shown in a four-cell field
        auto at = m_blockNameList.begin();
        while (at != m_blockNameList.end() && BlockNameNumber(*at) <= n)
            ++at;
        m_blockNameList.insert(at, b->m_strSymbol);
        if (t == static_cast<int>(BlockType::Timer) && static_cast<const CTimer*>(b)->m_nMode == 6)
            m_secondOutputBlocks.push_back(b->m_strSymbol);
    }
}

int CPanelEmulator::CycleFieldSource(int cell, int width) {
    const int c0 = m_lcd.At(cell), c1 = m_lcd.At(cell + 1);
    std::vector<int> buf(static_cast<size_t>(width), kGlyphBlank);
    auto put = [&](const char* text) {
        for (int i = 0; text[i] && i < width; ++i)
            buf[static_cast<size_t>(i)] = text[i] == ' ' ? kGlyphBlank : G(text[i]);
    };
    // The constant of the block's own form: zeros with the point where the field's value has it.
    auto constant = [&]() {
        for (int& g : buf)
            g = kGlyphDigit0;
        int point = -1, blank = -1;
        const int line = cell / 16;
        switch (static_cast<BlockType>(m_pPanelBlock ? m_pPanelBlock->m_nType : 0)) {
            case BlockType::Timer: {
                const CTimer* t = static_cast<const CTimer*>(m_pPanelBlock);
                const int base = line == 2 ? t->m_nTimeBase1 : (line == 3 && t->m_nMode == 6) ? t->m_nTimeBase2 : 0;
                if (base == 0)
                    point = 2;
                else if (base == 1)
                    point = 3;
                else
                    blank = 4;
                break;
            }
            case BlockType::Counter:
                if (line == 1)
                    point = 2;
                break;
            case BlockType::Comparator:
            case BlockType::AnalogOutput:
                point = 2;
                break;
            case BlockType::Pid:
                // Ts and Td in hundredths ("000.00"), Ti in tenths ("0000.0").
                if (!SecondParamPage())
                    point = line == 3 ? 3 : -1;
                else
                    point = line == 2 ? 4 : line == 3 ? 3 : -1;
                break;
            case BlockType::Ar:
                // The ratio: hundredths ("00.00") in mode 1's rows, tenths starting from 0.1 ("0000.1") in mode 2.
                if (SecondParamPage()) {
                    if (static_cast<const CAR*>(m_pPanelBlock)->m_nMode != 2)
                        point = line == 2 ? 2 : -1;
                    else if (line == 3) {
                        point = 4;
                        if (width > 5)
                            buf[5] = G('1');
                    }
                }
                break;
            default:
                break;
        }
        if (point >= 0 && point < width)
            buf[static_cast<size_t>(point)] = kGlyphPoint;
        if (blank >= 0 && blank < width)
            buf[static_cast<size_t>(blank)] = kGlyphBlank;
    };
    int cursor = m_nPanelCursor;
    if (IsDigitGlyph(c0)) {
        put(" V01");
        cursor = cell + 3;
    } else if (c1 == G('V')) {
        put(" A01");
        cursor = cell + 3;
    } else if (c1 == G('A') || (c0 == G('A') && c1 == G('i'))) {
        put("AT01");
        cursor = cell + 3;
    } else if (c0 == G('A') && c1 == G('T')) {
        const bool aq01 = m_pPanelBlock && IsType(m_pPanelBlock->m_nType, BlockType::AnalogOutput) &&
                          m_pPanelBlock->m_strSymbol.Right(2) == "01";
        put(aq01 ? "AQ02" : "AQ01");
        cursor = cell + 3;
    } else if (c0 == G('A') && c1 == G('Q')) {
        if (m_blockNameList.empty()) {
            constant();
            cursor = cell;
        } else if (m_blockNameList.front().GetLength() == 4) {
            put(m_blockNameList.front().GetString());
        }
    } else if (c0 == G('B')) {
        CString name = "B";
        for (int i = 1; i <= 3; ++i)
            name += CharFromGlyph(m_lcd.At(cell + i));
        bool second = false;
        for (const CString& s : m_secondOutputBlocks)
            second = second || s == name;
        if (second) {
            m_lcd.Put(cell, G('b'));
            return cursor;
        }
        constant();
        cursor = cell;
    } else if (c0 == G('b')) {
        constant();
        cursor = cell;
    }
    for (int i = 0; i < width; ++i)
        m_lcd.Put(cell + i, buf[static_cast<size_t>(i)]);
    return cursor;
}

void CPanelEmulator::StepFieldOperand(int up) {
    const int c = m_nPanelCursor;
    auto L = [&](int i) { return i >= 0 && i < kPanelCells ? m_lcd.At(i) : kGlyphBlank; };
    auto isB = [&](int i) { return L(i) == G('B') || L(i) == G('b'); };
    auto hex = [&](int i) {
        const int v = HexValueFromGlyph(L(i));
        return v >= 0 && v <= 15 ? v : 0;
    };
    auto dec = [&](int i) { return IsDigitGlyph(L(i)) ? L(i) - kGlyphDigit0 : 0; };
    int s = 0;
    bool blockName = false;
    if (isB(c - 3))
        s = c - 3, blockName = true;
    else if (isB(c - 2))
        s = c - 2, blockName = true;
    else if (isB(c - 1))
        s = c - 1, blockName = true;
    else if ((L(c - 1) >= 293 && L(c - 1) <= 302) ||
             (L(c - 1) >= G('A') && L(c - 1) <= G('F') && L(c - 2) == G('R') && L(c - 3) == G('D')))
        s = c - 3;
    else
        s = c - 2;
    if (s < 0)
        return;
    if (blockName) {
        if (m_blockNameList.size() < 2 || L(s) != G('B'))
            return; // a second output ('b') or a short list: nothing to step through
        CString cur = "B";
        for (int i = 1; i <= 3; ++i)
            cur += CharFromGlyph(L(s + i));
        (void)dec;
        const int n = static_cast<int>(m_blockNameList.size());
        int found = -1;
        if (up) {
            for (int i = 0; i < n && found < 0; ++i)
                if (m_blockNameList[static_cast<size_t>(i)] == cur)
                    found = i;
        } else {
            for (int i = n - 1; i >= 0 && found < 0; --i)
                if (m_blockNameList[static_cast<size_t>(i)] == cur)
                    found = i;
        }
        if (found < 0)
            return;
        const CString& next = m_blockNameList[static_cast<size_t>((found + (up ? 1 : n - 1)) % n)];
        for (int i = 1; i <= 3 && i < next.GetLength(); ++i)
            m_lcd.Put(s + i, G(next[i]));
        return;
    }
    // The kind, from the prefix in cells s and s + 1.
    const int a = L(s), b = L(s + 1);
    // A one-letter prefix has no letter in front of it. (A test by the grid, a blank or a first cell off the
    // four-cell grid, reads "AQ" there as Q, which is tried before the pair: AQ04 would step on to AQ05.)
    const bool one = !(a >= kGlyphLetterA && a <= kGlyphLetterA + 25) && !(a >= 344 && a <= 369);
    auto pair = [&](char x, char y) { return a == G(x) && b == G(y); };
    enum Group { None, G1, G2, G3, G4, G5, G6, G7, G8, G9 };
    Group grp = None;
    if (one && IsLetter(b, 'V'))
        grp = G2;
    else if (pair('M', 'X') || pair('P', 'I'))
        grp = G7;
    else if (pair('A', 'S') || pair('M', 'D'))
        grp = G6;
    else if (pair('A', 'R'))
        grp = G9;
    else if (one && (IsLetter(b, 'A') || IsLetter(b, 'Q')))
        grp = G2;
    else if (one && IsLetter(b, 'L') && L(s + 2) != G('o'))
        grp = G2;
    else if (pair('A', 'T'))
        grp = G4;
    else if (one && (IsLetter(b, 'T') || IsLetter(b, 'C') || IsLetter(b, 'G')))
        grp = G6;
    else if (pair('D', 'R'))
        grp = G8;
    else if (one && IsLetter(b, 'R'))
        grp = G6;
    else if (one && IsLetter(b, 'M'))
        grp = G5;
    else if (IsLetter(b, 'N'))
        grp = G5;
    else if (IsLetter(b, 'H'))
        grp = G6;
    else if (one && (IsLetter(b, 'I') || IsLetter(b, 'Y') || IsLetter(b, 'X')))
        grp = G1;
    else if (one && IsLetter(b, 'Z'))
        grp = G4;
    else if (pair('A', 'Q'))
        grp = G4;
    else if (a == kGlyphBlank && IsLetter(b, 'P'))
        grp = G3;
    if (grp == None)
        return;
    const int e = hex(s + 2) * 16 + hex(s + 3);
    const int lo = e % 16, hi = e - lo;
    const bool highDigit = c == s + 2;
    auto loOr10 = [&] { return lo == 0 ? 0x10 : lo; };
    int t = e;
    // The low digit's ring for the groups that count 1..top within each sixteen (the high digit is kept).
    auto ring = [&](int top) {
        if (up)
            return highDigit ? loOr10() : (lo + 1 <= top ? hi + lo + 1 : hi + 1);
        return highDigit ? (e - 16 >= 1 ? e - 16 : lo) : (lo - 1 >= 1 ? hi + lo - 1 : hi + top);
    };
    switch (grp) {
        case G1: t = ring(12); break;
        case G2: t = ring(8); break;
        case G3: t = ring(2); break;
        case G4: t = ring(4); break;
        case G5:
        case G6:
        case G7: {
            const int top = grp == G5 ? 63 : 31;
            if (up) {
                if (highDigit)
                    t = grp == G7 ? loOr10() : (e + 16 <= top ? e + 16 : loOr10());
                else
                    t = lo + 1 <= 15 ? hi + lo + 1 : hi;
            } else if (highDigit) {
                t = e - 16 >= 1 ? e - 16 : grp == G7 ? lo : lo + (grp == G5 ? 48 : 16);
            } else if (hi != 0) {
                t = lo - 1 >= 0 ? hi + lo - 1 : hi + 15;
            } else {
                t = lo - 1 >= 1 ? lo - 1 : 15;
            }
            break;
        }
        case G8:
            if (up) {
                if (highDigit)
                    t = e + 16 <= 240 ? e + 16 : e + 16 <= 255 ? 240 : 1;
                else if (e == 0xF0)
                    t = 0xF0;
                else
                    t = lo + 1 <= 15 ? hi + lo + 1 : (hi == 0 ? 1 : hi);
            } else if (highDigit) {
                t = e - 16 >= 1 ? e - 16 : lo != 0 ? 240 : 1;
            } else if (lo - 1 >= 0) {
                t = hi + lo - 1;
                if (t == 0)
                    t = 15;
            } else {
                t = hi == 0xF0 ? 240 : hi + 15;
            }
            break;
        case G9:
            t = up && highDigit ? 0x10 : 1;
            break;
        default:
            break;
    }
    if (t == 0)
        t = 1;
    char text[8];
    std::snprintf(text, sizeof text, "%.2X", t & 0xFF);
    m_lcd.Put(s + 2, G(text[0]));
    m_lcd.Put(s + 3, G(text[1]));
}

bool CPanelEmulator::ReadFieldOperand(int x, int* pKind, int* pNumber) const {
    auto hex = [&](int i) {
        const int v = HexValueFromGlyph(m_lcd.At(i));
        return v >= 0 && v <= 15 ? v : -1;
    };
    auto dec = [&](int i) { return IsDigitGlyph(m_lcd.At(i)) ? m_lcd.At(i) - kGlyphDigit0 : -1; };
    const int gx = m_lcd.At(x);
    if (gx == G('i') && m_lcd.At(x - 1) == G('A')) {
        // An analog input as the sheet names it ("Ai" and two digits).
        if (hex(x + 1) < 0 || hex(x + 2) < 0)
            return false;
        *pKind = 3, *pNumber = 16 * hex(x + 1) + hex(x + 2);
        return true;
    }
    if (IsSourceLetterGlyph(gx)) {
        const int kind = SourceKindFromGlyph(gx);
        if (kind == 55 || kind == 56 || hex(x + 1) < 0 || hex(x + 2) < 0)
            return false;
        *pKind = kind, *pNumber = 16 * hex(x + 1) + hex(x + 2);
        return true;
    }
    const int kind = SourceKindFromGlyph(m_lcd.At(x - 1));
    if ((kind != 55 && kind != 56) || dec(x) < 0 || dec(x + 1) < 0 || dec(x + 2) < 0)
        return false;
    *pKind = kind, *pNumber = 100 * dec(x) + 10 * dec(x + 1) + dec(x + 2);
    return true;
}

bool CPanelEmulator::FieldShowsOperand(int first, int last) const {
    for (int cell = first; cell <= last; ++cell) {
        const int g = m_lcd.At(cell);
        if (g == G('B') || g == G('b') || (g >= kGlyphLetterA && g <= kGlyphLetterA + 25) || (g >= 344 && g <= 369))
            return true;
    }
    return false;
}

int CPanelEmulator::OperandKindCell(int first, int last) const {
    // The cell that tells the operand's kind: the letter before two hex digits (the second letter of "AT",
    // "AQ" and "Ai"), or the first digit after a block name's 'B' or 'b'. The sheet's names stand from the
    // field's first or second cell.
    auto letter = [&](int cell) {
        const int g = m_lcd.At(cell);
        return (g >= kGlyphLetterA && g <= kGlyphLetterA + 25) || (g >= 344 && g <= 369);
    };
    for (int cell = first; cell <= last; ++cell) {
        if (!letter(cell))
            continue;
        if (m_lcd.At(cell) == G('B') || m_lcd.At(cell) == G('b'))
            return cell + 1;
        return cell + 1 <= last && letter(cell + 1) ? cell + 1 : cell;
    }
    return -1;
}

bool CPanelEmulator::SimpleParamField(int* pFirst, int* pWidth, int* pPin) const {
    if (!m_pPanelBlock)
        return false;
    if (HasMoreParamFields())
        return SourceFieldAtCursor(m_nPanelCursor, pFirst, pWidth, pPin);
    int first = 0, last = 0;
    if (!ParamFieldBounds(m_nPanelCursor, &first, &last))
        return false;
    const int line = m_nPanelCursor / 16;
    int pin = 0;
    switch (static_cast<BlockType>(m_pPanelBlock->m_nType)) {
        case BlockType::Timer: {
            const int mode = static_cast<const CTimer*>(m_pPanelBlock)->m_nMode;
            pin = (mode == 0 || mode == 4 || mode >= 6) ? 2 : 3;
            break;
        }
        case BlockType::Counter: pin = 4; break;
        case BlockType::DataRegister: pin = 2; break;
        case BlockType::AddSub:
        case BlockType::MulDiv: pin = line + 1; break;
        case BlockType::Comparator: pin = ComparePin(line); break;
        default: return false;
    }
    *pFirst = first;
    *pWidth = last - first + 1;
    if (pPin)
        *pPin = pin;
    return true;
}

bool CPanelEmulator::CycleParamSource() {
    int first = 0, width = 0;
    if (!SimpleParamField(&first, &width, nullptr))
        return false;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_nPanelCursor = CycleFieldSource(first, width);
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    return true;
}

void CPanelEmulator::StepCursorOperand(int up) {
    // The cursor's cell shows its own glyph again while the operand steps, then the cursor takes the new one.
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    StepFieldOperand(up);
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

bool CPanelEmulator::StepParamOperand(int up) {
    int first = 0, width = 0;
    if (!SimpleParamField(&first, &width, nullptr) || !FieldShowsOperand(first, first + width - 1))
        return false;
    StepCursorOperand(up);
    return true;
}

bool CPanelEmulator::MoveParamOperandCursor(int right) {
    int first = 0, width = 0;
    if (!SimpleParamField(&first, &width, nullptr) || !FieldShowsOperand(first, first + width - 1))
        return false;
    // The cells that step: the two hex digits of an operand, the three digits of a block name.
    const int x = OperandKindCell(first, first + width - 1);
    if (x < 1)
        return true;
    const bool name = m_lcd.At(x - 1) == G('B') || m_lcd.At(x - 1) == G('b');
    const int lo = name ? x : x + 1, hi = x + 2;
    const int c = m_nPanelCursor + (right ? 1 : -1);
    if (c >= lo && c <= hi) {
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        m_nPanelCursor = c;
        m_nPanelCursorGlyph = m_lcd.At(c);
    }
    return true;
}

bool CPanelEmulator::ParamOperandAccepted(int kind, int number) const {
    // The counter and the comparator check both forms of a reference; the timer and the data register only an
    // operand's (a letter and two hex digits), taking a block's name as it stands; the other blocks take
    // every reference as it stands.
    const int type = m_pPanelBlock ? m_pPanelBlock->m_nType : 0;
    const bool blockName = kind == 55 || kind == 56;
    if (IsType(type, BlockType::Counter) || IsType(type, BlockType::Comparator))
        return IsOperandDefined(kind, number) != 0;
    if ((IsType(type, BlockType::Timer) || IsType(type, BlockType::DataRegister)) && !blockName)
        return IsOperandDefined(kind, number) != 0;
    return true;
}

int CPanelEmulator::CommitParamOperand() {
    int first = 0, width = 0, pin = 0;
    if (!SimpleParamField(&first, &width, &pin))
        return 0;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    if (!FieldShowsOperand(first, first + width - 1))
        return 0;
    int kind = 0, number = 0;
    // The kind letter stands in the field's second cell (two hex digits follow), or a block name's 'B' in its
    // first (three decimal digits follow).
    const int x = OperandKindCell(first, first + width - 1);
    if (x < 1 || !ReadFieldOperand(x, &kind, &number) || !ParamOperandAccepted(kind, number)) {
        m_lcd.Put(16 * (m_nPanelCursor / 16) + 6, G('x'));
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return -1; // refused: the field stays open
    }
    SetInputSource(m_pPanelBlock, pin, kind, number);
    return 1;
}

} // namespace fbd
