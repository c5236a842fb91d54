// Construction, reset, destruction and the window entries of the LAD view, and the hosts it implements for
// its parts.
#include "lad/view/ZephLADDERView.h"

#include "lad/view/FrameHost.h"
#include "lad/view/LadGlobals.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"
#include "lad/dialogs/blocktable/LiveValues.h"
#include "lad/link/transfer/OnlineCommands.h"
#include "lad/program/LadBrand.h"
#include "lad/program/OldImageLimits.h"

#include "common/app/CommandBars.h"
#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/link/SerialLink.h"
#include "lad/view/sim/LinkPoll.h"
#include "lad/view/sim/ModelIdent.h"
#include "lad/view/sim/SimTools.h"

#include "lad/LadCommandIds.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace lad {

CString g_strExeDir;
CString g_strBrand;
CFile* g_pFontFile = nullptr;
CZephLADDERView* g_pCurrentView = nullptr;

// The shared dialog is taken while it is not up. A text that comes while it waits for its OK (a timer's
// exchange failing under it, a monitor ending under a failed Read's message) gets a dialog of its own: a
// second DoModal on the shared object would take its window from under the first, which then stayed on the
// screen undrawn and was never destroyed.
void ShowProgramMessage(const CString& strText) {
    static CMessageDlg s_dlg(158, "System");
    if (!s_dlg.IsInModalLoop()) {
        s_dlg.m_strText = strText;
        s_dlg.DoModal();
        return;
    }
    CMessageDlg own(158, "System");
    own.m_strText = strText;
    own.DoModal();
}

BOOL AskProgramQuestion(const CString& strText) {
    static CQuestionDlg s_dlg(nullptr, EditorBuild::Lad);
    CQuestionDlg own(nullptr, EditorBuild::Lad);
    CQuestionDlg& dlg = s_dlg.IsInModalLoop() ? own : s_dlg;
    dlg.m_strText = strText;
    return dlg.DoModal() == IDOK;
}

void LoadHzGlyphs() {
    CString strBrand;
    strBrand.LoadString(IDS_LAD_BRAND_WORD);
    LoadBuiltinGlyphs(g_pFontFile, strBrand);
}

void LoadLadFileHeader(char* header) {
    CString strHeader;
    if (!strHeader.LoadString(IDS_LAD_FILE_HEADER) || strHeader.IsEmpty())
        return;
    std::memset(header, ' ', kHeaderBytes);
    std::memcpy(header, strHeader.GetString(), (size_t)std::min(strHeader.GetLength(), kHeaderBytes));
}

UINT RowButtonMessage(UINT nCommand) {
    switch (nCommand) {
        case ID_ROW_M:
            return 0x41E;
        case ID_ROW_D:
        case ID_ROW_ELEMENTS:
            return 0x41F;
        case ID_ROW_T:
            return 0x420;
        case ID_ROW_C:
            return 0x421;
        case ID_ROW_R:
            return 0x422;
        case ID_ROW_G:
            return 0x423;
        case ID_ROW_H:
            return 0x424;
        default:
            return 0;
    }
}

IMPLEMENT_DYNCREATE(CZephLADDERView, CScrollView)

BEGIN_MESSAGE_MAP(CZephLADDERView, CScrollView)
ON_COMMAND(ID_VIEW_RUN_SCREEN, OnPanelView)
ON_UPDATE_COMMAND_UI(ID_VIEW_RUN_SCREEN, OnUpdatePanelView)
ON_COMMAND(ID_VIEW_LADDER, OnLadderView)
ON_COMMAND(ID_ONLINE_LINK, OnCommSettings)
ON_UPDATE_COMMAND_UI(ID_ONLINE_LINK, OnUpdateCommSettings)
ON_COMMAND(ID_ONLINE_READ, OnReadFromRelay)
ON_UPDATE_COMMAND_UI(ID_ONLINE_READ, OnUpdateTransfer)
ON_COMMAND(ID_ONLINE_WRITE, OnWriteToRelay)
ON_UPDATE_COMMAND_UI(ID_ONLINE_WRITE, OnUpdateTransfer)
ON_COMMAND(ID_ONLINE_COMPARE, OnCompareWithRelay)
ON_UPDATE_COMMAND_UI(ID_ONLINE_COMPARE, OnUpdateRelayCompare)
ON_COMMAND(ID_ONLINE_MONITOR, OnMonitor)
ON_UPDATE_COMMAND_UI(ID_ONLINE_MONITOR, OnUpdateMonitor)
ON_COMMAND(ID_ONLINE_RUN, OnRun)
ON_UPDATE_COMMAND_UI(ID_ONLINE_RUN, OnUpdateRun)
ON_COMMAND(ID_ONLINE_STOP, OnStop)
ON_UPDATE_COMMAND_UI(ID_ONLINE_STOP, OnUpdateStop)
ON_COMMAND(ID_ONLINE_QUIT, OnEndOnline)
ON_UPDATE_COMMAND_UI(ID_VIEW_LADDER, OnUpdateLadderView)
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_TIMER()
ON_MESSAGE(0x41E, OnRowButton)
ON_MESSAGE(0x41F, OnRowButton)
ON_MESSAGE(0x420, OnRowButton)
ON_MESSAGE(0x421, OnRowButton)
ON_MESSAGE(0x422, OnRowButton)
ON_MESSAGE(0x423, OnRowButton)
ON_MESSAGE(0x424, OnRowButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SETCURSOR()
ON_COMMAND_RANGE(ID_TOOL_Q, ID_TOOL_Q, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_Q, ID_TOOL_Q, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_Y, ID_TOOL_Y, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_Y, ID_TOOL_Y, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_M, ID_TOOL_M, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_M, ID_TOOL_M, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_T, ID_TOOL_T, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_T, ID_TOOL_T, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_C, ID_TOOL_C, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_C, ID_TOOL_C, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_R, ID_TOOL_R, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_R, ID_TOOL_R, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_G, ID_TOOL_G, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_G, ID_TOOL_G, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_I, ID_TOOL_I, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_I, ID_TOOL_I, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_D, ID_TOOL_D, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_D, ID_TOOL_D, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_X, ID_TOOL_X, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_X, ID_TOOL_X, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_H, ID_TOOL_H, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_H, ID_TOOL_H, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_Z, ID_TOOL_Z, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_Z, ID_TOOL_Z, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_P, ID_TOOL_P, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_P, ID_TOOL_P, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_L, ID_TOOL_L, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_L, ID_TOOL_L, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_SHIFT, ID_TOOL_SHIFT, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_SHIFT, ID_TOOL_SHIFT, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_AS, ID_TOOL_AS, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_AS, ID_TOOL_AS, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_MD, ID_TOOL_MD, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_MD, ID_TOOL_MD, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_PI, ID_TOOL_PI, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_PI, ID_TOOL_PI, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_MX, ID_TOOL_MX, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_MX, ID_TOOL_MX, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_AR, ID_TOOL_AR, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_AR, ID_TOOL_AR, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_N, ID_TOOL_N, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_N, ID_TOOL_N, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_DR, ID_TOOL_DR, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_DR, ID_TOOL_DR, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_MU, ID_TOOL_MU, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_MU, ID_TOOL_MU, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_HLINE, ID_TOOL_HLINE, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_HLINE, ID_TOOL_HLINE, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_VLINK, ID_TOOL_VLINK, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_VLINK, ID_TOOL_VLINK, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_INSERT_LINE, ID_TOOL_INSERT_LINE, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_INSERT_LINE, ID_TOOL_INSERT_LINE, OnUpdateTool)
ON_COMMAND_RANGE(ID_TOOL_INSERT_COMMENT, ID_TOOL_INSERT_COMMENT, OnTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_INSERT_COMMENT, ID_TOOL_INSERT_COMMENT, OnUpdateTool)
ON_COMMAND(ID_TOOL_DELETE, OnDeleteLines)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_DELETE, ID_TOOL_DELETE, OnUpdateTool)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
ON_COMMAND(ID_LINES_MARK_START, OnMarkSelStart)
ON_COMMAND(ID_LINES_MARK_END, OnMarkSelEnd)
// The menu bar's range marks have no update handler: always offered (the line menu greys them while running).
ON_COMMAND(ID_LINES_COPY, OnCopyLines)
ON_COMMAND(ID_LINES_CUT, OnCutLines)
ON_UPDATE_COMMAND_UI(ID_LINES_COPY, OnUpdateLineRange)
ON_UPDATE_COMMAND_UI(ID_LINES_CUT, OnUpdateLineRange)
ON_COMMAND(ID_LINES_PASTE, OnPasteLines)
ON_UPDATE_COMMAND_UI(ID_LINES_PASTE, OnUpdatePasteLines)
ON_COMMAND(ID_OPTIONS_TRIM_LINES, OnTrimLines)
ON_UPDATE_COMMAND_UI(ID_OPTIONS_TRIM_LINES, OnUpdateTrimLines)
ON_COMMAND(ID_OPTIONS_4_CELL_LINES, OnGridVariant1)
ON_UPDATE_COMMAND_UI(ID_OPTIONS_4_CELL_LINES, OnUpdateGridVariant1)
ON_COMMAND(ID_OPTIONS_6_CELL_LINES, OnGridVariant2)
ON_UPDATE_COMMAND_UI(ID_OPTIONS_6_CELL_LINES, OnUpdateGridVariant2)
ON_COMMAND_RANGE(ID_VIEW_OPERAND_ROWS, ID_VIEW_FREE_CELLS, OnViewOption)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_OPERAND_ROWS, ID_VIEW_FREE_CELLS, OnUpdateViewOption)
ON_COMMAND(ID_VIEW_HEX_DISPLAY, OnPanelOption)
ON_UPDATE_COMMAND_UI(ID_VIEW_HEX_DISPLAY, OnUpdatePanelOption)
ON_COMMAND(ID_OPTIONS_CHANGE_MODEL, OnChangeModel)
ON_UPDATE_COMMAND_UI(ID_OPTIONS_CHANGE_MODEL, OnUpdateChangeModel)
ON_COMMAND(ID_VIEW_EDIT_TOOLBARS, OnPanelToggle)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_TOOLBARS, OnUpdatePanelToggle)
ON_COMMAND(ID_SIM_SIMULATION, OnSimulation)
ON_UPDATE_COMMAND_UI(ID_SIM_SIMULATION, OnUpdateSimulation)
ON_COMMAND(ID_SIM_PAUSE, OnSimPause)
ON_UPDATE_COMMAND_UI(ID_SIM_PAUSE, OnUpdateSimPause)
ON_COMMAND(ID_SIM_STOP, OnSimStop)
ON_UPDATE_COMMAND_UI(ID_SIM_STOP, OnUpdateSimStop)
ON_COMMAND(ID_VIEW_INPUT_STATUS, OnInputStatusTool)
ON_UPDATE_COMMAND_UI(ID_VIEW_INPUT_STATUS, OnUpdateInputStatusTool)
ON_COMMAND(ID_VIEW_ANALOG_TOOL, OnSimAnalogTool)
ON_UPDATE_COMMAND_UI(ID_VIEW_ANALOG_TOOL, OnUpdateSimAnalogTool)
ON_COMMAND(ID_VIEW_SWITCH_PANEL, OnSwitchPanel)
ON_UPDATE_COMMAND_UI(ID_VIEW_SWITCH_PANEL, OnUpdateSwitchPanel)
ON_COMMAND(ID_VIEW_ANALOG_INPUT_PANEL, OnAnalogInputPanel)
ON_UPDATE_COMMAND_UI(ID_VIEW_ANALOG_INPUT_PANEL, OnUpdateAnalogInputPanel)
ON_COMMAND(ID_VIEW_HS_INPUT, OnHsInputPanel)
ON_UPDATE_COMMAND_UI(ID_VIEW_HS_INPUT, OnUpdateHsInputPanel)
ON_COMMAND(ID_VIEW_TEMP_INPUTS, OnTempInputPanel)
ON_UPDATE_COMMAND_UI(ID_VIEW_TEMP_INPUTS, OnUpdateTempInputPanel)
ON_COMMAND(ID_SIM_RULES, OnSimStimuli)
ON_COMMAND(ID_VIEW_ELEMENT_LIST, OnElemListDlg)
ON_UPDATE_COMMAND_UI(ID_SIM_RULES, OnUpdateNotMonitor)
ON_COMMAND(ID_EDIT_HMI, OnEditHmi)
ON_COMMAND(ID_EDIT_FIND, OnEditFind)
ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateEditFind)
ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
ON_UPDATE_COMMAND_UI(ID_EDIT_REPLACE, OnUpdateEditFind)
ON_COMMAND(ID_EDIT_ANALOG_OUTPUTS, OnEditAnalogOutputs)
ON_UPDATE_COMMAND_UI(ID_EDIT_ANALOG_OUTPUTS, OnUpdateEditAnalogOutputs)
ON_COMMAND(ID_ONLINE_ANALOG_GAINS, OnAnalogGains)
ON_UPDATE_COMMAND_UI(ID_ONLINE_ANALOG_GAINS, OnUpdateNotMonitor)
ON_COMMAND(ID_ONLINE_PASSWORD, OnRelayPassword)
ON_UPDATE_COMMAND_UI(ID_ONLINE_PASSWORD, OnUpdateRelayPassword)
ON_COMMAND(ID_ONLINE_SYSTEM_SETTINGS, OnSystemSettings)
ON_UPDATE_COMMAND_UI(ID_ONLINE_SYSTEM_SETTINGS, OnUpdateNotMonitor)
ON_COMMAND(ID_ONLINE_SET_RTC, OnClockDialog)
ON_COMMAND(ID_ONLINE_LANGUAGE, OnLanguage)
ON_UPDATE_COMMAND_UI(ID_ONLINE_LANGUAGE, OnUpdateLanguage)
ON_COMMAND(ID_ONLINE_STATE, OnRelayQuery)
ON_UPDATE_COMMAND_UI(ID_ONLINE_STATE, OnUpdateRelayQuery)
ON_COMMAND(ID_OPTIONS_PANEL_MENU, OnBitMaskDlg)
ON_COMMAND(ID_EDIT_DATA_REGISTERS, OnEditDataRegisters)
ON_UPDATE_COMMAND_UI(ID_EDIT_DATA_REGISTERS, OnUpdateNotMonitor)
ON_UPDATE_COMMAND_UI(ID_EDIT_HMI, OnUpdateNotMonitor)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdatePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdatePrint)
ON_COMMAND(ID_EDIT_PROJECT_INFO, OnProjectInfo)
ON_UPDATE_COMMAND_UI(ID_EDIT_PROJECT_INFO, OnUpdateProjectInfo)
END_MESSAGE_MAP()

