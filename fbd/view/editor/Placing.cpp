// The left press on the sheet: pointer to sheet units, the page pane, presses while the diagram runs, and the
// placing tools. A block is numbered from the operand pool, parameterised through its kind's dialog (defaults
// when none is attached), given its pins and appended; capacity refusals are silent.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/app/OperandPool.h"

namespace fbd {

// ---------------------------------------------------------------------------------------------------------
// Coordinates

CPoint CSheetEditor::ViewPointOf(CPoint client) const {
    const SheetViewport vp = GetViewport();
    return CPoint(client.x + vp.scroll.x, client.y + vp.scroll.y);
}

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
    return CPoint((int)((float)(p.x - offX) / m_fZoom), (int)((float)(p.y - offY) / m_fZoom));
}

double CSheetEditor::SheetRightEdge() const {
    int offX, offY;
    CenteringOffsets(offX, offY);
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
    const CPoint p = ViewPointOf(point);
    const CPoint s = SheetPointOf(point);
    m_ptPressSheet = s;
    int offX, offY;
    CenteringOffsets(offX, offY);
    const double pw = g_nPageWidth * (double)m_fZoom, ph = g_nPageHeight * (double)m_fZoom;
    for (int r = 0; r < m_nPagesDown; ++r)
        for (int c = 0; c < m_nPagesAcross; ++c)
            if (offX + c * pw < p.x && p.x < offX + (c + 1) * pw && offY + r * ph < p.y &&
                p.y < offY + (r + 1) * ph) {
                CString page;
                page.Format("%d-%c", r + 1, 'A' + c);
                SetStatusPane(5, page);
            }

    const int hit = m_blockList.HitTest(s.x, s.y);
    if (m_bSimulation) {
        if (hit < 0) {
            DestroyValueSlider();
            return;
        }
        const int t = BlockAt(hit)->m_nType;
        if (t == 2 || t == 6 || t == 8 || t == 9 || t == 32 || t == 37 || t == 38) {
            SetSheetCursor(kCursorToggle);
        } else if (t == 4) {
            SetDocModified();
            SetSheetCursor(kCursorHsInput);
            DestroyValueSlider();
            OpenValueSlider(hit, p);
        }
        return;
    }
    if (m_bMonitoring) {
        if (hit >= 0) {
            const int t = BlockAt(hit)->m_nType;
            if (t == 2 || t == 6 || t == 8 || t == 9 || t == 32)
                SetSheetCursor(kCursorToggle);
        }
        return;
    }
    if (m_bPlacing) {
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
    m_rcBand = CRect(p.x, p.y + GetViewport().scroll.y, p.x, p.y);
}

// ---------------------------------------------------------------------------------------------------------
// Placing a block

int* BlockNumberField(CItemBase* p) {
    switch (p->m_nType) {
        case 20:
            if (auto* b = dynamic_cast<CTimer*>(p))
                return &b->m_nTimerNo;
            break;
        case 21:
            if (auto* b = dynamic_cast<CCounter*>(p))
                return &b->m_nCounterNo;
            break;
        case 22:
            if (auto* b = dynamic_cast<CRTC*>(p))
                return &b->m_nRtcNo;
            break;
        case 23:
            if (auto* b = dynamic_cast<CAnalogCompare*>(p))
                return &b->m_nBlockNo;
            break;
        case 39:
            if (auto* b = dynamic_cast<CDR*>(p))
                return &b->m_nDrNo;
            break;
        case 50:
        case 51:
            if (auto* b = dynamic_cast<CArithBlock*>(p))
                return &b->m_nBlockNo;
            break;
        case 52:
            if (auto* b = dynamic_cast<CPID*>(p))
                return &b->m_nBlockNo;
            break;
        case 53:
            if (auto* b = dynamic_cast<CMX*>(p))
                return &b->m_nMxNo;
            break;
        case 54:
            if (auto* b = dynamic_cast<CAR*>(p))
                return &b->m_nBlockNo;
            break;
        case 57:
            if (auto* b = dynamic_cast<CMU*>(p))
                return &b->m_nMuNo;
            break;
        default:
            break;
    }
    return nullptr;
}

namespace {

bool IsDialogKind(int t) {
    return (t >= 20 && t <= 23) || t == 39 || (t >= 50 && t <= 54) || t == 57 || t == 58;
}

bool IsOperandKind(int t) {
    return (t >= 2 && t <= 13) || t == 32 || t == 33 || t == 37 || t == 38;
}

// The dialog's number text read as hexadecimal, right to left; any character but a digit is worth its code
// minus 55, so 'A'-'F' are 10-15.
long ParseNumberText(const CString& s) {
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
    const int mode = RuleMode(b);
    nPins = b->m_nPinCount;
    nCost = BlockProgramBytes(*b);
    switch (b->m_nType) {
        case 20:
            if (mode == 0 || mode == 4)
                nPins = 4;
            else if (mode == 1 || mode == 2 || mode == 3 || mode == 5)
                nPins = 5;
            else if (mode == 6)
                nPins = 6;
            else if (mode == 7)
                nPins = 4;
            break;
        case 21:
            nPins = mode == 7 ? 7 : 6;
            break;
        case 23:
            if (mode >= 0 && mode <= 2)
                nPins = 5;
            else if (mode == 5)
                nPins = 5;
            else if (mode == 3 || mode == 4 || mode == 6 || mode == 7)
                nPins = 4;
            break;
        case 39:
            nPins = 4;
            break;
        case 50:
        case 51:
            nPins = 6;
            break;
        case 52:
        case 53:
            nPins = 9;
            break;
        case 54:
            if (auto* ar = dynamic_cast<CAR*>(b))
                nPins = ar->m_nMode == 2 ? 11 : 12;
            break;
        case 57:
            nPins = 2;
            break;
        case 58:
            nPins = 5;
            break;
        default:
            break;
    }
}

} // namespace

int CSheetEditor::TakeNumber(OperandKind kind) {
    COperandPool& pool = *m_pDoc->m_pOperandPool;
    for (int i = 0; i < pool.Count(kind); ++i)
        if (!pool.IsUsed(kind, i))
            return i;
    return -1;
}

BOOL CSheetEditor::PlaceBlock(int nType, CPoint s) {
    if (m_pDoc == nullptr || m_pDoc->m_pOperandPool == nullptr)
        return FALSE;
    COperandPool& pool = *m_pDoc->m_pOperandPool;
    SetSheetCursor(kCursorBlockTool);
    CItemBase* b = NewToolBlock(nType);
    if (b == nullptr)
        return FALSE;
    const CString prefix = BlockPrefix(nType);

    if ((nType >= 16 && nType <= 31) || nType == 39 || (nType >= 50 && nType <= 54) || nType == 57 ||
        nType == 58) {
        m_nBlocksUsed = CountBlocks();
        if (m_nBlocksUsed >= MaxBlocks())
            return FALSE;
        m_nBytesUsed = ProgramBytesUsed();
        if (m_nBytesUsed >= kMaxProgramBytes)
            return FALSE;
    }

    if ((nType >= 16 && nType <= 19) || (nType >= 24 && nType <= 31)) {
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
        data.bSignedValues = m_bSignedValues;
        const INT_PTR r = RunPlacingDialog(data);
        if (r != 1 && nType != 58)
            return FALSE;
        if (r == 1 || nType == 58) {
            int nPins, nCost;
            PinsAndCost(b, nPins, nCost);
            if (kind) {
                // A number outside the kind's range never marks a flag: the placing is refused instead.
                const long number = ParseNumberText(data.strNumber);
                if (number < 1 || number > pool.Count(*kind))
                    return FALSE;
                if (nType == 20 && RuleMode(b) == 6 && pool.FreeCount(*kind) == 1) {
                    ShowViewMessage(kTextTimerOverRange);
                    return FALSE;
                }
                pool.MarkNumber(*kind, (int)number);
                if (int* field = BlockNumberField(b))
                    *field = (int)number;
                if (nType == 20 && RuleMode(b) == 6) {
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
            if (IsHighSpeedCounter(*b))
                ++m_pDoc->m_nHighModeCounters;
        }
    }

    if (!IsOperandKind(nType)) {
        b->m_strSymbol = NextFreeLabel(prefix);
    } else {
        const OperandKind kind = *OperandKindOfType(nType);
        if (pool.FreeCount(kind) < 1)
            return FALSE;
        const int i = pool.Take(kind);
        if (i < 0)
            return FALSE;
        b->m_strSymbol = pool.Name(kind, i);
        const int n = SymbolOperandNumber(b->m_strSymbol);
        if (auto* ai = dynamic_cast<CAinput*>(b); ai && n < kValueTableSize)
            ai->m_fValue = m_analogValues[n];
        if (auto* v = dynamic_cast<CV*>(b); v && n < kValueTableSize)
            v->m_fValue = m_vValues[n];
        if (auto* pwm = dynamic_cast<CPWM*>(b)) {
            pwm->m_nPwmIndex = i;
            pwm->m_nMode = 1;
            pwm->m_nOutput = i == 0 ? 1 : 2;
        }
    }
    b->m_ptPos = s;
    CreateBlockPins(b);
    AppendBlock(m_pendingBlock.release());
    PushUndoSnapshot();
    InvalidateSheet(TRUE);
    SetDocModified();
    return TRUE;
}

void CSheetEditor::PlaceComment(CPoint s) {
    SetSheetCursor(kCursorComments);
    CString text;
    if (RunCommentTextDialog(text, CursorScreenPos()) != 1 || text.IsEmpty())
        return;
    m_newComment.m_strText = text;
    m_newComment.m_ptPos = s;
    m_commentTable.Add(m_newComment);
    PushUndoSnapshot();
    InvalidateSheet(TRUE);
    SetDocModified();
}

} // namespace fbd
