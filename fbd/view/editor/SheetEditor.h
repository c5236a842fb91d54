// The editing side of the FBD view, window-free: netlist operations, rules, undo, tools, gestures, clipboard,
// alignment, checks and drawing. Mouse handlers take client points, drawing takes a CDC, and window work goes
// through the virtual hooks CLorvoPCView overrides. The pin table is the master copy of the connections.
#pragma once

#include "fbd/app/DocData.h"
#include "fbd/app/ProgramData.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/view/editor/EditorIds.h"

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

// One history of whole copies: n entries beyond the first, index i is the one the view shows.
template <class T> struct UndoHistory {
    int n = 0;
    int i = 0;
    std::vector<T> entries;
};
// A block history entry owns its clones.
using BlockSnapshot = std::vector<std::unique_ptr<CItemBase>>;
struct SheetSize {
    int nPagesDown = 1;
    int nPagesAcross = 1;
};
// The five parallel histories; they always hold the same number of entries and move together.
struct UndoStacks {
    UndoHistory<PinTable> pins;
    UndoHistory<BlockSnapshot> blocks;
    UndoHistory<CommentTable> comments;
    UndoHistory<LinkTable> links;
    UndoHistory<SheetSize> sheet;
};

// ---- what the window tells the editor

// The client area in pixels and the scroll position of the view.
struct SheetViewport {
    CSize client{800, 600};
    CPoint scroll{0, 0};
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
    int bSignedValues = 0;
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
// A counter in a mode above 5 other than 8.
bool IsHighSpeedCounter(const CItemBase& block);

// The clipboard's user glyph snapshot and whether a Copy or Cut ever found anything (shared by all views).
extern BYTE g_clipUserGlyphs[kUserGlyphBytes];
extern int g_bClipFilled;
// Empties the process-wide clipboard (its block clones are deleted).
void ClearClipboard();

// Refusal texts of the Connect tool's tooltip.
inline constexpr const char kTextLinkLoop[] = "This link would close a loop of function blocks";
inline constexpr const char kTextLinkRefused[] = "These two pins cannot be linked";

class CSheetEditor : public CFbdProgramData {
public:
    CSheetEditor();
    ~CSheetEditor() override;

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
    void RemoveLinkAt(int nIndex);
    // Takes the block out of the list and deletes it (the view owns its blocks).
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
    int HasAnalogCompareBlock() const;
    int BlockExists(const CString& strSymbol, int nType) const;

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
    void UnlinkPin(const CItemBase* pBlock, int nPin, int nKind);
    void RemovePinLink(const CItemBase* pBlock, int nPin, int nKind);
    void AddRemovePin(const CItemBase* pBlock, int nPin, int bAdd, int nKind);
    void RenumberPin(const CItemBase* pBlock, int nOld, int nNew);
    void RenameConnection(const CString& strOld, const CString& strNew);
    void RemoveSplitPair(const CString& strSymbol);
    void RemoveUnusedSplitBlocks();
    void SyncLinkBlockStations();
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
    void ResetUndoHistory();
    void RecountOperands();
    // Steps every history back one entry, keeping the entries as the redo part (automatic alignment).
    void StepUndoIndexBack();
    // Puts back the entry step places from the current one (-1 Undo, +1 Redo, 0 the current entry).
    void RestoreUndoEntry(int nStep);
    UndoStacks m_undoStacks;

    // ------------------------------------------------------------------ program checks and source names
    int CheckProgramComplete() const;
    // The check Write and Key Pad make: the program's text in the view's message dialog when the diagram is
    // not complete; FALSE then.
    BOOL CheckProgramCompleteOrTell();
    void DropInvalidLinks();
    void CreateMissingOperandBlocks();
    CString GetInputSourceName(const CItemBase* pBlock, int nInput) const;
    CString GetInputSourceNameForWrite(const CItemBase* pBlock, int nInput) const;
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
    int m_nOptionWord = 0;

    // ------------------------------------------------------------------ modes
    int m_bSimulation = 0;
    int m_bMonitoring = 0;
    int m_bKeyPad = 0;
    int m_bUploading = 0;
    int m_bDownloading = 0;
    int m_bLinked = 0;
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
    void ArrangeBlocks();
    void PlaceBlockColumn(std::vector<int> blocks, int nColumn, int nFirstRow);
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
    float m_fZoom = 0.8f;
    std::vector<CPoint> m_junctionDots[8];
    int m_bLinkTipShown = 0;

    // ------------------------------------------------------------------ clicks in simulation and monitoring
    // Toggles a block's state (unless locked by the block); returns the new state.
    int ToggleElementBlock(CItemBase* pBlock);
    // The release while simulating or monitoring: toggles the input-like block under the sheet point.
    void ReleaseWhileRunning(CPoint s);

