// A panel on a program with a recording host, a fixed PC clock (Wednesday 2026-12-09, 14:05), and the helpers
// the screen tests use: blocks and input links of a program, and the golden 4 x 16 grid of the LCD window
// written as text ("{482}" for a glyph without a character).
#pragma once

#include "fbd/view/panel/PanelEmulator.h"

#include "fbd/program/ProgramData.h"
#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace fbd::paneltest {

class RecordingPanelHost : public IPanelHost {
public:
    std::map<UINT, UINT> timers;
    std::vector<UINT> killed;
    int repaints = 0;
    int modified = 0;
    PanelModes modes;

    void RepaintView() override { ++repaints; }
    void SetPartTimer(UINT nId, UINT nElapse) override { timers[nId] = nElapse; }
    void KillPartTimer(UINT nId) override {
        timers.erase(nId);
        killed.push_back(nId);
    }
    PanelModes GetPanelModes() override { return modes; }
    void SetPanelStationId(int nStation) override { modes.nStationId = nStation; }
    std::vector<bool> runStops;
    int clears = 0;
    UINT cursor = 1;
    void SetPanelCursor(UINT nCursor) override { cursor = nCursor; }
    void PanelRunStop(bool bStop) override {
        runStops.push_back(bStop);
        modes.bSimulation = !bStop;
    }
    void PanelClearProgram() override { ++clears; }
    std::vector<bool> transfers; // true: Read
    void PanelTransfer(bool bRead) override { transfers.push_back(bRead); }
    void SetPanelDocModified() override { ++modified; }
    std::vector<std::pair<CString, int>> unlinked;
    void UnlinkBlockPin(const CItemBase* pBlock, int nPin) override { unlinked.push_back({pBlock->m_strSymbol, nPin}); }
    // The members whose values the commits confirmed, by block.
    std::vector<std::pair<CString, const void*>> confirmed;
    void PanelValueConfirmed(const CItemBase* pBlock, const void* pField) override {
        confirmed.push_back({pBlock->m_strSymbol, pField});
    }
    std::vector<std::pair<CString, int>> forced;
    void ForcePanelElement(const CString& strName, int bOn) override { forced.push_back({strName, bOn}); }
};

struct PanelFixture {
    CFbdProgram prog;
    RecordingPanelHost host;
    PanelModes& modes = host.modes;
    CPanelEmulator panel{prog, host};

    PanelFixture() {
        panel.m_localTime = [] {
            std::tm tm{};
            tm.tm_year = 2026 - 1900;
            tm.tm_mon = 11;
            tm.tm_mday = 9;
            tm.tm_wday = 3;
            tm.tm_hour = 14;
            tm.tm_min = 5;
            return tm;
        };
        panel.BuildGlyphMap();
    }
};

inline CItemBase* AddBlock(CFbdProgram& prog, BlockType type, const char* symbol) {
    CItemBase* pBlock = CreateBlock(static_cast<int>(type));
    pBlock->m_strSymbol = symbol;
    prog.m_blockList.Add(pBlock);
    return pBlock;
}


// An input pin of the block, fed by output nOutput (numbered "0", "1" ...) of the named source, linked as the sheet
// links it: the input names the source block and holds the id of the source's output pin. An operand the
// program does not hold yet is added as the sheet adds it (its kind by its name's prefix); a function block
// ("B..") is left as the test built it, absent or present. The source gets the output pins it needs.
inline void AddInputPin(CFbdProgram& prog, const CItemBase* pBlock, int nPin, const char* source, int nOutput = 0) {
    const CString strSource(source);
    bool held = false;
    for (const CItemBase* b : prog.m_blockList.m_blocks)
        held = held || b->m_strSymbol == strSource;
    if (!held && strSource.Left(1) != "B") {
        const BlockType type = strSource.Left(2) == "Ai"   ? BlockType::AnalogInput
                               : strSource.Left(2) == "AT" ? BlockType::TempInput
                               : strSource.Left(2) == "AQ" ? BlockType::AnalogOutput
                                                           : BlockType::AnalogValue;
        AddBlock(prog, type, source);
    }
    int sourceId = -1;
    int seen = 0;
    for (const PinRecord& p : prog.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == strSource && p.m_nPinKind == 1 && seen++ == nOutput) {
            sourceId = p.m_nPinId;
            break;
        }
    while (sourceId < 0) {
        PinRecord out;
        out.m_nPinId = prog.m_pinTable.GetMaxId() + 1;
        out.m_nPinKind = 1;
        out.m_strBlockSymbol = strSource;
        out.m_strPinNo.Format("%d", seen);
        out.m_nSourceId = -1;
        prog.m_pinTable.Add(out);
        if (seen++ == nOutput)
            sourceId = out.m_nPinId;
    }
    PinRecord pin;
    pin.m_nPinId = prog.m_pinTable.GetMaxId() + 1;
    pin.m_nPinKind = 0;
    pin.m_strBlockSymbol = pBlock->m_strSymbol;
    pin.m_strPinNo.Format("%d", nPin);
    pin.m_bConnected = 1;
    pin.m_strConnection = source;
    pin.m_nSourceId = sourceId;
    prog.m_pinTable.Add(pin);
}