CZephLADDERView* GetActiveLadView() {
    CFrameWnd* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!pMain)
        return nullptr;
    CFrameWnd* pFrame = pMain->GetActiveFrame();
    if (!pFrame || pFrame == pMain)
        return nullptr;
    return dynamic_cast<CZephLADDERView*>(pFrame->GetActiveView());
}

ILadFrame* GetLadFrame() {
    return dynamic_cast<ILadFrame*>(AfxGetMainWnd());
}

namespace {

CSize ScreenSize() {
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    return CSize(screen.GetDeviceCaps(HORZRES), screen.GetDeviceCaps(VERTRES));
}

} // namespace

// Construction, in the order a new project's view is set up: brand variant, scalar defaults and the current
// view, the parts' state, the program (blank grid, default tables, header), glyphs, panel size.
CZephLADDERView::CZephLADDERView()
    : m_editor(m_program, *this), m_simulator(m_program, *this), m_session(*this), m_panel(m_program, *this), m_printJob(m_program, *this) {
    m_editor.SetRunModes(
        {&m_simulator.m_bSimulation, &m_session.m_bMonitor, &m_panel.m_bRunScreen, &m_panel.m_bPanelOpt});
    m_editor.SetLiveState(&m_live);
    m_editor.SetRunState(&m_simulator.m_state);
    m_bBrandVariant = (LadBrandIs("DRAVIK") || LadBrandIs("PELLAM")) ? 1 : 0;
    g_pCurrentView = this;
    m_program.SetGridGeometry();
    m_program.m_nLineCount = m_program.m_nGridLines;
    m_program.BlankGrid();
    m_program.InitBlockTables();
    // The header every save writes, and the version the panel's characters follow offline.
    LoadLadFileHeader(m_program.m_header);
    m_editor.Reset();
    LoadHzGlyphs();
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    m_bLargeFonts = screen.GetDeviceCaps(LOGPIXELSX) > 96 ? 1 : 0;
    const CSize screenSize = ScreenSize();
    m_panel.Reset(screenSize.cx, screenSize.cy);
    m_printJob.Reset(m_program.m_nGridLines);
}

CZephLADDERView::~CZephLADDERView() {
    // No worker may outlive the view: a running one is joined.
    m_session.m_worker.Stop();
    if (m_session.m_bCommPoll && g_link.IsOpen())
        g_link.Close();
    if (g_pCurrentView == this)
        g_pCurrentView = nullptr;
}

CLadDocModel* CZephLADDERView::DocModel() const {
    return dynamic_cast<CLadDocModel*>(m_pDocument);
}

void CZephLADDERView::ResetView() {
    // What File New keeps: the parts' own kept words, the basic flag, the timed stimuli and the panel's second
    // language (its character set).
    const int bBasic = m_program.m_bBasicModel;
    CLadProgram fresh;
    fresh.m_bBasicModel = bBasic;
    fresh.m_timedStimuli = m_program.m_timedStimuli;
    fresh.m_nPanelLanguage2 = m_program.m_nPanelLanguage2;
    fresh.m_bWideLines = 0;
    fresh.SetGridGeometry();
    fresh.m_nLineCount = fresh.m_nGridLines;
    fresh.InitBlockTables();
    LoadLadFileHeader(fresh.m_header);
    m_program = fresh;
    g_pCurrentView = this;
    m_session.m_fFirmwareVersion = 3.0f;
    m_session.m_online.nRelayExpCount = 0;
    m_session.m_bMonitor = 0;
    m_session.m_bPollEnabled = 1;
    m_simulator.Reset();
    // The tools come back as a new view has them; only the temperature panel's flag stays.
    std::copy(std::begin(kToolWndShownAtStart) + 1, std::end(kToolWndShownAtStart), std::begin(m_bToolWndShown) + 1);
    m_editor.Reset();
    m_editor.m_bShiftHeld = 0;
    const CSize screenSize = ScreenSize();
    const int bPanelOpt = m_panel.m_bPanelOpt;
    m_panel.Reset(screenSize.cx, screenSize.cy);
    m_panel.m_bPanelOpt = bPanelOpt;
    m_printJob.Reset(m_program.m_nGridLines);
    if (m_pCompareDlg && m_pCompareDlg->GetSafeHwnd())
        m_pCompareDlg->DestroyWindow();
    m_pCompareDlg.reset();
    // The element value list closes with the old program (a comment typed and not stored goes with it); the
    // Find and Replace windows close too (their Find All rows and last match are the old program's): the
    // next command makes them anew.
    m_elemListDlg.Close();
    if (m_pFindDlg && m_pFindDlg->GetSafeHwnd())
        m_pFindDlg->DestroyWindow();
    m_pFindDlg.reset();
    if (m_pReplaceDlg && m_pReplaceDlg->GetSafeHwnd())
        m_pReplaceDlg->DestroyWindow();
    m_pReplaceDlg.reset();
    LoadHzGlyphs();
    ++m_nResets;
    if (GetSafeHwnd())
        OnInitialUpdate();
}

void CZephLADDERView::SetBasicModel(int bBasic) {
    m_program.m_bBasicModel = bBasic ? 1 : 0;
    const int nOldGrid = m_program.m_nGridLines;
    m_program.SetGridGeometry();
    m_program.m_nLineCount =
        std::max(0, std::min(kDisplayRows, m_program.m_nLineCount + m_program.m_nGridLines - nOldGrid));
    m_editor.RefreshUsageStrings();
    if (GetSafeHwnd())
        OnInitialUpdate();
}

