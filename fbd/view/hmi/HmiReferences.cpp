// The HMI field upkeep.
#include "fbd/view/hmi/HmiReferences.h"

#include "fbd/program/TextHelpers.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/view/hmi/HmiScreen.h"

#include <algorithm>

namespace fbd {

namespace {

int TypeOfLetter(char c) {
    switch (c) {
        case 'I':
            return 2;
        case 'X':
            return 6;
        case 'M':
            return 8;
        case 'N':
            return 9;
        case 'Z':
            return 32;
        default:
            return 0;
    }
}

class ScreenUpkeep {
public:
    ScreenUpkeep(const BlockList& blocks, CHMI& h)
        : m_list(blocks), m_blocks(blocks.m_blocks), m_codes(h.m_screen) {}

    void Run() {
        for (int r = 0; r < 4; ++r) {
            const int row = r * kScreenColumns;
            const BYTE first = (BYTE)m_codes[row];
            if (first == kCodeSettingRow || first == kCodeValueRow)
                CheckRowItem(row);
            else
                ScanFields(row);
        }
    }

private:
    BYTE Code(int i) const { return (BYTE)m_codes[i]; }
    int Number(int i) const { return HexCharToValue(m_codes[i]) * 16 + HexCharToValue(m_codes[i + 1]); }
    bool BlockExists(int i, int nType) const {
        CString name;
        for (int k = 0; k < 3; ++k)
            name += m_codes[i + k];
        return m_list.BlockExists(name, nType) != 0;
    }
    // Blanks the codes of cells [from, from + n) within the row of from.
    void Blank(int from, int n) {
        const int end = std::min(from + n, (from / kScreenColumns + 1) * kScreenColumns);
        for (int i = from; i < end; ++i)
            m_codes[i] = ' ';
    }
    // The cells a 1 kHz compare counter's field at cell c holds: its four, and the '#' of a six-cell form
    // that follow them within the row.
    int CompareFieldCells(int c) const {
        const int rowEnd = (c / kScreenColumns + 1) * kScreenColumns;
        int n = 4;
        while (n < 6 && c + n < rowEnd && Code(c + n) == '#')
            ++n;
        return n;
    }
    template <class T> std::vector<const T*> All(int nType) const {
        std::vector<const T*> v;
        for (const CItemBase* p : m_blocks)
            if (p != nullptr && p->m_nType == nType)
                v.push_back(static_cast<const T*>(p));
        return v;
    }

    void CheckRowItem(int row) {
        const char letter = m_codes[row + 1];
        const int n = Number(row + 2);
        const int d = Code(row + 5) - '0';
        bool keep = true;
        if (const int type = TypeOfLetter(letter)) {
            keep = BlockExists(row + 1, type);
        } else if (letter == 'T') {
            keep = false;
            for (const CTimer* t : All<CTimer>(20))
                if (t->m_nMode != 7 && (t->m_nTimerNo == n || (t->m_nMode == 6 && t->m_nTimerNo2 == n))) {
                    keep = true;
                    break;
                }
        } else if (letter == 'C') {
            keep = false;
            for (const CCounter* c : All<CCounter>(21))
                if (c->m_nMode != 8 && c->m_nCounterNo == n) {
                    keep = c->m_nMode == 7 || d < 2;
                    break;
                }
        } else if (letter == 'R') {
            keep = false;
            for (const CRTC* t : All<CRTC>(22))
                if (t->m_nMode != 4 && t->m_nRtcNo == n) {
                    keep = true;
                    break;
                }
        } else if (letter == 'G') {
            keep = false;
            for (const CAnalogCompare* g : All<CAnalogCompare>(23))
                if (g->m_nMode != 5 && g->m_nBlockNo == n) {
                    keep = g->m_nMode <= 2 || d != 2;
                    break;
                }
        } else if (letter == 'D') {
            keep = false;
            for (const CDR* r : All<CDR>(39))
                if (r->m_nDrNo == n) {
                    keep = true;
                    break;
                }
        }
        if (!keep)
            Blank(row, kScreenColumns);
    }

    void ScanFields(int row) {
        int k = 0;
        while (k < kScreenColumns) {
            const int c = row + k;
            if (Code(c) != kCodeField || c + 3 >= kScreenCells) {
                ++k;
                continue;
            }
            const char letter = m_codes[c + 1];
            const int n = Number(c + 2);
            if (const int type = TypeOfLetter(letter)) {
                if (!BlockExists(c + 1, type))
                    Blank(c, 4);
                k += 4;
            } else if (letter == 'T') {
                bool keep = false;
                for (const CTimer* t : All<CTimer>(20)) {
                    if (t->m_nMode == 7)
                        break;
                    if (t->m_nTimerNo == n || (t->m_nMode == 6 && t->m_nTimerNo2 == n)) {
                        keep = true;
                        break;
                    }
                }
                if (!keep)
                    Blank(c, 5);
                k += 6;
            } else if (letter == 'C') {
                bool keep = false;
                const CCounter* last = nullptr;
                for (const CCounter* cn : All<CCounter>(21)) {
                    last = cn;
                    if (cn->m_nMode == 8)
                        break;
                    if (cn->m_nCounterNo == n) {
                        keep = true;
                        break;
                    }
                }
                // A field is six cells wide, four when its own counter (the first with its number) is a 1 kHz
                // compare counter; a field whose counter is gone is blanked whole, whatever the other
                // counters. A compare counter's field written six cells wide while its counter was in
                // another mode still holds that form's '#' placeholders in its fifth and sixth cells: they
                // are the field's and go with it, never left behind as text.
                const CCounter* own = nullptr;
                for (const CCounter* cn : All<CCounter>(21))
                    if (own == nullptr && cn->m_nCounterNo == n)
                        own = cn;
                if (!keep)
                    Blank(c, own != nullptr && own->m_nMode == 7 ? CompareFieldCells(c) : 6);
                k += last != nullptr && last->m_nMode == 7 ? 4 : 7;
            } else if (letter == 'D') {
                bool keep = false;
                for (const CDR* r : All<CDR>(39))
                    if (r->m_nDrNo == n) {
                        keep = true;
                        break;
                    }
                if (!keep)
                    Blank(c, 6);
                k += 7;
            } else if (letter == 'G') {
                bool keep = false;
                for (const CAnalogCompare* g : All<CAnalogCompare>(23)) {
                    if (g->m_nMode == 5)
                        break;
                    if (g->m_nBlockNo == n) {
                        keep = true;
                        break;
                    }
                }
                if (!keep)
                    Blank(c, 6);
                k += 1;
            } else if (letter == 'A') {
                k += 5;
            } else {
                k += 1;
            }
        }
    }

    const BlockList& m_list;
    const std::deque<CItemBase*>& m_blocks;
    char* m_codes;
};

} // namespace

bool UpdateHmiReferences(BlockList& blocks, int n) {
    const CString name = HmiBlockName(n);
    bool bChanged = false;
    for (CItemBase* p : blocks.m_blocks)
        if (p != nullptr && p->m_strSymbol == name)
            if (auto* h = dynamic_cast<CHMI*>(p)) {
                char before[sizeof h->m_screen];
                std::copy(std::begin(h->m_screen), std::end(h->m_screen), before);
                ScreenUpkeep(blocks, *h).Run();
                bChanged = bChanged || !std::equal(std::begin(h->m_screen), std::end(h->m_screen), before);
            }
    return bChanged;
}

} // namespace fbd
