// CZephLADDERView, the one view of a QuarnLAD project. It is composed, not inherited: it owns the program value
// and the parts that work on it, keeps the message map and the window entries, and forwards each to the part
// owning the work. Each part reaches the window only through its host interface, which the view implements:
//
//   m_program    CLadProgram       the ladder program as a value (grid, tables, screens, comments, settings)
//   m_editor     CLadderEditor     edits the program                          --> ILadderHost
//   m_simulator  CLadSimulator     runs the program, the program check
//   m_session    CLadRelaySession  Monitor, Write, Read; the monitor worker  --> ILadRelayHost
//   m_panel      CLadPanel         the relay's panel on the run screen        --> ILadPanelHost
//   m_printJob   CLadPrintJob      the printout: options, pages      --> ILadPrintHost
//
// The view keeps the window's own entries: drawing dispatch, scrolling by ladder rows, the wheel, the key
// filter (Ctrl+F4 does nothing), the switch to the run screen and the printing flag of the main frame. A
// command whose part is not built has no handler here, so the frame greys it.
#pragma once

#include "lad/view/ProgramSeat.h"
#include "lad/view/ViewParts.h"

#include "common/controls/ModelSelectDlg.h"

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
    virtual ~CLadDocModel() = default;
    // The name of model nIndex of the document's model table ("" when there is none).
    virtual CString ModelName(int nIndex) const { return CString(); }
};

class CZephLADDERView : public CScrollView,
                        public ILadderHost,
                        public ILadRelayHost,
                        public ILadPanelHost,
                        public ILadPrintHost,
                        public IModelSelectView {
    DECLARE_DYNCREATE(CZephLADDERView)
public:
    CZephLADDERView();
    ~CZephLADDERView() override;

    // ---- the program and the parts (see the top of this file), declared first
    CLadProgram m_program;
    CLadderEditor m_editor;
    CLadSimulator m_simulator;
    CLadRelaySession m_session;
    CLadPanel m_panel;
    CLadPrintJob m_printJob;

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

    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPanelView();
    afx_msg void OnUpdatePanelView(CCmdUI* pCmdUI);
    afx_msg void OnLadderView();
    afx_msg void OnUpdateLadderView(CCmdUI* pCmdUI);
    afx_msg LRESULT OnRowButton(WPARAM wParam, LPARAM lParam);

    // Commands of the other parts that the shell calls (ending a running mode).
    void OnMonitor() { m_session.OnMonitor(); }
    void OnSimulation() { m_simulator.OnSimulation(); }
    BOOL CheckProgram() { return m_simulator.CheckProgram(); }
    void LayoutPanel(int a, int b, int c) { m_panel.LayoutPanel(a, b, c); }
    void ScrollToLine(int nRow) { m_editor.ScrollToLine(nRow); }
    void SetDocModel(int nModelIndex, int nStationId) { m_editor.SetDocModel(nModelIndex, nStationId); }

    // The grid's left edge in client coordinates before the horizontal scroll.
    int GridLeft() const;
    // The three strips a vertical scroll invalidates (grid, line numbers, comment column).
    void StripsToInvalidate(CRect strips[3]) const;
    // Row messages sent to the view itself, in order (tests).
    std::vector<UINT> m_rowMessages;

    // ---- hosts
    void InvalidateLadderArea() override;
    void ScrollViewToRow(int nRow) override;
    void ShowModelName(int nModelIndex) override;
    void WriteDocModel(int nModelIndex, int nStationId) override;
    void SetStatusPane(int nPane, const CString& strText) override;
    void RepaintView() override;
    HWND PollWindow() override;
    BOOL IsMonitoring() const override { return m_session.m_bMonitor; }
    BOOL IsSimulating() const override { return m_simulator.m_bSimulation; }
    void ToggleMonitor() override { m_session.OnMonitor(); }
    void ToggleSimulation() override { m_simulator.OnSimulation(); }
    CWnd* GetTimerWindow() override { return this; }
    BOOL StandardPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }
    const int* PrintGlyphMap() const override { return m_panel.m_glyphMap; }
    HmiRunState PrintRunState() const override;
    void BuildHmiFieldGlyphs(int nLetter, int nNumber, int nFormat, int nCell, int nScreen,
                             HmiGlyphBuffer& glyphs) override;
    void ShowPrintMessage(UINT nTextId) override;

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
