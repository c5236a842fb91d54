// The ladder editor: cursor, tools, keys, mouse, rows, line range clipboard, undo ring and grid switch.
#include "lad/view/editor/LadderEditor.h"

#include "lad/program/LadderEdits.h"
#include "lad/program/OperandText.h"
#include "lad/sim/ScreenUpkeep.h"

#include "common/HexDigits.h"

#include "platform/core/WinTypes.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace lad {

// Loads the row's kCommentsPerRow texts from the program and hands them to EditCommentRow. On
// cancel it returns FALSE with bChanged false. On OK, bChanged takes what SetCommentRowTexts
// reports, so OnDoubleClick marks and snapshots only when a text really changed.
BOOL ILadderHost::EditCommentLine(CLadProgram& program, int nRow, bool& bChanged) {
    bChanged = false;
    CString texts[kCommentsPerRow];
    for (int k = 0; k < kCommentsPerRow; ++k)
        texts[k] = program.Comment(nRow, k);
    if (!EditCommentRow(texts))
        return FALSE;
    bChanged = SetCommentRowTexts(program, nRow, texts);
    return TRUE;
}

namespace {

// Virtual keys (the platform's values).
constexpr UINT kVkReturn = 0x0D, kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21, kVkNext = 0x22,
               kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
               kVkInsert = 0x2D, kVkDelete = 0x2E;

// String ids of the editor's messages.
constexpr UINT kIdsTooManyLines = 61545;
// Shown by OnGridVariant when SwitchToNarrowLines refuses the switch.
constexpr UINT kIdsNoNarrowLines = 61773;
// Shown by OnGridVariant when SwitchToWideLines refuses the switch.
constexpr UINT kIdsNoWideLines = 61772;
// Lines copied before a switch of the line width are of the other width: they are not pasted.
constexpr UINT kIdsClipOtherWidth = 61791;

// Contacts are tools 1 to 11 plus kKindN; ApplyToolAt sends them to EditContactCell. Tools 4 to 10
// are also coil tools.
bool IsContactTool(int t) {
    return (t >= 1 && t <= 11) || t == kKindN;
}
// Tools 4 to 10 are both coil and contact tools. ApplyToolAt tests the coil branch first, so tool
// 5 opens the block table in the coil strip and edits a contact anywhere else.
bool IsCoilTool(int t) {
    return (t >= 4 && t <= 10) || (t >= 12 && t <= 14) || (t >= 20 && t <= 24) || t == 26 || t == 31 ||
           t == 32 || t == 34;
}
// Row tools act on the whole row. CellAtPoint lets them hit gap columns, ApplyToolAt gives them a
// cell offset on comment rows, and CursorFor shows their own cursor over comment rows.
bool IsRowTool(int t) {
    return t == kToolDelete || t == kToolInsertLine || t == kToolInsertComment;
}

// Returns the resource text for nId by value, for the editor's messages.
CString LoadText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

} // namespace

// Each of the kUsageRows live strings starts as blanks of that row's full length from
// kUsageRowLength.
LadLiveState::LadLiveState() {
    for (int i = 0; i < kUsageRows; ++i)
        strLive[i] = CString(' ', kUsageRowLength[i]);
}

// Keeps references to the program and the host, so both must outlive the editor.
CLadderEditor::CLadderEditor(CLadProgram& program, ILadderHost& host) : m_program(program), m_host(host) {
    Reset();
}

// Puts the editor into its start state: no tool, move mode, no line range, cursor on cell (0,0),
// no clipboard lines, and an empty undo ring.
void CLadderEditor::Reset() {
    m_nTool = 0;
    m_bMoveMode = 1;
    m_bSelStartSet = m_bSelEndSet = 0;
    m_nSelStart = m_nSelEnd = -1;
    m_nCurLine = 0;
    m_nDownCol = m_nDownLine = -1;
    m_bLinesCopied = m_bLinesCut = m_bLineClipFull = 0;
    // Levels start at -1: the first TakeUndoSnapshot raises them to 0, and that snapshot is the
    // base state, which CanUndo (levels 1 and up) never undoes.
    m_nUndoLevels = -1;
    m_nRedoLevels = 0;
    m_nUndoSlot = -1;
    m_undo.clear();
    // Exactly one marked cell is the cursor. Every cursor search below looks for the value 1 in
    // this grid.
    std::memset(m_cellSel, 0, sizeof m_cellSel);
    m_cellSel[0][0] = 1;
    m_rows = LadRowState();
    m_bViewOpt1 = m_bViewOpt2 = m_bViewOpt3 = 1;
    m_bShowOperands = m_bShowNotes = 1;
    m_bShiftDown = 0;
    m_lineClip = LadLineClip();
    RefreshUsageStrings();
}

// A null flag pointer counts as off. Either simulation or monitoring is "running", and that blocks
// edits, undo and most keys.
bool CLadderEditor::Running() const {
    return (m_runModes.pSimulation && *m_runModes.pSimulation) || (m_runModes.pMonitor && *m_runModes.pMonitor);
}

// As in Running, a null pointer counts as off. The run screen takes the keys and most mouse
// handling away from the editor.
bool CLadderEditor::RunScreen() const {
    return m_runModes.pRunScreen && *m_runModes.pRunScreen;
}

// ---- undo ring

void CLadderEditor::TakeUndoSnapshot() {
    // A new snapshot discards any redo. Levels stop at 3, so at most three steps can be undone,
    // while the slot still advances on every snapshot.
    m_nRedoLevels = 0;
    if (m_nUndoLevels < 3)
        ++m_nUndoLevels;
    // The slot advances cyclically: from kUndoSlots-1 it wraps to 0, and from -1 (after Reset) it
    // goes to 0.
    m_nUndoSlot = m_nUndoSlot >= kUndoSlots - 1 ? 0 : m_nUndoSlot + 1;
    // The ring is sized lazily because Reset clears it. Slots never written hold an empty
    // selection, which RestoreStep recognises.
    if ((int)m_undo.size() < kUndoSlots)
        m_undo.resize(kUndoSlots);
    UndoStep& step = m_undo[(size_t)m_nUndoSlot];
    // A step keeps a whole program copy and the selection grid flattened in its own memory order,
    // column by column.
    step.program = m_program;
    step.cellSel.assign(&m_cellSel[0][0], &m_cellSel[0][0] + kSelColumns * kDisplayRows);
}

// Levels go to -1, then the snapshot brings them to 0. The current program becomes the base, and
// no undo reaches back past this call.
void CLadderEditor::RestartUndoRing() {
    m_nUndoLevels = -1;
    m_nRedoLevels = 0;
    TakeUndoSnapshot();
}

// Levels must lie in 1 to 3 and a slot must have been taken. Undo is refused on the run screen and
// while running.
BOOL CLadderEditor::CanUndo() const {
    return m_nUndoLevels >= 1 && m_nUndoLevels <= 3 && m_nUndoSlot >= 0 && !RunScreen() && !Running();
}

// Redo counts only steps undone since the last snapshot, which resets the count to 0.
BOOL CLadderEditor::CanRedo() const {
    return m_nRedoLevels >= 1 && m_nRedoLevels <= 3 && !RunScreen() && !Running();
}

