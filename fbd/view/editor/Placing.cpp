// The left press on the sheet: pointer to sheet units, the page pane, presses while the diagram runs, and the
// placing tools. A block is numbered from the operand pool, parameterised through its kind's dialog (defaults
// when none is attached), given its pins and appended; capacity refusals are silent.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/blocks/HsInputDr.h"
#include "fbd/program/OperandPool.h"

namespace fbd {

// ---------------------------------------------------------------------------------------------------------
// Coordinates

CPoint CSheetEditor::ViewPointOf(CPoint client) const {
    // Gives a point in scrolled view space, still zoomed, not in sheet units.
    const SheetViewport vp = GetViewport();
    return CPoint(client.x + vp.scroll.x, client.y + vp.scroll.y);
}

// When the client area is wider or taller than the zoomed sheet, the sheet is centred. The offset
// is half the slack, for example a client width of 1000 and a sheet width of 800 give offX = 100;
// otherwise the offset is 0.
void CSheetEditor::CenteringOffsets(int& offX, int& offY) const {
    const SheetViewport vp = GetViewport();
    const float w = (float)(m_nPagesAcross * g_nPageWidth) * m_fZoom;
    const float h = (float)(m_nPagesDown * g_nPageHeight) * m_fZoom;
    offX = (float)vp.client.cx > w ? (int)(((float)vp.client.cx - w) * 0.5) : 0;
    offY = (float)vp.client.cy > h ? (int)(((float)vp.client.cy - h) * 0.5) : 0;
}

CPoint CSheetEditor::SheetPointOf(CPoint client) const {
    const CPoint p = ViewPointOf(client);
    int offX, offY;
    CenteringOffsets(offX, offY);
    // Removes the centring offset, then the zoom, truncating. For example, view x 500, offX 100
    // and zoom 2 give sheet x 200.
    return CPoint((int)((float)(p.x - offX) / m_fZoom), (int)((float)(p.y - offY) / m_fZoom));
}

double CSheetEditor::SheetRightEdge() const {
    int offX, offY;
    CenteringOffsets(offX, offY);
    // The result is in view units, including the centring offset.
    return (double)((float)(m_nPagesAcross * g_nPageWidth) * m_fZoom) + offX;
}

double CSheetEditor::SheetBottomEdge() const {
    int offX, offY;
    CenteringOffsets(offX, offY);
    return (double)((float)(m_nPagesDown * g_nPageHeight) * m_fZoom) + offY;
}

// ---------------------------------------------------------------------------------------------------------
// The press

void CSheetEditor::OnSheetLButtonDown(UINT nFlags, CPoint point) {
    // p, in view space, serves the band, slider and wire start; s, in sheet units, serves hit
    // tests and placement.
    const CPoint p = ViewPointOf(point);
    const CPoint s = SheetPointOf(point);
    m_ptPressSheet = s;
    int offX, offY;
    CenteringOffsets(offX, offY);
    const double pw = g_nPageWidth * (double)m_fZoom, ph = g_nPageHeight * (double)m_fZoom;
    // Names the page under the pointer by row number and column letter, for example row 2, column
    // 3 gives "2-C". The comparisons are strict, so a point exactly on a page border names no
    // page.
    for (int r = 0; r < m_nPagesDown; ++r)
        for (int c = 0; c < m_nPagesAcross; ++c)
            if (offX + c * pw < p.x && p.x < offX + (c + 1) * pw && offY + r * ph < p.y &&
                p.y < offY + (r + 1) * ph) {
                CString page;
                page.Format("%d-%c", r + 1, 'A' + c);
                SetStatusPane(5, page);
            }

    const int hit = m_blockList.HitTest(s.x, s.y);
    // While simulating, a press never edits: it only changes the cursor or opens a slider, and a
    // press off every block closes the slider.
    if (m_bSimulation) {
        if (hit < 0) {
            DestroyValueSlider();
            return;
        }
        const int t = BlockAt(hit)->m_nType;
        if (KindHas(t, kKindSimulationSwitch)) {
            SetSheetCursor(kCursorToggle);
        } else if (IsType(t, BlockType::HsInput)) {
            // A press on a high-speed input marks the document modified and opens its value window.
            SetDocModified();
            SetSheetCursor(kCursorHsInput);
            DestroyValueSlider();
            OpenValueSlider(hit, p);
        }
        return;
    }
    // While monitoring, a press only changes the cursor over switch kinds.
    if (m_bMonitoring) {
        if (hit >= 0) {
            const int t = BlockAt(hit)->m_nType;
            if (KindHas(t, kKindMonitorSwitch))
                SetSheetCursor(kCursorToggle);
        }
        return;
    }
    if (m_bPlacing) {
        // The comment and block tools act only while their on-sheet flags are set.
        if (m_nCurTool == kToolComments) {
            if (m_bCommentToolOnSheet)
                PlaceComment(s);
        } else if (m_nCurTool == kToolConnect) {
            ConnectPress(p);
        } else if (m_bBlockToolOnSheet) {
            PlaceBlock(m_nCurTool, s);
        }
    } else if (m_nCurTool == kToolCuter) {
        CuterPress(s);
    } else {
        SelectPress(s, p);
    }
    // Every branch that reaches here restarts the band as an empty rectangle at the press.
    m_rcBand = CRect(p.x, p.y + GetViewport().scroll.y, p.x, p.y);
}

// ---------------------------------------------------------------------------------------------------------
// Placing a block

int* BlockNumberField(CItemBase* p) {
    // Returns the kind's pointer to the block's number field, or null when the kind is unknown or
    // has no such field.
    const BlockKind* kind = FindBlockKind(p->m_nType);
    return (kind != nullptr && kind->number != nullptr) ? kind->number(*p) : nullptr;
}

namespace {

bool IsDialogKind(int t) {
    return KindHas(t, kKindPlacingDialog);
}

bool IsOperandKind(int t) {
    return KindHas(t, kKindNamedOperand);
}

// The dialog's number text read as hexadecimal, right to left; any character but a digit is worth its code
// minus 55, so 'A'-'F' are 10-15.
long ParseNumberText(const CString& s) {
    // For example, "1A" gives 10 + 1*16 = 26. The weight passes 2^24 only at a seventh character,
    // so text longer than six characters returns -1. Empty text returns 0.
    long v = 0, w = 1;
    for (int i = s.GetLength() - 1; i >= 0; --i) {
        const char c = s[i];
        v += ((c >= '0' && c <= '9') ? c - '0' : (unsigned char)c - 55) * w;
        w *= 16;
        if (w > (1L << 24))
            return -1;
    }
    return v;
}

// Pin count and program bytes of a dialog kind for the chosen mode.
void PinsAndCost(CItemBase* b, int& nPins, int& nCost) {
    const BlockKind* kind = FindBlockKind(b->m_nType);
    // kKeepPins, or an unknown kind, keeps the block's current pin count.
    const int pins = kind != nullptr ? kind->Layout(kind->ModeOf(*b)).pins : kKeepPins;
    nPins = pins == kKeepPins ? b->m_nPinCount : pins;
    nCost = BlockProgramBytes(*b);
}

} // namespace

// Returns the lowest unused zero-based index without marking it, or -1 when all are used.
int CSheetEditor::TakeNumber(OperandKind kind) {
    COperandPool& pool = *m_pDoc->m_pOperandPool;
    for (int i = 0; i < pool.Count(kind); ++i)
        if (!pool.IsUsed(kind, i))
            return i;
    return -1;
}

// Every refusal returns FALSE without a message, except the Timer range refusal.
BOOL CSheetEditor::PlaceBlock(int nType, CPoint s) {
    if (m_pDoc == nullptr || m_pDoc->m_pOperandPool == nullptr)
        return FALSE;
    COperandPool& pool = *m_pDoc->m_pOperandPool;
    SetSheetCursor(kCursorBlockTool);
    CItemBase* b = NewToolBlock(nType);
    if (b == nullptr)
        return FALSE;
    const CString prefix = BlockPrefix(nType);

    // The counts are recomputed from the sheet before each limit check, then updated incrementally
    // below.
    if (KindHas(nType, kKindBlockLimit)) {
        m_nBlocksUsed = CountBlocks();
        if (m_nBlocksUsed >= MaxBlocks())
            return FALSE;
        m_nBytesUsed = ProgramBytesUsed();
        if (m_nBytesUsed >= kMaxProgramBytes)
            return FALSE;
    }

    // A limited kind without a dialog is only counted; a dialog kind is counted once its dialog
    // succeeds.
    if (KindHas(nType, kKindBlockLimit) && !IsDialogKind(nType)) {
        ++m_nBlocksUsed;
    } else if (IsDialogKind(nType)) {
        const std::optional<OperandKind> kind = OperandKindOfType(nType);
        int proposed = -1;
        if (kind) {
            if (pool.FreeCount(*kind) < 1)
                return FALSE;
            proposed = TakeNumber(*kind);
            if (proposed < 0)
                return FALSE;
        }
        PlaceDialogData data;
        data.nType = nType;
        data.pBlock = b;
        if (proposed >= 0)
            data.strNumber.Format("%.2X", proposed + 1);
        data.pModel = m_pDoc->m_pModel.get();
        data.pPool = &pool;
        data.nModelCode = m_pDoc->m_nModelCode;
        data.nHighSpeedCounters = m_pDoc->m_nHighModeCounters;
        const INT_PTR r = RunPlacingDialog(data);
        // A Boolean block is placed even when its dialog is cancelled.
        const bool placedOnCancel = IsType(nType, BlockType::Boolean);
        if (r != 1 && !placedOnCancel)
            return FALSE;
        if (r == 1 || placedOnCancel) {
            int nPins, nCost;
            // Pins and cost are taken after the dialog because the mode chosen there decides them.
            PinsAndCost(b, nPins, nCost);
            if (kind) {
                // A number outside the kind's range never marks a flag: the placing is refused instead.
                const long number = ParseNumberText(data.strNumber);
                if (number < 1 || number > pool.Count(*kind))
                    return FALSE;
                // A mode 6 Timer needs two numbers, so it is refused when only one is free.
                if (IsType(nType, BlockType::Timer) && RuleMode(b) == 6 && pool.FreeCount(*kind) == 1) {
                    ShowViewMessage(kTextTimerOverRange);
                    return FALSE;
                }
                pool.MarkNumber(*kind, (int)number);
                if (int* field = BlockNumberField(b))
                    *field = (int)number;
                // The second number is taken only after the first is marked, and is stored
                // one-based.
                if (IsType(nType, BlockType::Timer) && RuleMode(b) == 6) {
                    int second = TakeNumber(*kind);
                    if (second < 0)
                        return FALSE;
                    pool.MarkNumber(*kind, second + 1);
                    static_cast<CTimer*>(b)->m_nTimerNo2 = second + 1;
                }
            }
            ++m_nBlocksUsed;
            b->m_nPinCount = nPins;
            m_nBytesUsed += nCost;
            // The document's count of high-mode counters is handed to later dialogs as
            // nHighSpeedCounters.
            if (IsHighModeCounter(*b))
                ++m_pDoc->m_nHighModeCounters;
        }
    }

    // Non-operand kinds get the next free label for their prefix; operand kinds take a name from
    // the pool.
    if (!IsOperandKind(nType)) {
        b->m_strSymbol = NextFreeLabel(prefix);
    } else {
        const OperandKind kind = *OperandKindOfType(nType);
        if (pool.FreeCount(kind) < 1)
            return FALSE;
        // The pool index i also serves as the high-speed input index and the PWM index below.
        const int i = pool.Take(kind);
        if (i < 0)
            return FALSE;
        b->m_strSymbol = pool.Name(kind, i);
        const int n = SymbolOperandNumber(b->m_strSymbol);
        if (auto* ai = dynamic_cast<CAinput*>(b); ai && n < kValueTableSize)
            ai->m_fValue = m_analogValues[n];
        if (auto* v = dynamic_cast<CV*>(b); v && n < kValueTableSize)
            v->m_fValue = m_vValues[n];
        // A temperature input starts at the view's temperature of its channel (AT01 reads channel 1).
        if (auto* at = dynamic_cast<CAT*>(b); at && n < kValueTableSize)
            at->m_nParam = m_prog.m_nTempValues[n];
        // A high-speed input starts at the value the program keeps for that input (HS-I01, HS-I02).
        if (auto* hs = dynamic_cast<CHSInput*>(b); hs && i >= 0 && i < (int)std::size(m_prog.m_nHsiModes))
            hs->m_nInputValue = m_prog.m_nHsiModes[i];
        // A new PWM starts in mode 1, on output 1 when it is the first PWM and output 2 otherwise.
        if (auto* pwm = dynamic_cast<CPWM*>(b)) {
            pwm->m_nPwmIndex = i;
            pwm->m_nMode = 1;
            pwm->m_nOutput = i == 0 ? 1 : 2;
        }
    }
    // The position must be set first, because PlacedPins reads m_ptPos.
    b->m_ptPos = s;
    CreateBlockPins(b);
    // Ownership of the block passes from m_pendingBlock to the block list.
    AppendBlock(m_pendingBlock.release());
    PushUndoSnapshot();
    InvalidateSheet(TRUE);
    SetDocModified();
    return TRUE;
}

void CSheetEditor::PlaceComment(CPoint s) {
    SetSheetCursor(kCursorComments);
    CString text;
    // A comment is added only on OK with non-empty text.
    if (RunCommentTextDialog(text, CursorScreenPos()) != 1 || text.IsEmpty())
        return;
    // m_newComment serves as the template, so its other fields carry into every new comment.
    m_newComment.m_strText = text;
    m_newComment.m_ptPos = s;
    m_commentTable.Add(m_newComment);
    PushUndoSnapshot();
    InvalidateSheet(TRUE);
    SetDocModified();
}

} // namespace fbd
