// Construction, destruction, painting and initial set-up of the FBD view, its mouse and commands handed to
// the sheet editor, and the host interfaces it implements for its parts (ISheetHost, IRelayHost,
// ISimulatorHost, IPanelHost).
#include "fbd/app/shell/LorvoPCView.h"

#include "fbd/app/Globals.h"
#include "fbd/app/shell/LorvoPCApp.h"
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/MainFrame.h"
#include "fbd/app/shell/ShellIds.h"

#include "common/app/CommandBars.h"
#include "common/app/PostedText.h"
#include "common/app/Brands.h"
#include "common/link/SerialLink.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "common/dialogs/RtcDlg.h"
#include "fbd/dialogs/ToolWindows.h"
#include "fbd/blocks/AnalogBlocks.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/blocks/SimpleBlocks.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace fbd {

CLorvoPCView* g_pLastView = nullptr;

IMPLEMENT_DYNCREATE(CLorvoPCView, CScrollView)

// The editor's command ids lie in the two bands at the end, which go to the editor's command table: an id the
// table has no row for routes on, so a command of the bands that nobody has built yet is greyed rather than
// offered. The first matching entry wins, so the view's own commands come before the bands.
BEGIN_MESSAGE_MAP(CLorvoPCView, CScrollView)
ON_COMMAND(ID_EDIT_PROPERTIES, OnEditProperties)
ON_COMMAND(ID_VIEW_MONITOR, OnMonitor)
ON_UPDATE_COMMAND_UI(ID_VIEW_MONITOR, OnUpdateMonitor)
ON_COMMAND(ID_ONLINE_RUN, OnRun)
ON_COMMAND(ID_ONLINE_STOP, OnStop)
ON_COMMAND(ID_ONLINE_QUIT, OnQuit)
ON_UPDATE_COMMAND_UI(ID_EDIT_PROPERTIES, OnUpdateEditProperties)
ON_COMMAND(ID_EDIT_PARAMETER_LIST, OnEditParameterList)
ON_UPDATE_COMMAND_UI(ID_EDIT_PARAMETER_LIST, OnUpdateEditParameterList)
ON_COMMAND(ID_EDIT_HMI_TEXT, OnEditHmiText)
ON_UPDATE_COMMAND_UI(ID_EDIT_HMI_TEXT, OnUpdateMonitorOff)
ON_COMMAND(ID_PANEL_ANALOG_SLIDER, OnAnalogInputPanel2022)
ON_COMMAND(ID_PANEL_ANALOG_INPUT, OnAnalogInputPanel)
ON_COMMAND(ID_PANEL_IO_STATUS, OnIoStatusPanel)
ON_COMMAND(ID_PANEL_HS_INPUT, OnHsInputPanel)
ON_COMMAND(ID_PANEL_SWITCH, OnToolWindow569)
ON_COMMAND(ID_PANEL_TEMP_INPUT, OnToggleWindow34002)
ON_COMMAND(ID_ONLINE_SET_ANALOG, OnSetAnalog)
ON_COMMAND(ID_SIM_RULES, OnTreeDialog33055)
ON_COMMAND(ID_VIEW_SIMULATOR, OnSimulator)
ON_COMMAND(ID_SIM_PAUSE, OnToggleRefresh)
ON_COMMAND(ID_SIM_STOP, OnStopSimulation33057)
ON_COMMAND(ID_ONLINE_SET_RTC, OnSetRtc)
ON_COMMAND(ID_ONLINE_LINK, OnLinkComPort)
// hover boxes and view toggles (ViewHover.cpp)
ON_UPDATE_COMMAND_UI(ID_ONLINE_LINK, OnUpdateMonitorOff)
ON_COMMAND(ID_VIEW_GRID_DOT, OnGridDot)
ON_UPDATE_COMMAND_UI(ID_VIEW_GRID_DOT, OnUpdateGridDot)
ON_COMMAND(ID_ONLINE_READ, OnOnlineRead)
ON_COMMAND(ID_ONLINE_WRITE, OnOnlineWrite)
// relay settings (SessionSettings.cpp)
ON_COMMAND(ID_ONLINE_PASSWORD, OnPassword)
ON_COMMAND(ID_ONLINE_DISPLAY_LANGUAGE, OnRelayLanguage)
ON_COMMAND(ID_ONLINE_SET_ID, OnSetId)
ON_COMMAND(ID_EDIT_FIND, OnFind)
ON_COMMAND(ID_EDIT_SYMBOL_TABLE, OnSymbolTable)
ON_UPDATE_COMMAND_UI(ID_ONLINE_PASSWORD, OnUpdatePassword)
ON_UPDATE_COMMAND_UI(ID_ONLINE_DISPLAY_LANGUAGE, OnUpdateRelayLanguage)
ON_UPDATE_COMMAND_UI(ID_ONLINE_SET_ID, OnUpdateSetId)
ON_COMMAND(ID_PALETTE_CONSTANTS, OnConstantsPalette)
ON_COMMAND(ID_PALETTE_LOGIC, OnLogicPalette)
ON_COMMAND(ID_PALETTE_FUNCTIONS, OnFunctionBlockPalette)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_TITLE_SETUP, OnPrintSetup)
ON_COMMAND(ID_FILE_PAGE_FORMAT, OnPageFormat)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_TITLE_SETUP, OnUpdatePrintSetup)
ON_UPDATE_COMMAND_UI(ID_PANEL_ANALOG_SLIDER, OnUpdateAnalogInputPanel2022)
ON_UPDATE_COMMAND_UI(ID_PANEL_ANALOG_INPUT, OnUpdateAnalogInputPanel)
ON_UPDATE_COMMAND_UI(ID_PANEL_IO_STATUS, OnUpdateIoStatusPanel)
ON_UPDATE_COMMAND_UI(ID_PANEL_HS_INPUT, OnUpdateHsInputPanel)
ON_UPDATE_COMMAND_UI(ID_PANEL_SWITCH, OnUpdateToolWindow569)
ON_UPDATE_COMMAND_UI(ID_PANEL_TEMP_INPUT, OnUpdateToggleWindow34002)
ON_UPDATE_COMMAND_UI(ID_SIM_PAUSE, OnUpdateToggleRefresh)
ON_UPDATE_COMMAND_UI(ID_SIM_STOP, OnUpdateStopSimulation33057)
ON_UPDATE_COMMAND_UI(ID_ONLINE_SET_RTC, OnUpdateSetRtc)
ON_UPDATE_COMMAND_UI(ID_VIEW_SIMULATOR, OnUpdateSimulator)
ON_UPDATE_COMMAND_UI(ID_ONLINE_RUN, OnUpdateNoTransfer)
ON_UPDATE_COMMAND_UI(ID_SIM_RULES, OnUpdateNoTransfer)
ON_UPDATE_COMMAND_UI(ID_ONLINE_33036, OnUpdateNoTransfer)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateEditingOnly)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateEditingOnly)
ON_UPDATE_COMMAND_UI(ID_SELECT_MODEL, OnUpdateSelectModel)
ON_UPDATE_COMMAND_UI(ID_FILE_PAGE_FORMAT, OnUpdateNotInKeypad)
ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateNotInKeypad)
ON_UPDATE_COMMAND_UI(ID_ONLINE_QUIT, OnUpdateDefault)
ON_UPDATE_COMMAND_UI(ID_ONLINE_STOP, OnUpdateDefault)
ON_UPDATE_COMMAND_UI(ID_EDIT_SYMBOL_TABLE, OnUpdateDefault)
ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE, OnUpdateDefault)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateDefault)
ON_UPDATE_COMMAND_UI(ID_PALETTE_CONSTANTS, OnUpdateCcPalette)
ON_UPDATE_COMMAND_UI(ID_PALETTE_LOGIC, OnUpdateLogicPalette)
ON_UPDATE_COMMAND_UI(ID_PALETTE_FUNCTIONS, OnUpdateFunctionPalette)
ON_UPDATE_COMMAND_UI(ID_FILE_NEW_FBD, OnUpdateFileCommands)
ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE_ALL, OnUpdateFileCommands)
ON_UPDATE_COMMAND_UI(ID_ONLINE_SET_ANALOG, OnUpdateFileCommands)
ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateFileCommands)
ON_UPDATE_COMMAND_UI(ID_ONLINE_READ, OnUpdateLinkCommands)
ON_UPDATE_COMMAND_UI(ID_ONLINE_WRITE, OnUpdateLinkCommands)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_KILLFOCUS()
ON_WM_RBUTTONUP()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_TIMER()
ON_COMMAND(ID_VIEW_KEYPAD, OnKeyPad)
ON_COMMAND(ID_VIEW_FBD, OnFbd)
ON_UPDATE_COMMAND_UI(ID_VIEW_KEYPAD, OnUpdateKeyPad)
ON_UPDATE_COMMAND_UI(ID_VIEW_FBD, OnUpdateFbd)
ON_COMMAND_TABLE_PART(32768, 33199, EditorCommands, EditorPart)
ON_COMMAND_TABLE_PART(57600, 57699, EditorCommands, EditorPart)
END_MESSAGE_MAP()

