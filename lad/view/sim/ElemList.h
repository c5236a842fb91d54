// The element value list (template 135, modeless): every operand of one kind with its comment, whether the
// program uses it and, while the program runs, its state. The kind is picked in a combo box; comments are
// typed straight into the list and stored in the project's operand comments on a kind change and on the
// store-and-close button, which also sets what the ladder's cells show (operand texts, comments or both). The
// window refreshes itself every 500 ms. ElemListKinds and MarkElemListUsage are the window-free rules.
#pragma once

#include "lad/program/ElemNote.h"
#include "lad/program/LadProgram.h"
#include "lad/sim/LadRunState.h"

#include "common/dialogs/GridListCtrl.h"

#include "platform/ui/Ui.h"

#include <vector>

namespace lad {

inline constexpr UINT kElemListTemplate = 135;

// Which cells mark an operand of a kind used.
enum class ElemListUse { None, Contacts, ContactsAndCoils, Coils, TwoLetterCoils };

struct ElemListKind {
    int nKind;           // the list kind (the note key of its comments)
    const char* pszName; // combo text and row name prefix
    int nRows;
    ElemListUse use;
};

// The kind table in list-kind order; null for a number that is no kind.
const ElemListKind* FindElemListKind(int nKind);
// The combo's entries for a model code, in order (H always; P with bit 0x04; L and MU with bit 0x20).
std::vector<const ElemListKind*> ElemListKinds(int nModelCode);
// The list kind of a combo entry: entries 0-10 are kinds 1-11, later ones go by their text.
int ElemListKindOfEntry(int nEntry, const CString& strText);
// The used marks of a kind, one per row (number - 1): contacts by their letter in either case, coils by
// their letter (two-letter kinds by both letters); a T coil with function 'P' marks the next timer too; R and
// S skip the coils of AR, DR and AS. Numbers beyond the rows mark nothing.
std::vector<char> MarkElemListUsage(const CLadProgram& program, int nKind);
// The states of a kind's operands (kinds 1-14) in the run state, or null; nCount their number.
const int* ElemListStates(const CLadRunState& state, int nKind, int& nCount);

class IElemListHost {
public:
    virtual ~IElemListHost() = default;
    virtual const CLadProgram& ElemProgram() = 0;
    virtual CElemNote& ElemNotes() = 0;
    // Comments typed into the list changed the project's operand comments: the project is modified.
    virtual void ElemNotesChanged() = 0;
    virtual const CLadRunState& ElemRunState() = 0;
    virtual int ElemModelCode() = 0;
    // Simulating or monitoring.
    virtual bool ElemRunning() = 0;
    // What the ladder's cells show, and setting it (the view repaints).
    virtual void GetCellTexts(bool& bOperands, bool& bComments) = 0;
    virtual void SetCellTexts(bool bOperands, bool bComments) = 0;
};

class CElemListDlg : public CDialog {
public:
    static constexpr int kKindCombo = 999;
    static constexpr int kList = 1004;
    static constexpr int kOperandsRadio = 1117;
    static constexpr int kCommentsRadio = 1118;
    static constexpr int kBothRadio = 1119;
    static constexpr int kApplyButton = 1145;
    static constexpr int kMaxComment = 12;
    static constexpr UINT kRefreshTimer = 0;

    explicit CElemListDlg(IElemListHost& host) : m_list(EditorBuild::Lad), m_host(host) {}

    // The kind shown, the combo, the columns and the radio buttons from the view, then the rows.
    void Refill();
    // The rows of m_nKind: names, comments and used marks.
    void FillKind();
    // The comments typed into the list go into the kind's note group (an empty one removes its entry); the
    // host hears of it when a comment changed.
    void StoreComments();
    // One refresh: states while running, else the used marks again.
    void RefreshStates();
    // File New: the window is destroyed with whatever was typed and not stored, so nothing of the old project
    // is stored into the new one; the next opening fills it from the new program.
    void Close();

    int m_bHasH = 0, m_bHasL = 0, m_bHasP = 0;
    int m_nKind = 1;
    int m_nKindSel = -1;
    CGridListCtrl m_list;
    CComboBox m_cbKind;
    // The in-place comment edit while one is open (it deletes itself when it closes, so only its window is
    // kept).
    HWND m_hEdit = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    // Enter ends a comment edit in its cell; it never closes the list.
    void OnOK() override {}
    afx_msg void OnSelchangeKind();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnApply();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void SetUsedMarks();
    IElemListHost& m_host;
};

} // namespace lad
