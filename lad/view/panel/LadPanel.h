// CLadPanel, the relay's front panel on QuarnLAD's run screen: the LCD of 4 x 16 cells (a buffer of glyph ids
// as long as the ladder grid, of which a window of 64 cells is shown), the eight keys worked by mouse and
// numeric keypad, the input terminals, the keypad inputs Z01-Z04 and the simulated analog inputs I09-I0C. It
// works on the program value it is given and reaches the window, the run state and the relay only through its
// host (ILadPanelHost). The names of its members are the ones the panel's description uses; docs/lad-panel.md
// maps them.
//
//   LadPanel.cpp       state, reset, character map, layout, painting, contact glyphs, timers
//   LadPanelPages.cpp  display pages, clock and summer-time pages, main menu, password page
//   LadPanelKeys.cpp   mouse, keys, keypad
//   HmiFieldGlyphs.cpp the glyphs of an HMI page's element fields (window-free)
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "lad/view/panel/HmiFieldGlyphs.h"
#include "lad/view/panel/LadRunState.h"

#include "lad/program/LadProgram.h"

#include "common/panel/LcdModel.h"
#include "common/panel/PanelLanguage.h"
#include "common/panel/PanelLayout.h"

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/Time.h"
#include "platform/core/WinTypes.h"

class CDC;
class ILinkOwner;

