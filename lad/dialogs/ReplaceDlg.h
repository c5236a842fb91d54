// CReplaceDlg, the ladder's modeless Replace window (template 218): the operand to find (edit 1170) and its
// replacement (edit 1171), at most four characters each, the direction (1165 up, 1166 down, 1174 the whole
// program), Replace (the default button) and Replace All (1175). Replace finds the next cell from the cursor,
// asks and places the replacement; Replace All asks once and places it at every further match, as one undo
// step. The rules are ReplaceOperand.h's; the view comes through IReplaceHost.
#pragma once

#include "lad/dialogs/FindOperandDlg.h"
#include "lad/dialogs/ReplaceOperand.h"

namespace lad {

// What Replace needs of the view beyond Find's: the program to change, and the view's share once a command
// placed its replacement (usage texts, block usage, the undo step, the repaint; the modified mark only when a
// byte of the program changed).
class IReplaceHost : public IFindHost {
public:
    virtual CLadProgram& ReplaceProgram() = 0;
    virtual void ProgramReplaced(bool bChanged) = 0;

protected:
    ~IReplaceHost() = default;
};

class CReplaceDlg : public CDialog {
public:
    enum { IDD = 218 };
    static constexpr int kUpward = 1165;
    static constexpr int kDownward = 1166;
    static constexpr int kWhole = 1174;
    static constexpr int kFindEdit = 1170;
    static constexpr int kReplaceEdit = 1171;
    static constexpr int kReplaceAll = 1175;

    explicit CReplaceDlg(CWnd* pParent = nullptr);
    void SetOwnerView(IReplaceHost* pHost) { m_pHost = pHost; }

    int m_nMatchIndex = -1; // byte of the cell plane holding the letter of the operand last found (-1 none; File
                            // New forgets it with the program it was found in)
    int m_nDirection = kReplaceDown;
    CString m_strReplace;
    CString m_strFind;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnReplaceAll();
    DECLARE_MESSAGE_MAP()

private:
    // Reads the controls, makes and checks the working copies F and P; false after the message.
    bool PrepareTexts(CString& F, CString& P);
    // Finds from the cursor and moves the cursor to the match.
    bool FindMatch(const CString& F, int nDirection, FindHit& hit);
    void StepCursor(int n);
    // The Yes/No question of the LAD build; true for Yes.
    bool Ask(const CString& strText);
    CString ReplaceQuestion() const;
    CString RefusedText(const CString& F, const CString& P, PlaceResult result) const;

    IReplaceHost* m_pHost = nullptr;
};

} // namespace lad
