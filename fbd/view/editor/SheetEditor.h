// The editing side of the FBD view, window-free: netlist operations, rules, undo, tools, gestures, clipboard,
// alignment, checks and drawing. It edits the program it is given (CFbdProgram) and reaches the window only
// through its host (ISheetHost); the clipboard it copies to and pastes from is given too (CSheetClipboard).
// Mouse handlers take client points, drawing takes a CDC. The pin table is the master copy of the
// connections.
#pragma once

#include "fbd/app/DocData.h"
#include "fbd/program/ProgramData.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/view/hmi/HmiReferences.h"
#include "fbd/view/editor/EditorIds.h"
#include "fbd/view/editor/SheetClipboard.h"
#include "fbd/view/editor/SheetHost.h"

#include "platform/ui/CommandTable.h"
#include "platform/ui/Messages.h"

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

#include <memory>
#include <optional>
#include <vector>

class CDC;

namespace fbd {

// ---- undo history

// One whole copy of the program per step: n entries beyond the first, index i is the one the view shows.
struct UndoHistory {
    int n = 0;
    int i = 0;
    std::vector<CFbdProgram> entries;
};

// What the model dialog of Select Model gets and gives.
struct ModelChoice {
    BYTE nFit = 1;            // the diagram keeps the limits of the older relays
    std::vector<int> fitting; // the model indexes that can hold the diagram, in list order
    int nModelIndex = 0;      // in: the project's model; out: the chosen one
    int bUseTyp2 = 0;         // in and out: the capacity file (1 the second)
    const CModelTypeRec* pCurrent = nullptr;
    std::vector<CModelTypeRec> models; // in: a copy of the project's list; out: the list as chosen
    const CStringArray* pDescriptions = nullptr;
};

// What a placing dialog gets and gives. The dialog reads the new block's values and writes the chosen ones
// into it; it proposes and may change the number of the block within its kind (two upper-case hex digits).
struct PlaceDialogData {
    int nType = 0;
    CItemBase* pBlock = nullptr;
    CString strNumber;
    const CModelTypeRec* pModel = nullptr;
    COperandPool* pPool = nullptr;
    int nModelCode = 0;
    int nHighSpeedCounters = 0;
};

// One row of the tool table.
enum class ToolRule {
    Always,          // no capacity test (the handler only sets the check mark for some rows)
    Free,            // the kind has a free operand
    BelowLimit,      // fewer numbered blocks than the model's limit
    FreeBelowLimit,  // both of the above
    FreeFirstFile,   // a free operand, and the plain capacity file
    FreeBelowFirst,  // a free operand, below the limit, the plain capacity file
    BelowLimitFirst, // below the limit and the plain capacity file
    NotMonitoring,   // Comments and Connect
    Cuter,           // links exist, neither simulation nor monitoring
    SelectAlways,    // Select: no update handler
    ModelHas,        // the model has operands of the kind at all (the 1 kHz input)
};
struct ToolRow {
    UINT nCmd;
    const char* pszTip;
    int nTool;
    int nPins; // pin count of a new block; 0 for the tools that place none
    ToolRule rule;
    OperandKind kind; // the kind of Free rules
};
const ToolRow* ToolRows(int* pCount);
const ToolRow* FindToolRow(UINT nCmd);

// The prefix of a kind's block symbols ("B" for function blocks).
CString BlockPrefix(int nType);
// Split items are the only blocks whose symbols start with a digit 1 to 9.
bool IsSplitSymbol(const CString& s);
// The partner of split item n: n + 1 for odd n, n - 1 for even n.
CString SplitPartner(const CString& s);
// The mode that the linking rules and routing read: the timer, counter and comparator mode; 0 otherwise.
int RuleMode(const CItemBase* pBlock);
// The function blocks that take a block number (CountBlocks) and their program bytes (ProgramBytesUsed).
bool IsNumberedBlockType(int nType);
// The number field of a numbered function block (timer, counter, clock switch, ...), or nullptr.
int* BlockNumberField(CItemBase* p);
int BlockProgramBytes(const CItemBase& block);

// Refusal texts of the Connect tool's tooltip.
inline constexpr const char kTextLinkLoop[] = "This link would close a loop of function blocks";
inline constexpr const char kTextLinkRefused[] = "These two pins cannot be linked";

// The run modes the editing rules read. The parts that run them own them (the simulator the simulation, the
// relay session monitoring, transfer and the link, the panel the keypad); an editor given no owners keeps its
// own (a window-free editor, the tests).
struct RunModeFlags {
    int m_bSimulation = 0;
    int m_bMonitoring = 0;
    int m_bKeyPad = 0;
    int m_bUploading = 0;
    int m_bDownloading = 0;
    int m_bLinked = 0;
};
// Where an editor finds the six flags.
struct RunModeRefs {
    int& simulation;
    int& monitoring;
    int& keyPad;
    int& uploading;
    int& downloading;
    int& linked;
};

class CSheetEditor {
public:
    // Edits program in the window of host, copying to and pasting from clip (all three outlive the editor);
    // the run modes are the editor's own, or the flags their owners keep (modes).
    CSheetEditor(CFbdProgram& program, ISheetHost& host, CSheetClipboard& clip);
    CSheetEditor(CFbdProgram& program, ISheetHost& host, CSheetClipboard& clip, const RunModeRefs& modes);
    virtual ~CSheetEditor();
    CSheetEditor(const CSheetEditor&) = delete;
    CSheetEditor& operator=(const CSheetEditor&) = delete;

