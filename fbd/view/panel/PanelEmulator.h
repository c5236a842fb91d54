// The relay's front panel on the FBD view: the LCD buffer and the panel state, the relay picture's layout and
// painting, the LCD screens (status pages, clock and summer time, set-up, analog and data-register pages, the
// main menu, HMI screens) and the keys over the relay's menu states. It works on the program it is given and
// reaches the window only through IPanelHost; the view forwards its mouse, timer and command handlers to it
// while Key Pad mode is on.
#pragma once

#include "common/panel/LcdModel.h"
#include "common/panel/PanelLanguage.h"
#include "common/app/Brands.h"
#include "common/panel/PanelLayout.h"

#include "fbd/program/ProgramData.h"

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CRelayProtocol;

namespace fbd {

// The platform clock's local time (the clock the simulation runs on) as a calendar record.
std::tm PlatformLocalTime();

class COperandPool;

// The view's modes and document values the panel reads at each step.
struct PanelModes {
    bool bSimulation = false;
    bool bMonitoring = false;
    bool bLinked = false;
    float fFirmwareVersion = 3.0f;
    CString strModuleVersion; // the linked relay's version text ("2.6")
    int nModelCode = 0;
    CString strModelName; // the project's model ("Zeph-12HR-D"), written on the relay picture
    CString strHeader; // the project file's header "<brand word> Ver:<x.y>"
    int nStationId = 1;
    bool bNarrowScreen = false;
    bool bZLatch = false; // Ctrl held: the arrow keys' inputs stay on when released
    // The model's operand counts of I, X, Q, Y, M and N (the data link's ranges).
    int operandCaps[6] = {12, 12, 8, 12, 63, 63};
    // The analog set-up page: the model's analog inputs (with 2 the page has only the first pair).
    int nAnalogInputs = 8;
    // The document uses its second capacity file (a relay of firmware 2.9 and lower): the data-register list
    // entry of the main menu opens nothing.
    bool bUseTyp2 = false;
};

// What the panel emulator needs of the window: a repaint, its timers and the modes above (a host without
// modes answers the start values: Key Pad, no link, model 0).
class IPanelHost {
public:
    virtual ~IPanelHost() = default;
    virtual void RepaintView() = 0;
    virtual void SetPartTimer(UINT nId, UINT nElapse) = 0;
    virtual void KillPartTimer(UINT nId) = 0;
    virtual PanelModes GetPanelModes() { return {}; }
    // The program was changed through the panel (a commit): the document is marked modified.
    virtual void SetPanelDocModified() {}
    // The mouse cursor over the panel: 0 the arrow, else a cursor of the resource library.
    virtual void SetPanelCursor(UINT nCursor) {}
    // The set-up page's commit: the document's station number.
    virtual void SetPanelStationId(int nStation) {}
    // The run/stop page's commit: Run starts the simulation (Stop ends the simulation or the monitor).
    virtual void PanelRunStop(bool bStop) {}
    // The clear-program page's commit: every block and link of the program is deleted, as Select All and Delete.
    virtual void PanelClearProgram() {}
    // A constant replaces the operand of a parameter: the link that ends at the block's input pin goes.
    virtual void UnlinkBlockPin(const CItemBase* pBlock, int nPin) {}
    // The user confirmed the value of a block's field on the keys (pField, the member itself): while a
    // simulation or a monitor shows its values in the fields, the value is the project's from now on, also
    // when it is the one the run showed and no digit was changed.
    virtual void PanelValueConfirmed(const CItemBase* pBlock, const void* pField) {}
    // Program editing from the keys: the document's operand pool (the model's counts; none: default counts),
    // the sheet's pin placement of a block that entered the program, and the operand blocks (I01, Ai01 ...)
    // that new connection names need.
    virtual const COperandPool* GetPanelOperandPool() { return nullptr; }
    virtual void AlignPanelBlockPins(const CItemBase* pBlock) {}
    // Where an operand block made for a parameter's source stands: the corner a Read places its blocks at (10
    // across and down, or half the difference along a side where the sheet is narrower than the view).
    virtual CPoint PanelNewBlockOrigin() { return CPoint(10, 10); }
    virtual void CreatePanelOperandBlocks() {}
    // A numbered function block (timer, counter ...) made on the keys entered the program without a number: it
    // takes the lowest free number of its kind in the operand pool.
    virtual void NumberPanelBlock(CItemBase* pBlock) {}
    // An operand block (V, Ai, AT, AQ) made for a parameter's source entered the program: its operand is used.
    virtual void PanelOperandBlockMade(const CItemBase* pBlock, int nNumber) {}
    // A number a numbered block no longer holds goes back to the pool at once (a timer that left mode 6 on
    // the keys gives back its second number).
    virtual void FreePanelBlockNumber(const CItemBase* pBlock, int nNumber) {}
    // The relay protocol through which the panel's commits reach a linked relay; null without one.
    virtual CRelayProtocol* PanelRelayProtocol() { return nullptr; }
    // The Write and Read entries: the view's own Write or Read command with a link, its message without one.
    virtual void PanelTransfer(bool bRead) {}
    // The sources of HMI fields: the value the source of a block's input pin gives, as the program stands
    // (while a simulation or a monitor runs, the run's); false without a source on the pin or without a
    // value.
    virtual bool PanelSourceValue(const CString& strSymbol, int nPin, int nWidth, int* pValue) { return false; }
    // The HMI commit writes a block's parameters with their sources' values (write). While a simulation or a
    // monitor runs those are the run's values: the host has the run count the write among its own, so the
    // run's end takes it back, as it does the scan's and the poll's writes.
    virtual void PanelSourcedWrite(CItemBase* pBlock, const std::function<void()>& write) { write(); }
    // A marker switched on an HMI screen while the relay is monitored: the relay's element is forced to it.
    virtual void ForcePanelElement(const CString& strName, int bOn) {}
    // A counter's preset changed on an HMI screen: the running simulation keeps its count within the preset.
    virtual void ClampPanelBlockValues(const CString& strSymbol) {}
};

// Timer ids of the panel.
inline constexpr UINT kTimerPanelSelectHold = 7; // one-shot: the HMI screens after Select at the display level
inline constexpr UINT kTimerPanelReturn = 8;     // one-shot: back to the main menu after a refusal notice
inline constexpr UINT kTimerPanelBlink = 10;     // blink phase of cursor and colon
inline constexpr UINT kTimerPanelLinkRestart = 15;
inline constexpr UINT kTimerPanelLinkPoll = 6;

// Cursors over the panel: the hand over keys, terminals and controls; key-hold mode's own; the arrow elsewhere.
inline constexpr UINT kPanelCursorArrow = 0;
inline constexpr UINT kPanelCursorHand = 567;
inline constexpr UINT kPanelCursorKeyHold = 760;

inline constexpr int kPanelCells = 4000;
// Cell 63 of a two-page parameter screen (PID, multiplexer, analog ramp): '1' on the first page, '2' on the second.
inline constexpr int kGlyphPageFirst = 296;
inline constexpr int kGlyphPageSecond = 297;
inline constexpr int kDataRegisters = 240;

class CPanelEmulator {
public:
    CPanelEmulator(CFbdProgram& program, IPanelHost& host)
        : m_bPanelLive(program.m_bPanelLive), m_prog(program), m_host(host) {}

