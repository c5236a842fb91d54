// The vector symbols of the blocks on a printed sheet page: over each block's picture a white mask, a yellow
// box with a blue face, black input and output stubs and a yellow label or pictogram. Drawn by File Print
// only.
#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/BlockView.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/SplitBlock.h"
#include "fbd/blocks/Timer.h"
#include "fbd/dialogs/FbdPrintJob.h"

#include <vector>

namespace fbd {

namespace {

using T = BlockType;

struct SymbolLook {
    const char* label = nullptr; // null: none
    int labelX = 0;              // in units
    int fontH = 0, fontW = 0;    // 0, 0: the default font
    std::vector<int> stubs;      // input stubs at these heights (units)
    bool outputStub = true;
    enum Picture { None, RisingEdge, FallingEdge, Clock, Pulse } picture = None;
};

SymbolLook LookOf(const CItemBase& b) {
    const std::vector<int> one{24}, two{16, 32}, three{12, 24, 36};
    switch (static_cast<T>(b.m_nType)) {
        case T::Input:
            return {"I", 18, 25, 15, {}};
        case T::AnalogInput:
            return {"Ai", 15, 20, 10, {}};
        case T::HsInput:
            return {"HS-I", 14, 15, 6, {}};
        case T::Output:
            return {"Q", 18, 25, 15, one};
        case T::XInput:
            return {"X", 18, 25, 15, {}};
        case T::YOutput:
            return {"Y", 18, 25, 15, one};
        case T::Marker:
            return {"M", 18, 25, 15, one};
        case T::NMarker:
            return {"N", 18, 25, 15, one};
        case T::Hmi:
            return {"H", 18, 25, 15, one, false};
        case T::Pwm:
            return {"P", 18, 25, 15, {10, 21, 29, 38}, false};
        case T::Shift:
            return {"S", 18, 25, 15, two, false};
        case T::DataLink:
            return {"L", 18, 25, 15, one, false};
        case T::High:
            return {"Hi", 15, 20, 10, {}};
        case T::Low:
            return {"Lo", 18, 20, 10, {}};
        case T::Pulse:
            return {nullptr, 0, 0, 0, one, true, SymbolLook::Pulse};
        case T::RsTrigger:
            return {"RS", 15, 20, 10, two};
        case T::Timer: {
            const int m = static_cast<const CTimer&>(b).m_nMode;
            return {"T", 18, 25, 15, (m == 0 || m == 4 || m == 6) ? one : two};
        }
        case T::Counter: {
            const int m = static_cast<const CCounter&>(b).m_nMode;
            return {"C", 18, 25, 15, (m >= 1 && m <= 7) ? three : m == 8 ? two : std::vector<int>{}};
        }
        case T::Rtc:
            return {nullptr, 0, 0, 0, one, true, SymbolLook::Clock};
        case T::Comparator: {
            const int m = static_cast<const CAnalogCompare&>(b).m_nMode;
            return {"G", 18, 25, 15, (m == 0 || m == 1 || m == 2 || m == 5) ? three : two};
        }
        case T::And:
            return {"AND", 15, 18, 8, three};
        case T::AndEdge:
            return {"AND", 15, 18, 8, three, true, SymbolLook::RisingEdge};
        case T::Nand:
            return {"NAND", 14, 15, 6, three};
        case T::NandEdge:
            return {"NAND", 14, 15, 6, three, true, SymbolLook::FallingEdge};
        case T::Or:
            return {"OR", 15, 20, 10, three};
        case T::Nor:
            return {"NOR", 15, 18, 8, three};
        case T::Xor:
            return {"XOR", 15, 18, 8, two};
        case T::Not:
            return {"NOT", 15, 18, 8, one};
        case T::Z:
            return {"Z", 18, 25, 15, {}};
        case T::AnalogValue:
            return {"V", 15, 20, 10, {}};
        case T::TempInput:
            return {"AT", 15, 20, 10, {}};
        case T::AnalogOutput:
            return {"AQ", 18, 20, 10, one};
        case T::DataRegister:
        case T::AddSub:
        case T::MulDiv:
            return {nullptr, 0, 25, 15, {}};
        default:
            return {};
    }
}

class PenScope {
public:
    PenScope(CDC* pDC, int nWidth, COLORREF color) : m_pDC(pDC) {
        m_pen.CreatePen(PS_SOLID, nWidth, color);
        m_pOld = pDC->SelectObject(&m_pen);
    }
    ~PenScope() {
        m_pDC->SelectObject(m_pOld);
        m_pen.DeleteObject();
    }

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOld;
};

// Draws the yellow pictograms; (x, y) is the block's origin, u the drawing unit.
void DrawPicture(CDC* pDC, SymbolLook::Picture picture, int x, int y, float u, float s) {
    auto P = [&](float a, float b) { return CPoint((int)(x + a * u), (int)(y + b * u)); };
    auto line = [&](CPoint a, CPoint b) {
        pDC->MoveTo(a);
        pDC->LineTo(b);
    };
    const COLORREF yellow = RGB(255, 255, 0);
    switch (picture) {
        case SymbolLook::RisingEdge:
        case SymbolLook::FallingEdge: {
            PenScope pen(pDC, (int)s, yellow);
            line(P(28, 38), P(28, 30));
            const float head = picture == SymbolLook::RisingEdge ? 30 : 38;
            const float wing = picture == SymbolLook::RisingEdge ? 32 : 36;
            line(P(28, head), P(26, wing));
            line(P(28, head), P(30, wing));
            break;
        }
        case SymbolLook::Clock: {
            {
                PenScope pen(pDC, (int)(2.5 * s), yellow);
                CGdiObject* pOld = pDC->SelectStockObject(NULL_BRUSH);
                const CPoint a = P(15, 15), b = P(33, 33);
                pDC->Ellipse(a.x, a.y, b.x, b.y);
                if (pOld)
                    pDC->SelectObject(pOld);
            }
            PenScope pen(pDC, (int)s, yellow);
            line(P(24, 24), P(24, 18));
            line(P(24, 18), P(23, 20));
            line(P(24, 18), P(25, 20));
            line(P(24, 24), P(30, 24));
            line(P(30, 24), P(28, 23));
            line(P(30, 24), P(28, 25));
            break;
        }
        case SymbolLook::Pulse: {
            PenScope pen(pDC, (int)(5.0f / 3.0f * s), yellow);
            const CPoint upper[] = {P(14, 21), P(18, 21), P(18, 16), P(22, 16), P(22, 21),
                                    P(26, 21), P(26, 16), P(30, 16), P(30, 21), P(35, 21)};
            pDC->Polyline(upper, 10);
            const CPoint lower[] = {P(14, 29), P(18, 29), P(18, 16), P(26, 16), P(26, 29), P(35, 29)};
            pDC->Polyline(lower, 6);
            break;
        }
        case SymbolLook::None:
            break;
    }
}

// The tag of a split point, in units of the scale.
void DrawSplitTag(CDC* pDC, int nMode, int x, int y, float s) {
    auto P = [&](float a, float b) { return CPoint((int)(x + a * s), (int)(y + b * s)); };
    CBrush yellow, blue;
    yellow.CreateSolidBrush(RGB(255, 255, 0));
    blue.CreateSolidBrush(RGB(0, 0, 255));
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    CBrush* pOldBrush = pDC->SelectObject(&yellow);
    // Rim and face: a yellow body with a blue face inside it.
    const float left = nMode == 0 ? 11 : 0, right = nMode == 0 ? 38 : 40;
    CPoint a = P(left, 2), b = P(right + 1, 24);
    pDC->Rectangle(a.x, a.y, b.x, b.y);
    pDC->SelectObject(&blue);
    a = P(left + 3, 5), b = P(right - 2, 21);
    pDC->Rectangle(a.x, a.y, b.x, b.y);
    {
        PenScope hatch(pDC, 1, RGB(255, 255, 0));
        for (float h = 5; h < 21; h += 2) {
            pDC->MoveTo(P(left + 3, h));
            pDC->LineTo(P(right - 2, h));
        }
    }
    pDC->SelectObject(pOldBrush);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    PenScope pen(pDC, (int)s > 0 ? (int)s : 1, RGB(0, 0, 0));
    if (nMode == 0) {
        const CPoint outline[] = {P(11, 2), P(38, 2), P(48, 13), P(38, 23), P(11, 23), P(11, 2)};
        pDC->Polyline(outline, 6);
        pDC->MoveTo(P(0, 13));
        pDC->LineTo(P(10, 13));
    } else {
        const CPoint outline[] = {P(0, 2), P(40, 2), P(40, 23), P(0, 23), P(11, 13), P(0, 2)};
        pDC->Polyline(outline, 6);
        pDC->MoveTo(P(40, 13));
        pDC->LineTo(P(48, 13));
    }
    yellow.DeleteObject();
    blue.DeleteObject();
}

} // namespace

void CFbdPrintJob::PrintBlock(CDC* pDC, int nPage, float mX, float s) {
    const int nDown = m_prog.m_nPagesDown > 0 ? m_prog.m_nPagesDown : 1;
    const int c = (nPage - 1) / nDown, r = (nPage - 1) % nDown;
    const float u = 1.25f * s;
    for (CItemBase* pBlock : m_prog.m_blockList.m_blocks) {
        if (pBlock == nullptr || (pBlock->m_nPage != nPage && pBlock->m_nPageBelow != nPage))
            continue;
        CItemBase& b = *pBlock;
        b.m_nPrintPage = nPage;
        const int x = (int)(b.m_ptPos.x * s - c * g_nPageWidth * s + mX);
        const int y = (int)(b.m_ptPos.y * s - r * g_nPageHeight * s);
        auto P = [&](float a, float bb) { return CPoint((int)(x + a * u), (int)(y + bb * u)); };
        const bool bSplit = IsType(b.m_nType, T::Split);

        // Mask.
        CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
        CGdiObject* pOldBrush = pDC->SelectStockObject(WHITE_BRUSH);
        const CPoint maskEnd = bSplit ? P(38.4f, 19.2f) : P(50, 50);
        pDC->Rectangle(x, y, maskEnd.x, maskEnd.y);
        if (bSplit) {
            if (pOldPen)
                pDC->SelectObject(pOldPen);
            if (pOldBrush)
                pDC->SelectObject(pOldBrush);
            DrawSplitTag(pDC, static_cast<const CSplitBlock&>(b).m_nMode, x, y, s);
            continue;
        }
        // Box.
        {
            PenScope pen(pDC, (int)(s * 4 / 3), RGB(0, 0, 0));
            CBrush yellow, blue;
            yellow.CreateSolidBrush(RGB(255, 255, 0));
            blue.CreateSolidBrush(RGB(0, 0, 255));
            CBrush* pPrev = pDC->SelectObject(&yellow);
            CPoint a = P(9, 0), e = P(40, 48);
            pDC->Rectangle(a.x, a.y, e.x, e.y);
            pDC->SelectObject(&blue);
            a = P(12, 3), e = P(37, 45);
            pDC->Rectangle(a.x, a.y, e.x, e.y);
            pDC->SelectObject(pPrev);
            yellow.DeleteObject();
            blue.DeleteObject();
        }
        const SymbolLook look = LookOf(b);
        {
            PenScope pen(pDC, (int)(2.5 * s), RGB(0, 0, 0));
            CFont font;
            font.CreateFont(-(int)(look.fontH * s), (int)(look.fontW * s), 0, 0, 900, 0, 0, 0, 0, 0, 0, 0,
                            0x20, "Syetem");
            CFont* pOldFont = pDC->SelectObject(&font);
            pDC->SetMapMode(MM_TEXT);
            pDC->SetTextColor(RGB(255, 255, 0));
            const int oldBk = pDC->SetBkMode(TRANSPARENT);
            // The output stubs, like the input stubs below, stand where the sheet puts the block's output
            // pins (a timer's outputs 20 and 40 below its top, where the table has one stub at 30).
            if (look.outputStub) {
                std::vector<int> outRows;
                for (const PinRecord& pin : m_prog.m_pinTable.m_pins)
                    if (pin.m_nPinKind == 1 && pin.m_strBlockSymbol == b.m_strSymbol)
                        outRows.push_back(pin.m_ptPin.y - b.m_ptPos.y);
                if (outRows.empty())
                    outRows.push_back(30); // 24 of the symbol's units
                for (int dy : outRows) {
                    const CPoint a((int)(x + 40 * u), (int)(y + dy * s)), e = P(48, (float)dy / 1.25f + 1);
                    pDC->Rectangle(a.x, a.y, e.x, e.y);
                }
            }
            // A block's stubs stand where the sheet puts its input pins (the pin table), so every link on
            // paper ends on a stub: the kinds' table of stubs does not follow the pins of every mode (a timer
            // of mode 0 has its two inputs 20 and 40 below its top where the table has one stub at 30, a
            // counter of mode 0 four inputs 12 apart and no stub in the table, the comparator four inputs 12
            // apart against three stubs 15 apart). A block without pins (none drawn yet) takes the table's.
            std::vector<int> pinRows;
            for (const PinRecord& pin : m_prog.m_pinTable.m_pins)
                if (pin.m_nPinKind == 0 && pin.m_strBlockSymbol == b.m_strSymbol)
                    pinRows.push_back(pin.m_ptPin.y - b.m_ptPos.y);
            if (!pinRows.empty()) {
                for (int dy : pinRows) {
                    const CPoint a(x, (int)(y + dy * s)), e = P(9, (float)dy / 1.25f + 1);
                    pDC->Rectangle(a.x, a.y, e.x, e.y);
                }
            } else {
                for (int h : look.stubs) {
                    const CPoint a = P(0, (float)h), e = P(9, (float)h + 1);
                    pDC->Rectangle(a.x, a.y, e.x, e.y);
                }
            }
            if (look.label) {
                const CPoint a = P((float)look.labelX, 15);
                pDC->TextOut(a.x, a.y, look.label);
            }
            DrawPicture(pDC, look.picture, x, y, u, s);
            pDC->SetBkMode(oldBk);
            pDC->SetTextColor(RGB(0, 0, 0));
            pDC->SelectObject(pOldFont);
            font.DeleteObject();
        } // the stub pen goes before the mask's pen and brush are put back
        if (pOldPen)
            pDC->SelectObject(pOldPen);
        if (pOldBrush)
            pDC->SelectObject(pOldBrush);
    }
}

} // namespace fbd