    // The program edited and the window edited in.
    CFbdProgram& m_prog;
    ISheetHost& m_host;
    CSheetClipboard& m_clip;
    // The program's tables and the settings the editing reads, under the names the editing code uses.
    CommentTable& m_commentTable = m_prog.m_commentTable;
    ProgramBlockList& m_blockList = m_prog.m_blockList;
    PinTable& m_pinTable = m_prog.m_pinTable;
    LinkTable& m_linkTable = m_prog.m_linkTable;
    BYTE (&m_userGlyphs)[kUserGlyphBytes] = m_prog.m_userGlyphs;
    int& m_nPagesDown = m_prog.m_nPagesDown;
    int& m_nPagesAcross = m_prog.m_nPagesAcross;
    int (&m_sysSettings)[kSysSettings] = m_prog.m_sysSettings;
    int& m_bSignedValues = m_prog.m_bSignedValues;
    float (&m_analogValues)[kValueTableSize] = m_prog.m_analogValues;
    float (&m_vValues)[kValueTableSize] = m_prog.m_vValues;
    IoStateTables& m_ioState = m_prog.m_ioState;

    // The document: model, operand pool, station number. Set by the view (and by tests) before any edit.
    CFbdDocData* m_pDoc = nullptr;
    // Numbered blocks one diagram may hold: the document's limit (260, or 99 with the second capacity file).
    virtual int MaxBlocks() const;

    // ------------------------------------------------------------------ table helpers
    int FindPinIndexById(int nPinId) const; // first match, -1 when none
    int FindPinIndex(const CString& strSymbol, const CString& strPinNo, int nKind) const;
    int FindBlockIndex(const CString& strSymbol) const;     // first match
    int FindLastBlockIndex(const CString& strSymbol) const; // last match
    CItemBase* FindBlock(const CString& strSymbol) const;
    CItemBase* FindLastBlock(const CString& strSymbol) const;
    void RemovePinAt(int nIndex);
    // Takes the link out of the table; the selection follows (DropFromSelection).
    void RemoveLinkAt(int nIndex);
    // Takes the block out of the list and deletes it (the program owns its blocks); the selection and the
    // hover item follow.
    void RemoveBlockAt(int nIndex);
    void AppendBlock(CItemBase* pBlock);
    PinRecord& PinAt(int i) { return m_pinTable.m_pins[(size_t)i]; }
    LinkRecord& LinkAt(int i) { return m_linkTable.m_links[(size_t)i]; }
    CItemBase* BlockAt(int i) const { return m_blockList.m_blocks[(size_t)i]; }

    // ------------------------------------------------------------------ pin and link tables
    void AddLink(int nSourcePin, int nDestPin);
    void UpdatePinsAndLinks(PinRecord a, PinRecord b, int bForce);
    void ReattachLinkEnd(int nLink, int bDestEnd, int nNewPin, int bNoCheck);
    void RouteNewLink(int nLink);
    static int InputPinCount(int nType, int nMode);
    CString NextFreeLabel(const CString& strPrefix) const;
    int SelectLinkedSplitPoints();
    int IsOutputPinLinked(const CString& strSymbol, int nPin) const;

