// CLadderEditor, the ladder editor of a QuarnLAD view: it works on the program value and reaches the window
// only through ILadderHost. It owns the cursor cell, the armed tool, the marked line range and the line
// clipboard, the undo ring (the grid, its texts, seven tables and the screens), the per-row panel states, the
// display options and the usage rows, and it paints the edit screen (rails, grid, header strip, operand rows,
// line numbers, cells, symbols, links, comment rows, live colours while running).
//
// The tools are element kind codes (lad/program/ElementKinds.h): 1-14, 20-24, 26, 31, 32, 34 place elements,
// 15-19 and 33 are the line tools. A tool command arms a tool (m_bMoveMode 0); Escape, the right button and
// the end of a key action drop it.
#pragma once

#include "lad/program/BlockTablePreset.h"
#include "lad/program/LadProgram.h"
#include "lad/program/LadderEdits.h"
#include "lad/program/Usage.h"

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <vector>

class CDC;
class CPen;
class CFont;

namespace lad {

struct CLadRunState;
struct LadClockReading;
struct RampRun;
struct PanelPlace;

// The editor's window. Every entry has a body that answers as a user pressing OK on the preset would, so an
// editor with a bare host edits with no window at all.
// Where the buttons beside the operand rows go on the edit screen, in client coordinates: the "..." buttons of
// the M, T, C, R, G and H rows (element lists 6, 8-12) and the element list button under the rows.
struct LadRowButtonPlace {
    bool bShow = false; // false: all hidden (the operand rows are off)
    CRect rcRow[6];     // M, T, C, R, G, H
    CRect rcElements;
};

class ILadderHost {
public:
    virtual ~ILadderHost() = default;
    virtual void InvalidateLadderArea() {}
    // Only the panel column (a panel shown, hidden or pinned).
    virtual void InvalidateEditArea() {}
    // The band of display row nRow across the view (CLadderEditor::RowBand): a panel came or went there.
    virtual void InvalidateLadderRow(int nRow) { InvalidateEditArea(); }
    // Scrolls so that display row nRow is visible.
    virtual void ScrollViewToRow(int nRow) {}
    // Cut and Paste keep display row nRow in view by their own rule: the last row counted in view is the
    // top row plus the client height's whole rows less two.
    virtual void KeepRowInView(int nRow) {}
    // The scroll sizes again for the row count, keeping the scroll position.
    virtual void RelayoutKeepScroll() {}
    virtual void ShowModelName(int nModelIndex) {}
    // The document takes the model and the station (SetDocModel) and pane 4 shows the model.
    virtual void WriteDocModel(int nModelIndex, int nStationId) {}
    virtual void SetModified() {}
    // The document's model code (bit 0x04 PWM, bit 0x20 data link and MU).
    virtual int DocModelCode() const { return 0xFF; }
    // The pointer's cursor over the view: a cursor resource id, 0 for the arrow.
    virtual void SetEditorCursor(UINT nCursorId) {}
    // Client rows a page shows (Page Up and Down).
    virtual int VisibleRows() const { return 10; }
    // The operand chooser on four cell bytes (letter, two digits, connector) and the operand's comment;
    // nZOption: the arrow keys act as Z01-Z04. FALSE on Cancel.
    virtual BOOL ChooseOperand(char cell[4], CString& strNote, int& nZOption) { return TRUE; }
    // The block-table dialog opened on a preset; it edits the program's tables itself and answers in the
    // preset (kind, number, coil function byte). FALSE on Cancel.
    virtual BOOL EditBlockTable(BlockTablePreset& preset) { return TRUE; }
    // The comment row dialog on four texts (a row about to be inserted). FALSE on Cancel.
    virtual BOOL EditCommentRow(CString texts[kCommentsPerRow]) { return TRUE; }
    // The comment row dialog on comment row nRow of the program, which it stores on OK; bChanged tells whether
    // a text changed. FALSE on Cancel. Without a dialog of its own a host edits the texts through
    // EditCommentRow.
    virtual BOOL EditCommentLine(CLadProgram& program, int nRow, bool& bChanged);
    // "Delete line %d?" (1-based row): TRUE for Yes.
    virtual BOOL AskDeleteRow(int nRow) { return TRUE; }
    // A message of the editor (string id; 61545 with every "300" made "200" for 6-cell lines).
    virtual void ShowEditorMessage(const CString& strText) {}
    // The right button's context menu (menu 216) at a screen point, items already decided by the editor.
    virtual void TrackLineMenu(CPoint ptScreen) {}
    // The relay's clock as last read while the link poll runs (true); false when the poll does not run (the
    // clock switch panels then show the PC's clock).
    virtual bool RelayClock(LadClockReading& clock) { return false; }
    // The document's station number (the data link panels' words).
    virtual int DocStationId() const { return 1; }
    // The buttons beside the operand rows moved and shown, or hidden (each edit-screen paint).
    virtual void PlaceRowButtons(const LadRowButtonPlace& place) {}
};

// The run modes the editor reads (owned by the simulator, the relay session and the panel).
struct LadRunModeRefs {
    const int* pSimulation = nullptr;
    const int* pMonitor = nullptr;
    const int* pRunScreen = nullptr;
    const int* pHexDisplay = nullptr; // the panels show data registers in hexadecimal
};

// The live state the painters show while simulating or monitoring (written by the simulation scan and the
// monitor): per program row the states of its cells and of its coil's block, and the operand rows' states.
struct LadLiveState {
    int cellState[kDisplayRows][6] = {};
    int blockState[kDisplayRows][12] = {};
    CString strLive[kUsageRows];
    LadLiveState();
    bool operator==(const LadLiveState&) const = default;
};

inline constexpr int kSelColumns = 11;
// A ladder row is 62 pixels high; the grid starts 20 pixels below the top.
inline constexpr int kRowPixels = 62;
inline constexpr int kGridTop = 20;
inline constexpr int kUndoSlots = 4;

// Keys the editor acts on (virtual key codes).
struct LadKey {
    UINT nChar = 0;
    bool bShift = false;
    bool bCtrl = false;
    // Where the pointer stands (logical coordinates), when the window knows it: Escape's cursor depends on it.
    bool bPointer = false;
    CPoint ptPointer;
};

class CLadderEditor {
public:
    CLadderEditor(CLadProgram& program, ILadderHost& host);

