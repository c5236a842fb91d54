// CPageFormatDlg, the sheet's pages across and down (template 261), 1 to 8 each. A modeless window the view
// keeps; each Page Format command makes its window anew. A layout under which blocks would lie on pages that
// no longer exist is questioned (Yes keeps it, No goes back to a layout that shows them); OK writes the
// counts into the program and marks the project modified.
#pragma once

#include "fbd/program/ProgramData.h"

#include "platform/ui/Ui.h"

namespace fbd {

inline constexpr UINT IDS_PAGES_HIDE_BLOCKS = 62129; // "The circuit of below pages you selected is invisible"

class IPageFormatOwner {
public:
    virtual ~IPageFormatOwner() = default;
    virtual CFbdProgram& PageFormatProgram() = 0;
    virtual BOOL AskPageFormatQuestion(const CString& strText) = 0;
    virtual void PageFormatChanged() = 0;
};

class CPageFormatDlg : public CDialog {
public:
    enum { IDD = 261 };
    static constexpr int kAcrossCombo = 1006, kDownCombo = 1002;

    CPageFormatDlg() : CDialog(IDD, nullptr) {}
    void SetOwner(IPageFormatOwner* pOwner) { m_pOwner = pOwner; }

    // The pages down and across the blocks need: one more than the page row and column of the lowest and the
    // rightmost block (1 with no blocks).
    static void PagesNeeded(const CFbdProgram& program, int& nDown, int& nAcross);

    CComboBox m_comboAcross;
    CComboBox m_comboDown;
    int m_nDownRow = 0;
    int m_nNeedDown = 1;   // taken when the dialog opens
    int m_nNeedAcross = 1; // taken when the dialog opens
    int m_nDownAtOpen = 1;
    int m_nAcrossAtOpen = 1;
    int m_nAcrossRow = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelChangeDown();
    afx_msg void OnSelChangeAcross();
    DECLARE_MESSAGE_MAP()

private:
    IPageFormatOwner* m_pOwner = nullptr;
};

} // namespace fbd