    // ------------------------------------------------------------------ net tracing and linking rules
    int TraceNet(PinRecord a, PinRecord b, int bReattach, int bDestEnd);
    int TraceLoop(PinRecord a, PinRecord b, const CString& strTarget);
    static int CanLink(PinRecord a, PinRecord b, int nTypeA, int nTypeB, int nModeA, int nModeB,
                       int bReattach, int bDestEnd);
    static int IsAnalogPin(PinRecord pin, int nType, int nMode);
    static int AcceptsAnalogLink(PinRecord pin, int nType, int nMode);
    int m_bLinkLoop = 0;

    // ------------------------------------------------------------------ pin edits of parameter changes
    int IsPinConnected(const CString& strSymbol, int nPin) const;
    void FindPinLink(const CItemBase* pBlock, int nPin, int nKind, int& nSource, int& nDest) const;
    void UnlinkInputPin1(const CString& strSymbol);
    // bKeepCutWire: a link into or out of a cut wire goes alone and the cut wire stays, for a caller that
    // makes the link again afterwards (the layout's cut, an input that moves); otherwise the whole cut wire
    // goes with it.
    void UnlinkPin(const CItemBase* pBlock, int nPin, int nKind, int bKeepCutWire = 0);
    void TakeOutFirstLink(const CItemBase* pBlock, int nPin, int nKind, int bKeepCutWire,
                          std::pair<int, int>* pEnds);
    void RemovePinLink(const CItemBase* pBlock, int nPin, int nKind);
    void AddRemovePin(const CItemBase* pBlock, int nPin, int bAdd, int nKind);
    void RenumberPin(const CItemBase* pBlock, int nOld, int nNew);
    void RenameConnection(const CString& strOld, const CString& strNew);
    void RemoveSplitPair(const CString& strSymbol);
    void RemoveUnusedSplitBlocks();
    int m_bAligning = 0;
    PinRecord m_alignSrcPin;
    PinRecord m_alignDstPin;

    // ------------------------------------------------------------------ pin positions
    void AlignPinsOfBlock(const CItemBase* pBlock);
    // The pins of a block as placing creates them (ids not set), for its pin count and mode.
    std::vector<PinRecord> PlacedPins(const CItemBase* pBlock) const;
    // Appends the pins of a new block with ids after the largest id of the table.
    void CreateBlockPins(const CItemBase* pBlock);

    // ------------------------------------------------------------------ undo and redo
    void PushUndoSnapshot();
    void OnEditUndo();
    void OnEditRedo();
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    // The history holds the program as it is and nothing else; the host hears of it (UndoHistoryReset).
    void ResetUndoHistory();
    // The history holds one entry, the diagram of `first` (its blocks, comments, links, pins and sheet size),
    // and nothing else: a Read starts it from the diagram it emptied and pushes its own steps after it. The
    // host is not told here: the caller tells it (UndoHistoryReset) once its steps are in.
    void StartUndoHistoryFrom(const CFbdProgram& first);
    void RecountOperands();
    // Steps every history back one entry, keeping the entries as the redo part (automatic alignment).
    void StepUndoIndexBack();
    // Puts back the entry step places from the current one (-1 Undo, +1 Redo, 0 the current entry).
    void RestoreUndoEntry(int nStep);
    UndoHistory m_undo;

    // ------------------------------------------------------------------ program checks and source names
    int CheckProgramComplete() const;
    // The check Write and Key Pad make: the program's text in the view's message dialog when the diagram is
    // not complete; FALSE then.
    BOOL CheckProgramCompleteOrTell();
    void DropInvalidLinks();
    void CreateMissingOperandBlocks();
    int BlockTypeFromName(const CString& strName) const;
    CItemBase* CreateBlockByType(int nType) const;

    // ------------------------------------------------------------------ capacity and model selection
    int CountBlocks() const;
    int ProgramBytesUsed() const;
    BYTE CheckModelFit();
    // Select Model after the dialog closed with OK: applies the chosen model when it differs from the
    // project's. Returns whether anything changed.
    BOOL ApplySelectedModel(int nModelIndex, int bUseTyp2, const std::vector<CModelTypeRec>& models);
    // Select Model (command 32776): offers the models the diagram fits in the model dialog and makes the
    // chosen one the project's.
    void OnSelectModel();
    // The option word dialog (command 33070): OK stores the edited word, Cancel changes nothing.
    void OnSettingDialog33070();
    std::vector<int> m_fittingModels;
    int m_nBlocksUsed = 0;
    int m_nBytesUsed = 0;

