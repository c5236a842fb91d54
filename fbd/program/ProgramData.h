// The FBD program as a value: the diagram's four tables, the user glyphs (the HMI screens are blocks of the
// list), the sheet size, the relay settings a project keeps, the title-block texts, the timed stimuli and the
// value tables the reader fills. It needs no window: the view owns one and hands it to its parts (the sheet
// editor, the simulator, the relay session, the panel, the print job); the project file reads into a fresh
// one and the view takes it over whole only when the file was read to its end. The blocks of m_blockList
// belong to this object and are deleted with it; a copy clones them, and two programs compare equal when
// every table, setting and block (by the fields of its kind) is the same.
#pragma once

#include "fbd/program/IoStates.h"
#include "fbd/program/UserGlyphs.h"
#include "fbd/blocks/BlockView.h"
#include "fbd/blocks/CommentTable.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/blocks/LinkTable.h"
#include "fbd/blocks/PinTable.h"

#include "common/app/StimulusRecord.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <vector>

namespace fbd {

inline constexpr int kSysSettings = 9;
inline constexpr int kAnalogChannels = 8;
inline constexpr int kTitleBlockTexts = 6;
inline constexpr int kTitleFieldBytes = 1000;
// The file's table after the pages-across word: 40 words, the analog outputs' modes first, the panel menu
// mask last (docs/fbd-app.md).
inline constexpr int kStoredTableWords = 40;
inline constexpr int kRelaySettings = 5;
inline constexpr int kDstGroups = 3;
inline constexpr int kDstValues = 5;
// The value tables are indexed by the operand number a symbol ends in: two hex digits, 0-255.
inline constexpr int kValueTableSize = 256;
inline constexpr int kMaxPagesAcross = 8;
inline constexpr int kMaxPagesDown = 8;
// User glyphs the project file holds: the first 40 of the 60.
inline constexpr int kStoredUserGlyphs = 40;
// Analog outputs AQ01-AQ04, whose output mode the AQ dialog sets per operand; the mode table is the project
// file's table of 40 words (AQ n at element n - 1; the other entries are kept as read).
inline constexpr int kAqOperands = 4;
inline constexpr int kAqModeEntries = kStoredTableWords - 1;
// Data registers 201-240 without a block of their own: register n at index n - kSpecialDrFirst.
inline constexpr int kSpecialDrFirst = 201;
inline constexpr int kSpecialDrCount = 40;
// Registers 208-227 of them: the table a Write sends in its "HW" records and a Read brings back.
inline constexpr int kDrTableFirst = 208;
inline constexpr int kDrTableCount = 20;

// Two blocks hold the same value: the same class and type, and the same fields of the common part and of
// their kind (the fields a project file carries for the kind, and the third text a clone keeps). It compares
// the project file's records of the two, so it and the block list's == live with the record layout
// (fbd/app/ProjectFile.cpp): a program compares only where the application library is linked.
bool SameBlockValue(const CItemBase& a, const CItemBase& b);

// The block list of a program: it owns its blocks. A copy clones every block, a move takes them over, and two
// lists are equal when their blocks are, in order.
class ProgramBlockList : public BlockList {
public:
    ProgramBlockList() = default;
    ~ProgramBlockList() override;
    ProgramBlockList(const ProgramBlockList& other);
    ProgramBlockList(ProgramBlockList&& other) noexcept;
    ProgramBlockList& operator=(const ProgramBlockList& other);
    ProgramBlockList& operator=(ProgramBlockList&& other) noexcept;
    bool operator==(const ProgramBlockList& other) const;

    // Deletes every block and empties the list.
    void Clear();
};

class CFbdProgram : public CBlockViewData {
public:
    CFbdProgram();
    ~CFbdProgram() override;
    CFbdProgram(const CFbdProgram&) = default;
    CFbdProgram& operator=(const CFbdProgram&) = default;
    bool operator==(const CFbdProgram&) const = default;

    // Exchanges everything a project file carries (tables, glyphs, settings, texts, stimuli, value tables)
    // with other, block ownership included.
    void SwapProjectData(CFbdProgram& other);
    // Deletes every block and empties the four tables.
    void ClearDiagram();
    // Takes over the diagram of other as an undo step puts it back: fresh clones of its blocks, its comments,
    // links, pins and sheet size. Settings, texts, stimuli and value tables stay.
    void RestoreDiagramFrom(const CFbdProgram& other);

    // Analog channel nChannel (1-8) takes a gain, a signed offset and the offset's sign flag (nonzero: shown
    // as positive). Every change of a gain or an offset goes through here (Set Analog, the Key Pad's analog
    // page and the relay's answer to it): each V block of the channel then keeps the value the sheet shows
    // for it with the new settings, as its next painting would, so a save before that painting (the sheet
    // is not painted while the Key Pad is shown) writes the value the sheet shows, and Open gets the
    // channel's input value back from it. A channel outside 1-8 changes nothing.
    void SetAnalogSettings(int nChannel, int nGain, int nOffset, int bOffsetPositive);

