// The parameter pages of the PID, analog ramp and MODBUS blocks, the pages of the HMI, PWM, shift register and
// data link blocks, and the editing of their fields (and of the multiplexer's): Select opens the field under
// the cursor (browsing moves by the table of PanelParamKeys.cpp), Up and Down change it, Left and Right move along its digits, OK stores it into the block and Back drops it.
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/view/panel/PanelText.h"
#include "fbd/view/panel/PanelWords.h"

#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace fbd {

using namespace panel;

namespace {

using paneltext::Format;
using paneltext::TwoDigits;

std::string LastTwo(const CString& strSymbol) {
    const std::string s(strSymbol.GetString());
    return s.size() >= 2 ? s.substr(s.size() - 2) : s;
}

char HexChar(int value) {
    return "0123456789ABCDEF"[value & 15];
}

constexpr int kPageFirst = kGlyphPageFirst;
constexpr int kPageSecond = kGlyphPageSecond;
constexpr int kGlyphLinkRemote = 509;
constexpr int kGlyphLinkLocal = 507;
constexpr int kGlyphRangeTo = 480;
// The end of the first line of the PID's and the ramp's first page: their one-digit option (0-3).
constexpr int kOptionCell = 31;

// How a field's cells become a member.
enum class Form {
    Signed5,   // sign cell, five digits: -32768 to 32767
    Unsigned5, // five digits: 0 to 32767
    Unsigned6, // six digits: 0 to 999999
    Fixed,     // digits around a point, stored as a count of the last digit's unit (0 to 99999)
    Hex,       // hexadecimal digits
    MuData,    // "DR" and two hex digits, or four hex digits of an address
    Choice,    // one cell; the value is m_nPanelFieldKind, shown through the screen's edit arguments
    Option,    // one cell holding a digit 0-3, stepped in the cell
    ShiftKind, // the operand letter Q, Y, M or N
    ShiftStart,
    ShiftCount,
};

struct Field {
    int first, last; // the cells of the field
    int sign;        // the sign cell of a signed value, -1 none
    int pin;         // the input pin that a constant replaces, 0 none
    Form form;
    int slot; // which member (per block type)
};

// The PWM value of one step as five characters by its operand kind.
std::string PwmValueText(int kind, int value) {
    char buf[32];
    switch (kind) {
        case kSourceConstant:
            std::snprintf(buf, sizeof buf, "%.5d", value);
            break;
        case kSourceV:
            std::snprintf(buf, sizeof buf, " V%.2X ", value & 0xFF);
            break;
        case kSourceA:
            std::snprintf(buf, sizeof buf, " A%.2X ", value & 0xFF);
            break;
        case kSourceAT:
            std::snprintf(buf, sizeof buf, "AT%.2X ", value & 0xFF);
            break;
        case kSourceAQ:
            std::snprintf(buf, sizeof buf, "AQ%.2X ", value & 0xFF);
            break;
        default:
            std::snprintf(buf, sizeof buf, "B%.3d ", value % 1000);
            break;
    }
    return std::string(buf).substr(0, 5);
}

char ShiftLetter(int kind1) {
    return kind1 == 1 ? 'Q' : kind1 == 2 ? 'Y' : kind1 == 3 ? 'M' : 'N';
}

const char kLinkLetters[] = "IXQYMN";

} // namespace

bool CPanelEmulator::SecondParamPage() const {
    if (!m_pPanelBlock)
        return false;
    if (m_pPanelBlock->m_nType == static_cast<int>(BlockType::Mx))
        return m_lcd.At(63) != kPageFirst && m_lcd.At(63) != kGlyphBlank;
    return m_lcd.At(63) == kPageSecond;
}

// ---------------------------------------------------------------------------------------------------------------
// Screens