    // ------------------------------------------------------------------ tools
    CItemBase* NewToolBlock(int nType);
    // Arms a block tool (its command id); FALSE for any other id.
    BOOL OnToolCommand(UINT nCmd);
    // The update rule of a tool command: enabled, and the check mark.
    BOOL IsToolEnabled(UINT nCmd, BOOL* pCheck = nullptr) const;
    void OnSelectTool();
    void OnToolComments();
    void OnToolConnect();
    void OnToolCuter();
    void OnToggleMode33069();
    void OnEditSelectAll();
    void OnDeleteAllComments();
    BOOL CanDeleteAllComments() const;
    void StopPlacing();
    int m_nCurTool = kToolSelect;
    int m_bPlacing = 0;
    CItemBase* m_pNewBlock = nullptr;
    int m_nWireState[3] = {0, 1, 0}; // connecting, ready, hot pin id
    int m_nToolPhase = -1;
    int m_bToolDrag = 0;
    int m_nPaletteShown = 0;

    // ------------------------------------------------------------------ modes
    // The flags the rules read, under their names; bound to m_ownModes or to the owners' flags.
    RunModeFlags m_ownModes;
    int& m_bSimulation;
    int& m_bMonitoring;
    int& m_bKeyPad;
    int& m_bUploading;
    int& m_bDownloading;
    int& m_bLinked;
    BOOL EditingBlocked() const { return m_bKeyPad || m_bSimulation || m_bMonitoring; }

    // ------------------------------------------------------------------ commands (EditorCommands())
    // Runs a command of the editor's table; FALSE when the id is not the editor's.
    BOOL OnEditorCommand(UINT nCmd);
    // The table's rules for a command; FALSE in *pHandled when the id is not the editor's.
    BOOL IsEditorCommandEnabled(UINT nCmd, BOOL* pCheck = nullptr, BOOL* pHandled = nullptr) const;

    // ------------------------------------------------------------------ selection
    void ClearEditMarks();
    void SelectBlock(int nIndex);
    void SelectComment(int nIndex);
    void SelectLink(int nIndex);
    static BOOL IsNearPoint(int x, int y, int a, int b);
    int m_bHasSelection = 0;
    int m_nSelBlocks = 0;
    int m_nSelComments = 0;
    int m_nSelLinks = 0;
    std::vector<int> m_selBlocks;
    std::vector<int> m_selComments;
    std::vector<int> m_selLinks;
    // An item at nRemoved left its table: it leaves the list, the places behind it move up one.
    void DropFromSelection(std::vector<int>& list, int& nCount, int nRemoved);

    // ------------------------------------------------------------------ mouse on the sheet
    // Device-to-logical (adds the scroll position), centring offsets and the sheet point of a client point.
    CPoint ViewPointOf(CPoint client) const;
    void CenteringOffsets(int& offX, int& offY) const;
    CPoint SheetPointOf(CPoint client) const;
    double SheetRightEdge() const;
    double SheetBottomEdge() const;

    void OnSheetLButtonDown(UINT nFlags, CPoint point);
    void OnSheetMouseMove(UINT nFlags, CPoint point);
    void OnSheetLButtonUp(UINT nFlags, CPoint point);
    void OnSheetRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    // Places a block of the tool's kind at sheet point s; FALSE when nothing was placed.
    BOOL PlaceBlock(int nType, CPoint s);
    void PlaceComment(CPoint s);
    void EditCommentText();
    void MoveItemsAndReroute(int dx, int dy, int nBlock, int bKeepRigid);
    void OnAlignUp();
    void OnAlignDown();
    void OnAlignLeft();
    void OnAlignRight();
    BOOL CanAlign() const;
    // The stagger of a destination pin and whether a link counts as backward.
    int InputStagger(const PinRecord& dest) const;