void CLadderEditor::RestoreStep(const UndoStep& step) {
    // A step puts back only what the ring keeps (the grid, its texts, seven tables and the screens); what
    // changes elsewhere (the operand comments, the analog settings, the other blocks' tables, the relay
    // settings) takes no step and so is never taken back. A step that changes the program marks the project:
    // after a Save, an Undo puts back what the file no longer holds.
    const CLadProgram before = m_program;
    // Only the parts RestoreUndoParts copies come back. Comparing with the copy taken just before
    // decides whether the project is marked, so an undo that changes nothing leaves the mark as it
    // was.
    m_program.RestoreUndoParts(step.program);
    if (!(m_program == before))
        m_host.SetModified();
    // A slot with no saved selection leaves the cursor where it is.
    if ((int)step.cellSel.size() == kSelColumns * kDisplayRows)
        std::memcpy(&m_cellSel[0][0], step.cellSel.data(), sizeof m_cellSel);
}

// Takes the row of the last mark in a column-by-column scan, then refreshes the usage and block
// data, relays out, and scrolls that row into view.
void CLadderEditor::AfterUndoRedo() {
    int line = 0;
    for (int c = 0; c < kSelColumns; ++c)
        for (int r = 0; r < kDisplayRows; ++r)
            if (m_cellSel[c][r] == 1)
                line = r;
    RefreshUsageStrings();
    UpdateBlockUsage();
    m_host.RelayoutKeepScroll();
    ScrollToLine(line);
    m_host.InvalidateLadderArea();
}

// Trace from a base at slot 0 and two edits (levels 2, slot 2). Undo makes levels 1, redo 1, slot
// 1 and restores the state after the first edit. A second undo restores slot 0, the base, and then
// CanUndo is false.
void CLadderEditor::OnEditUndo() {
    if (!CanUndo() || (int)m_undo.size() < kUndoSlots)
        return;
    --m_nUndoLevels;
    m_nRedoLevels = std::min(3, m_nRedoLevels + 1);
    m_nUndoSlot = m_nUndoSlot <= 0 ? kUndoSlots - 1 : m_nUndoSlot - 1;
    RestoreStep(m_undo[(size_t)m_nUndoSlot]);
    AfterUndoRedo();
}

// This mirrors OnEditUndo. The slot moves forward with wrap to the step undone last, so redo after
// undo returns exactly to the later state.
void CLadderEditor::OnEditRedo() {
    if (!CanRedo() || (int)m_undo.size() < kUndoSlots)
        return;
    --m_nRedoLevels;
    ++m_nUndoLevels;
    m_nUndoSlot = m_nUndoSlot >= kUndoSlots - 1 ? 0 : m_nUndoSlot + 1;
    RestoreStep(m_undo[(size_t)m_nUndoSlot]);
    AfterUndoRedo();
}

// ---- geometry

void CLadderEditor::SetDocModel(int nModelIndex, int nStationId) {
    // Stores the model index locally and writes it, with the station id, through the host.
    m_nModelIndex = nModelIndex;
    m_host.WriteDocModel(nModelIndex, nStationId);
}

// Wide lines shift the grid left by a twelfth of the width, unless the width is under 800. With
// m_bWideLines at 1 and width 1200 the grid starts at left+300; with narrow lines it starts at
// left+400. With width 700 and wide lines it starts at left+233.
int CLadderEditor::GridLeft(int left, int right) const {
    const int width = right - left;
    if (width < 800 && m_program.m_bWideLines)
        return left + width / 3;
    return left + width / 3 - (width * m_program.m_bWideLines) / 12;
}

// The edit area begins 20 pixels left of the grid and runs to RightRail, strictly below kGridTop.
// Tools and cursors are tested against it.
bool CLadderEditor::InEditArea(CPoint pt) const {
    const int x0 = GridLeft();
    return pt.x > x0 - 20 && pt.x < RightRail() && pt.y > kGridTop;
}

// Same left and top as InEditArea, but the right edge is fixed at 414 pixels past the grid start,
// whatever the line width. The right-button handlers use it for the selection cursor.
bool CLadderEditor::InFourCellArea(CPoint pt) const {
    const int x0 = GridLeft();
    return pt.x > x0 - 20 && pt.x < x0 + 414 && pt.y > kGridTop;
}

// Gives the point of a display cell at kRowPixels per column. OnKeyDown passes this point to
// ApplyToolAt and OnDoubleClick so the keys act through the mouse paths.
CPoint CLadderEditor::CellPoint(int column, int row) const {
    return CPoint(GridLeft() + kRowPixels * column - 10, kRowPixels * row + 30);
}

// Returns the byte offset of the 4-byte code under the point, or -1. Odd columns left of the coil
// are gaps and give -1 unless a row tool is armed.
int CLadderEditor::CellAtPoint(int x, int y) const {
    const int row = (y - kGridTop) / kRowPixels;
    const int col = (x - GridLeft() + 20) / kRowPixels;
    if (row < 0 || row >= kDisplayRows || col < 0 || col >= Columns())
        return -1;
    if (col % 2 == 1 && col < CoilColumn() && !IsRowTool(m_nTool))
        return -1;
    const int cells = m_program.CellsPerLine();
    // The cell index comes from a 124-pixel cell pitch plus the row times the cells per line,
    // times 4 bytes. For each row above that ProgramLinesAbove does not count, one LineBytes is
    // taken off, so those rows use no bytes in the plane.
    const int pos = ((x - GridLeft() + 20) / 124 + row * cells) * 4 - LineBytes() * (row - ProgramLinesAbove(m_program, row));
    // The whole 4-byte code must lie inside the plane.
    return pos >= 0 && pos + 3 < kCellPlaneBytes ? pos : -1;
}

// Returns the offset of the last byte of the cell left of a gap. Column 1 on row 0 gives (1+0)*4-1
// = 3, and column 3 gives 7. Comment rows, even columns and the coil column give -1.
int CLadderEditor::GapAtPoint(int x, int y) const {
    const int row = (y - kGridTop) / kRowPixels;
    const int col = (x - GridLeft() + 20) / kRowPixels;
    if (row < 0 || row >= kDisplayRows || m_program.m_lineFlags[row] == 1 || col % 2 == 0 || col >= CoilColumn() ||
        col < 0)
        return -1;
    const int gap = ((col + 1) / 2 + row * m_program.CellsPerLine()) * 4 - 1 -
                    LineBytes() * (row - ProgramLinesAbove(m_program, row));
    // Offset 3 is the smallest a gap can have, the last byte of the first cell.
    return gap >= 3 && gap < kCellPlaneBytes ? gap : -1;
}

// ---- cursor

bool CLadderEditor::FindCursor(int& column, int& row) const {
    // The scan goes column by column and only over rows within both the line count and the
    // display. A mark left on a row past the line count is not found here.
    for (int c = 0; c < kSelColumns; ++c)
        for (int r = 0; r < std::min(m_program.m_nLineCount, kDisplayRows); ++r)
            if (m_cellSel[c][r] == 1) {
                column = c, row = r;
                return true;
            }
    return false;
}

// The scan goes row by row, so the topmost mark wins. OnKeyDown moves from this cell.
bool CLadderEditor::FindCursorByRow(int& column, int& row) const {
    for (int r = 0; r < std::min(m_program.m_nLineCount, kDisplayRows); ++r)
        for (int c = 0; c < kSelColumns; ++c)
            if (m_cellSel[c][r] == 1) {
                column = c, row = r;
                return true;
            }
    return false;
}

// Clears every mark first. Coordinates out of range leave no cursor at all.
void CLadderEditor::SetCursor(int column, int row) {
    std::memset(m_cellSel, 0, sizeof m_cellSel);
    if (column >= 0 && column < kSelColumns && row >= 0 && row < kDisplayRows)
        m_cellSel[column][row] = 1;
}

