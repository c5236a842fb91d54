// The analog comparator's parameter page in Key Pad mode: its value fields (Ax on line 1, Ay on line 2 in
// modes 0-2, the reference on line 3), each five cells from column 4 showing a voltage "12.34" or the operand
// that feeds the value's pin. Browsing Up/Down move between the fields, Select opens one (and, open, cycles
// its source through the constant, V, A, AT, AQ and the function blocks), Up/Down step a digit or the
// operand, Left/Right move along it, OK stores the constant (the pin's link goes) or links the pin to the
// operand. The source cycling, operand steps and operand commit are the shared ones of PanelSources.cpp; this
// file gives them the comparator's fields and pins.
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/blocks/Blocks.h"

namespace fbd {

using namespace panel;

namespace {

const CAnalogCompare* Comparator(const CItemBase* p) {
    return p && p->m_nType == static_cast<int>(BlockType::Comparator) ? static_cast<const CAnalogCompare*>(p)
                                                                      : nullptr;
}

} // namespace

bool CPanelEmulator::IsComparatorPage() const {
    return Comparator(m_pPanelBlock) != nullptr;
}

// Modes 0-2 compare Ax with Ay against the reference on pin 4; the other modes have no Ay, and their
// reference is the block's third input (pin 3), which the screen names and the simulator and the relay
// program read.
int CPanelEmulator::ComparePin(int line) const {
    const CAnalogCompare* g = Comparator(m_pPanelBlock);
    if (!g || line < 1 || line > 3)
        return 0;
    if (line == 3)
        return g->m_nMode <= 2 ? 4 : 3;
    return line + 1;
}

bool CPanelEmulator::CompareFieldBounds(int cursor, int* pFirst, int* pLast) const {
    const CAnalogCompare* g = Comparator(m_pPanelBlock);
    // Mode 5 keeps no values: its page has no fields.
    if (!g || g->m_nMode == 5 || cursor < 0 || cursor >= 64)
        return false;
    const int line = cursor / 16;
    if (line < 1 || (line == 2 && g->m_nMode > 2))
        return false;
    *pFirst = 16 * line + 4;
    *pLast = 16 * line + 8;
    return true;
}

// Select in browsing: the field under the cursor opens (from the name, Ax). The cursor goes to the operand's
// last digit when the field shows an operand, else to a digit of the constant (the first one when the cursor
// stood off the field or on the point).
bool CPanelEmulator::BeginCompareEdit() {
    if (!IsComparatorPage())
        return false;
    int first = 0, last = 0;
    int cell = m_nPanelCursor;
    if (!CompareFieldBounds(cell, &first, &last)) {
        cell = 20;
        if (!CompareFieldBounds(cell, &first, &last))
            return false;
    }
    OpenFieldEdit(first, last, cell);
    return true;
}

void CPanelEmulator::OpenFieldEdit(int first, int last, int cell) {
    BuildBlockNameLists();
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    if (FieldShowsOperand(first, last)) {
        const int x = OperandKindCell(first, last);
        m_nPanelCursor = x > 0 ? x + 2 : first + 3;
    } else {
        if (cell < first || cell > last || !IsDigitGlyph(m_lcd.At(cell)))
            cell = first;
        while (cell < last && !IsDigitGlyph(m_lcd.At(cell)))
            ++cell;
        m_nPanelCursor = cell;
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    m_nPanelEditMode = 2;
}

// Left and Right while browsing a field (not on the name): along the value's digits, past the point, as in
// the open field.
bool CPanelEmulator::MoveCompareCursor(int right) {
    if (!IsComparatorPage() || m_nPanelCursor == 0)
        return false;
    int first = 0, last = 0;
    if (CompareFieldBounds(m_nPanelCursor, &first, &last))
        MoveParamCursor(right);
    return true;
}

// OK on a constant: the value of the field's cells (two digits, the point, two decimals) into Ax, Ay or the
// reference, and the link of that value's own pin goes.
void CPanelEmulator::CommitCompareConstant() {
    CAnalogCompare* g = const_cast<CAnalogCompare*>(Comparator(m_pPanelBlock));
    int first = 0, last = 0;
    if (!g || !CompareFieldBounds(m_nPanelCursor, &first, &last))
        return;
    auto d = [&](int cell) {
        const int v = HexValueFromGlyph(m_lcd.At(cell));
        return v >= 0 && v <= 9 ? v : 0;
    };
    const int hundredths = 1000 * d(first) + 100 * d(first + 1) + 10 * d(first + 3) + d(first + 4);
    const float v = static_cast<float>(hundredths) * 0.01f;
    const int line = first / 16;
    float& value = line == 1 ? g->m_fPreValue1 : line == 2 ? g->m_fPreValue2 : g->m_fRefValue;
    value = v;
    ConstantReplacesLink(g, ComparePin(line), &value);
}

} // namespace fbd