// A pin record of a block without a source: output (kind 1) or input (kind 0), numbered as the sheet numbers
// them. Returns its id.
inline int AddPin(CFbdProgram& prog, const CItemBase* pBlock, const char* no, int kind) {
    PinRecord pin;
    pin.m_nPinId = prog.m_pinTable.GetMaxId() + 1;
    pin.m_nPinKind = kind;
    pin.m_strBlockSymbol = pBlock->m_strSymbol;
    pin.m_strPinNo = no;
    pin.m_nSourceId = -1;
    prog.m_pinTable.Add(pin);
    return pin.m_nPinId;
}

inline const PinRecord* FindPin(const CFbdProgram& prog, const char* symbol, const char* no, int kind) {
    for (const PinRecord& p : prog.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == symbol && p.m_strPinNo == no && p.m_nPinKind == kind)
            return &p;
    return nullptr;
}

// The screen rows of an HMI block; unused bytes are blanks.
inline void SetHmiRows(CHMI* pHmi, std::initializer_list<std::vector<unsigned char>> rows) {
    std::memset(pHmi->m_screen, ' ', sizeof pHmi->m_screen);
    int r = 0;
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size() && c < 16; ++c)
            pHmi->m_screen[r * 16 + c] = static_cast<char>(row[c]);
        ++r;
    }
}

inline CHMI* AddHmi(CFbdProgram& prog, const char* symbol, std::initializer_list<std::vector<unsigned char>> rows) {
    CHMI* pHmi = static_cast<CHMI*>(AddBlock(prog, BlockType::Hmi, symbol));
    SetHmiRows(pHmi, rows);
    return pHmi;
}

// Key Pad mode, Back to the main menu, Down nDowns times and OK: the page of that menu line opens.
inline void OpenMenuLine(CPanelEmulator& panel, int nDowns) {
    panel.EnterKeyPad();
    panel.PressKey(panel::kKeyBack);
    for (int i = 0; i < nDowns; ++i)
        panel.PressKey(panel::kKeyDown);
    panel.PressKey(panel::kKeyOk);
}

// The characters of width cells of the LCD from cell.
inline std::string FieldText(const CPanelEmulator& panel, int cell, int width) {
    std::string s;
    for (int i = 0; i < width; ++i)
        s += panel::CharFromGlyph(panel.m_lcd.At(cell + i));
    return s;
}

// Writes text into the LCD from cell (a space as the blank glyph).
inline void PutField(CPanelEmulator& panel, int cell, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        panel.m_lcd.Put(cell + static_cast<int>(i), text[i] == ' ' ? panel::kGlyphBlank : panel::GlyphFromChar(text[i]));
}

// The glyphs of a golden line: characters through the LCD's rule, "{n}" a glyph id.
inline std::vector<int> GlyphRow(const std::string& text) {
    std::vector<int> row;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const size_t end = text.find('}', i);
            row.push_back(std::stoi(text.substr(i + 1, end - i - 1)));
            i = end;
        } else {
            row.push_back(panel::GlyphFromChar(text[i]));
        }
    }
    return row;
}

// The visible window equals the four golden lines, cell by cell.
inline void ExpectWindow(const CPanelEmulator& panel, const std::vector<std::string>& lines) {
    const int start = panel.WindowStart();
    ASSERT_EQ(lines.size(), 4u);
    for (int line = 0; line < 4; ++line) {
        const std::vector<int> want = GlyphRow(lines[static_cast<size_t>(line)]);
        ASSERT_EQ(want.size(), 16u) << "golden line " << line << " is not 16 cells: " << lines[static_cast<size_t>(line)];
        for (int col = 0; col < 16; ++col)
            EXPECT_EQ(panel.m_lcd[start + line * 16 + col], want[static_cast<size_t>(col)])
                << "line " << line << " column " << col << "; shown: " << panel.WindowText()[static_cast<size_t>(line)];
    }
}

// One line of the visible window equals its golden text, cell by cell.
inline void ExpectLine(const CPanelEmulator& panel, int line, const std::string& golden) {
    const std::vector<int> want = GlyphRow(golden);
    ASSERT_EQ(want.size(), 16u) << "golden line is not 16 cells: " << golden;
    const int start = panel.WindowStart();
    for (int col = 0; col < 16; ++col)
        EXPECT_EQ(panel.m_lcd[start + line * 16 + col], want[static_cast<size_t>(col)])
            << "line " << line << " column " << col << "; shown: " << panel.WindowText()[static_cast<size_t>(line)];
}

} // namespace fbd::paneltest
