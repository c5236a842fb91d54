// CLorvoPCView, the one view of an FBD project. It is composed, not inherited: it owns the program and the
// parts that work on it, keeps the message map with the handler names, and forwards each handler in a line or
// two to the part that owns the work. Each part reaches the window only through its host interface, which the
// view implements:
//
//   m_program    CFbdProgram     the program as a value (blocks, pins, links, comments, glyphs, settings)
//   m_editor     CSheetEditor    edits the program                    --> ISheetHost
//   m_simulator  CFbdSimulator   runs the program                     --> ISimulatorHost
//   m_session    CRelaySession   Write, Read, Monitor; link owner     --> IRelayHost
//   m_panel      CPanelEmulator  the relay's keypad and LCD           --> IPanelHost
//   m_hmi        CHmiEditor      the HMI screens
//   m_printJob   CFbdPrintJob    pages from the program
//
// OnTimer hands a timer to the part that armed it. The view itself keeps the window objects: the tool windows
// of simulation and monitoring, the sheet's memory bitmap, the tooltip and the dialogs it shows for its
// parts.
#pragma once

#include "fbd/app/DocData.h"
#include "fbd/program/ProgramData.h"
#include "fbd/program/TextHelpers.h"
#include "fbd/app/shell/ViewParts.h"
#include "fbd/dialogs/InputPanelOwner.h"
#include "fbd/dialogs/PageFormatDlg.h"
#include "fbd/dialogs/SymbolTableDlg.h"
#include "common/dialogs/TransferProgressDlg.h"
#include "fbd/dialogs/ToolWindowOwner.h"
#include "fbd/view/editor/SheetEditor.h"

#include "common/controls/ModelSelectDlg.h"
#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/dialogs/StationScanDlg.h"
#include "common/link/LinkOwner.h"
#include "common/link/RelayProtocol.h"

#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/Ui.h"

#include <functional>
#include <utility>
#include <vector>

class CRtcDlg;
class CHsiModeDlg;
class CSwitchPanelDlg;