void CPanelEmulator::ShowMoreParamScreen(const CItemBase* pBlock, int pageMark, bool live) {
    auto label = [&](int cell, const std::string& text) { m_lcd.PutText(cell, text); };
    // A value right-aligned at endCell, or the operand that feeds its pin (offline).
    auto value = [&](int pin, int nameCell, int blankCell, int endCell, const std::string& text) {
        if (live || !PutLinkedName(pBlock, pin, nameCell, blankCell, 6))
            PutRight(endCell, text);
    };
    switch (static_cast<BlockType>(pBlock->m_nType)) {
        case BlockType::Pid: {
            const CPID* d = static_cast<const CPID*>(pBlock);
            label(12, "PI" + Format("%.2X", d->m_nBlockNo));
            const bool second = pageMark == kPageSecond;
            m_lcd.Put(63, second ? kPageSecond : pageMark == kGlyphBlank ? kPageFirst : pageMark);
            if (!second) {
                label(17, "SP"), m_lcd.Put(19, kGlyphLabelSep);
                value(2, 21, 26, 25, Format("%.5d", d->m_nSV));
                label(33, "PV"), m_lcd.Put(35, kGlyphLabelSep);
                value(3, 37, 42, 41, Format("%.5d", d->m_nPV));
                label(49, "Ts"), m_lcd.Put(51, kGlyphLabelSep), label(59, "Sec");
                value(4, 53, 58, 58, FormatFixedValue(d->m_nTs * 0.01f, 3, 2));
                m_lcd.Put(kOptionCell, kGlyphDigit0 + std::clamp(d->m_nParam, 0, 3));
                if (live)
                    PutRight(9, Format("%.5d", d->m_nCurValue));
            } else {
                label(17, "Kp"), m_lcd.Put(19, kGlyphLabelSep);
                value(5, 21, 26, 25, Format("%.5d", d->m_nKp));
                label(33, "Ti"), m_lcd.Put(35, kGlyphLabelSep), label(43, "Sec");
                value(6, 37, 42, 42, FormatFixedValue(d->m_nTi * 0.1f, 4, 1));
                label(49, "Td"), m_lcd.Put(51, kGlyphLabelSep), label(59, "Sec");
                value(7, 53, 58, 58, FormatFixedValue(d->m_nTd * 0.01f, 3, 2));
            }
            break;
        }
        case BlockType::Ar: {
            const CAR* r = static_cast<const CAR*>(pBlock);
            label(12, "AR" + Format("%.2X", r->m_nBlockNo));
            const bool second = pageMark == kPageSecond;
            m_lcd.Put(63, second ? kPageSecond : pageMark == kGlyphBlank ? kPageFirst : pageMark);
            // Mode 2 shifts the second page's rows one line down; every other mode keeps mode 1's rows.
            const bool mode2 = r->m_nMode == 2;
            const int s = mode2 ? 16 : 0;
            if (!second) {
                if (r->m_nMode == 1) {
                    label(17, "L"), m_lcd.Put(18, 296);
                    label(33, "L"), m_lcd.Put(34, 297);
                    label(49, "ML");
                } else {
                    label(17, "L"), m_lcd.Put(18, 295);
                    label(33, "L"), m_lcd.Put(34, 296);
                    label(49, "L"), m_lcd.Put(50, 297);
                }
                m_lcd.Put(19, kGlyphLabelSep), m_lcd.Put(35, kGlyphLabelSep), m_lcd.Put(51, kGlyphLabelSep);
                value(4, 21, 26, 25, Format("%.5d", r->m_nLevel[0]));
                value(5, 37, 42, 41, Format("%.5d", r->m_nLevel[1]));
                value(6, 53, 58, 57, Format("%.5d", r->m_nLevel[2]));
                m_lcd.Put(kOptionCell, kGlyphDigit0 + std::clamp(r->m_nParam, 0, 3));
                if (live)
                    PutRight(9, Format("%.5d", r->m_nCurValue));
                break;
            }
            if (mode2) {
                label(17, "L"), m_lcd.Put(18, 298), m_lcd.Put(19, kGlyphLabelSep);
                label(33, "ML"), m_lcd.Put(35, kGlyphLabelSep);
                label(49, "Ta");
            } else {
                for (int c = 0; c < 4; ++c)
                    m_lcd.Put(c, kGlyphBlank);
                label(1, "S"), m_lcd.Put(3, kGlyphLabelSep);
                label(17, "R"), m_lcd.Put(19, kGlyphLabelSep);
                label(33, "A"), m_lcd.Put(35, kGlyphLabelSep);
                label(49, "B");
            }
            m_lcd.Put(51, kGlyphLabelSep);
            value(7, 5 + s, 10 + s, 9 + s, Format("%.5d", r->m_nLevel[3]));
            value(8, 21 + s, 26 + s, 25 + s, Format("%.5d", r->m_nRate));
            if (!mode2) {
                value(9, 37, 42, 41, FormatFixedValue(r->m_fRatio, 2, 2));
                value(10, 53, 58, 57, Format("%.5d", r->m_nOffset));
            } else {
                value(9, 53, 59, 58, FormatFixedValue(r->m_fRatio, 4, 1));
            }
            break;
        }
        case BlockType::Mu: {
            const CMU* u = static_cast<const CMU*>(pBlock);
            label(12, "MU" + Format("%.2X", u->m_nMuNo));
            label(17, "ID"), m_lcd.Put(19, kGlyphLabelSep);
            m_lcd.Put(20, GlyphFromChar(HexChar(u->m_nSlaveId / 16)));
            m_lcd.Put(21, GlyphFromChar(HexChar(u->m_nSlaveId % 16)));
            label(33, "V"), m_lcd.Put(34, 296), m_lcd.Put(35, kGlyphLabelSep);
            if (u->m_nDataDr != 0)
                label(36, "DR" + Format("%.2X", u->m_nDataDr & 0xFF));
            else
                label(36, Format("%.4X", u->m_nDataConst & 0xFFFF));
            label(49, "V"), m_lcd.Put(50, 297), m_lcd.Put(51, kGlyphLabelSep);
            label(52, "DR" + Format("%.2X", u->m_nDr2 & 0xFF));
            break;
        }
        default:
            break; // the name alone
    }
}