    // ------------------------------------------------------------------ hooks for the window
    virtual SheetViewport GetViewport() const { return m_viewport; }
    virtual void SetDocModified() { ++m_nModifiedMarks; }
    virtual void InvalidateSheet(BOOL bErase = TRUE) { ++m_nInvalidations; }
    virtual void SetStatusPane(int nPane, const CString& strText);
    virtual void ShowViewMessage(const CString& strText) { m_messages.push_back(strText); }
    virtual void ShowSystemMessage(const CString& strText) { m_messages.push_back(strText); }
    virtual void SetSheetCursor(UINT nCursor) { m_nCursor = nCursor; }
    virtual void ClipCursorToClient(BOOL bClip) {}
    virtual CPoint CursorScreenPos() const { return CPoint(0, 0); }
    // The placing dialog of a kind (block property dialogs). Without one the block keeps its defaults and
    // the proposed number.
    virtual INT_PTR RunPlacingDialog(PlaceDialogData& data);
    // The comment text dialog placed at a screen point; IDOK with the text.
    virtual INT_PTR RunCommentTextDialog(CString& strText, CPoint ptScreen);
    virtual void EditBlockParams(CItemBase* pBlock) {}
    virtual void UpdateHmiReferences(int n) {}
    virtual void ShowContextMenu(UINT nMenu, CPoint ptScreen) { m_nLastMenu = nMenu; }
    virtual void StopSimulation() { m_bSimulation = 0; }
    virtual void ShowPalettes(BOOL bShow) {}
    virtual void SetViewTimer(UINT nId, UINT nElapse) {}
    // The value slider of a high-speed input while simulating (view point of the press).
    virtual void OpenValueSlider(int nBlock, CPoint ptView) {}
    virtual void DestroyValueSlider() {}
    virtual void ShowLinkTip(const CString* pText) { m_bLinkTipRegistered = pText != nullptr; }
    virtual void SetScrollSizes(CSize total) {}
    virtual void InvalidateFrame() {}
    virtual void DrawHoverLabel(CDC* pDC, int nItem, int x, int y, int offX, int offY, float zoom) {}
    virtual void DrawParamHoverBox(CDC* pDC, int nPin, int px, int py, int x, int y, int offX, int offY,
                                   float zoom) {}
    // The model dialog of Select Model: gets what the diagram fits and the project's list and choice; on IDOK
    // the choice (model index, capacity file, the list as the dialog read it) is written back into it.
    virtual INT_PTR RunModelSelectDialog(ModelChoice& choice) { return IDCANCEL; }
    // The option bit-mask dialog on a copy of the word; IDOK with the edited word.
    virtual INT_PTR RunOptionWordDialog(int& nWord) { return IDCANCEL; }
    // The relay picture is laid out anew (after a model change).
    virtual void LayoutPanel(int nLevel, int nPage, int nCursor) {}
    // The tool windows of simulation are placed afresh next time (after a model change).
    virtual void ForgetToolWindowPlaces() {}
    // Simulation and monitoring: the element state tables, the relay and the I/O status panel.
    virtual void SetElementState(int nType, int n, int nState);
    virtual void ForceElement(const CString& strName, int nState) {}
    virtual void RefreshIoStatusPanel() {}
    // The analog slider panel of simulation: open, and a command sent to it as if from one of its controls.
    virtual bool SliderPanelOpen() const { return false; }
    virtual void SendSliderPanelCommand(UINT nId) {}

    // Default state of the hooks (what tests read).
    SheetViewport m_viewport;
    int m_nModifiedMarks = 0;
    int m_nInvalidations = 0;
    CString m_statusPanes[7];
    std::vector<CString> m_messages;
    UINT m_nCursor = kCursorArrow;
    UINT m_nLastMenu = 0;
    bool m_bLinkTipRegistered = false;

protected:
    // Removes link i with the pin upkeep of a deletion (source count down, destination cleared).
    void RemoveLinkWithUpkeep(int nLink);

private:
    int TraceLoopFrom(const PinRecord& a, const PinRecord& b, const CString& strTarget,
                      std::vector<const CItemBase*>& visited, int nDepth);
    void RouteSharedTrunk(int nLink, const PinRecord& from, const PinRecord& to, CPoint p[4]);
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
    void PasteComments();
    void PasteLinks();
    void FitSheetToItems();
    void PasteOneBlock(const CItemBase* pClip, std::vector<int>& rewritten);
    int TakeNumber(OperandKind kind);
};

// The editor's command table (Commands.cpp): each editing and tool command with its handler and its enabled
// and checked rules. The view's message map hands its editor bands to it (ON_COMMAND_TABLE).
const platform::CommandTable<CSheetEditor>& EditorCommands();

} // namespace fbd