    // ---- timers and modes
    static bool OwnsTimer(UINT nId) {
        return nId == kTimerPanelSelectHold || nId == kTimerPanelReturn || nId == kTimerPanelBlink;
    }
    void OnTimer(UINT nId);
    // Key Pad mode starts (the sheet's check has passed): glyph map, layout, status screen, blink timer.
    void EnterKeyPad();
    // Key Pad mode ends: the edit is left, the display level and page 0 come back, the blink timer stops.
    void LeaveKeyPad();
    // The view's Monitor, Simulator and Select Model commands: the panel starts over at the display level with
    // the layout of the new mode.
    void ResetForMode();
    // Monitor on: the panel starts over with the layout of the monitor; in Key Pad mode it shows the main menu
    // on its first line (the menu level, cursor on line 0).
    void MonitorSwitchedOn();
    // Online > Simulator switched the simulation on or off: the picture of the new mode; the menus stay (the
    // main menu of the new mode, or the program or parameter page that was open, an edit there ended when the
    // simulation starts); when it ends the HMI screens give way to the status screen or the open block page.
    void SimulationSwitched(bool bOn);
    // Monitor (on or off) passed its check and is about to talk to the relay: a clock page opened straight
    // from the display level gives way to the status screen, and any other menu page but a program or
    // parameter page under edit to the main menu on its first line.
    void MonitorCommandStarts();
    // Online > Quit or Monitor off ended the monitor: the HMI state goes, the display level shows the status
    // screen, an open block page is drawn again and the link poll goes on.
    void MonitorQuit();
    // A simulation step or a monitor redraw: the display level shows the status screen anew; the clock page
    // follows the clock.
    void OnLiveStep();
    // A Read replaced the program: the set-up screen opens on its first page again, and a panel at its menu
    // level is back on the main menu, cursor on the first line (the blocks it showed are gone).
    void ProgramRead();
    // The display language or its character set was chosen elsewhere (the Language dialog): the glyph map
    // follows it, and an open language page marks the new choice.
    void LanguageChanged();

