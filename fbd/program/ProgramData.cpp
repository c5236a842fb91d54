// The FBD program: start values, the owning block list (deep copy, compare), exchange with a freshly read
// project, and the block model's view of it.
#include "fbd/program/ProgramData.h"

#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace fbd {

namespace {

template <class T, size_t N> void SwapArray(T (&a)[N], T (&b)[N]) {
    for (size_t i = 0; i < N; ++i)
        std::swap(a[i], b[i]);
}

template <class T, size_t N> bool TableValue(const T (&table)[N], int n, T& value) {
    if (n < 0 || n >= (int)N)
        return false;
    value = table[n];
    return true;
}

} // namespace

ProgramBlockList::~ProgramBlockList() {
    Clear();
}

ProgramBlockList::ProgramBlockList(const ProgramBlockList& other) : BlockList() {
    *this = other;
}

ProgramBlockList::ProgramBlockList(ProgramBlockList&& other) noexcept : BlockList() {
    *this = std::move(other);
}

ProgramBlockList& ProgramBlockList::operator=(const ProgramBlockList& other) {
    if (this == &other)
        return *this;
    std::deque<CItemBase*> copy;
    for (const CItemBase* p : other.m_blocks)
        copy.push_back(p ? p->Clone() : nullptr);
    Clear();
    m_blocks = std::move(copy);
    m_nCount = other.m_nCount;
    return *this;
}

ProgramBlockList& ProgramBlockList::operator=(ProgramBlockList&& other) noexcept {
    if (this == &other)
        return *this;
    Clear();
    m_blocks = std::move(other.m_blocks);
    m_nCount = other.m_nCount;
    other.m_blocks.clear();
    other.m_nCount = 0;
    return *this;
}

void ProgramBlockList::Clear() {
    for (CItemBase* p : m_blocks)
        delete p;
    m_blocks.clear();
    m_nCount = 0;
}

CFbdProgram::CFbdProgram() {
    std::memset(m_userGlyphs, 0, sizeof m_userGlyphs);
}

CFbdProgram::~CFbdProgram() {
    ClearDiagram();
}

void CFbdProgram::ClearDiagram() {
    m_blockList.Clear();
    m_pinTable.m_pins.clear();
    m_pinTable.m_nCount = 0;
    m_linkTable.m_links.clear();
    m_linkTable.m_nCount = 0;
    m_commentTable.m_comments.clear();
    m_commentTable.m_nCount = 0;
}

void CFbdProgram::RestoreDiagramFrom(const CFbdProgram& o) {
    m_blockList = o.m_blockList;
    m_commentTable = o.m_commentTable;
    m_linkTable = o.m_linkTable;
    m_pinTable = o.m_pinTable;
    m_nPagesDown = o.m_nPagesDown;
    m_nPagesAcross = o.m_nPagesAcross;
}

void CFbdProgram::SwapProjectData(CFbdProgram& o) {
    std::swap(m_commentTable, o.m_commentTable);
    std::swap(m_blockList, o.m_blockList);
    std::swap(m_pinTable, o.m_pinTable);
    std::swap(m_linkTable, o.m_linkTable);
    SwapArray(m_userGlyphs, o.m_userGlyphs);
    std::swap(m_nPassword, o.m_nPassword);
    std::swap(m_nPagesDown, o.m_nPagesDown);
    std::swap(m_nPagesAcross, o.m_nPagesAcross);
    SwapArray(m_sysSettings, o.m_sysSettings);
    SwapArray(m_analogGain, o.m_analogGain);
    SwapArray(m_analogOffset, o.m_analogOffset);
    SwapArray(m_analogOffsetPos, o.m_analogOffsetPos);
    SwapArray(m_strTitleBlock, o.m_strTitleBlock);
    std::swap(m_stimuli, o.m_stimuli);
    std::swap(m_nMenuHideMask, o.m_nMenuHideMask);
    std::swap(m_nPanelLanguage, o.m_nPanelLanguage);
    std::swap(m_nPanelCharset, o.m_nPanelCharset);
    SwapArray(m_relaySettings, o.m_relaySettings);
    std::swap(m_bSignedValues, o.m_bSignedValues);
    std::swap(m_nDstMode, o.m_nDstMode);
    for (int g = 0; g < kDstGroups; ++g)
        SwapArray(m_dstRules[g], o.m_dstRules[g]);
    SwapArray(m_nHsiModes, o.m_nHsiModes);
    SwapArray(m_analogValues, o.m_analogValues);
    SwapArray(m_vValues, o.m_vValues);
    SwapArray(m_nTempValues, o.m_nTempValues);
    SwapArray(m_nAnalogOutValues, o.m_nAnalogOutValues);
    SwapArray(m_aqModes, o.m_aqModes);
    SwapArray(m_aqRawValues, o.m_aqRawValues);
    SwapArray(m_specialDr, o.m_specialDr);
}

