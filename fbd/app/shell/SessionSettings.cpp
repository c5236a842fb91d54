// The relay settings of the view's session: the settings seat the dialogs work through, and the view's
// commands that open them (Password, Display Language, Set ID; Set RTC is with the tool windows).
#include "fbd/app/shell/SessionSettings.h"

#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/app/shell/ViewParts.h"
#include "fbd/blocks/BlockKinds.h"
#include "common/dialogs/LanguageDlg.h"
#include "fbd/dialogs/SetIdDlg.h"

namespace fbd {

namespace {
const char* const kSettingsCommunicationError = "Communication Error!!!";
} // namespace

CSessionSettings::~CSessionSettings() {
    for (CDialog* p :
         {static_cast<CDialog*>(m_pPasswordDlg.get()), static_cast<CDialog*>(m_pPasswordEntryDlg.get())})
        if (p && p->GetSafeHwnd())
            p->DestroyWindow();
}

CFbdProgram& CSessionSettings::SettingsProgram() {
    return m_session.SessionProgram();
}
ILinkOwner* CSessionSettings::SettingsLinkOwner() {
    return &m_session;
}
BOOL CSessionSettings::IsRelayLinked() {
    return m_session.m_bLinked;
}
BOOL CSessionSettings::IsRelayMonitoring() {
    return m_session.m_bMonitoring;
}
float CSessionSettings::RelayFirmware() {
    return m_session.m_fFirmwareVersion;
}
CString CSessionSettings::RelayFirmwareText() {
    return m_session.m_strFirmwareText;
}
CString CSessionSettings::RelayBrand() {
    return m_session.m_strModuleBrand;
}
int CSessionSettings::GetDocStation() {
    return m_session.SessionHost().DocStationId();
}
void CSessionSettings::SetDocStation(int nStation) {
    m_session.SessionHost().SetDocStation(nStation);
}

} // namespace fbd

using namespace fbd;

void CLorvoPCView::HookRelaySettings() {
    CSessionSettings& s = m_session.m_settings;
    s.m_markModified = [this] { SetDocModified(); };
    s.m_modelXCount = [this] {
        return m_editor.m_pDoc && m_editor.m_pDoc->m_pModel ? m_editor.m_pDoc->m_pModel->m_nX : 0;
    };
    // The panel draws its texts by the relay language and its character set: its glyph map and an open
    // language page follow the new choice.
    s.m_rebuildGlyphMap = [this] {
        m_panel.LanguageChanged();
        RepaintView();
    };
}

void CLorvoPCView::ShowCentred(CWnd* pWnd) {
    CRect view, own;
    GetWindowRect(&view);
    pWnd->GetWindowRect(&own);
    pWnd->MoveWindow(view.Width() / 2 - own.Width() / 2, view.Height() / 2 - own.Height() / 3, own.Width(),
                     own.Height(), TRUE);
    pWnd->ShowWindow(SW_SHOW);
}

// Password: the relay with a password gets the change dialog, one without the program's password entry.
void CLorvoPCView::OnPassword() {
    CSessionSettings& s = m_session.m_settings;
    if (!m_session.m_bLinked) {
        // Nothing can reach the relay: say so as a failed exchange would, without sending.
        ShowMessageDialog(kSettingsCommunicationError);
        return;
    }
    BYTE request[CRelayProtocol::kReplyRoom] = {};
    BYTE reply[CRelayProtocol::kReplyRoom] = {};
    m_session.BuildModeReadFrame(request);
    if (m_session.SendCommand(request, 3, reply) == CRelayProtocol::kFailed)
        return;
    SetDocModified();
    for (CDialog* p :
         {static_cast<CDialog*>(s.m_pPasswordDlg.get()), static_cast<CDialog*>(s.m_pPasswordEntryDlg.get())})
        if (p && p->GetSafeHwnd())
            p->DestroyWindow();
    if (reply[12] == '1') {
        s.m_pPasswordDlg = std::make_unique<CPasswordDlg>();
        s.m_pPasswordDlg->SetHost(&s);
        // The fields start empty (the value 0): a starting "0" showed as a dot the typed digits went after.
        s.m_pPasswordDlg->m_strOld = "";
        s.m_pPasswordDlg->m_strNew = "";
        if (!s.m_pPasswordDlg->Create(CPasswordDlg::IDD, this))
            return;
        ShowCentred(s.m_pPasswordDlg.get());
    } else {
        s.m_pPasswordEntryDlg = std::make_unique<CPasswordEntryDlg>();
        s.m_pPasswordEntryDlg->SetHost(&s);
        s.m_pPasswordEntryDlg->m_strPassword = "";
        if (!s.m_pPasswordEntryDlg->Create(CPasswordEntryDlg::IDD, this))
            return;
        ShowCentred(s.m_pPasswordEntryDlg.get());
    }
}

void CLorvoPCView::OnRelayLanguage() {
    CLanguageDlg dlg(&m_session.m_settings);
    // A language the program took is the project's change also when the relay's exchange failed and the
    // window was then cancelled: unmarked, closing would drop it without a question.
    if (dlg.DoModal() == IDOK || dlg.m_bProgramChanged)
        SetDocModified();
}

void CLorvoPCView::OnSetId() {
    CSetIdDlg dlg(&m_session.m_settings);
    // Settings the project took on OK are its change also when the relay refused them and the window was
    // then cancelled: the project is marked, and the panel and the data link blocks follow them as after OK.
    if (dlg.DoModal() != IDOK && !dlg.m_bProgramChanged)
        return;
    SetDocModified();
    // The relay panel shows the new settings where it shows them: a data link block's screen, the set-up
    // page. While it shows a block's pages without a block, the data link blocks keep their stations.
    CPanelEmulator& panel = m_panel;
    if (panel.m_nPanelLevel == 2 && panel.m_nPanelMenu == 2) {
        CItemBase* pBlock = panel.m_pPanelBlock;
        if (pBlock == nullptr) {
            RepaintView();
            return;
        }
        if (IsType(pBlock->m_nType, BlockType::DataLink))
            panel.ShowBlockParamScreen(pBlock, -1, -1);
    }
    if (panel.ShowsSetupPages()) {
        panel.m_lcd.Put(panel.m_nPanelCursor, panel.m_nPanelCursorGlyph);
        panel.ShowSetupPage();
        panel.m_nPanelCursorGlyph = panel.m_lcd.At(panel.m_nPanelCursor);
    }
    m_session.SyncLinkBlockStations();
    RepaintView();
}

void CLorvoPCView::OnUpdatePassword(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bLinked && !m_session.m_bUploading && !m_session.m_bDownloading);
}

void CLorvoPCView::OnUpdateRelayLanguage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bLinked && !m_session.m_bMonitoring && !m_session.m_bUploading &&
                   !m_session.m_bDownloading);
}

void CLorvoPCView::OnUpdateSetId(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bMonitoring && !m_simulator.m_bSimulation);
}