namespace lad {

struct LadRowState;

// What the panel needs of the window, the run state and the relay. Every entry has a body that does nothing
// (or answers as a window without a program running would), so a test host overrides only what it records.
class ILadPanelHost {
public:
    virtual ~ILadPanelHost() = default;
    virtual void RepaintView() {}
    virtual void SetPanelTimer(UINT nId, UINT nMilliseconds) {}
    virtual void KillPanelTimer(UINT nId) {}
    // The pointer over the panel: cursor resource 221 or 222, 0 the system arrow.
    virtual void SetPanelCursor(UINT nCursorId) {}
    // The scroll position added to client points before a hit test.
    virtual CPoint PanelScrollPosition() { return CPoint(0, 0); }
    // An 800-pixel-wide screen (the live picture moves up there).
    virtual BOOL IsNarrowScreen() { return FALSE; }
    // The run screen's scroll sizes: the width and height of the ladder area (each layout of the run screen).
    virtual void SetRunScreenScrollSizes() {}
    // The document's model code byte (picture and features).
    virtual int PanelModelCode() { return 8; }
    virtual int PanelStationId() { return 1; }
    // The view's brand variant flag: under it Select in an HMI value edit keeps the field's source.
    virtual int PanelBrandVariant() { return 0; }
    // The project's model name, written under the brand (one picture serves several models).
    virtual CString PanelModelName() { return CString(); }
    virtual void SetModifiedFlag() {}
    // Texts of the resource library shown in the view's message dialog (61572 no link, 61589 refused online).
    virtual void ShowPanelMessage(UINT nStringId) {}
    // The font file of the built-in 16 x 16 characters is open.
    virtual BOOL FontFileOpen() { return FALSE; }
    // The run/stop page's Yes: start (the simulation offline) or stop what runs.
    virtual void PanelRun() {}
    virtual void PanelStop() {}
    // The relay's clock and summer-time rule are sent to a linked relay.
    virtual void WritePanelClock() {}
    // The program after an edit from the panel (a line inserted or deleted, a cell, block field, data
    // register or HMI value committed by OK, a block cleared) is one undo step.
    virtual void TakeUndoSnapshot() {}
    // The program's cells were edited from the panel: the used-element marks and block usage follow.
    virtual void ProgramCellsChanged() {}
    // The ladder rows' own states (a block panel shown or pinned beside a row), kept parallel to the rows: a
    // line inserted or deleted on the program page moves them with the lines. Null where no ladder shows them.
    virtual LadRowState* PanelRowStates() { return nullptr; }
    // The mouse pointer onto a point of the panel (view coordinates): the numeric keypad presses a key there.
    virtual void MovePanelPointer(CPoint ptView) {}
    // The PC's local time, shown without a link: the clock the simulation's scan reads (GetLocalTime).
    virtual void PanelLocalTime(std::tm& out) {
        SYSTEMTIME st{};
        GetLocalTime(&st);
        out = std::tm{};
        out.tm_year = st.wYear - 1900, out.tm_mon = st.wMonth - 1, out.tm_mday = st.wDay;
        out.tm_wday = st.wDayOfWeek, out.tm_hour = st.wHour, out.tm_min = st.wMinute, out.tm_sec = st.wSecond;
    }
    // The settings strip under the live relay picture: the expansion modules and the lamps of the inputs and
    // outputs, at the expansion point (x, y) of the layout.
    virtual void DrawPanelIo(CDC* pBackDC, int x, int y) {}
    // The run state: what the simulation scan or the monitor poll computed, and the link.
    virtual LadRunState& RunState() {
        static LadRunState none;
        return none;
    }
    // ---- the menu's relay entries and set-up pages
    // The link owner the panel's own exchanges run for (the view's relay session), or null: nothing is sent.
    virtual ILinkOwner* PanelLinkOwner() { return nullptr; }
    // The project's station number after a set-up commit or the relay's identity read.
    virtual void SetPanelStationId(int nStation) {}
    // The menu's Write and Read entries run the view's commands (the panel pauses the link poll around them).
    virtual void PanelWriteToRelay() {}
    virtual void PanelReadFromRelay() {}
    // The clear-program commit emptied the program: the editor's line clipboard and selection follow.
    virtual void PanelProgramCleared() {}
    // The analog inputs of the document's model (2 keeps the analog page on its first pair).
    virtual int PanelAnalogInputs() { return 8; }
    // The transfer progress window follows the analog read: input j of nCount (the view takes the window away
    // on its next paint).
    virtual void PanelProgress(int j, int nCount) {}
    // Edits of the HMI pages reaching the program run and the linked relay: a bit element's state in the
    // simulation ('I', 'M', 'X'; index n - 1), a force sent to the relay while monitoring ("CW", name "M0A").
    virtual void SetSimElement(char kind, int n, int nState) {}
    virtual void ForcePanelElement(const CString& strName, int nState) {}
    // The program's registers 201-240 after the panel stored into them (before: their values until then): a
    // running simulation's own copies take the new values.
    virtual void StoredRegistersEdited(const int (&before)[kStoredDrValues]) {}
    // Every request frame the panel sends goes here: over the link of `PanelLinkOwner`, the reply into
    // pReply (kReplyRoom bytes); the exchange's result, 0 without a link (a failed exchange has told the user
    // itself).
    virtual int SendPanelCommand(BYTE* pRequest, int nCommand, BYTE* pReply);
};

// A mode-1 data link block's first word number follows the station number: 8 x (station mod 8) + 1 as packed
// BCD into byte 4 of each mode-1 entry, on models with data links (model code bit 0x20); nothing else changes.
void UpdateLinkBlockStations(CLadProgram& program, int nModelCode, int nStation);

inline constexpr int kLcdBufferCells = 5000;
inline constexpr int kLcdBackupCells = 80;

// Glyph ids with a fixed role on QuarnLAD's LCD (the kit's ids of common/panel/LcdModel.h hold too).
inline constexpr int kGlyphLine = 942;       // the line of a contact cell ('-')
inline constexpr int kGlyphCoil = 771;       // the function of a new coil
inline constexpr int kGlyphLinkBoth = 772;   // vertical link up and down
inline constexpr int kGlyphLinkDown = 773;   // link down only
inline constexpr int kGlyphLinkUp = 774;     // link up only
inline constexpr int kGlyphClockMark = 329;  // cell 0 of the clock page
inline constexpr int kGlyphKeysAsInputs = 482, kGlyphKeysNotInputs = 937;
inline constexpr int kGlyphExpReported = 968, kGlyphExpConfigured = 969;
inline constexpr int kGlyphDegreeMark = 970;
inline constexpr int kGlyphSignMinus = 523; // the sign cell of a signed value
inline constexpr int kHighlightOffset = 55; // a character glyph's highlighted form is the glyph - 55
inline constexpr int kCursorKey = 221, kCursorKeyHold = 222;

// The panel's timers on the view window.
inline constexpr UINT kTimerPanelLinkPoll = 6, kTimerSelectHold = 7, kTimerReturn = 8, kTimerBlink = 10,
                      kTimerProgramMessage = 16, kTimerProgramRestore = 17, kTimerSavedScreen = 18;

using panel::FloatToDigits;
using panel::GlyphToChar;
// '0'-'9' 0-9, 'A'-'Z' 10-35, any other character 0.
int HexCharValue(char c);

class CLadPanel {
public:
    CLadPanel(CLadProgram& program, ILadPanelHost& host) : m_program(program), m_host(host) { Reset(1024, 768); }

    // ---- state and LCD model
    // Construction and File New: the panel state of a new view on a screen of the given size (the panel area
    // is 1020 x 612 on a 1024-pixel screen, 795 x 445 on an 800-pixel one, else the screen).
    void Reset(int nScreenWidth, int nScreenHeight);
    // Character code -> glyph id, by the project's version digits or, linked, the relay's firmware.
    void BuildGlyphMap();
    int GetHmiCellByte(int c) const { return m_glyphMap[c & 0xFF]; }
    BYTE HasFourCellLines() const { return m_program.m_bWideLines ? 0 : 1; }
    // The first cell of the window the painter shows.
    int WindowBase() const;
    // The 64 cells of the window as text (CharFromGlyph; other glyphs as "{id}"), for tests and diagnostics.
    std::array<std::string, 4> WindowText() const;