// The older program image's limits (the Write's test of them), never with 6-cell lines.
bool CZephLADDERView::FitsBasicModel() const {
    if (m_program.m_bWideLines)
        return false;
    const image::BlockUsage usage = transfer::UsageOfProgram(m_program);
    const BlockUsedFn used = [&usage](LadTable t, int n) { return usage.Used(t, n); };
    return CheckOldImageLimits(m_program, used).bFits;
}

void CZephLADDERView::CreateRowButtons() {
    if (!m_btnElemList.GetSafeHwnd()) {
        CString strText;
        strText.LoadString(61725);
        m_btnElemList.Create(strText, WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 100, 20), this, ID_ROW_ELEMENTS);
        if (!m_fontElemList.GetSafeHandle())
            m_fontElemList.CreatePointFont(90, "System");
        m_btnElemList.SetFont(&m_fontElemList);
    }
    CButton* const lists[7] = {&m_btnListM, &m_btnList32874, &m_btnListT, &m_btnListC,
                               &m_btnListR, &m_btnListG,     &m_btnListH};
    for (UINT i = 0; i < 7; ++i)
        if (!lists[i]->GetSafeHwnd())
            lists[i]->Create("...", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 15, 14), this, ID_ROW_M + i);
}

void CZephLADDERView::PlaceRowButtons(const LadRowButtonPlace& place) {
    auto put = [&](CButton& b, const CRect& rc) {
        if (!b.GetSafeHwnd())
            return;
        if (!place.bShow) {
            if (b.GetStyle() & WS_VISIBLE)
                b.ShowWindow(SW_HIDE);
            return;
        }
        CRect cur;
        b.GetWindowRect(&cur);
        ScreenToClient(&cur);
        if (cur != rc)
            b.MoveWindow(&rc);
        if (!(b.GetStyle() & WS_VISIBLE))
            b.ShowWindow(SW_SHOW);
    };
    CButton* const rows[6] = {&m_btnListM, &m_btnListT, &m_btnListC, &m_btnListR, &m_btnListG, &m_btnListH};
    for (int i = 0; i < 6; ++i)
        put(*rows[i], place.rcRow[i]);
    put(m_btnElemList, place.rcElements);
}

void CZephLADDERView::HideRowButtons() {
    PlaceRowButtons(LadRowButtonPlace{});
}

void CZephLADDERView::OnInitialUpdate() {
    CreateRowButtons();
    CRect rc;
    GetClientRect(&rc);
    if (rc.Width() > m_editor.m_rcLadder.Width())
        m_editor.m_rcLadder = rc;
    // The ladder scrolls at least 1150 wide, so the block panels right of the rail stay reachable in a
    // narrow window; the run screen keeps the panel's size.
    if (m_panel.m_bRunScreen)
        return;
    // A page and a line are each 966 pixels across and one ladder row (62) down: a click in the scroll bar
    // beside the thumb moves one row, as the arrows do.
    const int nHeight = kGridTop + std::max(0, m_program.m_nLineCount) * kRowPixels;
    const CSize step(966, kRowPixels);
    SetScrollSizes(MM_TEXT, CSize(std::max(1150, (int)m_editor.m_rcLadder.Width() - 10), nHeight), step, step);
}

int CZephLADDERView::GridLeft() const {
    return m_editor.GridLeft(m_editor.m_rcLadder.left, m_editor.m_rcLadder.right);
}

void CZephLADDERView::StripsToInvalidate(CRect strips[3]) const {
    const int x0 = GridLeft() - GetScrollPosition().x;
    const bool bWide = m_program.m_bWideLines != 0;
    const int bottom = m_editor.m_rcLadder.bottom;
    strips[0] = CRect(x0 - 18, kGridTop, x0 + (bWide ? 661 : 413), bottom);
    strips[1] = CRect(x0 - 60, kGridTop, x0 - 25, bottom);
    strips[2] = bWide ? CRect(x0 + 664, kGridTop, x0 + 973, bottom) : CRect(x0 + 416, kGridTop, x0 + 726, bottom);
}

void CZephLADDERView::OnDraw(CDC* pDC) {
    // The progress window the panel's own reads leave up goes with the next paint (a Read or a Write takes
    // its own away).
    if (m_pProgressDlg && m_pProgressDlg->GetSafeHwnd() && m_pProgressDlg->IsWindowVisible() &&
        !m_session.m_bReading && !m_session.m_bWriting)
        m_pProgressDlg->ShowWindow(SW_HIDE);
    // A project whose daylight-saving rule was repaired when it was read: the relay clock dialog, once.
    if (CLadDocModel* pDoc = DocModel(); pDoc && pDoc->m_bRtcCheckPending && GetSafeHwnd()) {
        pDoc->m_bRtcCheckPending = 0;
        OnClockDialog();
    }
    if (m_panel.m_bRunScreen) {
        HideRowButtons();
        m_panel.PaintRunScreen(pDC, m_editor.m_rcLadder);
        // The header stands at the top of the run screen's picture area (the window origin), so it scrolls
        // with the picture when the window is smaller than the panel.
        CRect rcClient;
        GetClientRect(&rcClient);
        rcClient.OffsetRect(GetScrollPosition().x, -pDC->GetWindowOrg().y);
        // A ladder area narrower than the window grew to it: the whole screen again.
        if (m_editor.PaintRunHeader(pDC, rcClient) && GetSafeHwnd())
            Invalidate(TRUE);
        return;
    }
    const CPoint scroll = GetScrollPosition();
    CRect rc;
    GetClientRect(&rc);
    rc.OffsetRect(scroll);
    m_editor.PaintLadder(pDC, rc);
    // The ladder area grew to the window: the whole screen again with the new origin.
    if (m_editor.m_bWidened) {
        m_editor.PaintLadder(pDC, rc);
        if (GetSafeHwnd())
            Invalidate(FALSE);
    }
}

void CZephLADDERView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (m_panel.m_bRunScreen) {
        CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    const CPoint cur = GetScrollPosition();
    int nMapMode;
    SIZE total, page, line;
    GetDeviceScrollSizes(nMapMode, total, page, line);
    long long pos = cur.y;
    switch (nSBCode) {
        case SB_LINEUP:
            pos -= kRowPixels;
            break;
        case SB_LINEDOWN:
            pos += kRowPixels;
            break;
        case SB_PAGEUP:
            pos -= page.cy;
            break;
        case SB_PAGEDOWN:
            pos += page.cy;
            break;
        case SB_THUMBTRACK:
            pos = ((int)nPos / kRowPixels) * kRowPixels;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = INT_MAX;
            break;
        default:
            break;
    }
    CRect client;
    GetClientRect(&client);
    const long long maxPos = std::max<long long>(0, (long long)total.cy - client.Height());
    pos = std::clamp<long long>(pos, 0, maxPos);
    ScrollToPosition(CPoint(cur.x, (int)pos));
    UpdateWindow();
    CRect strips[3];
    StripsToInvalidate(strips);
    for (const CRect& r : strips)
        InvalidateRect(&r, TRUE);
}

BOOL CZephLADDERView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (m_panel.m_bRunScreen)
        return TRUE;
    if (nFlags & (MK_SHIFT | MK_CONTROL))
        return FALSE;
    SendMessage(WM_VSCROLL, zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    m_editor.m_rows.hover.fill(0);
    CPoint client = pt;
    ScreenToClient(&client);
    const CPoint scroll = GetScrollPosition();
    const int x0 = GridLeft();
    const int x = client.x + scroll.x, y = client.y + scroll.y;
    if ((x - x0 + 20) / kRowPixels == 6 && y >= kGridTop) {
        const int row = (y - kGridTop) / kRowPixels;
        if (row >= 0 && row < kDisplayRows && m_program.m_lineFlags[row] != 1)
            m_editor.m_rows.hover[(size_t)row] = 1;
    }
    InvalidateLadderArea();
    return TRUE;
}

BOOL CZephLADDERView::PreTranslateMessage(MSG* pMsg) {
    // Ctrl+F4 would close the project window, which QuarnLAD never does.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F4 && (GetKeyState(VK_CONTROL) & 0x8000))
        return TRUE;
    return CScrollView::PreTranslateMessage(pMsg);
}

BOOL CZephLADDERView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The buttons beside the operand rows are first the view's own messages (the element value list's).
    if (const UINT nMessage = RowButtonMessage(LOWORD(wParam)))
        SendMessage(nMessage, 0, 0);
    return CScrollView::OnCommand(wParam, lParam);
}

LRESULT CZephLADDERView::OnRowButton(WPARAM, LPARAM) {
    const MSG* pMsg = GetCurrentMessage();
    // 0x41E-0x424 open the element list on M, N, T, C, R, G and H.
    if (pMsg && pMsg->message >= WM_ROW_BUTTON_FIRST && pMsg->message <= WM_ROW_BUTTON_LAST)
        ShowElemList(6 + (int)(pMsg->message - WM_ROW_BUTTON_FIRST));
    return 0;
}

int CZephLADDERView::CommandStates() const {
    return (m_session.m_bCommPoll ? 1 : 0) | (m_session.m_bMonitor ? 2 : 0) | (m_session.m_bReading ? 4 : 0) |
           (m_session.m_bWriting ? 8 : 0) | (m_simulator.m_bSimulation ? 16 : 0);
}

// The toolbars take their buttons' states from the commands' update handlers now (a Read or Write ends on a
// timer tick, after which the window loop runs no idle update).
void CZephLADDERView::UpdateCommandBars() {
    UpdateCommandBarsNow();
}

void CZephLADDERView::OnTimer(UINT_PTR nIDEvent) {
    // Every tick is dropped while an element dialog is open (a one-shot comes again after its interval).
    if (m_bBlockDlgOpen)
        return;
    const int nStatesBefore = CommandStates();
    if (m_simulator.OwnsTimer((UINT)nIDEvent)) {
        // The tick's changes are drawn, and nothing else: a scan that changes no state shown leaves the
        // window as it is.
        const ShownState before = TakeShownState();
        if (nIDEvent == kTimerScan && m_simulator.m_bSimulation)
            m_panel.BeforeScan();
        m_simulator.OnTimer((UINT)nIDEvent);
        // The panel's share of a scan.
        if (nIDEvent == kTimerScan)
            m_panel.AfterScan();
        InvalidateShownChanges(before);
    } else if (nIDEvent == kTimerLinkPoll) {
        // A status poll that lost the relay ends the tick: no monitor poll starts on it.
        if (LinkPollTick()) {
            m_session.MonitorTick();
            FollowMonitorHmiPages();
            ShowPolledPanelValues();
        }
    } else if (nIDEvent == kTimerRead) {
        ReadPass();
    } else if (nIDEvent == kTimerWrite) {
        WritePass();
    } else if (IsMonitorTimer((UINT)nIDEvent)) {
        OnMonitorTimer((UINT)nIDEvent);
    }
    if (CLadPanel::OwnsTimer(static_cast<UINT>(nIDEvent)))
        m_panel.OnTimer(static_cast<UINT>(nIDEvent));
    if (CommandStates() != nStatesBefore)
        UpdateCommandBars();
}