void CPanelEmulator::ShowSpecialBlockScreen(const CItemBase* pBlock, int editCell, int editValue) {
    m_lcd.Clear(64);
    if (!pBlock)
        return;
    const PanelModes modes = m_host.GetPanelModes();
    auto label = [&](int cell, const std::string& text) { m_lcd.PutText(cell, text); };
    auto edited = [&](int cell, int stored) { return editCell == cell && editValue > 0 ? editValue : stored; };
    switch (static_cast<BlockType>(pBlock->m_nType)) {
        case BlockType::Hmi: {
            const CHMI* h = static_cast<const CHMI*>(pBlock);
            label(0, "HMI" + LastTwo(pBlock->m_strSymbol));
            const int mode = editValue >= 0 ? editValue : h->m_nParam + 1;
            label(17, "Mode"), m_lcd.Put(21, kGlyphColon);
            label(22, mode == 1 ? "1" : "2");
            if (mode != 1) {
                label(32, "No");
                label(35, "Display");
            }
            break;
        }
        case BlockType::DataLink: {
            const CLink* l = static_cast<const CLink*>(pBlock);
            label(0, "I"), m_lcd.Put(1, 294), label(2, "O");
            label(4, "Link" + LastTwo(pBlock->m_strSymbol));
            const int mode = edited(22, l->m_nParam[0] + 1);
            const int n = edited(28, l->m_nParam[4]);
            const int kind = edited(35, l->m_nParam[1] + 1);
            const int start = edited(37, l->m_nParam[2]);
            // In mode 1 the register follows the project's station number (station mod 8, eight bits each). A
            // block stored in mode 1 takes both, so the register shown is the one the program keeps and the
            // Write sends; a block whose mode 1 is only being chosen keeps its own register until OK.
            const int station = modes.nStationId % 8;
            if (l->m_nParam[0] == 0) {
                CLink* pLink = const_cast<CLink*>(l);
                pLink->m_nParam[5] = station;
                pLink->m_nParam[3] = 8 * station + 1;
            }
            const int reg = mode == 1 ? 8 * station + 1 : edited(40, l->m_nParam[3]);
            label(17, "Mode"), m_lcd.Put(21, kGlyphColon), label(22, mode == 1 ? "1" : "2");
            label(24, "Num"), m_lcd.Put(27, kGlyphColon), label(28, Format("%d", n).substr(0, 1));
            const std::string letter = kind >= 1 && kind <= 6 ? std::string(1, kLinkLetters[kind - 1]) : "";
            const int arrow = mode == 1 ? kGlyphLinkRemote : kGlyphLinkLocal;
            if (!letter.empty())
                label(35, letter), label(51, letter);
            label(36, TwoDigits(start));
            m_lcd.Put(38, arrow), label(39, "W"), label(40, TwoDigits(reg));
            label(52, TwoDigits(start + n - 1));
            m_lcd.Put(54, arrow), label(55, "W"), label(56, TwoDigits(reg + n - 1));
            break;
        }
        case BlockType::Pwm: {
            const CPWM* w = static_cast<const CPWM*>(pBlock);
            label(0, "PWM" + LastTwo(pBlock->m_strSymbol));
            label(8, Format("Mode:%d", w->m_nMode));
            if (w->m_nMode == 1) {
                // The step shown: the one being chosen, else the running step while simulating, step 1 while
                // monitoring (the relay's running step is not this page's), else the step last chosen on this
                // page (whose values the commit writes).
                const int k = editCell == 21 && editValue >= 0 ? editValue
                              : modes.bSimulation             ? w->m_nRunStage + 1
                              : modes.bMonitoring             ? 1
                                                              : w->m_nStage + 1;
                label(24, Format("Out:Q0%d", w->m_nOutput));
                label(17, "SET");
                const std::string kc = Format("%d", k).substr(0, 1);
                label(21, kc);
                label(33, "TP"), label(35, kc), m_lcd.Put(36, kGlyphLabelSep);
                label(49, "TT"), label(51, kc), m_lcd.Put(52, kGlyphLabelSep);
                if (k >= 1 && k <= kPwmStages) {
                    label(37, PwmValueText(w->m_nWidthSource[k - 1], w->m_nWidth[k - 1]));
                    label(53, PwmValueText(w->m_nPeriodSource[k - 1], w->m_nPeriod[k - 1]));
                }
            } else {
                label(33, "PF"), m_lcd.Put(36, kGlyphLabelSep);
                label(37, PwmValueText(w->m_nWidthSource[0], w->m_nWidth[0]));
                label(49, "PN"), m_lcd.Put(52, kGlyphLabelSep);
                label(53, PwmValueText(w->m_nPeriodSource[0], w->m_nPeriod[0]));
            }
            break;
        }
        case BlockType::Shift: {
            const CShift* s = static_cast<const CShift*>(pBlock);
            label(0, "Shift" + LastTwo(pBlock->m_strSymbol));
            label(33, "Type"), m_lcd.Put(37, kGlyphColon);
            label(50, "Num"), m_lcd.Put(53, kGlyphColon);
            const int kind = edited(38, s->m_nParam[0] + 1);
            const std::string letter(1, ShiftLetter(kind));
            label(38, letter), label(42, letter);
            label(39, Format("%.2X", s->m_nParam[2] & 0xFF));
            m_lcd.Put(41, kGlyphRangeTo);
            label(43, Format("%.2X", (s->m_nParam[2] + s->m_nParam[1] - 1) & 0xFF));
            label(54, Format("%d", edited(54, s->m_nParam[1])).substr(0, 1));
            break;
        }
        default:
            break;
    }
}

void CPanelEmulator::OpenBlockParamPage(CItemBase* pBlock) {
    m_pPanelBlock = pBlock;
    m_bPanelSubPage = 1;
    m_nPanelLevel = 2;
    m_nPanelMenu = 2;
    m_nPanelEditMode = 0;
    m_lcd.Put(63, kGlyphBlank);
    ShowBlockParamScreen(pBlock, -1, -1);
    int cell = 0;
    if (pBlock)
        switch (static_cast<BlockType>(pBlock->m_nType)) {
            case BlockType::Hmi:
            case BlockType::DataLink:
                cell = 22;
                break;
            case BlockType::Pwm:
                cell = 39;
                break;
            case BlockType::Shift:
                cell = 38;
                break;
            default:
                break;
        }
    m_nPanelCursor = cell;
    m_nPanelCursorGlyph = m_lcd.At(cell);
    m_host.RepaintView();
}

void CPanelEmulator::RedrawParamPage() {
    ShowBlockParamScreen(m_pPanelBlock, -1, -1);
}

// ---------------------------------------------------------------------------------------------------------------
// Fields