    // Whether the panel shows its set-up pages or its analog gain and offset page (menus of the PC's own
    // panel, not of a live relay's): settings changed elsewhere redraw these pages.
    bool ShowsSetupPages() const { return m_nPanelLevel == 2 && !m_bPanelLive && m_nPanelMenu == 8; }
    bool ShowsAnalogGainPage() const { return m_nPanelLevel == 2 && !m_bPanelLive && m_nPanelMenu == 10; }

    // ---- LCD model
    void BuildGlyphMap();
    int WindowStart() const;
    void SnapCursorToField() { m_nPanelCursor = panel::SnapCursorToField(m_lcd.Data(), kPanelCells, m_nPanelCursor); }
    // The visible window as text lines (glyphs without a character as "{id}").
    std::array<std::string, 4> WindowText() const { return panel::WindowText(m_lcd.Data(), kPanelCells, WindowStart()); }

    // ---- layout and painting
    void LayoutPanel();
    void DrawPanel(CDC* pDC);
    void PaintLcd(CDC* pDC);
    void DrawPanelKeys(CDC* pDC);
    // The model's name under the brand on the relay picture.
    void DrawModelName(CDC* pDC, const CString& strName);
    int PanelKeyHitTest(int x, int y) const { return m_layout.KeyHitTest(x, y); }