namespace {

// The area the relay picture is centred in: fixed sizes for the two small screens, else the whole screen.
CSize PanelAreaFor(int cx, int cy) {
    if (cx == 1024)
        return CSize(1020, 612);
    if (cx == 800)
        return CSize(795, 445);
    return CSize(cx, cy);
}

} // namespace

CLorvoPCView::CLorvoPCView()
    : m_simulator(m_program, *this), m_session(m_program, *this), m_panel(m_program, *this),
      m_editor(m_program, *this, SharedSheetClipboard(),
               RunModeRefs{m_simulator.m_bSimulation, m_session.m_bMonitoring, m_panel.m_bKeyPad,
                           m_session.m_bUploading, m_session.m_bDownloading, m_session.m_bLinked}),
      m_hmi(m_program), m_printJob(m_program, *this) {
    m_noticeDlg.SetLinkOwner(&m_session);
    HookRelaySettings();
    CString strBrand = BuildBrandWord();
    m_nBrandSetting = (IsBrand(strBrand, "DRAVIK") || IsBrand(strBrand, "PELLAM")) ? 1 : 0;
    m_panel.m_bBrandWordMatch = CPanelEmulator::BrandWordMatch(strBrand);
    // The 'U' settings frames (the Write's set-up and the Set ID dialog's) carry the brand setting shifted
    // left by four as their third value.
    m_session.m_nSwuSetting = m_nBrandSetting;
    m_session.m_settings.m_nSwuThird = m_nBrandSetting;

    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    m_panel.m_szPanelArea = PanelAreaFor(screen.GetDeviceCaps(HORZRES), screen.GetDeviceCaps(VERTRES));

    // The relay's built-in menu characters, shared by every view, from the font file.
    LoadBuiltinGlyphs(g_pFontFile, strBrand);
    std::memset(m_program.m_userGlyphs, 0, sizeof m_program.m_userGlyphs);

    for (int i = 0; i < 13; ++i)
        m_bitmaps[i].LoadBitmap(kPanelBitmaps[i]);

    g_nPageWidth = kDefaultPageWidth;
    g_nPageHeight = kDefaultPageHeight;
    m_editor.m_fZoom = 0.8f;
    m_bGridDot = 1;
    m_pSheetBitmap = new CBitmap;
    m_pSheetDC = new CDC;
    m_pPanelBitmap2 = new CBitmap;
    m_pPanelDC = new CDC;
    m_pPanelBitmap = new CBitmap;

    m_bLargeFonts = screen.GetDeviceCaps(LOGPIXELSX) > 96 ? 1 : 0;

    for (auto& row : m_panel.m_analogValueGlyphs) {
        row[0] = GlyphFromChar('0');
        row[1] = GlyphFromChar('.');
        row[2] = GlyphFromChar('0');
        row[3] = GlyphFromChar('0');
    }

    // The tool window objects live with the view; their windows come and go with the panel commands.
    m_pLinkValueWnd = new CSwitchStateTable;
    m_pSliderPanel = new CSimAnalogDlg;
    m_pToolWnd569 = new CSwitchPanelDlg;
    m_pIoStatusPanel = new CInputStatusDlg;
    m_pHsInputDlg = new CHsiModeDlg;
    m_pAnalogInDlg = new CAnalogInputPanelDlg;
    m_pRtcDlg = new CRtcDlg;
}

