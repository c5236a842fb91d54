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
    {ID_TOOL_SELECT, "Select", kToolSelect, 0, ToolRule::SelectAlways, kNoKind},
    {ID_TOOL_COMMENTS, "Comments", kToolComments, 0, ToolRule::NotMonitoring, kNoKind},
    {ID_TOOL_CONNECT, "Connect", kToolConnect, 0, ToolRule::NotMonitoring, kNoKind},
    {ID_TOOL_CUTER, "Cuter", kToolCuter, 0, ToolRule::Cuter, kNoKind},
    {ID_TOOL_INPUT, "Input", 2, 1, ToolRule::Free, K::Input},
    {ID_TOOL_ANALOG_INPUT, "Analog Input", 3, 1, ToolRule::Free, K::AnalogInput},
    {ID_TOOL_1KHZ_INPUT, "1kHz Input", 4, 1, ToolRule::ModelHas, K::HsInput},
    {ID_TOOL_OUTPUT, "Output", 5, 2, ToolRule::Free, K::Output},
    {ID_TOOL_MARKER, "Marker", 8, 2, ToolRule::Free, K::Marker},
    {ID_TOOL_N_MARKER, "N Marker", 9, 2, ToolRule::Free, K::NMarker},
    {ID_TOOL_X_INPUT, "Extension Input", 6, 1, ToolRule::Free, K::XInput},
    {ID_TOOL_Y_OUTPUT, "Extension Output", 7, 2, ToolRule::Free, K::YOutput},
    {ID_TOOL_HMI, "HMI/TEXT", 10, 1, ToolRule::Free, K::Hmi},
    {ID_TOOL_PWM, "PWM Output", 11, 4, ToolRule::Free, K::Pwm},
    {ID_TOOL_SHIFT, "Shift", 12, 2, ToolRule::Free, K::Shift},
    {ID_TOOL_DATALINK, "DataLink", 13, 1, ToolRule::Free, K::DataLink},
    {ID_TOOL_HIGH, "High Status", 14, 1, ToolRule::Always, kNoKind},
    {ID_TOOL_LOW, "Low Status", 15, 1, ToolRule::Always, kNoKind},
    {ID_TOOL_PULSE_RELAY, "Pulse relay", 16, 2, ToolRule::BelowLimit, kNoKind},
    {ID_TOOL_RS, "RS Trigger", 17, 3, ToolRule::BelowLimit, kNoKind},
    {ID_TOOL_RISING_EDGE, "D", 18, 2, ToolRule::Always, kNoKind},
    {ID_TOOL_FALLING_EDGE, "d", 19, 2, ToolRule::Always, kNoKind},
    {ID_TOOL_TIMER, "Timer", 20, 2, ToolRule::FreeBelowLimit, K::Timer},
    {ID_TOOL_COUNTER, "Counter", 21, 4, ToolRule::FreeBelowLimit, K::Counter},
    {ID_TOOL_RTC, "RTC", 22, 2, ToolRule::FreeBelowLimit, K::Rtc},
    {ID_TOOL_ANALOG_COMPARE, "Analog", 23, 4, ToolRule::FreeBelowLimit, K::Comparator},
    {ID_TOOL_AND, "And", 24, 4, ToolRule::BelowLimit, kNoKind},
    {ID_TOOL_AND_EDGE, "And(edge)", 25, 4, ToolRule::BelowLimit, kNoKind},
    {ID_TOOL_NAND, " Nand", 26, 4, ToolRule::BelowLimit, kNoKind},
    {ID_TOOL_NAND_EDGE, "Nand(edge)", 27, 4, ToolRule::BelowLimit, kNoKind},
    {ID_TOOL_OR, "OR", 28, 4, ToolRule::BelowLimit, kNoKind},
    {ID_TOOL_NOR, "Nor", 29, 4, ToolRule::BelowLimit, kNoKind},
    {ID_TOOL_XOR, "Xor", 30, 3, ToolRule::BelowLimit, kNoKind},
    {ID_TOOL_NOT, "Not", 31, 2, ToolRule::BelowLimit, kNoKind},
    {ID_TOOL_Z_INPUT, "Z Input", 32, 1, ToolRule::Free, K::Z},
    {ID_TOOL_V_INPUT, "V Input", 33, 1, ToolRule::Free, K::AnalogValue},
    {ID_TOOL_TEMP_INPUT, "", 37, 1, ToolRule::FreeFirstFile, K::TempInput},
    {ID_TOOL_ANALOG_OUTPUT, "", 38, 2, ToolRule::FreeFirstFile, K::AnalogOutput},
    {ID_TOOL_DATA_REGISTER, "", 39, 4, ToolRule::FreeBelowFirst, K::DataRegister},
    {ID_TOOL_ADD_SUB, "", 50, 6, ToolRule::FreeBelowFirst, K::AddSub},
    {ID_TOOL_MUL_DIV, "", 51, 6, ToolRule::FreeBelowFirst, K::MulDiv},
    {ID_TOOL_PID, "", 52, 9, ToolRule::FreeBelowFirst, K::Pid},
    {ID_TOOL_MX, "", 53, 9, ToolRule::FreeBelowFirst, K::Mx},
    {ID_TOOL_AR, "", 54, 12, ToolRule::FreeBelowFirst, K::Ar},
    {ID_TOOL_MU, "", 57, 2, ToolRule::FreeBelowFirst, K::Mu},
    {ID_TOOL_TRUTH_TABLE, "", 58, 5, ToolRule::BelowLimitFirst, kNoKind},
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
        *pCheck = m_nCurTool == row->nTool; // Select too: checked while no other tool is current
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
        case ToolRule::ModelHas:
            return pool != nullptr && pool->Count(row->kind) > 0;
    }
    return FALSE;
}

BOOL CSheetEditor::OnToolCommand(UINT nCmd) {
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
        OnToolCommand(ID_TOOL_INPUT);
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