// ---- the panel's host

void CZephLADDERView::SetPanelTimer(UINT nId, UINT nMilliseconds) {
    if (GetSafeHwnd())
        SetTimer(nId, nMilliseconds, nullptr);
}

void CZephLADDERView::KillPanelTimer(UINT nId) {
    if (GetSafeHwnd())
        KillTimer(nId);
}

void CZephLADDERView::SetPanelCursor(UINT nCursorId) {
    HCURSOR hCursor = nCursorId == 0 ? ::LoadCursor(nullptr, IDC_ARROW)
                                     : ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nCursorId));
    if (hCursor)
        ::SetCursor(hCursor);
}

void CZephLADDERView::MovePanelPointer(CPoint ptView) {
    if (!GetSafeHwnd())
        return;
    CPoint pt = ptView - GetScrollPosition();
    ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
}

int CZephLADDERView::PanelModelCode() {
    const CLadDocModel* pDoc = DocModel();
    return pDoc ? pDoc->m_nModelCode : 8;
}

int CZephLADDERView::PanelStationId() {
    const CLadDocModel* pDoc = DocModel();
    return pDoc ? pDoc->m_nStationId : 1;
}

int CZephLADDERView::PanelAnalogInputs() {
    const CLadDocModel* pDoc = DocModel();
    return pDoc ? pDoc->ModelAnalogInputs() : 0;
}

CString CZephLADDERView::PanelModelName() {
    const CLadDocModel* pDoc = DocModel();
    return pDoc ? pDoc->ModelName(pDoc->m_nModelIndexDoc) : CString();
}

void CZephLADDERView::SetModifiedFlag() {
    if (CDocument* pDoc = GetDocument())
        pDoc->SetModifiedFlag(TRUE);
}

void CZephLADDERView::ShowPanelMessage(UINT nStringId) {
    CString strText;
    strText.LoadString(nStringId);
    ShowProgramMessage(strText);
}

BOOL CZephLADDERView::FontFileOpen() {
    return g_pFontFile != nullptr;
}

LadRunState& CZephLADDERView::RunState() {
    m_runState.bSimulation = m_simulator.m_bSimulation;
    m_runState.bMonitor = m_session.m_bMonitor;
    m_runState.bCommPoll = m_session.m_bCommPoll;
    m_runState.fFirmwareVersion = m_session.m_fFirmwareVersion;
    // The linked relay's version text (the link test's) and the expansion groups it reported at the last Read.
    m_runState.strModuleVersion = m_session.m_online.strFirmwareVersion;
    m_runState.nRelayExpCount = m_session.m_online.nRelayExpCount;
    m_runState.pRecords = &m_simulator.m_state;
    // The element states are the scan's (the monitor writes the same record); a terminal the panel flipped
    // since it last read them goes into the scan's inputs first.
    CLadRunState& s = m_simulator.m_state;
    for (int k = 0; k < 12; ++k) {
        if (m_runState.simI[k] != m_panelSeenI[k])
            s.m_simI[k] = m_runState.simI[k] ? 1 : 0;
        if (m_runState.simX[k] != m_panelSeenX[k])
            s.m_simX[k] = m_runState.simX[k] ? 1 : 0;
    }
    // The panel's keypad inputs (arrow keys held or latched by Ctrl, forced on an HMI page) go into the scan's
    // Z01-Z04 when they change; the input status tool's flips stand until then.
    for (int k = 0; k < 4; ++k)
        if (m_panel.m_simZ[k] != m_panelSeenZ[k])
            s.m_simZ[k] = m_panelSeenZ[k] = m_panel.m_simZ[k] ? 1 : 0;
    std::copy(std::begin(s.m_simI), std::end(s.m_simI), m_runState.simI);
    std::copy(std::begin(s.m_simX), std::end(s.m_simX), m_runState.simX);
    std::copy(std::begin(s.m_simQ), std::end(s.m_simQ), m_runState.simQ);
    std::copy(std::begin(s.m_simY), std::end(s.m_simY), m_runState.simY);
    std::copy(std::begin(s.m_simM), std::end(s.m_simM), m_runState.simM);
    std::copy(std::begin(s.m_simN), std::end(s.m_simN), m_runState.simN);
    std::copy(std::begin(s.m_simT), std::end(s.m_simT), m_runState.simT);
    std::copy(std::begin(s.m_simC), std::end(s.m_simC), m_runState.simC);
    std::copy(std::begin(s.m_simR), std::end(s.m_simR), m_runState.simR);
    std::copy(std::begin(s.m_simG), std::end(s.m_simG), m_runState.simG);
    std::copy(std::begin(m_runState.simI), std::end(m_runState.simI), m_panelSeenI);
    std::copy(std::begin(m_runState.simX), std::end(m_runState.simX), m_panelSeenX);
    // The simulated analog inputs A01-A04 (I09-I0C) are the scan's: a value the panel's steppers set since
    // the last reading goes in with its converter count (and into the analog tool, when it is open); then the
    // panel shows the scan's, whoever set them (the analog tool, the input status tool).
    if (m_simulator.m_bSimulation) {
        for (int g = 0; g < 4; ++g) {
            if (m_panel.m_analogValues[g] != m_panelSeenAnalog[g]) {
                if (m_simAnalogDlg.GetSafeHwnd()) {
                    m_simAnalogDlg.m_channels.state[g] = s.m_simI[8 + g];
                    m_simAnalogDlg.SetChannelValue(g, m_panel.m_analogValues[g]);
                }
                s.m_fAnalogIn[g] = m_panel.m_analogValues[g];
                s.SetSystemRegister(kFirstSystemRegister + 30 + g, m_panel.m_analogRaw[g]);
            }
            m_panel.m_analogValues[g] = m_panelSeenAnalog[g] = s.m_fAnalogIn[g];
        }
    }
    // The live values of the display pages: the analog and temperature inputs and the analog outputs, as the
    // scan or the monitor keeps them (their modes are the project's settings).
    std::copy(std::begin(s.m_fAnalogIn), std::end(s.m_fAnalogIn), m_runState.analogValues);
    std::copy(std::begin(s.m_tempInValues), std::end(s.m_tempInValues), m_runState.tempValues);
    std::copy(std::begin(s.m_fAnalogOut), std::end(s.m_fAnalogOut), m_runState.aqValues);
    // A contact passes the power when its cell is powered and closed.
    for (int r = 0; r < kLadderLines && r < kMaxGridLines; ++r)
        for (int j = 0; j < 3; ++j)
            m_runState.lineStates[r][j] = s.m_cellPower[r][j][0] == 1 && s.m_cellState[r][j] == 1 ? 1 : 0;
    return m_runState;
}

void CZephLADDERView::SetPanelStationId(int nStation) {
    SetRelayDocStationId(nStation);
    UpdateLinkBlockStations(m_program, PanelModelCode(), nStation);
}

void CZephLADDERView::PanelProgramCleared() {
    LadLineClip& clip = m_editor.m_lineClip;
    std::memset(clip.cells, ' ', sizeof clip.cells);
    std::memset(clip.links, 0, sizeof clip.links);
    for (int line = 0; line < kNarrowGridLines; ++line)
        for (int cell = 0; cell < 3; ++cell)
            clip.cells[line * kNarrowLineBytes + cell * kCellBytes + 3] = 0;
    std::memset(m_editor.m_cellSel, 0, sizeof m_editor.m_cellSel);
    m_editor.m_cellSel[0][0] = 1;
    m_program.SetGridGeometry();
}

void CZephLADDERView::ProgramCellsChanged() {
    m_editor.RefreshUsageStrings();
    m_editor.UpdateBlockUsage();
    RepaintView();
}

void CZephLADDERView::SetSimElement(char kind, int n, int nState) {
    CLadRunState& s = m_simulator.m_state;
    const int v = nState ? 1 : 0;
    if (kind == 'M' && n >= 1 && n <= 63)
        s.m_simM[n - 1] = v;
    else if (kind == 'I' && n >= 1 && n <= 12)
        s.m_simI[n - 1] = m_runState.simI[n - 1] = m_panelSeenI[n - 1] = v;
    else if (kind == 'X' && n >= 1 && n <= 12)
        s.m_simX[n - 1] = m_runState.simX[n - 1] = m_panelSeenX[n - 1] = v;
}

void CZephLADDERView::StoredRegistersEdited(const int (&before)[kStoredDrValues]) {
    TakeStoredRegisterEdits(before, m_program, m_simulator.m_state);
}

void CZephLADDERView::DrawPanelIo(CDC* pBackDC, int x, int y) {
    const panel::CPanelLayout& layout = m_panel.m_layout;
    auto corners = [](const std::vector<RECT>& rects) {
        std::vector<POINT> out;
        out.reserve(rects.size());
        for (const RECT& rc : rects)
            out.push_back(POINT{rc.left, rc.top});
        return out;
    };
    PanelIoLamps lamps;
    lamps.in = corners(layout.m_inputTermRects);
    lamps.out = corners(layout.m_outputLedRects);
    lamps.expIn = corners(layout.m_xInputTermRects);
    lamps.expOut = corners(layout.m_xOutputLedRects);
    const CLadRunState& s = m_simulator.m_state;
    const PanelIoStates states{s.m_simI, s.m_simQ, s.m_simX, s.m_simY};
    m_panelIo.DrawPanelIo(pBackDC, x, y, lamps, states, PanelModelCode(), m_program.m_sysSettings[6]);
}