    // ---- layout and painting
    // Lays the picture, the LCD cells, the keys, terminals and analog controls out for the model and mode
    // (the three arguments are not used).
    void LayoutPanel(int a, int b, int c);
    int PanelKeyHitTest(int x, int y) const { return m_layout.KeyHitTest(x, y); }
    // The point the numeric keypad presses for key k (0-7) in view coordinates.
    CPoint KeypadPoint(int nKey) const;
    void PaintRunScreen(CDC* pDC, const CRect& rc);
    void DrawPanelIndicators(CDC* pDC);
    void DrawPanelLcd(CDC* pDC);
    // The program page's contact glyphs to the states of the last scan or poll (their off forms offline).
    // Called on the window thread where a scan's or a poll's result is applied.
    void UpdateLcdContactGlyphs();

    // ---- pages
    void BuildLcdScreen();
    void BuildLcdClockPage();
    void BuildLcdDstPage();
    void DropClockEdit();
    void BuildLcdMainMenu();
    void BuildLcdPasswordPage();
    void BuildLcdRunStopPage();
    // The program page: nMode 0 opens it (the status line for a second), 2 rebuilds the lines in place, any
    // other rebuilds and puts the cursor on cell 0.
    void BuildLcdProgramPage(int nMode);
    void BuildLcdProgramLines();
    void WriteProgramStatusLine();
    void ToggleVerticalLinkGlyph();
    void WriteWeekdayName(int w, int a, int b);
    void WriteWeekdayPair(int w, int a, int b);
    int ReadWeekdayGlyphs(int a, int b) const;
    // A clock switch's weekday on an HMI page: the panel language's two-cell form (as an edit step writes it) or
    // the field's own pair (as the page shows it before any step); 0 when neither.
    int ReadHmiWeekdayGlyphs(int a, int b) const;
    // The HMI pages (LadPanelHmi.cpp): page p's record rendered into cells 0-63 with live values (placeholders
    // where none is available); the page shown stepped forward (direction 1) or back from page, past the ends
    // to the display level's other screens (32-45); the active pages counted from the HMI blocks' states (a
    // change shows the last active page); a value as four or six glyphs.
    void BuildHmiPage(int p);
    void StepHmiPage(int page, int direction);
    // A simulation's scan: the same count keeps the page shown, a changed count shows the last active page,
    // none left ends on page 13. The monitor's link poll: the highest active page, none left clears the page.
    void UpdateHmiPages();
    void FollowMonitorHmiPages();
    // The page shown drawn again with its live values (the paint while monitoring).
    void RedrawShownHmiPage();
    // The display level with no password prompt or page open: where the HMI pages follow their blocks.
    bool HmiPagesFollow() const { return m_nPanelLevel == 1 && !m_bPasswordPrompt && !m_bPanelPasswordPage; }
    // The HMI blocks that are on while the program runs: the lowest and the highest noted
    // (m_nHmiFirstActive, m_nHmiLastActive), their count returned.
    int NoteActiveHmiPages();
    void FormatHmiValue(int kind, int mode, int placeholder, int* out, float value);

    // ---- block pages (LadPanelBlocks.cpp)
    // The parameter page of block n (1-based) of the kind named by its letters into cells 0-63: T timer, C
    // counter, G comparator, R clock switch (first letter not 'A'). Any other kind leaves the page blank.
    void PaintBlockPage(char first, char kind, int n);
    // The boxed value page of block n at the value page's origin (16 x top row, 0 while m_bBlockPageAbs): T,
    // C, G, H, L, P, R (clock switch; 'D' first: the data register), S (shift register). Sets the cursor.
    void PaintBlockValuePage(char first, char kind, int n);
    // The notice of a block that is not set up, in cells cell + 1 to cell + 12; returns cell.
    int PaintBlockNotice(int cell);
    // Select on a parameter field of count cells from first: the next reference kind, or back to a number.
    void CycleRefKind(int first, int count);
    // Main-menu lines 1 and 2: the value pages and the parameter pages, each on timer 1.
    void OpenBlockValuePages();
    void OpenBlockParamPages();
    // The first cell of the block value page.
    int ValuePageTop() const { return m_bBlockPageAbs ? 0 : 16 * m_nLcdTopRow; }
    // The value page painted again from its identity cells (the live values follow the program run).
    void RefreshBlockValuePage();
    // The second part of a PI (kind 22) or AR (24) value page: every call flips the part cell 63 marks (296 the
    // first, 297 the second) and paints its values; the cursor on the first field cell from 52.
    void FormatLcdValue(int kind);
    // The parameter page painted again while it is browsed and the program runs (its live values follow).
    void RefreshBlockParamPage();
    // A block's boxed value page is shown: menu page 2, or the program page with the block opened from a coil
    // in place of the ladder (edit modes 3, 4, 5 and the clear-block question 89).
    bool OnValuePage() const;
    // The cursor off a blank, the point or a letter (right in columns 0-7, left in 8-15); not from cell 13.
    void SkipCursorToDigit();
    // The data register list: all 240 lines from the table; the live values of the four lines shown.
    void BuildDrListPage();
    void ShowDrListValues();
    // OK on a data register line whose number's first digit is in column c: the value or operand into the
    // register's entry; FALSE when the line names no register 1-240 or no value.
    bool CommitDrLine(int c);