    // ---- screens
    void ShowStatusScreen();
    void ShowClockPage();
    void ShowSummerTimePage();
    void ShowSetupPage();
    void WriteSetupPageLabels();
    void ShowAnalogGainPage();
    void WriteAnalogGainLabels();
    void ShowDataRegisterList();
    void ShowDataRegisterLiveValues();
    void ShowMainMenu();
    // The two-choice pages of run/stop (menu 3) and clear program (menu 5 in Key Pad mode).
    void ShowRunStopPage();
    void ShowClearProgramPage();
    // The option page of main-menu line 12 ("INIT OPTION", Key Pad only): two choices, the chosen one marked.
    void ShowOptionPage();
    void ShowHmiScreen(int n);
    // The panel's own cells (0-63) and the HMI field-edit state beside them (the editable marks, the digits
    // and clock values a field edit starts from, the cursor's glyph, the value-edit and live flags): kept
    // while another HMI screen is laid out in the panel's cells, then put back.
    struct HmiScreenState {
        std::array<int, 64> cells{}, editable{}, digits{};
        std::array<int, 10> clockValues{};
        int nCursorGlyph = 0, bValueEdit = 0, bLive = 0;
    };
    HmiScreenState SaveHmiScreenState() const;
    void RestoreHmiScreenState(const HmiScreenState& state);
    // The 64 glyphs of HMI screen n as ShowHmiScreen lays it out without live values (fields as their
    // placeholders), the whole screen whatever line the panel is editing; the panel is left as it was.
    void DrawHmiPicture(int n, int glyphs[64]);
    // HMI screens: the active screen, the stepping, a block symbol's number, the value glyphs of a field.
    void PickActiveHmiScreen();
    void StepHmiScreen(int a, int direction);
    static int ParseBlockNumber(const CString& strSymbol);
    void FormatBlockValueGlyphs(int type, int mode, int live, int out[6], float x) const;
    // HMI field editing: select the first editable field, open its value, step the digit, move, commit.
    void SelectHmiField();
    void OpenHmiValueEdit();
    // A marker field's edit starts from the marker's state (m_nHmiOnOff).
    void BeginHmiBitEdit();
    void StepHmiDigit(int nStep);
    void MoveHmiFieldCursor(int right);
    void CommitHmiField();
    void WriteWeekdayWord(int weekday, int a, int b);
    // The password page (the main menu's entry, the menu lock's page and the display-level prompt): the
    // stored password is never shown, only whether one is set; the typed digits are compared, then cleared.
    void ShowPasswordPage();
    void OpenPasswordPage(bool bMenuLock);
    void OpenPasswordPrompt();
    void BeginPasswordEdit(bool bFromZeros);
    void StepPasswordDigit(int nStep);
    void MovePasswordCursor(int right);
    void CommitPanelPassword();
    void ConfirmPasswordPrompt();
    static bool SamePassword(int a, int b);
    // The clock and summer/winter-time pages' digit edits and commits.
    int StepClockField(int up);
    int HoldClockEdit();
    void StepDstField(int up);
    void LoadDstRule(int mode);
    void StepDstRule();
    void BeginSummerTimeEdit();
    void MoveClockCursor(int right);
    void CommitRunStop();
    void CommitClearProgram();
    // OK on the option page: the choice of the cursor's line is taken, back to the main menu on line 12.
    void CommitOptionPage();
    void ReturnToMenuLine(int menu);
    void CommitPanelClock();
    // The clock page opened from the status screen by OK in key-hold mode: its commit stores and sends the
    // clock as the clock page's does, and the panel returns to the status screen.
    void OpenQuickClock();
    void CommitQuickClock();
    void CommitSummerTime();
    // Online: the relay's settings read when the set-up and analog pages open, and the frames of the commits.
    void ReadModuleSettings();
    void ReadAnalogSettings();
    void WriteSetupToRelay(int nPage, int nCursor);
    void WriteAnalogGainsToRelay();
    void WriteClockToRelay(bool bWithDst);
    bool TakeEditedClock();
    // The Write and Read entries of the main menu: the transfer, then the main menu on the entry's line.
    void PanelWrite(int nMenu);
    void PanelRead(int nMenu);
    // Up (1) and Down (0) on the clock menu: in the digit edit the field steps; browsing, the clock and the
    // summer/winter-time pages take turns.
    void StepClockOrDstPage(int up);
    // Back at the display level: the main menu, unless a password guards it (the menu lock's page, or the
    // prompt while HMI screens run).
    void OpenMenusFromDisplay();
    // Block parameter screens (timer, counter, clock switch, comparator, data register, add/subtract,
    // multiply/divide); editCell/editValue: the timer's time base being edited at cell 41 or 57, or -1.
    void ShowBlockParamScreen(const CItemBase* pBlock, int editCell, int editValue);
    static std::string FormatTimerValue(float value, int fromBase, int toBase);
    static const char* WeekdayLetters(int day);
    // The parameter menu: the blocks by number, the first one's screen; Left/Right step through them.
    void OpenParameterList();
    void StepParameterBlock(int nStep);
    // Key-hold mode on a parameter page: Up/Down on the name steps the blocks, Left/Right turns a two-page screen.
    void KeyHoldStepBlock(int nStep);
    bool KeyHoldTurnParamPage(int right);
    // Key Pad mode: a parameter's digits edited on its screen (Select, Up/Down, Left/Right) and stored by OK.
    bool BeginParamEdit();
    void StepParamDigit(int nStep);
    void StepParamValueAtCursor(int nStep);
    void SnapTimerCursorAfterDown();
    void MoveParamCursor(int right);
    void CommitParamField();
    void WriteWeekdayShort(int weekday, int a, int b);
    int WeekdayFromCells(int first, int second) const;
    // The question pages' choices in the panel language: the confirming one from line 2, column 1, the
    // refusing one from line 3, column 1.
    void WriteYesWord();
    void WriteNoWord();
    // The panel's speller: its glyph map (the characters' glyphs as the map has them once built) and its own
    // Cyrillic glyphs.
    panel::WordSpeller Speller() const;
    // The language the words are written in: the project's panel language; a code outside 1-10 (a relay of
    // older firmware reports 0 for a language it does not carry) the English words, never blank menus.
    int WordLanguage() const;
    // A word in the project's panel language as glyphs.
    std::vector<int> SpellLanguageWord(const panel::LanguageWord& word) const;
    // The word in the project's panel language written from a cell on; the number of cells it took.
    int PutLanguageWord(int cell, const panel::LanguageWord& word);
    // The screens of the HMI, PWM, Shift and data link blocks; editCell/editValue: a value being chosen.
    void ShowSpecialBlockScreen(const CItemBase* pBlock, int editCell, int editValue);
    // A block's parameter page opened from outside the parameter menu (program editing): menu 2 on that block.
    void OpenBlockParamPage(CItemBase* pBlock);
    // Which page of a two-page screen (PID, multiplexer, ramp) cell 63 marks: true for the second.
    bool SecondParamPage() const;

    // ---- the source of a parameter field (PanelSources.cpp): Select cycles a value field between a constant
    // and the operands that can feed its pin, Up/Down step the operand, OK links the pin to it.
    static int IsSourceLetterGlyph(int glyph);
    static int SourceKindFromGlyph(int glyph);
    int IsOperandDefined(int kind, int number) const;
    // Input pinNo of the block is linked to a source: 3 analog input, 33 V, 37 AT, 38 AQ (made when missing),
    // 20 timer, 21 counter, 39 data register by number, 55 / 56 the first / second output of block "B%03d".
    void SetInputSource(CItemBase* pBlock, int pinNo, int kind, int number);
    // Input pinNo of the block named strSymbol names no source any more (the link table is not touched).
    void ClearInputSource(const CString& strSymbol, int pinNo);
    void CreateOperandBlock(int nType, const CString& strSymbol);
    void BuildBlockNameLists();
    // The next source of the field of width cells at cell; returns the cell the cursor goes to.
    int CycleFieldSource(int cell, int width);
    void StepFieldOperand(int up);
    // StepFieldOperand at the cursor, the cursor's glyph kept in step.
    void StepCursorOperand(int up);
    bool ReadFieldOperand(int x, int* pKind, int* pNumber) const;
    bool FieldShowsOperand(int first, int last) const;
    int OperandKindCell(int first, int last) const;
    // The keys on the single-field pages (timer, counter, data register, add/subtract, multiply/divide).
    bool SimpleParamField(int* pFirst, int* pWidth, int* pPin) const;
    bool SourceFieldAtCursor(int cursor, int* pFirst, int* pWidth, int* pPin) const;
    bool CycleParamSource();
    bool StepParamOperand(int up);
    bool MoveParamOperandCursor(int right);
    int CommitParamOperand(); // 1 linked, -1 refused (the field stays open), 0 not an operand
    bool ParamOperandAccepted(int kind, int number) const; // the check a parameter page makes before linking
    std::vector<CString> m_blockNameList;
    std::vector<CString> m_secondOutputBlocks;

