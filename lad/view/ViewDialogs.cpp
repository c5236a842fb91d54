// The view's dialog openers: each hands its dialog the program and what it needs of the view, runs it and
// takes the view's share of the result (the document's modified mark, the undo step).
#include "lad/view/LadGlobals.h"
#include "lad/view/ZephLADDERView.h"

#include "lad/dialogs/AnalogGainDlg.h"
#include "lad/dialogs/AnalogOutputDlg.h"
#include "lad/dialogs/DataRegisterTableDlg.h"
#include "lad/dialogs/HmiScreenDlg.h"
#include "lad/dialogs/LineCommentDlg.h"
#include "lad/dialogs/SystemSettingsDlg.h"
#include "lad/dialogs/blocktable/OperandNoteDlg.h"
#include "lad/program/LadBrand.h"

#include "common/dialogs/BitMaskDlg.h"
#include "common/dialogs/LanguageDlg.h"
#include "common/dialogs/MessageDlg.h"

#include <algorithm>
#include <cstring>

namespace lad {

void CZephLADDERView::OnEditHmi() {
    RunHmiEditor(0);
}

// Opened from the block-table dialog's HMI page, the editor belongs to that dialog, which takes no click
// meanwhile: it is not closed under the editor, nor is a second editor opened from it.
bool CZephLADDERView::EditHmiScreens(CWnd* pOwner, int nScreen, const std::array<bool, 31>& modeOne) {
    return RunHmiEditor(nScreen, &modeOne, pOwner) == IDOK;
}

INT_PTR CZephLADDERView::RunHmiEditor(int nScreen, const std::array<bool, 31>* pModeOne, CWnd* pOwner) {
    CHmiScreenDlg dlg(m_program, pOwner != nullptr ? pOwner : this);
    if (pModeOne != nullptr)
        dlg.m_presetModeOne = *pModeOne;
    CString brand;
    brand.LoadString(61504);
    dlg.m_settings.bNewGlyphs =
        HmiUsesNewGlyphs(m_session.m_bCommPoll != 0, m_session.m_fFirmwareVersion, m_program.m_header);
    dlg.m_settings.nCharset = m_program.m_nPanelLanguage2;
    dlg.m_settings.bBrandCodes = IsBrandWord(brand, "PELLAM");
    dlg.m_nPresetScreen = nScreen;
    dlg.m_bLargeLayout = m_bLargeFonts;
    dlg.m_bFontOpen = g_pFontFile != nullptr;
    dlg.m_pBuiltinGlyphs = g_hzGlyphs;
    dlg.m_pFontFile = g_pFontFile;
    dlg.m_onWritten = [this] {
        if (CDocument* pDoc = GetDocument())
            pDoc->SetModifiedFlag(TRUE);
        m_editor.TakeUndoSnapshot();
    };
    // The gains belong to the editor, which takes no click while they are open.
    dlg.m_editAnalogGain = [this](CWnd* pEditor) { RunAnalogGains(pEditor); };
    return dlg.DoModal();
}

// ---- the data register table, analog gains, the relay's password, system settings

void CZephLADDERView::OnEditDataRegisters() {
    BYTE before[kDrTableBytes];
    std::memcpy(before, m_program.m_tblDR, sizeof before);
    if (RunDataRegisterTable(this, m_program) != IDOK)
        return;
    // The data registers are not in the undo ring: a change marks the project and takes no undo step.
    if (std::memcmp(before, m_program.m_tblDR, sizeof before) != 0)
        if (CDocument* pDoc = GetDocument())
            pDoc->SetModifiedFlag(TRUE);
}

void CZephLADDERView::OnAnalogGains() {
    RunAnalogGains();
}

void CZephLADDERView::RunAnalogGains(CWnd* pOwner) {
    const CLadProgram before = m_program;
    RunAnalogGainDialog(pOwner != nullptr ? pOwner : this, m_program, &m_session, m_session.m_bCommPoll != 0, m_session.m_fFirmwareVersion,
                        [this, &before] {
                            // Not in the undo ring: a change marks the project, no undo step.
                            if (std::memcmp(before.m_tblA, m_program.m_tblA, sizeof before.m_tblA) == 0)
                                return;
                            if (CDocument* pDoc = GetDocument())
                                pDoc->SetModifiedFlag(TRUE);
                        });
}

// The relay's mode decides the window: with a password set the change of it, else the program's password.
// Each is made anew, modeless, near the view's centre.
void CZephLADDERView::OnRelayPassword() {
    CRelayProtocol protocol(RelayProgram::Lad, &m_session);
    BYTE request[CRelayProtocol::kReplyRoom] = {}, reply[CRelayProtocol::kReplyRoom] = {};
    protocol.BuildModeReadFrame(request);
    if (protocol.SendCommand(request, 3, reply) != CRelayProtocol::kReplyOk)
        return;
    // Once the relay answered, the project counts as modified, whichever window follows.
    m_settingsHost.MarkModified();
    if (reply[12] == '1') {
        // One change window for the view's life: its window is made anew with both texts empty, and it keeps
        // what the relay's mode said at its last opening when the mode read of this one fails.
        if (!m_pwChangeDlg) {
            m_pwChangeDlg = std::make_unique<CPasswordDlg>(nullptr, EditorBuild::Lad);
            m_pwChangeDlg->SetHost(&m_settingsHost);
        } else if (m_pwChangeDlg->GetSafeHwnd()) {
            m_pwChangeDlg->DestroyWindow();
        }
        WipeText(m_pwChangeDlg->m_strOld);
        WipeText(m_pwChangeDlg->m_strNew);
        if (m_pwChangeDlg->Create(CPasswordDlg::IDD, nullptr))
            PlaceOnView(*m_pwChangeDlg);
        return;
    }
    m_pwEntryDlg = std::make_unique<CPasswordEntryDlg>(nullptr, EditorBuild::Lad);
    m_pwEntryDlg->SetHost(&m_settingsHost);
    if (m_pwEntryDlg->Create(CPasswordEntryDlg::IDD, nullptr))
        PlaceOnView(*m_pwEntryDlg);
}

void CZephLADDERView::OnUpdateRelayPassword(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bCommPoll && !m_session.m_bReading && !m_session.m_bWriting);
}

