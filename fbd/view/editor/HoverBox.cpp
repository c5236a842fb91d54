// The sheet's hover boxes.
#include "fbd/view/editor/HoverBox.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/blocks/PinTable.h"

#include "platform/gdi/Gdi.h"

#include <cstdlib>

namespace fbd {

namespace {

// Captions of the resource library.
constexpr UINT IDS_PIN_SET = 62383;
constexpr UINT IDS_PIN_RESET = 62384;
constexpr UINT IDS_PIN_ENABLE = 62385;
constexpr UINT IDS_PIN_PARAM = 62386;
constexpr UINT IDS_PIN_SELECT = 62387;
constexpr UINT IDS_PIN_PULSE = 62388;
constexpr UINT IDS_PIN_COUNT = 62389;
constexpr UINT IDS_PIN_CLEAR = 62390;
constexpr UINT IDS_PIN_ON = 62391;
constexpr UINT IDS_PIN_LEVEL_PARAM = 62392;
constexpr UINT IDS_PIN_DIRECTION = 62393;
constexpr UINT IDS_PIN_TRIGGER = 62394;
constexpr UINT IDS_PID_FIRST = 62395; // SV, PV, Ts, Kp, Ti, Td
constexpr UINT IDS_HOVER_AR_SELECT = 62401;
constexpr UINT IDS_HOVER_AR_LEVEL = 62402;
constexpr UINT IDS_HOVER_AR_MAX = 62403;
constexpr UINT IDS_HOVER_AR_START_STOP = 62404;
constexpr UINT IDS_HOVER_AR_RATE = 62405;
constexpr UINT IDS_HOVER_AR_GAIN = 62406;
constexpr UINT IDS_HOVER_AR_OFFSET = 62407;
constexpr UINT IDS_HOVER_AR_STOP = 62408;

// The caption of resource nId, loaded in the interface language, with pszSuffix appended, so
// Str(IDS_PIN_SELECT, "1") is the select caption followed by 1.
CString Str(UINT nId, const char* pszSuffix = "") {
    CString s;
    s.LoadString(nId);
    return s + pszSuffix;
}

// The mode a caption depends on (the kinds table's; 0 for kinds without modes).
int CaptionMode(const CItemBase& b) {
    // The kind is looked up by type code on every call, and a code with no row gives mode 0, the
    // same as a kind without modes.
    const BlockKind* kind = FindBlockKind(b.m_nType);
    return kind != nullptr ? kind->ModeOf(b) : 0;
}

} // namespace

const char* HoverKindName(int nType) {
    // The kinds table's name; the split point (an empty name) has no box, a code without a row is "New".
    const BlockKind* kind = FindBlockKind(nType);
    if (kind == nullptr)
        return "New";
    return *kind->name != '\0' ? kind->name : nullptr;
}

// The pin number is read with atoi, so text that is not a number reads as 0 and falls to each
// switch's default. That default is empty for most kinds but is the level parameter caption for a
// mode 7 counter. The kinds listed first show the pin number text unchanged.
CString PinHoverCaption(int t, int m, const CString& strPinNo) {
    const int n = std::atoi(strPinNo.GetString());
    switch (static_cast<BlockType>(t)) {
        case BlockType::Output: case BlockType::YOutput: case BlockType::Marker: case BlockType::NMarker:
        case BlockType::Pulse: case BlockType::Dif: case BlockType::Ddif: case BlockType::AnalogOutput:
        case BlockType::Boolean:
        case BlockType::And: case BlockType::AndEdge: case BlockType::Nand: case BlockType::NandEdge:
        case BlockType::Or: case BlockType::Nor: case BlockType::Xor: case BlockType::Not:
            return strPinNo;
        case BlockType::Hmi: case BlockType::DataLink: case BlockType::Rtc: case BlockType::Mu:
            return Str(IDS_PIN_ENABLE);
        case BlockType::RsTrigger:
            // Pin 1 is set and every other number, 0 included, is reset; a data register likewise
            // names only pin 1 as enable and every other pin as parameter.
            return Str(n == 1 ? IDS_PIN_SET : IDS_PIN_RESET);
        case BlockType::DataRegister:
            return Str(n == 1 ? IDS_PIN_ENABLE : IDS_PIN_PARAM);
        case BlockType::Pwm:
            switch (n) {
                case 1: return Str(IDS_PIN_ENABLE);
                case 2: return Str(IDS_PIN_SELECT, "1");
                case 3: return Str(IDS_PIN_SELECT, "2");
                case 4: return Str(IDS_PIN_SELECT, "3");
                default: return CString();
            }
        case BlockType::Shift:
            if (n == 1)
                return Str(IDS_PIN_ENABLE);
            return n == 2 ? Str(IDS_PIN_PULSE) : CString();
        case BlockType::Timer:
            switch (n) {
                // Mode 6 has a trigger at pin 1 and two numbered parameters at pins 2 and 3. Modes
                // 0, 4 and 7 have a parameter at pin 2, and other modes have clear at pin 2 and
                // parameter at pin 3. Example: mode 6, pin 3 gives the parameter caption followed
                // by 2.
                case 1: return Str(m == 6 ? IDS_PIN_TRIGGER : IDS_PIN_ENABLE);
                case 2:
                    if (m == 0 || m == 4 || m == 7)
                        return Str(IDS_PIN_PARAM);
                    return m == 6 ? Str(IDS_PIN_PARAM, "1") : Str(IDS_PIN_CLEAR);
                case 3: return m == 6 ? Str(IDS_PIN_PARAM, "2") : Str(IDS_PIN_PARAM);
                default: return CString();
            }
        case BlockType::Counter:
            // Counter mode 7 names pins 1 to 4, and any other number reads as the level parameter.
            if (m == 7) {
                switch (n) {
                    case 1: return Str(IDS_PIN_COUNT);
                    case 2: return Str(IDS_PIN_ENABLE);
                    case 3: return "T";
                    case 4: return Str(IDS_PIN_ON);
                    default: return Str(IDS_PIN_LEVEL_PARAM);
                }
            }
            if (m == 8) {
                if (n == 1)
                    return Str(IDS_PIN_ENABLE);
                // Pins 2 to 4 in mode 8 get a single space rather than the empty text that other
                // numbers get.
                return n >= 2 && n <= 4 ? CString(" ") : CString();
            }
            switch (n) {
                case 1: return Str(IDS_PIN_COUNT);
                // In the other counter modes, pin 2 is enable in mode 6 and direction in every
                // other mode.
                case 2: return Str(m == 6 ? IDS_PIN_ENABLE : IDS_PIN_DIRECTION);
                case 3: return Str(IDS_PIN_CLEAR);
                case 4: return Str(IDS_PIN_PARAM);
                default: return CString();
            }
        case BlockType::Comparator:
            switch (n) {
                case 1: return Str(IDS_PIN_ENABLE);
                case 2: return "Ax";
                // Pin 3 is a parameter in modes 3, 4, 6 and 7 and the second value Ay in the rest.
                case 3: return (m == 3 || m == 4 || m == 6 || m == 7) ? Str(IDS_PIN_PARAM) : CString("Ay");
                case 4: return Str(IDS_PIN_PARAM);
                default: return CString();
            }
        case BlockType::AddSub: case BlockType::MulDiv: {
            static const char* const names[] = {"V1", "V2", "V3"};
            if (n == 1)
                return Str(IDS_PIN_ENABLE);
            // The range check keeps names[n - 2] inside the array: n = 3 gives "V2" and n = 5
            // gives empty.
            return n >= 2 && n <= 4 ? CString(names[n - 2]) : CString();
        }
        case BlockType::Pid:
            if (n == 1)
                return Str(IDS_PIN_ENABLE);
            // The six PID captions are consecutive ids, so pin n takes IDS_PID_FIRST + n - 2: pin
            // 2 gets the first and pin 7 the sixth (IDS_PID_FIRST + 5).
            return n >= 2 && n <= 7 ? Str(IDS_PID_FIRST + (UINT)(n - 2)) : CString();
        case BlockType::Mx: {
            static const char* const names[] = {"S1", "S2", "V1", "V2", "V3", "V4"};
            if (n == 1)
                return Str(IDS_PIN_ENABLE);
            return n >= 2 && n <= 7 ? CString(names[n - 2]) : CString();
        }
        case BlockType::Ar:
            // AR mode 1 names ten pins, with one select and a stop. Every other mode names nine,
            // with two numbered selects and four levels numbered 0 to 3.
            if (m == 1) {
                switch (n) {
                    case 1: return Str(IDS_PIN_ENABLE);
                    case 2: return Str(IDS_HOVER_AR_SELECT);
                    case 3: return Str(IDS_HOVER_AR_STOP);
                    case 4: return Str(IDS_HOVER_AR_LEVEL, "1");
                    case 5: return Str(IDS_HOVER_AR_LEVEL, "2");
                    case 6: return Str(IDS_HOVER_AR_MAX);
                    case 7: return Str(IDS_HOVER_AR_START_STOP);
                    case 8: return Str(IDS_HOVER_AR_RATE);
                    case 9: return Str(IDS_HOVER_AR_GAIN);
                    case 10: return Str(IDS_HOVER_AR_OFFSET);
                    default: return CString();
                }
            }
            switch (n) {
                case 1: return Str(IDS_PIN_ENABLE);
                case 2: return Str(IDS_HOVER_AR_SELECT, "1");
                case 3: return Str(IDS_HOVER_AR_SELECT, "2");
                case 4: return Str(IDS_HOVER_AR_LEVEL, "0");
                case 5: return Str(IDS_HOVER_AR_LEVEL, "1");
                case 6: return Str(IDS_HOVER_AR_LEVEL, "2");
                case 7: return Str(IDS_HOVER_AR_LEVEL, "3");
                case 8: return Str(IDS_HOVER_AR_MAX);
                case 9: return "Ta";
                default: return CString();
            }
        default:
            return CString();
    }
}

void DrawHoverBox(CDC* pDC, int x, int y, const CString& strText, float fZoom) {
    CFont font;
    // The font size is given in tenths of a point, so fZoom 1.5 gives 150, a 15 point font.
    font.CreatePointFont((int)(fZoom * 100), "Syetem");
    CBrush green(RGB(0, 200, 0));
    CBrush* pOldBrush = pDC->SelectObject(&green);
    CFont* pOldFont = pDC->SelectObject(&font);
    CRect box(x, y, x, y);
    // DT_CALCRECT only measures: it grows the empty rectangle at (x, y) to fit the text without
    // drawing it. The second DrawText then writes into that same rectangle after the frame is
    // filled.
    pDC->DrawText(strText, &box, DT_CALCRECT);
    pDC->Rectangle(&box);
    pDC->DrawText(strText, &box, 0);
    // The previous font and brush go back into the device context before their own objects are
    // deleted, so the context is not left holding deleted GDI objects.
    pDC->SelectObject(pOldFont);
    pDC->SelectObject(pOldBrush);
    font.DeleteObject();
    green.DeleteObject();
}

void DrawHoverLabel(CDC* pDC, const BlockList& blocks, int nItem, int nScrollX, int nScrollY, int nOffX,
                    int nOffY, float fZoom) {
    // An index outside the list or an empty slot draws nothing, and so does the split point, whose
    // kind name is null.
    if (nItem < 0 || nItem >= (int)blocks.m_blocks.size())
        return;
    const CItemBase* b = blocks.m_blocks[(size_t)nItem];
    if (b == nullptr)
        return;
    const char* pszName = HoverKindName(b->m_nType);
    if (pszName == nullptr)
        return;
    const bool tall = IsType(b->m_nType, BlockType::Pid) || IsType(b->m_nType, BlockType::Mx) ||
                      IsType(b->m_nType, BlockType::Ar);
    // Sheet position to window position is the position times zoom, minus scroll, plus offset.
    // Example: x 100, zoom 2, scroll 50 and offset 10 give 200 - 50 + 10 = 160.
    const int x = (int)(fZoom * (float)b->m_ptPos.x - (float)nScrollX + (float)nOffX);
    // The 50 or 110 unit drop is added before zooming, so it scales with the sheet. Example: a
    // block at y 40, zoom 1.5, no scroll or offset gives 1.5 x 90 = 135.
    const int y = (int)(fZoom * (float)(b->m_ptPos.y + (tall ? 110 : 50)) - (float)nScrollY + (float)nOffY);
    DrawHoverBox(pDC, x, y, pszName, fZoom);
}

void DrawPinHoverBox(CDC* pDC, const BlockList& blocks, const PinTable& pins, int nPin, int px, int py,
                     int nScrollX, int nScrollY, int nOffX, int nOffY, float fZoom) {
    // A pin index outside the table draws nothing.
    if (nPin < 0 || nPin >= (int)pins.m_pins.size())
        return;
    const PinRecord& pin = pins.m_pins[(size_t)nPin];
    CString caption;
    // Blocks are searched one by one by symbol, and the first match decides the caption. With no
    // match the caption stays empty and the box is still drawn.
    for (const CItemBase* b : blocks.m_blocks)
        if (b != nullptr && b->m_strSymbol == pin.m_strBlockSymbol) {
            caption = PinHoverCaption(b->m_nType, CaptionMode(*b), pin.m_strPinNo);
            break;
        }
    // Unlike the block label, the pin's shift is applied before zooming: px 200 at zoom 0.5 gives
    // (200 - 40) x 0.5 = 80 before scroll and offset.
    const int x = (int)((float)(px - 40) * fZoom - (float)nScrollX + (float)nOffX);
    const int y = (int)((float)(py + 20) * fZoom - (float)nScrollY + (float)nOffY);
    DrawHoverBox(pDC, x, y, caption, fZoom);
}

} // namespace fbd