    // ---- the analog comparator's parameter page fields (PanelCompare.cpp): Ax on line 1, Ay on line 2
    // (modes 0-2), the reference on line 3, each five cells from column 4. Browsing Up/Down move between
    // them, Select opens and cycles a field's source, Up/Down step a digit or the operand, Left/Right move
    // along it, OK stores a constant (unlinking its pin) or links the pin to the operand.
    bool IsComparatorPage() const;
    // The pin a line's value feeds: Ax 2, Ay 3; the reference 4 in modes 0-2 and 3 above (the block's pins).
    int ComparePin(int line) const;
    bool CompareFieldBounds(int cursor, int* pFirst, int* pLast) const;
    bool BeginCompareEdit();
    // Opens the field of cells first..last: the cursor on the operand's last digit when it shows one, else on a
    // digit of the constant (from cell when that is one of its digits, else the first one).
    void OpenFieldEdit(int first, int last, int cell);
    bool MoveCompareCursor(int right);
    void CommitCompareConstant();

    // ---- the clock switch's parameter page fields (PanelClockSwitch.cpp): the keys and OK act on the cells
    // the page shows. Modes 0 and 1: weekday, hour and minute of ON (line 2) and OFF (line 3); mode 2: the
    // two year digits, month and day of each line; mode 3: weekday, hour, ON minute and OFF minute on line 3.
    // Browsing Up/Down move between the lines' fields, Select opens one, Up/Down step it with wrap (the day
    // held to its month and year), Left/Right move along the line, OK stores the line into the block.
    bool IsClockSwitchPage() const;
    bool BeginClockSwitchEdit();
    bool StepClockSwitchField(int nStep);
    bool MoveClockSwitchCursor(int right);
    void CommitClockSwitchFields();

    // ---- the data-register list's editing (PanelDrList.cpp) and the sources of HMI fields (PanelHmiSources.cpp)
    // The list (menu 4): the cursor walks the 240 lines, Select opens a register's value and cycles its source,
    // Up/Down step the digit, sign or operand, Left/Right move, OK stores the line into the register's block.
    CItemBase* DataRegisterBlock(int number) const;
    void OpenDataRegisterList();
    void DrListSnap();
    void DrListSelect();
    void DrListUpDown(int up);
    void DrListLeftRight(int right);
    void DrListCommit();
    void DrListBack();
    // One cell of a five-digit register value with its sign cell before it, kept within the register's range.
    void StepRegisterField(int signCell, int up);
    // A data register's value held to the range of the project's values: -32768..32767 signed, 0..65535 not.
    int HoldRegisterValue(int v) const;
    // HMI screens: a parameter field's source shown when its edit opens, cycled by Select, its operand stepped
    // by Up/Down and walked by Left/Right, linked by OK; the sourced parameters take their sources' values.
    CItemBase* HmiLineBlock(const unsigned char* r, int* pPin) const;
    void OpenHmiFieldSource();
    void ShowHmiFieldSource();
    void CycleHmiFieldSource();
    bool StepHmiSourceOperand(int up);
    bool StepHmiRegisterValue(int up);
    bool StepHmiAnalogOutputValue(int up);
    int CommitHmiConstant(const unsigned char* r);
    bool MoveHmiSourceCursor(int right);
    int CommitHmiFieldSource(); // 1 committed, -1 refused or no block (the edit stays open), 0 not handled
    void ApplySourcedParameters();
    bool HmiLineShowsOperand(const unsigned char* r) const;
    // The screen record's line under the cursor on the current HMI screen; nullptr without one.
    const unsigned char* CursorHmiLine() const;
    void FinishHmiFieldCommit();

    // ---- the display-language page (PanelLanguage.cpp): menu 12 in Key Pad mode, 8 while live.
    int LanguageMenu() const;
    void ShowLanguagePage();
    void OpenLanguagePage();
    void StepLanguageCursor(int up);
    void CommitPanelLanguage();