CLorvoPCView::~CLorvoPCView() {
    g_pLastView = nullptr;
    auto destroy = [](auto*& p) {
        if (p && p->GetSafeHwnd())
            p->DestroyWindow();
        delete p;
        p = nullptr;
    };
    destroy(m_pSliderPanel);
    destroy(m_pValueDlg);
    destroy(m_pToolWnd569);
    destroy(m_pIoStatusPanel);
    destroy(m_pHsInputDlg);
    delete m_pSheetBitmap;
    delete m_pSheetDC;
    destroy(m_pProgressDlg);
    delete m_pPanelBitmap2;
    delete m_pPanelDC;
    delete m_pPanelBitmap;
    if (m_session.m_bLinked)
        g_link.Close();
    destroy(m_pAnalogInDlg);
    destroy(m_pWnd34002);
    destroy(m_pRtcDlg);
    delete m_pLinkValueWnd;
    m_pLinkValueWnd = nullptr;
    g_link.Release(&m_session);
}

CLorvoPCDoc* CLorvoPCView::GetDocument() const {
    return dynamic_cast<CLorvoPCDoc*>(CScrollView::GetDocument());
}

void CLorvoPCView::OnInitialUpdate() {
    m_editor.m_pDoc = GetDocument();
    CScrollView::OnInitialUpdate();
    const CSize total((int)((float)m_program.m_nPagesAcross * (float)g_nPageWidth * m_editor.m_fZoom),
                      (int)((float)g_nPageHeight * (float)m_program.m_nPagesDown * m_editor.m_fZoom));
    SetScrollSizes(MM_TEXT, total);
    // The loaded diagram becomes the first entry of the undo history.
    m_editor.ResetUndoHistory();
    if (m_toolTip.Create(this)) {
        m_toolTip.Activate(TRUE);
        m_toolTip.SetTipBkColor(RGB(255, 255, 0));
    }
    CreateTempPanel();
}

