// The block property dispatcher: a double click on a block, Properties and the placing of a new function
// block open the dialog that the block kind's row names (the table in BlockDialogTable.cpp), on the program
// of this view. After OK the dispatcher brings what depends on the block up to date: the operand name and its
// connections, the used flags of the pool, the pins and links of a mode change, the document's fast
// counters, the HMI references. Then the closing steps: one undo step, the sheet redrawn, the document marked
// modified. Cancel changes nothing of the block; the timer's HMI references are brought up to date however
// its dialog closed, and the closing steps run after Cancel too, but for the kinds whose frame says otherwise
// (the data register and the analog function blocks). Every kind but the split item, whose row names no
// dialog, has one.
#include "fbd/app/shell/LorvoPCView.h"

#include "fbd/program/OperandPool.h"
#include "fbd/app/shell/BlockDialogTable.h"
#include "fbd/app/shell/BlockPoolEdits.h"
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/blocks/Pwm.h"
#include "fbd/blocks/Timer.h"
#include "fbd/dialogs/BlockProps.h"
#include "fbd/view/editor/ModePins.h"

#include <algorithm>

namespace fbd {

namespace {

constexpr UINT kStrTimerModeRefused = 62158;
constexpr int kHmiBlocks = 31;

// The mode that decides a block's pins: the PWM block's type, else the kind's mode.
int PinModeOf(const BlockKind& kind, const CItemBase& block) {
    if (kind.type == BlockType::Pwm)
        return static_cast<const CPWM&>(block).m_nMode;
    return kind.ModeOf(block);
}

bool IsFastCounterMode(int nMode) {
    return nMode == 6 || nMode == 7;
}

} // namespace

// The HMI blocks H01 to H1F blank the references of their screens to blocks that are gone or changed.
bool CLorvoPCView::RenewHmiReferences() {
    bool bChanged = false;
    for (int n = 1; n <= kHmiBlocks; ++n)
        bChanged = m_editor.UpdateHmiReferences(n) || bChanged;
    ++m_nHmiRenewals;
    return bChanged;
}

// The closing steps of an edit: the undo step holds no live values of the links, then the redraw and the mark.
void CLorvoPCView::RecordBlockEdit() {
    m_editor.PushUndoSnapshot();
    if (!m_editor.m_undo.entries.empty())
        for (LinkRecord& link : m_editor.m_undo.entries.back().m_linkTable.m_links)
            link.m_nValue = 0;
    InvalidateSheet(TRUE);
    SetDocModified();
}

void CLorvoPCView::EditBlockParams(CItemBase* pBlock) {
    if (pBlock == nullptr)
        return;
    const BlockKind* pKind = FindBlockKind(pBlock->m_nType);
    if (pKind == nullptr || pKind->type == BlockType::Split)
        return;
    // While a program goes to or comes from the relay, a tick may rebuild the diagram under an open dialog:
    // no dialog opens then.
    if (m_session.m_bUploading || m_session.m_bDownloading)
        return;
    const BlockDialogRow* pRow = FindBlockDialogRow(pKind->dialogId);
    if (pRow == nullptr)
        return;
    CLorvoPCDoc* pDoc = GetDocument();
    COperandPool* pPool = pDoc != nullptr ? pDoc->m_pOperandPool.get() : nullptr;
    const BlockPropsFrame frame = pKind->props;

    ViewDialogContext ctx;
    ctx.pProgram = &m_program;
    ctx.pModel = pDoc != nullptr ? pDoc->m_pModel.get() : nullptr;
    ctx.pPool = pPool;
    switch (frame.editing) {
        case EditingFlag::None:
            ctx.bEditable = TRUE;
            break;
        case EditingFlag::NoSimulation:
            ctx.bEditable = m_simulator.m_bSimulation == 0;
            break;
        case EditingFlag::NoSimulationMonitor:
            ctx.bEditable = m_simulator.m_bSimulation == 0 && m_session.m_bMonitoring == 0;
            break;
    }
    const std::optional<int> oldNumber = pKind->NumberOf(*pBlock);
    if (oldNumber)
        ctx.strNumber.Format("%.2X", *oldNumber);
    if (pDoc != nullptr) {
        ctx.nModelCode = pDoc->m_nModelCode;
        ctx.nStationId = pDoc->m_nStationId;
        ctx.nFastCounters = pDoc->m_nHighModeCounters;
        ctx.bUseTyp2 = pDoc->m_bUseTyp2;
    }
    ctx.bMonitoring = m_session.m_bMonitoring != 0;
    const CString strSymbol = pBlock->m_strSymbol;
    ctx.isPinConnected = [this, strSymbol](int nPin) {
        return m_editor.IsPinConnected(strSymbol, nPin) != 0;
    };

    const int nOldMode = PinModeOf(*pKind, *pBlock);
    const int nOldSecond = pKind->type == BlockType::Timer ? static_cast<CTimer*>(pBlock)->m_nTimerNo2 : 0;
    BlockDialogResult result;
    const INT_PTR nResult = pRow->Run(*pBlock, ctx, result);

    if (nResult == kDialogRefusedTimerMode) {
        // Nothing of the block was written: no HMI upkeep, no undo step, no redraw.
        CString strText;
        strText.LoadString(kStrTimerModeRefused);
        ShowMessageDialog(strText);
        return;
    }
    // Cancel, Esc and the close box: the dialog wrote nothing back. The timer's references are renewed all the
    // same (a screen that still named a timer no longer there is blanked now); then the closing steps, for the
    // kinds that take them after Cancel.
    if (nResult != IDOK) {
        if (frame.hmi == HmiRenewal::Closed)
            RenewHmiReferences();
        if (frame.cancelCloses)
            RecordBlockEdit();
        return;
    }
    if (pKind->Is(kKindNamedOperand))
        ApplyOperandName(pBlock, strSymbol, result.strName, nOldMode);
    else
        ApplyNumberedBlock(pBlock, oldNumber.value_or(0), result.strNumber, nOldMode, nOldSecond);
    if (frame.hmi == HmiRenewal::Ok || frame.hmi == HmiRenewal::Closed)
        RenewHmiReferences();
    // An input value the user set in the dialog (Ai, V, HS-I) while the simulation runs (Properties and the
    // Parameter List reach these dialogs then) is the project's from now on: Simulator off does not put the
    // value from before the dialog back. While monitoring no block dialog opens (the double click, the right
    // press, Properties and the Parameter List are off), so the monitor keeps no edit of a dialog.
    if (m_simulator.m_bSimulation)
        m_simulator.InputValueEdited(*pBlock);
    RecordBlockEdit();
}

// A named operand block after OK: a PWM block's type change edits its pins first; then, when the dialog chose
// another name of the pool, the connections that carried the old name carry the new one, the block takes it
// and the used flag moves. A name the pool does not hold clears no flag of another block.
void CLorvoPCView::ApplyOperandName(CItemBase* pBlock, const CString& strOld, const CString& strNew,
                                    int nOldMode) {
    const BlockKind* pKind = FindBlockKind(pBlock->m_nType);
    if (pKind->type == BlockType::Pwm) {
        const int nNewType = PinModeOf(*pKind, *pBlock);
        pBlock->m_nPinCount = nNewType == 1 ? 4 : 1;
        if (nNewType != nOldMode)
            EditPwmPins(m_editor, pBlock, nOldMode, nNewType);
    }
    CLorvoPCDoc* pDoc = GetDocument();
    COperandPool* pPool = pDoc != nullptr ? pDoc->m_pOperandPool.get() : nullptr;
    if (pPool == nullptr || !pKind->operand)
        return;
    if (!MoveOperandName(*pPool, *pKind->operand, strOld, strNew))
        return;
    m_editor.RenameConnection(strOld, strNew);
    pBlock->m_strSymbol = strNew;
    if (pKind->props.hmi == HmiRenewal::OkNameChanged)
        RenewHmiReferences();
}

// A numbered function block after OK: the number procedure in the kind's pool group, then what the kind's
// mode change needs. A number outside the group keeps the block's number (and its flag).
void CLorvoPCView::ApplyNumberedBlock(CItemBase* pBlock, int nOldNumber, const CString& strNumber,
                                      int nOldMode, int nOldSecond) {
    const BlockKind* pKind = FindBlockKind(pBlock->m_nType);
    CLorvoPCDoc* pDoc = GetDocument();
    COperandPool* pPool = pDoc != nullptr ? pDoc->m_pOperandPool.get() : nullptr;
    const int nNewMode = pKind->ModeOf(*pBlock);
    const CString strSymbol = pBlock->m_strSymbol;

    if (pPool != nullptr && pKind->operand && pKind->number != nullptr) {
        const int n = ParseBlockNumber(strNumber);
        if (pKind->type == BlockType::Timer)
            ApplyTimerNumbers(*pPool, *static_cast<CTimer*>(pBlock), nOldNumber, n, nOldMode, nOldSecond);
        else
            *pKind->number(*pBlock) = fbd::ApplyBlockNumber(*pPool, *pKind->operand, nOldNumber, n);
    }

    switch (pKind->type) {
        case BlockType::Timer:
            EditTimerPins(m_editor, pBlock, nOldMode, nNewMode, pPool);
            break;
        case BlockType::Counter: {
            auto* c = static_cast<CCounter*>(pBlock);
            const bool bWasFast = IsFastCounterMode(nOldMode), bFast = IsFastCounterMode(nNewMode);
            if (pDoc != nullptr && bFast != bWasFast)
                pDoc->m_nHighModeCounters = std::max(0, pDoc->m_nHighModeCounters + (bFast ? 1 : -1));
            if (bFast != bWasFast)
                m_editor.UnlinkInputPin1(strSymbol);
            EditCounterPins(m_editor, pBlock, nOldMode, nNewMode);
            // Counting modes that keep their count over a stop (system setting 3) hand it to the new mode.
            if (m_program.m_sysSettings[3] == 1 && (nOldMode == 2 || nOldMode == 3 || nOldMode == 5)) {
                if (nNewMode == 2)
                    c->m_nCurValue = std::min(c->m_nCurValue, c->m_nPreset);
                else if (nNewMode == 0 || nNewMode == 1 || nNewMode == 4 || nNewMode == 6 || nNewMode == 7)
                    c->m_nCurValue = 0;
            }
            m_simulator.ClampBlockRuntimeValues(strSymbol);
            break;
        }
        case BlockType::Comparator:
            EditComparatorPins(m_editor, pBlock, nOldMode, nNewMode);
            break;
        case BlockType::Ar:
            pBlock->m_nPinCount = nNewMode == 2 ? 11 : 12;
            if (nNewMode != nOldMode)
                EditRampPins(m_editor, pBlock, nOldMode, nNewMode);
            break;
        default:
            break;
    }
}

// The placing of a new function block runs the kind's dialog on the new block, which is not yet in the
// program: no pins to look at, the number the editor proposes.
INT_PTR CLorvoPCView::RunPlacingDialog(PlaceDialogData& data) {
    if (data.pBlock == nullptr)
        return IDCANCEL;
    const BlockKind* pKind = FindBlockKind(data.nType);
    const BlockDialogRow* pRow = pKind != nullptr ? FindBlockDialogRow(pKind->dialogId) : nullptr;
    if (pRow == nullptr)
        return IDOK; // a kind without a dialog: the block keeps its defaults and the proposed number
    CLorvoPCDoc* pDoc = GetDocument();
    ViewDialogContext ctx;
    ctx.pProgram = &m_program;
    ctx.pModel = data.pModel;
    ctx.pPool = data.pPool;
    ctx.bEditable = TRUE;
    ctx.bPlacing = TRUE;
    ctx.strNumber = data.strNumber;
    ctx.nModelCode = data.nModelCode;
    ctx.nFastCounters = data.nHighSpeedCounters;
    if (pDoc != nullptr) {
        ctx.nStationId = pDoc->m_nStationId;
        ctx.bUseTyp2 = pDoc->m_bUseTyp2;
    }
    BlockDialogResult result;
    const INT_PTR r = pRow->Run(*data.pBlock, ctx, result);
    if (r == IDOK && !result.strNumber.IsEmpty())
        data.strNumber = result.strNumber;
    return r;
}

// Properties of the item menu and the Edit menu: the Parameters List of the selected blocks, whose double
// click opens a block's own dialog.
void CLorvoPCView::OnEditProperties() {
    if (m_editor.m_selBlocks.empty())
        return;
    RunParameterList(true);
}

void CLorvoPCView::OnUpdateEditProperties(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_editor.m_selBlocks.empty() && !m_session.m_bMonitoring);
}

} // namespace fbd
