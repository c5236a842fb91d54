// The timed simulation stimuli dialog (template 225): a tree of the numbered rules beside a page (template
// 5761) with the fields of the selected rule. The dialog edits a copy of the view's rule list; the caller
// puts the copy back only on OK. Rule n is element n - 1 and tree item n (item data n), under a root item
// with data 0. Each control of the page stores its one field into the selected rule as it changes.
#pragma once

#include "common/app/StimulusRecord.h"

#include "platform/ui/Ui.h"

#include <vector>

class CTreeTabDlg;

// The page of one rule, a child of the dialog's tab control.
class CTreeTabPage : public CDialog {
public:
    enum { IDD = 5761 };
    static constexpr int kOutput1Combo = 1002;
    static constexpr int kText1Edit = 1007;
    static constexpr int kState1Combo = 1006;
    static constexpr int kAndCheck = 1196;
    static constexpr int kOutput2Combo = 1009;
    static constexpr int kText2Edit = 1008;
    static constexpr int kState2Combo = 1018;
    static constexpr int kDelayEdit = 1201;
    static constexpr int kInputCombo = 1394;
    static constexpr int kText3Edit = 1010;
    static constexpr int kInputStateCombo = 1395;
    static constexpr int kCaption = 1396;
    static constexpr int kMaxDelay = 3600000;

    CTreeTabPage();

    int m_nOutput1 = 0;
    CString m_strText1 = "1";
    int m_nState1 = 0;
    int m_bUseOutput2 = 0;
    int m_nOutput2 = 0;
    CString m_strText2 = "1";
    int m_nState2 = 0;
    int m_nDelay = 0;
    int m_nInput = 0;
    CString m_strText3 = "1";
    int m_nInputState = 0;

    CTreeTabDlg* m_pOwner = nullptr;

    // The second condition's controls follow the check box.
    void EnableSecondCondition(BOOL bEnable);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Escape belong to the dialog, not to the page.
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnChangeOutput1() { StoreField(kOutput1Combo); }
    afx_msg void OnChangeText1() { StoreField(kText1Edit); }
    afx_msg void OnChangeState1() { StoreField(kState1Combo); }
    afx_msg void OnChangeOutput2() { StoreField(kOutput2Combo); }
    afx_msg void OnChangeText2() { StoreField(kText2Edit); }
    afx_msg void OnChangeState2() { StoreField(kState2Combo); }
    afx_msg void OnChangeDelay() { StoreField(kDelayEdit); }
    afx_msg void OnChangeInput() { StoreField(kInputCombo); }
    afx_msg void OnChangeText3() { StoreField(kText3Edit); }
    afx_msg void OnChangeInputState() { StoreField(kInputStateCombo); }
    afx_msg void OnAndCondition();
    DECLARE_MESSAGE_MAP()

private:
    // Takes the controls' values and writes the one field of control nId into the selected rule.
    void StoreField(int nId);
};

class CTreeTabDlg : public CDialog {
public:
    enum { IDD = 225 };
    static constexpr int kTree = 1138;
    static constexpr int kTab = 1198;
    static constexpr int kAddButton = 1199;
    static constexpr int kDeleteButton = 1200;
    static constexpr int kMaxRules = 256;
    static constexpr UINT kRulePrefixText = 62328;
    static constexpr UINT kFullText = 62329;
    static constexpr UINT kRootText = 62330;
    static constexpr UINT kCaptionSuffixText = 62331;

    explicit CTreeTabDlg(CWnd* pParent = nullptr);

    CTreeTabPage m_page;
    std::vector<StimulusRecord> m_records; // in: the view's list; out on OK: the edited list
    CTreeCtrl m_tree;
    CTabCtrl m_tab;

    // Copies a rule's fields into the page's members.
    void ShowRecord(StimulusRecord record);
    // The number of the selected tree item (0 the root), -1 without a selection.
    int SelectedNumber() const;
    // The rule of number n (1-based), null for the root or a number without a rule.
    StimulusRecord* Rule(int n);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg LRESULT OnTreeClick(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The page shows the selected rule, or hides for the root or no rule.
    void RefreshFromSelection();
    void RebuildTree(int nRules);
    HTREEITEM ItemOf(int n) const;
    void SetCaption(int n);
    void ShowPage(BOOL bShow);
    HTREEITEM m_hRoot = nullptr;
    bool m_bRebuilding = false;
};