    CPoint m_ptPressSheet{0, 0};
    int m_bDragLink = 0;
    int m_nDragLink = 0;
    int m_nDragSegment = 0;
    CPoint m_ptDragOffset[4];
    int m_bDragLinkEnd = 0;
    int m_nDragLinkEnd = 0;
    CPoint m_ptWireEnd{0, 0};
    CPoint m_ptWireStart{0, 0};
    int m_nWireFirstPin = 0;
    int m_bMoved = 0;
    CRect m_rcDragBox{0, 0, 0, 0};
    std::vector<CPoint> m_blockGrabOffsets;
    std::vector<CPoint> m_commentGrabOffsets;
    CRect m_rcBand{0, 0, 0, 0};
    CPoint m_ptBandStart{0, 0};
    CPoint m_ptBandEnd{0, 0};
    int m_bBlockToolOnSheet = 0;
    int m_bCommentToolOnSheet = 0;
    int m_nHoverItem = -1;
    CPoint m_ptRightClick{0, 0};
    CommentRecord m_newComment;

    // ------------------------------------------------------------------ split points
    void CutLink(int nLink, int x, int y);
    // The first number of a new split pair whose partner number is free too.
    CString NextFreeSplitPair() const;

    // ------------------------------------------------------------------ clipboard
    void OnEditCopy();
    void OnEditCut();
    void OnEditDelete();
    void DeleteSelection();
    void SortSelectionDescending();
    int IsClipSplitPairComplete(int nIndex) const;
    int IsClipLinkPastable(int nIndex) const;
    int ClipLinksHaveEnd(const CString& strSymbol, int bFrom) const;
    int ClipBlocksHaveSymbol(const CString& strSymbol) const;
    BOOL CanCutCopyDelete() const;
    void OffsetClipboard(int dx, int dy);
    void OnEditPaste();
    void OnPasteVariant();
    BOOL CanPaste() const;
    BOOL CanPasteVariant() const;
    void PasteBlockPins(const CString& strOld, const CString& strNew);
    void RetargetPasteLinks(int nCount, int nOldId, int nNewId, const CString& strNew);
    void PasteSplitPairs(int nCount);
    LinkTable m_pasteLinks;
    std::vector<std::unique_ptr<CItemBase>> m_pasteBlocks;
    std::vector<int> m_pastedPinIds; // the pin ids the running paste gave out

    // ------------------------------------------------------------------ automatic alignment
    int AutoAlign();
    // The link table made again from the pins: each input pin with a connection is linked from the output pin
    // its source id names on the block its connection names.
    void RelinkFromPins();
    void ArrangeBlocks();
    void PlaceBlockColumn(std::vector<int> blocks, int nColumn, int nFirstRow);
    // Rows of the layout grid a block needs in its column so that the parameter lines drawn under it end
    // above the label of the next block down (1 for a block without lines).
    int AlignRowsOfBlock(const CItemBase* pBlock) const;
    // The first row from nRow at which the block, with its lines, ends above the lower edge of the row's page.
    int FirstRowOnOnePage(const CItemBase* pBlock, int nRow) const;
    // The box of the parameter lines a block draws under its symbol, in sheet units (the sheet's font at the
    // zoom); empty for a block that draws none. CaptionReach: the union of the boxes at the zooms of the view.
    CRect CaptionRect(const CItemBase* pBlock, float zoom = 1.0f) const;
    CRect CaptionReach(const CItemBase* pBlock) const;
    void OnAutoAlign();
    BOOL CanAutoAlign() const;
    CPoint m_alignGrid[100][8];
    int m_nAlignRows = 0;
    // Every link the layout cut to find a start point, to be made again afterwards.
    std::vector<std::pair<PinRecord, PinRecord>> m_alignRemoved;
    // Blocks placed by the current layout (by block index).
    std::vector<char> m_alignPlaced;