    // How every block and link is drawn: with the simulation's live values, the monitor's, or neither.
    void SetLiveLook(int bSimulating, int bMonitoring);

    // The user glyphs 41-60 that hold dots: a project file cannot keep them (numbers 41-60).
    std::vector<int> UnstorableUserGlyphs() const;

    // An element state set from outside the diagram while it runs (the I/O status panel's buttons, a timed
    // stimulus, the simulated analog panel's hysteresis): the first block named pszPrefix and nIndex + 1 in
    // two upper-case hex digits ("I09") takes it, unless it is forced. An input or marker is held for the next
    // scan (CSwitchedElement::m_bJustSet); an analog input takes the analog table's value of its channel. The
    // previous value changes only with the value, so a state applied twice keeps its edge.
    void ApplyOutsideState(const char* pszPrefix, int nIndex, int nState);

    // The name of what feeds input nInput of a block, for the relay's LCD pages, the HMI screens, the
    // parameter display and the value fields a Write sends: "B012" for a block output ("b012" for a timer's
    // output 2), " A02", " C0A", " V01", "AT01", "AQ01", "DR0A" for operands; behind a cut link the split
    // point's first name ("b001" for a label "B001/3"); " " when the input is not linked or its source has no
    // such name.
    CString InputSourceName(const CItemBase* pBlock, int nInput) const;

    // CBlockViewData
    int GetPagesDown() const override { return m_nPagesDown; }
    BOOL IsPanelLive() const override { return m_bPanelLive; }
    BlockList* GetBlockList() override { return &m_blockList; }
    bool GetAnalogValue(int n, float& value) const override;
    bool GetAnalogGain(int n, int& value) const override;
    bool GetAnalogOffset(int n, int& value) const override;
    bool GetTempValue(int n, int& value) const override;
    bool GetAnalogOutValue(int n, int& value) const override;

    // Diagram.
    CommentTable m_commentTable;
    ProgramBlockList m_blockList;
    PinTable m_pinTable;
    LinkTable m_linkTable;
    BYTE m_userGlyphs[kUserGlyphBytes];

    // Sheet and relay settings a project keeps.
    int m_nPassword = 0;
    int m_nPagesDown = 1;
    int m_nPagesAcross = 1;
    int m_sysSettings[kSysSettings] = {1, 0, 0, 0, 1, 0, 0, 0, 0}; // word 6 is the key input switch
    int m_analogGain[kAnalogChannels] = {10, 10, 10, 10, 10, 10, 10, 10};
    int m_analogOffset[kAnalogChannels] = {};
    int m_analogOffsetPos[kAnalogChannels] = {};
    CString m_strTitleBlock[kTitleBlockTexts];
    std::vector<StimulusRecord> m_stimuli;
    // Options > Panel Menu Entries: a set bit hides an entry of the relay panel's menus (bits 1-13 from the
    // dialog; the status pages 1-5 are bits 1-5, pages 6-9 bits 10-13). The last word of the file's table.
    int m_nMenuHideMask = 0;
    int m_nPanelLanguage = 1;
    int m_nPanelCharset = 0;
    int m_relaySettings[kRelaySettings] = {0, 3, 0, 0, 0};
    int m_bSignedValues = 0;
    int m_nDstMode = 0;
    int m_dstRules[kDstGroups][kDstValues] = {{3, 0, 1, 10, 0}, {3, 2, 2, 11, 1}, {1, 1, 1, 1, 1}};
    int m_nHsiModes[2] = {1, 1};

    // Value tables by operand number.
    float m_analogValues[kValueTableSize] = {};
    float m_vValues[kValueTableSize] = {};
    int m_nTempValues[kValueTableSize] = {};
    int m_nAnalogOutValues[kValueTableSize] = {};
    // The analog outputs' modes, AQ n at element n - 1: 0-3, 1 and 3 the current outputs (limited to half
    // the range). The project file stores the whole table, before the menu mask.
    int m_aqModes[kAqModeEntries] = {};
    // The raw value 0-4095 the user gave each analog output in its dialog this session, AQ n at element n - 1.
    // The block keeps the output value made from it (CAQ::m_nParam, 0-1000, which the file, the relay and the
    // simulation take); many raw values give one output value, so the dialog shows this raw value while it
    // still gives the block's value, and one worked back from the block's value otherwise (after an Open, a
    // Read, the Key Pad). The file has no place of its own for it: the words after the modes are the table's.
    int m_aqRawValues[kAqOperands] = {};
    // Data registers 201-240 (the one table of them): a Read brings 208-227 from the relay, a Write sends
    // them, the simulation reads a register above 200 that has no block here and counts the pulse output's
    // total into register 201.
    int m_specialDr[kSpecialDrCount] = {};
    // On/off states of the switched elements while the diagram runs.
    IoStateTables m_ioState;

    int m_bPanelLive = 0;
};

// The name the project file and the rest of the program have used for the program so far.
using CFbdProgramData = CFbdProgram;

} // namespace fbd
