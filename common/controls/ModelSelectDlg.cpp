// The model selection dialog's window: every handler is a call into CModelSelectCore plus the control
// updates. The control ids come from the build (ModelSelectIdsFor), so one message map serves both
// templates: the entries of the other build's ids simply never fire.
#include "common/controls/ModelSelectDlg.h"

#include "common/controls/ProgramMessage.h"

namespace {

// String ids for the names of the model files and for the two prompts OK shows before it stops a
// running LAD view.
constexpr UINT kLadListNameString = 61501;
constexpr UINT kLadTypBaseString = 61503;
constexpr UINT kFbdTypBaseString = 62289;
constexpr UINT kStopMonitorPrompt = 61630;
constexpr UINT kStopSimulationPrompt = 61631;

CString LoadText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

} // namespace

// LAD builds the list name from a resource string plus ".spe"; FBD takes the list name from the
// caller. Both take the capacity base from a string that must bring its own leading separator,
// because CapacityFilePath appends it directly to the folder.
CModelFiles LadModelFiles(const CString& strProgramDir) {
    return {strProgramDir, LoadText(kLadListNameString) + ".spe", LoadText(kLadTypBaseString)};
}

CModelFiles FbdModelFiles(const CString& strAppDir, const CString& strListName) {
    return {strAppDir, strListName, LoadText(kFbdTypBaseString)};
}

// The template comes from the build's ids, so one class serves both templates.
CModelSelectDlg::CModelSelectDlg(CWnd* pParent, EditorBuild build, CModelFiles files)
    : CDialog(ModelSelectIdsFor(build).nTemplate, pParent), CModelSelectCore(build, std::move(files)),
      m_pParent(pParent) {}

// A view set on the dialog wins. Otherwise the active view of the main frame's active frame is
// used, if it is an IModelSelectView. The result is null when there is no frame, no view, or a
// view of another kind; OK and Cancel then skip their view steps.
IModelSelectView* CModelSelectDlg::CurrentView() const {
    if (m_pView)
        return m_pView;
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!pFrame)
        return nullptr;
    CFrameWnd* pActive = pFrame->GetActiveFrame();
    return dynamic_cast<IModelSelectView*>(pActive ? pActive->GetActiveView() : nullptr);
}

void CModelSelectDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    const ModelSelectIds& ids = Ids();
    // The FBD ids hold 0 for the expansion combo, so only LAD binds it.
    if (GetBuild() == EditorBuild::Lad)
        DDX_Control(pDX, (int)ids.nExpansionCombo, m_cbExpansion);
    DDX_Control(pDX, (int)ids.nPictureHighDpi, m_picHighDpi);
    DDX_Control(pDX, (int)ids.nPictureNormalDpi, m_picNormalDpi);
    DDX_Control(pDX, (int)ids.nModelCombo, m_cbModels);
    DDX_Text(pDX, (int)ids.nDescription, m_strDescription);
    // The combo index goes into m_nTypFile, the choice that Open and ChangeTypFile read.
    DDX_CBIndex(pDX, (int)ids.nTypFileCombo, m_nTypFile);
}

BEGIN_MESSAGE_MAP(CModelSelectDlg, CDialog)
ON_CBN_SELCHANGE(1001, OnSelChangeModel) // LAD model list (FBD: the description edit sends no CBN_)
ON_CBN_SELCHANGE(1000, OnSelChangeModel) // FBD model list
ON_CBN_SELCHANGE(1209, OnSelChangeExpansion)
ON_CBN_SELCHANGE(1310, OnSelChangeTypFile)
ON_CBN_SELCHANGE(1415, OnSelChangeTypFile)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CModelSelectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const ModelSelectIds& ids = Ids();
    const bool bLad = GetBuild() == EditorBuild::Lad;
    if (bLad)
        m_cbExpansion.SetCurSel(m_nExpansion);

    // The files are read before any control is filled. On failure the combo is emptied, and
    // UpdateData(FALSE) pushes the empty description.
    if (Open() != OpenResult::Ok) {
        // The dialog stays open with an empty list; OK refuses to hand back a model.
        ShowProgramMessage(this, ids.nMissingMessage, m_pMessageSink);
        m_cbModels.ResetContent();
        UpdateData(FALSE);
        return TRUE;
    }
    m_cbModels.ResetContent();
    for (const CString& strName : m_entries)
        m_cbModels.AddString(strName);
    m_cbModels.SetCurSel(m_nSelEntry);
    // This is called directly because SetCurSel sends no selection change. The call sets the
    // description and corrects a -1 selection in a filtered list.
    OnSelChangeModel();

    int nLogPixelsX = 96;
    {
        CClientDC dc(this);
        // The device context lives only in this block and is released before the picture is set.
        nLogPixelsX = dc.GetDeviceCaps(LOGPIXELSX);
    }
    CStatic* pSource =
        (UINT)PictureSource(nLogPixelsX) == ids.nPictureHighDpi ? &m_picHighDpi : &m_picNormalDpi;
    // The chosen source static's bitmap is handed to the picture control. Without a picture
    // control, no image is set.
    if (CWnd* pPicture = GetDlgItem((int)ids.nPicture))
        ::SendMessage(pPicture->m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)pSource->GetBitmap());

    if (bLad)
        OnSelChangeExpansion();
    if (!m_bTypFileEnabled)
        if (CWnd* pTypFile = GetDlgItem((int)ids.nTypFileCombo))
            pTypFile->EnableWindow(FALSE);
    return TRUE;
}