void CLorvoPCView::OnDraw(CDC* pDC) {
    if (m_panel.m_bKeyPad)
        DrawPanel(pDC);
    else
        m_editor.DrawSheet(pDC);
    if (!m_session.m_bUploading && !m_session.m_bDownloading && m_pProgressDlg &&
        m_pProgressDlg->GetSafeHwnd() && m_pProgressDlg->IsWindowVisible())
        m_pProgressDlg->ShowWindow(SW_HIDE);
}

BOOL CLorvoPCView::OnEraseBkgnd(CDC* pDC) {
    return TRUE; // the sheet is painted whole from its memory bitmap
}

void CLorvoPCView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    pDC->SetMapMode(MM_TEXT);
    CScrollView::OnPrepareDC(pDC, pInfo);
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse and commands: the panel's keypad handlers come with the keypad editor; the sheet's are the editor's.

// The release goes to the window under the pointer, which need not be the one that had the press: a double
// click that closes a dialog over the view (the Open dialog's file list) comes up on the view. Only a press
// seen here makes the moves with the button held a drag and the release the end of one.
void CLorvoPCView::NoteLeftPress() {
    // A press whose handler ran a dialog may have had its release taken by that dialog.
    m_bLeftPressHere = ::GetKeyState(VK_LBUTTON) < 0;
}

void CLorvoPCView::OnLButtonDown(UINT nFlags, CPoint point) {
    m_bLeftPressHere = true;
    if (!m_panel.m_bKeyPad)
        m_editor.OnSheetLButtonDown(nFlags, point);
    else
        m_panel.OnPanelLButtonDown(nFlags, PanelPoint(point));
    NoteLeftPress();
}

