// The diagram measured against the relay models: numbered blocks, program bytes, the models that can hold the
// diagram, and the switch to another model chosen in Select Model.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/program/OperandPool.h"

#include <algorithm>

namespace fbd {

// Looks up the block's kind and takes the program bytes of the layout for the mode the block is
// in; a type with no kind costs 0 bytes.
int BlockProgramBytes(const CItemBase& b) {
    const BlockKind* kind = FindBlockKind(b.m_nType);
    return kind != nullptr ? kind->Layout(kind->ModeOf(b)).programBytes : 0;
}

namespace {

// What one block of an operand kind adds to a diagram's needs of a model: its count and, where the model
// limits it, the highest operand number. Markers, HMI screens and PWM outputs are counted apart.
struct NeedField {
    OperandKind kind;
    // Incremented once for every block of the kind.
    int CModelNeeds::*count;
    // Raised to the highest operand number seen; null where the model sets no limit on the number,
    // so only the count is kept.
    int CModelNeeds::*highest;
};

// Each operand kind appears once. Input and Z share nInputMax, so the limit is checked against the
// higher number of the two kinds.
constexpr NeedField kNeedFields[] = {
    {OperandKind::Input, &CModelNeeds::nInput, &CModelNeeds::nInputMax},
    {OperandKind::Z, &CModelNeeds::nZ, &CModelNeeds::nInputMax},
    {OperandKind::AnalogInput, &CModelNeeds::nAnalogInput, &CModelNeeds::nAnalogInputMax},
    {OperandKind::HsInput, &CModelNeeds::nHsInput, &CModelNeeds::nHsInputMax},
    {OperandKind::Output, &CModelNeeds::nOutput, &CModelNeeds::nOutputMax},
    {OperandKind::XInput, &CModelNeeds::nX, nullptr},
    {OperandKind::YOutput, &CModelNeeds::nY, nullptr},
    {OperandKind::DataLink, &CModelNeeds::nL, &CModelNeeds::nLMax},
    {OperandKind::Timer, &CModelNeeds::nTimer, nullptr},
    {OperandKind::Counter, &CModelNeeds::nCounter, nullptr},
    {OperandKind::Rtc, &CModelNeeds::nRTC, nullptr},
    {OperandKind::Comparator, &CModelNeeds::nComparator, nullptr},
    {OperandKind::TempInput, &CModelNeeds::nAT, &CModelNeeds::nATMax},
    {OperandKind::AnalogOutput, &CModelNeeds::nAQ, nullptr},
    {OperandKind::DataRegister, &CModelNeeds::nDR, nullptr},
    {OperandKind::AddSub, &CModelNeeds::nAS, nullptr},
    {OperandKind::MulDiv, &CModelNeeds::nMD, nullptr},
    {OperandKind::Pid, &CModelNeeds::nPID, nullptr},
    {OperandKind::Mx, &CModelNeeds::nMX, nullptr},
    {OperandKind::Ar, &CModelNeeds::nAR, nullptr},
    {OperandKind::Mu, &CModelNeeds::nMu, nullptr},
};

// Walks the whole table and applies every entry whose kind matches. Example: blocks I05 and then
// I03 leave nInput at 2 and nInputMax at 5. A kind with no entry changes nothing.
void CountModelNeed(CModelNeeds& need, OperandKind kind, int nNumber) {
    for (const NeedField& f : kNeedFields) {
        if (f.kind != kind)
            continue;
        ++(need.*f.count);
        if (f.highest != nullptr)
            need.*f.highest = std::max(need.*f.highest, nNumber);
    }
}

} // namespace

int CSheetEditor::MaxBlocks() const {
    // With no document, the plain block limit applies.
    return m_pDoc ? m_pDoc->BlockLimit() : kBlockLimitPlain;
}

int CSheetEditor::CountBlocks() const {
    int n = 0;
    // Only numbered block types count; other kinds in the list are skipped.
    for (int i = 0; i < m_blockList.Size(); ++i)
        if (IsNumberedBlockType(BlockAt(i)->m_nType))
            ++n;
    return n;
}

int CSheetEditor::ProgramBytesUsed() const {
    int n = 0;
    // The sum over every block in the list, through BlockProgramBytes.
    for (int i = 0; i < m_blockList.Size(); ++i)
        n += BlockProgramBytes(*BlockAt(i));
    return n;
}

// Returns 1 only when no block uses the settings checked below and the diagram keeps to the small
// limits of oldLimits; otherwise it returns 0. As a side effect, it appends the index of every
// model that can hold the diagram to m_fittingModels, which it never clears, so the caller must
// empty that list first.
BYTE CSheetEditor::CheckModelFit() {
    BYTE result = 1;
    CModelNeeds need;
    int maxMN = 0, maxH = 0, maxTimer = 0, maxCounter = 0, maxRtc = 0, maxComparator = 0;
    int lastPwmMode = 0, lastComparatorMode = 0;
    bool highSpeed = false, oldFirmwareKinds = false;
    for (int i = 0; i < m_blockList.Size(); ++i) {
        const CItemBase* p = BlockAt(i);
        const int n = SymbolOperandNumber(p->m_strSymbol);
        const BlockKind* kind = FindBlockKind(p->m_nType);
        if (kind == nullptr)
            continue;
        // Any block of a kind flagged kKindNewFirmware makes oldLimits false.
        if (kind->Is(kKindNewFirmware))
            oldFirmwareKinds = true;
        // Blocks whose kind has an operand add to the model needs through kNeedFields; the switch
        // then handles the kinds counted apart from that table.
        if (kind->operand)
            CountModelNeed(need, *kind->operand, n);
        switch (kind->type) {
            case BlockType::Marker:
            case BlockType::NMarker:
                maxMN = std::max(maxMN, n);
                break;
            case BlockType::Hmi:
                maxH = std::max(maxH, n);
                break;
            case BlockType::Pwm:
                if (auto* pwm = dynamic_cast<const CPWM*>(p)) {
                    ++need.nPWM;
                    need.nPWMMax = std::max(need.nPWMMax, pwm->m_nPwmIndex);
                    // This is the mode of the last PWM block in list order, not the highest mode.
                    lastPwmMode = pwm->m_nMode;
                    for (int s = 0; s < kPwmStages; ++s)
                        if (pwm->m_nWidth[s] != 0 || pwm->m_nPeriodSource[s] != 0)
                            result = 0;
                }
                break;
            case BlockType::Shift:
                if (auto* sh = dynamic_cast<const CShift*>(p))
                    if (sh->m_nParam[0] > 1 || sh->m_nParam[2] > 1)
                        result = 0;
                break;
            case BlockType::DataLink:
                if (auto* l = dynamic_cast<const CLink*>(p))
                    // Summed in a wider type: the settings of a damaged block may be any int.
                    if (static_cast<long long>(l->m_nParam[2]) + l->m_nParam[4] > 15)
                        result = 0;
                break;
            case BlockType::Timer:
                if (auto* t = dynamic_cast<const CTimer*>(p))
                    maxTimer = std::max({maxTimer, t->m_nTimerNo, t->m_nTimerNo2});
                break;
            case BlockType::Counter:
                if (auto* c = dynamic_cast<const CCounter*>(p)) {
                    maxCounter = std::max(maxCounter, c->m_nCounterNo);
                    // Counter modes 6 and 7 set highSpeed, which rules out every model whose code
                    // has bit 0x08 set.
                    if (c->m_nMode == 6 || c->m_nMode == 7)
                        highSpeed = true;
                }
                break;
            case BlockType::Rtc:
                if (auto* r = dynamic_cast<const CRTC*>(p))
                    maxRtc = std::max(maxRtc, r->m_nRtcNo);
                break;
            case BlockType::Comparator:
                if (auto* a = dynamic_cast<const CAnalogCompare*>(p)) {
                    maxComparator = std::max(maxComparator, a->m_nBlockNo);
                    // The older record carries the reference alone: the Ax and Ay constants do not fit it.
                    if (a->m_fPreValue1 != 0 || a->m_fPreValue2 != 0)
                        result = 0;
                    lastComparatorMode = a->m_nMode;
                }
                break;
            default:
                break;
        }
    }
    // A highest input number of 9 or 10 is compared with the models as 8.
    if (need.nInputMax == 9 || need.nInputMax == 10)
        need.nInputMax = 8;
    if (m_pDoc != nullptr) {
        // The position of a model in the document's list is also the index passed to
        // BuildModelCode.
        for (int i = 0; i < (int)m_pDoc->m_pModels.size(); ++i) {
            if (!FitsModel(m_pDoc->m_pModels[(size_t)i], need))
                continue;
            if (highSpeed && (BuildModelCode((unsigned)i) & 0x08))
                continue;
            m_fittingModels.push_back(i);
        }
    }
    // Example: a timer numbered 16, or 100 numbered blocks, makes the function return 0 even when
    // every block setting kept result at 1.
    const bool oldLimits = CountBlocks() <= 99 && !oldFirmwareKinds && maxMN <= 15 && maxH <= 15 &&
                           maxTimer <= 15 && maxRtc <= 15 && maxComparator <= 15 && maxCounter <= 15 &&
                           need.nPWMMax <= 1 && lastPwmMode <= 1 && lastComparatorMode <= 5;
    return oldLimits ? result : 0;
}

// Returns FALSE, and changes nothing, when there is no document, the index is outside models, or
// both the model and bUseTyp2 are unchanged. Otherwise it stores the model index, code, flag and
// list in the document.
BOOL CSheetEditor::ApplySelectedModel(int nModelIndex, int bUseTyp2,
                                      const std::vector<CModelTypeRec>& models) {
    if (m_pDoc == nullptr || nModelIndex < 0 || nModelIndex >= (int)models.size())
        return FALSE;
    if (nModelIndex == m_pDoc->m_nModelIndex && bUseTyp2 == m_pDoc->m_bUseTyp2)
        return FALSE;
    m_pDoc->m_nModelIndex = nModelIndex;
    m_pDoc->m_nModelCode = BuildModelCode((unsigned)nModelIndex);
    m_pDoc->m_bUseTyp2 = bUseTyp2;
    m_pDoc->m_pModels = models;
    m_pDoc->m_nModelCount = (int)models.size();
    // The replaced record stays alive in old until the function returns, so RebuildOperandPool can
    // still read it.
    std::unique_ptr<CModelTypeRec> old = m_pDoc->ReplaceModelRecord(models[(size_t)nModelIndex].Clone());
    m_pDoc->RebuildOperandPool(old.get());
    // When the new model has no X count, settings element 5 is set to 0.
    if (m_pDoc->m_pModel->m_nX == 0)
        m_sysSettings[5] = 0;
    SetStatusPane(4, m_pDoc->m_pModel->m_strName);
    // Undo history is reset, so no undo step goes back across the model change.
    ResetUndoHistory();
    InvalidateSheet(TRUE);
    SetDocModified();
    return TRUE;
}

void CSheetEditor::OnSelectModel() {
    if (m_pDoc == nullptr || m_pDoc->m_pModel == nullptr)
        return;
    // Must be emptied before CheckModelFit, which only appends to this list.
    m_fittingModels.clear();
    ModelChoice choice;
    choice.nFit = CheckModelFit();
    choice.fitting = m_fittingModels;
    choice.nModelIndex = m_pDoc->m_nModelIndex;
    choice.bUseTyp2 = m_pDoc->m_bUseTyp2;
    choice.pCurrent = m_pDoc->m_pModel.get();
    choice.models = m_pDoc->m_pModels;
    choice.pDescriptions = &m_pDoc->m_strModelNames;
    // The dialog works on copies of the document's list and choice; the document changes only
    // through ApplySelectedModel after OK.
    if (RunModelSelectDialog(choice) != IDOK)
        return;
    // A list that does not match the project's (a damaged capacity file) is not taken.
    if (choice.models.size() != m_pDoc->m_pModels.size())
        return;
    if (!ApplySelectedModel(choice.nModelIndex, choice.bUseTyp2, choice.models))
        return;
    // Panel layout and tool window places are reset only when the model actually changed.
    LayoutPanel(1, 0, 0);
    ForgetToolWindowPlaces();
}

// Options > Panel Menu Entries: the project's menu mask; a changed mask marks the project modified.
void CSheetEditor::OnSettingDialog33070() {
    // The dialog edits a copy. Cancel, or an unchanged mask, leaves the project unmodified.
    int nWord = m_prog.m_nMenuHideMask;
    if (RunOptionWordDialog(nWord) != IDOK || nWord == m_prog.m_nMenuHideMask)
        return;
    m_prog.m_nMenuHideMask = nWord;
    SetDocModified();
}

} // namespace fbd
