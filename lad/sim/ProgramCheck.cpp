// The program check, the used flags and the reference chain check.
#include "lad/sim/ProgramCheck.h"

#include "lad/sim/LadScan.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lad {

namespace {

struct Grid {
    int nLines, nCells;
};

Grid CheckGridOf(const CLadProgram& p) {
    const int nLineBytes = std::clamp(p.m_nLineBytes, kCellBytes * 2, kWideLineBytes);
    return {std::clamp(p.m_nGridLines, 0, std::min(kMaxGridLines, kCellPlaneBytes / nLineBytes)),
            nLineBytes / kCellBytes};
}

const char* CoilCell(const CLadProgram& p, const Grid& g, int r) {
    return p.m_cells + r * std::clamp(p.m_nLineBytes, kCellBytes * 2, kWideLineBytes) + (g.nCells - 1) * kCellBytes;
}

const BYTE* EntryOf(const CLadProgram& p, LadTable t, int nEntryBytes, int n, int nCount) {
    static const BYTE kZero[100] = {};
    const std::span<const BYTE> bytes = p.TableBytes(t);
    const size_t off = 1 + (size_t)nEntryBytes * (size_t)(n - 1);
    if (n < 1 || n > nCount || off + (size_t)nEntryBytes > bytes.size())
        return kZero;
    return bytes.data() + off;
}

// The text of an operand in a message: its bytes as they stand, a byte outside printable ASCII as '?'.
CString OperandBytesText(const char* bytes, int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += bytes[i] >= 0x20 && bytes[i] < 0x7F ? bytes[i] : '?';
    return CString(text.c_str());
}

// Whether an element number of a kind (-1: no pair of hex digits) is one of the kind's elements.
bool InKindRange(int nKind, int n) {
    const ElementKind* k = FindElementKind(nKind);
    return k == nullptr || (n >= 1 && n <= k->Elements());
}

// The first operand of the grid outside its kind's elements, or an empty text. Contacts go by their letter
// (upper or lower case) as the scan reads them; the coil by its bytes 0-1, as the scan and the used flags
// read it. A contact is named by its three bytes, a coil by its kind's letters and its two digits.
CString FirstOperandOutOfRange(const CLadProgram& p, const Grid& g) {
    const int nLineBytes = std::clamp(p.m_nLineBytes, kCellBytes * 2, kWideLineBytes);
    for (int r = 0; r < g.nLines; ++r) {
        for (int c = 0; c + 1 < g.nCells; ++c) {
            const char* cell = p.m_cells + r * nLineBytes + c * kCellBytes;
            if (!InKindRange(CLadScan::ContactKind(cell[0]), CellNumber(cell[1], cell[2])))
                return OperandBytesText(cell, 3);
        }
        const char* coil = CoilCell(p, g, r);
        if (coil[1] == ' ')
            continue;
        const int nKind = CLadScan::CoilKind((BYTE)coil[0], coil[1]);
        if (!InKindRange(nKind, CellNumber(coil[2], coil[3])))
            return CString(FindElementKind(nKind)->pszLetters) + OperandBytesText(coil + 2, 2);
    }
    return CString();
}

} // namespace

ProgramProblem CheckProgramValue(const CLadProgram& program, const LadUsage& usage, int nModelCode) {
    ProgramProblem problem;
    const CString& q = usage.rows[kUsedQ];
    if (!(nModelCode & kModelBitPwm) && q.GetLength() > kUsedPwmPos && q[kUsedPwmPos] == '*') {
        problem.nStringId = kIdsModelLacksBlocks;
        problem.cLetter = 'P';
        return problem;
    }
    const Grid g = CheckGridOf(program);
    if (!(nModelCode & kModelBitLink)) {
        if (usage.rows[kUsedL].Find('*') >= 0) {
            problem.nStringId = kIdsModelLacksBlocks;
            problem.cLetter = 'L';
            return problem;
        }
        for (int r = 0; r < g.nLines; ++r) {
            const char* c = CoilCell(program, g, r);
            if (c[0] == 'M' && c[1] == 'U') {
                problem.nStringId = kIdsModelLacksBlocks;
                problem.cLetter = 'M';
                problem.bMu = true;
                return problem;
            }
        }
    }
    std::vector<std::string> seen;
    seen.reserve((size_t)g.nLines);
    for (int r = 0; r < g.nLines; ++r) {
        const char* c = CoilCell(program, g, r);
        const bool bTwo = c[0] == 'A' || c[0] == 'D' || c[0] == 'M' || c[0] == 'P';
        const std::string text = bTwo ? std::string(c, 4) : std::string(" ") + std::string(c + 1, 3);
        const char letter = text[1];
        if (std::find(seen.begin(), seen.end(), text) != seen.end() && letter != ' ' && letter != 'M' &&
            letter != 'N' && letter != 'Q' && letter != 'Y') {
            problem.nStringId = kIdsDoubleCoil;
            problem.strCoil = CString(text.c_str(), 4);
            return problem;
        }
        seen.push_back(text);
    }
    problem.strOperand = FirstOperandOutOfRange(program, g);
    if (!problem.strOperand.IsEmpty())
        problem.nStringId = kIdsOperandInvalid;
    return problem;
}

CString ProblemText(const ProgramProblem& problem, const CString& strFormat) {
    CString text;
    if (problem.nStringId == kIdsModelLacksBlocks) {
        text.Format(strFormat, problem.cLetter);
        if (problem.bMu) {
            const int at = text.Find('M');
            if (at >= 0)
                text.Insert(at + 1, 'U');
        }
    } else if (problem.nStringId == kIdsDoubleCoil) {
        text.Format(strFormat, problem.strCoil.GetString());
    }
    return text;
}