// The cursor goes to column 0 of the next row, clamped to the last display row and not to the line
// count. Returns false when no cursor was found.
bool CLadderEditor::MoveCursorDown() {
    int c, r;
    if (!FindCursor(c, r))
        return false;
    m_cellSel[c][r] = 0;
    m_cellSel[0][std::min(r + 1, kDisplayRows - 1)] = 1;
    return true;
}

// Moves two columns, over the gap to the next cell, and stops at the coil column. Callers take an
// undo snapshot only when this returns true.
bool CLadderEditor::MoveCursorRight() {
    int c, r;
    if (!FindCursor(c, r))
        return false;
    m_cellSel[c][r] = 0;
    m_cellSel[std::min(c + 2, CoilColumn())][r] = 1;
    return true;
}

// ---- tools

void CLadderEditor::SelectTool(int nTool) {
    // Arming a tool leaves move mode. CursorFor and EditContactCell read m_bMoveMode to tell tool
    // use from plain selection.
    m_bMoveMode = 0;
    m_nTool = nTool;
}

// Tool 0 with move mode is the unarmed state. OnKeyDown leaves -1 instead, which every test here
// treats like 0 (tool > 0 is armed).
void CLadderEditor::DropTool() {
    m_nTool = 0;
    m_bMoveMode = 1;
}

// A tool without an element kind is enabled whenever nothing runs. A kind marked bNotBasic is off
// on a basic model, and a kind with a model bit needs that bit in the host's model code.
bool CLadderEditor::ToolEnabled(int nTool) const {
    if (Running())
        return false;
    // Offered while nothing runs, on the run screen too (a tool armed there applies back on the ladder).
    const ElementKind* k = FindElementKind(nTool);
    if (k && k->bNotBasic && m_program.m_bBasicModel)
        return false;
    if (k && k->nModelBit && !(m_host.DocModelCode() & k->nModelBit))
        return false;
    return true;
}

// Tools up to kKindL take the first of their letters, kKindN takes 'N', and all others give 0.
// EditContactCell reads 0 as "no preset operand".
char CLadderEditor::ToolLetter(int nTool) const {
    const ElementKind* k = FindElementKind(nTool);
    return k && k->pszLetters && nTool <= kKindL ? k->pszLetters[0] : (nTool == kKindN ? 'N' : 0);
}

// Marks the project only on request; the usage data, layout and redraw are refreshed every time.
void CLadderEditor::AfterEdit(bool bModified) {
    if (bModified)
        m_host.SetModified();
    RefreshUsageStrings();
    UpdateBlockUsage();
    m_host.RelayoutKeepScroll();
    m_host.InvalidateLadderArea();
}

// Dispatches the armed tool at a screen point. The point must fall in the edit area and on a
// program or comment row below the line count.
void CLadderEditor::ApplyToolAt(int x, int y) {
    const CPoint pt(x, y);
    if (!InEditArea(pt))
        return;
    const int row = RowAt(pt);
    const int col = ColumnAt(pt);
    if (row < 0 || row >= m_program.m_nLineCount || row >= kDisplayRows)
        return;
    const int x0 = GridLeft();
    const bool bWide = m_program.m_bWideLines != 0;
    // The coil strip is 62 pixels wide, x0+601 to x0+663 for wide lines and x0+353 to x0+415 for
    // narrow. These bounds match the coil zone CursorFor shows.
    const bool bCoilStrip = bWide ? (x > x0 + 601 && x < x0 + 663) : (x > x0 + 353 && x < x0 + 415);
    const bool bCommentRow = m_program.m_lineFlags[row] == 1;
    // On comment rows only row tools get a cell offset; everything else sees -1.
    const int pos = bCommentRow && !IsRowTool(m_nTool) ? -1 : CellAtPoint(x, y);
    const int gap = GapAtPoint(x, y);
    const int tool = m_nTool;
    // Coil tools in the coil strip go to the block table dialog, never to a comment row. The
    // dialog marks the project and takes the undo step itself, so this returns at once.
    if (IsCoilTool(tool) && bCoilStrip) {
        if (!bCommentRow)
            OpenBlockTableDialog(pos);
        return;
    }
    // Any other tool in the coil strip places nothing and only redraws. kToolInsertBelow, which is
    // not a row tool, still goes on.
    if (bCoilStrip && !IsRowTool(tool) && tool != kToolInsertBelow) {
        AfterEdit(false);
        return;
    }
    // Stays true for the Delete tool with a range set, because OnDeleteLines has already marked
    // the project.
    bool bChanged = true;
    if (IsContactTool(tool)) {
        // The chooser cancelled places nothing and so marks nothing, as a link place does.
        bChanged = col % 2 == 0 && col < CoilColumn() && pos >= 0 && EditContactCell(pos);
    } else if (tool == kToolLine) {
        // Not at a link place, on a comment row or in the coil column: nothing placed, nothing marked.
        bChanged = col < CoilColumn() && !bCommentRow && pos >= 0;
        // The line is drawn, then the cursor steps right. The snapshot is taken only if a cursor
        // was there to move.
        if (bChanged) {
            PlaceHorizontalLine(m_program, pos);
            if (MoveCursorRight())
                TakeUndoSnapshot();
        }
    } else if (tool == kToolVLink) {
        // The first program line has no line above to link to: nothing placed, nothing marked.
        bChanged = gap >= 0 && m_program.LineOfRow(row) >= 1;
        // ToggleVerticalLink both adds and removes a link at the gap.
        if (bChanged) {
            ToggleVerticalLink(m_program, gap);
            TakeUndoSnapshot();
        }
    } else if (tool == kToolDelete) {
        // A row question answered No changes nothing and so marks nothing.
        if (m_bSelStartSet) {
            // With a range set, the Delete tool deletes the marked lines wherever it is applied.
            OnDeleteLines();
        } else if (bCommentRow) {
            // A comment row can only be deleted whole, after the question.
            bChanged = DeleteRowAsked(row);
        } else if (col % 2 == 0 || col == CoilColumn()) {
            // An occupied cell is cleared. An empty cell, or the coil column, leads to the
            // question of deleting the whole row.
            if (pos >= 0 && ClearCell(m_program, pos))
                TakeUndoSnapshot();
            else
                bChanged = DeleteRowAsked(row);
        } else if (gap >= 0) {
            // No link up at the link place: the row's deletion. A link up there is removed below the first
            // line; on the first line (a link up read from a file) the tool does nothing.
            if (m_program.m_links[gap - 1] == 0)
                bChanged = DeleteRowAsked(row);
            else if (m_program.LineOfRow(row) >= 1 && RemoveVerticalLink(m_program, gap))
                TakeUndoSnapshot();
            else
                bChanged = false;
        }
    } else if (tool == kToolInsertLine || tool == kToolInsertBelow) {
        // Refused (the last row is no empty program line): nothing changed, nothing marked.
        bChanged = InsertBlankLine(m_program, row, tool == kToolInsertBelow, &m_rows);
        // kToolInsertBelow passes true, so the blank line goes under the row instead of above it.
        if (bChanged)
            TakeUndoSnapshot();
    } else if (tool == kToolInsertComment) {
        // Cancel, or no room for another comment row: nothing changed, nothing marked.
        m_host.RelayoutKeepScroll();
        // The new row's texts start empty, and the dialog fills them.
        CString texts[kCommentsPerRow];
        bChanged = false;
        if (m_host.EditCommentRow(texts)) {
            // A refusal here means there is no room for another row, so the too-many-lines text is
            // shown.
            if (InsertCommentRow(m_program, row, texts, &m_rows)) {
                bChanged = true;
                MoveCursorDown();
                TakeUndoSnapshot();
            } else {
                m_host.ShowEditorMessage(TooManyLinesText());
            }
        }
    } else {
        // Tools 0 and -1, and any tool not handled above, change nothing.
        bChanged = false;
    }
    AfterEdit(bChanged);
}

