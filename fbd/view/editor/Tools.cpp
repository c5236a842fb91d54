// The editing tools: the tool table with each command's enabling rule, the block factory of the current tool,
// Select, Comments, Connect, Cuter and the palette switch, Select All, Delete All Comments, and the selection
// marks. A tool stays armed after each click; only another tool or Select ends it.
#include "fbd/view/editor/SheetEditor.h"

#include <iterator>

namespace fbd {

namespace {

using K = OperandKind;
constexpr K kNoKind = K::Input;

constexpr ToolRow kTools[] = {
    {kCmdSelectTool, "Select", kToolSelect, 0, ToolRule::SelectAlways, kNoKind},
    {kCmdToolComments, "Comments", kToolComments, 0, ToolRule::NotMonitoring, kNoKind},
    {kCmdToolConnect, "Connect", kToolConnect, 0, ToolRule::NotMonitoring, kNoKind},
    {kCmdToolCuter, "Cuter", kToolCuter, 0, ToolRule::Cuter, kNoKind},
    {32878, "Input", 2, 1, ToolRule::Free, K::Input},
    {32879, "Analog Input", 3, 1, ToolRule::Free, K::AnalogInput},
    {32880, "Output", 5, 2, ToolRule::Free, K::Output},
    {32881, "Marker", 8, 2, ToolRule::Free, K::Marker},
    {33016, "N Marker", 9, 2, ToolRule::Free, K::NMarker},
    {32883, "Extension Input", 6, 1, ToolRule::Free, K::XInput},
    {32884, "Extension Output", 7, 2, ToolRule::Free, K::YOutput},
    {32885, "HMI/TEXT", 10, 1, ToolRule::Free, K::Hmi},
    {32886, "PWM Output", 11, 4, ToolRule::Free, K::Pwm},
    {33038, "Shift", 12, 2, ToolRule::Free, K::Shift},
    {32887, "DataLink", 13, 1, ToolRule::Free, K::DataLink},
    {32977, "High Status", 14, 1, ToolRule::Always, kNoKind},
    {32978, "Low Status", 15, 1, ToolRule::Always, kNoKind},
    {32896, "Pulse relay", 16, 2, ToolRule::BelowLimit, kNoKind},
    {32971, "RS Trigger", 17, 3, ToolRule::BelowLimit, kNoKind},
    {32899, "D", 18, 2, ToolRule::Always, kNoKind},
    {32900, "d", 19, 2, ToolRule::Always, kNoKind},
    {32901, "Timer", 20, 2, ToolRule::FreeBelowLimit, K::Timer},
    {32907, "Counter", 21, 4, ToolRule::FreeBelowLimit, K::Counter},
    {32906, "RTC", 22, 2, ToolRule::FreeBelowLimit, K::Rtc},
    {32908, "Analog", 23, 4, ToolRule::FreeBelowLimit, K::Comparator},
    {32888, "And", 24, 4, ToolRule::BelowLimit, kNoKind},
    {32889, "And(edge)", 25, 4, ToolRule::BelowLimit, kNoKind},
    {32890, " Nand", 26, 4, ToolRule::BelowLimit, kNoKind},
    {32891, "Nand(edge)", 27, 4, ToolRule::BelowLimit, kNoKind},
    {32892, "OR", 28, 4, ToolRule::BelowLimit, kNoKind},
    {32893, "Nor", 29, 4, ToolRule::BelowLimit, kNoKind},
    {32894, "Xor", 30, 3, ToolRule::BelowLimit, kNoKind},
    {32895, "Not", 31, 2, ToolRule::BelowLimit, kNoKind},
    {33050, "Z Input", 32, 1, ToolRule::Free, K::Z},
    {33053, "V Input", 33, 1, ToolRule::Free, K::AnalogValue},
    {33064, "", 37, 1, ToolRule::FreeFirstFile, K::TempInput},
    {33065, "", 38, 2, ToolRule::FreeFirstFile, K::AnalogOutput},
    {33067, "", 39, 4, ToolRule::FreeBelowFirst, K::DataRegister},
    {33058, "", 50, 6, ToolRule::FreeBelowFirst, K::AddSub},
    {33059, "", 51, 6, ToolRule::FreeBelowFirst, K::MulDiv},
    {33060, "", 52, 9, ToolRule::FreeBelowFirst, K::Pid},
    {33062, "", 53, 9, ToolRule::FreeBelowFirst, K::Mx},
    {33063, "", 54, 12, ToolRule::FreeBelowFirst, K::Ar},
    {33066, "", 57, 2, ToolRule::FreeBelowFirst, K::Mu},
    {33068, "", 58, 5, ToolRule::BelowLimitFirst, kNoKind},
};

} // namespace

const ToolRow* ToolRows(int* pCount) {
    if (pCount)
        *pCount = (int)std::size(kTools);
    return kTools;
}

const ToolRow* FindToolRow(UINT nCmd) {
    for (const ToolRow& r : kTools)
        if (r.nCmd == nCmd)
            return &r;
    return nullptr;
}

namespace {

const ToolRow* FindToolByType(int nType) {
    for (const ToolRow& r : kTools)
        if (r.nTool == nType && r.nPins > 0)
            return &r;
    return nullptr;
}

} // namespace

CItemBase* CSheetEditor::NewToolBlock(int nType) {
    const ToolRow* row = FindToolByType(nType);
    if (row == nullptr)
        return nullptr;
    CItemBase* p = CreateBlock(nType);
    if (p == nullptr)
        return nullptr;
    p->m_nType = nType;
    p->m_nPinCount = row->nPins;
    m_pendingBlock.reset(p);
    m_pNewBlock = p;
    return p;
}

BOOL CSheetEditor::IsToolEnabled(UINT nCmd, BOOL* pCheck) const {
    const ToolRow* row = FindToolRow(nCmd);
    if (row == nullptr)
        return FALSE;
    if (pCheck)
        *pCheck = row->rule != ToolRule::SelectAlways && m_nCurTool == row->nTool;
    const COperandPool* pool = m_pDoc ? m_pDoc->m_pOperandPool.get() : nullptr;
    const bool free = pool != nullptr && pool->FreeCount(row->kind) > 0;
    const bool below = CountBlocks() < MaxBlocks();
    const bool firstFile = m_pDoc == nullptr || m_pDoc->m_bUseTyp2 <= 0;
    switch (row->rule) {
        case ToolRule::Always:
        case ToolRule::SelectAlways:
            return TRUE;
        case ToolRule::Free:
            return free;
        case ToolRule::BelowLimit:
            return below;
        case ToolRule::FreeBelowLimit:
            return free && below;
        case ToolRule::FreeFirstFile:
            return free && firstFile;
        case ToolRule::FreeBelowFirst:
            return free && below && firstFile;
        case ToolRule::BelowLimitFirst:
            return below && firstFile;
        case ToolRule::NotMonitoring:
            return !m_bMonitoring;
        case ToolRule::Cuter:
            return m_linkTable.Size() > 0 && !m_bSimulation && !m_bMonitoring;
    }
    return FALSE;
}

BOOL CSheetEditor::OnToolCommand(UINT nCmd) {
    switch (nCmd) {
        case kCmdSelectTool:
            OnSelectTool();
            return TRUE;
        case kCmdToolComments:
            OnToolComments();
            return TRUE;
        case kCmdToolConnect:
            OnToolConnect();
            return TRUE;
        case kCmdToolCuter:
            OnToolCuter();
            return TRUE;
        case kCmdPaletteSwitch:
            OnToggleMode33069();
            return TRUE;
        default:
            break;
    }
    const ToolRow* row = FindToolRow(nCmd);
    if (row == nullptr || row->nPins == 0)
        return FALSE;
    m_bPlacing = 1;
    m_nCurTool = row->nTool;
    return TRUE;
}

void CSheetEditor::OnSelectTool() {
    if (m_bSimulation)
        StopSimulation();
    ShowPalettes(FALSE);
    m_nPaletteShown = 0;
    m_bPlacing = 0;
    m_nWireState[0] = 0;
    m_nWireState[1] = 1;
    m_nWireState[2] = -1;
    m_nCurTool = kToolSelect;
    m_bToolDrag = 0;
    m_nToolPhase = -1;
    InvalidateSheet(TRUE);
}

void CSheetEditor::OnToolComments() {
    if (m_bSimulation)
        StopSimulation();
    ShowPalettes(FALSE);
    m_bPlacing = 1;
    m_nCurTool = kToolComments;
}

void CSheetEditor::OnToolConnect() {
    if (m_bSimulation)
        StopSimulation();
    ShowPalettes(FALSE);
    m_bPlacing = 1;
    m_nCurTool = kToolConnect;
    InvalidateSheet(TRUE);
}

void CSheetEditor::OnToolCuter() {
    ShowPalettes(FALSE);
    m_bPlacing = 0;
    m_nCurTool = kToolCuter;
    InvalidateSheet(TRUE);
}

void CSheetEditor::OnToggleMode33069() {
    if (m_bSimulation)
        StopSimulation();
    m_nPaletteShown = m_nPaletteShown ? 0 : 1;
    if (m_nPaletteShown) {
        ShowPalettes(TRUE);
        OnToolCommand(kCmdToolInput);
    } else {
        ShowPalettes(FALSE);
        OnSelectTool();
    }
}

void CSheetEditor::StopPlacing() {
    ShowPalettes(FALSE);
    if (m_nCurTool == kToolCuter || m_bPlacing)
        m_bPlacing = 0;
    if (m_nCurTool == kToolConnect) {
        m_nWireState[0] = 0;
        m_nWireState[1] = 1;
    }
    m_nCurTool = kToolNone;
    ClearEditMarks();
}

// ---------------------------------------------------------------------------------------------------------
// Selection marks

void CSheetEditor::ClearEditMarks() {
    m_bHasSelection = 0;
    m_selBlocks.clear();
    m_selComments.clear();
    m_selLinks.clear();
    m_nSelBlocks = m_nSelComments = m_nSelLinks = 0;
    for (int i = 0; i < m_blockList.Size(); ++i)
        BlockAt(i)->m_bSelected = 0;
    for (auto& c : m_commentTable.m_comments)
        c.m_bSelected = 0;
    for (auto& l : m_linkTable.m_links)
        l.m_bSelected = 0;
}

void CSheetEditor::SelectBlock(int i) {
    if (i < 0 || i >= m_blockList.Size() || BlockAt(i)->m_bSelected)
        return;
    BlockAt(i)->m_bSelected = 1;
    m_selBlocks.push_back(i);
    ++m_nSelBlocks;
    m_bHasSelection = 1;
}

void CSheetEditor::SelectComment(int i) {
    if (i < 0 || i >= m_commentTable.Size() || m_commentTable.m_comments[(size_t)i].m_bSelected)
        return;
    m_commentTable.m_comments[(size_t)i].m_bSelected = 1;
    m_selComments.push_back(i);
    ++m_nSelComments;
    m_bHasSelection = 1;
}

void CSheetEditor::SelectLink(int i) {
    if (i < 0 || i >= m_linkTable.Size() || LinkAt(i).m_bSelected)
        return;
    LinkAt(i).m_bSelected = 1;
    m_selLinks.push_back(i);
    ++m_nSelLinks;
    m_bHasSelection = 1;
}

BOOL CSheetEditor::IsNearPoint(int x, int y, int a, int b) {
    return a - 4 <= x && x < a + 4 && b - 4 <= y && y < b + 4;
}

void CSheetEditor::OnEditSelectAll() {
    ClearEditMarks();
    for (int i = 0; i < m_blockList.Size(); ++i)
        SelectBlock(i);
    for (int i = 0; i < m_commentTable.Size(); ++i)
        SelectComment(i);
    for (int i = 0; i < m_linkTable.Size(); ++i)
        SelectLink(i);
    m_bHasSelection = (m_nSelBlocks > 0 || m_nSelComments > 0 || m_nSelLinks > 0) ? 1 : 0;
    InvalidateSheet(TRUE);
}

void CSheetEditor::OnDeleteAllComments() {
    m_selComments.clear();
    m_nSelComments = 0;
    m_commentTable.m_comments.clear();
    m_commentTable.m_nCount = 0;
    if (m_nSelBlocks == 0 && m_nSelLinks == 0)
        m_bHasSelection = 0;
    PushUndoSnapshot();
    SetDocModified();
    InvalidateSheet(TRUE);
}

BOOL CSheetEditor::CanDeleteAllComments() const {
    return m_commentTable.Size() > 0 && !EditingBlocked();
}

} // namespace fbd