void CZephLADDERView::OnSystemSettings() {
    CSystemSetDlg dlg(m_program, RelayDocStationId(), &m_session, this);
    dlg.m_link.bLinked = m_session.m_bCommPoll != 0;
    dlg.m_link.fFirmware = m_session.m_fFirmwareVersion;
    dlg.m_link.strVariant = m_session.m_online.strModuleBrand;
    dlg.m_link.nAltBrand = m_bBrandVariant;
    // The project is modified only when OK changed it: a setting, the data register constants the signed choice
    // converts, the station or the data link words that follow it.
    const auto before = std::make_unique<CLadProgram>(m_program);
    const int nStationBefore = RelayDocStationId();
    dlg.m_onStored = [this, &before, nStationBefore](int nStation) {
        // A new station goes into the document and the sending data links follow it; the same station leaves
        // the links as they are.
        if (nStation != RelayDocStationId()) {
            SetRelayDocStationId(nStation);
            UpdateLinkBlockStations(m_program, PanelModelCode(), nStation);
        }
        CDocument* pDoc = GetDocument();
        if (pDoc && (nStation != nStationBefore || !(m_program == *before)))
            pDoc->SetModifiedFlag(TRUE);
        if (GetSafeHwnd())
            Invalidate(FALSE);
    };
    if (dlg.DoModal() != IDOK)
        return;
    m_panel.RefreshSetupPage();
    g_nStationId = RelayDocStationId();
    CString pane;
    pane.Format("%.2d", RelayDocStationId());
    SetStatusPane(5, pane);
}

// ---- the relay's clock, display language, state query and the panel's option bit mask

namespace {
// The state query's texts: one for each state digit '0'-'9'.
inline constexpr UINT kStrRelayStateFirst = 61743;
} // namespace