    // ---- program editing from the keys (PanelProgramEdit.cpp): menu 1 shows one block of the program with
    // its inputs; OK, Up, Down, Left, Right and Back choose what feeds each input, make blocks behind inputs and
    // walk the diagram. Blocks made here live in m_panelOwned with their pins staged in m_panelPins until a
    // confirmation puts them into the program.
    void OpenProgramEditing();
    void EndProgramEditing();
    void ProgramEditOk();
    void ProgramEditBack();
    void ProgramEditUpDown(int up);
    void ProgramEditLeftRight(int right);
    void ReturnFromSubPage();
    void ShowProgramBlock(const CItemBase* pBlock);
    CString InputNameAtRow(const CItemBase* pBlock, int rowCell) const;
    int BlockTypeFromName(const CString& strName) const;
    CItemBase* CreateBlockByType(int nType);
    CItemBase* FindOrCreateBlock(int nType, const CString& strSymbol);
    void CreateBlockPins(const CItemBase* pBlock);
    void AddBlockToProgram(CItemBase* pBlock, int bReplace);
    void SettoItemlabel(const CString& strBlock, const CString& strPinNo, const CString& strConnection);
    CString InputPinNoAt(const CItemBase* pBlock, int cell) const;
    CString OperandSourceName(int kind, int number) const;
    void ShowInputSource(const CItemBase* pBlock, int cell);
    int OperandCapacity(int flag, int kind) const;
    static int OutputKindType(int kind);
    CString FormatOperandName(int kind, int number) const;
    CItemBase* RecreateBlockWithMode(const CItemBase* pBlock, int mode);
    void CarryBlockIdentity(CItemBase* pBlock, const CItemBase* pOld);
    CString NextFreeLabel(const CString& strPrefix) const;
    // The input lines the program-editing screen shows for a block (first cells of their lines).
    std::vector<int> InputLinesOf(const CItemBase* pBlock) const;
    // A block the panel keeps (made here, or a clone) until program editing ends.
    CItemBase* Own(CItemBase* pBlock);
    CItemBase* CloneOwned(const CItemBase* pBlock);

    CItemBase* m_pPanelBlockCopy = nullptr;
    std::vector<CItemBase*> m_panelBlockStack;
    PinTable m_panelPins;
    int m_nPanelInputAction = 0;
    int m_nPanelSourceKind = 8;
    int m_nPanelSourceNumber = 1;
    int m_nPanelCoilKind = 0;
    CString m_strPanelPinNo;
    CString m_strPanelSource;
    CString m_strFieldSource;
    // Blocks the panel made or took out of the program; freed when program editing ends.
    std::vector<std::unique_ptr<CItemBase>> m_panelOwned;

    // ---- mouse and keys (points in the view's client coordinates plus the scroll position)
    void OnPanelLButtonDown(UINT nFlags, CPoint point);
    void OnPanelLButtonUp(UINT nFlags, CPoint point);
    void OnPanelMouseMove(UINT nFlags, CPoint point);
    void OnPanelRButtonDown();
    // One key pressed and released, as a click on it does; the middle of a key's region.
    void PressKey(int nKey);
    CPoint KeyCentre(int nKey) const;
    void OnPanelSelectKey();
    void OnPanelBackKey();
    void OnPanelOkKey();
    void OnPanelUpKey();
    void OnPanelDownKey();
    void OnPanelLeftKey();
    void OnPanelRightKey();

