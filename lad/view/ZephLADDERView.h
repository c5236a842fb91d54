// CZephLADDERView, the one view of a QuarnLAD project. It is composed, not inherited: it owns the program value
// and the parts that work on it, keeps the message map and the window entries, and forwards each to the part
// owning the work. Each part reaches the window only through its host interface, which the view implements:
//
//   m_program    CLadProgram       the ladder program as a value (grid, tables, screens, comments, settings)
//   m_editor     CLadderEditor     edits the program                          --> ILadderHost
//   m_simulator  CLadSimulator     runs the program, the program check        --> ILadSimHost
//   m_session    CLadRelaySession  Monitor, Write, Read; the monitor worker  --> ILadRelayHost
//   m_panel      CLadPanel         the relay's panel on the run screen        --> ILadPanelHost
//   m_printJob   CLadPrintJob      the printout: options, pages      --> ILadPrintHost
//
// The view keeps the window's own entries: drawing dispatch, scrolling by ladder rows, the wheel, the key
// filter (Ctrl+F4 does nothing), the switch to the run screen and the printing flag of the main frame. A
// command of the menu or the toolbars reaches the part that owns its work through one line of the message
// map; the frame greys a command without a handler.
#pragma once

#include "lad/view/ProgramSeat.h"
#include "lad/view/ViewParts.h"
#include "lad/link/transfer/ReadResult.h"
#include "lad/view/editor/PanelIo.h"
#include "lad/dialogs/blocktable/BlockTableHost.h"

#include "lad/view/ViewDialogs.h"

#include "common/dialogs/HsiModeDlg.h"
#include "common/dialogs/RtcDlg.h"
#include "common/dialogs/SwitchPanelDlg.h"

#include "common/controls/ModelSelectDlg.h"
#include "common/dialogs/TransferProgressDlg.h"

#include <array>
#include <functional>
#include <memory>

#include "platform/ui/Ui.h"