// A modeless window at the screen point (view width / 2 - its width / 2, view height / 2 - its height / 3),
// worked from the two window rectangles' sizes alone: the view's own position does not enter it.
void CZephLADDERView::PlaceOnView(CWnd& wnd) {
    CRect view(0, 0, 0, 0), own;
    if (GetSafeHwnd())
        GetWindowRect(&view);
    wnd.GetWindowRect(&own);
    wnd.SetWindowPos(nullptr, view.Width() / 2 - own.Width() / 2, view.Height() / 2 - own.Height() / 3, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    wnd.ShowWindow(SW_SHOW);
}

void CZephLADDERView::OnClockDialog() {
    if (m_simulator.m_bSimulation)
        m_simulator.OnSimulation();
    if (m_pRtcDlg && m_pRtcDlg->GetSafeHwnd())
        m_pRtcDlg->DestroyWindow();
    m_pRtcDlg = std::make_unique<CRtcDlg>();
    m_pRtcDlg->SetHost(&m_settingsHost);
    if (!m_pRtcDlg->Create(CRtcDlg::IDD, nullptr))
        return;
    m_pRtcDlg->UpdateData(FALSE);
    PlaceOnView(*m_pRtcDlg);
}

void CZephLADDERView::OnLanguage() {
    CLanguageDlg dlg(&m_settingsHost, this);
    // A language the program took is the project's change also when the relay's exchange failed and the
    // window was then cancelled: unmarked, closing would drop it without a question.
    if (dlg.DoModal() == IDOK || dlg.m_bProgramChanged)
        m_settingsHost.MarkModified();
}

void CZephLADDERView::OnUpdateLanguage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bMonitor && !m_session.m_bReading && !m_session.m_bWriting);
}

// The relay's state: the text of its state digit. A reply byte that is no digit has no state text of its own
// and is told as the relay's error text for that code (the communication error's for a code no relay error has).
void CZephLADDERView::OnRelayQuery() {
    if (!m_session.m_bCommPoll)
        return;
    CRelayProtocol protocol(RelayProgram::Lad, &m_session);
    BYTE request[CRelayProtocol::kReplyRoom] = {}, reply[CRelayProtocol::kReplyRoom] = {};
    protocol.BuildErrorReadFrame(request);
    if (protocol.SendCommand(request, 70, reply) != CRelayProtocol::kReplyOk)
        return;
    const char code = (char)reply[7];
    CString text;
    if (code >= '0' && code <= '9')
        text.LoadString(kStrRelayStateFirst + UINT(code - '0'));
    else
        text = protocol.ErrorTextForCode(code);
    if (text.IsEmpty())
        text = protocol.ErrorTextForCode('9');
    ShowSystemMessage(text);
}

void CZephLADDERView::OnUpdateRelayQuery(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bCommPoll);
}

// The panel's menu entries mask is the project's data register 216: saved with it, sent by the Write.
void CZephLADDERView::OnBitMaskDlg() {
    CBitMaskDlg dlg(this, EditorBuild::Lad);
    const int before = m_program.StoredRegister(kRegPanelMenuMask);
    dlg.m_nMask = (unsigned)before;
    if (dlg.DoModal() != IDOK || (int)dlg.m_nMask == before)
        return;
    int stored[kStoredDrValues];
    std::copy(std::begin(m_program.m_drStoredValues), std::end(m_program.m_drStoredValues), stored);
    m_program.SetStoredRegister(kRegPanelMenuMask, (int)dlg.m_nMask);
    // A running simulation's panel hides the pages at once.
    TakeStoredRegisterEdits(stored, m_program, m_simulator.m_state);
    SetModified();
}

// ---- the settings dialogs' host

ILinkOwner* CViewSettingsHost::SettingsLinkOwner() {
    return &m_view.m_session;
}

void CViewSettingsHost::SetProgramPassword(int nValue) {
    m_view.m_program.m_nPassword = nValue;
}

// The password the relay accepted is the program's (SetProgramPassword): QuarnLAD keeps no second copy.
void CViewSettingsHost::SetPasswordOk(int) {}

void CViewSettingsHost::MarkModified() {
    if (CDocument* pDoc = m_view.GetDocument())
        pDoc->SetModifiedFlag(TRUE);
}

BOOL CViewSettingsHost::IsRelayLinked() {
    return m_view.m_session.m_bCommPoll != 0;
}

BOOL CViewSettingsHost::IsRelayMonitoring() {
    return m_view.m_session.m_bMonitor != 0;
}

float CViewSettingsHost::RelayFirmware() {
    return m_view.m_session.m_fFirmwareVersion;
}

CString CViewSettingsHost::RelayFirmwareText() {
    return m_view.m_session.m_online.strFirmwareVersion;
}