void CZephLADDERView::FollowMonitorHmiPages() {
    if (!m_session.m_bMonitor || m_session.m_bReading)
        return;
    // The poll's states just taken over choose the HMI page; the LCD is drawn again when the page moved.
    CLadPanel& panel = m_panel;
    const std::vector<int> before(std::begin(panel.m_lcdCells), std::end(panel.m_lcdCells));
    const int nCountBefore = panel.m_nHmiCount;
    panel.FollowMonitorHmiPages();
    if (panel.m_nHmiCount != nCountBefore ||
        !std::equal(before.begin(), before.end(), std::begin(panel.m_lcdCells)))
        RepaintView();
}

bool CZephLADDERView::LinkPollTick() {
    if (!m_session.m_bCommPoll || m_session.m_bReading || m_session.m_bWriting)
        return true;
    // The session owns the poll's exchanges. While monitoring a failed one is the monitor's: the session notes
    // the lost link and the main window ends the monitor. Otherwise the exchange looks for the relay (the
    // station probe with its question, or the station search over the link's range) and tells the user what
    // it could not find.
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    const int told = m_session.m_nFailuresTold;
    const int station = RelayDocStationId();
    LinkPollReading reading;
    const LinkPollOutcome outcome = PollLinkStatus(relay, reading);
    // The relay's clock is a block read: one that keeps failing while monitoring is told.
    m_session.NoteBlockReads({{"BRR01", reading.nClockResult == CRelayProtocol::kReplyOk}});
    CString strText;
    if (outcome == LinkPollOutcome::ModeReadFailed) {
        // The exchange found the relay under another number and linked it (the user took the relay's own
        // number, or the station search found it): the link stays, the next tick polls it there.
        if (!m_session.m_bMonitor && !reading.bErrorReply && m_session.m_bCommPoll && g_link.IsOpen() &&
            RelayDocStationId() != station)
            return false;
        // Otherwise the link is given up: no poll and no transfer may believe it is still there.
        if (g_link.IsOpen())
            g_link.Close();
        m_session.SetLinked(FALSE);
        KillTimer(kTimerLinkPoll);
        strText.LoadString(m_session.LinkStateText());
        SetStatusPane(3, strText);
        // A lost relay is told once: by the exchange, by the monitor's end, or here.
        if (!m_session.m_bMonitor)
            TellSilentFailure(told);
        return false;
    }
    // The relay answers: a later loss is news again.
    m_session.m_bLossTold = 0;
    // The firmware as the poll read it is the relay's from now on, for every check that goes by the version or
    // its text (the Write's features and block modes, the monitor's keypad inputs, the panel): the relay may be
    // another one than the link test found, answering under the same station.
    m_session.m_fFirmwareVersion = m_session.m_online.fFirmwareVersion = reading.fFirmwareVersion;
    m_session.m_online.strFirmwareVersion = reading.strFirmwareVersion;
    SetStatusPane(1, reading.strFirmwareVersion);
    strText.LoadString(m_session.LinkStateText());
    SetStatusPane(3, strText);
    if (outcome == LinkPollOutcome::VersionReadFailed)
        return false;
    const CLadDocModel* pDoc = DocModel();
    const int nDocIndex = pDoc ? pDoc->m_nModelIndexDoc : 0;
    IdentifyModel(reading.nModelCode, TRUE);
    SetDocModel(m_editor.m_nModelIndex, pDoc ? pDoc->m_nStationId : m_session.m_nStationId);
    RelayStationAdopted();
    if (pDoc && pDoc->m_nModelIndexDoc != nDocIndex) {
        m_panel.LayoutPanel(1, 0, 0);
        RepaintView();
    }
    if (ILadFrame* pFrame = GetLadFrame())
        pFrame->RecalcFrameLayout();
    return true;
}

int CZephLADDERView::IdentifyModel(int nRelayCode, BOOL bCheckOnly) {
    CString strBrand;
    strBrand.LoadString(IDS_LAD_BRAND_WORD);
    const CLadDocModel* pDoc = DocModel();
    const ModelIdentResult r =
        IdentifyLadModel(strBrand.View(), (unsigned)nRelayCode, pDoc ? (unsigned)pDoc->m_nModelCode : 0u,
                         m_editor.m_nModelIndex);
    if (!bCheckOnly && r.bInstall) {
        // The project takes the relay's model as the link poll keeps it: pane 4 names it. It is no edit of the
        // user's: the project is not marked (a save of the user's changes keeps it, as any model change).
        SetDocModel(m_editor.m_nModelIndex, pDoc ? pDoc->m_nStationId : m_session.m_nStationId);
        if (CLadDocModel* pModel = DocModel())
            pModel->InstallModelRecord(m_editor.m_nModelIndex);
        m_panel.LayoutPanel(1, 0, 0);
        RepaintView();
    }
    return r.nResult;
}

void CZephLADDERView::OnUpdateSimulation(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_simulator.m_bSimulation ? 1 : 0);
    pCmdUI->Enable(!m_session.m_bMonitor && !m_session.m_bReading && !m_session.m_bWriting);
}

void CZephLADDERView::OnUpdateSimPause(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation != 0);
    pCmdUI->SetCheck(m_simulator.m_bSimPaused ? 1 : 0);
}

void CZephLADDERView::OnUpdateSimStop(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation != 0);
}

void CZephLADDERView::OnPanelView() {
    if (m_panel.m_bRunScreen || !m_simulator.CheckProgram())
        return;
    ShowRunScreen();
}

void CZephLADDERView::ShowRunScreen() {
    if (m_panel.m_bRunScreen)
        return;
    if (m_session.m_bMonitor) {
        KillTimer(kTimerLinkPoll);
        SetTimer(kTimerMonitorStart, 1000, nullptr);
    }
    m_panel.m_bRunScreen = 1;
    // The run screen shows the inputs on its own terminals: a simulation's input status tool is hidden (View >
    // Ladder shows it again). The high-speed input window shows the view's two counting steps; while
    // simulating it opens if it is not there.
    if (m_simulator.m_bSimulation && m_inputStatusDlg.GetSafeHwnd())
        m_inputStatusDlg.ShowWindow(SW_HIDE);
    if (m_hsInputDlg.GetSafeHwnd()) {
        ShowHsiModes();
        m_hsInputDlg.ShowWindow(SW_SHOW);
    } else if (m_simulator.m_bSimulation) {
        OnHsInputPanel();
    }
    // The analog tool belongs to the ladder screen: an open one is hidden (its command is greyed on the run
    // screen, whose analog inputs are the panel's own) and View > Ladder shows it again.
    if (m_simAnalogDlg.GetSafeHwnd())
        m_simAnalogDlg.ShowWindow(SW_HIDE);
    SetScrollSizes(MM_TEXT, m_editor.m_rcLadder.Size());
    if (ILadFrame* pFrame = GetLadFrame()) {
        pFrame->ShowEditToolbars(false);
        pFrame->RecalcFrameLayout();
    }
    m_panel.LayoutPanel(1, 0, 0);
    m_panel.BuildLcdScreen();
    SetTimer(kTimerPanelBlink, 400, nullptr);
    // The keypad drives the run screen at once: the keys go to the view, whichever window (a hidden edit
    // toolbar's control, the frame after the menu) had them.
    SetFocus();
    Invalidate(TRUE);
}

void CZephLADDERView::OnUpdatePanelView(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_panel.m_bRunScreen ? 1 : 0);
}

void CZephLADDERView::OnLadderView() {
    if (!m_panel.m_bRunScreen)
        return;
    // The return to the ladder marks the project modified (the run screen's keys edit the program, its
    // settings and its values; closing then asks before any of it is lost).
    SetModified();
    KillTimer(kTimerPanelBlink);
    KillTimer(kTimerLinkPoll);
    // What was being keyed on the panel ends as Back ends it, and the panel starts again from its first
    // display page when the run screen comes back.
    m_panel.LeavePanelEdit();
    // The link poll runs at its ladder pace again: the run screen's 100 ms poll of a monitored relay ends here.
    SetTimer(kTimerLinkPoll, 400, nullptr);
    m_panel.ResetMenuPosition();
    // The analog tool the run screen hid takes the values the panel's steppers set and is shown again.
    if (m_simulator.m_bSimulation && m_simAnalogDlg.GetSafeHwnd()) {
        for (int g = 0; g < 4; ++g)
            m_simAnalogDlg.SetChannelValue(g, m_panel.m_analogValues[g]);
        m_simAnalogDlg.ShowWindow(SW_SHOW);
    }
    m_panel.m_bRunScreen = 0;
    // The ladder's tools: the input status tool the run screen hid, without the run screen's high-speed
    // input window.
    if (m_inputStatusDlg.GetSafeHwnd()) {
        m_inputStatusDlg.ShowWindow(SW_SHOW);
        m_inputStatusDlg.RefreshButtons();
    }
    if (m_hsInputDlg.GetSafeHwnd())
        m_hsInputDlg.ShowWindow(SW_HIDE);
    if (ILadFrame* pFrame = GetLadFrame()) {
        pFrame->ShowEditToolbars(true);
        pFrame->RecalcFrameLayout();
    }
    // The ladder's scroll sizes again: a client wider than the ladder area widens it; at least 1150 wide (20
    // less than a wider area), 20 + 62 a row high, pages and lines of 966 x 62. The vertical bar keeps its
    // range in pixels (see docs/lad-editor.md, "Scroll sizes").
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.Width() > m_editor.m_rcLadder.Width())
        m_editor.m_rcLadder = rcClient;
    const CSize step(966, kRowPixels);
    SetScrollSizes(MM_TEXT,
                   CSize(std::max(1150, (int)m_editor.m_rcLadder.Width() - 20),
                         kGridTop + std::max(0, m_program.m_nLineCount) * kRowPixels),
                   step, step);
    Invalidate(TRUE);
}

void CZephLADDERView::OnUpdateLadderView(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_panel.m_bRunScreen ? 0 : 1);
}

void CZephLADDERView::OnBeginPrinting(CDC*, CPrintInfo*) {
    if (ILadFrame* pFrame = GetLadFrame())
        pFrame->SetPrinting(true);
}

void CZephLADDERView::OnEndPrinting(CDC*, CPrintInfo*) {
    if (ILadFrame* pFrame = GetLadFrame())
        pFrame->SetPrinting(false);
}