    // ---- state (names and meanings shared by every panel routine)
    panel::LcdBuffer<kPanelCells> m_lcd;
    panel::CPanelLayout m_layout;
    int m_nLayoutCode = -1; // the model code the layout was made for
    CSize m_szPanelArea{1020, 612}; // where the relay picture is centred
    int m_glyphMap[256] = {};
    int m_bKeyPad = 0;
    // Live (simulation or monitor running): the program's flag, which the simulation, the monitor and the
    // panel's mode switches set and the blocks' drawing reads; the panel keeps no copy of it.
    int& m_bPanelLive;
    int m_nPanelLevel = 1;
    int m_nPanelMenu = 0;
    int m_nPanelPage = 0;
    int m_nPanelEditMode = -1;
    int m_nPanelCursor = 0;
    int m_nPanelCursorGlyph = panel::kGlyphBlank;
    int m_nLcdTopLine = 0;
    int m_nDrListTopLine = 0;
    int m_nBlockListTopLine = 0;
    int m_nPanelHotKey = -1;
    int m_bPanelKeyDown = 0;
    int m_bPanelBlink = 0;
    int m_bKeyHold = 0;
    // 1 when the build's brand word (BrandWordMatch) is "Dravik" or "Pellam", letter for letter (IsBrand):
    // Select in an HMI value edit then leaves the field's source as it is instead of cycling it. This build's
    // word "DRAVIK" is neither, so its Select cycles the source. Set by the view as it is made.
    int m_bBrandWordMatch = 0;
    static int BrandWordMatch(const CString& strBrandWord) {
        return IsBrand(strBrandWord, "Dravik") || IsBrand(strBrandWord, "Pellam") ? 1 : 0;
    }
    int m_bReturnPending = 0;
    int m_nReturnTicks = 0;
    int m_bHmiShown = 0;
    int m_bHmiEditing = 0;
    int m_bHmiValueEdit = 0;
    // Set while DrawHmiPicture lays out the HMI editor's picture: every field shows its placeholders, also
    // the current values that a running simulation or monitor fills whatever the live flag.
    int m_bHmiPicture = 0;
    int m_hmiEditable[64] = {};
    int m_nCurHmi = 1;
    int m_nHmiCount = 0;
    int m_bHmiManual = 0;
    int m_nHmiOnOff = 0; // the state of the marker field being edited
    int m_bPasswordPrompt = 0;
    int m_bPanelPasswordPage = 0;
    int m_bQuickClock = 0;
    int m_bKeypadEdited = 0;
    int m_editDigits[64] = {};
    int m_nSetupPage = 1;
    int m_bAnalogPage2 = 0, m_bAnalogPage3 = 0, m_bAnalogPage4 = 0;
    int m_bAnalogShowMa = 0;
    int m_bTempShowF = 0;
    // Whether analog output k (0-3, AQ01-AQ04) is a current output: its mode in the project's AQ settings is
    // 1 or 3 (the others are voltage outputs).
    bool IsCurrentOutput(int k) const {
        return k >= 0 && k < kAqOperands && (m_prog.m_aqModes[k] == 1 || m_prog.m_aqModes[k] == 3);
    }
    // The option page's choice (1 = the first choice); only that page shows and sets it.
    int m_bPanelOption13 = 0;
    bool IsStatusPageHidden(int nPage) const;
    std::vector<CItemBase*> m_paramBlocks; // the parameter menu's blocks (not owned)
    int m_nParamBlockIndex = 0;
    CItemBase* m_pPanelBlock = nullptr;
    int m_nPanelFieldKind = 0; // the value being chosen on a page where the cells do not hold it
    int m_bPanelSubPage = 0;   // the parameter page was opened from program editing
    int m_nEditWeekday2 = 0, m_nEditHour2 = 0, m_nEditMinute2 = 0, m_nEditMonth2 = 1, m_nEditDay2 = 1; // HMI R lines
    int m_nEditWeekday = 0, m_nEditHour = 0, m_nEditMinute = 0, m_nEditMonth = 1, m_nEditDay = 1;
    // The PC's local time, from the platform clock as the simulation reads it; tests set a fixed one. (The
    // relay's clock is the one record the link poll fills, g_relayClock.)
    std::function<std::tm()> m_localTime = [] { return PlatformLocalTime(); };