namespace {

// The fields of the page shown.
std::vector<Field> PageFields(const CItemBase* p, bool second) {
    if (!p)
        return {};
    switch (static_cast<BlockType>(p->m_nType)) {
        case BlockType::Timer: {
            // The preset and its time base; in mode 6 the second timer's too. Cell 57, the second preset's
            // unit, is a field in every mode: Down from the first unit reaches it, and Select opens it there
            // as in mode 6 (holding nothing without a second preset, see the commit).
            const int mode = static_cast<const CTimer*>(p)->m_nMode;
            const int pin = mode == 0 || mode == 4 || mode == 6 || mode == 7 ? 2 : 3;
            std::vector<Field> f = {{36, 40, -1, pin, Form::Fixed, 0}, {41, 41, -1, 0, Form::Choice, 1}};
            if (mode == 6)
                f.push_back({52, 56, -1, 3, Form::Fixed, 2});
            f.push_back({57, 57, -1, 0, Form::Choice, 3});
            return f;
        }
        case BlockType::Counter: {
            const int mode = static_cast<const CCounter*>(p)->m_nMode;
            if (mode < 7 || mode == 8)
                return {}; // the preset alone: the plain digit edit
            return {{20, 24, -1, 3, Form::Fixed, 0}, {36, 41, -1, 4, Form::Unsigned6, 1}, {52, 57, -1, 5, Form::Unsigned6, 2}};
        }
        case BlockType::Pid:
            if (!second)
                return {{20, 25, 20, 2, Form::Signed5, 0},
                        {36, 41, 36, 3, Form::Signed5, 1},
                        {53, 58, -1, 4, Form::Fixed, 2},
                        {kOptionCell, kOptionCell, -1, 0, Form::Option, 6}};
            return {{21, 25, -1, 5, Form::Unsigned5, 3}, {37, 42, -1, 6, Form::Fixed, 4}, {53, 58, -1, 7, Form::Fixed, 5}};
        case BlockType::Mx:
            if (!second)
                return {{20, 25, 20, 4, Form::Signed5, 0}, {36, 41, 36, 5, Form::Signed5, 1}};
            return {{20, 25, 20, 6, Form::Signed5, 2}, {36, 41, 36, 7, Form::Signed5, 3}};
        case BlockType::Ar: {
            if (!second)
                return {{20, 25, 20, 4, Form::Signed5, 0},
                        {36, 41, 36, 5, Form::Signed5, 1},
                        {52, 57, 52, 6, Form::Signed5, 2},
                        {kOptionCell, kOptionCell, -1, 0, Form::Option, 7}};
            if (static_cast<const CAR*>(p)->m_nMode == 2)
                return {{21, 25, -1, 7, Form::Unsigned5, 3}, {37, 41, -1, 8, Form::Unsigned5, 4}, {53, 58, -1, 9, Form::Fixed, 5}};
            return {{5, 9, -1, 7, Form::Unsigned5, 3},
                    {21, 25, -1, 8, Form::Unsigned5, 4},
                    {37, 41, -1, 9, Form::Fixed, 5},
                    {52, 57, 52, 10, Form::Signed5, 6}};
        }
        case BlockType::Mu:
            return {{20, 21, -1, 0, Form::Hex, 0}, {36, 39, -1, 0, Form::MuData, 1}, {54, 55, -1, 0, Form::Hex, 2}};
        case BlockType::Hmi:
            return {{22, 22, -1, 0, Form::Choice, 0}};
        case BlockType::Pwm:
            if (static_cast<const CPWM*>(p)->m_nMode == 1)
                return {{21, 21, -1, 0, Form::Choice, 0}, {37, 41, -1, 0, Form::Unsigned5, 1}, {53, 57, -1, 0, Form::Unsigned5, 2}};
            return {{37, 41, -1, 0, Form::Unsigned5, 1}, {53, 57, -1, 0, Form::Unsigned5, 2}};
        case BlockType::Shift:
            return {{38, 38, -1, 0, Form::ShiftKind, 0}, {39, 40, -1, 0, Form::ShiftStart, 1}, {54, 54, -1, 0, Form::ShiftCount, 2}};
        case BlockType::DataLink: {
            std::vector<Field> f = {{22, 22, -1, 0, Form::Choice, 0}, {28, 28, -1, 0, Form::Choice, 1}, {35, 35, -1, 0, Form::Choice, 2},
                                    {37, 37, -1, 0, Form::Choice, 3}};
            if (static_cast<const CLink*>(p)->m_nParam[0] != 0)
                f.push_back({40, 40, -1, 0, Form::Choice, 4}); // in mode 1 the register follows the station
            return f;
        }
        default:
            return {};
    }
}

const Field* FieldAt(const std::vector<Field>& fields, int cell) {
    for (const Field& f : fields)
        if (cell >= f.first && cell <= f.last)
            return &f;
    return nullptr;
}

} // namespace

// The cell where the cursor starts on a field: its first digit (past a blank sign and the "DR" of a register).
int CPanelEmulator::FirstEditCell(const void* pField) const {
    const Field& f = *static_cast<const Field*>(pField);
    if (f.form == Form::Choice)
        return f.first;
    if (f.form == Form::MuData && m_lcd.At(37) == GlyphFromChar('R'))
        return 38;
    int c = f.first;
    while (c < f.last && (c == f.sign || m_lcd.At(c) == kGlyphBlank || m_lcd.At(c) == kGlyphPoint))
        ++c;
    return c;
}

bool CPanelEmulator::SourceFieldAtCursor(int cursor, int* pFirst, int* pWidth, int* pPin) const {
    const std::vector<Field> fields = PageFields(m_pPanelBlock, SecondParamPage());
    const Field* f = FieldAt(fields, cursor);
    if (!f || f->pin <= 0)
        return false;
    if (f->form != Form::Signed5 && f->form != Form::Unsigned5 && f->form != Form::Unsigned6 && f->form != Form::Fixed)
        return false;
    // The value's cells after the sign cell; an operand takes the first four of them.
    *pFirst = f->sign >= 0 ? f->sign + 1 : f->first;
    *pWidth = f->last - *pFirst + 1;
    if (pPin)
        *pPin = f->pin;
    return true;
}