    // The editing state of a new project: cursor on the first cell, no tool, no range, empty undo ring.
    void Reset();
    void SetRunModes(const LadRunModeRefs& refs) { m_runModes = refs; }
    void SetLiveState(const LadLiveState* pLive) { m_pLive = pLive; }
    // The run records the block panels show while simulating or monitoring (null: all zero).
    void SetRunState(const CLadRunState* pRun) { m_pRunState = pRun; }
    bool Running() const; // simulating or monitoring
    bool RunScreen() const;

    // ---- undo ring: a step is a copy of the program, of which Undo and Redo put back the parts the ring
    // keeps (CLadProgram::RestoreUndoParts) and the cursor marks
    void TakeUndoSnapshot();
    // The ring starts again at the program as it is (a new or opened project): Undo is off until the next
    // edit, which it then takes back.
    void RestartUndoRing();
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    void OnEditUndo();
    void OnEditRedo();

    // ---- geometry
    void ScrollToLine(int nRow) { m_host.ScrollViewToRow(nRow); }
    void SetDocModel(int nModelIndex, int nStationId);
    // The grid's left edge for a ladder area [left, right): a third of the width in, less a twelfth of it for
    // six-cell lines (a third when the area is narrower than 800 pixels).
    int GridLeft(int left, int right) const;
    int GridLeft() const { return GridLeft(m_rcLadder.left, m_rcLadder.right); }
    int Columns() const { return m_program.m_bWideLines ? 11 : 7; }
    int CoilColumn() const { return Columns() - 1; }
    int RightRail() const { return GridLeft() + (m_program.m_bWideLines ? 662 : 414); }
    // Inside the editing area (x0 - 20 < x < right rail, y > 20), logical coordinates.
    bool InEditArea(CPoint pt) const;
    // The editing area of 4-cell lines (from the grid's left edge, whatever the line width): where the right
    // button's drop of a tool shows the move cursor.
    bool InFourCellArea(CPoint pt) const;
    int RowAt(CPoint pt) const { return (pt.y - kGridTop) / kRowPixels; }
    int ColumnAt(CPoint pt) const { return (pt.x - GridLeft() + 20) / kRowPixels; }
    // Byte index of the cell under a point, or -1; on a gap -1 unless the tool is 17, 18 or 19.
    int CellAtPoint(int x, int y) const;
    // The connector byte left of the gap under a point, or -1.
    int GapAtPoint(int x, int y) const;
    // The point of a cursor cell (what a key applies the tool at).
    CPoint CellPoint(int column, int row) const;

