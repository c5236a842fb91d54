// The dialogs behind the editor's commands and tools (Select Model runs the model selection over the models
// the diagram fits into, the panel option command runs the bit-mask dialog on the option word, comments get
// their text at the cursor), the Connect tool's refusal tooltip, and Print Preview, which first checks that a
// printer is there.
#include "fbd/blocks/BlockView.h"
#include "fbd/app/Globals.h"
#include "fbd/app/shell/LorvoPCView.h"

#include "fbd/app/shell/MainFrame.h"

#include "common/dialogs/BitMaskDlg.h"
#include "fbd/dialogs/CommentTextDlg.h"

namespace fbd {

// The dialog gets a copy of the project's list and offers only the fitting models; OK hands back the chosen
// index, the capacity file and the list as the dialog holds it (read again when the user switched files).
INT_PTR CLorvoPCView::RunModelSelectDialog(ModelChoice& choice) {
    CModelSelectDlg dlg(nullptr, EditorBuild::Fbd,
                        FbdModelFiles(g_strAppDir, ModelListFileName(g_strResourceDll)));
    dlg.m_pView = this;
    dlg.m_nModel = choice.nModelIndex;
    dlg.m_nTypFile = choice.bUseTyp2;
    dlg.m_bTypFileEnabled = choice.nFit;
    dlg.m_bFilter = 1;
    dlg.m_filter.assign(choice.fitting.begin(), choice.fitting.end());
    dlg.m_nRecords = (int)choice.models.size();
    dlg.m_pModels = std::make_unique<CModelFileRec[]>(choice.models.size());
    for (size_t i = 0; i < choice.models.size(); ++i)
        dlg.m_pModels[i] = choice.models[i];
    if (choice.pDescriptions)
        dlg.m_strDescriptions.Copy(*choice.pDescriptions);
    if (choice.pCurrent && choice.nModelIndex >= 0 && choice.nModelIndex < dlg.m_nRecords)
        dlg.m_pSelModel = &dlg.m_pModels[(size_t)choice.nModelIndex];
    CLorvoPCView* pPrevious = g_pLastView;
    g_pLastView = this;
    const INT_PTR nResult = dlg.DoModal();
    g_pLastView = pPrevious;
    if (nResult != IDOK || dlg.m_nModel < 0 || dlg.m_nModel >= dlg.m_nRecords || !dlg.m_pModels)
        return IDCANCEL;
    choice.nModelIndex = dlg.m_nModel;
    choice.bUseTyp2 = dlg.m_nTypFile == 1 ? 1 : 0;
    for (size_t i = 0; i < choice.models.size() && i < (size_t)dlg.m_nRecords; ++i) {
        // The FBD record's own fields stay; the capacities come from the dialog's list.
        const int nIndex = choice.models[i].m_nIndex;
        static_cast<CModelFileRec&>(choice.models[i]) = dlg.m_pModels[i];
        choice.models[i].m_nIndex = nIndex;
    }
    return IDOK;
}

INT_PTR CLorvoPCView::RunOptionWordDialog(int& nWord) {
    CBitMaskDlg dlg(nullptr, EditorBuild::Fbd);
    dlg.m_nMask = (unsigned)nWord;
    const INT_PTR nResult = dlg.DoModal();
    if (nResult == IDOK)
        nWord = (int)dlg.m_nMask;
    return nResult;
}

INT_PTR CLorvoPCView::RunCommentTextDialog(CString& strText, CPoint ptScreen) {
    CCommentTextDlg dlg;
    dlg.m_strText = strText;
    dlg.SetScreenPos(ptScreen);
    const INT_PTR nResult = dlg.DoModal();
    if (nResult == IDOK)
        strText = dlg.m_strText;
    return nResult;
}

void CLorvoPCView::ShowLinkTip(const CString* pText) {
    if (!m_toolTip.GetSafeHwnd())
        return;
    if (pText) {
        if (m_toolTip.GetToolCount() == 0)
            m_toolTip.AddTool(this, *pText);
        m_toolTip.Update();
    } else {
        m_toolTip.DelTool(this);
    }
}

void CLorvoPCView::OnFilePrintPreview() {
    m_editor.ClearEditMarks();
    PRINTDLG pd{};
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !pApp->GetPrinterDeviceDefaults(&pd)) {
        ShowViewMessage("Please Install Printer Before Print!");
        return;
    }
    if (!DoPrintPreview(0, this, nullptr, nullptr)) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->BeginPrintPreview();
}


} // namespace fbd
