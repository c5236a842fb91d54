// HMI text screens on the panel: which screen shows (the highest enabled one, or the one stepped to by hand),
// the screen's text with its fields filled from the program (timers, counters, data registers, analog inputs,
// bit operands), and the editing of a parameter field from the keys: Select chooses the field and opens its
// value, Up and Down step the digit under the cursor, Left and Right move it, OK writes the value into the
// block, Back drops it.
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/view/panel/PanelText.h"
#include "fbd/view/panel/PanelWords.h"

#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fbd {

using namespace panel;

namespace {

using paneltext::HexCharValue;

// The type of the block a bit operand field names: I, M, N, X or Z.
int HmiBitOperandType(unsigned char kind) {
    // Any kind other than I, M, N and X falls to the Z type, so an unexpected letter is looked up
    // as a Z block.
    switch (kind) {
        case 'I':
            return Code(BlockType::Input);
        case 'M':
            return Code(BlockType::Marker);
        case 'N':
            return Code(BlockType::NMarker);
        case 'X':
            return Code(BlockType::XInput);
        default:
            return Code(BlockType::Z);
    }
}

// Uppercase A to F map to a run of six glyphs from 312 (A gives 312, F gives 317); every other
// byte, digits and lowercase letters included, is shifted by 247, so '3' (51) gives 298.
int GlyphFromHexChar(unsigned char c) {
    if (c >= 'A' && c <= 'F')
        return 312 + (c - 'A');
    return c + 247;
}

// The cast is unchecked: callers pass only blocks that FindHmiBlock returned as HMI blocks.
// Callers read the screen as four rows of 16 bytes.
const unsigned char* ScreenOf(const CItemBase* pBlock) {
    return reinterpret_cast<const unsigned char*>(static_cast<const CHMI*>(pBlock)->m_screen);
}

// A null entry gives false, so the block-list loops need no null test of their own before this
// check.
bool IsType(const CItemBase* p, BlockType t) {
    return p && p->m_nType == static_cast<int>(t);
}

// A temperature input or analog output field names its block by the last character of the symbol (AT01, AQ02).
bool IsOperandNumbered(const CItemBase* p, BlockType t, int number) {
    // Only the final character is compared, as its code minus '0', so AT01 and AT11 both match
    // number 1.
    return IsType(p, t) && !p->m_strSymbol.IsEmpty() && p->m_strSymbol[p->m_strSymbol.GetLength() - 1] - '0' == number;
}

} // namespace

// Two notations. A symbol starting with 'B' reads its decimal digits after the B up to the first
// non-digit ("B012" gives 12, "B" alone gives 0). Any other symbol reads only its last two
// characters as hex ("H1F" gives 31, "M0A" gives 10).
int CPanelEmulator::ParseBlockNumber(const CString& strSymbol) {
    const std::string s(strSymbol.GetString());
    if (!s.empty() && s[0] == 'B') {
        int n = 0;
        for (size_t i = 1; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            n = n * 10 + (s[i] - '0');
        return n;
    }
    // A one-character symbol is read whole; a longer one drops everything before its last two
    // characters.
    const std::string tail = s.size() >= 2 ? s.substr(s.size() - 2) : s;
    int n = 0;
    for (char c : tail) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        // The first non-hex character ends the read, so "H5" gives 0 ('H' comes first) and "A5"
        // gives 165.
        if (d < 0)
            break;
        n = n * 16 + d;
    }
    return n;
}

// The symbol is H followed by at least two uppercase hex digits (5 gives "H05", 31 gives "H1F");
// the first HMI block with exactly that symbol wins, and null means no screen has that number.
CItemBase* CPanelEmulator::FindHmiBlock(int n) const {
    CString strSymbol;
    strSymbol.Format("H%.2X", n);
    for (CItemBase* pBlock : m_prog.m_blockList.m_blocks)
        if (IsType(pBlock, BlockType::Hmi) && pBlock->m_strSymbol == strSymbol)
            return pBlock;
    return nullptr;
}

// Counts the enabled HMI blocks (nonzero m_nValue) into m_nHmiCount on every call. In automatic
// mode the highest-numbered enabled screen is chosen. In manual mode a screen takes over only on
// the pass where it has just been enabled (previous value zero) and its number is above the
// current one. A screen that has just been disabled ends manual mode.
void CPanelEmulator::PickActiveHmiScreen() {
    m_nHmiCount = 0;
    int best = 0;
    for (const CItemBase* pBlock : m_prog.m_blockList.m_blocks) {
        if (!IsType(pBlock, BlockType::Hmi))
            continue;
        if (pBlock->m_nValue) {
            ++m_nHmiCount;
            const int d = ParseBlockNumber(pBlock->m_strSymbol);
            if (!m_bHmiManual) {
                if (d > best)
                    best = d;
            } else if (!pBlock->m_nPrevValue && d > m_nCurHmi) {
                m_nCurHmi = d;
            }
        } else if (pBlock->m_nPrevValue) {
            m_bHmiManual = 0;
        }
    }
    // With no enabled screen, the current number and the editing flag are left as they were.
    // Moving to a different number clears m_bHmiEditing, while staying on the same number keeps an
    // edit open.
    if (m_nHmiCount > 0 && !m_bHmiManual) {
        if (best != m_nCurHmi)
            m_bHmiEditing = 0;
        m_nCurHmi = best;
    }
}

// Starting at a, tries up to 32 numbers, upward when direction is 1 and downward otherwise. It
// stops at the first HMI screen with a zero m_nParam, which in manual mode must also be enabled,
// then clears the LCD, makes that screen current and draws it. If no try succeeds, m_bHmiShown is
// cleared.
void CPanelEmulator::StepHmiScreen(int a, int direction) {
    int n = a;
    for (int attempt = 0; attempt < 32; ++attempt) {
        // Above 31 the panel shows a status page instead, but only while it is live and some
        // screen is enabled. Otherwise an upward search restarts from a - 1.
        if (n > 31) {
            if (m_bPanelLive && m_nHmiCount > 0) {
                // Screens 32-40 are the status pages 8 down to 0.
                const int saved = m_nPanelPage;
                // n = 32 gives page 8 and n = 40 gives page 0, following 40 - n.
                m_nPanelPage = 40 - n;
                m_nCurHmi = n;
                const int count = m_nHmiCount;
                m_nHmiCount = 0; // the status writer would show screen 1 instead
                // m_nPanelPage is set only for this call and put back afterwards, so the panel's
                // own page survives showing a status screen.
                ShowStatusScreen();
                m_nHmiCount = count;
                m_nPanelPage = saved;
                return;
            }
            if (direction == 1)
                n = a - 1;
        } else if (n < 1 && direction == 0) {
            n = a + 1;
        }
        for (const CItemBase* pBlock : m_prog.m_blockList.m_blocks) {
            if (!IsType(pBlock, BlockType::Hmi) || ParseBlockNumber(pBlock->m_strSymbol) != n)
                continue;
            // A screen with a nonzero m_nParam is never stepped to; in manual mode a disabled
            // screen is passed over as well.
            if (static_cast<const CHMI*>(pBlock)->m_nParam != 0 || (m_bHmiManual && !pBlock->m_nValue))
                continue;
            m_lcd.Clear(64);
            m_nCurHmi = n;
            ShowHmiScreen(n);
            return;
        }
        n = direction == 1 ? n + 1 : n - 1;
    }
    m_bHmiShown = 0;
}