// ---- the ladder editor's entries

namespace {

// Tool commands and the tools they arm.
struct ToolCommand {
    UINT nId;
    int nTool;
};
constexpr ToolCommand kToolCommands[] = {
    {ID_TOOL_I, kKindI},         {ID_TOOL_X, kKindX},          {ID_TOOL_Z, kKindZ},
    {ID_TOOL_Q, kKindQ},         {ID_TOOL_Y, kKindY},          {ID_TOOL_M, kKindM},
    {ID_TOOL_T, kKindT},         {ID_TOOL_C, kKindC},          {ID_TOOL_R, kKindR},
    {ID_TOOL_G, kKindG},         {ID_TOOL_D, kKindD},          {ID_TOOL_H, kKindH},
    {ID_TOOL_P, kKindP},         {ID_TOOL_L, kKindL},          {ID_TOOL_HLINE, kToolLine},
    {ID_TOOL_VLINK, kToolVLink}, {ID_TOOL_DELETE, kToolDelete}, {ID_TOOL_INSERT_LINE, kToolInsertLine},
    {ID_TOOL_INSERT_COMMENT, kToolInsertComment}, {ID_TOOL_AS, kKindAS}, {ID_TOOL_MD, kKindMD},
    {ID_TOOL_PI, kKindPI},       {ID_TOOL_MX, kKindMX},        {ID_TOOL_AR, kKindAR},
    {ID_TOOL_N, kKindN},         {ID_TOOL_DR, kKindDR},        {ID_TOOL_SHIFT, kKindShift},
    {ID_TOOL_MU, kKindMU},
};

int ToolOfCommand(UINT nId) {
    for (const ToolCommand& t : kToolCommands)
        if (t.nId == nId)
            return t.nTool;
    return 0;
}

constexpr UINT kLineMenu = 216;
constexpr UINT kIdsViewCaption = 61519;
constexpr UINT kIdsDeleteLine = 61516, kIdsDeleteLineCaption = 61517;

} // namespace

CPoint CZephLADDERView::LogicalPoint(CPoint point) const {
    return point + GetScrollPosition();
}

void CZephLADDERView::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_panel.m_bRunScreen)
        m_panel.PanelMouseMove(nFlags, point.x, point.y);
    else
        m_editor.OnMouseMove(LogicalPoint(point), (nFlags & MK_LBUTTON) != 0);
}

void CZephLADDERView::OnLButtonDown(UINT nFlags, CPoint point) {
    SetFocus();
    if (m_panel.m_bRunScreen)
        m_panel.PanelButtonDown(nFlags, point.x, point.y);
    else
        m_editor.OnLButtonDown(LogicalPoint(point));
}

void CZephLADDERView::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_panel.m_bRunScreen)
        m_panel.OnPanelButtonUp(nFlags, point.x, point.y);
    else
        m_editor.OnLButtonUp(LogicalPoint(point));
}

void CZephLADDERView::OnLButtonDblClk(UINT, CPoint point) {
    m_editor.OnDoubleClick(LogicalPoint(point));
}

void CZephLADDERView::OnRButtonDown(UINT, CPoint point) {
    if (m_panel.m_bRunScreen) {
        m_panel.OnPanelRightButton();
        return;
    }
    if (m_editor.OnRButtonDown(LogicalPoint(point)))
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    ShowLineMenu(screen);
}

void CZephLADDERView::OnRButtonUp(UINT, CPoint point) {
    if (m_panel.m_bRunScreen)
        m_panel.OnPanelRightButtonUp();
    else
        m_editor.OnRButtonUp(LogicalPoint(point));
}

void CZephLADDERView::ShowLineMenu(CPoint ptScreen) {
    CMenu menu;
    if (!menu.LoadMenu(kLineMenu))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup)
        return;
    const bool bRunning = m_editor.Running();
    auto enable = [&](UINT nId, bool b) { pPopup->EnableMenuItem(nId, b ? MF_ENABLED : MF_GRAYED); };
    enable(ID_LINES_MARK_START, !bRunning);
    enable(ID_LINES_MARK_END, !bRunning);
    // The menu offers no line edit while running (the menu bar's commands keep their own rules); Paste offers
    // the lines of the last Copy or Cut until other editing (a range deleted) clears the copy.
    enable(ID_LINES_COPY, !bRunning && m_editor.CanCopyLines());
    enable(ID_LINES_CUT, !bRunning && m_editor.CanCopyLines());
    enable(ID_LINES_PASTE, (m_editor.m_bLinesCopied || m_editor.m_bLinesCut) && !bRunning);
    pPopup->CheckMenuItem(ID_VIEW_HEX_DISPLAY, m_panel.m_bPanelOpt ? MF_CHECKED : MF_UNCHECKED);
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this);
}

namespace {

// The numeric keypad keys that press the panel's keys on the run screen (keypad 0 and 5 press none).
bool IsPanelKeypadKey(UINT nChar) {
    return nChar >= VK_NUMPAD1 && nChar <= VK_NUMPAD9 && nChar != VK_NUMPAD5;
}

} // namespace

void CZephLADDERView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_panel.m_bRunScreen && IsPanelKeypadKey(nChar)) {
        m_panel.MoveCursorToPanelKey(static_cast<int>(nChar - VK_NUMPAD0));
        return;
    }
    if (m_panel.m_bRunScreen && nChar == VK_CONTROL)
        m_panel.OnCtrlKey(true);
    LadKey key{nChar, (GetKeyState(VK_SHIFT) & 0x8000) != 0, (GetKeyState(VK_CONTROL) & 0x8000) != 0};
    CPoint ptPointer;
    if (::GetCursorPos(&ptPointer)) {
        ScreenToClient(&ptPointer);
        key.bPointer = true;
        key.ptPointer = LogicalPoint(ptPointer);
    }
    if (!m_editor.OnKeyDown(key))
        CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CZephLADDERView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_panel.m_bRunScreen && IsPanelKeypadKey(nChar)) {
        m_panel.OnNumpadKeyUp(static_cast<int>(nChar - VK_NUMPAD0));
        return;
    }
    m_editor.m_bShiftDown = 0;
    if (m_panel.m_bRunScreen && nChar == VK_CONTROL)
        m_panel.OnCtrlKey(false);
    CScrollView::OnKeyUp(nChar, nRepCnt, nFlags);
}

BOOL CZephLADDERView::OnSetCursor(CWnd*, UINT, UINT) {
    // The mouse handlers set the cursor; the system never resets it.
    return TRUE;
}

void CZephLADDERView::OnTool(UINT nId) {
    if (const int nTool = ToolOfCommand(nId))
        m_editor.SelectTool(nTool);
}

void CZephLADDERView::OnUpdateTool(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_editor.ToolEnabled(ToolOfCommand(pCmdUI->m_nID)));
}

void CZephLADDERView::OnDeleteLines() {
    m_editor.OnDeleteLines();
}

void CZephLADDERView::OnEditUndo() {
    const int nLevels = m_editor.m_nUndoLevels;
    m_editor.OnEditUndo();
    if (m_editor.m_nUndoLevels != nLevels) // a step was put back
        FollowStationAfterUndo();
}

// The step put back the data link table as it was then; the first link word of a sending link follows the
// project's station, which no step takes back (a station stored since then keeps its words).
void CZephLADDERView::FollowStationAfterUndo() {
    UpdateLinkBlockStations(m_program, PanelModelCode(), RelayDocStationId());
}

void CZephLADDERView::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_editor.CanUndo());
}

void CZephLADDERView::OnEditRedo() {
    const int nLevels = m_editor.m_nUndoLevels;
    m_editor.OnEditRedo();
    if (m_editor.m_nUndoLevels != nLevels) // a step was put back
        FollowStationAfterUndo();
}

void CZephLADDERView::OnUpdateEditRedo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_editor.CanRedo());
}

void CZephLADDERView::OnMarkSelStart() {
    m_editor.OnMarkSelStart();
}

void CZephLADDERView::OnMarkSelEnd() {
    m_editor.OnMarkSelEnd();
}

void CZephLADDERView::OnCopyLines() {
    m_editor.OnCopyLines();
}

void CZephLADDERView::OnCutLines() {
    m_editor.OnCutLines();
}

void CZephLADDERView::OnUpdateLineRange(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_editor.CanCopyLines());
}

void CZephLADDERView::OnPasteLines() {
    m_editor.OnPasteLines();
}

void CZephLADDERView::OnUpdatePasteLines(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_editor.CanPasteLines());
}

void CZephLADDERView::OnTrimLines() {
    m_editor.OnTrimLines();
}

void CZephLADDERView::OnUpdateTrimLines(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_editor.CanTrimLines());
}

void CZephLADDERView::OnGridVariant1() {
    m_editor.OnGridVariant(false);
}

void CZephLADDERView::OnGridVariant2() {
    m_editor.OnGridVariant(true);
}

void CZephLADDERView::OnUpdateGridVariant1(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_program.m_bWideLines ? 0 : 1);
    pCmdUI->Enable(!m_editor.Running());
}

void CZephLADDERView::OnUpdateGridVariant2(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_program.m_bWideLines ? 1 : 0);
    pCmdUI->Enable(!m_editor.Running() && !m_program.m_bBasicModel);
}

void CZephLADDERView::OnViewOption(UINT nId) {
    int& opt = nId == ID_VIEW_OPERAND_ROWS ? m_editor.m_bViewOpt1
               : nId == ID_VIEW_BLOCK_DETAILS ? m_editor.m_bViewOpt2
                                              : m_editor.m_bViewOpt3;
    opt = opt ? 0 : 1;
    Invalidate(TRUE);
}

void CZephLADDERView::OnUpdateViewOption(CCmdUI* pCmdUI) {
    const UINT nId = pCmdUI->m_nID;
    pCmdUI->SetCheck(nId == ID_VIEW_OPERAND_ROWS    ? m_editor.m_bViewOpt1
                     : nId == ID_VIEW_BLOCK_DETAILS ? m_editor.m_bViewOpt2
                                                    : m_editor.m_bViewOpt3);
}

void CZephLADDERView::OnPanelOption() {
    m_panel.m_bPanelOpt = m_panel.m_bPanelOpt ? 0 : 1;
    Invalidate(TRUE);
}

