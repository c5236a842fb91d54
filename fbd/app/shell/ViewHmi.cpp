// The view's HMI/Text editor and Parameters List commands: each hands the program and the document's model
// to the dialog of fbd/view/hmi and gives it the narrow calls it needs of the view.
#include "fbd/app/shell/LorvoPCView.h"

#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/view/hmi/HmiEditorDlg.h"
#include "fbd/view/hmi/ParamListDlg.h"

#include "fbd/app/Globals.h"
#include "common/controls/GlyphDlg.h"

#include <cstring>

namespace fbd {

void CLorvoPCView::OnEditParameterList() {
    RunParameterList(false);
}

void CLorvoPCView::RunParameterList(bool bSelectedOnly) {
    CParamListDlg dlg;
    CLorvoPCDoc* pDoc = GetDocument();
    dlg.m_source.pBlocks = &m_program.m_blockList;
    // Properties lists the selected blocks only: every lookup of the list's order walks the selection.
    dlg.m_source.bSelectedOnly = bSelectedOnly;
    dlg.m_source.pSelection = &m_editor.m_selBlocks;
    dlg.m_source.pModel = pDoc != nullptr ? pDoc->m_pModel.get() : nullptr;
    dlg.m_source.nBlockNumberLimit = PrintBlockNumberLimit(); // the printed list's limit, the document's
    dlg.m_editBlock = [this](int nBlock) {
        if (nBlock >= 0 && nBlock < (int)m_program.m_blockList.m_blocks.size())
            EditBlockParams(m_program.m_blockList.m_blocks[(size_t)nBlock]);
    };
    dlg.DoModal();
}

void CLorvoPCView::OnUpdateEditParameterList(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bMonitoring && !m_program.m_blockList.m_blocks.empty() && !m_panel.m_bKeyPad);
}

void CLorvoPCView::OnEditHmiText() {
    CLorvoPCDoc* pDoc = GetDocument();
    HmiProgramAccess access;
    access.pBlocks = &m_program.m_blockList;
    access.pModel = pDoc != nullptr ? pDoc->m_pModel.get() : nullptr;
    access.nBlockNumberLimit = PrintBlockNumberLimit(); // the document's, as the parameter lists'
    access.pAqModes = m_program.m_aqModes; // the unit of an AQ row follows its output's mode
    access.pinSource = [this](const CItemBase* pBlock, int nPin) { return m_program.InputSourceName(pBlock, nPin); };
    // Each screen opens as the panel draws it without live values, from its codes and the blocks as they
    // stand.
    access.drawScreen = [this](int n, int* glyphs) { m_panel.DrawHmiPicture(n, glyphs); };
    CHmiEditorDlg dlg(access);
    dlg.m_pUserGlyphs = m_program.m_userGlyphs;
    dlg.m_strBrandWord = BuildBrandWord();
    dlg.m_bNewGlyphs = UsesNewFirmwareGlyphs(m_session.m_bLinked != 0, m_session.m_fFirmwareVersion,
                                             pDoc != nullptr ? pDoc->m_strHeader : CString());
    dlg.m_nCharset = m_program.m_nPanelCharset;
    dlg.m_bLargeLayout = m_bLargeFonts;
    // The glyph dialog's OK hands its modified flag on: an OK that changed no glyph is no change of the
    // editor's either, so closing it asks nothing more than before. The editor is its owner, and its cell
    // layout is the view's.
    dlg.m_editUserGlyphs = [this](CWnd* pOwner, BYTE* glyphs) {
        CGlyphDlg glyphDlg(pOwner, EditorBuild::Fbd, g_pFontFile);
        glyphDlg.m_nViewLargeFonts = m_bLargeFonts;
        std::memcpy(glyphDlg.m_glyphs, glyphs, kUserGlyphBytes);
        if (glyphDlg.DoModal() != IDOK || !glyphDlg.m_bModified)
            return (INT_PTR)IDCANCEL;
        std::memcpy(glyphs, glyphDlg.m_glyphs, kUserGlyphBytes);
        return (INT_PTR)IDOK;
    };
    // The analog settings of the eight channels (SetAnalog marks the document itself on OK), owned by the
    // editor: it is not closed or its Set Analog opened a second time under them.
    dlg.m_editAnalogSettings = [this](CWnd* pOwner) {
        SetAnalog(pOwner, true);
        return (INT_PTR)IDOK;
    };
    // The editor opens on the view's character map as the link and the project now have it: the panel's
    // map is rebuilt (a relay linked or its firmware read since the Key Pad was entered changes the glyphs of
    // codes 0xA1-0xD8), so the panel shows the screens with the characters the editor's palette offers.
    m_panel.BuildGlyphMap();
    if (dlg.DoModal() != IDOK)
        return;
    // The panel at its display level showing an HMI screen shows the screen as it now reads.
    if (m_panel.m_nPanelLevel == 1 && m_panel.m_bHmiShown)
        m_panel.ShowHmiScreen(m_panel.m_nCurHmi);
    m_editor.PushUndoSnapshot();
    InvalidateSheet(TRUE);
    SetDocModified();
}

} // namespace fbd