// The code is four raw bytes, not terminated, so exactly four characters form the key.
void CLadderEditor::SetOperandNote(const char code[4], const CString& strNote) {
    // One store for the operand dialog and the block-table dialog: the comment store's operand entry.
    m_program.m_notes.SetNote(CString(code, 4), strNote);
}

// Opens the operand chooser for the cell at pos. If the user confirms, it writes the contact,
// stores its note, steps the cursor right and takes an undo step. It returns false on a bad offset
// or a cancel.
bool CLadderEditor::EditContactCell(int pos) {
    if (pos < 0 || pos + 3 >= kCellPlaneBytes)
        return false;
    // The cell's current four bytes are what the chooser shows when no preset applies.
    char code[4];
    std::memcpy(code, m_program.m_cells + pos, 4);
    const char letter = ToolLetter(m_nTool);
    // With a tool armed, a fresh operand replaces the cell: its letter, "01" and a wire
    // connection. In move mode the existing code is edited.
    if (!m_bMoveMode && letter) {
        code[0] = letter;
        code[1] = '0';
        code[2] = '1';
        code[3] = kConnWire;
    }
    // The note is looked up under a blank followed by the three operand bytes.
    const char operand[4] = {' ', code[0], code[1], code[2]};
    CString strNote = GetCellNoteFromBytes(m_program, operand);
    // System setting 0 goes into the chooser and comes back possibly changed. It is stored only
    // when the chosen operand is Z or z.
    int nZOption = m_program.m_sysSettings[0];
    if (!m_host.ChooseOperand(code, strNote, nZOption))
        return false;
    m_host.SetModified();
    WriteContact(m_program, pos, code);
    if (code[0] == 'Z' || code[0] == 'z')
        m_program.m_sysSettings[0] = nZOption;
    const char named[4] = {' ', code[0], code[1], code[2]};
    // Only operands that CellOperandText names get a note. The key is the upper-cased letter twice
    // plus the two number bytes, so 'x','1','2' stores under "XX12".
    if (!CellOperandText(named).IsEmpty()) {
        const char upper = (char)(code[0] >= 'a' && code[0] <= 'z' ? code[0] - 32 : code[0]);
        const char noteCode[4] = {upper, upper, code[1], code[2]};
        SetOperandNote(noteCode, strNote);
    }
    RefreshUsageStrings();
    // As for a line, the undo step depends on a cursor having moved.
    if (MoveCursorRight())
        TakeUndoSnapshot();
    return true;
}

void CLadderEditor::OpenBlockTableDialog(int pos) {
    if (pos < 0 || pos + 3 >= kCellPlaneBytes || pos % LineBytes() != LineBytes() - kCellBytes)
        return;
    // An armed tool must be a coil element kind. Tools 0 and -1 mean the existing coil is edited.
    if (m_nTool > 0 && !IsCoilElementKind(m_nTool))
        return;
    // Without a tool and while running, an empty coil (blank second byte) opens nothing.
    if (m_nTool <= 0 && Running() && m_program.m_cells[pos + 1] == ' ')
        return;
    // PresetBlockTable decides from the cell, the tool and the model whether a dialog runs at all.
    BlockTablePreset req = PresetBlockTable(m_program, pos, m_nTool, m_host.DocModelCode());
    if (!req.bRun)
        return;
    // Cancelling the dialog writes nothing and marks nothing.
    if (!m_host.EditBlockTable(req))
        return;
    m_host.SetModified();
    // The coil is written only after the project has been marked.
    WriteCoil(m_program, pos, req.nKind, req.nNumber, (char)req.cCellMode);
    int c, r;
    if (!FindCursor(c, r))
        return;
    // The cursor goes to column 0 of the next row, except at the last line's coil. There it stays,
    // and no new row is reached.
    if (!(r == m_program.m_nLineCount - 1 && c == CoilColumn())) {
        m_cellSel[c][r] = 0;
        m_cellSel[0][std::min(r + 1, kDisplayRows - 1)] = 1;
    }
    // The view scrolls to the next row even when the cursor stayed.
    ScrollToLine(r + 1);
    TakeUndoSnapshot();
    RefreshUsageStrings();
    UpdateBlockUsage();
}

// A double click edits what is under it. Space in OnKeyDown also arrives here, at the cursor's
// cell point. It does nothing on the run screen or with a tool armed.
void CLadderEditor::OnDoubleClick(CPoint pt) {
    if (RunScreen() || m_nTool > 0)
        return;
    const int x0 = GridLeft();
    // Unlike InEditArea, the bounds here include their edges.
    const bool bInArea = pt.x >= x0 - 20 && pt.x <= RightRail() && pt.y >= kGridTop;
    if (!bInArea)
        return;
    // The selection cursor 163 is shown, and m_nCursorId remembers it.
    if (m_bMoveMode)
        m_host.SetEditorCursor(m_nCursorId = 163);
    const int row = RowAt(pt);
    if (row < 0 || row >= m_program.m_nLineCount || row >= kDisplayRows)
        return;
    // Comment rows go to the host's comment dialog. Only a real text change marks the project and
    // takes an undo step.
    if (m_program.m_lineFlags[row] == 1) {
        bool bChanged = false;
        if (m_host.EditCommentLine(m_program, row, bChanged)) {
            // The cursor goes one row down in its column (the row below the comment, where the user goes on).
            int c, r;
            if (FindCursor(c, r)) {
                m_cellSel[c][r] = 0;
                m_cellSel[c][std::min(r + 1, kDisplayRows - 1)] = 1;
            }
            m_host.RelayoutKeepScroll();
        }
        if (bChanged) {
            m_host.SetModified();
            TakeUndoSnapshot();
        }
    } else {
        const int pos = CellAtPoint(pt.x, pt.y);
        if (pos < 0)
            return;
        // An offset whose next 4 bytes do not end the line is a contact, edited only when nothing
        // runs. The coil cell goes to the block table, unless the program is running and the coil
        // is empty.
        if ((pos + 4) % LineBytes() != 0) {
            if (!Running())
                EditContactCell(pos);
        } else if (!(Running() && m_program.m_cells[pos + 1] == ' ')) {
            OpenBlockTableDialog(pos);
        }
    }
    // No mark here: the dialogs above mark the project themselves when they change it.
    AfterEdit(false);
}

// ---- keys