// The operand kind a PWM value's five cells from `first` show ("B005 ", " V01 ", " A01 ", "AT01 ", "AQ01 "), or
// the constant.
int CPanelEmulator::PwmFieldOperand(int first) const {
    const int a = m_lcd.At(first), b = m_lcd.At(first + 1);
    if (a == GlyphFromChar('B') && IsDigitGlyph(b))
        return kSourceBlock;
    if (a == kGlyphBlank && b == GlyphFromChar('V'))
        return kSourceV;
    if (a == kGlyphBlank && b == GlyphFromChar('A'))
        return kSourceA;
    if (a == GlyphFromChar('A') && b == GlyphFromChar('T'))
        return kSourceAT;
    if (a == GlyphFromChar('A') && b == GlyphFromChar('Q'))
        return kSourceAQ;
    return kSourceConstant;
}

// Select in a PWM step's width or period: its five cells cycle a constant, V, A, AT, AQ and the function blocks'
// outputs. The step keeps the operand itself (no pin feeds it), so OK stores what the cells show.
bool CPanelEmulator::CyclePwmFieldSource() {
    if (!m_pPanelBlock || m_pPanelBlock->m_nType != static_cast<int>(BlockType::Pwm))
        return false;
    const std::vector<Field> fields = PageFields(m_pPanelBlock, false);
    const Field* f = FieldAt(fields, m_nPanelCursor);
    if (!f || f->form != Form::Unsigned5)
        return false;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_nPanelCursor = CycleFieldSource(f->first, f->last - f->first + 1);
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    return true;
}

bool CPanelEmulator::HasMoreParamFields() const {
    return m_pPanelBlock && !PageFields(m_pPanelBlock, false).empty();
}