    // ---- mouse and keys
    void PanelMouseMove(UINT nFlags, int x, int y);
    void PanelButtonDown(UINT nFlags, int x, int y);
    void OnPanelButtonUp(UINT nFlags, int x, int y);
    // The numeric keypad: 7 Delete, 9 Select, 1 Back, 3 OK, 8 Up, 2 Down, 4 Left, 6 Right (the digit); FALSE
    // for any other key. Down: the pointer goes to the key, which shows pressed while the keypad key is held;
    // up: the pointer to the key again and the key acts (a notice on show only ends).
    BOOL MoveCursorToPanelKey(int nDigit);
    BOOL OnNumpadKeyUp(int nDigit);
    // The right button: key-hold on and off where the panel allows it.
    void OnPanelRightButton();
    // The right button going up: the key-hold pointer while key-hold is on.
    void OnPanelRightButtonUp();
    void OnPanelDelKey();
    void OnPanelSelectKey();
    void OnPanelBackKey();
    void OnPanelOkKey();
    void OnPanelUpKey();
    void OnPanelDownKey();
    void OnPanelLeftKey();
    void OnPanelRightKey();
    // Ctrl down and up with the arrow keys as Z inputs (the latch keeps a released Z input on).
    void OnCtrlKey(bool bDown);

    // The glyph under the cursor becomes the one the blink puts back (after a test or the view moved it).
    void TakeCursorGlyphForTest() { TakeCursorGlyph(); }

    // ---- timers
    static bool OwnsTimer(UINT nId) {
        return nId == kTimerSelectHold || nId == kTimerReturn || nId == kTimerBlink ||
               (nId >= kTimerProgramMessage && nId <= kTimerSavedScreen);
    }
    void OnTimer(UINT nId);

    // ---- menu and set-up pages (LadPanelSetup.cpp)
    void BuildLcdSetupPage();
    void WriteSetupPageLabels();
    void BuildLcdLanguagePage();
    void BuildLcdAnalogPage();
    void BuildLcdClearPage();
    void BuildLcdOptionPage14();
    // The clear-block question on rows 2-3 of the window.
    void ShowClearBlockQuestion();
    // After a simulation scan: the HMI pages follow the blocks, the program page's contacts the powers.
    void BeforeScan();
    void AfterScan();
    // The set-up page shown again from the settings (the system settings dialog stored new ones).
    void RefreshSetupPage();
    // The simulation or the monitor started (bRun) or stopped: the relay's RUN flag follows, and a selected HMI
    // field with its value edit ends (the typed digits dropped, the page drawn again from the tables).
    void ProgramRunSwitched(bool bRun);
    // The row an HMI page keeps as it is while it is built again: the line of the value being edited, else the
    // line of a value stored since the last scan; -1 none.
    int HmiKeptRow() const { return m_bHmiValueEdit ? m_nLcdCursor / 16 : m_nHmiStoredRow; }
    // The simulation started (bRun) or stopped: the relay's menu changes between its STOP and RUN forms, so a
    // menu page other than the program and value pages gives way to the main menu of the new form (a locked
    // password page to the display level), a page left with no edit mode goes there too, and on the run screen
    // a cell being keyed or a question waiting on the program or a block page ends as by Back before the run
    // starts, so that no key of the other form commits it.
    void SimulationSwitched(bool bRun);
    // A cell being keyed on the program page or a register value on the data register list (edit modes 1
    // and 2) ends as by Back, what was typed dropped; with bQuestions also a delete-line or clear-block
    // question waiting for OK.
    void LeavePanelEdit(bool bQuestions = false);
    // The run screen is left for the ladder: the panel starts again on its first display page.
    void ResetMenuPosition();
    // The display page of the display level again, whatever menu page or edit was open.
    void ShowDisplayLevel();

    // ---- state (the names of the panel's description)
    int m_bRunScreen = 0;
    int m_bPanelOpt = 0; // kept by File New
    CSize m_sizePanel;
    panel::CPanelLayout m_layout;
    int m_nLayoutCalls = 0;
    int m_glyphMap[256] = {};

    int m_lcdCells[kLcdBufferCells] = {};
    int m_lcdSaved[kLcdBufferCells] = {};
    int m_lcdBackup[kLcdBackupCells] = {};
    int m_nLcdCursor = 0;
    int m_nLcdCursorGlyph = panel::kGlyphBlank;
    int m_editDigits[64] = {};
    int m_hmiGlyphs[31][64] = {};
    int m_hmiEditable[64] = {};