BOOL CLadderEditor::OnKeyDown(const LadKey& key) {
    // FALSE leaves the key to the caller on the run screen.
    if (RunScreen())
        return FALSE;
    // Shift sets both flags. This method does not clear them, and S on the coil column reads
    // m_bShiftDown to choose SHIFT.
    if (key.bShift)
        m_bShiftDown = m_bShiftHeld = 1;
    const UINT ch = key.nChar;
    // Escape is always consumed. It only has an effect when a tool is armed.
    if (ch == kVkEscape) {
        if (m_nTool > 0) {
            DropTool();
            // The selection cursor over the editing area, the arrow elsewhere.
            m_host.SetEditorCursor(m_nCursorId = !key.bPointer || InEditArea(key.ptPointer) ? 163 : 0);
        }
        return TRUE;
    }
    const bool bNavigation = ch == kVkSpace || ch == kVkLeft || ch == kVkUp || ch == kVkRight || ch == kVkDown;
    const bool bRunning = Running();
    // While running, only Space and the arrows are handled. Space still goes through
    // OnDoubleClick, which keeps its own running checks.
    if (bRunning && !bNavigation)
        return FALSE;
    // Letter keys arrive as upper-case virtual key codes.
    const bool bLetter = ch >= 'A' && ch <= 'Z';
    const bool bKnown = bLetter || bNavigation || ch == kVkReturn || ch == kVkPrior || ch == kVkNext ||
                        ch == kVkEnd || ch == kVkHome || ch == kVkInsert || ch == kVkDelete;
    if (!bKnown)
        return FALSE;
    int col, row;
    // With no cursor on the counted rows, the key is swallowed and does nothing.
    if (!FindCursorByRow(col, row))
        return TRUE;
    // m is the cursor's index in a row-major run of k columns. With k = 9, col 4 and row 2 give m
    // = 22. Left from col 0 on row 2 (m = 18) goes to 17, the coil of row 1.
    const int k = Columns();
    const int coil = k - 1;
    const int last = std::max(0, std::min(m_program.m_nLineCount, kDisplayRows) - 1);
    // The point comes from the cursor's cell before any move, and ApplyToolAt acts there.
    const CPoint pt = CellPoint(col, row);
    const bool bComment = m_program.m_lineFlags[row] == 1;
    const bool bGap = col % 2 == 1 && col < coil;
    const bool bBasic = m_program.m_bBasicModel != 0;
    int m = col + row * k;
    bool bApply = true;
    int tool = 0; // 0: no tool chosen (the current one applies)
    // Splits a linear index back into a column and a row. Scrolling is optional so that moves
    // within a row keep the view.
    auto moveTo = [&](int nm, bool bScroll) {
        SetCursor(nm % k, nm / k);
        if (bScroll)
            ScrollToLine(nm / k);
    };
    switch (ch) {
        case kVkReturn:
            // Return arms Insert Below for the cell it leaves, then steps the cursor down unless
            // it is already on the last row.
            tool = kToolInsertBelow;
            if (row < last)
                SetCursor(col, row + 1);
            // The row the cursor stands on now is brought into view.
            ScrollToLine(row < last ? row + 1 : row);
            break;
        case kVkSpace:
            // Space edits the cell as a double click would, and applies no tool.
            bApply = false;
            OnDoubleClick(pt);
            break;
        case kVkPrior:
            // Page Up moves by the host's visible rows and stops at row 0. Page Down stops at the
            // last counted row.
            moveTo(col + std::max(0, row - m_host.VisibleRows()) * k, true);
            break;
        case kVkNext:
            moveTo(col + std::min(last, row + m_host.VisibleRows()) * k, true);
            break;
        case kVkEnd:
        case kVkHome: {
            // Without Ctrl, Home and End move within the row to column 0 or the coil, without
            // scrolling.
            if (!key.bCtrl) {
                moveTo((ch == kVkEnd ? coil : 0) + row * k, false);
                break;
            }
            int target = 0;
            if (ch == kVkEnd) {
                // Ctrl+End goes to the coil of the last non-empty line, or to row 0 if every line
                // is empty.
                for (int r = last; r >= 0; --r)
                    if (!IsLineEmpty(m_program, r)) {
                        target = r;
                        break;
                    }
                moveTo(coil + target * k, true);
            } else {
                // Ctrl+Home goes to the first non-empty line. When the search ends on the last
                // row, because that is the only non-empty line or because none is, row 0 is used.
                target = last;
                for (int r = 0; r <= last; ++r)
                    if (!IsLineEmpty(m_program, r)) {
                        target = r;
                        break;
                    }
                if (target == last)
                    target = 0;
                moveTo(target * k, true);
            }
            break;
        }
        case kVkLeft:
            bApply = false;
            // Left wraps to the previous row's coil and scrolls only when leaving column 0.
            if (m >= 1)
                moveTo(m - 1, col == 0);
            break;
        case kVkUp:
            bApply = false;
            if (m >= k)
                moveTo(m - k, true);
            break;
        case kVkRight:
            bApply = false;
            // Right stops at the last counted row's coil. From a coil it wraps to column 0 of the
            // next row and scrolls.
            if (m < last * k + coil)
                moveTo(m + 1, col == coil);
            break;
        case kVkDown:
            bApply = false;
            // Down stays within the counted rows. Up only needs a row above.
            if (row < last)
                moveTo(m + k, true);
            break;
        case kVkInsert:
            // Insert, Delete and W arm row tools, which then apply at once like the letters.
            tool = kToolInsertLine;
            break;
        case kVkDelete:
            tool = kToolDelete;
            break;
        case 'W':
            tool = kToolInsertComment;
            break;
        default: {
            // Letters: nothing on a comment row, nothing in a gap (A and L aside).
            if (bComment || (bGap && ch != 'A' && ch != 'L'))
                return TRUE;
            const bool bCoil = col == coil;
            switch (ch) {
                case 'A':
                    // In a gap, A gives 0, leaving the armed tool to apply; after any earlier key
                    // that is -1, so nothing happens. -1 marks a coil kind a basic model lacks.
                    tool = bGap ? 0 : bCoil ? (bBasic ? -1 : kKindAR) : kToolLine;
                    break;
                case 'C': tool = kKindC; break;
                case 'D': tool = bCoil ? (bBasic ? -1 : kKindMD) : kKindD; break;
                case 'E': tool = bBasic ? -1 : kKindDR; break;
                case 'G': tool = kKindG; break;
                case 'H': tool = kKindH; break;
                case 'I': tool = bCoil ? (bBasic ? -1 : kKindPI) : kKindI; break;
                case 'L': tool = bGap ? kToolVLink : bCoil ? kKindL : 0; break;
                case 'M': tool = kKindM; break;
                case 'N': tool = bBasic ? -1 : kKindN; break;
                case 'P': tool = kKindP; break;
                case 'Q': tool = kKindQ; break;
                case 'R': tool = kKindR; break;
                // On the coil column, S gives SHIFT only while m_bShiftDown is set; otherwise it
                // gives kKindAS.
                case 'S': tool = bBasic ? -1 : (bCoil && m_bShiftDown) ? kKindShift : kKindAS; break;
                case 'T': tool = kKindT; break;
                case 'U': tool = bBasic ? -1 : kKindMU; break;
                case 'X': tool = bCoil ? (bBasic ? -1 : kKindMX) : kKindX; break;
                case 'Y': tool = kKindY; break;
                case 'Z': tool = kKindZ; break;
                default: return TRUE;
            }
            // A kind the model lacks consumes the key with no effect.
            if (tool < 0)
                return TRUE;
            break;
        }
    }
    // A chosen tool replaces the armed one just before it is applied.
    if (tool > 0)
        SelectTool(tool);
    // Every key but Space and the arrows (paging, Home and End too) applies the current tool at the cell the
    // cursor stood on before the key moved it, and leaves no tool armed.
    if (bApply && !bRunning) {
        // After applying, -1 leaves no tool armed, so the next key or click starts unarmed.
        ApplyToolAt(pt.x, pt.y);
        m_bMoveMode = 1;
        m_nTool = -1;
    }
    // Pure navigation refreshes and redraws too.
    RefreshUsageStrings();
    UpdateBlockUsage();
    m_host.RelayoutKeepScroll();
    m_host.InvalidateLadderArea();
    return TRUE;
}

// ---- mouse