    // ---- cursor
    // The first marked cell, column by column (search order of the moves); false without one.
    bool FindCursor(int& column, int& row) const;
    // The first marked cell row by row (the keys).
    bool FindCursorByRow(int& column, int& row) const;
    void SetCursor(int column, int row);
    // Moves the first mark to column 0 of the next row (or to column + 2 of the same row).
    bool MoveCursorDown();
    bool MoveCursorRight();

    // ---- tools and editing
    void SelectTool(int nTool);
    void DropTool();
    bool ToolEnabled(int nTool) const;
    void ApplyToolAt(int x, int y);
    // The operand chooser on a contact cell; false when it was cancelled (nothing changed).
    bool EditContactCell(int pos);
    void OpenBlockTableDialog(int pos);
    void SetOperandNote(const char code[4], const CString& strNote);
    void OnDoubleClick(CPoint pt);
    // Keys: TRUE when the key was the editor's.
    BOOL OnKeyDown(const LadKey& key);
    // Mouse (logical points).
    void OnMouseMove(CPoint pt, bool bLeftDown);
    void OnLButtonDown(CPoint pt);
    void OnLButtonUp(CPoint pt);
    // The right button: drops an armed tool (TRUE) or prepares the line menu at the row (FALSE).
    BOOL OnRButtonDown(CPoint pt);
    void OnRButtonUp(CPoint pt);

    // ---- rows and lines
    // Asks for the deletion of display row `row` and deletes it on Yes; false (nothing changed) on No.
    bool DeleteRowAsked(int row);
    // A cursor left on a row the deletion took out of the row count goes to the last row left, in its column.
    void KeepCursorOnRows();
    void OnDeleteLines();
    void OnTrimLines();
    bool CanTrimLines() const;
    void OnMarkSelStart();
    void OnMarkSelEnd();
    void OnCopyLines();
    void OnCutLines();
    void OnPasteLines();
    bool CanCopyLines() const;
    bool CanPasteLines() const;
    void OnGridVariant(bool bWide);

    // ---- derived state
    void RefreshUsageStrings();
    // The used blocks marked again and the display screens' fields of blocks no longer used cleared.
    void UpdateBlockUsage();

    // ---- painters
    // The edit screen over the visible logical rectangle (its top is the scroll position).
    void PaintLadder(CDC* pDC, const CRect& rcVisible);
    // The text of the selected cell shown in the header strip.
    CString SelectedCellText(int column, int row) const;
    // The header of the run screen over the client rectangle (its top is the header's y, the top of the
    // run screen's picture area, which scrolls with the picture): the free cells
    // (option 3) and the mode, in the run screen's own font. A ladder area narrower than the client takes the
    // client's size; TRUE then, and the caller repaints the whole window.
    BOOL PaintRunHeader(CDC* pDC, const CRect& rcClient);
    // The ladder's cells, symbols, links and comment rows (called by PaintLadder).
    void PaintLadderLines(CDC* pDC, int nFirstRow, int nLastRow);
    // The block parameter panels of the rows whose hover or pin flag is set (called by PaintLadder while
    // option 2 is on); a flag on a comment row ends the pass. Only the panels of rows [nFirstRow, nLastRow)
    // are drawn (the rows a paint reaches).
    void PaintBlockPanels(CDC* pDC, int nFirstRow = 0, int nLastRow = kDisplayRows);
    // The display rows whose block panel a paint draws now (option 2 on, the row hovered or pinned, its coil
    // a block), in order.
    std::vector<int> DrawnPanelRows() const;
    // What the clock switches' panels shown now read of the clock: its minute and its date as they show
    // them ("" when no such panel is drawn). It moves on with no state of the program changing.
    CString ShownPanelClock() const;
    // The display rows whose panel shows the clock.
    std::vector<int> ClockPanelRows() const;
    // The parts of the edit screen that show a difference between the live state, run records and the
    // project's registers 201-240 before a change (a scan, a tick, a monitor poll) and those the editor reads
    // now: the band of each row whose cells or coil changed state or whose panel shown reads a value that
    // changed, and each operand row whose status changed. Logical rectangles within rcVisible, the visible
    // logical rectangle whose top is the scroll position (as PaintLadder takes it).
    void ShownChanges(const LadLiveState& liveBefore, const CLadRunState& runBefore,
                      const std::array<int, kStoredDrValues>& storedBefore, const CRect& rcVisible,
                      std::vector<CRect>& areas) const;
    // The band of display row nRow across rcVisible: its cells, its coil and its block panel, with the pens'
    // width to spare.
    CRect RowBand(int nRow, const CRect& rcVisible) const;
    // The ramp's rate as the panels show it, from its run record (the scan keeps the slot's value).
    static float RampRateOfRecord(const RampRun& run, int nMode);