    // ------------------------------------------------------------------ drawing, zoom and scrolling
    // The whole paint: a memory bitmap of the sheet copied to pDC at the scroll position.
    void DrawSheet(CDC* pDC);
    // Everything DrawSheet draws into its memory bitmap (background, page lines, comments, blocks, links,
    // hover label, pin marks, junction dots), on any DC.
    void PaintSheet(CDC* pDC, bool bFitting);
    void DrawPageLines(CDC* pDC, int offX, int offY, int x, int y, float zoom);
    void DrawPinMark(CDC* pDC, int nPinId, int x, int y, float zoom);
    void DrawOutputPinCaption(CDC* pDC, int nPin, CPoint pin, int x, int y, int offX, int offY, float zoom);
    void DrawJunctionDots(CDC* pDC, int offX, int offY, int x, int y, float zoom);
    // The junction point of two links leaving the same output (a: the later link).
    static CPoint JunctionOf(CPoint p, const CPoint a[4], CPoint ea, const CPoint b[4], CPoint eb);
    static int IsPointOnSegment(int x, int y, int x1, int y1, int x2, int y2);
    void OnZoomBack();
    void OnZoomOut();
    void OnZoomIn();
    BOOL CanZoomOut() const;
    BOOL CanZoomIn() const;
    // The scroll view's total size for the current zoom and sheet.
    CSize ScrollSize() const;
    // The sheet point where a Read places the blocks it makes, before its alignment, and where an operand
    // block made for a source chosen on the keys stands: 10 across, or, when the
    // sheet at this zoom is narrower than the client area, half the difference (truncated); down the same
    // way with the sheet's height.
    CPoint ReadOrigin() const;
    float m_fZoom = 0.8f;
    std::vector<CPoint> m_junctionDots[8];
    int m_bLinkTipShown = 0;

    // ------------------------------------------------------------------ clicks in simulation and monitoring
    // Toggles a block's state (unless locked by the block); returns the new state.
    int ToggleElementBlock(CItemBase* pBlock);
    // The release while simulating or monitoring: toggles the input-like block under the sheet point.
    void ReleaseWhileRunning(CPoint s);

    // ------------------------------------------------------------------ the window, through the host
    // The editing code calls the window by these names; each hands the call to m_host.
    SheetViewport GetViewport() const { return m_host.GetViewport(); }
    void SetDocModified() { m_host.SetDocModified(); }
    void InvalidateSheet(BOOL bErase = TRUE) { m_host.InvalidateSheet(bErase); }
    void SetStatusPane(int nPane, const CString& strText) { m_host.SetStatusPane(nPane, strText); }
    void ShowViewMessage(const CString& strText) { m_host.ShowViewMessage(strText); }
    void ShowSystemMessage(const CString& strText) { m_host.ShowSystemMessage(strText); }
    void SetSheetCursor(UINT nCursor) { m_host.SetSheetCursor(nCursor); }
    void ClipCursorToClient(BOOL bClip) { m_host.ClipCursorToClient(bClip); }
    CPoint CursorScreenPos() const { return m_host.CursorScreenPos(); }
    INT_PTR RunPlacingDialog(PlaceDialogData& data) { return m_host.RunPlacingDialog(data); }
    INT_PTR RunCommentTextDialog(CString& strText, CPoint ptScreen) {
        return m_host.RunCommentTextDialog(strText, ptScreen);
    }
    void EditBlockParams(CItemBase* pBlock) { m_host.EditBlockParams(pBlock); }
    // The upkeep of HMI screen n's fields after blocks were deleted or changed (fbd/view/hmi), then the host.
    // True when a screen changed.
    bool UpdateHmiReferences(int n) {
        const bool bChanged = ::fbd::UpdateHmiReferences(m_blockList, n);
        m_host.UpdateHmiReferences(n);
        return bChanged;
    }
    void ShowContextMenu(UINT nMenu, CPoint ptScreen) { m_host.ShowContextMenu(nMenu, ptScreen); }
    // The host switches its simulation off; without one the editor drops its flag.
    void StopSimulation() {
        if (!m_host.StopSimulation())
            m_bSimulation = 0;
    }
    void ShowPalettes(BOOL bShow) { m_host.ShowPalettes(bShow); }
    void SetViewTimer(UINT nId, UINT nElapse) { m_host.SetViewTimer(nId, nElapse); }
    void OpenValueSlider(int nBlock, CPoint ptView) { m_host.OpenValueSlider(nBlock, ptView); }
    void DestroyValueSlider() { m_host.DestroyValueSlider(); }
    void ShowLinkTip(const CString* pText) { m_host.ShowLinkTip(pText); }
    void SetScrollSizes(CSize total) { m_host.SetScrollSizes(total); }
    void InvalidateFrame() { m_host.InvalidateFrame(); }
    void DrawHoverLabel(CDC* pDC, int nItem, int x, int y, int offX, int offY, float zoom) {
        m_host.DrawHoverLabel(pDC, nItem, x, y, offX, offY, zoom);
    }
    void DrawParamHoverBox(CDC* pDC, int nPin, int px, int py, int x, int y, int offX, int offY, float zoom) {
        m_host.DrawParamHoverBox(pDC, nPin, px, py, x, y, offX, offY, zoom);
    }
    INT_PTR RunModelSelectDialog(ModelChoice& choice) { return m_host.RunModelSelectDialog(choice); }
    INT_PTR RunOptionWordDialog(int& nWord) { return m_host.RunOptionWordDialog(nWord); }
    void LayoutPanel(int nLevel, int nPage, int nCursor) { m_host.LayoutPanel(nLevel, nPage, nCursor); }
    void ForgetToolWindowPlaces() { m_host.ForgetToolWindowPlaces(); }
    void ForceElement(const CString& strName, int nState) { m_host.ForceElement(strName, nState); }
    void RefreshIoStatusPanel() { m_host.RefreshIoStatusPanel(); }
    bool SliderPanelOpen() const { return m_host.SliderPanelOpen(); }
    void SendSliderPanelCommand(UINT nId) { m_host.SendSliderPanelCommand(nId); }
    // Simulation and monitoring: the element state tables of the program.
    virtual void SetElementState(int nType, int n, int nState);

protected:
    // Removes link i with the pin upkeep of a deletion (source count down, destination cleared).
    void RemoveLinkWithUpkeep(int nLink);

private:
    // The back buffer DrawSheet paints into, kept from paint to paint while its size stays: a new one each
    // paint cost its allocation, its first touch and a clear that the paint covers anyway.
    struct BackBuffer {
        HBITMAP bitmap = nullptr;
        int width = 0, height = 0;
        BackBuffer() = default;
        BackBuffer(const BackBuffer&) = delete;
        BackBuffer& operator=(const BackBuffer&) = delete;
        ~BackBuffer();
        void Release(); // deletes the bitmap (a paint that needs none gives its memory back)
    };
    BackBuffer m_backBuffer;

