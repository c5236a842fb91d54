// Program editing from the relay's keys (menu 1 of the panel): one block of the program on the LCD with the
// operands that feed its inputs, its name and the block its output feeds. OK opens an input, connects it to an
// operand or puts a new logic or function block behind it; Up and Down walk the fields, the coils, the input
// actions, the modes and functions and the operands; Left and Right walk the diagram; Back drops an edit.
//
// One layout serves the screen and every key: the inputs are on the screen's lines (first cells 0, 16, 32,
// 48), named from column 1 while browsing and from column 0 while an input is being set up (kind letter at
// column 0, number digits at columns 1-2). Cell 9 is the type field of logic and function blocks, 12-15 their
// name, 38-40 the name of a coil, 48-51 the entry to a function block's parameter page.
//
// Blocks made here are owned by the panel (m_panelOwned) with their pins staged in m_panelPins until a
// confirmation puts them into the program; a block a confirmation takes out of the program is kept there too,
// so no pointer of the block stack or the copy is ever left dangling. Connections are made by name and the
// source pin ids follow them, so the sheet links them again when Key Pad mode ends.
#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/program/OperandPool.h"
#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace {
// Pieces of the number blocks' pictures on the program screen: the signs of the operations, a rising slope (the
// ramp), the arrow into a register and the register itself.
constexpr int kGlyphTimes = 289, kGlyphSlash = 294, kGlyphQuestion = 310;
constexpr int kGlyphRampUp = 807, kGlyphArrowRight = 509, kGlyphRegister = 808;
} // namespace