void CLorvoPCView::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!m_bLeftPressHere)
        return;
    m_bLeftPressHere = false;
    if (!m_panel.m_bKeyPad)
        m_editor.OnSheetLButtonUp(nFlags, point);
    else
        m_panel.OnPanelLButtonUp(nFlags, PanelPoint(point));
}

void CLorvoPCView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    m_bLeftPressHere = true;
    m_editor.OnLButtonDblClk(nFlags, point);
    NoteLeftPress();
}

void CLorvoPCView::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bLeftPressHere)
        nFlags &= ~(UINT)MK_LBUTTON; // the button is held for another window: a plain move here
    if (!m_panel.m_bKeyPad && !m_session.m_bMonitoring)
        m_editor.OnSheetMouseMove(nFlags, point);
    else if (m_panel.m_bKeyPad)
        m_panel.OnPanelMouseMove(nFlags, PanelPoint(point));
}

void CLorvoPCView::OnRButtonDown(UINT nFlags, CPoint point) {
    if (!m_panel.m_bKeyPad)
        m_editor.OnSheetRButtonDown(nFlags, point);
    else
        m_panel.OnPanelRButtonDown();
}

BOOL CLorvoPCView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    Invalidate(TRUE);
    return CScrollView::OnMouseWheel(nFlags, zDelta, pt);
}

// Each timer goes to the part that armed it; Zoom Back's is the view's own.
void CLorvoPCView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimerZoomBack) {
        // Zoom Back's redraw after the frame has settled.
        KillTimer(kTimerZoomBack);
        Invalidate(TRUE);
        return;
    }
    // The panel's live screens follow each scan (the simulator's ShowScanPanelScreen).
    if (CFbdSimulator::OwnsTimer((UINT)nIDEvent))
        return m_simulator.OnTimer((UINT)nIDEvent);
    if (CPanelEmulator::OwnsTimer((UINT)nIDEvent))
        return m_panel.OnTimer((UINT)nIDEvent);
    if (CRelaySession::OwnsTimer((UINT)nIDEvent)) {
        // A tick that ends a Read or Write or changes the link or the monitoring updates the toolbars at once
        // (no idle update follows a timer message).
        auto states = [this] {
            return (m_session.m_bLinked ? 1 : 0) | (m_session.m_bMonitoring ? 2 : 0) |
                   (m_session.m_bUploading ? 4 : 0) | (m_session.m_bDownloading ? 8 : 0);
        };
        const int nStatesBefore = states();
        m_session.OnTimer((UINT)nIDEvent);
        if (states() != nStatesBefore)
            UpdateCommandBarsNow();
        // Each link poll while monitoring shows the relay's states on the I/O status panel.
        if (nIDEvent == kTimerLinkPoll && m_session.m_bMonitoring)
            RefreshIoStatusPanel();
        if (nIDEvent == kTimerMonitorRedraw && m_panel.m_bKeyPad)
            m_panel.OnLiveStep();
        return;
    }
    CScrollView::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------------------------------------------------------
// The sheet editor's window hooks

SheetViewport CLorvoPCView::GetViewport() const {
    SheetViewport vp;
    if (!GetSafeHwnd())
        return vp;
    CRect rc;
    GetClientRect(&rc);
    vp.client = CSize(rc.Width(), rc.Height());
    vp.scroll = GetScrollPosition();
    return vp;
}

void CLorvoPCView::SetDocModified() {
    if (CLorvoPCDoc* pDoc = GetDocument())
        pDoc->SetModifiedFlag(TRUE);
}

void CLorvoPCView::InvalidateSheet(BOOL bErase) {
    if (GetSafeHwnd())
        Invalidate(bErase);
}

void CLorvoPCView::InvalidateFrame() {
    if (CMainFrame* pFrame = GetMainFrame(); pFrame && pFrame->GetSafeHwnd()) {
        pFrame->Invalidate();
        pFrame->RecalcLayout();
    }
}

void CLorvoPCView::ShowViewMessage(const CString& strText) {
    m_msgDlg.m_strText = strText;
    m_msgDlg.DoModal();
}

void CLorvoPCView::ShowSystemMessage(const CString& strText) {
    AfxMessageBox(strText);
}

