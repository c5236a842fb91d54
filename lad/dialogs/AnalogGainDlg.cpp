// The analog input gain and offset dialog: its edits over the typing rules, OK's check, store and send.
#include "lad/dialogs/AnalogGainDlg.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace lad {

BEGIN_MESSAGE_MAP(CAnalogGainDlg, CDialog)
ON_CONTROL_RANGE(EN_CHANGE, 1139, 1154, OnEditChange)
END_MESSAGE_MAP()

CAnalogGainDlg::CAnalogGainDlg(CLadProgram& program, ILinkOwner* pOwner, CWnd* pParent)
    : CDialog(IDD, pParent), CRelayProtocol(RelayProgram::Lad, pOwner), m_program(program) {
    for (int& n : m_nGain)
        n = 10;
}

void CAnalogGainDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (m_nExchangeGain >= 0 && m_nExchangeGain < kAnalogGainInputs)
        DDX_Text(pDX, GainEdit(m_nExchangeGain + 1), m_nGain[m_nExchangeGain]);
}

// The gain's edit shows its value ("%d"), the caret after it.
void CAnalogGainDlg::ShowGain(int i) {
    CString text;
    text.Format("%d", m_nGain[i]);
    if (Text(GainEdit(i + 1)) == text)
        return;
    m_bRefreshing = true;
    SetDlgItemText(GainEdit(i + 1), text);
    if (auto* p = static_cast<CEdit*>(GetDlgItem(GainEdit(i + 1))))
        p->SetSel(text.GetLength(), text.GetLength());
    m_bRefreshing = false;
}

CString CAnalogGainDlg::Text(int nId) {
    CString text;
    if (CWnd* p = GetDlgItem(nId))
        p->GetWindowText(text);
    return text;
}

BOOL CAnalogGainDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bRefreshing = true;
    for (int k = 1; k <= kAnalogGainInputs; ++k) {
        const AnalogGainField f = ReadAnalogGain(m_program, k);
        m_nGain[k - 1] = f.nGain;
        m_strOffset[k - 1] = f.strOffset;
        CString gain;
        gain.Format("%d", f.nGain);
        SetDlgItemText(GainEdit(k), gain);
        // The edits take text of any length: a paste or a typed character is judged whole by the change
        // handler (a gain above 999 or a four-character offset gives the text before it back), never cut
        // first.
        SetDlgItemText(OffsetEdit(k), m_strOffset[k - 1]);
    }
    m_bRefreshing = false;
    return TRUE;
}

// A change is judged on the edited field alone. A gain edit is read as an integer: a text that is none gets
// the framework's integer message and the gain keeps its value; a gain outside 1-999 gets its value back; the
// edit then shows the gain. An offset text its rule refuses gets the text before it back.
void CAnalogGainDlg::OnEditChange(UINT nId) {
    if (m_bRefreshing)
        return;
    const bool bGain = (nId - 1139) % 2 == 0;
    const int i = (int)(nId - 1139) / 2;
    if (bGain) {
        const int nRemembered = m_nGain[i];
        m_nExchangeGain = i;
        const BOOL bRead = UpdateData(TRUE);
        m_nExchangeGain = -1;
        if (!bRead)
            return;
        if (m_nGain[i] > 999 || m_nGain[i] < 1)
            m_nGain[i] = nRemembered;
        ShowGain(i);
        return;
    }
    CString& kept = m_strOffset[i];
    const CString now = Text((int)nId);
    if (IsOffsetText(now)) {
        kept = now;
        return;
    }
    m_bRefreshing = true;
    SetDlgItemText((int)nId, kept);
    if (auto* p = static_cast<CEdit*>(GetDlgItem((int)nId)))
        p->SetSel(kept.GetLength(), kept.GetLength());
    m_bRefreshing = false;
}

void CAnalogGainDlg::OnOK() {
    // Every gain is checked before anything is stored: a field without an integer of 1-999 keeps the dialog
    // open with the program and the relay as they were.
    int gains[kAnalogGainInputs];
    for (int k = 1; k <= kAnalogGainInputs; ++k) {
        gains[k - 1] = GainOfText(Text(GainEdit(k)));
        if (gains[k - 1] < 0) {
            // The framework's own message, as its data exchange shows it for an integer field.
            AfxMessageBox(platform::FrameworkString(AFX_IDP_PARSE_INT), MB_ICONEXCLAMATION);
            if (CWnd* p = GetDlgItem(GainEdit(k)))
                p->SetFocus();
            return;
        }
    }
    const CLadProgram before = m_program;
    for (int k = 1; k <= kAnalogGainInputs; ++k) {
        const CString offset = Text(OffsetEdit(k));
        WriteAnalogGain(m_program, k, gains[k - 1], IsOffsetText(offset) ? offset : m_strOffset[k - 1]);
    }
    if (m_onStored)
        m_onStored();
    m_sent.clear();
    if (m_bLinked) {
        for (int k : AnalogGainInputsToSend(before, m_program, m_fFirmware)) {
            BYTE request[kReplyRoom] = {}, reply[kReplyRoom] = {};
            BuildAnalogWriteHeader(request);
            const CString data = AnalogGainFrameData(m_program, k);
            std::copy(data.GetString(), data.GetString() + data.GetLength(), request + 7);
            AppendChecksum(request, RequestLength(kAwCommand));
            m_sent.push_back(k);
            // A failed exchange has told the user; the inputs after it are not sent, the program keeps them.
            if (SendCommand(request, kAwCommand, reply) != kReplyOk)
                break;
        }
    }
    EndDialog(IDOK);
}

INT_PTR RunAnalogGainDialog(CWnd* pParent, CLadProgram& program, ILinkOwner* pOwner, bool bLinked, float fFirmware,
                            const std::function<void()>& onStored) {
    CAnalogGainDlg dlg(program, pOwner, pParent);
    dlg.m_bLinked = bLinked;
    dlg.m_fFirmware = fFirmware;
    dlg.m_onStored = onStored;
    return dlg.DoModal();
}

} // namespace lad