namespace lad {

// The view's own messages for the buttons beside the operand rows (the element value list handles them).
inline constexpr UINT WM_ROW_BUTTON_FIRST = 0x41E;
inline constexpr UINT WM_ROW_BUTTON_LAST = 0x424;
// The message a row button's command is first sent as (0 for any other command).
UINT RowButtonMessage(UINT nCommand);

// What the view reads of its document (CZephLADDERDoc derives from it).
struct CLadDocModel {
    int m_nModelIndexDoc = 0;
    int m_nStationId = 1;
    int m_nModelCode = 8;
    int m_bRtcCheckPending = 0;
    int m_bNeedsFileName = 0; // 1: the next Save asks for a file name (a program read from the relay)
    virtual ~CLadDocModel() = default;
    // File Save As (the Read's offer to save a modified project first); TRUE when the file was written.
    virtual BOOL SaveAs() { return FALSE; }
    // The name of model nIndex of the document's model table ("" when there is none).
    virtual CString ModelName(int nIndex) const { return CString(); }
    // The analog inputs of the document's model (its capacity record; 0 when none is known).
    virtual int ModelAnalogInputs() const { return 0; }
    // The model selection for Options > Change Model, preset with the document's model and the expansion
    // option; on OK the chosen index, name, expansion option and whether the model is a basic one. FALSE on
    // Cancel (and without a dialog).
    struct ModelChoice {
        int nIndex = 0;
        int nOption = 0;
        int bBasic = 0;
        int bCapacityOk = 1; // the program fits the older program image (the dialog's preset)
        CString strName;
    };
    virtual BOOL ChooseModel(ModelChoice& choice) { return FALSE; }
    // A copy of model nIndex's record of the model table becomes the current model record (an index outside
    // the table installs nothing).
    virtual void InstallModelRecord(int nIndex) {}
};

class CZephLADDERView : public CScrollView,
                        public ILadderHost,
                        public ILadRelayHost,
                        public ILadPanelHost,
                        public ILadSimHost,
                        public IInputStatusHost,
                        public ISimAnalogHost,
                        public IInputPanelHost,
                        public ISwitchPanelOwner,
                        public IHsiOwner,
                        public IElemListHost,
                        public IModelSelectView,
                        public IBlockTableHost,
                        public ILadPrintHost,
                        public transfer::IOnlineHost {
    DECLARE_DYNCREATE(CZephLADDERView)
public:
    CZephLADDERView();
    ~CZephLADDERView() override;

    // ---- the program and the parts (see the top of this file), declared first
    CLadProgram m_program;
    CLadderEditor m_editor;
    CLadSimulator m_simulator;
    CLadRelaySession m_session;
    // The run state the panel shows: the simulation and the monitor fill it. Before the panel, whose
    // construction reads it.
    LadRunState m_runState;
    CLadPanel m_panel;
    CLadPrintJob m_printJob;
    // The simulation's input tools: the windows exist while shown; their places are remembered.
    CInputStatusDlg m_inputStatusDlg{*this};
    ToolWindowPlace m_placeInputStatus;
    CSimAnalogDlg m_simAnalogDlg{*this};
    ToolWindowPlace m_placeSimAnalog;
    int m_nSimAnalogCreated = 0;
    // Per tool (temperature panel, analog tool, analog input panel, high-speed inputs, input status): shown
    // again at the next start. A new view's first simulation brings up every tool the model has, its first
    // monitor the analog input panel; File New returns every flag but the first to these values.
    static constexpr int kToolWndShownAtStart[5] = {1, 1, 1, 1, 1};
    int m_bToolWndShown[5] = {1, 1, 1, 1, 1};

    // Construction values the shell keeps outside the parts.
    int m_bBrandVariant = 0; // the brand word is Dravik's or Pellam's
    int m_bLargeFonts = 0;
    int m_bBlockDlgOpen = 0;
    int m_nResets = 0;

    CLadDocModel* DocModel() const;

    // File New: the program, the editor, the panel, the print options (the range over the new grid) and the
    // run-time state return to a new project's; what a project keeps across New (the panel option, the paper,
    // the relay's brand word, the timed stimuli, the basic flag) stays.
    void ResetView();
    // File New's geometry for a basic or a full model (200 or 300 grid lines), the free cells with it.
    void SetBasicModel(int bBasic);
    // Whether the program fits a basic model whole: 4-cell lines within the older program image's limits (no
    // line beyond the basic grid, no element a basic model lacks).
    bool FitsBasicModel() const;

    // ---- framework entries
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // Printing (ViewPrint.cpp): the framework's entries and the commands forward to the print job.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnUpdatePrint(CCmdUI* pCmdUI);
    // Project Information (32824): the eight project texts; a change marks the document.
    afx_msg void OnProjectInfo();
    // Greyed while simulating or monitoring, as printing is.
    afx_msg void OnUpdateProjectInfo(CCmdUI* pCmdUI) { OnUpdatePrint(pCmdUI); }

    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // The states the online and simulation commands follow (link, monitor, read, write, simulation), one bit
    // each: a timer tick that changes them updates the bars at once (no idle update follows a timer message).
    int CommandStates() const;
    void UpdateCommandBars();
    afx_msg void OnPanelView();
    // The run screen shown, without the program check of its command: the editing bars hidden, the panel
    // laid out and its blink (timer 10) at 400 ms. File Open and the recent files show it on the new project
    // when the old one showed it.
    void ShowRunScreen();
    afx_msg void OnUpdatePanelView(CCmdUI* pCmdUI);
    afx_msg void OnLadderView();
    afx_msg void OnUpdateLadderView(CCmdUI* pCmdUI);
    afx_msg LRESULT OnRowButton(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateSimulation(CCmdUI* pCmdUI);
    afx_msg void OnSimPause() { m_simulator.OnSimPause(); }
    afx_msg void OnUpdateSimPause(CCmdUI* pCmdUI);
    afx_msg void OnSimStop() { m_simulator.OnSimStop(); }
    afx_msg void OnUpdateSimStop(CCmdUI* pCmdUI);
    afx_msg void OnInputStatusTool();
    afx_msg void OnUpdateInputStatusTool(CCmdUI* pCmdUI);
    afx_msg void OnSimAnalogTool();
    afx_msg void OnUpdateSimAnalogTool(CCmdUI* pCmdUI);

    // ---- the ladder editor's window entries and commands (each a line or two calling m_editor)
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnTool(UINT nId);
    afx_msg void OnUpdateTool(CCmdUI* pCmdUI);
    afx_msg void OnDeleteLines();
    afx_msg void OnEditUndo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnEditRedo();
    void FollowStationAfterUndo();
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnMarkSelStart();
    afx_msg void OnMarkSelEnd();
    afx_msg void OnCopyLines();
    afx_msg void OnCutLines();
    afx_msg void OnUpdateLineRange(CCmdUI* pCmdUI);
    afx_msg void OnPasteLines();
    afx_msg void OnUpdatePasteLines(CCmdUI* pCmdUI);
    afx_msg void OnTrimLines();
    afx_msg void OnUpdateTrimLines(CCmdUI* pCmdUI);
    afx_msg void OnGridVariant1();
    afx_msg void OnGridVariant2();
    afx_msg void OnUpdateGridVariant1(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGridVariant2(CCmdUI* pCmdUI);
    afx_msg void OnViewOption(UINT nId);
    afx_msg void OnUpdateViewOption(CCmdUI* pCmdUI);
    afx_msg void OnPanelOption();
    afx_msg void OnUpdatePanelOption(CCmdUI* pCmdUI);
    afx_msg void OnPanelToggle();
    afx_msg void OnChangeModel();
    afx_msg void OnUpdateChangeModel(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePanelToggle(CCmdUI* pCmdUI);
    // A client point in the scrolled (logical) coordinates the editor works in.
    CPoint LogicalPoint(CPoint point) const;
    // Menu 216 at a screen point, its items set by the editor's state.
    void ShowLineMenu(CPoint ptScreen);
    // The live state the painters show while running (the simulation and the monitor write it).
    LadLiveState m_live;
    // The buttons beside the operand rows (hidden until the edit screen places them): the element list
    // button (32883) and the "..." buttons of the M, N, T, C, R, G and H lists (32873-32879).
    CButton m_btnElemList, m_btnListM, m_btnList32874, m_btnListT, m_btnListC, m_btnListR, m_btnListG, m_btnListH;
    CFont m_fontElemList;
    void CreateRowButtons();
    void PlaceRowButtons(const LadRowButtonPlace& place) override;
    void HideRowButtons();
    // The last cursor resource the editor asked for (0 the arrow).
    UINT m_nEditorCursor = 0;

    // ---- the other input tools and the timed stimuli (ViewToolWindows.cpp): each tool's command shows a
    // hidden window, puts a shown one away (its place remembered) and makes a missing one at its place.
    CSwitchPanelDlg m_switchPanelDlg;
    ToolWindowPlace m_placeSwitchPanel;
    CAnalogInputPanelDlg m_analogInDlg{*this};
    ToolWindowPlace m_placeAnalogInput;
    CHsiModeDlg m_hsInputDlg{EditorBuild::Lad};
    ToolWindowPlace m_placeHsInput;
    CTempInputPanelDlg m_tempInDlg{*this};
    ToolWindowPlace m_placeTempInput;
    int m_bAnalogInScaled = 0;
    afx_msg void OnSwitchPanel();
    afx_msg void OnUpdateSwitchPanel(CCmdUI* pCmdUI);
    afx_msg void OnAnalogInputPanel();
    afx_msg void OnUpdateAnalogInputPanel(CCmdUI* pCmdUI);
    afx_msg void OnHsInputPanel();
    afx_msg void OnUpdateHsInputPanel(CCmdUI* pCmdUI);
    afx_msg void OnTempInputPanel();
    afx_msg void OnUpdateTempInputPanel(CCmdUI* pCmdUI);
    // Simulation Rules (32859): the timed stimuli dialog on a copy of the project's rules, written back on
    // OK (the project is then modified); greyed while monitoring.
    afx_msg void OnSimStimuli();
    afx_msg void OnUpdateNotMonitor(CCmdUI* pCmdUI);
    // The element value list (32774 on kind I; the row buttons' messages on M N T C R G H): a shown list is
    // hidden, else it is made if need be and shown on the kind.
    CElemListDlg m_elemListDlg{*this};
    afx_msg void OnElemListDlg() { ShowElemList(1); }
    void ShowElemList(int nKind);
    const CLadProgram& ElemProgram() override { return m_program; }
    CElemNote& ElemNotes() override { return m_program.m_notes; }
    void ElemNotesChanged() override { SetModified(); }
    const CLadRunState& ElemRunState() override { return m_simulator.m_state; }
    int ElemModelCode() override { return SimModelCode(); }
    bool ElemRunning() override { return m_simulator.m_bSimulation || m_session.m_bMonitor; }
    void GetCellTexts(bool& bOperands, bool& bComments) override;
    void SetCellTexts(bool bOperands, bool bComments) override;
    // The hosts of the input panels, the switch panel and the high-speed input window.
    CLadRunState& PanelRunState() override { return m_simulator.m_state; }
    int& AnalogInScaledMode() override { return m_bAnalogInScaled; }
    bool PanelMonitoring() override { return m_session.m_bMonitor != 0; }
    bool PanelSignedValues() override { return m_program.SignedValues(); }
    void TemperatureChanged() override;
    CSwitchStateTable& LinkBits() override { return m_simulator.m_state.m_linkBits; }
    bool ToolMonitoring() override { return m_session.m_bMonitor != 0; }
    void GetHsiModes(int& nMode1, int& nMode2) override;
    void SetHsiModes(int nMode1, int nMode2) override;
    // The high-speed input window's fields from the view's two counting steps.
    void ShowHsiModes();
    // While monitoring on the run screen, each link poll shows the relay's analog and temperature values.
    void ShowPolledPanelValues();
    // The stop's and the start's share of these tools: which were shown is noted (temperature panel, analog
    // input panel, high-speed inputs), each window put away at its place; the start brings them back.
    void PutAwayOtherTools();
    void BringBackOtherTools();

    // ---- the view's dialogs (ViewDialogs.cpp)
    // Command 32773: the HMI screen editor on screen H01.
    afx_msg void OnEditHmi();
    // The HMI screen editor on screen nScreen (0-30; the HMI page of the block-table dialog presets its
    // element's). OK writes the screens, marks the document and takes an undo step.
    // The HMI screen editor on a screen; pModeOne: the display-mode-1 screens shown instead of the program's;
    // pOwner: the dialog that opens it (none: the view's).
    INT_PTR RunHmiEditor(int nScreen, const std::array<bool, 31>* pModeOne = nullptr, CWnd* pOwner = nullptr);
    // Edit Find (57636): the modeless Find window, made on first use and then shown again; greyed on the run
    // screen, while monitoring and while simulating.
    afx_msg void OnEditFind();
    afx_msg void OnUpdateEditFind(CCmdUI* pCmdUI);
    CViewFindHost m_findHost{*this};
    CViewChooserHost m_chooserHost{*this};
    std::unique_ptr<CFindOperandDlg> m_pFindDlg;
    // Edit Replace (57641): the modeless Replace window, made on first use; greyed as Find is.
    afx_msg void OnEditReplace();
    std::unique_ptr<CReplaceDlg> m_pReplaceDlg;
    // File New, Open and the recent files first hide the Find and Replace windows: they searched the
    // project that goes.
    void HideFindWindows();
    // Edit > Analog Outputs (32872): the four channels; OK writes them and marks the document; greyed while
    // monitoring.
    afx_msg void OnEditAnalogOutputs();
    afx_msg void OnUpdateEditAnalogOutputs(CCmdUI* pCmdUI);
    // Analog gains (32815), the relay's password (32816), system settings (32818), the data register table
    // (32870).
    afx_msg void OnAnalogGains();
    afx_msg void OnRelayPassword();
    afx_msg void OnUpdateRelayPassword(CCmdUI* pCmdUI);
    afx_msg void OnSystemSettings();
    // The analog gain dialog owned by pOwner (the HMI editor that opens it; none: the view's).
    void RunAnalogGains(CWnd* pOwner = nullptr);
    afx_msg void OnEditDataRegisters();
    CViewSettingsHost m_settingsHost{*this};
    // The relay's clock (32814, Ctrl+T; always enabled: the modeless clock window made anew and centred),
    // display language (32817), state query (32885) and the panel's option bit mask (32884).
    afx_msg void OnClockDialog();
    afx_msg void OnLanguage();
    afx_msg void OnUpdateLanguage(CCmdUI* pCmdUI);
    afx_msg void OnRelayQuery();
    afx_msg void OnUpdateRelayQuery(CCmdUI* pCmdUI);
    afx_msg void OnBitMaskDlg();
    std::unique_ptr<CRtcDlg> m_pRtcDlg;
    // Shows a modeless window at the screen point worked from the view's size (half its width less half the
    // window's, half its height less a third of the window's).
    void PlaceOnView(CWnd& wnd);
    std::unique_ptr<CPasswordDlg> m_pwChangeDlg;
    std::unique_ptr<CPasswordEntryDlg> m_pwEntryDlg;
    // Compare's result: the modeless list of the differences, made by the first Compare and refilled by each
    // (its rows move the cursor through m_findHost); File New makes it anew.
    void ShowCompareResult(std::vector<CompareDiff> diffs);
    std::unique_ptr<CCompareResultDlg> m_pCompareDlg;

    // Commands of the other parts that the shell calls (ending a running mode).
    // Monitor (32775, Ctrl+M): on, the relay prepared and run (or its program read first); off, the worker
    // joined and the relay stopped (ViewOnline.cpp).
    afx_msg void OnMonitor();
    void OnSimulation() { m_simulator.OnSimulation(); }
    BOOL CheckProgram() { return m_simulator.CheckProgram(); }
    void LayoutPanel(int a, int b, int c) { m_panel.LayoutPanel(a, b, c); }
    void ScrollToLine(int nRow) { m_editor.ScrollToLine(nRow); }
    void SetDocModel(int nModelIndex, int nStationId) { m_editor.SetDocModel(nModelIndex, nStationId); }
    // The relay's model code to the model index of this brand (the editor's m_nModelIndex): kModelFits when
    // the relay can run the document's program, kModelMismatch when not, kModelUnknownCode ("OSTRASP"
    // outside its two codes: nothing changes then). Unless bCheckOnly the document takes the model.
    int IdentifyModel(int nRelayCode, BOOL bCheckOnly);
    // The link timer's status poll while linked and not transferring: the clock, the mode (firmware, model),
    // the version above 3.0; a failed mode read closes the link and ends the poll. False when the mode or the
    // version read failed: the tick ends there.
    bool LinkPollTick();
    // While monitoring (and not reading), after the link poll's tick took the worker's states: the panel's HMI
    // pages follow the relay's HMI blocks.
    void FollowMonitorHmiPages();

    // The grid's left edge in client coordinates before the horizontal scroll.
    int GridLeft() const;
    // The three strips a vertical scroll invalidates (grid, line numbers, comment column).
    void StripsToInvalidate(CRect strips[3]) const;

    // ---- hosts
    void InvalidateLadderArea() override;
    void InvalidateEditArea() override;
    void RelayoutKeepScroll() override;
    void SetModified() override;
    int DocModelCode() const override;
    int DocStationId() const override;
    void SetEditorCursor(UINT nCursorId) override;
    int VisibleRows() const override;
    BOOL AskDeleteRow(int nRow) override;
    void ShowEditorMessage(const CString& strText) override;
    void ScrollViewToRow(int nRow) override;
    void KeepRowInView(int nRow) override;
    // Scrolls by whole rows so that nRow lies between the top row and nLastRow.
    void ScrollRowIntoView(int nRow, int nLastRow);
    void ShowModelName(int nModelIndex) override;
    void WriteDocModel(int nModelIndex, int nStationId) override;
    void SetStatusPane(int nPane, const CString& strText) override;
    void RepaintView() override;
    HWND PollWindow() override;
    BOOL IsMonitoring() const override { return m_session.m_bMonitor; }
    BOOL IsSimulating() const override { return m_simulator.m_bSimulation; }
    void ToggleMonitor() override { OnMonitor(); }
    void ToggleSimulation() override { m_simulator.OnSimulation(); }
    CWnd* GetTimerWindow() override { return this; }
    void ArmSimTimer(UINT nId, UINT nMs) override;
    void KillSimTimer(UINT nId) override;
    void ShowSimMessage(const CString& strText) override;
    int SimModelCode() override;
    int SimStationId() override;
    void SimulationSwitched(bool bOn) override;
    void FocusMainFrame() override;
    bool RelayClock(LadClockReading& clock) override;
    void PutAwayToolWindows() override;
    void BringBackToolWindows() override;
    void RefreshScanToolWindows(bool bLink) override;
    // Copies the last scan's cell states into the live state the editor paints.
    void TakeScanStates();
    // What the view shows of a running program: the run state the painters and the panel read and the live
    // state copied from it. A scan, a tick or a monitor read that leaves both as they were has nothing to
    // repaint.
    struct ShownState {
        std::unique_ptr<CLadRunState> pState;
        LadLiveState live;
        std::array<int, kStoredDrValues> stored{}; // the project's registers 201-240
    };
    ShownState TakeShownState() const;
    // Invalidates what changed on the screen since `before`: on the run screen the whole view when any state
    // changed (its pages, terminals and lamps read them all); on the edit screen each row band, operand row
    // and block panel that shows a difference, and the clock switches' panels when the clock they show moved
    // on since the last look.
    void InvalidateShownChanges(const ShownState& before);
    // What the clock switches' panels showed at the last look.
    CString m_strShownClock;
    // The client rectangle in logical coordinates (its top-left the scroll position).
    CRect VisibleLogicalRect() const;
    void InvalidateLadderRow(int nRow) override;
    CLadRunState& InputRunState() override { return m_simulator.m_state; }
    int InputModelCode() override { return SimModelCode(); }
    bool InputSimulating() override { return m_simulator.m_bSimulation != 0; }
    bool InputMonitoring() override { return m_session.m_bMonitor != 0; }
    void ForceInput(const CString& strName, int nValue) override;
    void InputClicked(int nAnalogChannel) override;
    CLadRunState& AnalogRunState() override { return m_simulator.m_state; }
    int AnalogModelCode() override { return SimModelCode(); }
    void AnalogChanged() override;
    const CRect* AnalogPlace() override { return m_placeSimAnalog.bPlaced ? &m_placeSimAnalog.rc : nullptr; }
    void StimulusDroveAnalog(int n, int nState) override;
    bool ProgramRunning() const override { return m_simulator.m_bSimulation || m_session.m_bMonitor; }
    // The block-table dialog's live values (the run records the simulation and the monitor write) and the relay
    // clock while the link polls.
    int LiveValue(int nKind, int nIndex) const override;
    int LiveOperand(int nKind, int nIndex, int nOperand) const override;
    bool LinkPolled() const override { return m_session.m_bCommPoll != 0; }
    int StationId() const override { return DocModel() ? DocModel()->m_nStationId : 1; }
    BlockClock LinkClock() const override;
    bool EditHmiScreens(CWnd* pOwner, int nScreen, const std::array<bool, 31>& modeOne) override;

    // The ladder editor's element dialog (a double click on a coil cell, a click or key with a coil tool):
    // the block-table dialog preset from the coil cell of the request's line (and the placing tool), with
    // m_bBlockDlgOpen set while it runs (the view's timer work waits); the answer goes back in the request,
    // which the editor writes into the cell and records as one undo step. A comment stored while the program
    // runs marks the document.
    BOOL EditBlockTable(BlockTablePreset& preset) override;
    // The ladder editor's contact dialog (the operand chooser) and comment row dialog.
    BOOL ChooseOperand(char cell[4], CString& strNote, int& nZOption) override;
    BOOL EditCommentRow(CString texts[kCommentsPerRow]) override;
    BOOL EditCommentLine(CLadProgram& program, int nRow, bool& bChanged) override;
    // The panel's host.
    void SetPanelTimer(UINT nId, UINT nMilliseconds) override;
    void KillPanelTimer(UINT nId) override;
    void SetPanelCursor(UINT nCursorId) override;
    void MovePanelPointer(CPoint ptView) override;
    CPoint PanelScrollPosition() override { return GetScrollPosition(); }
    BOOL IsNarrowScreen() override { return m_panel.m_sizePanel == CSize(795, 445); }
    void SetRunScreenScrollSizes() override { SetScrollSizes(MM_TEXT, m_editor.m_rcLadder.Size()); }
    int PanelModelCode() override;
    int PanelStationId() override;
    int PanelBrandVariant() override { return m_bBrandVariant; }
    CString PanelModelName() override;
    void SetModifiedFlag() override;
    void ShowPanelMessage(UINT nStringId) override;
    BOOL FontFileOpen() override;
    LadRunState& RunState() override;
    void TakeUndoSnapshot() override { m_editor.TakeUndoSnapshot(); }
    LadRowState* PanelRowStates() override { return &m_editor.m_rows; }
    // The HMI pages' forcing and parameter writes: the scan's element states, the relay's "CW" and "PW".
    void SetSimElement(char kind, int n, int nState) override;
    void ForcePanelElement(const CString& strName, int nState) override { ForceInput(strName, nState); }
    void StoredRegistersEdited(const int (&before)[kStoredDrValues]) override;
    // The run screen's settings strip: the expansion modules of the system settings and the lamps of the
    // scan's (or the monitor's) inputs and outputs at the panel layout's lamp points.
    void DrawPanelIo(CDC* pBackDC, int x, int y) override;
    CPanelIoPainter m_panelIo;
    // The inputs and expansion inputs as the panel last read them: a terminal it flipped since goes to the scan.
    int m_panelSeenI[12] = {}, m_panelSeenX[12] = {};
    int m_panelSeenZ[4] = {}; // the panel's keypad inputs Z01-Z04 as last put into the scan
    float m_panelSeenAnalog[4] = {}; // the panel's analog inputs A01-A04 as last exchanged with the scan
    // The panel's menu: run and stop, its own exchanges, the station number, Write and Read, the cleared
    // program, the cells it edited.
    void PanelRun() override { OnRun(); }
    void PanelStop() override { OnStop(); }
    ILinkOwner* PanelLinkOwner() override { return &m_session; }
    void SetPanelStationId(int nStation) override;
    void PanelWriteToRelay() override { OnWriteToRelay(); }
    void PanelReadFromRelay() override { OnReadFromRelay(); }
    void PanelProgramCleared() override;
    void PanelProgress(int j, int nCount) override;
    // The analog inputs of the document's model record (2 keeps the analog page on its first pair).
    int PanelAnalogInputs() override;
    void ProgramCellsChanged() override;
    void RelayStationAdopted() override;
    BOOL StandardPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }
    const int* PrintGlyphMap() const override { return m_panel.m_glyphMap; }
    HmiRunState PrintRunState() const override;
    void BuildHmiFieldGlyphs(int nLetter, int nNumber, int nFormat, int nCell, int nScreen,
                             HmiGlyphBuffer& glyphs) override;
    void ShowPrintMessage(UINT nTextId) override;
    int RunPrintOptionsDialog(CLadPrintJob& job, int nRange[2], int& nPaperIndex) override;

    // ---- the online commands (ViewOnline.cpp)
    // Link (32801, Ctrl+L): the link settings dialog, then the link test; with a re-test pending, the re-test.
    afx_msg void OnCommSettings();
    afx_msg void OnUpdateCommSettings(CCmdUI* pCmdUI);
    // Read (32785) and Write (32787): the preparation, then the pass on the Read's or the Write's timer.
    afx_msg void OnReadFromRelay();
    afx_msg void OnWriteToRelay();
    afx_msg void OnUpdateTransfer(CCmdUI* pCmdUI);
    // Compare (32871): the opening exchanges, the relay's program read into a compare copy, the differences
    // in the result window.
    afx_msg void OnCompareWithRelay();
    afx_msg void OnUpdateMonitor(CCmdUI* pCmdUI);
    // Run, Stop and End online (Ctrl+Q): the simulation offline, the monitor online.
    afx_msg void OnRun();
    afx_msg void OnUpdateRun(CCmdUI* pCmdUI);
    afx_msg void OnStop();
    afx_msg void OnUpdateStop(CCmdUI* pCmdUI);
    afx_msg void OnEndOnline();
    // The relay runs after a Read that Monitor asked for.
    int m_bRunPending = 0;
    afx_msg void OnUpdateRelayCompare(CCmdUI* pCmdUI);
    void ReadPass();
    // A Read that went through: the project takes the relay's program (the comments stay unless stale).
    void TakeRelayProgram(const CLadProgram& read, const transfer::ReadCoverage& coverage,
                          const transfer::ReadExtras& extras);
    void WritePass();
    // A Write pass that broke off: the notice that the relay holds an incomplete program.
    void WriteBrokeOff();
    // "Communication Error!!!" after a pass that broke off when its exchange told no failure since
    // nToldBefore.
    void TellSilentFailure(int nToldBefore);
    // The Read went through: the project takes what the Read command learnt of the relay (its model, its
    // display settings, a password typed at its prompt) and the next save asks for a file name.
    void TakeReadRelay();
    // The offer to save a modified project before a Read; false calls the Read off (Yes, nothing written).
    bool SavedBeforeRead(bool bModified);
    // The image's target as the link found the relay: its firmware (as a number, two decimals) and its model
    // code, the project's while the relay has not told it.
    image::ImageTarget RelayImageTarget() const;
    void LinkRetest();
    // The linked relay's firmware, brand and station into the session and the status bar.
    void TakeLinkedRelay();
    // The link test's (and the re-test's) end on a linked relay: Monitor when the relay runs, else the status
    // poll.
    void EndLinkTest(transfer::OnlineEnd end);
    // The link poll runs again and the writing flag is clear (every end of a Read or a Write that did not arm
    // its pass), while the link is open.
    void RestoreLinkPoll();
    void ShowTransferProgress(const CString& strCaption, int nPos, int nRange);
    CTransferProgressDlg* RelayProgressWindow();
    bool PlaceRelayProgress();
    void BringUpRelayProgress();
    std::unique_ptr<CTransferProgressDlg> m_pProgressDlg;
    // transfer::IOnlineHost
    void ShowMessageId(UINT nStringId) override;
    void ShowSystemMessage(const CString& strText) override;
    void ShowViewMessage(const CString& strText, BOOL bInformationIcon) override;
    BOOL AskQuestion(UINT nStringId) override;
    BOOL PromptPassword(BOOL& bAccepted, int& nTyped) override;
    bool CheckProgramForWrite() override;
    bool LinkUp() override;
    int IdentifyRelayModel(int nModelCode, BOOL bInstall) override;
    void ProjectChanged() override;
    void StopRelay() override;
    void SetLinkPoll(BOOL bOn) override;
    void WriteConfirmed() override;
    void KeepSearchRange(int nFrom, int nTo) override;
    // ILadRelayHost (the online commands' part)
    void ShowRelayMessage(const CString& strText) override;
    BOOL AskRelayQuestion(const CString& strText) override;
    BOOL SearchRelayStation(int nFrom, int nTo, BOOL bQuiet, int& nFound) override;
    void SetRelayTimer(UINT nId, UINT nMilliseconds) override;
    void KillRelayTimer(UINT nId) override;
    int RelayDocStationId() override;
    void SetRelayDocStationId(int nStation) override;
    void HideRelayProgress() override;
    void RelayLinkGivenUp() override;
    // The monitor's side of the view: the poll's plan and the state it brings back, the panel and the tool
    // windows at its start and end, and the timers it owns (13 the run frame after a Read, 15 its start, 100
    // and 101 the older relays' block values).
    const CLadProgram* MonitorProgram() override { return &m_program; }
    const CLadRunState* MonitorRunState() override { return &m_simulator.m_state; }
    void PlanMonitorPoll(transfer::MonitorPollPlan& plan) override;
    void TakeMonitorPoll(const CLadRunState& polled, const std::vector<transfer::ForcedInput>& forced) override;
    void MonitorStarted();
    void MonitorEnded(bool bEndOnline);
    // A link lost while monitoring is told once, when the monitor has ended.
    void TellLinkLost();
    void RestartPanelMenu();
    void OnMonitorTimer(UINT nId);
    // Monitor on; bModifiedBefore: the project was modified before the command (the save question before a
    // read first is about those changes only).
    void MonitorOn(bool bModifiedBefore);
    static bool IsMonitorTimer(UINT nId) { return nId == 13 || nId == 15 || nId == 100 || nId == 101; }
    // Firmware 2.5 and lower: one block-value reader on the window thread (timers 100 and 101), which shows
    // what it changed.
    void ReadOlderBlockValues(bool bParams);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void InitRunState();
};

// The link poll's timer (the monitor worker is started on its ticks) and the run screen's blink timer.
inline constexpr UINT kTimerLinkPoll = 6;
inline constexpr UINT kTimerPanelBlink = 10;
inline constexpr UINT kTimerMonitorStart = 15;

// The active view of the active project window, or null.
CZephLADDERView* GetActiveLadView();

} // namespace lad