// Cursor resources by tool: A where the tool applies, B elsewhere.
namespace {
// Pairs a tool with its cursor resources: a, where it applies, and b, elsewhere.
struct ToolCursor {
    int tool;
    UINT a, b;
};
constexpr ToolCursor kToolCursors[] = {
    {1, 181, 182},  {2, 183, 182},  {3, 184, 182},  {4, 185, 182},  {5, 186, 182},  {6, 196, 182},
    {7, 203, 182},  {8, 187, 182},  {9, 201, 182},  {10, 193, 182}, {11, 189, 182}, {12, 198, 199},
    {15, 170, 182}, {16, 165, 166}, {17, 190, 191}, {18, 208, 209}, {19, 167, 168}, {26, 238, 182},
};
// A tool missing from the table gets 182 for both cursors.
ToolCursor CursorsOf(int tool) {
    for (const ToolCursor& t : kToolCursors)
        if (t.tool == tool)
            return t;
    return ToolCursor{tool, 182, 182};
}
} // namespace

// event: 0 pointer move, 1 button down, 2 button up.
UINT CLadderEditor::CursorFor(CPoint pt, int event) const {
    // Picks the cursor resource for a point and event. Each later rule can override the id set by
    // an earlier one, so their order matters.
    const int x0 = GridLeft();
    const int x = pt.x;
    const bool bWide = m_program.m_bWideLines != 0;
    const bool bInLines = InEditArea(pt);
    // In move mode the selection cursor 163 shows inside the lines. Outside, a move shows 0 and a
    // press or release keeps the current cursor.
    if (m_bMoveMode)
        return bInLines ? 163 : (event == 0 ? 0 : m_nCursorId);
    const int tool = m_nTool;
    // With no tool armed, the cursor stays unchanged.
    if (tool <= 0)
        return m_nCursorId;
    const int row = RowAt(pt);
    const bool bComment = pt.y > kGridTop && row >= 0 && row < kDisplayRows && m_program.m_lineFlags[row] == 1;
    const ToolCursor tc = CursorsOf(tool);
    // Over a comment row, a non-row tool shows its b cursor, except on release.
    if (bComment && !IsRowTool(tool) && event != 2)
        return tc.b;
    const int contacts = bWide ? 5 : 3;
    bool bContactZone = false, bLinkZone = false;
    // Contact zones are 62 pixels on a 124 pitch. The first runs from x0-20 to x0+41, the second
    // from x0+105 to x0+167, the third from x0+229 to x0+291. On a move, the fifth zone (wide
    // lines) starts 10 pixels further left.
    for (int k = 0; k < contacts && pt.y > kGridTop; ++k) {
        const int left = k == 0 ? x0 - 20 : x0 + 105 + 124 * (k - 1) - (k == 4 && event == 0 ? 10 : 0);
        const int right = k == 0 ? x0 + 41 : x0 + 167 + 124 * (k - 1);
        bContactZone = bContactZone || (x > left && x < right);
        // Link zones sit between the contacts: x0+42 to x0+104, then x0+166 to x0+228, and so on.
        bLinkZone = bLinkZone || (x > x0 + 42 + 124 * k && x < x0 + 104 + 124 * k);
    }
    // On wide lines a press moves the coil zone's left edge 10 pixels left. OnLButtonDown then
    // shows 198 there while ApplyToolAt's strip still starts at x0+601.
    const int coilLeft = bWide ? (event == 1 ? x0 + 591 : x0 + 601) : x0 + 353;
    const bool bCoilZone = pt.y > kGridTop && x > coilLeft && x < coilLeft + 62;
    UINT id = m_nCursorId;
    // Contact and line tools show their own cursor only over a contact zone off comment rows.
    if (IsContactTool(tool) || tool == kToolLine)
        id = bContactZone && !bComment ? tc.a : (tool == kToolLine ? 171 : 182);
    // The coil tools of this step by event: a press takes the D tool (11) among them, and only a pointer move
    // the SHIFT tool (32).
    const bool bCoilStep = (IsCoilTool(tool) && (tool != kKindShift || event == 0)) ||
                           (tool == kKindD && event == 1) || tool == kToolDelete || tool == kToolInsertLine;
    // Inside the coil zone the coil-step cursor 198 shows. Outside it, the listed coil tools show
    // 199, most of them only on a pointer move.
    if (bCoilStep) {
        if (bCoilZone)
            id = 198;
        else if ((tool >= 12 && tool <= 14) || (event == 0 && ((tool >= 20 && tool <= 24) || tool == 31 ||
                                                                tool == 32 || tool == 34)))
            id = 199;
    }
    // Row tools show their own pair whatever the zone.
    if (IsRowTool(tool))
        id = bInLines ? tc.a : tc.b;
    // The vertical-link tool shows 165 over a link zone and 166 elsewhere, except on release.
    if (tool == kToolVLink && event != 2)
        id = bLinkZone ? 165 : 166;
    return id;
}

// Tracks the row under the pointer for the range marks, extends a drag selection, updates the coil
// panels' hover state and sets the cursor.
void CLadderEditor::OnMouseMove(CPoint pt, bool bLeftDown) {
    const int row = RowAt(pt);
    const int col = ColumnAt(pt);
    m_nCurLine = row;
    const bool bRowValid = row >= 0 && row < kDisplayRows;
    const std::vector<int> panelsBefore = DrawnPanelRows();
    if (bLeftDown && !Running() && col >= 0 && col < Columns()) {
        // With the button held, leaving the pressed cell starts the range at the row now under the
        // pointer. Every later move then extends its end.
        if (!m_bSelStartSet && m_nDownCol != -1 && m_nDownLine != -1 && (col != m_nDownCol || row != m_nDownLine))
            OnMarkSelStart();
        if (m_bSelStartSet) {
            OnMarkSelEnd();
            // Forgetting the pressed cell keeps the start from being set again during this drag.
            m_nDownCol = m_nDownLine = -1;
        }
    }
    // Hover is rebuilt on each move, on at most one row: the program row whose coil column is
    // under the pointer.
    m_rows.hover.fill(0);
    if (bRowValid && col == CoilColumn() && pt.y > kGridTop && row < m_program.m_nLineCount &&
        m_program.m_lineFlags[row] != 1) {
        // A row whose pin a click just removed gets its skip flag cleared instead of hovering. Its
        // panel returns only on a later move over it.
        if (m_rows.skip[(size_t)row] == 1) {
            m_rows.skip[(size_t)row] = 0;
            m_host.InvalidateEditArea();
        } else {
            m_rows.hover[(size_t)row] = 1;
        }
    }
    // A panel that came or went is drawn again, or wiped, on its own row: a pointer going over plain coils,
    // or from one panel's coil to another's, changes nothing else.
    const std::vector<int> panelsNow = DrawnPanelRows();
    // Only the rows found in one list and not the other are redrawn.
    if (panelsNow != panelsBefore) {
        std::vector<int> changed;
        std::set_symmetric_difference(panelsBefore.begin(), panelsBefore.end(), panelsNow.begin(),
                                      panelsNow.end(), std::back_inserter(changed));
        for (int r : changed)
            m_host.InvalidateLadderRow(r);
    }
    // The cursor is set when it changes, and always in move mode.
    if (!RunScreen()) {
        const UINT id = CursorFor(pt, 0);
        if (id != m_nCursorId || m_bMoveMode)
            m_host.SetEditorCursor(m_nCursorId = id);
    }
}

// Both marks go back to -1 and both set-flags go off, so CanCopyLines fails until new marks are
// made.
void CLadderEditor::ClearRange() {
    m_nSelStart = m_nSelEnd = -1;
    m_bSelStartSet = m_bSelEndSet = 0;
}