void CLorvoPCView::SetSheetCursor(UINT nCursor) {
    HCURSOR hCursor = nCursor == kCursorArrow ? ::LoadCursor(nullptr, IDC_ARROW)
                                              : ::LoadCursor(AfxGetResourceHandle(), nCursor);
    if (hCursor)
        ::SetCursor(hCursor);
}

void CLorvoPCView::ClipCursorToClient(BOOL bClip) {
    if (!bClip || !GetSafeHwnd()) {
        ::ClipCursor(nullptr);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    ClientToScreen(&rc);
    ::ClipCursor(&rc);
}

CPoint CLorvoPCView::CursorScreenPos() const {
    CPoint pt(0, 0);
    ::GetCursorPos(&pt);
    return pt;
}

// Menu 183 (the sheet) gets its items enabled by the edit state; menu 185 (an item) shows as loaded.
void CLorvoPCView::ShowContextMenu(UINT nMenu, CPoint ptScreen) {
    CMenu menu;
    if (!menu.LoadMenu(nMenu))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    if (nMenu == kMenuSheet) {
        auto enable = [&](UINT nId, bool b) { pPopup->EnableMenuItem(nId, b ? MF_ENABLED : MF_GRAYED); };
        enable(ID_EDIT_PASTE_HERE, m_editor.CanPasteVariant());
        enable(ID_EDIT_UNDO, m_editor.m_undo.i > 0);
        enable(ID_EDIT_REDO, m_editor.m_undo.n > m_editor.m_undo.i);
        enable(ID_EDIT_PROPERTIES, m_editor.m_nSelBlocks > 0);
    }
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this);
}

void CLorvoPCView::SetViewTimer(UINT nId, UINT nElapse) {
    if (GetSafeHwnd())
        SetTimer(nId, nElapse, nullptr);
}

void CLorvoPCView::SetScrollSizes(CSize total) {
    if (GetSafeHwnd())
        CScrollView::SetScrollSizes(MM_TEXT, total);
}

// Monitor on or off (the relay session switches the monitor). Once the session's check has passed (the
// older relay's limits), a Key Pad at its menu level leaves its page before any exchange, in both directions,
// so a Monitor on that ends on a refusal or a failed exchange leaves the panel on its main menu too. Monitor
// on starts the panel over, the Key Pad at its main menu's first line; Monitor off puts the sheet back to
// editing with the Select tool and leaves the Key Pad where it was (a block's page is drawn again with the
// project's values), as Quit does.
void CLorvoPCView::OnMonitor() {
    // A running simulation ends first.
    if (m_simulator.m_bSimulation)
        OnSimulator();
    if (!m_session.MonitorCheckPasses())
        return;
    const int bWasMonitoring = m_session.m_bMonitoring;
    m_panel.MonitorCommandStarts();
    m_session.SwitchMonitor();
    if (m_session.m_bMonitoring == bWasMonitoring)
        return;
    if (bWasMonitoring) {
        // The Key Pad's blink goes on at the pace it had.
        ResetEditingTool();
        m_panel.MonitorQuit();
    } else {
        m_panel.MonitorSwitchedOn();
    }
}

