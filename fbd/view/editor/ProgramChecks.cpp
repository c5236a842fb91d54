// Checks over the whole diagram through the pin table: completeness before Write and Key Pad, the link table
// brought back in line with the pins, and the operand blocks that keypad editing names but the sheet lacks
// (the names of what feeds a block's inputs are the program's: CFbdProgram::InputSourceName).
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/program/OperandPool.h"

#include <cstdlib>
#include <cstring>

namespace fbd {

namespace {

// True for the output, marker, HMI, PWM, shift and data-link kinds. A block of these kinds passes
// the completeness check with a connected input alone, and CreateMissingOperandBlocks keeps it
// while one of its pins names a connection.
bool IsSinkType(int t) {
    return IsTypeIn(t, {BlockType::Output, BlockType::YOutput, BlockType::Marker, BlockType::NMarker,
                        BlockType::Hmi, BlockType::Pwm, BlockType::Shift, BlockType::DataLink});
}

} // namespace

// Returns 1 only when every block passes. A block passes when its output pin 0 is linked, when it
// is a split item or an analog output, or when it is a sink kind with any connected pin. A counter
// in rule mode 6 or 7 whose input pin 1 is unconnected fails at once. An empty block list gives 1.
int CSheetEditor::CheckProgramComplete() const {
    for (int b = 0; b < m_blockList.Size(); ++b) {
        const CItemBase* p = BlockAt(b);
        const bool highSpeedCounter =
            IsType(p->m_nType, BlockType::Counter) && (RuleMode(p) == 6 || RuleMode(p) == 7);
        bool linkedInput = false;
        for (int i = 0; i < m_pinTable.Size(); ++i) {
            const PinRecord& pin = m_pinTable.m_pins[(size_t)i];
            // Pins find their block by symbol alone, so two blocks sharing a symbol share their
            // pins here.
            if (pin.m_strBlockSymbol != p->m_strSymbol)
                continue;
            if (pin.m_bConnected)
                linkedInput = true;
            else if (highSpeedCounter && pin.m_nPinKind == 0 && pin.m_strPinNo == "1")
                return 0;
        }
        if (IsOutputPinLinked(p->m_strSymbol, 0))
            continue;
        if ((IsSinkType(p->m_nType) && linkedInput) || p->m_nType == kTypeSplit ||
            IsType(p->m_nType, BlockType::AnalogOutput))
            continue;
        return 0;
    }
    return 1;
}

BOOL CSheetEditor::CheckProgramCompleteOrTell() {
    if (CheckProgramComplete())
        return TRUE;
    ShowViewMessage(kTextProgramIncomplete);
    return FALSE;
}

// Works in two passes. The first removes each link whose pin ids no longer resolve, or whose
// destination pin names a connection other than the link's source block, and lowers the source
// pin's link count. The second gives each input pin that names a connection but has no matching
// link a new one, from the output pin on that block that carries the pin's source id.
void CSheetEditor::DropInvalidLinks() {
    for (int l = 0; l < m_linkTable.Size();) {
        const LinkRecord& L = LinkAt(l);
        const PinRecord* from = m_pinTable.FindById(L.m_nFromId);
        const PinRecord* to = m_pinTable.FindById(L.m_nToId);
        // The index moves on only here. After RemoveLinkAt the same index already holds the next
        // link.
        if (from != nullptr && to != nullptr && to->m_strConnection == L.m_strFrom) {
            ++l;
            continue;
        }
        // The source id is copied before the link is removed.
        const int fromId = L.m_nFromId;
        for (int i = 0; i < m_pinTable.Size(); ++i)
            if (PinAt(i).m_nPinId == fromId)
                PinAt(i).m_nLinkCount--;
        RemoveLinkAt(l);
    }
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        const PinRecord in = PinAt(i);
        if (in.m_nPinKind != 0 || in.m_strConnection.IsEmpty())
            continue;
        bool present = false;
        for (int l = 0; l < m_linkTable.Size() && !present; ++l)
            present = LinkAt(l).m_strFrom == in.m_strConnection && LinkAt(l).m_nToId == in.m_nPinId;
        if (present)
            continue;
        for (int j = 0; j < m_pinTable.Size(); ++j) {
            const PinRecord& out = PinAt(j);
            if (out.m_strBlockSymbol == in.m_strConnection && out.m_nPinKind == 1 &&
                out.m_nPinId == in.m_nSourceId) {
                UpdatePinsAndLinks(out, in, 1);
                break;
            }
        }
    }
}

