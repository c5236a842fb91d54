// COperandChooserDlg, the operand chooser (template 159): the content of one contact cell, chosen on a tab
// per kind (its number from list 1002, typed as two hex keys too), the normally open or closed form, D, the
// horizontal line or the empty cell; on the Z tab the system setting that makes the arrow keys inputs; the
// operand's comment (button 1319, its tool tip). It reaches the view through IOperandChooserHost.
#pragma once

#include "lad/dialogs/OperandChooser.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/Ui.h"

namespace lad {

class CLadProgram;

// What the chooser needs of the view.
class IOperandChooserHost {
public:
    virtual const CLadProgram& ChooserProgram() = 0;
    virtual bool IsBasicModel() = 0;
    // The shift key was held when the cell was chosen: the normally closed form is preset.
    virtual bool IsShiftHeld() { return false; }
    // The brand text (string 61504).
    virtual CString BrandText() = 0;
    // The operand comment dialog on a comment; IDOK when it changed the text (none yet: Cancel).
    virtual INT_PTR EditOperandNote(CWnd* pParent, CString& strNote) { return IDCANCEL; }

protected:
    ~IOperandChooserHost() = default;
};

class COperandChooserDlg : public CDialog {
public:
    enum { IDD = 159 };
    static constexpr int kTab = 1000;
    static constexpr int kNumber = 1002;
    static constexpr int kOpen = 1004;
    static constexpr int kClosed = 1005;
    static constexpr int kLetter = 1006;
    static constexpr int kRange = 1007;
    static constexpr int kHint = 1211;
    static constexpr int kZOption = 1298;
    static constexpr int kNote = 1319;
    static constexpr int kZRange = 1322;

    COperandChooserDlg(IOperandChooserHost& host, CWnd* pParent = nullptr);

    char m_szCell[4] = {0, 0, 0, 0}; // in: the preset; out: the cell chosen
    int m_bNormallyOpen = 1;
    int m_nFirstKey = 0;
    int m_nZOption = 0;
    CString m_strNote;
    CTabCtrl m_tabKinds;

    const std::vector<ChooserTab>& Tabs() const { return m_tabs; }
    int CurrentTab() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnSelchangeKindTab(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelchangeNumber();
    afx_msg void OnCloseupNumber();
    afx_msg void OnNoteButton();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTab(int nTab, int nEntry);
    void SetHint(const ChooserTab& tab);
    void NoteOfSelection();

    IOperandChooserHost& m_host;
    std::vector<ChooserTab> m_tabs;
    // The preset cell's tab and list entry (-1 none): OK with no number chosen on that tab keeps the number.
    int m_nPresetTab = -1, m_nPresetEntry = -1;
    CToolTipCtrl m_toolTip;
    CComboBox m_number;
};

} // namespace lad

namespace lad {

// The chooser on a preset cell, the Z option (the view's first system setting) in and out; on IDOK the cell,
// the option and the comment to store. The ladder editor's EditContactCell presets the cell and runs it
// through the view.
INT_PTR RunOperandChooser(IOperandChooserHost& host, CWnd* pParent, char cell[4], int& nZOption,
                          CString& strNote);

} // namespace lad