    int TraceLoopFrom(const PinRecord& a, const PinRecord& b, const CString& strTarget,
                      std::vector<const CItemBase*>& visited, int nDepth);
    void RouteSharedTrunk(int nLink, const PinRecord& from, const PinRecord& to, CPoint p[4]);
    bool RouteMeetsOtherNet(int nLink, int nFromId, const std::vector<CPoint>& line) const;
    std::vector<CRect> CaptionsNear(CPoint from, CPoint to) const;
    // The strokes of the pins near a route between two pins (the two pins themselves left out), each two
    // units wider all round: a wire along or across another block's pin reads as linked to it.
    std::vector<CRect> PinStrokesNear(CPoint from, CPoint to, int nFromId, int nToId) const;
    void KeepRouteApart(int nLink, CPoint from, CPoint to, bool bBack, CPoint p[4]) const;
    std::unique_ptr<CItemBase> m_pendingBlock; // a created block that is not (yet) in the list
    // Grab preparation of the Select press.
    void SelectPress(CPoint s, CPoint p);
    void GrabSelection(CPoint s, CPoint p);
    BOOL GrabLinkSegment(int nLink, CPoint s, bool bAllSegments, bool bLast);
    BOOL GrabLinkEnd(int nLink, CPoint s);
    void ConnectPress(CPoint p);
    void CuterPress(CPoint s);
    BOOL JoinSplitPair(int nSourcePinId, int nDestPinId);
    void SelectionMove(CPoint s, CPoint v);
    void SegmentDrag(CPoint s, CPoint v);
    void HoverFeedback(CPoint s, CPoint v);
    void PlacingFeedback(CPoint s, CPoint v);
    void BandSelect(CPoint s);
    void CollapseBand(CPoint v);
    bool PasteBlocksChecked();
    void PasteCheckedBlocks();
    void PasteComments();
    void PasteLinks();
    void FitSheetToItems();
    void PasteOneBlock(const CItemBase* pClip, std::vector<int>& rewritten);
    int TakeNumber(OperandKind kind);
    // The history's one entry, the program as it is (ResetUndoHistory without telling the host).
    void StartUndoHistory();
};

// The editor's command table (Commands.cpp): each editing and tool command with its handler and its enabled
// and checked rules. The view's message map hands its editor bands to it (ON_COMMAND_TABLE).
const platform::CommandTable<CSheetEditor>& EditorCommands();

} // namespace fbd