// Turns x into an integer m scaled by block type and mode, then writes digit glyphs into out.
// Timer mode 0 keeps hundredths (1.5 gives 150), mode 1 tenths (15), and other modes whole units.
// The +0.1f lifts a float sitting just under an integer, so 0.29f * 100 gives 29, not 28.
void CPanelEmulator::FormatBlockValueGlyphs(int type, int mode, int live, int out[6], float x) const {
    int m = 0;
    switch (type) {
        case Code(BlockType::Timer):
            m = mode == 0 ? static_cast<int>(x * 100.0f + 0.1f) : mode == 1 ? static_cast<int>(x * 10.0f + 0.1f)
                                                                            : static_cast<int>(x);
            break;
        case Code(BlockType::Comparator):
            m = static_cast<int>(x * 100.0f + 0.1f);
            break;
        case Code(BlockType::Counter):
            m = mode == 8 && live == 0 ? static_cast<int>(x * 100.0f + 0.1f) : static_cast<int>(x);
            break;
        case Code(BlockType::TempInput):
        case Code(BlockType::AnalogOutput):
            m = static_cast<int>(x);
            break;
        case Code(BlockType::DataRegister):
            // A register rounds away from zero by 0.1, so -2.9999 gives -3 and 2.9999 gives 3.
            m = x >= 0 ? static_cast<int>(x + 0.1f) : static_cast<int>(x - 0.1f);
            break;
        default:
            break;
    }
    // A counter outside mode 8 fills six cells, with the hundred-thousands digit taken mod 10: m =
    // 42 gives 000042, and m = 1234567 gives 234567.
    if (IsType(type, BlockType::Counter) && mode != 8) {
        out[0] = kGlyphDigit0 + (m / 100000) % 10;
        int r = m % 100000;
        for (int i = 5; i >= 1; --i, r /= 10)
            out[i] = kGlyphDigit0 + r % 10;
    } else if (IsTypeIn(type, {BlockType::TempInput, BlockType::DataRegister})) {
        out[0] = m < 0 ? GlyphFromChar('-') : kGlyphBlank;
        if (m < 0)
            m = -m;
        for (int i = 5; i >= 1; --i, m /= 10)
            out[i] = kGlyphDigit0 + m % 10;
    } else {
        for (int i = 3; i >= 0; --i, m /= 10)
            out[i] = kGlyphDigit0 + m % 10;
    }
    const PanelModes modes = m_host.GetPanelModes();
    // A live field on an offline picture, or with neither simulation nor monitoring running, shows
    // six placeholders instead of digits.
    if (live == 1 && (m_bHmiPicture || (!modes.bSimulation && !modes.bMonitoring)))
        for (int i = 0; i < 6; ++i)
            out[i] = kGlyphPlaceholder;
}

void CPanelEmulator::PutUnitWord(int cell, int timeBase) {
    // Time base 3 shows "Min" and every other base shows "Sec".
    PutWord(cell, timeBase == 3 ? "Min" : "Sec");
}

// The glyphs of a block's live state as the on or off word (on: two glyphs and a blank; off: three).
void CPanelEmulator::PutOnOffWord(int cell, bool bOn) {
    PutWord(cell, bOn ? "ON " : "OFF");
}