void CModelSelectDlg::OnSelChangeModel() {
    SelectEntry(m_cbModels.GetCurSel());
    if (m_cbModels.GetCurSel() != m_nSelEntry)
        m_cbModels.SetCurSel(m_nSelEntry); // a filtered list always shows a model
    UpdateData(FALSE);
}

void CModelSelectDlg::OnSelChangeExpansion() {
    if (GetBuild() != EditorBuild::Lad)
        return;
    // The data is pushed to the controls, the ranges text is written, and then the controls are
    // read back. A -1 expansion selection shows the ranges for entry 0.
    UpdateData(FALSE);
    int nEntry = m_cbExpansion.GetCurSel();
    SetDlgItemText((int)Ids().nRangesText, ExpansionRangesText(nEntry < 0 ? 0 : nEntry));
    UpdateData(TRUE);
}

void CModelSelectDlg::OnSelChangeTypFile() {
    // A failed exchange leaves the choice unchanged. A failed read is silent and keeps the old
    // records.
    if (!UpdateData(TRUE))
        return;
    ChangeTypFile(m_nTypFile);
}

void CModelSelectDlg::OnOK() {
    const bool bLad = GetBuild() == EditorBuild::Lad;
    // In LAD only, a running monitor or simulation must be stopped before a model is chosen.
    // Answering No leaves the dialog open and the view running. Monitoring is checked first, so at
    // most one of the two is stopped.
    if (bLad) {
        if (IModelSelectView* pView = CurrentView()) {
            if (pView->IsMonitoring()) {
                if (AfxMessageBox(kStopMonitorPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES)
                    return;
                pView->ToggleMonitor();
            } else if (pView->IsSimulating()) {
                if (AfxMessageBox(kStopSimulationPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES)
                    return;
                pView->ToggleSimulation();
            }
        }
    }
    if (!UpdateData(TRUE))
        return;
    // FBD has no expansion combo and passes m_nExpansion as it stands.
    int nExpansion = bLad ? m_cbExpansion.GetCurSel() : m_nExpansion;
    if (!Ok(m_cbModels.GetCurSel(), nExpansion)) {
        // A view stopped above stays stopped, and the dialog stays open.
        MessageBeep(MB_ICONEXCLAMATION); // no model chosen: nothing to hand back
        return;
    }
    EndDialog(IDOK);
}

void CModelSelectDlg::OnCancel() {
    // Only FBD looks up the view. LAD passes FALSE for both flags, and Cancel releases its records
    // instead.
    IModelSelectView* pView = GetBuild() == EditorBuild::Fbd ? CurrentView() : nullptr;
    auto timers = Cancel(pView ? pView->SimulationClocksRun() : FALSE, pView ? pView->IsMonitoring() : FALSE);
    CWnd* pTimerWnd = pView ? pView->GetTimerWindow() : nullptr;
    // Timers are set only on a window that still has a handle.
    if (pTimerWnd && pTimerWnd->GetSafeHwnd())
        for (const auto& [nId, nPeriod] : timers)
            pTimerWnd->SetTimer(nId, nPeriod);
    EndDialog(IDCANCEL);
}

void CModelSelectDlg::OnPaint() {
    // Constructing a CPaintDC validates the update region, so nothing more is drawn for FBD. LAD
    // gets the default painting.
    if (GetBuild() == EditorBuild::Fbd) {
        CPaintDC dc(this); // the FBD dialog paints nothing of its own
        return;
    }
    Default();
}
