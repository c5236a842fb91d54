// Where the pins of a block sit relative to its position: as placing creates them, and as AlignPinsOfBlock
// puts them back after a block was moved or created by code. All divisions are integer divisions taken before
// the multiplication, as the pin tables of the relay program expect.
#include "fbd/view/editor/SheetEditor.h"

#include <cstdlib>

namespace fbd {

namespace {

// Pin numbers are stored as decimal text; AlignPinsOfBlock reads them back with atoi.
CString LayoutNum(int n) {
    CString s;
    s.Format("%d", n);
    return s;
}

// A zero divisor yields 0, so every pin of that spacing lands at the block's top. For example, a
// Timer with pc = 1 has pc - 1 = 0.
int Div(int a, int b) {
    return b != 0 ? a / b : 0;
}

// The mode field of the kinds whose pins depend on it.
int LayoutMode(const CItemBase* p) {
    // Ar blocks read their own m_nMode; every other kind falls back to RuleMode.
    if (IsType(p->m_nType, BlockType::Ar))
        if (auto* ar = dynamic_cast<const CAR*>(p))
            return ar->m_nMode;
    return RuleMode(p);
}

// Y offsets of the five unevenly spaced inputs of mode 7. The casts truncate, so 3.75 gives 3 and
// 27.5 gives 27.
constexpr double kCounterMode7Y[5] = {3.75, 15, 27.5, 40, 52.5};

} // namespace

std::vector<PinRecord> CSheetEditor::PlacedPins(const CItemBase* b) const {
    std::vector<PinRecord> pins;
    // Builds the pin records of a block from its position without touching the pin table. Kind 1
    // is an output at x + 60 and kind 0 an input at x. Pin index k = 0 is always the first output,
    // and for some kinds k = 1 or k = 2 is a further output.
    const int x = b->m_ptPos.x, y = b->m_ptPos.y, pc = b->m_nPinCount;
    const BlockType t = static_cast<BlockType>(b->m_nType);
    const int mode = LayoutMode(b);
    auto add = [&](int kind, int number, int px, int py) {
        PinRecord p;
        p.m_nPinKind = kind;
        p.m_strPinNo = LayoutNum(number);
        p.m_strBlockSymbol = b->m_strSymbol;
        p.m_ptPin = CPoint(px, py);
        pins.push_back(p);
    };
    // Hmi and DataLink get one input, numbered 1, at mid height, whatever their pin count.
    if (t == BlockType::Hmi || t == BlockType::DataLink) {
        add(0, 1, x, y + 30);
        return pins;
    }
    // Pwm and Shift have only inputs, numbered 1..pc, spaced 60/(pc+1). For example, pc = 3 gives
    // spacing 15 and heights y+15, y+30 and y+45.
    if (t == BlockType::Pwm || t == BlockType::Shift) {
        for (int k = 1; k <= pc; ++k)
            add(0, k, x, y + k * Div(60, pc + 1));
        return pins;
    }
    const bool tall = IsTallType(b->m_nType);
    // These four kinds carry a second output, placed at y+20 and y+40.
    const bool twoOut = t == BlockType::Counter || t == BlockType::DataRegister || t == BlockType::AddSub ||
                        t == BlockType::MulDiv;
    for (int k = 0; k < pc; ++k) {
        // Height of the first output: 15 for a Timer in mode 6, 20 for any other Timer or a
        // two-output kind, 45 for tall kinds and 30 otherwise.
        if (k == 0) {
            int d = 30;
            if (t == BlockType::Timer)
                d = mode == 6 ? 15 : 20;
            else if (twoOut)
                d = 20;
            else if (tall)
                d = 45;
            add(1, 0, x + 60, y + d);
            continue;
        }
        if (k == 1 && twoOut) {
            add(1, 1, x + 60, y + 40);
            continue;
        }
        if (k == 1 && tall) {
            add(1, 1, x + 60, y + 75);
            continue;
        }
        if (k == 1 && t == BlockType::Timer) {
            add(1, 1, x + 60, y + (mode == 6 ? 30 : 40));
            continue;
        }
        // A mode 6 Timer has three outputs, at 15, 30 and 45, so its inputs start at k = 3.
        if (k == 2 && t == BlockType::Timer && mode == 6) {
            add(1, 2, x + 60, y + 45);
            continue;
        }
        // For a mode 6 Timer, the input number is k - 2 and the spacing is 60/(pc-2). For example,
        // pc = 6 gives spacing 15, and k = 3 becomes input 1 at y+15.
        if (t == BlockType::Timer && mode == 6)
            add(0, k - 2, x, y + (k - 2) * Div(60, pc - 2));
        else if (t == BlockType::Counter && mode == 7)
            add(0, k - 1, x, (k >= 2 && k <= 6) ? (int)(y + kCounterMode7Y[k - 2]) : y);
        else if (t == BlockType::Timer || t == BlockType::Counter || t == BlockType::DataRegister ||
                 t == BlockType::AddSub || t == BlockType::MulDiv)
            add(0, k - 1, x, y + (k - 1) * Div(60, pc - 1));
        else if (t == BlockType::Pid || t == BlockType::Mx)
            add(0, k - 1, x, y + (k - 1) * Div(120, pc - 1));
        else if (t == BlockType::Ar)
            add(0, k - 1, x, y + (k - 1) * (mode == 1 ? Div(130, pc - 1) : Div(120, pc - 1)));
        else if (t == BlockType::Mu)
            add(0, 1, x, y + k * Div(60, pc));
        else
            add(0, k, x, y + k * Div(60, pc));
    }
    return pins;
}

void CSheetEditor::CreateBlockPins(const CItemBase* pBlock) {
    // GetMaxId is asked again after each Add, so the new pins receive consecutive ids one past the
    // table's highest.
    for (PinRecord p : PlacedPins(pBlock)) {
        p.m_nPinId = m_pinTable.GetMaxId() + 1;
        m_pinTable.Add(p);
    }
}

void CSheetEditor::AlignPinsOfBlock(const CItemBase* b) {
    if (b == nullptr)
        return;
    // Recomputes every existing pin of the block from its stored pin number, not from its order in
    // the table; the mode always comes from RuleMode.
    const int x = b->m_ptPos.x, y = b->m_ptPos.y, mode = RuleMode(b);
    const BlockType t = static_cast<BlockType>(b->m_nType);
    // k is the divisor of the default input spacing: one more than the pin count for Hmi, Shift
    // and DataLink, and fixed at 5 for Pwm.
    int k = b->m_nPinCount;
    if (t == BlockType::Hmi || t == BlockType::Shift || t == BlockType::DataLink)
        k += 1;
    else if (t == BlockType::Pwm)
        k = 5;
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        PinRecord& p = PinAt(i);
        // A pin belongs to a block when their symbols are equal.
        if (p.m_strBlockSymbol != b->m_strSymbol)
            continue;
        // A pin number that is not numeric reads as 0.
        const int n = std::atoi(p.m_strPinNo);
        if (p.m_nPinKind == 1) {
            int py = y + 30;
            int px = x + 60;
            if (t == BlockType::Split) {
                px = x + 48;
                py = y + 12;
            } else if (t == BlockType::Timer) {
                // Timer outputs: in mode 6, n = 0, 1, 2 give 15, 30, 45; otherwise n = 0 gives 20
                // and n = 1 gives 40.
                py = mode == 6 ? y + 15 * n + 15 : y + 20 * n + 20;
            } else if (t == BlockType::Counter || t == BlockType::DataRegister || t == BlockType::AddSub ||
                       t == BlockType::MulDiv) {
                py = y + 20 * n + 20;
            } else if (t == BlockType::Pid || t == BlockType::Mx || t == BlockType::Ar) {
                // Output 0 sits at 45 and any other output at 75.
                py = n == 0 ? y + 45 : y + 75;
            }
            p.m_ptPin = CPoint(px, py);
            continue;
        }
        int py;
        if (t == BlockType::Split) {
            py = y + 12;
        } else if (t == BlockType::Timer) {
            // Timer inputs are 20 apart in modes 0, 4 and 7 and 15 apart in all other modes.
            py = (mode == 0 || mode == 4 || mode == 7) ? y + 20 * n : y + 15 * n;
        } else if (t == BlockType::Comparator) {
            py = (mode <= 2 || mode == 5) ? y + 12 * n : y + 15 * n;
        } else if (t == BlockType::DataRegister) {
            py = y + 20 * n;
        } else if ((t == BlockType::Counter || t == BlockType::AddSub || t == BlockType::MulDiv) &&
                   mode == 7) {
            // Pins numbered outside 1..5 are left where they are.
            if (n < 1 || n > 5)
                continue;
            py = (int)(y + kCounterMode7Y[n - 1]);
        } else if (t == BlockType::Counter || t == BlockType::AddSub || t == BlockType::MulDiv) {
            py = y + 12 * n;
        } else if (t == BlockType::Pid || t == BlockType::Mx) {
            // For example, k = 5 gives 120/4 = 30, so input 2 sits at y+60.
            py = y + n * Div(120, k - 1);
        } else if (t == BlockType::Ar) {
            py = y + n * Div(130, k - 1);
        } else {
            // For example, Shift with pin count 3 has k = 4, so the inputs are 15 apart.
            py = y + n * Div(60, k);
        }
        p.m_ptPin = CPoint(x, py);
    }
}

} // namespace fbd