// A block already on the sheet gives its own type. Otherwise the first matching prefix in table
// order decides, so "HS-I01" stops at "HS-I" before reaching "I", and "High1" stops at "High"
// before "H". A name with no listed prefix gives 0.
int CSheetEditor::BlockTypeFromName(const CString& s) const {
    if (const CItemBase* p = FindBlock(s))
        return p->m_nType;
    struct Prefix {
        const char* text;
        int type;
    };
    static const Prefix kPrefixes[] = {{"HS-I", 4}, {"High", 14}, {"Low", 15}, {"Ai", 3}, {"AT", 37},
                                       {"AQ", 38},  {"I", 2},     {"Q", 5},    {"X", 6},  {"Y", 7},
                                       {"M", 8},    {"N", 9},     {"H", 10},   {"P", 11}, {"S", 12},
                                       {"L", 13},   {"Z", 32},    {"V", 33}};
    for (const Prefix& p : kPrefixes)
        if (s.Left((int)std::strlen(p.text)) == p.text)
            return p.type;
    return 0;
}

CItemBase* CSheetEditor::CreateBlockByType(int nType) const {
    // Every code with a kind but the split item, which only the Cuter makes.
    if (IsType(nType, BlockType::Split))
        return nullptr;
    return CreateBlock(nType);
}

// Works in three passes, then recounts the operands. First, unconnected inputs of counters in mode
// 6 or 7 and of comparators get default source names. Second, each connection naming a block the
// sheet lacks gets that block created, with pins made and aligned. Third, blocks that nothing
// names are removed.
void CSheetEditor::CreateMissingOperandBlocks() {
    COperandPool* pool = m_pDoc ? m_pDoc->m_pOperandPool.get() : nullptr;
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        if (PinAt(i).m_nPinKind == 0 && PinAt(i).m_strConnection.IsEmpty()) {
            const CItemBase* owner = FindBlock(PinAt(i).m_strBlockSymbol);
            const int t = owner ? owner->m_nType : 0;
            const CString no = PinAt(i).m_strPinNo;
            if (IsType(t, BlockType::Counter) && (RuleMode(owner) == 6 || RuleMode(owner) == 7) &&
                no == "1") {
                // The second high-speed input is taken only when the pool marks the first as used.
                // Without a document or pool, the first is taken.
                const bool firstUsed = pool && pool->IsUsed(OperandKind::HsInput, 0);
                PinAt(i).m_strConnection = firstUsed ? "HS-I02" : "HS-I01";
                PinAt(i).m_bConnected = 1;
            } else if (IsType(t, BlockType::Comparator) && (no == "2" || no == "3")) {
                PinAt(i).m_strConnection = "Ai01";
                PinAt(i).m_bConnected = 1;
            }
        }
        const CString name = PinAt(i).m_strConnection;
        if (name.IsEmpty() || FindBlock(name) != nullptr)
            continue;
        CItemBase* block = CreateBlockByType(BlockTypeFromName(name));
        if (block == nullptr)
            continue;
        block->m_strSymbol = name;
        if (auto* ai = dynamic_cast<CAinput*>(block)) {
            // An analog input takes its value from the program's analog table at its operand
            // number. A number outside 0 to kValueTableSize - 1 leaves the block's own value.
            int n = SymbolOperandNumber(name);
            if (n >= 0 && n < kValueTableSize)
                ai->m_fValue = m_analogValues[n];
        }
        AppendBlock(block);
        CreateBlockPins(block);
        // AppendBlock puts the new block last, so that index reaches it for alignment.
        AlignPinsOfBlock(BlockAt(m_blockList.Size() - 1));
    }
    for (int b = 0; b < m_blockList.Size();) {
        const CItemBase* p = BlockAt(b);
        // A block is kept if it is a split item, if some pin names it as its connection, or if it
        // is a sink with a pin that names a connection.
        bool keep = IsSplitSymbol(p->m_strSymbol);
        for (int i = 0; i < m_pinTable.Size() && !keep; ++i)
            keep = PinAt(i).m_strConnection == p->m_strSymbol;
        if (!keep && IsSinkType(p->m_nType))
            for (int i = 0; i < m_pinTable.Size() && !keep; ++i)
                keep = PinAt(i).m_strBlockSymbol == p->m_strSymbol && !PinAt(i).m_strConnection.IsEmpty();
        if (keep) {
            ++b;
            continue;
        }
        const CString sym = p->m_strSymbol;
        for (int i = 0; i < m_pinTable.Size();)
            if (PinAt(i).m_strBlockSymbol == sym)
                RemovePinAt(i);
            else
                ++i;
        RemoveBlockAt(b);
        // The scan restarts from 0 after each removal. The removed block's pins may have been the
        // only ones naming an earlier block, so that block must be checked again.
        b = 0;
    }
    RecountOperands();
}

} // namespace fbd