CString CViewSettingsHost::RelayBrand() {
    return m_view.m_session.m_online.strModuleBrand;
}

int CViewSettingsHost::GetSwuThird() {
    return m_view.m_session.m_online.nSwuSetting;
}

DstSettings CViewSettingsHost::GetDst() {
    const CLadProgram& p = m_view.m_program;
    DstSettings d;
    d.nMode = p.m_nDstMode;
    d.rules[0] = DstRule::FromStored(p.m_dstRule1);
    d.rules[1] = DstRule::FromStored(p.m_dstRule2);
    d.rules[2] = DstRule::FromStored(p.m_dstRuleUser);
    return d;
}

void CViewSettingsHost::SetDst(const DstSettings& d) {
    CLadProgram& p = m_view.m_program;
    p.m_nDstMode = d.nMode;
    int* stored[3] = {p.m_dstRule1, p.m_dstRule2, p.m_dstRuleUser};
    for (int r = 0; r < 3; ++r)
        d.rules[r].ToStored(stored[r]);
}

void CViewSettingsHost::GetPanelLanguage(int& nCode, int& nCharset) {
    nCode = m_view.m_program.m_nPanelLanguage;
    nCharset = m_view.m_program.m_nPanelLanguage2;
}

void CViewSettingsHost::SetPanelLanguage(int nCode, int nCharset) {
    m_view.m_program.m_nPanelLanguage = nCode;
    m_view.m_program.m_nPanelLanguage2 = nCharset;
}

int CViewSettingsHost::SystemSetting9() {
    return m_view.m_program.m_nSysSetting8;
}

int CViewSettingsHost::GetDocStation() {
    return m_view.RelayDocStationId();
}

void CViewSettingsHost::SetDocStation(int nStation) {
    m_view.SetRelayDocStationId(nStation);
}

void CViewSettingsHost::RebuildGlyphMap() {
    m_view.m_panel.BuildGlyphMap();
    m_view.RepaintView();
}

void CZephLADDERView::OnEditAnalogOutputs() {
    const CLadProgram before = m_program;
    if (RunAnalogOutputDialog(this, m_program) != IDOK)
        return;
    // A running simulation's registers 208-215 (the list pages show them) follow the dialog.
    TakeStoredRegisterEdits(before.m_drStoredValues, m_program, m_simulator.m_state);
    if (std::memcmp(before.m_tblAQ, m_program.m_tblAQ, sizeof before.m_tblAQ) != 0 ||
        std::memcmp(before.m_drStoredValues, m_program.m_drStoredValues, sizeof before.m_drStoredValues) != 0) {
        // Not in the undo ring: a change marks the project, no undo step.
        if (CDocument* pDoc = GetDocument())
            pDoc->SetModifiedFlag(TRUE);
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CZephLADDERView::OnUpdateEditAnalogOutputs(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bMonitor);
}

BOOL CZephLADDERView::ChooseOperand(char cell[4], CString& strNote, int& nZOption) {
    const INT_PTR result = RunOperandChooser(m_chooserHost, this, cell, nZOption, strNote);
    if (GetSafeHwnd())
        SetFocus();
    return result == IDOK;
}

BOOL CZephLADDERView::EditCommentRow(CString texts[kCommentsPerRow]) {
    const INT_PTR result = RunLineCommentTexts(this, texts);
    if (GetSafeHwnd())
        SetFocus();
    return result == IDOK;
}

BOOL CZephLADDERView::EditCommentLine(CLadProgram& program, int nRow, bool& bChanged) {
    const INT_PTR result = RunLineCommentDialog(this, program, nRow, bChanged);
    if (GetSafeHwnd())
        SetFocus();
    return result == IDOK;
}

// ---------------------------------------------------------------------------------------------------------------
// The operand chooser

const CLadProgram& CViewChooserHost::ChooserProgram() {
    return m_view.m_program;
}

bool CViewChooserHost::IsBasicModel() {
    return m_view.m_program.m_bBasicModel != 0;
}

bool CViewChooserHost::IsShiftHeld() {
    return m_view.m_editor.m_bShiftHeld != 0;
}

CString CViewChooserHost::BrandText() {
    return LadBrandText();
}

INT_PTR CViewChooserHost::EditOperandNote(CWnd* pParent, CString& strNote) {
    COperandNoteDlg dlg(pParent);
    dlg.m_strText = strNote;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    strNote = dlg.m_strText;
    return IDOK;
}

} // namespace lad