namespace fbd {

class CLorvoPCDoc;
class CMainFrame;
class CSimAnalogDlg;
class CAnalogInputPanelDlg;
class CInputStatusDlg;
class CTempInputPanelDlg;

// The view's floating tool windows, in the order the child frame walks them when the focus moves.
enum class ToolWindow { SliderPanel, SwitchPanel, HsInput, IoStatus, AnalogIn, TempPanel, ValueDlg };
inline constexpr int kFocusHiddenWindows = 6;

class CLorvoPCView : public CScrollView,
                     public ISheetHost,
                     public ISimulatorHost,
                     public IRelayHost,
                     public IPanelHost,
                     public IModelSelectView,
                     public IToolWindowOwner,
                     public IInputPanelOwner,
                     public IPrintHost,
                     public IPageFormatOwner {
    DECLARE_DYNCREATE(CLorvoPCView)
public:
    CLorvoPCView();
    ~CLorvoPCView() override;

    // ---- the parts (see the top of this file); declared first, so they exist before anything else, and the
    // editor after the parts whose run modes it reads
    CFbdProgram m_program;
    CFbdSimulator m_simulator;
    CRelaySession m_session;
    CPanelEmulator m_panel;
    CSheetEditor m_editor;
    CHmiEditor m_hmi;
    CFbdPrintJob m_printJob;
    // The part the editor's command table works on (the message map's bands of editor commands).
    CSheetEditor& EditorPart() { return m_editor; }

    CLorvoPCDoc* GetDocument() const;

    // Helpers of the relay's character code and model numbering that need no view state.
    static BYTE ModelCode(unsigned nIndex) { return BuildModelCode(nIndex); }
    static int HexCharToValue(char c) { return ::HexCharToValue(c); }
    static int GlyphFromChar(char c) { return fbd::GlyphFromChar(c); }

    // ---- framework entries
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // ---- mouse and commands, handed to the sheet editor (the panel's handlers come with the keypad editor)
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnTimer(UINT_PTR nIDEvent);

    // ---- entries of the other parts (relay session, simulator, panel); the bodies here are the least the
    // shell needs: switching a running mode off.
    void DrawPanel(CDC* pDC) { m_panel.DrawPanel(pDC); }
    // Commands 32786 and 32833: called while the mode runs, they switch it off.
    virtual void OnMonitor();
    virtual void OnSimulator();
    // ---- Monitor, Run, Stop, Quit and forcing (ViewMonitor.cpp); the session part does the relay's share.
    afx_msg void OnUpdateMonitor(CCmdUI* pCmdUI);
    afx_msg void OnRun();
    afx_msg void OnStop();
    afx_msg void OnQuit();
    // The end of a run (Simulator off, Monitor off, Stop, Quit): the Select tool, nothing armed.
    void ResetEditingTool();
    void ForceElement(const CString& strName, int bOn) { m_session.ForceElement(strName, bOn); }
    // The slider panel is about to be shown for this view (its owner view is set).
    virtual void AttachSliderPanel() {}
    // A floating tool window of the view, or null while it has none.
    CWnd* GetToolWindow(ToolWindow kind) const;

    // ---- IRelayHost, ISimulatorHost, IPanelHost
    void SetPartTimer(UINT nId, UINT nElapse) override;
    void KillPartTimer(UINT nId) override;
    void HideProgressWindow() override;
    void RepaintView() override;
    int DocStationId() override;
    void SetDocStation(int nStation) override;
    void ShowMessageDialog(const CString& strText) override;
    BOOL AskQuestion(const CString& strText) override;
    BOOL RunStationSearch(int nFrom, int nTo, BOOL bQuiet, int& nFound) override;
    void PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Both the relay exchange and the sheet editor write the main frame's status panes through this.
    void SetFrameStatusPane(int nPane, const CString& strText) override;
    // The simulation scan's panel screen and tool window refresh (ViewSimulator.cpp).
    void ShowScanPanelScreen() override;
    void RefreshScanToolWindows() override;
    // The tool windows over a simulation switch: which were shown is recorded before Simulator off, they are
    // put away (hidden or destroyed, their places kept), and Simulator on brings back the recorded ones.
    void RecordToolWindows();
    void PutAwayToolWindows();
    void BringBackToolWindows();
    // For the time of a save while the simulation or the monitor runs (Close asks to save before it ends
    // them), or of a Write's records while the simulation runs: the fields they wrote hold the project's
    // values, then the run's again.
    void StoredValuesInPlace(bool bInPlace) override;
    void EndSimulation() override;
    void SetStatusPane(int nPane, const CString& strText) override { SetFrameStatusPane(nPane, strText); }
    void RebuildPanelGlyphs() override { m_panel.BuildGlyphMap(); }

    // ---- Link, Write and Read (SessionView.cpp): the commands and the relay session's window hooks
    afx_msg void OnLinkComPort();
    // After the link settings dialog opened the port: the relay identified, this view (or a new project of
    // the relay's model) linked.
    void LinkOpenedPort(BOOL bSearchStation, int nSearchFrom, int nSearchTo);
    // The project whose relay session holds the open link (this one when none other does).
    CLorvoPCView* LinkHolderView();
    afx_msg void OnOnlineRead();
    afx_msg void OnOnlineWrite();
    void ShowTransferProgress(const CString& strCaption, int nPos, int nRange, bool bShow) override;
    void BeginTransferProgress(bool bShow) override;
    CTransferProgressDlg* TransferProgressWindow();
    void PlaceTransferProgress(bool bShow);
    void ShowNotice(const CString& strText) override;
    int AskYesNoCancel(const CString& strText) override;
    CString BrandText() override;
    int DocModelIndex() override;
    int DocModelCode() override;
    std::unique_ptr<COperandPool> ModelPool(int nModelIndex) override;
    BOOL IsDocModified() override;
    BOOL SaveDocumentAs() override;
    void MarkDocReadFromRelay() override;
    CPoint ReadOrigin() override;
    BOOL IsProgramComplete() override;
    void StartMonitor() override;
    // A relay locked with another password: the prompt sends the typed one; TRUE when the relay took it.
    BOOL PromptRelayPassword(int& nPassword, BOOL* pbCancelled = nullptr) override;
    BOOL PromptReadPassword(int& nPassword) override { return PromptRelayPassword(nPassword); }
    void AdoptReadProgram(CFbdProgram& read, COperandPool& pool, int nModelIndex) override;
    // The link poll's hooks: the active view, the linked relay's model, the capacity file after a Link, and
    // the relay's clock the simulation's clock switches read while linked.
    BOOL IsActiveLinkView() override;
    void TakeLinkedModel(int nModelIndex) override;
    void AdoptLinkedModel(int nModelIndex) override;
    void SetDocUseTyp2(BOOL bUseTyp2) override;
    const CSimEngine::ClockReading* LinkedRelayClock() override;
    void StimulusSwitchedChannel(int nChannel, int bOn) override;
    CSimEngine::ClockReading m_linkedRelayClock;
    // Monitor's window steps (ViewMonitor.cpp).
    void EnableMonitorMenus(BOOL bEnable) override;
    void PutAwayLiveWindows(BOOL bRecord) override;
    void ReopenLiveWindows() override;
    void SetPanelBlink(UINT nElapse) override;
    BOOL ShowPanelAfterMonitor() override;
    // The Key Pad's screen follows each link poll tick (ShowLinkPollHmiScreen); the tool windows each poll taken
    // over.
    void UpdateMonitorSplitItems() override;
    void UpdateMonitorLinkBlocks() override;
    void RefreshMonitorWindows() override { RefreshScanToolWindows(); }
    void ShowLinkPollHmiScreen() override;
    bool DocModelAreas(bool& bL, bool& bShift, bool& bPwm) override;
    void EndMonitorForLostLink() override;
    int m_bIoPanelWasShown = 0; // the I/O status panel was open when monitoring last ended

    // ---- IPanelHost (ViewKeyPad.cpp)
    PanelModes GetPanelModes() override;
    void SetPanelDocModified() override;
    void UnlinkBlockPin(const CItemBase* pBlock, int nPin) override { m_editor.UnlinkPin(pBlock, nPin, 0); }
    void PanelValueConfirmed(const CItemBase* pBlock, const void* pField) override {
        m_simulator.StoredValueConfirmed(pBlock, pField);
        m_session.StoredValueConfirmed(pBlock, pField);
    }
    // Program editing from the panel's keys: the document's operand pool, the sheet's pin placement and
    // operand blocks.
    const COperandPool* GetPanelOperandPool() override;
    void AlignPanelBlockPins(const CItemBase* pBlock) override { m_editor.AlignPinsOfBlock(pBlock); }
    CPoint PanelNewBlockOrigin() override { return m_editor.ReadOrigin(); }
    void CreatePanelOperandBlocks() override { m_editor.CreateMissingOperandBlocks(); }
    void NumberPanelBlock(CItemBase* pBlock) override;
    void PanelOperandBlockMade(const CItemBase* pBlock, int nNumber) override;
    void FreePanelBlockNumber(const CItemBase* pBlock, int nNumber) override;
    void SetPanelStationId(int nStation) override;
    void PanelRunStop(bool bStop) override;
    void SetPanelCursor(UINT nCursor) override { SetSheetCursor(nCursor); }
    void PanelClearProgram() override;
    // The panel's commits reach a linked relay through the view's relay session.
    CRelayProtocol* PanelRelayProtocol() override { return &m_session; }
    void PanelTransfer(bool bRead) override;
    // The sources of HMI fields on the panel: a parameter pin's source value as the program stands (the
    // simulation's or the monitored relay's while one runs).
    bool PanelSourceValue(const CString& strSymbol, int nPin, int nWidth, int* pValue) override;
    // Those values written into a block's parameters: the running simulation's or monitor's writes, which the
    // run puts back when it ends (nothing is watched while neither runs).
    void PanelSourcedWrite(CItemBase* pBlock, const std::function<void()>& write) override;
    void ForcePanelElement(const CString& strName, int bOn) override { ForceElement(strName, bOn); }
    void ClampPanelBlockValues(const CString& strSymbol) override { m_simulator.ClampBlockRuntimeValues(strSymbol); }
    // View > Key Pad (32777) and View > FBD (32778): the relay picture in place of the sheet and back.
    afx_msg void OnKeyPad();
    afx_msg void OnFbd();
    afx_msg void OnUpdateKeyPad(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFbd(CCmdUI* pCmdUI);
    // A client point in the panel's coordinates (the scroll position added).
    CPoint PanelPoint(CPoint point) const;

    // ---- ISheetHost
    SheetViewport GetViewport() const override;
    void SetDocModified() override;
    void InvalidateSheet(BOOL bErase = TRUE) override;
    void InvalidateFrame() override;
    void ShowViewMessage(const CString& strText) override;
    void ShowSystemMessage(const CString& strText) override;
    void SetSheetCursor(UINT nCursor) override;
    void ClipCursorToClient(BOOL bClip) override;
    CPoint CursorScreenPos() const override;
    void ShowContextMenu(UINT nMenu, CPoint ptScreen) override;
    BOOL StopSimulation() override {
        if (m_simulator.m_bSimulation) // the switch starts a simulation when none runs
            OnSimulator();
        return TRUE;
    }
    void SetViewTimer(UINT nId, UINT nElapse) override;
    void SetScrollSizes(CSize total) override;
    using CScrollView::SetScrollSizes;

    // ---- IModelSelectView
    BOOL IsMonitoring() const override { return m_session.m_bMonitoring; }
    BOOL IsSimulating() const override { return m_simulator.m_bSimulation; }
    BOOL SimulationClocksRun() const override { return m_simulator.m_bSimulation && !m_simulator.m_bRefresh; }
    void ToggleMonitor() override { OnMonitor(); }
    void ToggleSimulation() override { OnSimulator(); }
    CWnd* GetTimerWindow() override { return this; }

    // ---- model selection and option word: the dialogs of Select Model (32776) and of the panel options
    // (33070)
    INT_PTR RunModelSelectDialog(ModelChoice& choice) override;
    INT_PTR RunOptionWordDialog(int& nWord) override;
    // The comment text dialog at the cursor (the Comments tool and a double click on a comment).
    INT_PTR RunCommentTextDialog(CString& strText, CPoint ptScreen) override;
    // The property dialog of a block (a double click on it, Properties): runs the dialog its kind's row
    // names and records the edit (fbd/app/shell/ViewBlockProps.cpp).
    void EditBlockParams(CItemBase* pBlock) override;
    // The placing of a new function block runs the same dialog on the new block.
    INT_PTR RunPlacingDialog(PlaceDialogData& data) override;
    // The HMI blocks H01-H1F renew their references to renamed blocks (the sheet editor's seam, n = 1-31);
    // m_nHmiRenewals counts the renewals. True when a screen changed.
    bool RenewHmiReferences();
    // The closing steps of a block's edit: one undo step (its links without live values), the sheet redrawn,
    // the document marked modified.
    void RecordBlockEdit();
    int m_nHmiRenewals = 0;
    afx_msg void OnEditProperties();
    afx_msg void OnUpdateEditProperties(CCmdUI* pCmdUI);
    // ---- HMI/Text editor and Parameters List (fbd/app/shell/ViewHmi.cpp; the dialogs are fbd/view/hmi's)
    // Parameters List... (32831): every block of the diagram in the list's order, a double click edits one.
    afx_msg void OnEditParameterList();
    afx_msg void OnUpdateEditParameterList(CCmdUI* pCmdUI);
    // The Parameters List of every block, or of the selected blocks only (Properties, 32785).
    void RunParameterList(bool bSelectedOnly);
    // HMI/Text (32782): the editor of the HMI blocks' screens; its OK is one undo step.
    afx_msg void OnEditHmiText();
    // The Connect tool's refusal text as the view's tooltip, or no tooltip (null).
    void ShowLinkTip(const CString* pText) override;
    // Print Preview (57609): only with a printer; the frame's bars stay hidden until printing ends.
    afx_msg void OnFilePrintPreview();
    // ---- printing (fbd/app/shell/ViewPrint.cpp): the print job's protocol, File Print (57607), the print
    // set-up (32922) and the page format (32918)
    afx_msg void OnFilePrint();
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    afx_msg void OnPrintSetup();
    afx_msg void OnPageFormat();
    afx_msg void OnUpdatePrintSetup(CCmdUI* pCmdUI);
    // IPrintHost
    const CModelTypeRec* PrintModel() const override;
    bool PrintUsesTyp2() const override;
    int PrintBlockNumberLimit() const override;
    const std::vector<CPoint>* PrintJunctionDots() const override { return m_editor.m_junctionDots; }
    BOOL StandardPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }
    void PrintBuildGlyphMap() override { m_panel.BuildGlyphMap(); }
    // LCD page 1 or 2 of the HMI screens, each laid out by the panel part (ViewPrint.cpp).
    void PrintLcdScreens(CDC* pDC, int nLcdPage, int nLeftMargin, int nRightMargin, int nTopMargin,
                         int nBottomMargin, CRect rectDraw, float fScale) override;
    void ShowPrintMessage(const CString& strText) override { ShowViewMessage(strText); }
    void PrintPreviewEnded() override;
    // ---- hover boxes and view toggles (ViewHover.cpp): the sheet's green boxes under the mouse, Grid Dot
    // (32804) and the commands greyed while monitoring (HMI/Text 32782, Link Com Port 32796)
    void DrawHoverLabel(CDC* pDC, int nItem, int x, int y, int offX, int offY, float zoom) override;
    void DrawParamHoverBox(CDC* pDC, int nPin, int px, int py, int x, int y, int offX, int offY,
                           float zoom) override;
    afx_msg void OnGridDot();
    afx_msg void OnUpdateGridDot(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMonitorOff(CCmdUI* pCmdUI);
    // IPageFormatOwner
    CFbdProgram& PageFormatProgram() override { return m_program; }
    BOOL AskPageFormatQuestion(const CString& strText) override { return AskQuestion(strText); }
    void PageFormatChanged() override { SetDocModified(); }
    CPageFormatDlg m_pageSelDlg;
    // After a model change the tool windows open at their first positions again.
    void ForgetToolWindowPlaces() override {
        m_bSliderPanelPlaced = m_bAnalogInDlgPlaced = m_bIoStatusPanelPlaced = 0;
        m_bHsInputDlgPlaced = m_bToolWndPlaced = 0;
    }
    // The frame's bars take the commands' states again (as the idle time after an input gives them).
    void UndoHistoryReset() override;
    // The value window of a high-speed input block clicked in simulation (ViewPanels.cpp).
    void OpenValueSlider(int nBlock, CPoint ptView) override;
    void DestroyValueSlider() override;
    void ApplyHsValue(int nBlock, int nValue);

    // ---- dialogs held by value (no parent; their windows come with the commands that use them)
    CQuestionDlg m_questionDlg;
    CYesNoCancelDlg m_yesNoCancelDlg;
    CMessageDlg m_msgDlg;
    CStationScanDlg m_noticeDlg; // station search after a failed exchange

    // ---- owned objects; the tool window objects are built with the view, their windows by the panel
    // commands (the value slider, progress and temperature windows by the subsystems that own them: null
    // until then)
    CSimAnalogDlg* m_pSliderPanel = nullptr;
    CDialog* m_pValueDlg = nullptr;
    CSwitchPanelDlg* m_pToolWnd569 = nullptr; // switch panel
    CInputStatusDlg* m_pIoStatusPanel = nullptr;
    CHsiModeDlg* m_pHsInputDlg = nullptr;
    CAnalogInputPanelDlg* m_pAnalogInDlg = nullptr;
    CTransferProgressDlg* m_pProgressDlg = nullptr;
    CTempInputPanelDlg* m_pWnd34002 = nullptr; // temperature input panel
    CDC* m_pSheetDC = nullptr;
    CBitmap* m_pSheetBitmap = nullptr;
    CDC* m_pPanelDC = nullptr;
    CBitmap* m_pPanelBitmap = nullptr;
    CBitmap* m_pPanelBitmap2 = nullptr;
    CBitmap m_bitmaps[13]; // pieces of the relay picture (empty when the library lacks one)
    CToolTipCtrl m_toolTip;

    // ---- run-time state of the window with its start values
    int m_nBrandSetting = 0;
    int m_bSliderPanelShown = 1;
    int m_bAnalogInDlgShown = 1;
    int m_bHsInputDlgShown = 1;
    int m_bIoPanelShown = 1;
    int m_bTempPanelShown = 1;
    int m_hiddenByFocus[kFocusHiddenWindows] = {};
    int m_bScreenOutput = 1;
    int m_bGridDot = 1;
    int m_bLargeFonts = 0;

    // ---- panels, modes and status (ViewPanels.cpp): the tool windows of simulation and monitoring, pause
    // and stop of the simulation, the relay clock dialog, the palettes, Ctrl as the release of Z01-Z04, the
    // frame's bars and panes on activation, and the update handlers of the mode-bound commands.
    afx_msg void OnAnalogInputPanel2022();
    afx_msg void OnAnalogInputPanel();
    afx_msg void OnIoStatusPanel();
    afx_msg void OnHsInputPanel();
    afx_msg void OnToolWindow569();
    afx_msg void OnToggleWindow34002();
    afx_msg void OnSetAnalog();
    // The analog settings dialog owned by pOwner (none: the main window's last active popup).
    // bFromHmiEditor: the HMI editor's button, whose redraw of the panel's analog page puts the panel's saved
    // cursor glyph back first and saves the cell under the cursor anew after it.
    void SetAnalog(CWnd* pOwner, bool bFromHmiEditor = false);
    afx_msg void OnTreeDialog33055();
    afx_msg void OnToggleRefresh();
    afx_msg void OnStopSimulation33057();
    afx_msg void OnSetRtc();
    // ---- relay settings commands (SessionSettings.cpp)
    afx_msg void OnPassword();
    afx_msg void OnRelayLanguage();
    afx_msg void OnSetId();
    afx_msg void OnUpdatePassword(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRelayLanguage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSetId(CCmdUI* pCmdUI);
    // Gives the session's settings seat the view's hooks (document, model, panel).
    void HookRelaySettings();
    // Places a modeless window of the view at its centre (a third from the top) and shows it.
    void ShowCentred(CWnd* pWnd);
    // ---- end of relay settings commands
    // Find and the symbol table (ViewFind.cpp): the Find dialog on the view's blocks; the symbol table,
    // modeless, made anew by each command.
    afx_msg void OnFind();
    afx_msg void OnSymbolTable();
    fbd::CSymbolTableSeat m_symbolDlg;
    afx_msg void OnConstantsPalette();
    afx_msg void OnLogicPalette();
    afx_msg void OnFunctionBlockPalette();
    CMainFrame* TogglePalette(int CMainFrame::*pFlag, UINT nTool);
    // Lays the frame out with the palettes its flags name.
    void ShowPaletteFlags(CMainFrame* pFrame);
    afx_msg void OnUpdateAnalogInputPanel2022(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAnalogInputPanel(CCmdUI* pCmdUI);
    afx_msg void OnUpdateIoStatusPanel(CCmdUI* pCmdUI);
    afx_msg void OnUpdateHsInputPanel(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToolWindow569(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleWindow34002(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleRefresh(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStopSimulation33057(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSetRtc(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSimulator(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNoTransfer(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditingOnly(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSelectModel(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNotInKeypad(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDefault(CCmdUI* pCmdUI);
    // New, Close All, Set Analog, Open: neither monitoring nor simulating. Read, Write: a link is open and
    // no monitoring, reading or writing runs.
    afx_msg void OnUpdateFileCommands(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLinkCommands(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCcPalette(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLogicPalette(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFunctionPalette(CCmdUI* pCmdUI);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Shows or hides the three palettes together, with their flags (the palette switch and the tools).
    void ShowPalettes(BOOL bShow) override;
    // The editor's hooks of simulation and monitoring: the I/O status panel, the slider panel.
    void RefreshIoStatusPanel() override;
    bool SliderPanelOpen() const override;
    void SendSliderPanelCommand(UINT nId) override;
    // IToolWindowOwner
    IoStateTables& IoStates() override { return m_program.m_ioState; }
    CSwitchStateTable& LinkBits() override { return *m_pLinkValueWnd; }
    void OnAnalogChannelChanged(int nChannel, float fValue, int bOn) override;
    int ToolModelCode() override { return ModelCodeOfDoc(); }
    bool ToolMonitoring() override { return m_session.m_bMonitoring != 0; }
    void GetHsiModes(int& nMode1, int& nMode2) override;
    void SetHsiModes(int nMode1, int nMode2) override;
    // IInputPanelOwner: the I/O status, analog input and temperature panels (ViewPanels.cpp)
    CFbdProgram& PanelProgram() override { return m_program; }
    InputPanelValues& PanelValues() override { return m_inputPanelValues; }
    int PanelModelCode() override { return ModelCodeOfDoc(); }
    bool PanelMonitoring() override { return m_session.m_bMonitoring != 0; }
    void PanelForceElement(const CString& strName, int bOn) override { ForceElement(strName, bOn); }
    bool PanelDriveSliderChannel(int nChannel, int bOn) override;
    void PanelValuesChanged() override { InvalidateSheet(TRUE); }
    InputPanelValues m_inputPanelValues;
    // The temperature panel: made with its window (hidden) when the view is first shown, back to 0.0 degrees
    // when the simulation stops.
    void CreateTempPanel();
    void ResetTempPanel();

    int (&m_bZKey)[4] = m_program.m_ioState.Z; // the keypad keys Z01-Z04 held down
    CSwitchStateTable* m_pLinkValueWnd = nullptr;
    CRtcDlg* m_pRtcDlg = nullptr;
    BYTE m_bCtrlDown = 0;
    // Where each tool window was when last closed (screen), and whether it has been placed once.
    CRect m_rcSliderPanel, m_rcAnalogInDlg, m_rcIoStatusPanel, m_rcHsInputDlg, m_rcToolWnd;
    int m_bSliderPanelPlaced = 0, m_bAnalogInDlgPlaced = 0, m_bIoStatusPanelPlaced = 0,
        m_bHsInputDlgPlaced = 0, m_bToolWndPlaced = 0;
    int m_nSliderPanelCreations = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The left button went down in this view and has not come up since. A release (or a move with the button
    // held) without its press belongs to another window: the second click of a double click that closed a
    // dialog over the view comes up here, and must not select or drag on the sheet.
    bool m_bLeftPressHere = false;
    void NoteLeftPress();

    // A tool window's last rectangle, its placed flag and (for three of them) its shown flag.
    struct ToolPlace {
        CRect& rc;
        int* pPlaced;
        int* pShown;
    };
    void ToggleToolWindow(CDialog* pDlg, UINT nTemplate, ToolPlace& place, const std::function<void()>& fill,
                          const std::function<CPoint(CSize own)>& firstPos, bool bHideOnly, bool bShowNew);
    void FillSliderPanel();
    int ModelCodeOfDoc() const;
    CSize ViewWindowSize() const;
    CRect ViewClientRect() const;
    bool CtrlReleasesZKeys(UINT nChar) const;
    void UpdateFrameForActiveView(CView* pActivateView);
    // The dispatcher's steps after a block's dialog ended with OK (ViewBlockProps.cpp).
    void ApplyOperandName(CItemBase* pBlock, const CString& strOld, const CString& strNew, int nOldMode);
    void ApplyNumberedBlock(CItemBase* pBlock, int nOldNumber, const CString& strNumber, int nOldMode,
                            int nOldSecond);
};

// The view File New recorded (null when none); reset by the destruction of any view.
extern CLorvoPCView* g_pLastView;

// The main frame's active project view, or null.
CLorvoPCView* GetActiveFbdView();

} // namespace fbd