// A press clears the range and the row under the pointer. It places the cursor, remembers the
// pressed cell for drag detection, applies an armed tool and, with no tool, toggles a coil panel's
// pin.
void CLadderEditor::OnLButtonDown(CPoint pt) {
    ClearRange();
    m_nCurLine = -1;
    const bool bInLines = InEditArea(pt);
    const int row = RowAt(pt);
    const int col = ColumnAt(pt);
    // Any press in the area moves the cursor. The pressed cell is what OnMouseMove compares
    // against to start a range.
    if (bInLines && row < kDisplayRows && col < kSelColumns) {
        SetCursor(col, row);
        m_nDownCol = col;
        m_nDownLine = row;
    }
    if (RunScreen())
        return;
    const bool bComment = row >= 0 && row < kDisplayRows && pt.y > kGridTop && m_program.m_lineFlags[row] == 1;
    // A non-row tool pressed on a comment row only shows its b cursor.
    if (!m_bMoveMode && bComment && !IsRowTool(m_nTool)) {
        m_host.SetEditorCursor(m_nCursorId = CursorsOf(m_nTool).b);
        m_host.RelayoutKeepScroll();
        return;
    }
    m_host.SetEditorCursor(m_nCursorId = CursorFor(pt, 1));
    m_host.RelayoutKeepScroll();
    if (m_nTool > 0) {
        const int x0 = GridLeft();
        bool bLinkZone = false;
        for (int k = 0; k < (m_program.m_bWideLines ? 5 : 3); ++k)
            bLinkZone = bLinkZone || (pt.x > x0 + 42 + 124 * k && pt.x < x0 + 104 + 124 * k);
        // A press in a link zone with a contact or line tool does nothing. Those tools apply only
        // on cells.
        if ((IsContactTool(m_nTool) || m_nTool == kToolLine) && bLinkZone)
            return;
        ApplyToolAt(pt.x, pt.y);
        m_host.RelayoutKeepScroll();
    }
    if (bInLines) {
        m_host.InvalidateLadderArea();
        // With no tool, a press on a program row's non-empty coil toggles the panel's pin.
        // Unpinning also sets skip and clears hover, so the panel disappears until the pointer
        // moves again.
        if (col == CoilColumn() && m_nTool < 1 && row < m_program.m_nLineCount && !bComment) {
            const int nLine = m_program.LineOfRow(row);
            // A blank second byte in the line's last cell means the coil is empty.
            if (nLine != kNoLine && m_program.m_cells[m_program.CellOffset(nLine, m_program.CellsPerLine() - 1) + 1] != ' ') {
                int& pinned = m_rows.pinned[(size_t)row];
                pinned = pinned ? 0 : 1;
                if (!pinned) {
                    m_rows.skip[(size_t)row] = 1;
                    m_rows.hover[(size_t)row] = 0;
                }
            }
        }
        m_host.InvalidateEditArea();
    }
}

// On release only the cursor may change.
void CLadderEditor::OnLButtonUp(CPoint pt) {
    if (RunScreen())
        return;
    const UINT id = CursorFor(pt, 2);
    if (id != m_nCursorId)
        m_host.SetEditorCursor(m_nCursorId = id);
}

// With a tool armed or outside move mode, the press drops the tool and is consumed. Inside the
// area with no tool, FALSE leaves it to the caller, with m_nCurLine set for the range marks.
BOOL CLadderEditor::OnRButtonDown(CPoint pt) {
    if (RunScreen())
        return TRUE;
    if (m_bMoveMode == 0 || m_nTool > 0) {
        DropTool();
        if (InFourCellArea(pt))
            m_host.SetEditorCursor(m_nCursorId = 163);
        return TRUE;
    }
    if (!InEditArea(pt))
        return TRUE;
    m_host.SetEditorCursor(m_nCursorId = 163);
    m_nCurLine = RowAt(pt);
    return FALSE;
}

// Releasing the right button always drops the tool, except on the run screen.
void CLadderEditor::OnRButtonUp(CPoint pt) {
    if (RunScreen())
        return;
    DropTool();
    if (InFourCellArea(pt))
        m_host.SetEditorCursor(m_nCursorId = 163);
}

// ---- rows and lines

bool CLadderEditor::DeleteRowAsked(int row) {
    // The host shows the row one-based, so the first row asks about row 1. A No answer changes
    // nothing.
    if (!m_host.AskDeleteRow(row + 1))
        return false;
    // DeleteRow also moves the hover, pin and skip flags in m_rows to match.
    DeleteRow(m_program, row, &m_rows);
    KeepCursorOnRows();
    m_host.SetModified();
    TakeUndoSnapshot();
    m_host.RelayoutKeepScroll();
    return true;
}

void CLadderEditor::KeepCursorOnRows() {
    // The keys act on a cursor within the row count only: one left on a row the comment rows deleted took
    // out of the count would leave every key without a cell until the next click.
    const int rows = std::clamp(m_program.m_nLineCount, 0, kDisplayRows);
    int column = -1;
    for (int c = 0; c < kSelColumns; ++c)
        for (int r = rows; r < kDisplayRows; ++r)
            if (m_cellSel[c][r] == 1) {
                m_cellSel[c][r] = 0;
                if (column < 0)
                    column = c;
            }
    int c, r;
    if (column >= 0 && rows > 0 && !FindCursor(c, r))
        m_cellSel[column][rows - 1] = 1;
}

// Without a range, Delete only arms the Delete tool.
void CLadderEditor::OnDeleteLines() {
    if (!m_bSelStartSet) {
        SelectTool(kToolDelete);
        return;
    }
    // n is the number of rows deleted. It is used below to keep a row in view.
    const int n = DeleteRange(m_program, m_nSelStart, m_nSelEnd, &m_rows);
    KeepCursorOnRows();
    // Lines copied before the deletion are no longer reported as copied. The clip itself stays
    // full.
    m_bLinesCopied = 0;
    ClearRange();
    m_host.SetModified();
    RefreshUsageStrings();
    UpdateBlockUsage();
    TakeUndoSnapshot();
    m_host.RelayoutKeepScroll();
    // The cursor's row plus the rows deleted is kept in view as Cut and Paste keep theirs: the last row counted
    // is the top row plus the client's whole rows less two.
    int c, r;
    if (FindCursor(c, r))
        m_host.KeepRowInView(std::min(r + n, kDisplayRows - 1));
    m_host.InvalidateLadderArea();
    m_host.InvalidateEditArea();
}

// Only monitoring blocks a trim; simulation does not. A trim is offered only while the lines
// exceed the grid's lines.
bool CLadderEditor::CanTrimLines() const {
    return !RunScreen() && !(m_runModes.pMonitor && *m_runModes.pMonitor) &&
           m_program.m_nLineCount > m_program.m_nGridLines;
}

// Trims the program to its grid lines, clears marks past the new count, and keeps or restores a
// cursor before marking and snapshotting.
void CLadderEditor::OnTrimLines() {
    if (!TrimLines(m_program))
        return;
    for (int c = 0; c < kSelColumns; ++c)
        for (int r = m_program.m_nLineCount; r < kDisplayRows; ++r)
            m_cellSel[c][r] = 0;
    int c, r;
    // With no cursor left, it goes to the first cell.
    if (!FindCursor(c, r))
        SetCursor(0, 0);
    // The project is marked here and again by AfterEdit(true).
    m_host.SetModified();
    TakeUndoSnapshot();
    AfterEdit(true);
}