namespace fbd {

using namespace panel;

namespace {

bool IsCoil(int t) { return t <= 13; }
bool IsModeBlock(int t) { return t >= 20 && t <= 23; }
bool IsFunctionType(int t) {
    return IsModeBlock(t) || t == 39 || t == 50 || t == 51 || t == 52 || t == 53 || t == 54 || t == 57;
}

// The block's mode as the kinds table gives it; the PWM block's too, whose mode the screen shows though its
// pins are the same in every mode (the table keeps it without modes).
int BlockMode(const CItemBase* b) {
    if (auto* p = dynamic_cast<const CPWM*>(b))
        return p->m_nMode;
    const BlockKind* kind = b != nullptr ? FindBlockKind(b->m_nType) : nullptr;
    return kind != nullptr ? kind->ModeOf(*b) : 0;
}

void SetBlockMode(CItemBase* b, int mode) {
    if (auto* p = dynamic_cast<CTimer*>(b))
        p->m_nMode = mode;
    else if (auto* p = dynamic_cast<CCounter*>(b))
        p->m_nMode = mode;
    else if (auto* p = dynamic_cast<CRTC*>(b))
        p->m_nMode = mode;
    else if (auto* p = dynamic_cast<CAnalogCompare*>(b))
        p->m_nMode = mode;
}

// The row whose input a screen line shows: the data register and the arithmetic blocks show row 0 on line 1.
int RowOfLine(int t, int line) {
    if ((t == 39 || t == 50 || t == 51 || t == 52) && line == 16)
        return 0;
    return line;
}

// The pin number text of the input a row names, by type.
CString PinNoOfRow(int t, int row) {
    const int r = row == 0 ? 0 : row == 16 ? 1 : row == 32 ? 2 : row == 48 ? 3 : -1;
    static const char* const kAll1[4] = {"1", "1", "1", "1"};
    static const char* const kFour[4] = {"1", "2", "3", "4"};
    static const char* const kFromRow1[4] = {nullptr, "1", "2", "3"};
    static const char* const kThree[4] = {"1", "2", "3", nullptr};
    static const char* const kFirstLast[4] = {"1", nullptr, nullptr, "2"};
    static const char* const kSecond[4] = {nullptr, "1", nullptr, nullptr};
    if (t == 5 || t == 7 || t == 8 || t == 9 || t == 10 || t == 13 || t == 22)
        return kAll1[0];
    if (r < 0)
        return "";
    const char* const* table = nullptr;
    if (t == 11 || t == 53 || t == 54 || t == 58)
        table = kFour;
    else if (t == 12 || (t >= 16 && t <= 20) || (t >= 24 && t <= 31))
        table = kFromRow1;
    else if (t == 21 || t == 23)
        table = kThree;
    else if (t == 39 || t == 50 || t == 51 || t == 52)
        table = kFirstLast;
    else if (t == 57)
        table = kSecond;
    return table && table[r] ? CString(table[r]) : CString();
}

const char* const kActionWords[3] = {"Co", "Nr", "Fn"};
const char* const kSourceTexts[9] = {"I01", "X01", "Q01", "Y01", "M01", "N01", "Hi", "Lo", "Nop"};
const int kSourceTypes[8] = {2, 6, 5, 7, 8, 9, 14, 15};
const int kCoilTypes[8] = {5, 7, 8, 9, 10, 13, 11, 12};
const char kCoilLetters[9] = "QYMNHLPS";

CString Hex2(int n) {
    CString s;
    s.Format("%02X", n & 0xFF);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Ownership

CItemBase* CPanelEmulator::Own(CItemBase* pBlock) {
    if (pBlock != nullptr)
        m_panelOwned.emplace_back(pBlock);
    return pBlock;
}

CItemBase* CPanelEmulator::CloneOwned(const CItemBase* pBlock) {
    return pBlock ? Own(pBlock->Clone()) : nullptr;
}

bool CPanelEmulator::ProgramEditValid() {
    // The blocks shown and stacked are the program's or the panel's own; when the program was replaced under
    // the panel (a read, an undo), program editing starts over at the main menu rather than use them.
    auto known = [this](const CItemBase* p) {
        if (p == nullptr || BlockInProgram(p))
            return true;
        for (const auto& owned : m_panelOwned)
            if (owned.get() == p)
                return true;
        return false;
    };
    bool valid = m_pPanelBlock != nullptr && known(m_pPanelBlock) && known(m_pPanelBlockCopy);
    for (const CItemBase* parent : m_panelBlockStack)
        valid = valid && parent != nullptr && known(parent);
    if (!valid) {
        m_pPanelBlock = nullptr;
        EndProgramEditing();
        GoMainMenu();
    }
    return valid;
}

void CPanelEmulator::EndProgramEditing() {
    m_panelBlockStack.clear();
    m_pPanelBlockCopy = nullptr;
    for (const auto& owned : m_panelOwned)
        if (owned.get() == m_pPanelBlock)
            m_pPanelBlock = nullptr;
    m_panelOwned.clear();
    m_panelPins.m_pins.clear();
    m_panelPins.m_nCount = 0;
    m_strPanelSource.Empty();
    m_strPanelPinNo.Empty();
    m_bPanelSubPage = 0;
}

// ---------------------------------------------------------------------------------------------------------------
// The program tables

CString CPanelEmulator::NextFreeLabel(const CString& strPrefix) const {
    const int last = m_prog.m_blockList.Size() + 1;
    CString candidate;
    for (int n = 1; n <= last; ++n) {
        candidate.Format("%s%.3d", (const char*)strPrefix, n);
        bool used = false;
        for (const CItemBase* b : m_prog.m_blockList.m_blocks)
            used = used || b->m_strSymbol == candidate;
        if (!used)
            return candidate;
    }
    return candidate;
}

CItemBase* CPanelEmulator::CreateBlockByType(int nType) {
    // The keypad makes the operand, logic and function kinds; not the split item, the MODBUS and the codes
    // between the analog values and the data register, nor the MU and the truth table.
    const bool known =
        (nType >= Code(BlockType::Input) && nType <= Code(BlockType::AnalogValue)) ||
        IsTypeIn(nType, {BlockType::TempInput, BlockType::AnalogOutput, BlockType::DataRegister}) ||
        (nType >= Code(BlockType::AddSub) && nType <= Code(BlockType::Ar));
    if (!known)
        return nullptr;
    CItemBase* p = CreateBlock(nType);
    if (p != nullptr) {
        SetBlockMode(p, 0);
        // The pins the sheet gives a new block of the kind (a timer has its two outputs and two inputs).
        const int pins = LayoutOf(nType, 0).pins;
        if (pins > 0 && pins != kKeepPins)
            p->m_nPinCount = pins;
    }
    return Own(p);
}

CItemBase* CPanelEmulator::FindOrCreateBlock(int nType, const CString& strSymbol) {
    CItemBase* found = nullptr;
    for (CItemBase* b : m_prog.m_blockList.m_blocks)
        if (b->m_strSymbol == strSymbol)
            found = b;
    if (found != nullptr)
        return found;
    CItemBase* p = CreateBlockByType(nType);
    if (p == nullptr)
        return nullptr;
    if (strSymbol.IsEmpty()) {
        const BlockKind* kind = FindBlockKind(nType);
        p->m_strSymbol = NextFreeLabel(kind ? CString(kind->prefix) : CString("B"));
    } else {
        p->m_strSymbol = strSymbol;
    }
    CreateBlockPins(p);
    return p;
}

void CPanelEmulator::CreateBlockPins(const CItemBase* pBlock) {
    m_panelPins.m_pins.clear();
    m_panelPins.m_nCount = 0;
    if (pBlock == nullptr)
        return;
    const int base = m_prog.m_pinTable.GetMaxId();
    const int t = pBlock->m_nType;
    const bool inputsOnly = t >= 10 && t <= 13;
    // Numbered as the sheet numbers them: the outputs "0", "1" ... first, then the inputs from "1".
    const int outputs = inputsOnly ? 0 : std::max(1, LayoutOf(t, BlockMode(pBlock)).outputs);
    for (int k = 0; k < pBlock->m_nPinCount; ++k) {
        PinRecord pin;
        const bool output = k < outputs;
        pin.m_strPinNo.Format("%d", output ? k : k - outputs + 1);
        pin.m_nPinId = base + k + 1;
        pin.m_nPinKind = output ? 1 : 0;
        pin.m_strBlockSymbol = pBlock->m_strSymbol;
        pin.m_nSourceId = -1;
        m_panelPins.Add(pin);
    }
}

void CPanelEmulator::AddBlockToProgram(CItemBase* pBlock, int bReplace) {
    if (pBlock == nullptr)
        return;
    auto& blocks = m_prog.m_blockList.m_blocks;
    auto it = std::find_if(blocks.begin(), blocks.end(),
                           [&](const CItemBase* b) { return b->m_strSymbol == pBlock->m_strSymbol; });
    // The block leaves the panel's keeping when the program takes it.
    auto adopt = [&] {
        for (auto& owned : m_panelOwned)
            if (owned.get() == pBlock)
                (void)owned.release();
        m_panelOwned.erase(std::remove(m_panelOwned.begin(), m_panelOwned.end(), nullptr), m_panelOwned.end());
        m_prog.m_blockList.Add(pBlock);
        const BlockKind* kind = FindBlockKind(pBlock->m_nType);
        const bool secondMissing = pBlock->m_nType == static_cast<int>(BlockType::Timer) &&
                                   static_cast<CTimer*>(pBlock)->m_nMode == 6 &&
                                   static_cast<CTimer*>(pBlock)->m_nTimerNo2 <= 0;
        if (kind && kind->number && (*kind->number(*pBlock) <= 0 || secondMissing))
            m_host.NumberPanelBlock(pBlock);
    };
    const CString sym = pBlock->m_strSymbol;
    bool stagedOwn = false;
    for (const PinRecord& p : m_panelPins.m_pins)
        stagedOwn = stagedOwn || p.m_strBlockSymbol == sym;
    if (it != blocks.end() && bReplace) {
        // The staged pins replace the block's pins; an input they leave without a source keeps the one the
        // program had. Staged pins of another block replace nothing: the block keeps its pins.
        PinQueue kept;
        for (const PinRecord& p : m_prog.m_pinTable.m_pins)
            if (p.m_strBlockSymbol == sym)
                kept.push_back(p);
        if (stagedOwn) {
            auto& pins = m_prog.m_pinTable.m_pins;
            pins.erase(std::remove_if(pins.begin(), pins.end(),
                                      [&](const PinRecord& p) { return p.m_strBlockSymbol == sym; }),
                       pins.end());
            m_prog.m_pinTable.m_nCount = static_cast<int>(pins.size());
        }
        CItemBase* old = *it;
        blocks.erase(it);
        m_prog.m_blockList.m_nCount = static_cast<int>(blocks.size());
        // A timer that leaves mode 6 (or takes another second number) gives its second number back now, so
        // the next timer made takes it.
        if (old->m_nType == static_cast<int>(BlockType::Timer) && static_cast<CTimer*>(old)->m_nMode == 6) {
            const int second = static_cast<CTimer*>(old)->m_nTimerNo2;
            const bool kept = pBlock->m_nType == old->m_nType && static_cast<CTimer*>(pBlock)->m_nMode == 6 &&
                              static_cast<CTimer*>(pBlock)->m_nTimerNo2 == second;
            if (second > 0 && !kept)
                m_host.FreePanelBlockNumber(old, second);
        }
        if (old != pBlock)
            m_panelOwned.emplace_back(old); // kept until program editing ends: the stack may point at it
        adopt();
        if (stagedOwn) {
            for (PinRecord pin : m_panelPins.m_pins) {
                if (pin.m_nPinKind == 0 && pin.m_strConnection.IsEmpty())
                    for (const PinRecord& k : kept)
                        if (k.m_nPinKind == 0 && k.m_strPinNo == pin.m_strPinNo && !k.m_strConnection.IsEmpty()) {
                            pin.m_strConnection = k.m_strConnection;
                            pin.m_bConnected = 1;
                            break;
                        }
                m_prog.m_pinTable.Add(pin);
            }
        }
        m_host.AlignPanelBlockPins(m_prog.m_blockList.m_blocks.back());
    } else if (it == blocks.end()) {
        adopt();
        for (const PinRecord& pin : m_panelPins.m_pins)
            if (pin.m_strBlockSymbol == sym)
                m_prog.m_pinTable.Add(pin);
        m_host.AlignPanelBlockPins(m_prog.m_blockList.m_blocks.back());
    }
    ResolveSourceIds();
    m_host.SetPanelDocModified();
}

void CPanelEmulator::SettoItemlabel(const CString& strBlock, const CString& strPinNo, const CString& strConnection) {
    const int connected = strConnection.IsEmpty() ? 0 : 1;
    for (PinRecord& p : m_panelPins.m_pins)
        if (p.m_strBlockSymbol == strBlock && p.m_strPinNo == strPinNo) {
            p.m_strConnection = strConnection;
            p.m_bConnected = connected;
            break;
        }
    if (!BlockSymbolInProgram(strBlock))
        return; // only the staged pins: the block is not in the program
    for (PinRecord& p : m_prog.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == strBlock && p.m_nPinKind == 0 && p.m_strPinNo == strPinNo) {
            if (p.m_strConnection != strConnection)
                m_host.SetPanelDocModified(); // the program's input reads another source
            p.m_strConnection = strConnection;
            p.m_bConnected = connected;
            p.m_nSourceId = -1; // the source pin follows the name (ResolveSourceIds)
            break;
        }
    ResolveSourceIds();
}

bool CPanelEmulator::BlockSymbolInProgram(const CString& strSymbol) const {
    for (const CItemBase* b : m_prog.m_blockList.m_blocks)
        if (b->m_strSymbol == strSymbol)
            return true;
    return false;
}

void CPanelEmulator::ResolveSourceIds() {
    // Every connected input names its source block; its source pin id is made to follow the name (the
    // block's output pin "0", or its first output), so that the sheet can link it again.
    std::map<CString, int> firstOut, outZero;
    for (const PinRecord& p : m_prog.m_pinTable.m_pins) {
        if (p.m_nPinKind == 0)
            continue;
        firstOut.emplace(p.m_strBlockSymbol, p.m_nPinId);
        if (p.m_strPinNo == "0")
            outZero.emplace(p.m_strBlockSymbol, p.m_nPinId);
    }
    PinTable& table = m_prog.m_pinTable;
    for (int i = 0; i < table.Size(); ++i) {
        const PinRecord& in = std::as_const(table.m_pins)[static_cast<size_t>(i)];
        if (in.m_nPinKind != 0 || in.m_strConnection.IsEmpty())
            continue;
        const PinRecord* src = std::as_const(table).FindById(in.m_nSourceId);
        if (src != nullptr && src->m_nPinKind != 0 && src->m_strBlockSymbol == in.m_strConnection)
            continue;
        auto z = outZero.find(in.m_strConnection);
        auto f = firstOut.find(in.m_strConnection);
        const int id = z != outZero.end() ? z->second : f != firstOut.end() ? f->second : -1;
        if (id >= 0 || in.m_nSourceId != -1)
            table.m_pins[static_cast<size_t>(i)].m_nSourceId = id;
    }
}

void CPanelEmulator::AfterOperandBlocks() {
    // The sheet's operand pass may take blocks out of the program (a coil without a source): the shown block
    // and the parents are found again by name, or kept as the panel's copies.
    struct Ref {
        CItemBase** slot;
        CString symbol;
        CItemBase* fallback;
    };
    std::vector<Ref> refs;
    if (BlockInProgram(m_pPanelBlock))
        refs.push_back({&m_pPanelBlock, m_pPanelBlock->m_strSymbol, CloneOwned(m_pPanelBlock)});
    for (CItemBase*& parent : m_panelBlockStack)
        if (BlockInProgram(parent))
            refs.push_back({&parent, parent->m_strSymbol, CloneOwned(parent)});
    const auto before = m_prog.m_blockList.m_blocks;
    m_host.CreatePanelOperandBlocks();
    if (m_prog.m_blockList.m_blocks != before)
        m_host.SetPanelDocModified(); // operand blocks made for new sources or taken out with the last one
    for (const Ref& r : refs) {
        CItemBase* found = nullptr;
        for (CItemBase* b : m_prog.m_blockList.m_blocks)
            if (b->m_strSymbol == r.symbol)
                found = b;
        *r.slot = found ? found : r.fallback;
        if (!found && r.slot == &m_pPanelBlock)
            CreateBlockPins(m_pPanelBlock);
    }
    ResolveSourceIds();
}

CString CPanelEmulator::InputPinNoAt(const CItemBase* pBlock, int cell) const {
    if (pBlock == nullptr || cell < 0)
        return "";
    const int line = cell - cell % 16;
    return PinNoOfRow(pBlock->m_nType, RowOfLine(pBlock->m_nType, line));
}

CString CPanelEmulator::OperandSourceName(int kind, int number) const {
    if (kind < 0 || kind > 7)
        return "";
    const BlockKind* k = FindBlockKind(kSourceTypes[kind]);
    return CString(k ? k->prefix : "") + Hex2(number);
}

int CPanelEmulator::OutputKindType(int kind) { return kind >= 0 && kind < 8 ? kCoilTypes[kind] : kind; }

CString CPanelEmulator::FormatOperandName(int kind, int number) const {
    const BlockKind* k = FindBlockKind(OutputKindType(kind));
    const CString prefix = k ? CString(k->prefix) : CString("B");
    CString s;
    if (!prefix.IsEmpty() && prefix[0] == 'B')
        s.Format("%s%.3X", (const char*)prefix, number);
    else
        s = prefix + Hex2(number);
    return s;
}

int CPanelEmulator::OperandCapacity(int flag, int kind) const {
    static const OperandKind kCoilKinds[8] = {OperandKind::Output, OperandKind::YOutput, OperandKind::Marker,
                                              OperandKind::NMarker, OperandKind::Hmi, OperandKind::DataLink,
                                              OperandKind::Pwm, OperandKind::Shift};
    static const OperandKind kSourceKinds[6] = {OperandKind::Input,   OperandKind::XInput, OperandKind::Output,
                                                OperandKind::YOutput, OperandKind::Marker, OperandKind::NMarker};
    // Without a document: the counts of the largest relay.
    static const int kDefaultCoil[8] = {8, 12, 63, 63, 31, 8, 2, 1};
    static const int kDefaultSource[6] = {12, 12, 8, 12, 63, 63};
    const COperandPool* pool = m_host.GetPanelOperandPool();
    if (flag == 1 && kind >= 0 && kind < 8)
        return pool ? pool->Count(kCoilKinds[kind]) : kDefaultCoil[kind];
    if (flag == 0 && kind >= 0 && kind < 6)
        return pool ? pool->Count(kSourceKinds[kind]) : kDefaultSource[kind];
    if (flag == 0 && kind == -1)
        return pool ? pool->Count(OperandKind::AnalogInput) : 4;
    return -1;
}

// ---------------------------------------------------------------------------------------------------------------
// The program-editing screen

int CPanelEmulator::BlockTypeFromName(const CString& strName) const {
    for (const CItemBase* b : m_prog.m_blockList.m_blocks)
        if (b->m_strSymbol == strName) {
            if (b->m_nType >= 0)
                return b->m_nType;
            break;
        }
    if (strName.IsEmpty())
        return 0;
    switch (strName[0]) {
        case 'A': return 3;
        case 'H': return strName.GetLength() > 1 && strName[1] == 'i' ? 14 : 4;
        case 'I': return 2;
        case 'L': return 15;
        case 'M': return 8;
        case 'N': return 9;
        case 'Q': return 5;
        case 'V': return 33;
        case 'X': return 6;
        case 'Y': return 7;
        case 'Z': return 32;
        default: return 0;
    }
}

CString CPanelEmulator::InputNameAtRow(const CItemBase* pBlock, int rowCell) const {
    if (pBlock == nullptr)
        return "";
    const CString pinNo = PinNoOfRow(pBlock->m_nType, rowCell);
    if (pinNo.IsEmpty())
        return "";
    CString name;
    for (const PinRecord& p : m_prog.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == pBlock->m_strSymbol && p.m_nPinKind == 0 && p.m_strPinNo == pinNo) {
            name = p.m_strConnection;
            break;
        }
    if (name.IsEmpty())
        for (const PinRecord& p : m_panelPins.m_pins)
            if (p.m_strBlockSymbol == pBlock->m_strSymbol && p.m_nPinKind == 0 && p.m_strPinNo == pinNo) {
                name = p.m_strConnection;
                break;
            }
    if (!name.IsEmpty() && name[0] == '1')
        for (const CItemBase* b : m_prog.m_blockList.m_blocks)
            if (b->m_strSymbol == name)
                return b->m_strLabel;
    return name;
}

std::vector<int> CPanelEmulator::InputLinesOf(const CItemBase* pBlock) const {
    if (pBlock == nullptr)
        return {};
    const int t = pBlock->m_nType, mode = BlockMode(pBlock);
    switch (t) {
        case 11: return mode == 1 ? std::vector<int>{0, 16, 32, 48} : std::vector<int>{0};
        case 12: return {16, 32};
        case 16: case 18: case 19: case 31: return {16};
        case 17: case 30: return {16, 32};
        case 24: case 25: case 26: case 27: case 28: case 29: return {16, 32, 48};
        case 58: return {0, 16, 32, 48};
        case 20: return mode == 1 || mode == 2 || mode == 3 || mode == 5 ? std::vector<int>{16, 32} : std::vector<int>{16};
        case 21: return mode == 8 ? std::vector<int>{0} : mode == 7 ? std::vector<int>{0, 16} : std::vector<int>{0, 16, 32};
        case 22: return {16};
        case 23: return {0};
        case 39: case 50: case 51: case 52: return {16};
        case 53: case 54: return {0, 16, 32};
        case 57: return {16};
        default: return IsCoil(t) ? std::vector<int>{32} : std::vector<int>{};
    }
}

int CPanelEmulator::FirstNameCell(int line) const {
    return m_lcd.At(line) == kGlyphBlank ? line + 1 : line;
}

void CPanelEmulator::ShowProgramBlock(const CItemBase* pBlock) {
    for (int c = 0; c < kLcdWindowCells; ++c)
        m_lcd.Put(c, kGlyphBlank);
    if (pBlock == nullptr)
        return;
    const int t = pBlock->m_nType, mode = BlockMode(pBlock);
    const std::string sym = (const char*)pBlock->m_strSymbol;
    auto putText = [this](int cell, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            m_lcd.Put(cell + static_cast<int>(i), GlyphFromChar(text[i]));
    };
    auto nameOf = [&](int row) { return std::string((const char*)InputNameAtRow(pBlock, row)); };
    auto coilPlace = [&](int s, const std::string& name) {
        if (name.empty())
            putText(s, "Nop");
        else if (name.size() == 1 || name.size() == 2 || name.size() == 4)
            putText(s - 1, name);
        else
            putText(s, name.substr(0, 3));
    };
    auto blockPlace = [&](int s, std::string name) {
        if (name.empty()) {
            putText(s, "Nop");
            return;
        }
        if (name.size() > 4)
            name = name.substr(0, 4);
        putText(name.size() == 4 ? s - 1 : s, name);
    };
    auto frame = [&](int a, int b, int c, int d) {
        m_lcd.Put(4, a), m_lcd.Put(20, b), m_lcd.Put(36, c), m_lcd.Put(52, d);
    };
    if (IsCoil(t)) {
        frame(477, 371, 407, 472);
        m_lcd.Put(10, 476), m_lcd.Put(26, 371), m_lcd.Put(42, 371), m_lcd.Put(58, 474);
        for (int c = 5; c <= 9; ++c)
            m_lcd.Put(c, kGlyphMinus), m_lcd.Put(c + 48, kGlyphMinus);
        putText(38, sym.substr(0, 3));
        if (t == 11) {
            m_lcd.Put(4, 373);
            if (mode == 1)
                m_lcd.Put(20, 407), m_lcd.Put(52, 372);
            else
                m_lcd.Put(20, 371), m_lcd.Put(36, 371);
        } else if (t == 12) {
            m_lcd.Put(20, 407);
        }
        for (int line : InputLinesOf(pBlock))
            coilPlace(t == 11 || t == 12 ? line + 1 : 33, nameOf(line));
        return;
    }
    putText(12, sym.substr(0, 4));
    if (!m_panelBlockStack.empty() && m_panelBlockStack.back() != nullptr)
        putText(44, std::string((const char*)m_panelBlockStack.back()->m_strSymbol).substr(0, 4));
    m_lcd.Put(11, 476), m_lcd.Put(27, 371), m_lcd.Put(43, 374), m_lcd.Put(59, 474);
    bool par = false;
    auto parEntry = [&](bool shown) {
        par = shown;
        if (!shown)
            m_lcd.Put(52, 472);
    };
    auto pulsePicture = [&] {
        m_lcd.Put(22, 266), m_lcd.Put(23, 512), m_lcd.Put(24, 486), m_lcd.Put(25, 408);
        m_lcd.Put(38, 266), m_lcd.Put(39, 512), m_lcd.Put(40, 486), m_lcd.Put(41, 408);
    };
    // The number blocks' second picture line: the value goes into the block's register (arrow, register).
    auto intoRegister = [&] { m_lcd.Put(39, kGlyphArrowRight), m_lcd.Put(40, kGlyphRegister); };
    switch (t) {
        case 16: case 18: case 19: case 31: {
            frame(477, 407, 371, 472);
            if (t == 16) {
                // Each rise of the input (two pulses) turns the output over: on at the first, off at the second.
                putText(6, "P");
                m_lcd.Put(22, 266), m_lcd.Put(23, 486), m_lcd.Put(24, 266), m_lcd.Put(25, 486);
                m_lcd.Put(38, 266), m_lcd.Put(39, 512), m_lcd.Put(40, 486), m_lcd.Put(41, 408);
            } else if (t == 31) {
                putText(22, "NOT");
            } else {
                putText(22, t == 18 ? "D" : "d"); // the edge mark inside the box, clear of the input's name
            }
            const std::string name = nameOf(16);
            if (name.empty())
                putText(16, "Nop");
            else if (name.size() > 4)
                putText(16, name.substr(0, 2));
            else
                putText(16, name);
            break;
        }
        case 17: case 30:
            frame(477, 407, 407, 472);
            if (t == 17)
                putText(24, "S"), putText(40, "R");
            else
                putText(23, "XOR");
            break;
        case 24: case 25: case 26: case 27: case 28: case 29:
            frame(477, 407, 407, 372);
            if (t == 24 || t == 25)
                putText(23, "AND");
            if (t == 26 || t == 27)
                putText(22, "NAND");
            if (t == 25)
                m_lcd.Put(40, 496), m_lcd.Put(41, 265);
            if (t == 27)
                m_lcd.Put(40, 497), m_lcd.Put(41, 265);
            if (t == 28)
                putText(24, "OR");
            if (t == 29)
                putText(23, "NOR");
            break;
        case 58: {
            frame(373, 407, 407, 372);
            putText(23, "BL");
            CString mask; // the truth table's four hex digits, the highest first
            mask.Format("%.4X", static_cast<const CBoolean*>(pBlock)->m_nTruthMask & 0xFFFF);
            putText(38, (const char*)mask);
            break;
        }
        case 20:
            frame(477, 407, 371, 372);
            parEntry(mode != 7);
            if (mode == 7) {
                pulsePicture();
                m_lcd.Put(54, 331);
            } else {
                // The mode's timing diagram, four cells a line on one time axis: the enable input on line 1;
                // the output on line 2, or, in the modes with a reset input, the reset on line 2 (beside its
                // input) and the output on line 3.
                static const int kPictures[7][3][4] = {
                    // 0: on-delay: the output rises a preset after the enable and falls with it.
                    {{266, 512, 486, 408}, {342, 268, 805, 408}, {0, 0, 0, 0}},
                    // 1: on-delay with reset: the delayed output falls when the reset rises.
                    {{266, 512, 512, 512}, {408, 408, 266, 486}, {342, 268, 805, 408}},
                    // 2: off-delay: on with the enable, held a preset after it falls.
                    {{266, 486, 408, 408}, {408, 408, 408, 408}, {266, 512, 269, 486}},
                    // 3: a preset's pulse from the enable's fall.
                    {{266, 486, 408, 408}, {408, 408, 408, 408}, {408, 266, 269, 486}},
                    // 4: flashing while the enable is on, starting on.
                    {{266, 512, 512, 486}, {266, 486, 266, 486}, {0, 0, 0, 0}},
                    // 5: flashing started by the enable, stopped by the reset.
                    {{266, 486, 408, 408}, {408, 408, 408, 266}, {266, 486, 266, 486}},
                    // 6: on for the first preset, off for the second, while the enable is on.
                    {{266, 512, 512, 486}, {266, 269, 806, 805}, {0, 0, 0, 0}},
                };
                const int (&pic)[3][4] = kPictures[mode >= 0 && mode <= 6 ? mode : 0];
                for (int row = 0; row < 3; ++row)
                    for (int k = 0; k < 4; ++k)
                        if (pic[row][k] != 0)
                            m_lcd.Put(22 + 16 * row + k, pic[row][k]);
                if (mode == 1 || mode == 2 || mode == 3 || mode == 5)
                    m_lcd.Put(36, 407);
                if (mode == 6)
                    m_lcd.Put(54, 296), m_lcd.Put(55, 297);
            }
            break;
        case 21:
            frame(373, 407, 407, 372);
            if (mode == 8) {
                m_lcd.Put(20, 371), m_lcd.Put(36, 371);
                pulsePicture();
                parEntry(false);
                putText(54, "C");
                break;
            }
            parEntry(true);
            if (mode == 7)
                m_lcd.Put(36, 371);
            m_lcd.Put(6, 342), m_lcd.Put(7, 408), m_lcd.Put(8, 408), m_lcd.Put(9, 408);
            m_lcd.Put(22, 342), m_lcd.Put(23, 342), m_lcd.Put(24, 805), m_lcd.Put(25, 408);
            m_lcd.Put(38, 342), m_lcd.Put(39, 342), m_lcd.Put(40, 342), m_lcd.Put(41, 408);
            switch (mode) {
                case 1: m_lcd.Put(55, kGlyphMenuMark); break;
                case 2: putText(56, "PD"); break;
                case 3: m_lcd.Put(55, kGlyphMenuMark), putText(56, "PD"); break;
                case 4: putText(55, "C"), m_lcd.Put(56, kGlyphMenuMark); break;
                case 5: putText(54, "C"), m_lcd.Put(55, kGlyphMenuMark), putText(56, "PD"); break;
                case 6: case 7: putText(54, mode == 6 ? "1" : "2"), m_lcd.Put(55, 294), putText(56, "HZ"); break;
                default: break;
            }
            break;
        case 22:
            frame(477, 407, 371, 372);
            parEntry(mode != 4);
            // The output's pulse, with the on time (up arrow) under its rise and the off time under its fall.
            m_lcd.Put(22, 266), m_lcd.Put(23, 512), m_lcd.Put(24, 486), m_lcd.Put(25, 408);
            m_lcd.Put(38, 496), m_lcd.Put(40, 497);
            putText(55, mode == 0 ? "DD" : mode == 1 ? "WW" : mode == 3 ? "30S" : mode == 4 ? "R" : "MD");
            break;
        case 23:
            frame(373, 371, 371, 372);
            parEntry(mode != 5);
            if (mode == 5) {
                pulsePicture();
                putText(55, "G");
            } else if (mode == 0) {
                putText(22, "Ay"), m_lcd.Put(24, kGlyphMinus), putText(25, "R");
                m_lcd.Put(38, 494), putText(39, "Ax"), m_lcd.Put(41, 494);
                putText(54, "Ay"), m_lcd.Put(56, kGlyphPlus), putText(57, "R");
            } else if (mode == 1 || mode == 2) {
                putText(22, "Ax"), m_lcd.Put(39, mode == 1 ? 494 : 495), putText(40, "Ay");
            } else {
                putText(22, "Ref"), m_lcd.Put(39, mode == 4 ? 494 : mode == 6 ? 308 : 495), putText(40, "Ax");
                if (mode == 7)
                    m_lcd.Put(38, 307), m_lcd.Put(39, 309);
            }
            break;
        case 39:
            frame(477, 407, 371, 372);
            parEntry(true);
            intoRegister();
            putText(54, "DR");
            break;
        case 50: case 51: case 52:
            frame(477, 407, 371, 372);
            parEntry(true);
            // The operations (add and subtract, multiply and divide) or, for the PID, a set point's step;
            // under them the result going into the block's register.
            if (t == 50)
                m_lcd.Put(23, kGlyphPlus), m_lcd.Put(24, kGlyphMinus);
            else if (t == 51)
                m_lcd.Put(23, kGlyphTimes), m_lcd.Put(24, kGlyphSlash);
            else
                m_lcd.Put(23, 266), m_lcd.Put(24, 512);
            intoRegister();
            putText(54, t == 50 ? "AS" : t == 51 ? "MD" : "PID");
            if (t != 52)
                m_lcd.Put(56, GlyphFromChar(t == 50 ? 'S' : 'D')), m_lcd.Put(55, kGlyphSlash);
            break;
        case 53: case 54:
            frame(373, 407, 407, 372);
            parEntry(true);
            if (t == 53) {
                // One of the values V0-V3, chosen by the inputs.
                m_lcd.Put(23, GlyphFromChar('V')), m_lcd.Put(24, kGlyphQuestion);
            } else {
                // The ramp from its start to a level: held there (mode 1) or on to the next level (mode 2).
                m_lcd.Put(23, 408), m_lcd.Put(24, kGlyphRampUp);
                m_lcd.Put(25, static_cast<const CAR*>(pBlock)->m_nMode == 2 ? kGlyphRampUp : 512);
            }
            intoRegister();
            putText(54, t == 53 ? "MX" : "AR");
            break;
        case 57: {
            frame(477, 407, 371, 372);
            parEntry(true);
            // The MODBUS function code (modes 1-5 are functions 01-05): 0 and the hex digit of its low byte;
            // under it what the function does, read (01-04) or write (05).
            const int function = static_cast<const CMU*>(pBlock)->m_nMode;
            m_lcd.Put(23, 295);
            putText(24, std::string(1, "0123456789ABCDEF"[function & 0x0F]));
            putText(39, function == 5 ? "WR" : "RD");
            putText(54, "MU");
            break;
        }
        default:
            return; // only the name, the fed block and the right side
    }
    if (par)
        putText(49, "Par");
    if (t == 16 || t == 18 || t == 19 || t == 31)
        return;
    for (int line : InputLinesOf(pBlock)) {
        const int row = RowOfLine(t, line);
        std::string name = nameOf(row);
        if (t == 21 && (mode == 6 || mode == 7) && row == 0) {
            // The high-speed input: the first free one when none is named yet.
            if (name.empty()) {
                const COperandPool* pool = m_host.GetPanelOperandPool();
                name = pool && pool->IsUsed(OperandKind::HsInput, 0) ? "I02" : "I01";
            } else if (name.size() > 3) {
                name = name.substr(name.size() - 3);
            }
            putText(1, name);
            continue;
        }
        blockPlace(line + 1, name);
    }
}

void CPanelEmulator::ShowInputSource(const CItemBase* pBlock, int cell) {
    if (pBlock == nullptr)
        return;
    const int line = cell - cell % 16;
    std::string text = (const char*)InputNameAtRow(pBlock, RowOfLine(pBlock->m_nType, line));
    for (int c = cell; c < cell + 3; ++c)
        m_lcd.Put(c, kGlyphBlank);
    size_t len = text.size();
    if (len == 0 || text[0] == 'B') {
        text = "Nop";
        m_nPanelSourceKind = 8;
        m_nPanelSourceNumber = 1;
        len = 3;
    } else {
        static const char kLetters[] = "IXQYMNHL";
        const char* hit = std::strchr(kLetters, text[0]);
        if (hit != nullptr)
            m_nPanelSourceKind = static_cast<int>(hit - kLetters);
        if (m_nPanelSourceKind <= 5 && text.size() >= 3) {
            const int n = static_cast<int>(std::strtol(text.substr(1, 2).c_str(), nullptr, 16));
            if (n > 0)
                m_nPanelSourceNumber = n;
        }
        if (len > 3)
            len = 2;
    }
    for (size_t i = 0; i < len; ++i)
        m_lcd.Put(cell + static_cast<int>(i), GlyphFromChar(text[i]));
}

// ---------------------------------------------------------------------------------------------------------------
// Entering and leaving

void CPanelEmulator::OpenProgramEditing() {
    EndProgramEditing();
    m_nPanelLevel = 2;
    m_nPanelMenu = 1;
    m_nPanelEditMode = 0;
    m_pPanelBlock = FindOrCreateBlock(5, "Q01");
    m_pPanelBlockCopy = CloneOwned(m_pPanelBlock);
    ShowProgramBlock(m_pPanelBlock);
    m_nPanelCoilKind = 0;
    m_nPanelSourceNumber = 1;
    m_nPanelCursor = 38;
    m_nPanelCursorGlyph = m_lcd.At(38);
}

void CPanelEmulator::OpenSubPage() {
    CItemBase* b = m_pPanelBlock;
    const int t = b->m_nType;
    if (m_host.GetPanelModes().bSimulation)
        m_host.KillPartTimer(kTimerPanelLinkPoll);
    m_nPanelMenu = 2;
    m_bPanelSubPage = 1;
    if (t == 52 || t == 53 || t == 54)
        m_lcd.Put(63, 296);
    ShowBlockParamScreen(b, -1, -1);
    int c = 52;
    switch (t) {
        case 20: c = m_lcd.At(40) == kGlyphBlank ? 39 : 36; break;
        case 21: c = BlockMode(b) == 7 ? 20 : 36; break;
        case 22: {
            const int mode = BlockMode(b);
            c = mode == 0 || mode == 1 ? 37 : mode == 3 ? 50 : 36;
            break;
        }
        case 39: case 53: {
            // The first value cell of the line: right over blanks, points and signs, bounded by the line.
            c = 39;
            for (int step = 0; step < 16; ++step) {
                const int g = m_lcd.At(c);
                if (!(g == kGlyphBlank || g == kGlyphPoint || g >= kGlyphColon))
                    break;
                c += c % 16 > 8 ? -1 : 1;
            }
            break;
        }
        case 57: c = 21; break;
        default: break;
    }
    m_nPanelCursor = c;
    if (t == 21 || (t != 20 && t != 22 && t != 39 && t != 53 && t != 57))
        SnapCursorToField();
}

void CPanelEmulator::ReturnFromSubPage() {
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    m_bPanelSubPage = 0;
    m_nPanelMenu = 1;
    m_nPanelEditMode = 0;
    ShowProgramBlock(m_pPanelBlock);
    m_nPanelCursor = m_pPanelBlock && IsCoil(m_pPanelBlock->m_nType) ? 38 : 12;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
    // Timer 6 goes on at 400 ms, linked or not: its tick polls a linked relay and otherwise only repaints.
    m_host.SetPartTimer(kTimerPanelLinkPoll, 400);
}

// ---------------------------------------------------------------------------------------------------------------
// OK

void CPanelEmulator::OpenInput(int c) {
    CItemBase* b = m_pPanelBlock;
    const int line = c - c % 16;
    const bool coil = IsCoil(b->m_nType);
    m_strPanelPinNo = InputPinNoAt(b, line);
    m_strPanelSource = InputNameAtRow(b, RowOfLine(b->m_nType, line));
    switch (m_nPanelInputAction) {
        case 0:
            m_pPanelBlockCopy = CloneOwned(b);
            if (coil)
                AddBlockToProgram(b, 0);
            ShowInputSource(b, line);
            m_nPanelCursor = line;
            m_nPanelEditMode = 2;
            break;
        case 1: {
            // The coil enters the program first, with its own staged pins.
            if (coil)
                AddBlockToProgram(b, 0);
            CItemBase* nb = FindOrCreateBlock(24, "");
            if (nb == nullptr)
                return;
            m_bKeypadEdited = 1;
            m_panelBlockStack.push_back(b);
            m_pPanelBlock = nb;
            AddBlockToProgram(nb, 0);
            SettoItemlabel(nb->m_strSymbol, "1", m_strPanelSource);
            m_strPanelSource.Empty();
            m_panelPins.m_pins.clear();
            m_panelPins.m_nCount = 0;
            SettoItemlabel(b->m_strSymbol, m_strPanelPinNo, nb->m_strSymbol);
            // The copy that Back and the function step go back to is the new block's.
            m_pPanelBlockCopy = CloneOwned(nb);
            ShowProgramBlock(nb);
            m_nPanelCursor = 9;
            m_nPanelEditMode = 0;
            break;
        }
        default: {
            if (coil)
                AddBlockToProgram(b, 0);
            CItemBase* nb = FindOrCreateBlock(20, "");
            if (nb == nullptr)
                return;
            m_panelBlockStack.push_back(b);
            m_pPanelBlock = nb;
            if (!m_strPanelSource.IsEmpty())
                for (PinRecord& p : m_panelPins.m_pins)
                    if (p.m_nPinKind == 0 && p.m_strPinNo == "1") {
                        p.m_strConnection = m_strPanelSource;
                        p.m_bConnected = 1;
                        break;
                    }
            m_pPanelBlockCopy = CloneOwned(nb);
            ShowProgramBlock(nb);
            m_nPanelCursor = 9;
            m_nPanelEditMode = 1;
            break;
        }
    }
}

void CPanelEmulator::EndOfCommit() {
    m_pPanelBlockCopy = CloneOwned(m_pPanelBlock);
    AfterOperandBlocks();
    m_nPanelEditMode = 0;
    const int line = m_nPanelCursor - m_nPanelCursor % 16;
    ShowProgramBlock(m_pPanelBlock);
    if (m_nPanelCursor != 9)
        m_nPanelCursor = FirstNameCell(line);
}

void CPanelEmulator::CommitOperand(int c) {
    CItemBase* b = m_pPanelBlock;
    m_bKeypadEdited = 1;
    const int line = c - c % 16;
    const CString pin = InputPinNoAt(b, line);
    CString name = OperandSourceName(m_nPanelSourceKind, m_nPanelSourceNumber);
    const int t = b->m_nType, mode = BlockMode(b);
    if (!name.IsEmpty() && t == 21 && (mode == 6 || mode == 7) && pin == "1")
        name.Format("HS-I0%d", m_nPanelSourceNumber);
    else if (!name.IsEmpty() && t == 23 && (pin == "2" || pin == "3"))
        name.Format("Ai0%d", m_nPanelSourceNumber);
    if (!pin.IsEmpty())
        SettoItemlabel(b->m_strSymbol, pin, name);
    EndOfCommit();
}

void CPanelEmulator::ConfirmNewFunctionBlock() {
    CItemBase* b = m_pPanelBlock;
    m_bKeypadEdited = 1;
    AddBlockToProgram(b, 1);
    m_strPanelSource.Empty();
    m_panelPins.m_pins.clear();
    m_panelPins.m_nCount = 0;
    m_pPanelBlockCopy = CloneOwned(b);
    if (!m_panelBlockStack.empty())
        SettoItemlabel(m_panelBlockStack.back()->m_strSymbol, m_strPanelPinNo, b->m_strSymbol);
    AfterOperandBlocks();
    m_nPanelEditMode = 0;
    ShowProgramBlock(m_pPanelBlock);
}

void CPanelEmulator::ProgramEditOk() {
    if (!ProgramEditValid())
        return;
    CItemBase* b = m_pPanelBlock;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const int t = b->m_nType, m = m_nPanelEditMode, c = m_nPanelCursor;
    const bool coil = IsCoil(t), function = IsFunctionType(t);
    const int line = c - c % 16;
    const std::vector<int> lines = InputLinesOf(b);
    const bool onInput = c % 16 <= 3 && std::find(lines.begin(), lines.end(), line) != lines.end();
    if (m == 0) {
        if (function && (c == 48 || c == 49) && BlockInProgram(b)) {
            OpenSubPage();
        } else if (coil && t >= 10 && (c == 38 || c == 40)) {
            // The HMI, PWM, shift register and data link coils open their parameter page from their name, a coil
            // just reached by its kind and number as well as one already in the program.
            if (m_host.GetPanelModes().bSimulation)
                m_host.KillPartTimer(kTimerPanelLinkPoll);
            OpenBlockParamPage(b);
        } else if (onInput) {
            // The input's action is chosen first: connect an operand, a new logic block or a new function.
            m_nPanelEditMode = 1;
            m_nPanelInputAction = 0;
            m_nPanelCursor = line;
            m_lcd.PutText(line, kActionWords[0]);
            m_lcd.Put(line + 2, kGlyphBlank);
            m_lcd.Put(line + 3, kGlyphBlank);
        } else if (c == 9 && !coil && (!function || IsModeBlock(t))) {
            // The logic function or the mode of the block is chosen with Up and Down, OK confirms.
            m_pPanelBlockCopy = CloneOwned(b);
            m_nPanelEditMode = 2;
        }
    } else if (m == 1) {
        if (onInput)
            OpenInput(c);
        else if (function && c == 9)
            ConfirmNewFunctionBlock();
    } else {
        if (!coil && c == 9) {
            m_bKeypadEdited = 1;
            AddBlockToProgram(b, 1);
            EndOfCommit();
        } else if (onInput || c % 16 <= 3) {
            CommitOperand(c);
        }
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

// ---------------------------------------------------------------------------------------------------------------
// Back

void CPanelEmulator::ProgramEditBack() {
    if (!ProgramEditValid())
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const int m = m_nPanelEditMode;
    if (m == 0 || m_pPanelBlock == nullptr) {
        EndProgramEditing();
        GoMainMenu();
        return;
    }
    if (m == 1) {
        const int t = m_pPanelBlock->m_nType;
        if (IsModeBlock(t) && m_nPanelCursor == 9 && !m_panelBlockStack.empty()) {
            // The new function block is dropped: its parent again, the parent's input unchanged.
            m_pPanelBlock = m_panelBlockStack.back();
            m_panelBlockStack.pop_back();
            CreateBlockPins(m_pPanelBlock);
            m_pPanelBlockCopy = CloneOwned(m_pPanelBlock);
        }
    } else if (m_pPanelBlockCopy != nullptr) {
        // The value edit is dropped: the block as it was when the edit was opened.
        CItemBase* inProgram = nullptr;
        for (CItemBase* b : m_prog.m_blockList.m_blocks)
            if (b->m_strSymbol == m_pPanelBlockCopy->m_strSymbol && b->m_nType == m_pPanelBlockCopy->m_nType)
                inProgram = b;
        m_pPanelBlock = inProgram ? inProgram : CloneOwned(m_pPanelBlockCopy);
    }
    m_nPanelEditMode = 0;
    ShowProgramBlock(m_pPanelBlock);
    AfterOperandBlocks();
    ShowProgramBlock(m_pPanelBlock);
    // Every choice left, on an input or on the type field: the coil's name, or a block's type field.
    m_nPanelCursor = IsCoil(m_pPanelBlock->m_nType) ? 38 : 9;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

// ---------------------------------------------------------------------------------------------------------------
// Up and Down

void CPanelEmulator::BrowseUpDown(int up) {
    CItemBase* b = m_pPanelBlock;
    const int t = b->m_nType, mode = BlockMode(b);
    int c = m_nPanelCursor;
    if (IsCoil(t)) {
        if (c % 16 == 0) {
            if (t == 11)
                c = up ? (c == 0 ? 48 : c - 16) : (c == 48 ? 0 : c + 16);
            else if (t == 12)
                c = up ? (c == 48 ? 32 : 16) : (c == 16 ? 32 : 16);
            m_nPanelCursor = c;
        } else {
            // The coil shown is read from its name cells, so an operand chosen for an input meanwhile does
            // not leak into the coil's number.
            const char letter = CharFromGlyph(m_lcd.At(38));
            const char* hit = std::strchr(kCoilLetters, letter);
            if (hit != nullptr && letter != 0) {
                m_nPanelCoilKind = static_cast<int>(hit - kCoilLetters);
                const int hi = HexValueFromGlyph(m_lcd.At(39)), lo = HexValueFromGlyph(m_lcd.At(40));
                if (hi >= 0 && hi < 16 && lo >= 0 && lo < 16)
                    m_nPanelSourceNumber = 16 * hi + lo;
            }
            int& kind = m_nPanelCoilKind;
            int& n = m_nPanelSourceNumber;
            const int cap = std::max(1, OperandCapacity(1, kind));
            if (c == 38) {
                if (up)
                    kind = (kind >= 7 || kind < 0) ? 0 : kind + 1;
                else if (kind >= 0 && kind <= 7)
                    kind = kind == 0 ? 7 : kind - 1;
                n = 1;
            } else if (c == 40) {
                if (up)
                    n = n > 15 ? (n % 16 < cap % 16 ? n + 1 : (n / 16) * 16) : (n == cap % 16 ? 1 : n + 1);
                else
                    n = n <= 15 ? (n == 1 ? cap % 16 : n - 1) : (n % 16 == 0 ? (n / 16) * 16 + 15 : n - 1);
            } else if (c == 39) {
                if (up) {
                    n += 16;
                    if (n > cap)
                        n %= 16;
                } else {
                    n -= 16;
                    if (n < 0)
                        n = n + 16 + (cap / 16) * 16;
                }
            }
            // Operand numbers start at 1; none is above the model's count.
            if (n < 1)
                n = 1;
            if (n > cap)
                n = cap;
            CItemBase* coilBlock = FindOrCreateBlock(OutputKindType(kind), FormatOperandName(kind, n));
            if (coilBlock != nullptr) {
                m_pPanelBlock = coilBlock;
                m_pPanelBlockCopy = CloneOwned(coilBlock);
            }
            ShowProgramBlock(m_pPanelBlock);
        }
        m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        return;
    }
    auto in = [c](std::initializer_list<int> cells) { return std::find(cells.begin(), cells.end(), c) != cells.end(); };
    // Cells a row does not name (the type field, the block's name) keep the cursor.
    bool noMove = false;
    if (t == 17 || t == 30) {
        if (in({16, 17})) c = 32;
        else if (in({32, 33})) c = 16;
    } else if (t >= 24 && t <= 29) {
        if (in({16, 17})) c = up ? 48 : 32;
        else if (in({32, 33})) c = up ? 16 : 48;
        else if (in({48, 49})) c = up ? 32 : 16;
    } else if ((t == 20 && (mode == 0 || mode == 4 || mode == 6)) || (t == 22 && mode != 4) || t == 39 ||
               t == 50 || t == 51 || t == 52 || t == 57) {
        if (in({16, 17})) c = 48;
        else if (in({48, 49})) c = 16;
    } else if (t == 20 && mode == 7) {
        // One input row: the cursor stays.
    } else if (t == 20) {
        if (up) {
            if (in({16, 17})) c = 48;
            else if (in({32, 33})) c = 16;
            else if (in({48, 49})) c = 32;
        } else {
            if (c == 16) c = 32;
            else if (c == 32) c = 48;
            else if (c == 48) c = 16;
        }
    } else if (t == 21 && mode == 7) {
        if (in({0, 1})) c = up ? 48 : 16;
        else if (in({16, 17})) c = up ? 0 : 48;
        else if (in({48, 49})) c = up ? 16 : 0;
    } else if ((t == 21 && mode != 8) || t == 53 || t == 54 || t == 58) {
        if (in({0, 1})) c = up ? 48 : 16;
        else if (in({16, 17})) c = up ? 0 : 32;
        else if (in({32, 33})) c = up ? 16 : 48;
        else if (in({48, 49})) c = up ? 32 : 0;
    } else if (t == 23 && mode != 5) {
        c = up ? (in({48, 49}) ? 0 : 48) : (in({0, 1}) ? 48 : 0);
    } else {
        // Blocks whose screen has no rows to walk. The counter in mode 8, the clock switch in mode 4 and the
        // comparator in mode 5 still step past a blank (the comparator on Down only).
        noMove = !((t == 21 && mode == 8) || (t == 22 && mode == 4) || (t == 23 && mode == 5 && !up));
    }
    m_nPanelCursor = c;
    if (!noMove && m_lcd.At(c) == kGlyphBlank)
        m_nPanelCursor = c + 1;
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::WriteSourceText(const CString& text) {
    const int line = m_nPanelCursor - m_nPanelCursor % 16;
    if (!text.IsEmpty()) {
        for (int k = 0; k < 3; ++k)
            m_lcd.Put(line + k, kGlyphBlank);
        for (int k = 0; k < text.GetLength() && k < 16; ++k)
            m_lcd.Put(line + k, GlyphFromChar(text[k]));
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

void CPanelEmulator::StepKindOrNumber(int up, bool number, int cap) {
    int& k = m_nPanelSourceKind;
    if (!number) {
        k = up ? (k >= 8 || k < 0 ? 0 : k + 1) : (k <= 0 || k > 8 ? 8 : k - 1);
        // The number starts again at 1, as the text shows it.
        m_nPanelSourceNumber = 1;
        WriteSourceText(kSourceTexts[k]);
        return;
    }
    if (k < 0 || k > 5 || cap < 1)
        return;
    int& n = m_nPanelSourceNumber;
    if (up)
        n = n >= cap ? 1 : n + 1;
    else
        n = n <= 1 ? cap : n - 1;
    WriteSourceText(CString(kSourceTexts[k][0]) + Hex2(n));
}

void CPanelEmulator::StepFunctionBlockMode(int up, bool carrySource) {
    CItemBase* b = m_pPanelBlock;
    const int t = b->m_nType, mode = BlockMode(b);
    int m = mode;
    switch (t) {
        case 20: {
            const COperandPool* pool = m_host.GetPanelOperandPool();
            // With exactly one timer number free the ring leaves mode 6 (two numbers) out.
            const bool oneFree = pool && pool->FreeCount(OperandKind::Timer) == 1;
            const int top = oneFree ? 5 : 6;
            m = up ? (mode >= top ? 0 : mode + 1) : (mode <= 0 ? top : std::min(mode - 1, top));
            break;
        }
        case 21:
            if (mode == 6 || mode == 7)
                m = mode == 6 ? 7 : 6;
            else if (mode == 8)
                m = up ? 8 : 7;
            else
                m = up ? (mode >= 5 ? 0 : mode + 1) : (mode <= 0 ? 5 : mode - 1);
            break;
        case 22: m = up ? (mode >= 2 ? 0 : mode + 1) : (mode <= 0 || mode > 2 ? 2 : mode - 1); break;
        case 23: m = up ? (mode >= 4 ? 0 : mode + 1) : (mode <= 0 || mode > 4 ? 4 : mode - 1); break;
        default: return;
    }
    CItemBase* nb = RecreateBlockWithMode(b, m);
    if (nb == nullptr)
        return;
    m_pPanelBlock = nb;
    if (carrySource) {
        auto setPin = [this](const char* pinNo, const CString& conn) {
            for (PinRecord& p : m_panelPins.m_pins)
                if (p.m_nPinKind == 0 && p.m_strPinNo == pinNo) {
                    p.m_strConnection = conn;
                    p.m_bConnected = 1;
                    return;
                }
        };
        const CString s = m_strPanelSource;
        if (t == 21 && (m == 6 || m == 7)) {
            if (s == "I01" || s == "I02")
                setPin("1", "HS-" + s);
            else if (!s.IsEmpty())
                setPin("2", s);
        } else if (!s.IsEmpty()) {
            setPin("1", s);
        }
    }
    CarryBlockIdentity(nb, m_pPanelBlockCopy);
    ShowProgramBlock(nb);
}

void CPanelEmulator::ValueEditUpDown(int up) {
    CItemBase* b = m_pPanelBlock;
    const int t = b->m_nType, c = m_nPanelCursor, col = c % 16, line = c - col;
    const std::vector<int> lines = InputLinesOf(b);
    const bool inputLine = std::find(lines.begin(), lines.end(), line) != lines.end();
    if (IsCoil(t)) {
        if (inputLine && col == 0)
            StepKindOrNumber(up, false, 0);
        else if (inputLine && col == 2)
            StepKindOrNumber(up, true, OperandCapacity(0, m_nPanelSourceKind));
        return;
    }
    if (IsModeBlock(t)) {
        if (c == 9) {
            StepFunctionBlockMode(up, false);
            m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        } else if (inputLine && col == 0) {
            StepKindOrNumber(up, false, 0);
        } else if (inputLine && col == 2) {
            const int mode = BlockMode(b);
            if (t == 21 && (mode == 6 || mode == 7) && c == 2) {
                // The high-speed input: I01 or I02, and only while fewer than two counters of the program
                // (the one edited among them) run in a high-speed mode.
                int hsCounters = 0;
                for (const CItemBase* p : m_prog.m_blockList.m_blocks)
                    hsCounters += p && IsHighModeCounter(*p) ? 1 : 0;
                if (hsCounters < 2)
                    m_nPanelSourceNumber = m_nPanelSourceNumber == 1 ? 2 : 1;
                WriteSourceText(CString(kSourceTexts[std::clamp(m_nPanelSourceKind, 0, 5)][0]) +
                                Hex2(m_nPanelSourceNumber));
            } else {
                StepKindOrNumber(up, true, OperandCapacity(0, m_nPanelSourceKind));
            }
        } else {
            m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
        }
        return;
    }
    if (up)
        m_strFieldSource = InputNameAtRow(b, RowOfLine(t, line));
    if (c == 9) {
        static const int kRing[10] = {24, 25, 26, 27, 28, 29, 30, 17, 31, 16};
        const int* at = std::find(kRing, kRing + 10, t);
        if (at == kRing + 10)
            return; // a kind outside the ring keeps its function
        const int i = static_cast<int>(at - kRing);
        const int nt = kRing[(i + (up ? 1 : 9)) % 10];
        CItemBase* nb = FindOrCreateBlock(nt, "");
        if (nb == nullptr)
            return;
        m_pPanelBlock = nb;
        CarryBlockIdentity(nb, m_pPanelBlockCopy);
        ShowProgramBlock(nb);
        return;
    }
    if (inputLine && col == 0)
        StepKindOrNumber(up, false, 0);
    else if (inputLine && col == 2)
        StepKindOrNumber(up, true, OperandCapacity(0, m_nPanelSourceKind));
}

void CPanelEmulator::ProgramEditUpDown(int up) {
    if (m_bKeyHold || !ProgramEditValid())
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const int t = m_pPanelBlock->m_nType, c = m_nPanelCursor;
    if (m_nPanelEditMode == 0) {
        BrowseUpDown(up);
    } else if (m_nPanelEditMode == 1) {
        if (c == 9 && IsModeBlock(t)) {
            StepFunctionBlockMode(up, true);
            return;
        }
        const int mode = BlockMode(m_pPanelBlock);
        bool allowed;
        if (t == 20 || t == 22)
            allowed = c != 9;
        else if (t == 21)
            allowed = c != 9 && !((mode == 6 || mode == 7) && c == 0);
        else if (t == 23)
            allowed = c == 0;
        else
            allowed = c % 16 == 0;
        if (!allowed)
            return;
        int& a = m_nPanelInputAction;
        a = up ? (a + 1) % 3 : (a + 2) % 3;
        m_lcd.PutText(c, kActionWords[a]);
        m_lcd.Put(c + 2, kGlyphBlank);
        m_nPanelCursorGlyph = m_lcd.At(c);
    } else {
        ValueEditUpDown(up);
    }
}

CItemBase* CPanelEmulator::RecreateBlockWithMode(const CItemBase* pBlock, int mode) {
    if (pBlock == nullptr || !IsModeBlock(pBlock->m_nType))
        return nullptr;
    const int t = pBlock->m_nType;
    CItemBase* p = Own(CreateBlock(t));
    if (p == nullptr)
        return nullptr;
    SetBlockMode(p, mode);
    // The pin count of the mode as the sheet gives it.
    const int pins = LayoutOf(t, mode).pins;
    if (pins > 0 && pins != kKeepPins)
        p->m_nPinCount = pins;
    p->m_strSymbol = "B00";
    CreateBlockPins(p);
    return p;
}

void CPanelEmulator::CarryBlockIdentity(CItemBase* pBlock, const CItemBase* pOld) {
    if (pBlock == nullptr || pOld == nullptr)
        return;
    pBlock->m_strSymbol = pOld->m_strSymbol;
    pBlock->m_ptPos = pOld->m_ptPos;
    // A block of the same kind keeps its operand number (T01 stays T01 in another mode).
    const BlockKind* kind = FindBlockKind(pBlock->m_nType);
    if (kind && kind->number && pBlock->m_nType == pOld->m_nType)
        *kind->number(*pBlock) = *kind->number(const_cast<CItemBase&>(*pOld));
    // A timer that stays in mode 6 keeps its second number too (a new one would leave the old one taken).
    if (pBlock->m_nType == static_cast<int>(BlockType::Timer) && pOld->m_nType == pBlock->m_nType) {
        CTimer* t = static_cast<CTimer*>(pBlock);
        const CTimer* o = static_cast<const CTimer*>(pOld);
        if (t->m_nMode == 6 && o->m_nMode == 6 && o->m_nTimerNo2 > 0)
            t->m_nTimerNo2 = o->m_nTimerNo2;
    }
    // The inputs the new block shares with the program's block of that name keep their sources.
    for (PinRecord& staged : m_panelPins.m_pins) {
        staged.m_strBlockSymbol = pBlock->m_strSymbol;
        if (staged.m_nPinKind != 0)
            continue;
        for (const PinRecord& p : m_prog.m_pinTable.m_pins)
            if (p.m_strBlockSymbol == pBlock->m_strSymbol && p.m_nPinKind == 0 && p.m_strPinNo == staged.m_strPinNo &&
                !p.m_strConnection.IsEmpty()) {
                staged.m_strConnection = p.m_strConnection;
                staged.m_bConnected = 1;
            }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Left and Right

void CPanelEmulator::ShowInputBlock() {
    CItemBase* b = m_pPanelBlock;
    const int line = m_nPanelCursor - m_nPanelCursor % 16;
    const CString name = InputNameAtRow(b, RowOfLine(b->m_nType, line));
    m_strFieldSource = name;
    if (name.IsEmpty() || name[0] != 'B')
        return;
    // A name that no block bears leaves the block shown as it is.
    CItemBase* found = nullptr;
    for (CItemBase* p : m_prog.m_blockList.m_blocks)
        if (p->m_strSymbol == name)
            found = p;
    if (found == nullptr)
        return;
    m_panelBlockStack.push_back(b);
    m_pPanelBlock = found;
    m_pPanelBlockCopy = CloneOwned(found);
    ShowProgramBlock(found);
    m_nPanelCursor = m_lcd.At(12) == kGlyphBlank ? 13 : 12;
}

void CPanelEmulator::ShowParentBlock() {
    if (m_panelBlockStack.empty())
        return;
    m_pPanelBlock = m_panelBlockStack.back();
    m_panelBlockStack.pop_back();
    m_pPanelBlockCopy = CloneOwned(m_pPanelBlock);
    ShowProgramBlock(m_pPanelBlock);
    m_nPanelCursor = m_pPanelBlock->m_nType > Code(BlockType::DataLink) ? 12 : 38; // the kinds up to the data link
}

void CPanelEmulator::ProgramEditLeftRight(int right) {
    if (m_bKeyHold || !ProgramEditValid())
        return;
    m_lcd.Put(m_nPanelCursor, m_nPanelCursorGlyph);
    const int t = m_pPanelBlock->m_nType, m = m_nPanelEditMode, c = m_nPanelCursor, col = c % 16;
    auto in = [c](std::initializer_list<int> cells) { return std::find(cells.begin(), cells.end(), c) != cells.end(); };
    if (m == 2) {
        // Between the kind letter and the number of the operand being chosen.
        const int mode = BlockMode(m_pPanelBlock);
        if (!right && col == 2 && !(t == 21 && (mode == 6 || mode == 7) && c == 2))
            m_nPanelCursor = c - 2;
        else if (right && col == 0 && m_nPanelSourceKind <= 5)
            m_nPanelCursor = c + 2;
    } else if (m == 0 && IsCoil(t)) {
        if (!right) {
            if (c == 39 || c == 40) {
                m_nPanelCursor = c - 1;
            } else if (c == 38) {
                const int first = t == 11 ? 0 : t == 12 ? 16 : 32;
                m_nPanelCursor = FirstNameCell(first);
            } else {
                ShowInputBlock();
            }
        } else if (in({0, 1, 16, 17, 32, 33, 48, 49})) {
            m_nPanelCursor = 38;
        } else if (c == 38 || c == 39) {
            m_nPanelCursor = c + 1;
        }
    } else if (m == 0) {
        if (!right) {
            if (c == 12) {
                int to = 0;
                if (t == 20 || t == 22)
                    to = 16;
                else if (!IsModeBlock(t))
                    for (int cell : {0, 1, 16, 17})
                        if ((to = cell), m_lcd.At(cell) != kGlyphBlank)
                            break;
                m_nPanelCursor = IsModeBlock(t) ? FirstNameCell(to) : to;
            } else if (!IsModeBlock(t) || in({0, 1, 16, 17, 32, 33})) {
                ShowInputBlock();
            }
        } else if (col <= 1 && c < 64) {
            m_nPanelCursor = 12;
        } else {
            ShowParentBlock();
        }
    }
    m_nPanelCursorGlyph = m_lcd.At(m_nPanelCursor);
}

} // namespace fbd