    int m_nPanelLevel = 1;
    int m_nMenuItem = 0;
    int m_nPanelMenu = 0;
    int m_nPanelEditMode = -1;
    int m_nLcdTopRow = 0, m_nListTopRow = 0, m_nDrTopRow = 0;
    int m_bPanelRun = 0; // the emulated relay is in RUN: simulating, or monitoring once the relay started
    int m_bReturnPending = 0, m_nReturnTicks = 0;
    int m_bPanelPasswordPage = 0;
    int m_bPasswordPrompt = 0;
    int m_bQuickClock = 0;
    int m_bHmiShown = 0, m_bHmiEditing = 0, m_bHmiValueEdit = 0;
    // The row (0-3) of an HMI value stored while the program runs: it shows what was stored until the next scan
    // has taken the new setting (until then the run's records hold the old one); -1 none.
    int m_nHmiStoredRow = -1;
    int m_nHmiCount = 0;
    int m_nCurHmiPage = 1;
    int m_nHmiFirstActive = 0, m_nHmiLastActive = 0;
    int m_bPanelBlink = 0;
    int m_bLcdSavedByTimer = 0;
    int m_nSavedCursor = 0;
    int m_bBlockPageAbs = 0;
    int m_nSetupPage = 1;
    int m_nProgTopLine = 0; // the program line the status line numbers
    int m_bLinkToggled = 0;
    int m_savedCellGlyphs[4] = {};
    int m_bAnalogShowMa = 0, m_bTempShowF = 0;
    int m_nEditField = 0;      // a value page's mode digit was stepped: OK stores the mode
    // The two-part flag: set by the PI and AR value pages' paint and by the block choice's steps (see
    // StepBlockChoice), cleared when the block pages are left; while it is set the ramp's values step in the
    // ramp's ranges, Back out of a field edit keeps the part on show and key-hold with Left or Right turns a
    // value page to its other part.
    int m_bValueFieldAlt = 0;
    int m_nProgCursor = 0;     // the program page's cursor when a block page was opened from it
    int m_bBlockValueBack = 0; // Back returns to the timer page of a pair
    int m_nEditWeekday = 0, m_nEditHour = 0, m_nEditMinute = 0, m_nEditMonth = 1, m_nEditDay = 1;