// Online > Simulator (Ctrl+I): the simulation of the drawn program on the PC starts or ends. Starting ends
// the current editing tool and, in Key Pad mode, makes the sheet's link records follow the pins the keys linked
// (as leaving Key Pad mode and Save do there); ending gives the sheet back to editing.
void CLorvoPCView::OnSimulator() {
    if (m_simulator.m_bSimulation) {
        // Which tool windows the user had open comes back with the next start.
        RecordToolWindows();
        m_simulator.Stop(m_session.m_bLinked != 0);
        PutAwayToolWindows();
        m_simulator.PutBackStoredInputs();
        // The sheet is back to editing with the selection tool.
        ResetEditingTool();
        SetStatusPane(2, "Stop");
    } else {
        if (m_session.m_bMonitoring)
            return;
        m_editor.StopPlacing();
        if (m_panel.m_bKeyPad)
            m_editor.DropInvalidLinks();
        // The data links exchange their bits through the switch panel's table.
        m_simulator.m_engine.m_pSwitchStates = m_pLinkValueWnd ? m_pLinkValueWnd->m_bState : nullptr;
        m_simulator.Start();
        SetStatusPane(2, "Run");
        BringBackToolWindows();
    }
    m_panel.SimulationSwitched(m_simulator.m_bSimulation != 0);
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CLorvoPCView::EndSimulation() {
    if (m_simulator.m_bSimulation)
        OnSimulator();
}

void CLorvoPCView::StoredValuesInPlace(bool bInPlace) {
    m_simulator.StoredValuesInPlace(bInPlace);
    m_session.StoredValuesInPlace(bInPlace);
}

CWnd* CLorvoPCView::GetToolWindow(ToolWindow kind) const {
    switch (kind) {
        case ToolWindow::SliderPanel:
            return m_pSliderPanel;
        case ToolWindow::SwitchPanel:
            return m_pToolWnd569;
        case ToolWindow::HsInput:
            return m_pHsInputDlg;
        case ToolWindow::IoStatus:
            return m_pIoStatusPanel;
        case ToolWindow::AnalogIn:
            return m_pAnalogInDlg;
        case ToolWindow::TempPanel:
            return m_pWnd34002;
        case ToolWindow::ValueDlg:
            return m_pValueDlg;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// IRelayHost, ISimulatorHost, IPanelHost

void CLorvoPCView::SetPartTimer(UINT nId, UINT nElapse) {
    if (GetSafeHwnd())
        SetTimer(nId, nElapse);
}

void CLorvoPCView::KillPartTimer(UINT nId) {
    if (GetSafeHwnd())
        KillTimer(nId);
}

void CLorvoPCView::HideProgressWindow() {
    if (m_pProgressDlg && m_pProgressDlg->GetSafeHwnd())
        m_pProgressDlg->ShowWindow(SW_HIDE);
}

void CLorvoPCView::RepaintView() {
    if (GetSafeHwnd())
        Invalidate();
}

int CLorvoPCView::DocStationId() {
    CLorvoPCDoc* pDoc = GetDocument();
    return pDoc ? pDoc->m_nStationId : g_nStationId.load();
}

void CLorvoPCView::SetDocStation(int nStation) {
    if (CLorvoPCDoc* pDoc = GetDocument())
        pDoc->m_nStationId = nStation;
}

// A station number set on the relay's keys (or read from the relay by the set-up page) is the project's, and
// the data link blocks that take the project's station follow it, as after Online > Set ID.
void CLorvoPCView::SetPanelStationId(int nStation) {
    SetDocStation(nStation);
    m_session.SyncLinkBlockStations();
}

void CLorvoPCView::ShowMessageDialog(const CString& strText) {
    m_msgDlg.m_strText = strText;
    m_msgDlg.DoModal();
}

BOOL CLorvoPCView::AskQuestion(const CString& strText) {
    m_questionDlg.m_strText = strText;
    return m_questionDlg.DoModal() == IDOK;
}

BOOL CLorvoPCView::RunStationSearch(int nFrom, int nTo, BOOL bQuiet, int& nFound) {
    m_noticeDlg.m_bQuiet = bQuiet;
    m_noticeDlg.m_nFirst = nFrom;
    m_noticeDlg.m_nLast = nTo;
    m_noticeDlg.DoModal();
    nFound = m_noticeDlg.m_nFoundId;
    return m_noticeDlg.m_bFound;
}

void CLorvoPCView::PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    posted::PostToMainWindow(message, wParam, lParam);
}

void CLorvoPCView::SetFrameStatusPane(int nPane, const CString& strText) {
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetStatusPane(nPane, strText);
}

CLorvoPCView* GetActiveFbdView() {
    CMainFrame* pFrame = GetMainFrame();
    if (!pFrame)
        return nullptr;
    CMDIChildWnd* pChild = pFrame->MDIGetActive();
    return pChild ? dynamic_cast<CLorvoPCView*>(pChild->GetActiveView()) : nullptr;
}

} // namespace fbd
