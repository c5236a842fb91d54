// CMessageDlg: QuarnFBD's own message box (template 776). The caller puts the text (and, when it wants one, a
// caption) in and runs it modally; the dialog grows to its text so nothing is ever wrapped, paints the text
// itself in a 9-point fixed-pitch face ("Courier New"), has one button and stands centred over its owner at its template's size, growing to the right and
// down from there.
// QuarnLAD's message dialog is the same design on its own template and the face it names; it is made with the
// second constructor.
#pragma once

#include "platform/core/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"

class CMessageDlg : public CDialog {
public:
    enum { IDD = 776 };
    explicit CMessageDlg(CWnd* pParent = nullptr);
    // The same dialog on another template with a 9-point font of another face (QuarnLAD: template 158,
    // "System").
    CMessageDlg(UINT nTemplate, const char* pszFace, CWnd* pParent = nullptr);

    CString m_strText;    // line feeds break lines; nothing else does
    CRect m_rcText;       // where the text is painted (set by OnInitDialog)
    CButton m_btnOK;      // control 2: the one button
    CString m_strCaption; // empty: the template's caption

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    const char* m_pszFace; // the face of the text's 9-point font
};