// Rebuilds the editable-cell marks on each call, so only fields drawn now can be selected. Outside
// a value edit the LCD and the typed digits are cleared first. During an edit they are kept, so
// the digits being typed survive and the line fields leave the edited row alone.
void CPanelEmulator::ShowHmiScreen(int n) {
    for (int& e : m_hmiEditable)
        e = 0;
    if (!m_bHmiValueEdit) {
        m_lcd.Clear(64);
        for (int i = 0; i < 64; ++i)
            m_editDigits[i] = 0;
    }
    const CItemBase* pHmi = FindHmiBlock(n);
    // With no HMI block of that number nothing is drawn; the glyph under the cursor is still
    // re-read from the LCD.
    if (!pHmi) {
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    const unsigned char* screen = ScreenOf(pHmi);
    const bool live = m_bPanelLive != 0;
    for (int row = 0; row < 4; ++row) {
        const unsigned char* r = screen + row * 16;
        const int base = row * 16;
        // A row starting with 0xF0 (parameter) or 0xF1 (current value) is one line field that
        // takes the whole row.
        if (r[0] == 0xF0 || r[0] == 0xF1) {
            ShowHmiLineField(row, r);
            continue;
        }
        if (r[0] == 0xF3) {
            // A message row, on whichever row it stands: the message fills line 0 (the word while the program
            // runs, with the lines below cleared; else the first row's bytes as they are); the rows after it
            // are still written.
            if (live) {
                PutWord(0, "ALARM");
                for (int i = 16; i < 64; ++i)
                    m_lcd.Put(i, kGlyphBlank);
            } else {
                // Offline the message writes the record's first-row bytes 1 to 15 into cells 1 to
                // 15, whichever row held the mark; cell 0 keeps its glyph.
                for (int c = 1; c < 16; ++c)
                    m_lcd.Put(c, screen[c] + 247);
            }
            continue;
        }
        // A text line is written also while a value is edited: the marker field being switched is the only one
        // it keeps (its cells are not written then), the line's other fields follow the program.
        for (int c = 0; c < 16; ++c) {
            const unsigned char b = r[c];
            const int cell = base + c;
            // A two-byte code writes a prefix glyph and then a glyph from the following byte (the
            // 0xFE form shifted down by 5), consuming both bytes. In column 15 there is no second
            // byte, so the byte goes through the glyph map instead.
            if ((b == 0xFF || b == 0xFE) && c + 1 < 16) {
                m_lcd.Put(cell, b == 0xFF ? kGlyphWord16 : kGlyphUser16);
                m_lcd.Put(cell + 1, b == 0xFF ? r[c + 1] : r[c + 1] - 5);
                ++c;
                continue;
            }
            if (b == 0xF2) {
                // The field's width counts record bytes; the loop adds one more, so a 5-byte timer
                // field resumes at c + 5. A width of 0 writes nothing for the 0xF2 byte itself.
                const int width = ShowHmiInlineField(row, c, r);
                if (width > 0)
                    c += width - 1;
                continue;
            }
            // Every plain byte is drawn through m_glyphMap, one cell per byte.
            m_lcd.Put(cell, m_glyphMap[b]);
        }
    }
    // The glyph under the cursor is re-read, so what is put back when the cursor leaves the cell
    // matches the new drawing.
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

// Takes a snapshot of everything a redraw or an edit changes: the 64 cells, the editable marks,
// the typed digits, the ten clock-switch edit values, the cursor glyph, and the value-edit and
// live flags. The cursor position itself is not part of it.
CPanelEmulator::HmiScreenState CPanelEmulator::SaveHmiScreenState() const {
    HmiScreenState state;
    std::copy_n(m_lcd.Data(), 64, state.cells.begin());
    std::copy(std::begin(m_hmiEditable), std::end(m_hmiEditable), state.editable.begin());
    std::copy(std::begin(m_editDigits), std::end(m_editDigits), state.digits.begin());
    state.clockValues = {m_nEditWeekday,  m_nEditHour,  m_nEditMinute,  m_nEditMonth,  m_nEditDay,
                         m_nEditWeekday2, m_nEditHour2, m_nEditMinute2, m_nEditMonth2, m_nEditDay2};
    state.nCursorGlyph = m_nPanelCursorGlyph;
    state.bValueEdit = m_bHmiValueEdit;
    state.bLive = m_bPanelLive;
    return state;
}

void CPanelEmulator::RestoreHmiScreenState(const HmiScreenState& state) {
    // Writes back exactly the set that SaveHmiScreenState took, in the same order for the clock
    // values.
    std::copy(state.cells.begin(), state.cells.end(), m_lcd.Data());
    std::copy(state.editable.begin(), state.editable.end(), m_hmiEditable);
    std::copy(state.digits.begin(), state.digits.end(), m_editDigits);
    const std::array<int, 10>& v = state.clockValues;
    m_nEditWeekday = v[0], m_nEditHour = v[1], m_nEditMinute = v[2], m_nEditMonth = v[3], m_nEditDay = v[4];
    m_nEditWeekday2 = v[5], m_nEditHour2 = v[6], m_nEditMinute2 = v[7], m_nEditMonth2 = v[8],
    m_nEditDay2 = v[9];
    m_nPanelCursorGlyph = state.nCursorGlyph;
    m_bHmiValueEdit = state.bValueEdit;
    m_bPanelLive = state.bLive;
}

// Draws screen n as an offline picture into glyphs without disturbing the visible panel. It saves
// the state, turns live and value edit off, raises m_bHmiPicture (which FormatBlockValueGlyphs
// reads) for the drawing only, copies the LCD out, then restores everything.
void CPanelEmulator::DrawHmiPicture(int n, int glyphs[64]) {
    const HmiScreenState kept = SaveHmiScreenState();
    m_bPanelLive = 0;
    m_bHmiValueEdit = 0;
    m_bHmiPicture = 1;
    ShowHmiScreen(n);
    m_bHmiPicture = 0;
    std::copy_n(m_lcd.Data(), 64, glyphs);
    RestoreHmiScreenState(kept);
}

// An inline field is 0xF2, a kind letter and two hex characters ("1A" names number 26). The return
// value is the number of record bytes the field spans, and it depends on the kind, not on whether
// a matching block exists.
int CPanelEmulator::ShowHmiInlineField(int row, int c, const unsigned char* r) {
    // The mark, the kind and both number characters must all lie within the row.
    if (c + 3 >= 16)
        return 0; // a field cut by the end of its row: passed over
    const unsigned char kind = r[c + 1], d1 = r[c + 2], d2 = r[c + 3];
    const int number = HexCharValue(d1) * 16 + HexCharValue(d2);
    const int cell = row * 16 + c;
    const bool live = m_bPanelLive != 0;
    int out[6] = {kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank};
    // Writes glyphs one after another and drops the rest once the row's last column is passed.
    auto put = [&](std::initializer_list<int> glyphs) {
        int k = 0;
        for (int g : glyphs)
            if (c + k < 16)
                m_lcd.Put(cell + k++, g); // a field is cut at the end of its row
    };
    switch (kind) {
        case 'T': {
            for (const CItemBase* p : m_prog.m_blockList.m_blocks) {
                if (!IsType(p, BlockType::Timer))
                    continue;
                const CTimer* t = static_cast<const CTimer*>(p);
                const bool first = t->m_nTimerNo == number;
                // A mode 6 timer also answers to its second number, and then its second time base
                // and value are shown.
                const bool second = !first && t->m_nMode == 6 && t->m_nTimerNo2 == number;
                if (!first && !second)
                    continue;
                // A matching mode 7 timer ends the search without writing anything.
                if (t->m_nMode == 7)
                    break;
                if (live) {
                    const int base = first ? t->m_nTimeBase1 : t->m_nTimeBase2;
                    FormatBlockValueGlyphs(20, base, 0, out, first ? t->m_fCurValue1 : t->m_fCurValue2);
                    // Base 0 shows dd.dd (12.34 s gives 1234 and then "12.34"), base 1 ddd.d, and
                    // other bases four digits and a blank.
                    if (base == 0)
                        put({out[0], out[1], kGlyphPoint, out[2], out[3]});
                    else if (base == 1)
                        put({out[0], out[1], out[2], kGlyphPoint, out[3]});
                    else
                        put({out[0], out[1], out[2], out[3], kGlyphBlank});
                } else {
                    // Offline the field shows its own name between placeholders, for example
                    // _T1A_.
                    put({kGlyphPlaceholder, GlyphFromChar('T'), GlyphFromChar(static_cast<char>(d1)),
                         GlyphFromChar(static_cast<char>(d2)), kGlyphPlaceholder});
                }
                break;
            }
            // A timer field always spans 5 bytes, whether or not a timer matched.
            return 5;
        }
        case 'D': {
            for (const CItemBase* p : m_prog.m_blockList.m_blocks) {
                if (!IsType(p, BlockType::DataRegister) || static_cast<const CDR*>(p)->m_nDrNo != number)
                    continue;
                if (live) {
                    // Register fields show a sign cell and five digits, six cells in all.
                    FormatBlockValueGlyphs(39, 1, 1, out, static_cast<float>(static_cast<const CDR*>(p)->m_nCurValue));
                    put({out[0], out[1], out[2], out[3], out[4], out[5]});
                } else {
                    put({kGlyphPlaceholder, GlyphFromChar('D'), GlyphFromChar('R'),
                         GlyphFromChar(static_cast<char>(d1)), GlyphFromChar(static_cast<char>(d2)),
                         kGlyphPlaceholder});
                }
                break;
            }
            return 6;
        }
        case 'C': {
            for (const CItemBase* p : m_prog.m_blockList.m_blocks) {
                if (!IsType(p, BlockType::Counter) || static_cast<const CCounter*>(p)->m_nCounterNo != number)
                    continue;
                const CCounter* k = static_cast<const CCounter*>(p);
                // A mode 7 counter shows its state as ON or OFF in four cells; a mode 8 counter
                // writes nothing but still spans six.
                if (k->m_nMode == 7) {
                    if (live)
                        PutOnOffWord(cell, p->m_nValue != 0);
                    else
                        put({kGlyphPlaceholder, GlyphFromChar('C'), GlyphFromChar(static_cast<char>(d1)),
                             GlyphFromChar(static_cast<char>(d2))});
                    return 4;
                }
                if (k->m_nMode == 8)
                    return 6;
                if (live) {
                    FormatBlockValueGlyphs(21, 1, 1, out, static_cast<float>(k->m_nCurValue));
                    put({out[0], out[1], out[2], out[3], out[4], out[5]});
                } else {
                    put({kGlyphPlaceholder, GlyphFromChar('C'), GlyphFromChar(static_cast<char>(d1)),
                         GlyphFromChar(static_cast<char>(d2)), kGlyphPlaceholder, kGlyphPlaceholder});
                }
                return 6;
            }
            // No matching counter still consumes six bytes.
            return 6;
        }
        case 'W':
        case 'O': {
            // The temperature input (sign, four digits, the point and the tenths of a degree) or the analog
            // output (dd.dd in hundredths, four times the value for a current output; the sixth cell is not
            // written), named by the last character of its symbol.
            const bool temperature = kind == 'W';
            // The temperature field spans one more cell than the analog output field, for its
            // point.
            const int width = temperature ? 7 : 6;
            const CItemBase* p = nullptr;
            // The first block with the matching number is kept; later ones are ignored.
            for (const CItemBase* b : m_prog.m_blockList.m_blocks)
                if (p == nullptr && IsOperandNumbered(b, temperature ? BlockType::TempInput : BlockType::AnalogOutput, number))
                    p = b;
            if (p == nullptr)
                return width;
            if (!live) {
                put({kGlyphPlaceholder, GlyphFromChar('A'), GlyphFromChar(temperature ? 'T' : 'Q'),
                     GlyphFromChar(static_cast<char>(d1)), GlyphFromChar(static_cast<char>(d2)), kGlyphPlaceholder});
                if (temperature && c + 6 < 16)
                    m_lcd.Put(cell + 6, kGlyphPlaceholder);
            } else if (temperature) {
                // The reading is indexed by the field number; a number outside the table shows 0.
                // For example, 235 tenths fills out with " 00235", and the drawing becomes "
                // 0023.5".
                const int tenths = number >= 0 && number < kValueTableSize ? m_prog.m_nTempValues[number] : 0;
                FormatBlockValueGlyphs(37, 1, 1, out, static_cast<float>(tenths));
                put({out[0], out[1], out[2], out[3], out[4], kGlyphPoint, out[5]});
            } else {
                // Only outputs 1 to 4 can be current outputs; their value is multiplied by 4, so
                // 500 shows as 20.00.
                const bool current = number >= 1 && number <= 4 && IsCurrentOutput(number - 1);
                const int v = static_cast<const CAQ*>(p)->m_nCurValue * (current ? 4 : 1);
                FormatBlockValueGlyphs(38, 1, 1, out, static_cast<float>(v));
                put({out[0], out[1], kGlyphPoint, out[2], out[3]});
            }
            return width;
        }
        case 'A': {
            // The channel is the record's digit: a damaged record's channel outside 1-8 is no field.
            const int channel = d2 - '0';
            if (channel < 1 || channel > 8)
                return 5;
            if (live) {
                int glyphs[4];
                HmiAnalogGlyphs(channel, glyphs);
                put({glyphs[0], glyphs[1], glyphs[2], glyphs[3]});
            } else {
                // Offline the two characters are shifted by the same 247 as GlyphFromHexChar uses
                // for non-letters.
                put({kGlyphPlaceholder, GlyphFromChar('A'), d1 + 247, d2 + 247, kGlyphPlaceholder});
            }
            return 5;
        }
        case 'I':
        case 'M':
        case 'N':
        case 'X':
        case 'Z': {
            CString strName;
            strName.Format("%c%c%c", kind, d1, d2);
            // Written only when a block of the operand's own type carries the name.
            if (!m_prog.m_blockList.BlockExists(strName, HmiBitOperandType(kind)))
                return 4;
            const CItemBase* pBit = nullptr;
            for (const CItemBase* p : m_prog.m_blockList.m_blocks)
                if (p && p->m_strSymbol == strName)
                    pBit = p;
            if (live) {
                // During a value edit, live M and N fields are not redrawn, so the state the user
                // is switching stays on screen.
                if ((kind == 'M' || kind == 'N') && m_bHmiValueEdit)
                    return 4;
                PutOnOffWord(cell, pBit->m_nValue != 0);
                // Only M and N fields become editable, marked at the field's first cell, where
                // HmiMarkerAtCursor expects the cursor.
                if (kind == 'M' || kind == 'N')
                    m_hmiEditable[cell] = 1;
            } else {
                // Offline the field shows a placeholder, the kind letter and the two characters as
                // glyphs.
                put({kGlyphPlaceholder, GlyphFromChar(static_cast<char>(kind)), GlyphFromHexChar(d1),
                     GlyphFromHexChar(d2)});
            }
            return 4;
        }
        default:
            // An unknown kind consumes only the 0xF2 byte; the bytes after it are drawn as text.
            return 1; // an unknown field: its mark alone is passed over
    }
}

// v is gain[channel-1] times the value at index channel, plus offset[channel-1]. The point moves
// with the magnitude, and adding 5 rounds the last digit shown: 3.456 gives "3.46", 12.34 gives
// "12.3", 123.4 gives "0123", and 1234.6 gives "1235".
void CPanelEmulator::HmiAnalogGlyphs(int channel, int out[4]) const {
    for (int i = 0; i < 4; ++i)
        out[i] = kGlyphDigit0;
    const float v = static_cast<float>(m_prog.m_analogGain[channel - 1]) * m_prog.m_analogValues[channel] +
                    static_cast<float>(m_prog.m_analogOffset[channel - 1]);
    auto digit = [](int d) { return kGlyphDigit0 + d % 10; };
    if (v >= 0 && v < 10) {
        const int f = static_cast<int>(v * 1000 + 5);
        out[0] = digit(f / 1000), out[1] = kGlyphPoint, out[2] = digit(f % 1000 / 100), out[3] = digit(f % 100 / 10);
    } else if (v >= 10 && v < 100) {
        const int f = static_cast<int>(v * 100 + 5);
        out[0] = digit(f / 1000), out[1] = digit(f % 1000 / 100), out[2] = kGlyphPoint, out[3] = digit(f % 100 / 10);
    } else if (v >= 100 && v < 1000) {
        const int f = static_cast<int>(v * 10 + 5);
        out[0] = kGlyphDigit0, out[1] = digit(f / 1000), out[2] = digit(f % 1000 / 100), out[3] = digit(f % 100 / 10);
    } else if (v >= 1000) {
        // Values above 9999.9 show 9999.
        const int f = static_cast<int>((v > 9999.9f ? 9999.0f : v) + 0.5f);
        out[0] = digit(f / 1000), out[1] = digit(f / 100), out[2] = digit(f / 10), out[3] = digit(f);
    } else if (v > -10) {
        const int f = std::abs(static_cast<int>(v * 100)) + 5;
        out[0] = kGlyphMinus, out[1] = digit(f / 100), out[2] = kGlyphPoint, out[3] = digit(f % 100 / 10);
    } else if (v > -100) {
        const int f = std::abs(static_cast<int>(v * 10)) + 5;
        out[0] = kGlyphMinus, out[1] = kGlyphDigit0, out[2] = digit(f / 100), out[3] = digit(f % 100 / 10);
    } else {
        out[0] = kGlyphMinus, out[1] = out[2] = out[3] = kGlyphDigit0;
    }
}

// A line record is byte 0 (0xF0 for a parameter, 0xF1 for the current value, giving F = 1), the
// kind at byte 1, a hex number at bytes 2 and 3, and a hex selector s at byte 5. label writes the
// letter in column 1, the number in columns 2 and 3, and a separator at nCol.
void CPanelEmulator::ShowHmiLineField(int row, const unsigned char* r) {
    const unsigned char kind = r[1];
    const int F = r[0] == 0xF1 ? 1 : 0;
    const int base = row * 16;
    const bool live = m_bPanelLive != 0;
    const int number = HexCharValue(r[2]) * 16 + HexCharValue(r[3]);
    const int s = HexCharValue(r[5]);
    int out[6] = {kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank, kGlyphBlank};
    auto label = [&](char letter, int nCol) {
        m_lcd.Put(base + 1, GlyphFromChar(letter));
        m_lcd.Put(base + 2, GlyphFromChar(HexDigitChar(number / 16)));
        m_lcd.Put(base + 3, GlyphFromChar(HexDigitChar(number % 16)));
        m_lcd.Put(base + nCol, kGlyphLabelSep);
    };
    if (kind == 'I' || kind == 'M' || kind == 'N' || kind == 'X' || kind == 'Z') {
        CString strName;
        strName.Format("%c%c%c", kind, r[2], r[3]);
        if (!m_prog.m_blockList.BlockExists(strName, HmiBitOperandType(kind)))
            return;
        const CItemBase* pBit = nullptr;
        for (const CItemBase* p : m_prog.m_blockList.m_blocks)
            if (p && p->m_strSymbol == strName)
                pBit = p;
        label(static_cast<char>(kind), 4);
        // During any value edit a bit line redraws only its label, so its ON or OFF cells keep
        // what is on screen.
        if (m_bHmiValueEdit)
            return;
        if (live) {
            // The state word starts at column 5, and that cell is the one marked editable for M
            // and N.
            PutOnOffWord(base + 5, pBit->m_nValue != 0);
            if (kind == 'M' || kind == 'N')
                m_hmiEditable[base + 5] = 1;
        } else {
            // Offline the state shows three placeholders in columns 5 to 7.
            for (int i = 5; i <= 7; ++i)
                m_lcd.Put(base + i, kGlyphPlaceholder);
        }
        return;
    }
    if (kind == 'A') {
        // An analog input's raw volts (before its gain and offset) with two decimals, on every screen.
        label('A', 4);
        // The volts index the table by the line's number, and only the upper bound is checked. For
        // example, 4.56 V shows as "04.56V" in columns 5 to 10.
        const float volts = number < kValueTableSize ? m_prog.m_analogValues[number] : 0.0f;
        FormatBlockValueGlyphs(23, number, 1, out, volts);
        m_lcd.Put(base + 5, out[0]), m_lcd.Put(base + 6, out[1]), m_lcd.Put(base + 7, kGlyphPoint);
        m_lcd.Put(base + 8, out[2]), m_lcd.Put(base + 9, out[3]);
        m_lcd.Put(base + 10, GlyphFromChar('V'));
        return;
    }
    if (m_bHmiValueEdit && m_nPanelCursor / 16 == row)
        return; // the line being edited keeps its digits
    switch (kind) {
        case 'T':
            for (const CItemBase* p : m_prog.m_blockList.m_blocks) {
                if (!IsType(p, BlockType::Timer))
                    continue;
                const CTimer* t = static_cast<const CTimer*>(p);
                const bool first = t->m_nTimerNo == number;
                if (!first && !(t->m_nMode == 6 && t->m_nTimerNo2 == number))
                    continue;
                // The first timer of modes 0, 4 and 6 and above takes its preset on pin 2, other
                // modes on pin 3; a second timer always uses pin 3.
                const int pin = first ? ((t->m_nMode == 0 || t->m_nMode == 4 || t->m_nMode >= 6) ? 2 : 3) : 3;
                const int timeBase = first ? t->m_nTimeBase1 : t->m_nTimeBase2;
                const CString strSource = m_prog.InputSourceName(p, pin);
                // InputSourceName gives a single space when no operand feeds the pin.
                const bool sourced = strSource != " ";
                label('T', 4);
                // An offline parameter with a source shows the source's name, right-aligned to end
                // at column 8.
                if (!F && !live && sourced) {
                    const std::string name(strSource.GetString());
                    m_lcd.PutText(base + 9 - static_cast<int>(name.size()), name);
                } else {
                    // A current-value line (F) shows the running value; a parameter line shows the
                    // preset.
                    const float v = F ? (first ? t->m_fCurValue1 : t->m_fCurValue2) : (first ? t->m_fPreset1 : t->m_fPreset2);
                    FormatBlockValueGlyphs(20, timeBase, F, out, v);
                    if (timeBase == 0) {
                        m_lcd.Put(base + 5, out[0]), m_lcd.Put(base + 6, out[1]), m_lcd.Put(base + 7, kGlyphPoint);
                        m_lcd.Put(base + 8, out[2]), m_lcd.Put(base + 9, out[3]);
                    } else if (timeBase == 1) {
                        m_lcd.Put(base + 5, out[0]), m_lcd.Put(base + 6, out[1]), m_lcd.Put(base + 7, out[2]);
                        m_lcd.Put(base + 8, kGlyphPoint), m_lcd.Put(base + 9, out[3]);
                    } else {
                        for (int i = 0; i < 4; ++i)
                            m_lcd.Put(base + 5 + i, out[i]);
                    }
                }
                PutUnitWord(base + 10, timeBase);
                // Only parameter lines become editable: column 5 when unsourced, column 6 for a
                // sourced first timer, and column 8 for a sourced second timer.
                if (!F)
                    m_hmiEditable[base + (sourced ? (first ? 6 : 8) : 5)] = 1;
                break;
            }
            break;
        case 'C':
            for (const CItemBase* p : m_prog.m_blockList.m_blocks) {
                if (!IsType(p, BlockType::Counter) || static_cast<const CCounter*>(p)->m_nCounterNo != number)
                    continue;
                const CCounter* k = static_cast<const CCounter*>(p);
                if (k->m_nMode == 7) {
                    ShowHmiCounterTwoValueLine(row, r, p); // its time and two values
                    break;
                }
                label('C', 4);
                const CString strSource = m_prog.InputSourceName(p, 4);
                const bool sourced = strSource != " ";
                if (!F && !live && sourced) {
                    const std::string name(strSource.GetString());
                    m_lcd.PutText(base + 9 - static_cast<int>(name.size()), name);
                } else {
                    // The six digits fill columns 5 to 10, and the selector s is passed as the
                    // counter mode.
                    FormatBlockValueGlyphs(21, s, F, out, static_cast<float>(F ? k->m_nCurValue : k->m_nPreset));
                    for (int i = 0; i < 6; ++i)
                        m_lcd.Put(base + 5 + i, out[i]);
                }
                if (!F)
                    m_hmiEditable[base + (sourced ? 7 : 5)] = 1;
                break;
            }
            break;
        case 'D':
            for (const CItemBase* p : m_prog.m_blockList.m_blocks) {
                if (!IsType(p, BlockType::DataRegister) || static_cast<const CDR*>(p)->m_nDrNo != number)
                    continue;
                const CDR* d = static_cast<const CDR*>(p);
                // A register label takes five columns (DR and two digits) plus the separator at
                // column 5, so its value starts at column 6.
                m_lcd.Put(base + 1, GlyphFromChar('D'));
                m_lcd.Put(base + 2, GlyphFromChar('R'));
                m_lcd.Put(base + 3, GlyphFromChar(HexDigitChar(number / 16)));
                m_lcd.Put(base + 4, GlyphFromChar(HexDigitChar(number % 16)));
                m_lcd.Put(base + 5, kGlyphLabelSep);
                const CString strSource = m_prog.InputSourceName(p, 2);
                const bool sourced = strSource != " ";
                if (!F && !live && sourced) {
                    m_lcd.PutText(base + 6, std::string(strSource.GetString()));
                } else {
                    FormatBlockValueGlyphs(39, s, F, out, static_cast<float>(F ? d->m_nCurValue : d->m_nPreset));
                    for (int i = 0; i < 6; ++i)
                        m_lcd.Put(base + 6 + i, out[i]);
                }
                if (!F)
                    m_hmiEditable[base + (sourced ? 10 : (m_prog.m_bSignedValues ? 6 : 7))] = 1;
                break;
            }
            break;
        case 'W': {
            // The temperature input whose symbol ends in the number: its live value in tenths of a degree.
            for (const CItemBase* p : m_prog.m_blockList.m_blocks) {
                if (!IsOperandNumbered(p, BlockType::TempInput, number))
                    continue;
                m_lcd.PutText(base + 1, "AT");
                m_lcd.Put(base + 3, GlyphFromChar(HexDigitChar(number / 16)));
                m_lcd.Put(base + 4, GlyphFromChar(HexDigitChar(number % 16)));
                m_lcd.Put(base + 5, kGlyphLabelSep);
                const int tenths = number >= 0 && number < kValueTableSize ? m_prog.m_nTempValues[number] : 0;
                // The whole reading fills columns 6 to 12 with the point at 11, followed by the
                // degree sign and C; F changes only how the formatter treats the value.
                FormatBlockValueGlyphs(37, s, F, out, static_cast<float>(tenths));
                for (int i = 0; i < 5; ++i)
                    m_lcd.Put(base + 6 + i, out[i]);
                m_lcd.Put(base + 11, kGlyphPoint);
                m_lcd.Put(base + 12, out[5]);
                m_lcd.Put(base + 13, kGlyphDegree);
                m_lcd.Put(base + 14, GlyphFromChar('C'));
                break;
            }
            break;
        }
        case 'O': {
            for (const CItemBase* p : m_prog.m_blockList.m_blocks) {
                if (!IsOperandNumbered(p, BlockType::AnalogOutput, number))
                    continue;
                const CAQ* q = static_cast<const CAQ*>(p);
                // The output's mode by its number; a number outside 1-4 counts as a voltage output.
                const bool current = number >= 1 && number <= 4 &&
                                     IsCurrentOutput(number - 1);
                m_lcd.PutText(base + 1, "AQ");
                m_lcd.Put(base + 3, GlyphFromChar(HexDigitChar(number / 16)));
                m_lcd.Put(base + 4, GlyphFromChar(HexDigitChar(number % 16)));
                m_lcd.Put(base + 5, kGlyphLabelSep);
                if (current)
                    m_lcd.PutText(base + 11, "mA");
                else
                    m_lcd.Put(base + 11, GlyphFromChar('V'));
                const CString strSource = m_prog.InputSourceName(p, 1);
                const bool sourced = strSource != " ";
                // An offline current-value line shows __.__ instead of the value.
                if (F && !live) {
                    m_lcd.Put(base + 6, kGlyphPlaceholder), m_lcd.Put(base + 7, kGlyphPlaceholder);
                    m_lcd.Put(base + 8, kGlyphPoint);
                    m_lcd.Put(base + 9, kGlyphPlaceholder), m_lcd.Put(base + 10, kGlyphPlaceholder);
                } else if (!F && !live && sourced) {
                    m_lcd.PutText(base + 6, std::string(strSource.GetString()));
                } else {
                    // A parameter line shows m_nParam and a current-value line m_nCurValue, each
                    // multiplied by 4 for a current output.
                    const int v = (F ? q->m_nCurValue : q->m_nParam) * (current ? 4 : 1);
                    FormatBlockValueGlyphs(38, s, F, out, static_cast<float>(v));
                    m_lcd.Put(base + 6, out[0]), m_lcd.Put(base + 7, out[1]), m_lcd.Put(base + 8, kGlyphPoint);
                    m_lcd.Put(base + 9, out[2]), m_lcd.Put(base + 10, out[3]);
                }
                if (!F)
                    m_hmiEditable[base + (sourced ? 9 : 6)] = 1;
                break;
            }
            break;
        }
        case 'G': {
            for (const CItemBase* p : m_prog.m_blockList.m_blocks) {
                if (!IsType(p, BlockType::Comparator) || static_cast<const CAnalogCompare*>(p)->m_nBlockNo != number)
                    continue;
                const CAnalogCompare* g = static_cast<const CAnalogCompare*>(p);
                // Modes 0 to 2 read s as operand 0, 1 or 2 on pins 1 to 3. Higher modes map s = 1
                // to pin 2 and s = 0 to pin 3, and have no s = 2 field.
                const bool low = g->m_nMode <= 2;
                if (!low && s == 2)
                    break; // not a field of these modes: the line stays blank
                const int pin = low ? s + 1 : (s == 1 ? 2 : 3);
                const CString strSource = m_prog.InputSourceName(p, pin);
                const bool sourced = strSource != " ";
                label('G', 4);
                // The unit V goes in column 10, and x or y in column 12 marks which operand the
                // line shows.
                m_lcd.Put(base + 10, GlyphFromChar('V'));
                if (s == 1)
                    m_lcd.Put(base + 12, GlyphFromChar('x'));
                else if (s == 2)
                    m_lcd.Put(base + 12, GlyphFromChar('y'));
                if (!live && sourced) {
                    m_lcd.PutText(base + 5, std::string(strSource.GetString()));
                } else {
                    float v = g->m_fRefValue;
                    // An operand fed by a source shows the value the run works with (live only: offline the
                    // source's name stands there); an unfed one its constant as set, live too.
                    if (s == 1)
                        v = sourced ? g->m_fCurValue1 : g->m_fPreValue1;
                    else if (s == 2)
                        v = sourced ? g->m_fCurValue2 : g->m_fPreValue2;
                    FormatBlockValueGlyphs(23, 0, F, out, v);
                    m_lcd.Put(base + 5, out[0]), m_lcd.Put(base + 6, out[1]), m_lcd.Put(base + 7, kGlyphPoint);
                    m_lcd.Put(base + 8, out[2]), m_lcd.Put(base + 9, out[3]);
                }
                if (!F)
                    m_hmiEditable[base + (sourced ? (low ? 7 : 6) : 5)] = 1;
                break;
            }
            break;
        }
        case 'R':
            ShowHmiClockSwitchLine(row, r);
            break;
        default:
            break; // kinds without a layout of their own stay blank
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Field editing

int CPanelEmulator::FirstEditableCell() const {
    // Returns the lowest marked cell, scanning rows top to bottom, or -1 when the screen has no
    // editable field.
    for (int i = 0; i < 64; ++i)
        if (m_hmiEditable[i])
            return i;
    return -1;
}

// Puts back the glyph under the old cursor and moves the cursor to the first editable cell.
// Repeated calls land on the same cell, and nothing changes when no field is editable.
void CPanelEmulator::SelectHmiField() {
    const int cell = FirstEditableCell();
    if (cell < 0)
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_nPanelCursor = cell;
    m_nPanelCursorGlyph = m_lcd.At(cell);
    m_bHmiShown = 1;
    m_bHmiEditing = 1;
}

// The marker (M or N) whose field the cursor is on: a current-value line of a marker, or an in-line marker
// field starting at the cursor's cell; empty when the cursor is on no marker field.
CString CPanelEmulator::HmiMarkerAtCursor() const {
    // Reads the record, not the LCD. An 0xF1 marker line counts from any column of its row, while
    // an inline field counts only when the cursor sits on its 0xF2 byte and the field fits in the
    // row.
    const CItemBase* pHmi = FindHmiBlock(m_nCurHmi);
    if (!pHmi || m_nPanelCursor < 0 || m_nPanelCursor >= 64)
        return CString();
    const unsigned char* screen = ScreenOf(pHmi);
    const unsigned char* r = screen + (m_nPanelCursor / 16) * 16;
    CString strName;
    if (r[0] == 0xF1 && (r[1] == 'M' || r[1] == 'N'))
        strName.Format("%c%c%c", r[1], r[2], r[3]);
    else if (r[0] != 0xF0 && r[0] != 0xF1 && m_nPanelCursor % 16 + 3 < 16 && screen[m_nPanelCursor] == 0xF2 &&
             (screen[m_nPanelCursor + 1] == 'M' || screen[m_nPanelCursor + 1] == 'N'))
        strName.Format("%c%c%c", screen[m_nPanelCursor + 1], screen[m_nPanelCursor + 2], screen[m_nPanelCursor + 3]);
    return strName;
}

// m_nHmiOnOff keeps its old value when no block has the marker's name.
void CPanelEmulator::BeginHmiBitEdit() {
    const CString strMarker = HmiMarkerAtCursor();
    if (strMarker.IsEmpty())
        return;
    for (const CItemBase* p : m_prog.m_blockList.m_blocks)
        if (p && p->m_strSymbol == strMarker)
            m_nHmiOnOff = p->m_nValue ? 1 : 0; // the last block of that name decides
}

// Markers are tested before the line kind, so an inline marker on a text row can open an edit;
// among line fields only 0xF0 parameter lines can.
void CPanelEmulator::OpenHmiValueEdit() {
    const CItemBase* pHmi = FindHmiBlock(m_nCurHmi);
    if (!pHmi)
        return;
    if (!HmiMarkerAtCursor().IsEmpty()) {
        // A marker's state: Up and Down switch it, OK sets it.
        BeginHmiBitEdit();
        // The glyph under the cursor is put back before the edit starts, so the cursor mark does
        // not stay in the cell.
        m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
        m_bHmiValueEdit = 1;
        return;
    }
    const unsigned char* r = ScreenOf(pHmi) + (m_nPanelCursor / 16) * 16;
    if (r[0] != 0xF0)
        return; // only parameter lines take a value here
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_bHmiValueEdit = 1;
    // A clock switch loads its own values, but OpenHmiFieldSource still runs after it.
    if (const CItemBase* pSwitch = HmiClockSwitchAtCursor(nullptr))
        LoadHmiClockSwitchEdit(pSwitch, HexCharValue(r[5]), (m_nPanelCursor / 16) * 16); // its own values
    OpenHmiFieldSource(); // the operand that feeds the parameter, when one does
}

void CPanelEmulator::StepHmiDigit(int nStep) {
    if (HmiClockSwitchAtCursor(nullptr)) {
        StepHmiClockSwitch(nStep);
        return;
    }
    // A marker field switches before any test of the line's cells: on a text line those cells are the user's
    // label, whose letters ('V' in column 6, 'B' in column 5, 'R' in column 1) are no operand and no clock switch.
    if (!HmiMarkerAtCursor().IsEmpty()) {
        m_nHmiOnOff = m_nHmiOnOff ? 0 : 1;
        PutOnOffWord(m_nPanelCursor, m_nHmiOnOff != 0);
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    // Each helper returns true when it took the key, and the first one that does ends the step.
    // Any positive step counts as up.
    if (StepHmiSourceOperand(nStep > 0 ? 1 : 0) || StepHmiRegisterValue(nStep > 0 ? 1 : 0) ||
        StepHmiAnalogOutputValue(nStep > 0 ? 1 : 0))
        return; // an operand's number or block name, or a register's value within its range
    // The digit under the cursor goes up or down, 9 wrapping to 0.
    const int glyph = m_nPanelCursorGlyph;
    if (glyph < kGlyphDigit0 || glyph > kGlyphDigit0 + 9)
        return;
    // Wraps both ways: 9 stepped up gives (9 + 1 + 10) % 10 = 0, and 0 stepped down gives 9.
    const int d = (glyph - kGlyphDigit0 + nStep + 10) % 10;
    m_nPanelCursorGlyph = kGlyphDigit0 + d;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
}

// Clock switches and source operands take the key first; otherwise the cursor moves one column
// between a left bound E and a right bound H set by the line's kind.
void CPanelEmulator::MoveHmiFieldCursor(int right) {
    if (HmiClockSwitchAtCursor(nullptr)) {
        MoveHmiClockSwitchCursor(right);
        return;
    }
    if (MoveHmiSourceCursor(right))
        return; // over an operand's digits, or a comparator's or analog output's value
    // The glyph under the cursor is put back before any early return, so the cell is restored even
    // when the line cannot move.
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const CItemBase* pHmi = FindHmiBlock(m_nCurHmi);
    if (!pHmi)
        return;
    const unsigned char* r = ScreenOf(pHmi) + (m_nPanelCursor / 16) * 16;
    if (r[0] != 0xF0)
        return;
    const int L = (m_nPanelCursor / 16) * 16;
    auto at = [&](int col) { return m_lcd.At(L + col); };
    // The leftmost column: past an operand's letter (its two digits follow) or a block name's 'B'.
    const int g6 = at(6);
    // If column 6 shows A, T, Q or V, the left bound is column 7, past an operand's letter; if
    // column 5 shows B it is 6, past a block name's B; otherwise it is 5.
    int E = g6 == GlyphFromChar('A') || g6 == GlyphFromChar('T') || g6 == GlyphFromChar('Q') ||
                    g6 == GlyphFromChar('V')
                ? 7
            : at(5) == GlyphFromChar('B') ? 6
                                          : 5;
    // Only timer, counter and register lines move; every other kind returns before the cursor
    // changes.
    int H = 8;
    bool pointSkip = true;
    switch (r[1]) {
        case 'T':
            // A timer stops at column 9 when a point sits in column 6 or 7, and at 8 otherwise.
            H = at(6) == kGlyphPoint || at(7) == kGlyphPoint ? 9 : 8;
            break;
        case 'C':
            // A counter stops at column 9 when a point sits in column 7, at 8 when column 10 shows
            // S, and at 10 otherwise.
            H = at(7) == kGlyphPoint ? 9 : at(10) == GlyphFromChar('S') ? 8 : 10;
            break;
        case 'D':
            // A register moves from its sign cell (column 6) or first digit (column 7) up to
            // column 11, and has no point to skip.
            E = m_prog.m_bSignedValues ? 6 : 7;
            H = 11;
            pointSkip = false;
            break;
        default:
            return;
    }
    int c = m_nPanelCursor - L;
    // At either bound the cursor stays in place.
    if (right && c < H)
        ++c;
    else if (!right && c > E)
        --c;
    // Landing on a point moves one more column in the same direction.
    if (pointSkip && at(c) == kGlyphPoint)
        c += right ? 1 : -1;
    m_nPanelCursor = L + c;
    m_nPanelCursorGlyph = at(c);
    // Outside a value edit the new cell shows the block-cursor glyph; its real glyph is kept in
    // m_nPanelCursorGlyph.
    if (!m_bHmiValueEdit)
        m_lcd.Put(m_nPanelCursor, kGlyphBlockCursor);
}

// Writes the edited field back in this order: marker, then clock switch, then a source operand,
// then a numeric preset read from the LCD digits. The edit stays open when nothing is written.
void CPanelEmulator::CommitHmiField() {
    const CItemBase* pHmi = FindHmiBlock(m_nCurHmi);
    if (!pHmi)
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const CString strMarker = HmiMarkerAtCursor();
    if (!strMarker.IsEmpty()) {
        // The marker takes the chosen state (the first block of that name), and its state table follows.
        for (CItemBase* p : m_prog.m_blockList.m_blocks)
            if (p && p->m_strSymbol == strMarker) {
                p->m_nPrevValue = p->m_nValue;
                p->m_nValue = m_nHmiOnOff;
                if (CSwitchedElement* pMarks = SwitchMarksOf(p))
                    pMarks->m_bJustSet = 1;
                if (int* pState = IoStateEntry(m_prog.m_ioState, p->m_nType, ParseBlockNumber(strMarker)))
                    *pState = m_nHmiOnOff;
                break;
            }
        if (m_host.GetPanelModes().bMonitoring)
            m_host.ForcePanelElement(strMarker, m_nHmiOnOff); // the relay's own marker takes the state too
        // The edit closes before the redraw, so the marker's field is drawn again with its new
        // state.
        m_bHmiValueEdit = 0;
        ShowHmiScreen(m_nCurHmi);
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    if (HmiClockSwitchAtCursor(nullptr)) {
        CommitHmiClockSwitch();
        return;
    }
    const unsigned char* r = ScreenOf(pHmi) + (m_nPanelCursor / 16) * 16;
    if (r[0] != 0xF0)
        return;
    if (CommitHmiFieldSource() != 0)
        return; // an operand: linked, or refused with the mark (the edit stays open)
    const int L = (m_nPanelCursor / 16) * 16;
    // Each column's glyph is read as a digit, and anything other than 0 to 9 (a point, blank, sign
    // or hex letter) counts as 0.
    auto d = [&](int col) {
        const int v = HexValueFromGlyph(m_lcd.At(L + col));
        return v >= 0 && v <= 9 ? v : 0;
    };
    const int W = HexCharValue(r[2]) * 16 + HexCharValue(r[3]);
    bool found = false;
    for (CItemBase* p : m_prog.m_blockList.m_blocks) {
        if (r[1] == 'T' && IsType(p, BlockType::Timer)) {
            CTimer* t = static_cast<CTimer*>(p);
            const bool first = t->m_nTimerNo == W;
            if (!first && !(t->m_nMode == 6 && t->m_nTimerNo2 == W))
                continue;
            const int base = first ? t->m_nTimeBase1 : t->m_nTimeBase2;
            float v = 0;
            // Base 0 reads columns 5 and 6, then 8 and 9 after the point ("12.34" gives 12.34);
            // base 1 reads columns 5 to 7, then 9; other bases read columns 5 to 8 as whole units.
            if (base == 0)
                v = 10.0f * d(5) + d(6) + 0.1f * d(8) + 0.01f * d(9);
            else if (base == 1)
                v = 100.0f * d(5) + 10.0f * d(6) + d(7) + 0.1f * d(9);
            else
                v = 1000.0f * d(5) + 100.0f * d(6) + 10.0f * d(7) + d(8);
            // A constant replaces the operand that fed the preset.
            const int pin = first ? ((t->m_nMode == 0 || t->m_nMode == 4 || t->m_nMode >= 6) ? 2 : 3) : 3;
            // The link is dropped before the preset changes, and the preset field's address is
            // handed on as is.
            ConstantReplacesLink(p, pin, first ? &t->m_fPreset1 : &t->m_fPreset2);
            if (first) {
                t->m_fPreset1 = v;
                // The preset and the run preset take the same value.
                t->m_fRunPreset1 = v;
            } else {
                t->m_fPreset2 = v;
                t->m_fRunPreset2 = v;
            }
            found = true;
            break;
        }
        if (r[1] == 'C' && IsType(p, BlockType::Counter) && static_cast<CCounter*>(p)->m_nCounterNo == W) {
            CCounter* k = static_cast<CCounter*>(p);
            if (k->m_nMode == 7) {
                CommitHmiCounterTwoValue(p, r);
                found = true;
                break;
            }
            int v = 0;
            // Six digits in columns 5 to 10: "000120" gives 120.
            for (int col = 5; col <= 10; ++col)
                v = v * 10 + d(col);
            ConstantReplacesLink(p, 4, &k->m_nPreset);
            k->m_nPreset = v;
            k->m_nRunPreset = v;
            m_host.ClampPanelBlockValues(p->m_strSymbol); // the count stays within its new preset
            found = true;
            break;
        }
        if (r[1] == 'D' && IsType(p, BlockType::DataRegister) && static_cast<CDR*>(p)->m_nDrNo == W) {
            CDR* dr = static_cast<CDR*>(p);
            // Five digits in columns 7 to 11, negated when column 6 shows a minus: "-00042" gives
            // -42, then passed through HoldRegisterValue.
            int v = 10000 * d(7) + 1000 * d(8) + 100 * d(9) + 10 * d(10) + d(11);
            if (m_lcd.At(L + 6) == GlyphFromChar('-'))
                v = -v;
            ConstantReplacesLink(p, 2, &dr->m_nPreset);
            dr->m_nPreset = HoldRegisterValue(v);
            found = true;
            break;
        }
    }
    if (!found)
        return; // the edit stays open
    m_bHmiValueEdit = 0;
    // Sourced parameters are applied before the redraw, so the screen shows the values that
    // result.
    ApplySourcedParameters();
    ShowHmiScreen(m_nCurHmi);
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::UnlinkInputPin(const CItemBase* pBlock, int nPin) {
    // The keys link a pin by naming its source (the sheet draws the link when Key Pad mode ends), the sheet
    // by a link of its own. The name goes first, so that the sheet's unlink, which makes a link of every name
    // it finds without one, does not link the pin again; then the sheet's link, if there is one, goes as
    // well.
    if (pBlock)
        ClearInputSource(pBlock->m_strSymbol, nPin);
    // The host's unlink runs even when pBlock is null; only the name clearing needs a block.
    m_host.UnlinkBlockPin(pBlock, nPin);
}

// Always unlinks the pin first and then reports the constant to the host, which is the order
// CommitHmiField relies on before it overwrites the preset.
void CPanelEmulator::ConstantReplacesLink(const CItemBase* pBlock, int nPin, const void* pField) {
    UnlinkInputPin(pBlock, nPin);
    m_host.PanelValueConfirmed(pBlock, pField);
}

} // namespace fbd