    // ---- state
    int m_nTool = 0;
    int m_bMoveMode = 1;
    int m_bSelStartSet = 0, m_bSelEndSet = 0;
    int m_nSelStart = -1, m_nSelEnd = -1;
    int m_nCurLine = 0;
    int m_nDownCol = -1, m_nDownLine = -1;
    int m_bLinesCopied = 0, m_bLinesCut = 0, m_bLineClipFull = 0;
    int m_nUndoLevels = -1, m_nRedoLevels = 0, m_nUndoSlot = -1;
    int m_cellSel[kSelColumns][kDisplayRows] = {};
    LadRowState m_rows; // per row: panel hover, pinned, skipped
    int m_bViewOpt1 = 1, m_bViewOpt2 = 1, m_bViewOpt3 = 1;
    int m_bShowOperands = 1, m_bShowNotes = 1;
    int m_nModelIndex = 0;
    int m_nFreeCells = 4 * kNarrowGridLines;
    int m_nDCount = 0;
    int m_bShiftDown = 0;
    // Set when a key reaches the editor with Shift held, and kept when Shift goes up (m_bShiftDown is the key's
    // own state): from then on the operand chooser opens on the normally closed form. Only a new view and File
    // New clear it (CZephLADDERView::ResetView); Reset, which a Read runs too, leaves it.
    int m_bShiftHeld = 0;
    int m_bKeyInputEnabled = 0;
    LadUsage m_usage;
    LadLineClip m_lineClip;
    CRect m_rcLadder{0, 0, 1024, 700};
    // The last cursor resource set (0 the arrow), and whether the last paint widened the ladder area.
    UINT m_nCursorId = 0;
    bool m_bWidened = false;
    int m_nPaintX0 = 0; // the ladder's origin of the paint under way

private:
    struct UndoStep {
        CLadProgram program;
        std::vector<int> cellSel;
    };
    void RestoreStep(const UndoStep& step);
    // "Too many lines!" naming the grid's own line count (300, or 200 for 6-cell lines and basic models).
    CString TooManyLinesText() const;
    void AfterEdit(bool bModified);
    void AfterUndoRedo();
    void ClearRange();
    int LineBytes() const { return m_program.m_nLineBytes; }
    char ToolLetter(int nTool) const;
    UINT CursorFor(CPoint pt, int event) const;
    void PaintOperandRows(CDC* pDC, const CRect& rc);
    void PlaceRowButtons(const CRect& rcVisible);
    void PaintHeader(CDC* pDC, const CRect& rc, CFont& large);
    // The free cells (option 3) and the mode texts of a header strip at y, the mode word at x0 + modeX.
    void PaintModeStrip(CDC* pDC, int x0, int y, int modeX, int modeTextX);
    void PaintBlockPanel(CDC* pDC, const PanelPlace& place, const char* row) const;
    // The rows whose panel PaintBlockPanels passes to PaintBlockPanel (hovered or pinned, up to a flag on a
    // comment row, a grid line behind them), whatever option 2 and the coil.
    struct PanelRow {
        int nRow;  // display row
        int nLine; // its grid line
    };
    std::vector<PanelRow> PanelRows() const;
    const char* CoilOfLine(int nLine) const;
    // Whether the panel of grid line nLine reads the same values now as it read from runBefore and
    // storedBefore (a line without a panel does).
    bool PanelShowsSame(int nLine, const CLadRunState& runBefore, const std::array<int, kStoredDrValues>& storedBefore) const;
    // The clock a clock switch's panel shows: the date ("yymmdd") or the time ("hh:mm"), the relay's while
    // the link poll reads it, else the PC's.
    CString PanelClockText(bool bDate) const;

    CLadProgram& m_program;
    ILadderHost& m_host;
    LadRunModeRefs m_runModes;
    const LadLiveState* m_pLive = nullptr;
    const CLadRunState* m_pRunState = nullptr;
    std::vector<UndoStep> m_undo; // kUndoSlots, filled as they are taken
};

} // namespace lad