namespace lad {

// ---------------------------------------------------------------------------------------------------------------
// Find

const CLadProgram& CViewFindHost::FindProgram() {
    return m_view.m_program;
}

int CViewFindHost::FindModelCode() {
    const CLadDocModel* pDoc = m_view.DocModel();
    return pDoc ? pDoc->m_nModelCode : 0;
}

void CViewFindHost::GetCursorCell(int& nLine, int& nColumn) {
    nLine = 0, nColumn = 0;
    for (int line = 0; line < kDisplayRows; ++line)
        for (int col = 0; col < kSelColumns; ++col)
            if (m_view.m_editor.m_cellSel[col][line]) {
                nLine = line, nColumn = col;
                return;
            }
}

void CViewFindHost::SetCursorCell(int nLine, int nColumn) {
    if (nLine < 0 || nLine >= kDisplayRows || nColumn < 0 || nColumn >= kSelColumns)
        return;
    for (auto& column : m_view.m_editor.m_cellSel)
        for (int& mark : column)
            mark = 0;
    m_view.m_editor.m_cellSel[nColumn][nLine] = 1;
    m_view.ScrollToLine(nLine);
    if (m_view.GetSafeHwnd())
        m_view.Invalidate(FALSE);
}

void CZephLADDERView::OnEditFind() {
    if (!m_pFindDlg) {
        m_pFindDlg = std::make_unique<CFindOperandDlg>(this);
        if (!m_pFindDlg->Create(CFindOperandDlg::IDD, this)) {
            m_pFindDlg.reset();
            return;
        }
    }
    // Each command centres the window on the main window again, where the user may have moved it.
    if (CWnd* pMain = AfxGetMainWnd())
        m_pFindDlg->CenterWindow(pMain);
    m_pFindDlg->SetOwnerView(&m_findHost);
    m_pFindDlg->ShowWindow(SW_SHOW);
}

CLadProgram& CViewFindHost::ReplaceProgram() {
    return m_view.m_program;
}

void CViewFindHost::ProgramReplaced(bool bChanged) {
    m_view.m_editor.RefreshUsageStrings();
    m_view.m_editor.UpdateBlockUsage();
    m_view.m_editor.TakeUndoSnapshot();
    // Marked when a byte changed, so that closing asks to save the replacement.
    if (CDocument* pDoc = m_view.GetDocument(); pDoc && bChanged)
        pDoc->SetModifiedFlag(TRUE);
    if (m_view.GetSafeHwnd())
        m_view.Invalidate(FALSE);
}

void CZephLADDERView::OnEditReplace() {
    if (!m_pReplaceDlg) {
        m_pReplaceDlg = std::make_unique<CReplaceDlg>(this);
        if (!m_pReplaceDlg->Create(CReplaceDlg::IDD, this)) {
            m_pReplaceDlg.reset();
            return;
        }
    }
    // Each command centres the window on the main window again, where the user may have moved it.
    if (CWnd* pMain = AfxGetMainWnd())
        m_pReplaceDlg->CenterWindow(pMain);
    m_pReplaceDlg->SetOwnerView(&m_findHost);
    m_pReplaceDlg->ShowWindow(SW_SHOW);
}

void CZephLADDERView::HideFindWindows() {
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pFindDlg.get()), static_cast<CWnd*>(m_pReplaceDlg.get())})
        if (pWnd && pWnd->GetSafeHwnd() && pWnd->IsWindowVisible())
            pWnd->ShowWindow(SW_HIDE);
}

void CZephLADDERView::OnUpdateEditFind(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_panel.m_bRunScreen && !m_session.m_bMonitor && !m_simulator.m_bSimulation);
}

// ---------------------------------------------------------------------------------------------------------------
// Compare's result

void CZephLADDERView::ShowCompareResult(std::vector<CompareDiff> diffs) {
    if (!m_pCompareDlg)
        m_pCompareDlg = std::make_unique<CCompareResultDlg>(this);
    m_pCompareDlg->ShowDifferences(this, &m_findHost, std::move(diffs));
}

} // namespace lad