void CZephLADDERView::OnUpdatePanelOption(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_panel.m_bPanelOpt ? 1 : 0);
}

void CZephLADDERView::OnPanelToggle() {
    if (ILadFrame* pFrame = GetLadFrame()) {
        pFrame->ShowEditToolbars(!pFrame->EditToolbarsShown());
        pFrame->RecalcFrameLayout();
    }
    m_panel.LayoutPanel(1, 0, 0);
    Invalidate(TRUE);
}

void CZephLADDERView::OnUpdatePanelToggle(CCmdUI* pCmdUI) {
    ILadFrame* pFrame = GetLadFrame();
    // Offered on the run screen too: the toolbars the run screen hid can be brought back there.
    pCmdUI->SetCheck(pFrame && pFrame->EditToolbarsShown() ? 1 : 0);
}

void CZephLADDERView::OnChangeModel() {
    CLadDocModel* pDoc = DocModel();
    if (!pDoc)
        return;
    CLadDocModel::ModelChoice choice;
    choice.nIndex = pDoc->m_nModelIndexDoc;
    choice.nOption = m_program.m_sysSettings[6];
    choice.bBasic = m_program.m_bBasicModel;
    if (!m_program.m_bBasicModel)
        choice.bCapacityOk = FitsBasicModel() ? 1 : 0;
    if (!pDoc->ChooseModel(choice))
        return;
    // The document took the model index and code; the view the expansion option, the basic flag and the grid.
    m_program.m_sysSettings[6] = choice.nOption;
    SetStatusPane(4, choice.strName);
    SetModified();
    // The lines stay as they are (6-cell lines on a basic model too): only the grid switch changes them.
    m_program.m_bBasicModel = choice.bBasic ? 1 : 0;
    m_program.SetGridGeometry();
    // Comment rows keep their rows: the row count is the new grid plus them.
    m_program.m_nLineCount = std::min(kDisplayRows, m_program.m_nGridLines + m_program.CommentRowCount());
    m_editor.RefreshUsageStrings();
    if (GetSafeHwnd())
        OnInitialUpdate();
    m_panel.LayoutPanel(1, 0, 0);
    Invalidate(TRUE);
}

void CZephLADDERView::OnUpdateChangeModel(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bCommPoll);
}

// ---- hosts

void CZephLADDERView::InvalidateEditArea() {
    // Only the panel column right of the rail: a panel shown, hidden or pinned leaves the ladder as it is.
    if (!GetSafeHwnd())
        return;
    const int rail = m_editor.RightRail() - GetScrollPosition().x;
    const CRect column(rail + 2, kGridTop, rail + 311, m_editor.m_rcLadder.bottom);
    InvalidateRect(&column, FALSE);
}

void CZephLADDERView::RelayoutKeepScroll() {
    if (!GetSafeHwnd())
        return;
    const CPoint scroll = GetScrollPosition();
    OnInitialUpdate();
    ScrollToPosition(scroll);
}

void CZephLADDERView::SetModified() {
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(TRUE);
}

int CZephLADDERView::DocModelCode() const {
    const CLadDocModel* pDoc = DocModel();
    return pDoc ? pDoc->m_nModelCode : 0xFF;
}

int CZephLADDERView::DocStationId() const {
    const CLadDocModel* pDoc = DocModel();
    return pDoc ? pDoc->m_nStationId : 1;
}

void CZephLADDERView::SetEditorCursor(UINT nCursorId) {
    m_nEditorCursor = nCursorId;
    HCURSOR hCursor = nCursorId ? ::LoadCursor(AfxGetResourceHandle(), nCursorId) : nullptr;
    if (!hCursor)
        hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(hCursor);
}

int CZephLADDERView::VisibleRows() const {
    CRect rc;
    GetClientRect(&rc);
    return std::max(1, (int)rc.Height() / kRowPixels);
}