bool CPanelEmulator::BeginMoreParamEdit() {
    const std::vector<Field> fields = PageFields(m_pPanelBlock, SecondParamPage());
    if (fields.empty())
        return false;
    if (m_nPanelEditMode == 2) {
        // Select again on the MODBUS data field turns it between a data register and an address.
        const Field* f = FieldAt(fields, m_nPanelCursor);
        if (!f || f->form != Form::MuData)
            return false;
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        const bool dr = m_lcd.At(36) == GlyphFromChar('D') && m_lcd.At(37) == GlyphFromChar('R');
        m_lcd.PutText(36, dr ? "0001" : "DR01");
        if (!dr && m_nPanelCursor < 38)
            m_nPanelCursor = 39;
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return true;
    }
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const Field* f = FieldAt(fields, m_nPanelCursor);
    if (!f)
        f = &fields.front();
    CItemBase* p = m_pPanelBlock;
    if (f->form == Form::Choice) {
        int v = 0;
        switch (static_cast<BlockType>(p->m_nType)) {
            case BlockType::Hmi:
                v = static_cast<CHMI*>(p)->m_nParam + 1;
                break;
            case BlockType::Pwm:
                v = static_cast<CPWM*>(p)->m_nStage + 1;
                break;
            case BlockType::Timer:
                v = f->slot == 1 ? static_cast<CTimer*>(p)->m_nTimeBase1 : static_cast<CTimer*>(p)->m_nTimeBase2;
                break;
            case BlockType::DataLink: {
                const CLink* l = static_cast<CLink*>(p);
                const int values[5] = {l->m_nParam[0] + 1, l->m_nParam[4], l->m_nParam[1] + 1, l->m_nParam[2], l->m_nParam[3]};
                v = values[f->slot];
                break;
            }
            default:
                break;
        }
        m_nPanelFieldKind = v;
        m_nPanelCursor = f->first;
    } else {
        // A field that shows the operand feeding its pin: the cursor on the operand's last digit.
        int first = 0, width = 0;
        const bool numeric = f->form == Form::Signed5 || f->form == Form::Unsigned5 || f->form == Form::Unsigned6 ||
                             f->form == Form::Fixed;
        const bool pwm = p->m_nType == static_cast<int>(BlockType::Pwm);
        if (numeric && pwm && PwmFieldOperand(f->first) != kSourceConstant) {
            // A PWM value showing an operand (it feeds no pin): the cursor on the operand's last digit.
            m_nPanelCursor = f->first + 3;
        } else if (numeric && FieldShowsOperand(f->first, f->last)) {
            if (f->pin <= 0 || !SourceFieldAtCursor(f->first, &first, &width, nullptr))
                return false;
            const int x = OperandKindCell(f->first, f->last);
            m_nPanelCursor = x > 0 ? x + 2 : first + 3; // the operand's last digit
        } else if (m_nPanelCursor < f->first || m_nPanelCursor > f->last) {
            m_nPanelCursor = FirstEditCell(f);
        }
        BuildBlockNameLists();
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    m_nPanelEditMode = 2;
    return true;
}

void CPanelEmulator::StepMoreParamValue(int nStep) {
    const std::vector<Field> fields = PageFields(m_pPanelBlock, SecondParamPage());
    const Field* f = FieldAt(fields, m_nPanelCursor);
    if (!f)
        return;
    CItemBase* p = m_pPanelBlock;
    const int c = m_nPanelCursor;
    m_lcd.Put(c, m_nPanelCursorGlyph);
    auto ring = [](int v, int step, int lo, int hi) { return v + step > hi ? lo : v + step < lo ? hi : v + step; };
    auto hexAt = [&](int cell) { return std::max(0, HexValueFromGlyph(m_lcd.At(cell))); };
    switch (f->form) {
        case Form::Choice: {
            int& v = m_nPanelFieldKind;
            switch (static_cast<BlockType>(p->m_nType)) {
                case BlockType::Hmi:
                    v = v == 2 ? 1 : 2;
                    break;
                case BlockType::Pwm:
                    v = ring(v, nStep, 1, kPwmStages);
                    break;
                case BlockType::Timer:
                    v = ring(v, nStep, 0, 3); // the preset's digits stay, its point moves
                    break;
                case BlockType::DataLink: {
                    const CLink* l = static_cast<const CLink*>(p);
                    const PanelModes modes = m_host.GetPanelModes();
                    const int kind = l->m_nParam[1];
                    const int cap = kind >= 0 && kind < 6 ? modes.operandCaps[kind] : 0;
                    const int start = std::max(1, l->m_nParam[2]), count = std::max(1, l->m_nParam[4]);
                    switch (f->slot) {
                        case 0:
                            v = v == 2 ? 1 : 2;
                            break;
                        case 1: {
                            const int top = std::max(1, std::min(8, cap - start + 1));
                            v = ring(v, nStep, 1, top);
                            break;
                        }
                        case 2:
                            v = ring(v, nStep, 1, 6);
                            static_cast<CLink*>(p)->m_nParam[2] = 1; // another kind starts from its first operand
                            break;
                        case 3:
                            v = ring(v, nStep, 1, std::max(1, cap - count + 1));
                            break;
                        default:
                            v = nStep > 0 ? (v >= 57 ? 1 : v + 8) : (v <= 1 ? 57 : v - 8);
                            break;
                    }
                    break;
                }
                default:
                    break;
            }
            ShowBlockParamScreen(p, f->first, v);
            break;
        }
        case Form::Signed5:
        case Form::Unsigned5:
        case Form::Unsigned6:
        case Form::Fixed: {
            const int g = m_lcd.At(c);
            if (c == f->sign) {
                m_lcd.Put(c, g == kGlyphMinus ? kGlyphBlank : kGlyphMinus);
                break;
            }
            if (p->m_nType == static_cast<int>(BlockType::Pwm) && PwmFieldOperand(16 * (c / 16) + 5) != kSourceConstant) {
                // The width shows an operand: it steps the other way round (Up to the previous one).
                StepCursorOperand(nStep > 0 ? 0 : 1);
                return;
            }
            if (IsTypeIn(p->m_nType, {BlockType::Pid, BlockType::Mx, BlockType::Ar})) {
                // A value step over the sign (or a blank) and five digits, the point passed over and a shorter
                // field filled with leading zeros, within the field's range.
                std::array<int, 6> six = {f->sign >= 0 ? f->sign : -1, -2, -2, -2, -2, -2};
                std::vector<int> digitCells;
                for (int k = f->first; k <= f->last; ++k)
                    if (k != f->sign && m_lcd.At(k) != kGlyphPoint)
                        digitCells.push_back(k);
                bool digits = digitCells.size() <= 5;
                for (size_t k = 0; k < digitCells.size() && digits; ++k) {
                    digits = IsDigitGlyph(m_lcd.At(digitCells[k]));
                    six[6 - digitCells.size() + k] = digitCells[k];
                }
                if (!digits)
                    break;
                int lo = f->form == Form::Signed5 ? -32768 : 0, hi = f->form == Form::Signed5 ? 32767 : 65535;
                if (p->m_nType == static_cast<int>(BlockType::Ar))
                    RampValueRange(c, &lo, &hi);
                StepValueCells(six, c, nStep > 0, lo, hi);
                break;
            }
            if (!IsDigitGlyph(g))
                break;
            const int old = g;
            m_lcd.Put(c, kGlyphDigit0 + ring(g - kGlyphDigit0, nStep, 0, 9));
            if (p->m_nType == static_cast<int>(BlockType::Pwm)) {
                // A PWM value above 32767 is refused: the digit keeps its old value.
                int v = 0;
                for (int k = f->first; k <= f->last; ++k)
                    v = v * 10 + std::max(0, HexValueFromGlyph(m_lcd.At(k)));
                if (v > 32767)
                    m_lcd.Put(c, old);
            }
            break;
        }
        case Form::Option:
            m_lcd.Put(c, kGlyphDigit0 + ring(std::clamp(m_lcd.At(c) - kGlyphDigit0, 0, 3), nStep, 0, 3));
            break;
        case Form::Hex:
            if (p->m_nType == static_cast<int>(BlockType::Mu) && (c == 54 || c == 55)) {
                StepCursorOperand(nStep > 0 ? 1 : 0); // the second value's register, "DR" and two digits
                return;
            }
            // The MODBUS slave number's first digit is 0-7.
            m_lcd.Put(c, GlyphFromChar(HexChar(ring(hexAt(c), nStep, 0, p->m_nType == static_cast<int>(BlockType::Mu) && c == 20 ? 7 : 15))));
            break;
        case Form::MuData:
            if (m_lcd.At(36) == GlyphFromChar('D') && m_lcd.At(37) == GlyphFromChar('R')) {
                if (c >= 38) {
                    StepCursorOperand(nStep > 0 ? 1 : 0); // a data register: its number steps as an operand
                    return;
                }
            } else {
                m_lcd.Put(c, GlyphFromChar(HexChar(ring(hexAt(c), nStep, 0, 15))));
            }
            break;
        case Form::ShiftKind: {
            // Up: Q, N, M, Y; Down the reverse. The start goes back to 01 and the end follows.
            static const char up[4] = {'Q', 'N', 'M', 'Y'};
            const char now = CharFromGlyph(m_lcd.At(38));
            int i = 0;
            while (i < 4 && up[i] != now)
                ++i;
            const char next = up[ring(i == 4 ? 0 : i, nStep, 0, 3)];
            const int count = std::max(1, m_lcd.At(54) - kGlyphDigit0);
            m_lcd.Put(38, GlyphFromChar(next));
            m_lcd.PutText(39, "01");
            m_lcd.Put(42, GlyphFromChar(next));
            m_lcd.PutText(43, Format("%.2X", count));
            break;
        }
        case Form::ShiftStart:
        case Form::ShiftCount: {
            const char kind = CharFromGlyph(m_lcd.At(38));
            const int limit = kind == 'Q' ? 8 : kind == 'Y' ? 12 : 63;
            int start = 16 * hexAt(39) + hexAt(40);
            int count = std::max(1, m_lcd.At(54) - kGlyphDigit0);
            if (f->form == Form::ShiftStart) {
                // The start steps as an operand of its kind (the high digit by sixteen), and goes back to 01
                // when the range would pass the kind's last operand.
                StepCursorOperand(nStep > 0 ? 1 : 0);
                start = 16 * hexAt(39) + hexAt(40);
                if (start - 1 + count > limit) {
                    start = 1;
                    m_lcd.PutText(39, "01");
                }
            } else {
                const int top = std::max(1, std::min(8, limit + 1 - start));
                count = ring(count, nStep, 1, top);
                m_lcd.Put(54, kGlyphDigit0 + count);
            }
            m_lcd.PutText(43, Format("%.2X", start + count - 1));
            break;
        }
    }
    m_nPanelCursorGlyph = m_lcd.At(c);
}

void CPanelEmulator::MoveMoreParamCursor(int right) {
    const std::vector<Field> fields = PageFields(m_pPanelBlock, SecondParamPage());
    const Field* f = FieldAt(fields, m_nPanelCursor);
    if (!f || f->form == Form::Choice)
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const bool muDr = f->form == Form::MuData && m_lcd.At(37) == GlyphFromChar('R');
    auto editable = [&](int cell) {
        if (cell == f->sign)
            return true;
        if (muDr)
            return cell >= 38;
        if (f->form == Form::Hex || f->form == Form::MuData || f->form == Form::ShiftStart)
            return true;
        return IsDigitGlyph(m_lcd.At(cell));
    };
    int c = m_nPanelCursor;
    do {
        c += right ? 1 : -1;
    } while (c >= f->first && c <= f->last && !editable(c));
    if (c >= f->first && c <= f->last)
        m_nPanelCursor = c;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::CommitMoreParamField() {
    CItemBase* p = m_pPanelBlock;
    const std::vector<Field> fields = PageFields(p, SecondParamPage());
    const Field* f = FieldAt(fields, m_nPanelCursor);
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    // A timer without a second preset (every mode but 6) shows nothing on line 3: its cell 57 opens and steps
    // as the second unit, but nothing there is stored. Read as the second preset, the blank cells would give
    // the block a second time base the page never showed and a preset of nothing, and unlink pin 3, which in
    // modes 1, 2, 3 and 5 feeds the first preset.
    const bool noSecondPreset = f && p->m_nType == static_cast<int>(BlockType::Timer) && f->slot >= 2 &&
                                static_cast<const CTimer*>(p)->m_nMode != 6;
    if (!f || noSecondPreset) {
        // No field under the cursor (the ramp's cell 13), or none that holds a value: the field closes and the
        // page shows what is stored.
        m_nPanelEditMode = 0;
        RedrawParamPage();
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    auto hexAt = [&](int cell) { return std::max(0, HexValueFromGlyph(m_lcd.At(cell))); };
    // The digits of the field (the point passed over), negative when the sign cell shows the minus.
    int number = 0;
    for (int c = f->first; c <= f->last; ++c)
        if (c != f->sign && IsDigitGlyph(m_lcd.At(c)))
            number = number * 10 + (m_lcd.At(c) - kGlyphDigit0);
    if (f->sign >= 0 && m_lcd.At(f->sign) == kGlyphMinus)
        number = -number;
    // The relay keeps 16-bit values: a typed value beyond them is held at the limit.
    if (f->form == Form::Signed5)
        number = std::clamp(number, -32768, 32767);
    else if (f->form == Form::Unsigned5)
        number = std::clamp(number, 0, 32767);
    const int v = m_nPanelFieldKind;
    // A timer value in its time base: hundredths, tenths, seconds or minutes.
    auto timerValue = [](int digits, int base) { return digits * (base == 0 ? 0.01f : base == 1 ? 0.1f : 1.0f); };
    // The digits of a field's cells when they hold a number (not an operand's name).
    auto fieldDigits = [&](int first, int last, int* pValue) {
        int value = 0;
        for (int c = first; c <= last; ++c) {
            const int g = m_lcd.At(c);
            if (IsDigitGlyph(g))
                value = value * 10 + (g - kGlyphDigit0);
            else if (g != kGlyphPoint && g != kGlyphBlank)
                return false;
        }
        *pValue = value;
        return true;
    };
    bool unlink = f->pin > 0;
    const void* pValue = nullptr; // the member a constant that replaces a link goes into
    switch (static_cast<BlockType>(p->m_nType)) {
        case BlockType::Timer: {
            CTimer* t = static_cast<CTimer*>(p);
            const bool first = f->slot <= 1;
            int& base = first ? t->m_nTimeBase1 : t->m_nTimeBase2;
            float& preset = first ? t->m_fPreset1 : t->m_fPreset2;
            if (f->form == Form::Choice) {
                // The time base first; then the preset as its cells show it under that base.
                base = std::clamp(v, 0, 3);
                int digits = 0;
                if (fieldDigits(first ? 36 : 52, first ? 40 : 56, &digits)) {
                    preset = timerValue(digits, base);
                    ConstantReplacesLink(
                        p, first ? (t->m_nMode == 0 || t->m_nMode == 4 || t->m_nMode >= 6 ? 2 : 3) : 3,
                        &preset);
                }
            } else {
                // The preset in the base its cells show: a unit turned on cell 41 (57) and left with Left
                // keeps the base it shows, which is stored with the preset.
                base = ShownTimerBase(first ? 36 : 52, base);
                preset = timerValue(number, base);
                pValue = &preset;
            }
            break;
        }
        case BlockType::Counter: {
            CCounter* k = static_cast<CCounter*>(p);
            if (f->slot == 0) {
                k->m_fFixedTime = number * 0.01f;
                pValue = &k->m_fFixedTime;
            } else {
                int& value = f->slot == 1 ? k->m_nUpper : k->m_nLower;
                value = number;
                pValue = &value;
            }
            break;
        }
        case BlockType::Pid: {
            CPID* d = static_cast<CPID*>(p);
            int* members[7] = {&d->m_nSV, &d->m_nPV, &d->m_nTs,   &d->m_nKp,
                               &d->m_nTi, &d->m_nTd, &d->m_nParam};
            *members[f->slot] = number;
            pValue = members[f->slot];
            break;
        }
        case BlockType::Mx:
            static_cast<CMX*>(p)->m_nPreset[f->slot] = number;
            pValue = &static_cast<CMX*>(p)->m_nPreset[f->slot];
            break;
        case BlockType::Ar: {
            CAR* r = static_cast<CAR*>(p);
            if (f->slot == 5) {
                r->m_fRatio = number * (r->m_nMode == 2 ? 0.1f : 0.01f);
                pValue = &r->m_fRatio;
                break;
            }
            if (f->slot == 7) {
                r->m_nParam = number; // the option digit replaces no link
                break;
            }
            int& value = f->slot <= 3 ? r->m_nLevel[f->slot] : f->slot == 4 ? r->m_nRate : r->m_nOffset;
            value = number;
            pValue = &value;
            break;
        }
        case BlockType::Mu: {
            CMU* u = static_cast<CMU*>(p);
            if (f->slot == 0) {
                u->m_nSlaveId = 16 * hexAt(20) + hexAt(21);
            } else if (f->slot == 2) {
                u->m_nDr2 = 16 * hexAt(54) + hexAt(55);
            } else if (m_lcd.At(36) == GlyphFromChar('D') && m_lcd.At(37) == GlyphFromChar('R')) {
                u->m_nDataDr = 16 * hexAt(38) + hexAt(39);
                u->m_nDataConst = 0;
            } else {
                u->m_nDataDr = 0;
                u->m_nDataConst = 4096 * hexAt(36) + 256 * hexAt(37) + 16 * hexAt(38) + hexAt(39);
            }
            break;
        }
        case BlockType::Hmi:
            static_cast<CHMI*>(p)->m_nParam = v == 1 ? 0 : 1;
            break;
        case BlockType::Pwm: {
            CPWM* w = static_cast<CPWM*>(p);
            if (f->slot == 0) {
                w->m_nStage = std::clamp(v, 1, kPwmStages) - 1;
            } else {
                const int s = w->m_nMode == 1 ? w->m_nStage : 0;
                if (s < 0 || s >= kPwmStages)
                    break;
                // A constant, or the operand the cells show: a block's three decimal digits, else two hex digits.
                const int kind = PwmFieldOperand(f->first);
                int value = number;
                if (kind == kSourceBlock)
                    value = 100 * (m_lcd.At(f->first + 1) - kGlyphDigit0) + 10 * (m_lcd.At(f->first + 2) - kGlyphDigit0) +
                            (m_lcd.At(f->first + 3) - kGlyphDigit0);
                else if (kind != kSourceConstant)
                    value = 16 * hexAt(f->first + 2) + hexAt(f->first + 3);
                (f->slot == 1 ? w->m_nWidth : w->m_nPeriod)[s] = value;
                (f->slot == 1 ? w->m_nWidthSource : w->m_nPeriodSource)[s] = kind;
            }
            break;
        }
        case BlockType::Shift: {
            CShift* s = static_cast<CShift*>(p);
            const char kind = CharFromGlyph(m_lcd.At(38));
            s->m_nParam[0] = kind == 'Q' ? 0 : kind == 'Y' ? 1 : kind == 'M' ? 2 : 3;
            s->m_nParam[2] = std::max(1, 16 * hexAt(39) + hexAt(40));
            s->m_nParam[1] = std::max(1, m_lcd.At(54) - kGlyphDigit0);
            break;
        }
        case BlockType::DataLink: {
            CLink* l = static_cast<CLink*>(p);
            switch (f->slot) {
                case 0:
                    l->m_nParam[0] = v - 1;
                    break;
                case 1:
                    l->m_nParam[4] = v;
                    break;
                case 2:
                    if (l->m_nParam[1] != v - 1)
                        l->m_nParam[2] = 1; // another kind starts from its first operand
                    l->m_nParam[1] = v - 1;
                    break;
                case 3:
                    l->m_nParam[2] = v;
                    break;
                default:
                    l->m_nParam[3] = v;
                    break;
            }
            if (l->m_nParam[0] == 0) {
                const int station = m_host.GetPanelModes().nStationId % 8;
                l->m_nParam[5] = station;
                l->m_nParam[3] = 8 * station + 1;
            }
            break;
        }
        default:
            break;
    }
    if (unlink)
        ConstantReplacesLink(p, f->pin, pValue);
    m_bKeypadEdited = 1;
    m_host.SetPanelDocModified();
    m_nPanelEditMode = 0;
    RedrawParamPage();
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

} // namespace fbd