    int m_nPanelHotKey = -1;
    int m_bPanelKeyDown = 0;
    int m_bKeyHold = 0;
    int m_nPanelMarkKey = -1;
    int m_nKeypadKey = -1; // the panel key a numeric keypad key holds down, -1 none
    int m_simZ[4] = {};
    BYTE m_bZLatch = 0;
    float m_analogValues[8] = {};
    int m_analogStepMode[4] = {};
    int m_analogRaw[4] = {};
    int m_nAnalogCtlHit = -1;
    int m_bMenuChoice14 = 1;                                 // the option page's choice (1 the first)
    int m_bAnalogPage2 = 0, m_bAnalogPage3 = 0, m_bAnalogPage4 = 0; // the analog page's pair (none: inputs 1-2)
    int m_nXwSetting = 0, m_nSysSettingSpare = 0;            // the relay's "XR" second digit
    // The HMI page edits: the on/off state chosen for the bit element under the cursor.
    int m_hmiForceState = 0;
    int m_bHmiShownByHold = 0; // the pages came up under a held Select: its release selects nothing

private:
    // Key dispatch of a released key (also the keypad's); ReleaseKey first ends a notice on show instead.
    void ReleaseKey(int nKey);
    void RunKey(int nKey);
    void OpenMainMenu();
    // OK on the main menu: the page of the cursor's line (or the refusal notice while a password is set).
    void OpenMenuLine();
    void CommitPanelPassword();
    // Up (+1) and Down (-1).
    void StepKey(int d);
    void StepPasswordDigit(int d);
    // The program page in browse mode: a line up or down (four with key-hold, with the line notice), a cell
    // left or right.
    void StepProgramLine(bool bUp);
    // Key-hold Back on the program page: the page four lines up as key-hold Up shows it (the line notice for
    // a second), key-hold off.
    void ProgramPageUp();
    void MoveProgramCursor(int d);
    // Cell editing on the program page (edit mode 1).
    bool OnProgramPageCell() const;
    // OK on the program page in browse mode: the block of the coil under the cursor opens on its value page.
    // FALSE when the cursor cell is blank (nothing happens, nothing is repainted).
    bool OpenProgramBlock();
    // The value page of the coil in the four cells from b (function, kind letter, two hex digits) opens in
    // place of the ladder, the cursor remembered for Back; nothing for the bit coils (Q, Y, M, N) and a
    // blank.
    bool OpenCoilBlock(int b);
    void SetContactGlyphs(int b, char letter, int n);
    void ProgramSelect();
    void ProgramStep(bool bUp);
    void StepCoilKind(int b, bool bUp);
    void ProgramMoveInEdit(int d);
    // OK in edit mode 1: the cell under the cursor into the program; a coil used twice is refused with the
    // notice (timer 17 puts the cell back). FALSE for a refused coil.
    void CommitProgramCell();
    // A key of the panel changed the program (its cells, a link, a table, an HMI value): the project is
    // modified and the undo ring takes the program as it is now, one step, as after an edit on the ladder.
    void ProgramEdited();
    bool CommitCoil();
    // The coil cell at b written from its four LCD cells (function byte by its glyph, the kind letter and
    // number, a two-letter kind's first letter in the function byte).
    void WriteCoilBytes(int b);
    // Delete on the program page: the cell or connector cleared; with key-hold the delete-line question (88).
    void ProgramDelete();
    void WriteDeleteLinePrompt();
    // The answer line of the delete-line and clear-block questions from cell c: "ESC ?   OK ?" (Back keeps, OK
    // does it).
    void PutEscOkLine(int c);
    // OK with key-hold: a line inserted when the last line is empty; OK on the question: the line deleted.
    void InsertProgramLine();
    void DeleteProgramLine();
    // The summer-time page's edit: the rule's digits into the edit digits, a field stepped, OK storing them.
    void LoadDstDigits(int rule);
    void StepDstField(bool bUp);
    void CommitSummerTime();
    void MovePasswordCursor(int d);
    // The block pages' keys: the identity read back from the page, the block choice (edit mode 5) and the
    // field moves of edit mode 3.
    struct BlockId {
        char first = ' ', kind = ' ';
        int n = 0;
    };
    BlockId ValuePageBlock() const;
    BlockId ParamPageBlock() const;
    void StepBlockChoice(bool bUp, bool bBySelect = false);
    // Up and Down on a block page (menu pages 1-3) in edit modes 3, 4 and 5: the field moves, the value
    // steps, the block choice.
    void StepOnBlockPage(bool bUp);
    // Key-hold Up and Down on a block page: the number of the block shown steps by one within its kind's
    // range and the page shows that block, the cursor on the kind letter.
    void StepBlockNumber(bool bUp);
    // The block number after id's stepped by one up or down, wrapping within 1 to the highest number of its
    // kind on the model (the block choice and key-hold steps).
    int SteppedBlockNumber(const BlockId& id, bool bUp) const;
    void MoveParamField(bool bUp);
    void MoveValueField(bool bUp);
    void BlockSelect();
    bool BlockBack();
    const BYTE* BlockEntry(char first, char kind, int n) const;
    void PutTimerForm(int cell, const char* t, int base);
    void PutDotted(int cell, const char* t);
    void PutInputField(int cell, BYTE letter, BYTE number);
    void PutSignedLive(int cell, int value);
    void PutSignedParam(int cell, const BYTE* code);
    void PutComparatorInput(int cell, BYTE kindByte, BYTE numberByte);
    void PutTimerPreset(int cell, const BYTE* e);
    bool StoreComparatorValue(int a, BYTE& intByte, BYTE& fracByte);
    int StepCellDigit(int cell, int lo, int hi, bool bUp);
    int StepCellPair(int cell, int lo, int hi, bool bUp);
    void StepWeekdayCells(int cell, bool bUp);
    void StepDateField(int monthCell, int dayCell, int year, bool bMonth, bool bUp);
    void PaintTimerPage(const BYTE* e, int n);
    void PaintCounterPage(const BYTE* e, int n);
    void PaintClockSwitchPage(const BYTE* e, int n);
    void PaintComparatorPage(const BYTE* e, int n);
    void PaintTimerValue(int t, const BYTE* e, int n);
    void PaintCounterValue(int t, const BYTE* e, int n);
    void PaintClockSwitchValue(int t, const BYTE* e);
    void PaintComparatorValue(int t, const BYTE* e, int n);
    void PaintDataRegisterValue(int t, int n);
    void PaintLinkValue(int t, const BYTE* e);
    void PaintPwmValue(int t, const BYTE* e, int n);
    void PaintShiftValue(int t);
    // The arithmetic, analog and MODBUS blocks (LadPanelArith.cpp).
    static bool IsTwoLetterKind(char first, char kind);
    const BYTE* TwoLetterEntry(char first, char kind, int n) const;
    bool LiveBlockField(char kind, int n, int k, int& value) const;
    void PutPointed(int c, const char* text, int nInt, int nDigits);
    void PutLiveForm(int c, int form, int value);
    void PutParamForm(int c, int form, const BYTE* code);
    void PaintBlockRows(int base, char kind, int n, const BYTE* e, const void* rows, int nRows, bool bSecond);
    void PaintTwoLetterPage(char first, char kind, int n, int keep63);
    void PaintMuPage(const BYTE* e);
    void PaintTwoLetterValue(int t, char first, char kind, int n);
    void PaintMuValue(int t, const BYTE* e, int n);
    int FirstFieldCell(int t) const;
    float HmiLiveValue(char kind, int n, int field) const;
    int HmiBitState(char kind, int n) const;
    bool HmiBlockOn(int k) const;
    int BuildHmiLine(int r, bool bSet, char kind, int n, int s, int p);
    int BuildHmiInRow(int r, int i, char kind, char hi, char lo);
    // Key-hold with Left or Right on a PI, MX or AR page: its other sub-page or part. FALSE where it does not
    // apply.
    bool ShowOtherBlockPart(int d);
    void MoveTwoLetterParamField(bool bUp);
    void MoveTwoLetterParamCursor(int d);
    // Editing on the parameter page (LadPanelBlockEdit.cpp).
    int CellDigit(int cell) const;
    int PackedCells(int a, int b) const;
    void BlockLeftRight(int d);
    bool ParamField(int c, int& first, int& count) const;
    void CycleParamField();
    void StepParamField(bool bUp);
    bool TimerUnitReached(int c, int d) const;
    void StepTimerUnit(bool bUp);
    bool StoreRefCode(int a, BYTE* e, int i, BYTE* numberByte, bool bComparator);
    int ReadLcdValueCode(int start, int width) const;
    void CommitParamField();
    // Editing on the value page (LadPanelValueEdit.cpp).
    void ApplyBlockMode(char kind, int mode);
    void ValueLeftRight(int d);
    void StepValueField(bool bUp);
    void StepSignedValue(int field, int pos, bool bUp);
    void CycleValueField();
    int FixedValueMove(const BlockId& id, int c, int d) const;
    void CycleTwoLetterParamField(const BlockId& id);
    void CycleLetterField(int k);
    void CycleOutputChoice(int k);
    void CycleModbusField(int k);
    void CommitValueField();
    bool StoreSignedValue(int field, BYTE* b);
    // The data register list (LadPanelDrList.cpp).
    void WriteDrListLine(int n);
    void OpenDrList();
    void StepDrList(bool bUp);
    // Up or Down on a register's value shown as a sign cell and five digits from firstDigit on (the list's line
    // and an HMI page's register field): the sign toggles (signed registers), a digit steps within the range.
    void StepRegisterValue(int signCell, int firstDigit, bool bUp);
    void DrListSelect();
    void DrListLeftRight(int d);
    void DrListOk();
    bool DrListBack();
    void MoveDstCursor(int d);
    // Back to the main menu on line nLine with the pointer under the cursor, in the window the menu showed.
    void ReturnToMainMenu(int nLine);
    int MenuLines() const { return m_bPanelRun ? 9 : 14; }
    void PutText(int cell, const char* text);
    // A word in the program's panel language (English for a language outside 1-10), spelt with the panel's glyph
    // map and its Cyrillic glyphs; PutWord writes it from cell on and returns the cells it took.
    std::vector<int> SpellPanelWord(const panel::LanguageWord& word) const;
    int PutWord(int cell, const panel::LanguageWord& word);
    void PutDigits(int cell, int value, int nDigits);
    int HexLabel(int k, bool bOn) const;
    void BuildStatePage(int nPage);
    void BuildAnalogPage(int nPage);
    bool Live() const;
    void PutCursorGlyphBack();
    void TakeCursorGlyph() { m_nLcdCursorGlyph = m_lcdCells[m_nLcdCursor]; }
    // Menu and set-up pages (LadPanelSetup.cpp).
    struct SettingsRead {
        bool bIr = false, bSr = false, bXr = false, bSrm = false, bSrU = false;
        int a = 0, b = 0, c = 0, d = 0, e = 0, x7 = 0;
        int m8 = 0, m9 = 0, m10 = 0, m11 = 0, m12 = 0, m14 = 0;
        int u1 = 0, u2 = 0, u3 = 0;
    };
    bool PanelExchange(BYTE* pRequest, int nCommand, BYTE* pReply);
    float FirmwareTextValue() const;
    void WriteRelayClock();
    void CommitClearProgram();
    void RunWriteEntry();
    void RunReadEntry();
    int SetupValue(int cell) const;
    int StoredSetupValue(int cell) const;
    void SetupSelect();
    void StepSetupPage(bool bUp);
    void MoveSetupCursor(int d);
    SettingsRead ReadRelaySettings();
    void CommitSetupPage();
    void ReadModuleSettings();
    void CommitLanguage();
    void StepLanguageList(bool bUp, int nLast);
    void OpenLanguageList();
    int AnalogPairEntry() const;
    void SetAnalogPair(int entry);
    void AnalogSelect();
    void StepAnalogPage(bool bUp);
    void MoveAnalogCursor(int d);
    void CommitAnalogPage();
    bool ReadAnalogSettings();
    void ClockSelect();
    void StepClockField(bool bUp);
    void MoveClockCursor(int d);
    void CommitClock();
    void CommitOption14();
    // Left and Right first: the value forms of display pages 11 (mA) and 12 (degrees F) switch, with key-hold
    // off while the arrow keys are no inputs, with key-hold on while they are; FALSE where key-hold leaves
    // the key nothing to do (it acts only on display pages 11-13 and a two-part block's value page).
    bool BlockPageMovesUnderKeyHold() const;
    bool DisplayFormKey();
    // Left (-1) or Right (+1) on the set-up, analog or clock page; FALSE on any other page.
    bool MoveOnSettingsPage(int d);
    // Key-hold Delete on a block page asks to clear the block (edit mode 89, its identity kept in
    // m_lcdBackup[76-79]); OK resets its entry to the defaults, Back keeps it.
    void AskClearBlock();
    BlockId ClearBlockId() const;
    void ClearShownBlock();
    void DropClearBlockQuestion();

public:
    // Operand fields of the block and HMI pages (LadPanelValueEdit.cpp): the letter under the cursor stepped
    // through the operand letters (its number becomes 01), one hex digit of the operand number under the
    // cursor stepped within its kind's range (the kind code of the two letters before the number, 0 for a
    // plain number), an edited field read back as a three-byte parameter code (byte A in bits 16-23).
    void CycleOperandLetter(bool bUp);
    void StepOperandDigit(bool bUp);
    int OperandKindCode(int a) const;
    int LcdFieldToParam(int c, int width) const;
    // The relay keeps signed data register values: the program's system setting, read at each use.
    bool SignedDR() const { return m_program.SignedValues(); }
    // The menu entries mask (data register 216; bit n set hides display page n): the project's, or while a
    // simulation holds its own copy of the stored registers the run's, which a coil of the program may change.
    int HiddenDisplayPages() const;

private:
    int EncodeParamRefCells(int a) const;
    bool IsOperandLetter(int k) const;
    void StepDigitWithin(int field, int pos, int nMax, bool bUp);
    void StepLinkField(int t, int c, bool bUp);
    void StepShiftField(int t, int c, bool bUp);
    void StepSixCells(const int cells[6], int pos, bool bUp, bool bSigned);
    bool StoreSixCells(const int cells[6], BYTE* b);
    // The six cells of a PI or MX value line r (a point left out), FALSE where the line has no value.
    bool TwoLetterValueCells(int t, char kind, int r, int cells[6]) const;
    // A value field of the ramp's (AR) value page as the part on show paints it (first or second part, by the
    // mode digit in cell 2): its sign cell, its digit cells (a point between them left out), the entry's first
    // byte of the three it stores into and the range its number steps in. FALSE where line r shows no value.
    struct RampField {
        int sign = 0;
        int digits[5] = {};
        int nDigits = 5;
        int byte = 0;
        int lo = 0, hi = 0;
    };
    bool RampValueField(int t, int r, RampField& f) const;
    bool TwoLetterRowField(int t, char first, char kind, int sub, int mode, int r, RampField& f) const;
    // Editing the parameter pages of the two-letter kinds (LadPanelBlockEdit.cpp).
    void StepTwoLetterParamField(bool bUp);
    bool CommitTwoLetterParamField(int c);
    void RepaintParamPage();
    static void StoreMuStation(int v, BYTE* e);
    static void StoreMuAddress(int v, BYTE* e);
    void StepRampField(const RampField& f, int pos, bool bUp);
    bool StoreRampField(const RampField& f, BYTE* b);
    // Editing and forcing on the HMI pages (LadPanelHmiEdit.cpp). HmiPageKey takes a key on a shown page
    // while a field is selected or Select starts a selection; FALSE leaves the key to the other pages.
    bool HmiPageKey(int nKey);
    // A page of the display level is shown (an active page, or one shown by hand) and no password is asked.
    bool HmiPageOnDisplay() const;
    // Select on a shown page: the first field, the field's edit, the next source; FALSE: no field to select.
    bool HmiSelectOnPage();
    void MarkHmiEditCells();
    void ReadHmiMarkerState();
    void BeginHmiSetValueEdit();
    void CycleHmiSetValueKind();
    void MoveHmiCursor(bool bRight);
    // Up or Down while a field is selected: the next editable field above or below the cursor's line.
    void SelectHmiField(bool bUp);
    void StepHmiField(bool bUp);
    // An analog output's value on an HMI page (digits in columns 6, 7, 9 and 10 of the cursor's line): the
    // highest value output n (1-4) takes, in hundredths (20.00 mA for a current output, else 10.00 V), and the
    // step of the digit under the cursor that never leaves 0 to that limit.
    int AnalogOutputLimit(int n);
    void StepAnalogOutputDigit(int n, bool bUp);
    void CommitHmiEdit();
    void SendHmiParamWrite(char kind, int n);

    CLadProgram& m_program;
    ILadPanelHost& m_host;
};

} // namespace lad