    // Carried from the view's seat: the analog value display and controls of the live picture.
    int m_analogValueGlyphs[4][4] = {};
    int m_nAnalogCtlHit = -1;
    int m_analogStepMode[4] = {}; // 0 steps of 1, 2 of 0.1, 3 of 0.01

private:
    bool Live() const { return m_bPanelLive != 0; }
    void PutWord(int cell, const char* text) { m_lcd.PutText(cell, text); }
    void ShowStatusPage0(const PanelModes& modes);
    void ShowStatusPage1(const PanelModes& modes);
    void ShowMarkerPage(int page);
    void ShowAnalogPage(int page);
    void ShowTempPage();
    void ShowAqPage(const PanelModes& modes);
    void GoMainMenu();
    void MainMenuOnLine(int line);
    void GoDisplayLevel();
    void ClearLiveScreens();
    void TakeLiveMode();
    void MoveCursor(int nCell, bool bSaveGlyph = true);
    void RefuseEntry(int nLine);
    void EndRefusalNotice();
    void StepStatusPage(int nStep);
    void DisplayLevelStep(int nStep); // Up +1, Down -1 at the display level
    void LeftRight(int right);
    void SetupOrAnalogLeftRight(int right);
    // An input switched from the panel: its state and the block of that name (unless forced).
    void SetSwitchedInput(const char* format, int index, int* states, int value);
    void StepAnalogControls(CPoint point);
    // A terminal, expansion input or analog control under the point (live layouts only).
    bool OverLiveControl(CPoint point) const;
    int AnalogPairFirst() const;
    void MoveChoiceCursor(int nCell); // the question pages: the mark on line 2 or 3
    void StepSetupPage(int nStep);
    void StepAnalogPage(int nStep);
    void CommitSetupPage();
    void CommitAnalogGains();
    int MenuLineCount() const { return Live() ? 8 : 13; }
    int FindDataRegister(int n, int* pValue, bool bLive) const;
    CItemBase* FindHmiBlock(int n) const;
    int ShowHmiInlineField(int row, int c, const unsigned char* r);
    void ShowHmiLineField(int row, const unsigned char* r);
    void ShowHmiClockSwitchLine(int row, const unsigned char* r);
    // The clock edit values (and a date line's year digits) from one clock switch's set line (setting s).
    void LoadHmiClockSwitchEdit(const CItemBase* pSwitch, int s, int base);
    void ShowHmiCounterTwoValueLine(int row, const unsigned char* r, const CItemBase* pBlock);
    void PutTwoDigits(int cell, int value);
    // The value edit of an HMI clock-switch line (the switch under the cursor's line, null for any other line):
    // Up/Down step the weekday, hour, minute, year digit, month or day under the cursor, Left/Right move between
    // them, OK stores them into the clock switch.
    CItemBase* HmiClockSwitchAtCursor(const unsigned char** ppRow) const;
    void StepHmiClockSwitch(int nStep);
    void MoveHmiClockSwitchCursor(int right);
    void CommitHmiClockSwitch();
    // OK on a two-value counter's HMI line: the time or value typed there, into the counter and its running copy.
    void CommitHmiCounterTwoValue(CItemBase* pCounter, const unsigned char* r);
    void HmiAnalogGlyphs(int channel, int out[4]) const;
    void PutUnitWord(int cell, int timeBase);
    void PutOnOffWord(int cell, bool bOn);
    int FirstEditableCell() const;
    CString HmiMarkerAtCursor() const;
    void UnlinkInputPin(const CItemBase* pBlock, int nPin);
    // A constant confirmed on the keys replaces the operand that fed a parameter: the link that ends at the
    // block's pin goes, and the value of the field (pField, the member the commit writes) is the project's
    // from now on, also when it is the one a simulation or a monitor showed there and no digit was changed.
    void ConstantReplacesLink(const CItemBase* pBlock, int nPin, const void* pField);
    void ForgetPanelBlocks();
    bool ParamFieldBounds(int cursor, int* pFirst, int* pLast) const;
    // The pages of PanelParams2.cpp: the PID, ramp and MU screens, and the fields of those pages, of the
    // multiplexer and of the HMI, PWM, Shift and data link pages, with their editing.
    void ShowMoreParamScreen(const CItemBase* pBlock, int pageMark, bool live);
    bool HasMoreParamFields() const;
    // Browsing Up (1) and Down (0) on a parameter page: the relay's cursor table by block type and mode
    // (PanelParamKeys.cpp).
    void BrowseParamPage(int up);
    bool StepArithOrRegisterField(int nStep);
    void StepValueCells(const std::array<int, 6>& cells, int cursor, bool up, int lo, int hi);
    void RampValueRange(int cursor, int* pLo, int* pHi) const;
    bool ParamPageLeftRight(int right);
    // The time base a timer preset's cells from `first` (36 or 52) show: the point's place, else the unit
    // word after four digits; `stored` when the cells show no number (an operand).
    int ShownTimerBase(int first, int stored) const;
    int PwmFieldOperand(int first) const;
    bool CyclePwmFieldSource();
    bool BeginMoreParamEdit();
    void StepMoreParamValue(int nStep);
    void MoveMoreParamCursor(int right);
    void CommitMoreParamField();
    void RedrawParamPage();
    int FirstEditCell(const void* pField) const;
    bool BlockInProgram(const CItemBase* pBlock) const;
    bool BlockHeld(const CItemBase* pBlock) const;
    bool PutLinkedName(const CItemBase* pBlock, int pin, int nameCell, int blankCell, int width);
    void PutRight(int endCell, const std::string& text);
    // Program editing helpers (PanelProgramEdit.cpp).
    bool BlockSymbolInProgram(const CString& strSymbol) const;
    bool ProgramEditValid();
    void AfterOperandBlocks();
    void ResolveSourceIds();
    void OpenInput(int c);
    void CommitOperand(int c);
    void EndOfCommit();
    void ConfirmNewFunctionBlock();
    void OpenSubPage();
    void ShowInputBlock();
    void ShowParentBlock();
    void BrowseUpDown(int up);
    void ValueEditUpDown(int up);
    void StepKindOrNumber(int up, bool number, int cap);
    void WriteSourceText(const CString& text);
    void StepFunctionBlockMode(int up, bool carrySource);
    int FirstNameCell(int line) const;

    CFbdProgram& m_prog;
    IPanelHost& m_host;
};

} // namespace fbd