BOOL CZephLADDERView::AskDeleteRow(int nRow) {
    CString text, caption;
    text.Format(kIdsDeleteLine, nRow);
    caption.LoadString(kIdsDeleteLineCaption);
    return MessageBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CZephLADDERView::ShowEditorMessage(const CString& strText) {
    CString caption;
    caption.LoadString(kIdsViewCaption);
    MessageBox(strText, caption, MB_OK | MB_ICONINFORMATION);
}

void CZephLADDERView::InvalidateLadderArea() {
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CZephLADDERView::ScrollViewToRow(int nRow) {
    if (!GetSafeHwnd())
        return;
    // Only a row out of view moves the view: by as many rows as it lies beyond the last or before the first.
    CRect rc;
    GetClientRect(&rc);
    const int top = GetScrollPosition().y;
    ScrollRowIntoView(nRow, (top + rc.Height() - kGridTop) / kRowPixels - 1);
}

void CZephLADDERView::KeepRowInView(int nRow) {
    if (!GetSafeHwnd())
        return;
    // Cut and Paste: the last row counted in view is the top row plus the whole rows of the client height
    // less two.
    CRect rc;
    GetClientRect(&rc);
    ScrollRowIntoView(nRow, GetScrollPosition().y / kRowPixels + rc.Height() / kRowPixels - 2);
    Invalidate(FALSE);
}

void CZephLADDERView::ScrollRowIntoView(int nRow, int nLastRow) {
    // A row below nLastRow or above the top row moves the view by as many rows.
    const CPoint scroll = GetScrollPosition();
    const int top = scroll.y;
    const int firstRow = top / kRowPixels;
    int pos = top;
    if (nRow > nLastRow)
        pos = top + (nRow - nLastRow) * kRowPixels;
    else if (nRow < firstRow)
        pos = top + (nRow - firstRow) * kRowPixels;
    if (pos != top)
        ScrollToPosition(CPoint(scroll.x, std::max(0, pos)));
}

void CZephLADDERView::ShowModelName(int nModelIndex) {
    if (CLadDocModel* pDoc = DocModel())
        SetStatusPane(4, pDoc->ModelName(nModelIndex));
}

void CZephLADDERView::WriteDocModel(int nModelIndex, int nStationId) {
    if (CLadDocModel* pDoc = DocModel()) {
        CString strBrand;
        strBrand.LoadString(IDS_LAD_BRAND_WORD);
        pDoc->m_nModelIndexDoc = nModelIndex;
        pDoc->m_nModelCode = nModelIndex < 0 ? 0 : ModelCodeFor(strBrand.View(), (unsigned)nModelIndex, true);
        pDoc->m_nStationId = nStationId;
    }
    m_session.m_nStationId = nStationId;
    ShowModelName(nModelIndex);
}

void CZephLADDERView::SetStatusPane(int nPane, const CString& strText) {
    if (ILadFrame* pFrame = GetLadFrame())
        pFrame->SetStatusPane(nPane, strText);
}

void CZephLADDERView::RepaintView() {
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

HWND CZephLADDERView::PollWindow() {
    return GetSafeHwnd();
}

void CZephLADDERView::ArmSimTimer(UINT nId, UINT nMs) {
    if (GetSafeHwnd())
        SetTimer(nId, nMs, nullptr);
}

void CZephLADDERView::KillSimTimer(UINT nId) {
    if (GetSafeHwnd())
        KillTimer(nId);
}

void CZephLADDERView::ShowSimMessage(const CString& strText) {
    CString strCaption;
    strCaption.LoadString(kIdsMessageCaption);
    if (GetSafeHwnd())
        MessageBox(strText, strCaption, MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
}

int CZephLADDERView::SimModelCode() {
    const CLadDocModel* pDoc = DocModel();
    return pDoc ? pDoc->m_nModelCode : 8;
}

int CZephLADDERView::SimStationId() {
    const CLadDocModel* pDoc = DocModel();
    return pDoc ? pDoc->m_nStationId : 1;
}

void CZephLADDERView::SimulationSwitched(bool bOn) {
    m_panel.LayoutPanel(1, 0, 0);
    m_panel.SimulationSwitched(bOn);
    // Switched off, the ladder shows no live states.
    if (!bOn)
        m_live = LadLiveState();
}

CZephLADDERView::ShownState CZephLADDERView::TakeShownState() const {
    ShownState shown{std::make_unique<CLadRunState>(m_simulator.m_state), m_live};
    std::copy(std::begin(m_program.m_drStoredValues), std::end(m_program.m_drStoredValues), shown.stored.begin());
    return shown;
}

void CZephLADDERView::InvalidateShownChanges(const ShownState& before) {
    if (!GetSafeHwnd())
        return;
    // The run screen shows the states of every element on its pages, terminals and lamps.
    if (m_panel.m_bRunScreen) {
        if (m_live != before.live || m_simulator.m_state != *before.pState ||
            !std::equal(before.stored.begin(), before.stored.end(), std::begin(m_program.m_drStoredValues)))
            Invalidate(FALSE);
        return;
    }
    // The edit screen: the rows, operand rows and panels that show a change, and the clock panels once
    // their minute or date moved on.
    const CRect rcVisible = VisibleLogicalRect();
    std::vector<CRect> areas;
    m_editor.ShownChanges(before.live, *before.pState, before.stored, rcVisible, areas);
    if (const CString clock = m_editor.ShownPanelClock(); clock != m_strShownClock) {
        m_strShownClock = clock;
        for (int nRow : m_editor.ClockPanelRows())
            areas.push_back(m_editor.RowBand(nRow, rcVisible));
    }
    const CPoint scroll = GetScrollPosition();
    for (CRect& rc : areas) {
        rc.OffsetRect(-scroll.x, -scroll.y);
        InvalidateRect(&rc, FALSE);
    }
}

CRect CZephLADDERView::VisibleLogicalRect() const {
    CRect rc;
    GetClientRect(&rc);
    rc.OffsetRect(GetScrollPosition());
    return rc;
}

void CZephLADDERView::InvalidateLadderRow(int nRow) {
    if (!GetSafeHwnd())
        return;
    CRect rc = m_editor.RowBand(nRow, VisibleLogicalRect());
    rc.OffsetRect(-GetScrollPosition());
    InvalidateRect(&rc, FALSE);
}

void CZephLADDERView::TakeScanStates() {
    // The editor paints the states of the last scan: each cell's, and a block coil's in its block slot.
    const int nCells = std::min(m_program.CellsPerLine(), 6);
    const int nLines = std::min(m_program.m_nGridLines, std::min(kMaxGridLines, kDisplayRows));
    for (int r = 0; r < nLines; ++r) {
        for (int k = 0; k < nCells; ++k)
            m_live.cellState[r][k] = m_simulator.m_state.m_cellState[r][k];
        const int nCoil = m_simulator.m_state.m_cellState[r][nCells - 1];
        m_live.blockState[r][0] = m_live.blockState[r][4] = nCoil;
    }
    // The operand rows show the scan's state rows: '*' under each element that is on.
    for (int i = 0; i < kUsageRows && i < kStateRows; ++i)
        m_live.strLive[i] = m_simulator.m_state.m_strStateRows[i];
}

void CZephLADDERView::OnInputStatusTool() {
    if (m_inputStatusDlg.GetSafeHwnd()) {
        if (ToolShown(m_inputStatusDlg)) {
            m_inputStatusDlg.GetWindowRect(&m_placeInputStatus.rc);
            m_inputStatusDlg.DestroyWindow();
        } else {
            m_inputStatusDlg.ShowWindow(SW_SHOW);
        }
        return;
    }
    if (!m_inputStatusDlg.Create(kInputStatusTemplate, this))
        return;
    m_inputStatusDlg.RefreshButtons();
    if (m_placeInputStatus.bPlaced) {
        m_inputStatusDlg.MoveWindow(&m_placeInputStatus.rc);
    } else {
        // The first place is the screen point (2, client top + 200): the view's client numbers taken as screen
        // coordinates, as the switch panel's first place is.
        CRect client, rc;
        GetClientRect(&client);
        m_inputStatusDlg.GetWindowRect(&rc);
        m_inputStatusDlg.MoveWindow(2, client.top + 200, rc.Width(), rc.Height());
    }
    if (!m_panel.m_bRunScreen || m_session.m_bMonitor) {
        m_inputStatusDlg.ShowWindow(SW_SHOW);
        m_placeInputStatus.bPlaced = 1;
    }
}

void CZephLADDERView::OnUpdateInputStatusTool(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bMonitor || m_simulator.m_bSimulation);
    pCmdUI->SetCheck(ToolShown(m_inputStatusDlg) ? 1 : 0);
}

void CZephLADDERView::OnSimAnalogTool() {
    if ((SimModelCode() & 0x08) || m_panel.m_bRunScreen)
        return;
    if (m_simAnalogDlg.GetSafeHwnd()) {
        if (ToolShown(m_simAnalogDlg)) {
            m_simAnalogDlg.GetWindowRect(&m_placeSimAnalog.rc);
            m_simAnalogDlg.DestroyWindow();
            m_bToolWndShown[1] = 0;
        } else {
            m_simAnalogDlg.ShowWindow(SW_SHOW);
            m_bToolWndShown[1] = 1;
        }
        return;
    }
    ++m_nSimAnalogCreated;
    CLadRunState& s = m_simulator.m_state;
    SimAnalogChannels& ch = m_simAnalogDlg.m_channels;
    for (int i = 0; i < 4; ++i) {
        ch.value[i] = s.m_fAnalogIn[i];
        ch.state[i] = s.m_simI[8 + i];
        // The threshold reads hundredths (the value as the tool shows it).
        ch.UpdateDigitalState(i, SimAnalogChannels::Hundredths(ch.value[i]));
    }
    if (!m_simAnalogDlg.Create(kSimAnalogTemplate, this))
        return;
    for (int i = 0; i < 4; ++i)
        m_simAnalogDlg.SetChannelValue(i, ch.value[i]);
    if (!m_placeSimAnalog.bPlaced) {
        // The first place is the screen point (view width - tool width, view height / 2 - (view height - tool
        // height) / 2): the view's window sizes taken as screen coordinates, whatever the view's own place.
        CRect view, tool;
        GetWindowRect(&view);
        m_simAnalogDlg.GetWindowRect(&tool);
        m_simAnalogDlg.MoveWindow(view.Width() - tool.Width(), view.Height() / 2 - (view.Height() - tool.Height()) / 2,
                                  tool.Width(), tool.Height());
    }
    m_simAnalogDlg.ShowWindow(SW_SHOW);
    m_placeSimAnalog.bPlaced = 1;
}

void CZephLADDERView::OnUpdateSimAnalogTool(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation && !m_panel.m_bRunScreen && !(SimModelCode() & 0x08));
    pCmdUI->SetCheck(ToolShown(m_simAnalogDlg) ? 1 : 0);
}

void CZephLADDERView::AnalogChanged() {
    m_inputStatusDlg.RefreshButtons();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CZephLADDERView::StimulusDroveAnalog(int n, int nState) {
    if (n < 1 || n > 4 || !m_simAnalogDlg.GetSafeHwnd())
        return;
    m_simAnalogDlg.m_channels.state[n - 1] = nState;
    const UINT nButton = kAnalogOnFirst + 2 * (UINT)(n - 1) + (nState ? 0 : 1);
    m_simAnalogDlg.SendMessage(WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), 0);
}

void CZephLADDERView::PutAwayToolWindows() {
    if (!m_panel.m_bRunScreen)
        m_bToolWndShown[4] = ToolShown(m_inputStatusDlg) ? 1 : 0;
    m_bToolWndShown[1] = ToolShown(m_simAnalogDlg) ? 1 : 0;
    if (m_inputStatusDlg.GetSafeHwnd()) {
        m_inputStatusDlg.GetWindowRect(&m_placeInputStatus.rc);
        m_inputStatusDlg.DestroyWindow();
    }
    if (m_simAnalogDlg.GetSafeHwnd()) {
        m_simAnalogDlg.GetWindowRect(&m_placeSimAnalog.rc);
        m_simAnalogDlg.DestroyWindow();
    }
    PutAwayOtherTools();
}

void CZephLADDERView::BringBackToolWindows() {
    if (m_bToolWndShown[4] && !ToolShown(m_inputStatusDlg)) {
        OnInputStatusTool();
        if (m_panel.m_bRunScreen && m_inputStatusDlg.GetSafeHwnd())
            m_inputStatusDlg.ShowWindow(SW_HIDE);
    }
    if (m_bToolWndShown[1] && !m_panel.m_bRunScreen && !(SimModelCode() & 0x08) && !ToolShown(m_simAnalogDlg))
        OnSimAnalogTool();
    BringBackOtherTools();
}

void CZephLADDERView::RefreshScanToolWindows(bool) {
    TakeScanStates();
    m_inputStatusDlg.RefreshButtons();
    if (m_switchPanelDlg.GetSafeHwnd())
        m_switchPanelDlg.UpdateButtons();
}

void CZephLADDERView::ForceInput(const CString& strName, int nValue) {
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    ForceElement(relay, strName, nValue);
    // A poll already under way brings back the element as it was: the view keeps it as forced.
    const char* name = strName.GetString();
    const int nKind = strName.GetLength() >= 3 ? CLadScan::ContactKind(name[0]) : 0;
    if (nKind == kKindI || nKind == kKindX || nKind == kKindZ || nKind == kKindM || nKind == kKindN)
        m_session.NoteForced(nKind, CellNumber(name[1], name[2]) - 1, nValue ? 1 : 0);
}

void CZephLADDERView::InputClicked(int nAnalogChannel) {
    // The analog tool shows the value and the state the click gave the terminal.
    if (nAnalogChannel >= 1 && nAnalogChannel <= 4 && m_simAnalogDlg.GetSafeHwnd()) {
        const int c = nAnalogChannel - 1;
        m_simAnalogDlg.m_channels.state[c] = m_simulator.m_state.m_simI[8 + c] ? 0 : 1;
        const UINT nButton = kAnalogOnFirst + 2 * (UINT)c + (m_simulator.m_state.m_simI[8 + c] ? 0 : 1);
        m_simAnalogDlg.SendMessage(WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), 0);
    }
    // The cells and state rows from the states the click changed. While monitoring the marker range register
    // is the relay's: the refresh leaves it alone.
    m_simulator.m_scan.EvalLadder(m_session.m_bMonitor != 0);
    // The painters draw what the scan handed over: the click is drawn at once, also while the simulation is
    // paused and no scan follows.
    TakeScanStates();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

bool CZephLADDERView::RelayClock(LadClockReading& clock) {
    if (!m_session.m_bCommPoll)
        return false;
    clock.year = 2000 + g_relayClock.nYear;
    clock.month = g_relayClock.nMonth;
    clock.day = g_relayClock.nDay;
    clock.weekday = g_relayClock.nWeekday;
    clock.hour = g_relayClock.nHour;
    clock.minute = g_relayClock.nMinute;
    clock.second = g_relayClock.nSecond;
    return true;
}

void CZephLADDERView::FocusMainFrame() {
    if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->GetSafeHwnd())
        pMain->SetFocus();
}

// ---- the block-table dialog

BOOL CZephLADDERView::EditBlockTable(BlockTablePreset& preset) {
    // The editor preset the dialog from the coil cell and its tool; the answer goes back in the preset.
    m_bBlockDlgOpen = 1;
    const INT_PTR result = RunBlockTableDialog(m_program, *this, preset, this);
    m_bBlockDlgOpen = 0;
    // While the program runs OK stores only a comment typed on the page: the project has changed all the same.
    if (preset.bNoteStored)
        if (CDocument* pDoc = GetDocument())
            pDoc->SetModifiedFlag(TRUE);
    // The keys go back to the ladder.
    if (GetSafeHwnd())
        SetFocus();
    return result == IDOK ? TRUE : FALSE;
}

int CZephLADDERView::LiveValue(int nKind, int nIndex) const {
    return BlockLiveValue(m_program, m_simulator.m_state, nKind, nIndex);
}

int CZephLADDERView::LiveOperand(int nKind, int nIndex, int nOperand) const {
    return BlockLiveOperand(m_simulator.m_state, nKind, nIndex, nOperand);
}

BlockClock CZephLADDERView::LinkClock() const {
    return {g_relayClock.nYear, g_relayClock.nMonth, g_relayClock.nDay,
            g_relayClock.nHour, g_relayClock.nMinute, g_relayClock.nSecond};
}

} // namespace lad
