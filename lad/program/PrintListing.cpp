// The print preparation of the ladder program: range, link marks, parameter listing and page counts.
#include "lad/program/PrintListing.h"

#include "lad/program/LadderEdits.h"
#include "lad/program/OperandText.h"

#include "common/HexDigits.h"

#include <algorithm>

namespace lad {

namespace {

int ListingBcd(BYTE b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

// Mode name ids by kind, indexed by the mode number.
constexpr UINT kTimerModes[] = {61467, 61460, 61461, 61462, 61463, 61464, 61465, 61466};
constexpr UINT kCounterModes[] = {61467, 61468, 61469, 61470, 61471, 61472, 61473, 61474, 61475};
constexpr UINT kClockModes[] = {61467, 61480, 61481, 61482, 61483};
constexpr UINT kComparatorModes[] = {61493, 61494, 61495, 61496, 61497, 61498, 61685, 61686};
constexpr UINT kHmiModes[] = {61493, 61499, 61500, 61657, 61658, 61509, 61510};
// The MU blocks' modes are their functions 1-6, named by the function texts.
constexpr UINT kMuModes[] = {61467, 61698, 61780, 61700, 61701, 61702, 61779};
constexpr UINT kDayNames = 61486;
constexpr UINT kIdsOut = 61740, kIdsBits = 61625, kIdsRun = 61741, kIdsTo = 61742, kIdsReset = 61567,
               kIdsDir = 61568, kIdsHsInput = 61569, kIdsLevel = 61777, kIdsMax = 61730, kIdsStSp = 61731,
               kIdsRate = 61732, kIdsGain = 61733, kIdsOffset = 61734, kIdsRampTime = 61735, kIdsTwoLevel = 61738,
               kIdsFourLevel = 61739;

template <size_t N> UINT ModeName(const UINT (&names)[N], int mode) {
    return mode >= 0 && mode < (int)N ? names[mode] : 0;
}

// One block's listing, over its slot of the table.
class Lister {
public:
    Lister(const CLadProgram& p, const LadTextLoader& text) : m_p(p), m_text(text) {}

    CString T(UINT id) const { return id && m_text ? m_text(id) : CString(); }

    // The listing lines of the block a coil cell names (none for other coils or bad numbers).
    std::vector<std::pair<int, CString>> LinesOf(const char* coil, int& nList, int& number) const;

private:
    const BYTE* Slot(LadTable table, int stride, int n, int count) const {
        if (n < 1 || n > count)
            return nullptr;
        const auto bytes = m_p.TableBytes(table);
        const size_t s = (size_t)stride * (size_t)(n - 1);
        return s + (size_t)stride + 1 <= bytes.size() ? bytes.data() + s : nullptr;
    }
    static CString Value(const BYTE* s, int a) { return OperandName(s + a, 5, kOperandSlot); }
    // "Low", or a contact letter and its number.
    static CString Sel(const BYTE* s, int a, const char* format) {
        if (s[a] == 'L')
            return "Low";
        CString t;
        t.Format(format, (char)s[a], (int)s[a + 1]);
        return t;
    }
    CString Head(const char* letters, int n, int mode, UINT nameId) const {
        CString h;
        h.Format("%s%.2X;%d:", letters, n, mode);
        return h + T(nameId) + ";";
    }
    CString Timer(const BYTE* s, int n) const;
    CString Counter(const BYTE* s, int n) const;
    CString Comparator(const BYTE* s, int n) const;
    CString Clock(const BYTE* s, int n) const;
    std::vector<CString> Ramp(const BYTE* s, int n) const;
    CString Reference(BYTE x, BYTE y) const {
        CString r;
        if ((x >> 4) >= 0xA)
            r.Format("%s%.2X", RefKindPrefix(x & 0x0F), (int)y);
        else
            r.Format("%.2X.%.2X", (int)x, (int)y);
        return r;
    }

    const CLadProgram& m_p;
    const LadTextLoader& m_text;
};

CString Lister::Timer(const BYTE* s, int n) const {
    const int mode = s[2] >> 4, base = s[2] & 0x0F;
    CString line = Head("T", n, mode, ModeName(kTimerModes, mode));
    const BYTE ref[3] = {s[3], s[4], s[7]};
    CString v = OperandName(ref, 4, kOperandRef);
    if (!v.IsEmpty() && v[0] >= '0' && v[0] <= '9') {
        if (base == 1)
            v.Insert(2, '.');
        else if (base == 2)
            v.Insert(3, '.');
    }
    line += v;
    line += base == 4 ? " min" : " sec";
    if (mode == 2 || mode == 3 || mode == 4 || mode == 6 || mode == 7)
        line += " " + T(kIdsReset) + Sel(s, 5, "%c%.2X");
    return line;
}

CString Lister::Counter(const BYTE* s, int n) const {
    const int mode = s[2] >> 4;
    CString line = Head("C", n, mode, ModeName(kCounterModes, mode));
    CString hs;
    hs.Format("I0%c", (char)('0' + (s[2] & 0x0F)));
    auto six = [&](int a, int b, int c) {
        const BYTE ref[3] = {s[a], s[b], s[c]};
        return OperandName(ref, 6, kOperandRef);
    };
    if (mode == 8) {
        const int extraIndex = kCounterExtraBase + n;
        const BYTE extra = extraIndex < kSmallTableBytes ? m_p.m_tblC[extraIndex] : 0;
        const BYTE ref[3] = {s[9], s[10], extra};
        CString v = OperandName(ref, 4, kOperandRef);
        if (v.GetLength() == 4)
            v.Insert(2, '.');
        line += v + " " + six(3, 4, 7) + " " + six(5, 6, 8) + ",I:" + hs;
    } else if (mode <= 7) {
        line += six(3, 4, 9);
        if (mode < 7)
            line += " " + T(kIdsDir) + Sel(s, 5, "%c%.2X") + "," + T(kIdsReset) + Sel(s, 7, "%c%.2X");
        else
            line += " " + T(kIdsReset) + (s[7] == 'L' ? CString("Low") : CString((char)s[7]) + CString((char)s[8])) +
                    "," + T(kIdsHsInput) + hs;
    }
    return line;
}

CString Lister::Comparator(const BYTE* s, int n) const {
    const int mode = s[2] >> 4;
    CString line = Head("G", n, mode, ModeName(kComparatorModes, mode));
    if (s[2] < 16)
        return line + " ;";
    const BYTE ref[3] = {s[3], s[4], s[9]};
    CString v = OperandName(ref, 4, kOperandRef);
    if (v.GetLength() >= 4) {
        v.Insert(2, '.');
        v += "V ";
    } else {
        v += "  V ";
    }
    line += v + "Ax:" + Reference(s[7], s[5]) + " Ay:";
    if (mode >= 1 && mode <= 3)
        line += Reference(s[8], s[6]);
    return line;
}

CString Lister::Clock(const BYTE* s, int n) const {
    const int mode = s[2] >> 4;
    CString line = Head("R", n, mode, ModeName(kClockModes, mode));
    CString t;
    switch (mode) {
        case 0:
            return line + " ;";
        case 1:
        case 2:
            t.Format(" %.2d:%.2d %.2d:%.2d", ListingBcd(s[5]), ListingBcd(s[6]), ListingBcd(s[7]), ListingBcd(s[8]));
            return line + T(kDayNames + s[3] % 7) + "-" + T(kDayNames + s[4] % 7) + t;
        case 3:
            t.Format("%.2d-%.2d %.2d.%.2d %.2d.%.2d", ListingBcd(s[3]), ListingBcd(s[4]), ListingBcd(s[5]), ListingBcd(s[6]), ListingBcd(s[7]),
                     ListingBcd(s[8]));
            return line + t;
        case 4:
            t.Format(" %.2d:%.2d:%.2d", ListingBcd(s[5]), ListingBcd(s[6]), ListingBcd(s[8]));
            return line + T(kDayNames + s[4] % 7) + t;
        default:
            return line;
    }
}

std::vector<CString> Lister::Ramp(const BYTE* s, int n) const {
    const int mode = s[2] >> 4;
    const bool one = mode == 1;
    CString head;
    head.Format("AR%.2X;", n);
    CString l1 = head;
    CString m;
    m.Format("%d:", mode);
    l1 += m + T(one ? kIdsTwoLevel : kIdsFourLevel) + ";" + T(kIdsOut);
    CString out;
    if (s[28] == 0)
        out = "Nop ";
    else
        out.Format(s[28] == 1 ? "M%.2X " : "N%.2X ", (int)s[29]);
    l1 += out + (one ? "Sel" : "Sel1") + ":" + Sel(s, 24, "%c%.2x ") + (s[24] == 'L' ? " " : "") +
          (one ? "St" : "Sel2") + ":" + Sel(s, 26, "%c%.2x");
    const CString level = T(kIdsLevel);
    CString l2 = head + level + (one ? "1:" : "0:") + Value(s, 3) + " " + level + (one ? "2:" : "1:") + Value(s, 6) +
                 ";" + (one ? T(kIdsMax) : level + "2") + ":" + Value(s, 9) + " " + (one ? T(kIdsStSp) : level + "3") +
                 ":" + Value(s, 12);
    CString l3 = head + " ;" + (one ? T(kIdsRate) : T(kIdsMax)) + ":" + Value(s, 15) + " " +
                 (one ? T(kIdsGain) : T(kIdsRampTime)) + ":" + Value(s, 18);
    if (one)
        l3 += " " + T(kIdsOffset) + ":" + Value(s, 21);
    return {l1, l2, l3};
}

std::vector<std::pair<int, CString>> Lister::LinesOf(const char* coil, int& nList, int& number) const {
    std::vector<std::pair<int, CString>> out;
    const char c0 = coil[0], c1 = coil[1];
    const int hi = HexDigitValue(coil[2]), lo = HexDigitValue(coil[3]);
    if (hi < 0 || lo < 0)
        return out;
    const int n = hi * 16 + lo;
    number = n;
    CString h;
    auto outputOf = [](const BYTE* s) {
        CString o;
        if (s[11] == 0)
            o = "Nop;";
        else
            o.Format(s[11] == 1 ? "M%.2X;" : "N%.2X;", (int)s[12]);
        return o;
    };
    if (c0 == 'A' && c1 == 'S') {
        const BYTE* s = Slot(LadTable::AS, 20, n, 31);
        if (!s)
            return out;
        h.Format("AS%.2X;", n);
        nList = kPrintAS;
        out.push_back({n, h + T(kIdsOut) + outputOf(s) + "V1:" + Value(s, 2) + " V2:" + Value(s, 5) + " V3:" +
                              Value(s, 8) + " "});
    } else if (c1 == 'D') {
        const BYTE* s = Slot(LadTable::MD, 20, n, 31);
        if (!s)
            return out;
        h.Format("MD%.2X;", n);
        nList = kPrintMD;
        out.push_back({n, h + T(kIdsOut) + outputOf(s) + "V1:" + Value(s, 2) + " V2:" + Value(s, 5) + " V3:" +
                              Value(s, 8) + " "});
    } else if (c1 == 'S') {
        const BYTE* s = Slot(LadTable::Shift, 10, n, 1);
        if (!s)
            return out;
        CString t;
        t.Format("S%.2X;", n);
        CString bits;
        bits.Format("%d;", (int)s[2]);
        nList = kPrintShift;
        out.push_back({n, t + T(kIdsBits) + bits + T(kIdsRun) + (s[5] == 'L' ? CString("Low ") : Sel(s, 5, "%c%.2x ")) +
                              T(kIdsTo) + Sel(s, 3, "%c%.2x")});
    } else if (c1 == 'I') {
        const BYTE* s = Slot(LadTable::PI, 30, n, 15);
        if (!s)
            return out;
        h.Format("PI%.2X;", n);
        nList = kPrintPI;
        out.push_back({n, h + "SV:" + Value(s, 3) + " PV:" + Value(s, 6) + " Ts:" + Value(s, 9) + ";Kp:" +
                              Value(s, 12) + " Ti:" + Value(s, 15) + " Td:" + Value(s, 18)});
    } else if (c1 == 'X') {
        const BYTE* s = Slot(LadTable::MX, 20, n, 15);
        if (!s)
            return out;
        h.Format("MX%.2X;", n);
        nList = kPrintMX;
        out.push_back({n, h + "S1:" + (s[15] == 'L' ? CString("Low ") : Sel(s, 15, "%c%.2x ")) + "S2:" +
                              Sel(s, 17, "%c%.2x") + ";V0:" + Value(s, 3) + " V1:" + Value(s, 6) + " V2:" +
                              Value(s, 9) + " V3:" + Value(s, 12) + " "});
    } else if (c0 == 'A' && c1 == 'R') {
        const BYTE* s = Slot(LadTable::AR, 30, n, 15);
        if (!s)
            return out;
        nList = kPrintAR;
        for (const CString& l : Ramp(s, n))
            out.push_back({n, l});
    } else if (c0 == 'D' && c1 == 'R') {
        const BYTE* s = Slot(LadTable::DR, 10, n, 240);
        if (!s)
            return out;
        h.Format("DR%.2X; ;", n);
        nList = kPrintDR;
        out.push_back({n, h + Value(s, 2)});
    } else if (c1 == 'C') {
        const BYTE* s = Slot(LadTable::C, 10, n, 31);
        if (!s)
            return out;
        nList = kPrintC;
        out.push_back({n, Counter(s, n)});
    } else if (c1 == 'G') {
        const BYTE* s = Slot(LadTable::G, 10, n, 31);
        if (!s)
            return out;
        nList = kPrintG;
        out.push_back({n, Comparator(s, n)});
    } else if (c1 == 'H') {
        const BYTE* s = Slot(LadTable::H, 10, n, 31);
        if (!s)
            return out;
        const int mode = s[2] >> 4;
        nList = kPrintH;
        out.push_back({n, Head("H", n, mode, ModeName(kHmiModes, mode)) + " "});
    } else if (c1 == 'R') {
        const BYTE* s = Slot(LadTable::R, 10, n, 31);
        if (!s)
            return out;
        nList = kPrintR;
        out.push_back({n, Clock(s, n)});
    } else if (c1 == 'T') {
        const BYTE* s = Slot(LadTable::T, 10, n, 31);
        if (!s)
            return out;
        nList = kPrintT;
        out.push_back({n, Timer(s, n)});
        // A timer in mode 7 is a pair: the next timer is listed too.
        if ((s[2] >> 4) == 7)
            if (const BYTE* next = Slot(LadTable::T, 10, n + 1, 31))
                out.push_back({n + 1, Timer(next, n + 1)});
    } else if (c1 == 'U') {
        const BYTE* s = Slot(LadTable::MU, 10, n, 15);
        if (!s)
            return out;
        const int mode = s[2] >> 4;
        nList = kPrintMU;
        CString id, addr, data;
        id.Format("ID:%.2X,", ListingBcd(s[10]) + 100 * s[9]);
        if (s[3] == 0x80)
            addr = Value(s, 3);
        else
            addr.Format("%.4X", ListingBcd(s[5]) + 100 * ListingBcd(s[4]) + 10000 * s[3]);
        data.Format("DR%.2X", (int)s[7]);
        out.push_back({n, Head("MU", n, mode, ModeName(kMuModes, mode)) + id + "Add.:" + addr + "," + "Data:" + data});
    }
    return out;
}

int NumberOfLine(const CString& line, int nLetters) {
    if (line.GetLength() < nLetters + 2)
        return -1;
    const int hi = HexDigitValue(line[nLetters]), lo = HexDigitValue(line[nLetters + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

constexpr int kListLetters[kPrintLists] = {1, 1, 1, 1, 1, 2, 2, 1, 2, 2, 2, 2, 2};

} // namespace

int LadPrintLists::LineCount() const {
    int n = 0;
    for (const auto& l : lists)
        n += (int)l.size();
    return n;
}

void DefaultPrintRange(int nLastUsed, int& nFirst, int& nLast) {
    nLast = nLastUsed > 0 ? nLastUsed : 0;
    nFirst = nLast > 0 ? 1 : 0;
}

int PrintRangeLast(const CLadProgram& p, bool bCommentRows) {
    // The walk from the last row: the first comment row met gives the comment end and the walk goes on; empty
    // ladder lines are passed; the first ladder line that is not empty gives the ladder end and ends the walk.
    int c = 0, last = 0;
    for (int row = std::min(p.m_nLineCount, kDisplayRows) - 1; row >= 0; --row) {
        if (p.m_lineFlags[row] == 1) {
            if (c == 0)
                c = row + 1;
            continue;
        }
        if (IsLineEmpty(p, row))
            continue;
        last = row + 1;
        break;
    }
    return bCommentRows && c > last ? c : last;
}

int FindPrintListSlot(const std::vector<CString>& list, int nLetters, int number) {
    int slot = -1;
    for (int i = 0; i < (int)list.size(); ++i) {
        const int n = NumberOfLine(list[(size_t)i], nLetters);
        if (n >= 0 && n <= number && (slot < 0 || n >= NumberOfLine(list[(size_t)slot], nLetters)))
            slot = i;
    }
    return slot;
}

void BuildPrintListing(const CLadProgram& p, const LadTextLoader& text, LadPrintLists& lists) {
    lists = LadPrintLists();
    const Lister lister(p, text);
    const int s = p.m_nLineBytes;
    for (int line = 0; line < p.m_nGridLines && (line + 1) * s <= kCellPlaneBytes; ++line) {
        const char* coil = p.m_cells + line * s + s - 4;
        int nList = -1, number = 0;
        for (const auto& [n, l] : lister.LinesOf(coil, nList, number)) {
            if (nList < 0)
                continue;
            std::vector<CString>& list = lists.lists[nList];
            const int slot = list.empty() ? -1 : FindPrintListSlot(list, kListLetters[nList], n);
            list.insert(list.begin() + (slot + 1), l);
        }
    }
}

void BuildLinkMarks(const CLadProgram& p, bool bCommentRows, BYTE marks[kDisplayRows][kLinkMarks]) {
    std::fill(&marks[0][0], &marks[0][0] + kDisplayRows * kLinkMarks, (BYTE)0);
    const int contacts = p.CellsPerLine() - 1;
    int r = 0;
    for (int row = 0; row < std::min(p.m_nLineCount, kDisplayRows); ++row) {
        if (p.m_lineFlags[row] == 1)
            continue;
        const int line = r++;
        if (line >= p.m_nGridLines || (line + 1) * p.m_nLineBytes > kCellPlaneBytes)
            continue;
        for (int k = 0; k < std::min(contacts, kLinkMarks); ++k) {
            if (p.m_links[p.CellOffset(line, k) + 2] != kLinkUp)
                continue;
            if (bCommentRows) {
                marks[row][k] = 1;
                for (int above = row - 1; above >= 0 && p.m_lineFlags[above] == 1; --above)
                    marks[above][k] = 1;
            } else {
                marks[line][k] = 1;
            }
        }
    }
}

LadPrintPages CountPrintPages(const CLadProgram& p, int first, int last, const LadPrintOptions& options,
                              int nListingLines, int nParamRows) {
    LadPrintPages pages;
    pages.nLinesPerPage = options.bTitleBlock ? 12 : 16;
    int lines = last - first + 1;
    if (first == 0)
        --lines;
    if (!(first == 0 && last == 0) && lines > 0)
        pages.nLadderPages = (lines + pages.nLinesPerPage - 1) / pages.nLinesPerPage;
    if (options.bParameters) {
        const int nPerPage = std::max(1, nParamRows - 2);
        pages.nListingPages = (nListingLines + nPerPage - 1) / nPerPage;
    }
    if (options.bHmiPages)
        pages.nExtraPages = p.m_bBasicModel ? 2 : 4;
    return pages;
}

} // namespace lad