// The start mark takes the current row. After a press that row is -1 until the pointer moves. It
// is redrawn only when it changes.
void CLadderEditor::OnMarkSelStart() {
    const int before = m_nSelStart;
    m_nSelStart = m_nCurLine;
    m_bSelStartSet = 1;
    if (before != m_nSelStart)
        m_host.InvalidateLadderArea();
}

// As for the start, the end takes m_nCurLine and redraws only on a change.
void CLadderEditor::OnMarkSelEnd() {
    const int before = m_nSelEnd;
    m_nSelEnd = m_nCurLine;
    m_bSelEndSet = 1;
    if (before != m_nSelEnd)
        m_host.InvalidateLadderArea();
}

// At least one mark must be set, and at least one of the two must lie on a display row.
bool CLadderEditor::CanCopyLines() const {
    const auto inRows = [](int r) { return r >= 0 && r < kDisplayRows; };
    return !RunScreen() && (m_bSelStartSet || m_bSelEndSet) && (inRows(m_nSelStart) || inRows(m_nSelEnd));
}

// Copy and Cut share their rule, and Cut and Paste are offered while the relay is monitored too: the
// monitor's worker polls copies of the program and run state made on the window thread before it starts, and
// the next poll's copy holds the lines as edited.
bool CLadderEditor::CanPasteLines() const {
    // Paste needs a clip filled by Copy or Cut.
    return !RunScreen() && (m_bLineClipFull || m_bLinesCut);
}

// The clip takes the marked lines, and the range is cleared afterwards. Copy sets the copied flag
// and clears the cut flag.
void CLadderEditor::OnCopyLines() {
    if (!CanCopyLines())
        return;
    CopyLines(m_program, m_nSelStart, m_nSelEnd, m_lineClip);
    m_bLinesCopied = 1;
    m_bLinesCut = 0;
    m_bLineClipFull = 1;
    ClearRange();
    m_host.InvalidateLadderArea();
}

void CLadderEditor::OnCutLines() {
    if (!CanCopyLines())
        return;
    // The selected cell's line plus the lines cut is kept in view afterwards.
    int selColumn = 0, selRow = 0;
    if (!FindCursor(selColumn, selRow))
        selRow = 0;
    // CutLines fills the clip and removes the lines. nLines then counts the lines cut.
    CutLines(m_program, m_nSelStart, m_nSelEnd, m_lineClip);
    const int count = m_lineClip.nLines;
    m_bLinesCut = 1;
    m_bLinesCopied = 0;
    m_bLineClipFull = 1;
    // The selected cell keeps its mark, also on a row past the rows left: Paste inserts there, after the last
    // line.
    ClearRange();
    m_host.SetModified();
    RefreshUsageStrings();
    UpdateBlockUsage();
    TakeUndoSnapshot();
    m_host.RelayoutKeepScroll();
    m_host.KeepRowInView(selRow + count);
    m_host.InvalidateLadderArea();
    m_host.InvalidateEditArea();
}

void CLadderEditor::OnPasteLines() {
    if (!CanPasteLines())
        return;
    // The last mark in a column-by-column scan over all display rows gives the paste row and
    // column. This includes a mark left past the line count after a Cut. With no mark, row 0 and
    // column 0 are used.
    int p = 0, c = 0;
    for (int col = 0; col < kSelColumns; ++col)
        for (int r = 0; r < kDisplayRows; ++r)
            if (m_cellSel[col][r] == 1)
                p = r, c = col;
    // A clip taken at the other line width is refused with a message.
    if (m_lineClip.nLineBytes != m_program.m_nLineBytes) {
        m_host.ShowEditorMessage(LoadText(kIdsClipOtherWidth));
        return;
    }
    // PasteRow turns the cursor's row into the insertion row.
    const int row = PasteRow(m_program, p);
    // A refusal means the lines would not fit, and the message names the grid's line count.
    if (!PasteLines(m_program, row, m_lineClip, &m_rows)) {
        m_host.ShowEditorMessage(TooManyLinesText());
        return;
    }
    TakeUndoSnapshot();
    RefreshUsageStrings();
    UpdateBlockUsage();
    m_host.SetModified();
    m_host.RelayoutKeepScroll();
    const int k = m_lineClip.nLines;
    m_cellSel[c][p] = 0;
    // The cursor moves down by the lines pasted in its column, clamped to the last line and the
    // display. Pasting 3 lines at row 5 of 20 puts it on row 8.
    const int target = row + k < m_program.m_nLineCount ? row + k : m_program.m_nLineCount - 1;
    m_cellSel[c][std::clamp(target, 0, kDisplayRows - 1)] = 1;
    m_host.KeepRowInView(row + k);
    m_host.InvalidateLadderArea();
}

CString CLadderEditor::TooManyLinesText() const {
    // The text names 300 lines; the grid of 6-cell lines and of a basic model holds 200.
    CString text = LoadText(kIdsTooManyLines);
    CString lines;
    // On a grid of 200 lines, "300" in the text becomes "200".
    lines.Format("%d", m_program.m_nGridLines);
    text.Replace("300", lines);
    return text;
}

// Switches the line width while nothing runs, moves the cursor off cells the switch removes, and
// restarts the undo ring. A refusal shows a message, and no switch does nothing.
void CLadderEditor::OnGridVariant(bool bWide) {
    if (Running())
        return;
    const GridSwitch result = bWide ? SwitchToWideLines(m_program) : SwitchToNarrowLines(m_program);
    if (result == GridSwitch::Same)
        return;
    if (result == GridSwitch::Refused) {
        m_host.ShowEditorMessage(LoadText(bWide ? kIdsNoWideLines : kIdsNoNarrowLines));
        return;
    }
    if (!bWide) {
        // For narrow lines, a cursor at column 7 or beyond in the first kShortGridLines rows moves
        // to column 6 of the same row. Setting c to kSelColumns ends both loops after the first
        // mark.
        for (int c = 7; c < kSelColumns; ++c)
            for (int r = 0; r < kShortGridLines; ++r)
                if (m_cellSel[c][r] == 1) {
                    m_cellSel[c][r] = 0;
                    m_cellSel[6][r] = 1;
                    c = kSelColumns;
                    break;
                }
    } else {
        bool bMoved = false;
        // The mark is looked for on the display lines 200 to 299, the rows the switch drops when there are no
        // comment rows.
        for (int c = 0; c < kSelColumns && !bMoved; ++c)
            for (int r = kShortGridLines; r < kNarrowGridLines && !bMoved; ++r)
                if (m_cellSel[c][r] == 1) {
                    m_cellSel[c][r] = 0;
                    bMoved = true;
                }
        // A cursor found on a dropped row goes to the first cell, and the view scrolls to the top.
        if (bMoved) {
            ScrollToLine(0);
            m_cellSel[0][0] = 1;
        }
    }
    // The panels' hover, pin and skip flags belong to the display lines, which keep their places: they stay.
    m_host.SetModified();
    RefreshUsageStrings();
    m_host.RelayoutKeepScroll();
    // The switched program becomes the ring's base, so no undo reaches back past the width change.
    RestartUndoRing();
    m_host.InvalidateLadderArea();
}

// ---- derived state

void CLadderEditor::RefreshUsageStrings() {
    // Copies the free cell count and the D count from the usage data into the editor's own fields.
    lad::RefreshUsageStrings(m_program, m_usage);
    m_nFreeCells = m_usage.nFreeCells;
    m_nDCount = m_usage.nDCount;
}

// Runs UpkeepDisplayScreens over the program with a fresh LadBlockUsed.
void CLadderEditor::UpdateBlockUsage() {
    LadBlockUsed used;
    UpkeepDisplayScreens(m_program, used);
}

} // namespace lad
