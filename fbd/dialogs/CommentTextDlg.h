// CCommentTextDlg, the one-line text of a free comment on the FBD sheet (template 257). It opens with its
// top-left corner at the screen point it is given (where the user clicked), so the text is typed where the
// comment goes; the point is kept even when part of the dialog then lies off the screen.
#pragma once

#include "platform/ui/Ui.h"

namespace fbd {

class CCommentTextDlg : public CDialog {
public:
    enum { IDD = 257 };
    static constexpr int kTextEdit = 1004;

    explicit CCommentTextDlg(CWnd* pParent = nullptr);

    void SetScreenPos(CPoint pt) { m_ptScreen = pt; }

    CString m_strText;
    CPoint m_ptScreen{0, 0};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

} // namespace fbd