CString ProblemText(const ProgramProblem& problem, const std::function<CString(UINT)>& text) {
    if (problem.nStringId == kIdsOperandInvalid)
        return text(kIdsOperandInvalid) + problem.strOperand + text(kIdsOperandInvalidEnd);
    return ProblemText(problem, text(problem.nStringId));
}

void MarkUsedBlocks(const CLadProgram& program, LadBlockUsed& used) {
    used = LadBlockUsed();
    const Grid g = CheckGridOf(program);
    for (int r = 0; r < g.nLines; ++r) {
        const char* c = CoilCell(program, g, r);
        if (c[1] == ' ')
            continue;
        const int n = CellNumber(c[2], c[3]);
        const int nKind = CLadScan::CoilKind((BYTE)c[0], c[1]);
        const ElementKind* k = FindElementKind(nKind);
        if (!k || k->table == LadTable::None || n < 1)
            continue;
        auto mark = [&](int number) {
            if (number >= 1 && number <= k->Elements())
                used.flags[(size_t)nKind][(size_t)number - 1] = 1;
        };
        mark(n);
        if (nKind == kKindT && c[0] == 'P')
            mark(n + 1);
    }
}

namespace {

// Follows one reference: coding 1 a parameter reference, coding 2 a value slot. True when the chain goes
// deeper than allowed.
bool Follow(const CLadProgram& p, BYTE r0, BYTE r1, BYTE r2, int nCoding, int nDepth) {
    int nClass = 0, n = 0;
    if (nCoding == 1) {
        if (r0 != 0xA0)
            return false;
        if (r1 == 2)
            nClass = 7;
        else if (r1 == 3)
            nClass = 8;
        else
            return false;
        n = r2;
    } else {
        if (r0 < 0xF0 && r2 == 0xFF)
            return false;
        nClass = (r0 >> 4) == 0xF ? (r0 & 15) : (r0 >> 4);
        n = r1;
        if (nClass != 7 && nClass != 8)
            return false;
    }
    if (nDepth + 1 > kMaxRefChain)
        return true;
    const BYTE* slot;
    if (nClass == 7) {
        if (n < 1 || n > 4)
            return false;
        slot = p.m_tblAQ + 10 * (n - 1) + 1;
    } else {
        if (n < 1 || n > 240)
            return false;
        slot = EntryOf(p, LadTable::DR, 10, n, 240) + 1;
    }
    return Follow(p, slot[0], slot[1], slot[2], 2, nDepth + 1);
}

bool Slots(const CLadProgram& p, const BYTE* e, std::initializer_list<int> first) {
    for (int b : first)
        if (Follow(p, e[b], e[b + 1], e[b + 2], 2, 0))
            return true;
    return false;
}

} // namespace

bool BlockRefChainTooDeep(const CLadProgram& p, int prefix, int letter, int nNumber) {
    const int nKind = CLadScan::CoilKind(prefix, letter);
    switch (nKind) {
        case kKindT: {
            const BYTE* e = EntryOf(p, LadTable::T, 10, nNumber, 31);
            return e[1] >= 16 && Follow(p, e[2], e[3], e[6], 1, 0);
        }
        case kKindC: {
            const BYTE* e = EntryOf(p, LadTable::C, 10, nNumber, 31);
            if ((e[1] >> 4) == 8) {
                const BYTE extra = nNumber >= 1 && nNumber <= 31 ? p.m_tblC[kCounterExtraBase + nNumber] : 0;
                return Follow(p, e[2], e[3], e[6], 1, 0) || Follow(p, e[4], e[5], e[7], 1, 0) ||
                       Follow(p, e[6], e[7], extra, 1, 0);
            }
            return Follow(p, e[2], e[3], e[8], 1, 0);
        }
        case kKindG: {
            const BYTE* e = EntryOf(p, LadTable::G, 10, nNumber, 31);
            return Follow(p, e[2], e[3], e[8], 1, 0) || Follow(p, e[6], e[4], 0xFF, 2, 0) ||
                   Follow(p, e[7], e[5], 0xFF, 2, 0);
        }
        // V1 and V2; the third value of either block is not followed.
        case kKindMD: return Slots(p, EntryOf(p, LadTable::MD, 20, nNumber, 31), {1, 4});
        case kKindAS: return Slots(p, EntryOf(p, LadTable::AS, 20, nNumber, 31), {1, 4});
        case kKindMX: return Slots(p, EntryOf(p, LadTable::MX, 20, nNumber, 15), {2, 5, 8, 11});
        case kKindPI: return Slots(p, EntryOf(p, LadTable::PI, 30, nNumber, 15), {2, 5, 8, 11, 14, 17});
        case kKindAR: return Slots(p, EntryOf(p, LadTable::AR, 30, nNumber, 15), {2, 5, 8, 11, 14, 17, 20});
        // A data register's or an MU block's own coil, the clock switches, the data links, PWM and SHIFT
        // follow nothing: a register read in a circle takes the value the other held at the last scan, and an
        // analog output's chain is cut short by the scan itself (CLadScan::ResolveValueRef).
        default: return false;
    }
}

CString CoilBlockName(int prefix, int letter) {
    const ElementKind* k = FindElementKind(CLadScan::CoilKind(prefix, letter));
    return k && k->pszLetters ? CString(k->pszLetters) : CString((char)letter, 1);
}

} // namespace lad