void CFbdProgram::ApplyOutsideState(const char* pszPrefix, int nIndex, int nState) {
    CString strName;
    strName.Format("%s%.2X", pszPrefix, nIndex + 1);
    CItemBase* pBlock = nullptr;
    for (CItemBase* p : m_blockList.m_blocks)
        if (p != nullptr && p->m_strSymbol == strName) {
            pBlock = p;
            break;
        }
    if (pBlock == nullptr)
        return;
    CSwitchedElement* pMarks = SwitchMarksOf(pBlock);
    if (pMarks && pMarks->m_bForced)
        return;
    if (IsType(pBlock->m_nType, BlockType::AnalogInput)) {
        if (nIndex >= 0 && nIndex + 1 < kValueTableSize)
            static_cast<CAinput*>(pBlock)->m_fValue = m_analogValues[nIndex + 1];
    } else if (pMarks && IsTypeIn(pBlock->m_nType, {BlockType::Input, BlockType::XInput, BlockType::Marker,
                                                    BlockType::NMarker})) {
        pMarks->m_bJustSet = 1;
    }
    if (pBlock->m_nValue != nState)
        pBlock->m_nPrevValue = pBlock->m_nValue;
    pBlock->m_nValue = nState;
}

void CFbdProgram::SetAnalogSettings(int nChannel, int nGain, int nOffset, int bOffsetPositive) {
    if (nChannel < 1 || nChannel > kAnalogChannels)
        return;
    m_analogGain[nChannel - 1] = nGain;
    m_analogOffset[nChannel - 1] = nOffset;
    m_analogOffsetPos[nChannel - 1] = bOffsetPositive ? 1 : 0;
    const BlockViewScope shown(this); // the V value is read from this program's tables
    for (CItemBase* p : m_blockList.m_blocks)
        if (CV* v = dynamic_cast<CV*>(p); v != nullptr && AnalogChannel(v->m_strSymbol, 1) == nChannel)
            v->KeepShownValue();
}

void CFbdProgram::SetLiveLook(int bSimulating, int bMonitoring) {
    for (CItemBase* p : m_blockList.m_blocks)
        if (p) {
            p->m_bSimulating = bSimulating;
            p->m_bMonitoring = bMonitoring;
        }
    for (LinkRecord& l : m_linkTable.m_links) {
        l.m_bSimulating = bSimulating;
        l.m_bMonitoring = bMonitoring;
    }
}

std::vector<int> CFbdProgram::UnstorableUserGlyphs() const {
    std::vector<int> lost;
    for (int n = kStoredUserGlyphs; n < kUserGlyphs; ++n) {
        const BYTE* p = m_userGlyphs + n * kGlyphBytes;
        if (std::any_of(p, p + kGlyphBytes, [](BYTE b) { return b != 0; }))
            lost.push_back(n + 1);
    }
    return lost;
}

bool CFbdProgram::GetAnalogValue(int n, float& value) const {
    return TableValue(m_analogValues, n, value);
}

// The calibration arrays hold input i at element i - 1.
bool CFbdProgram::GetAnalogGain(int n, int& value) const {
    return TableValue(m_analogGain, n - 1, value);
}

bool CFbdProgram::GetAnalogOffset(int n, int& value) const {
    return TableValue(m_analogOffset, n - 1, value);
}

bool CFbdProgram::GetTempValue(int n, int& value) const {
    return TableValue(m_nTempValues, n, value);
}

bool CFbdProgram::GetAnalogOutValue(int n, int& value) const {
    return TableValue(m_nAnalogOutValues, n, value);
}

} // namespace fbd
