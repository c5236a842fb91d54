// CBlockPage, what every page of the block-table dialog does alike: a modeless child dialog of the dialog's
// tab control showing one element of its kind. The element number is combo 1013 (entry i is number i + 1,
// typed as two hex keys), the comment button 1319 opens the comment dialog and its tool tip shows the
// comment; table pages edit a working copy of their kind's table (m_table) beside the copy as handed over
// (m_tableSaved), and a number change drops the edits of the entry left. Enter in a page runs the dialog's
// OK, Esc closes the dialog as Cancel does. A page never writes into the program.
#pragma once

#include "lad/dialogs/blocktable/BlockTableHost.h"
#include "lad/program/LadProgram.h"

#include "platform/ui/Ui.h"

#include <vector>

namespace lad {

class CBlockPage : public CDialog {
public:
    static constexpr int kNumberCombo = 1013;
    static constexpr int kRangeText = 1014;
    static constexpr int kNoteButton = 1319;

    CBlockPage(UINT nIDTemplate, int nKind);

    // The program the page reads its comments from and the host's run state; set before the window exists.
    void Attach(const CLadProgram& program, IBlockTableHost& host);
    int Kind() const { return m_nKind; }
    UINT TemplateId() const { return m_nTemplate; }
    bool HasTable() const { return m_bHasTable; }
    // Both table copies from the table handed over (table pages).
    void SetTables(const std::vector<BYTE>& table);
    // Shows entry nIndex: selects it in combo 1013, sets the page's fields, disables the editing controls
    // while the program runs, takes the element's comment from the program when the entry shown changes.
    virtual void ShowEntry(int nIndex);
    // The control that gets the focus when the page is shown.
    virtual int FirstFocusId() const { return kNumberCombo; }
    // Whether the program runs (simulated or monitored): the page only shows.
    bool IsReadOnly() const;
    // Stores what the focused field holds as if the focus left it (OK runs it first, so a value a field
    // stores only on losing the focus is not lost when Enter confirms).
    virtual void FinishFocusedField() {}
    // Whether the program is for a basic model.
    bool IsBasic() const { return m_pProgram != nullptr && m_pProgram->m_bBasicModel == 1; }

    int m_nIndex = 0;
    // The entry whose comment m_strNote holds (-1 none yet): the host sets -1 when it shows the page anew,
    // so the comment is taken from the program again.
    int m_nNoteIndex = -1;
    int m_cFirstKey = 0;
    // The list that a typed first key opened (Enter then places the number as the dialog's OK); none once
    // another key or the mouse came.
    HWND m_hTypedList = nullptr;
    int m_nCoilMode = 0;
    CToolTipCtrl m_tip;
    CString m_strNote;
    std::vector<BYTE> m_table;
    std::vector<BYTE> m_tableSaved;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

    // Fills combo 1013 with the numbers 01 to nCount and static 1014 with its range text.
    void FillNumbers(int nCount);
    // Small control helpers of the pages: show, enable, a combo's selection, a text of the library.
    void ShowControl(int nId, bool bShow);
    void EnableControl(int nId, bool bEnable);
    int ComboSelection(int nId);
    static CString LoadText(UINT nId);
    // Paints bitmap nBitmap (302 x 115) into the picture area of controls 1218, 1212 and 1214; nothing when
    // the library holds no such picture.
    void PaintPicture(CDC& dc, UINT nBitmap);
    // Repaints the picture area (the frame of control 1212, its ground erased first).
    void InvalidatePicture();
    // Enables or disables the page's editing controls (combo 1013 and the page's own).
    virtual void EnableEditing(bool bEnable);
    // The number of entries of combo 1013.
    int NumberCount() const;
    // m_strNote from the program for entry nIndex, unless it already holds that entry's (maybe typed) comment.
    void TakeNote(int nIndex);

    // The two-key entry (two hex keys pick an entry of a numbered list) in combo nCombo: what became of the key.
    enum class TwoKey { NotMine, PassOn, Consumed, Selected };
    TwoKey TwoKeyEntry(MSG* pMsg, int nCombo);
    // What every message does first on a page: the comment button's tip text follows m_strNote and the tip
    // hears the message.
    void RelayTip(MSG* pMsg);
    // The two-key entry in combo 1013, then the dialog's own handling (after RelayTip).
    BOOL NumberKeys(MSG* pMsg);

    afx_msg virtual void OnSelChangeNumber();
    afx_msg void OnNoteButton();
    DECLARE_MESSAGE_MAP()

    const CLadProgram* m_pProgram = nullptr;
    IBlockTableHost* m_pHost = nullptr;
    bool m_bHasTable = false;

private:
    UINT m_nTemplate;
    int m_nKind;
};

// The Q, Y, M and N pages: the element number and the coil mode (radios 1015, 1017, 1016, 1018 for modes
// 0-3); no table.
class CBlockPageCoil : public CBlockPage {
public:
    static constexpr int kFirstModeRadio = 1015;
    CBlockPageCoil(UINT nIDTemplate, int nKind) : CBlockPage(nIDTemplate, nKind) {}
    void ShowEntry(int nIndex) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableEditing(bool bEnable) override;
    void OnSelChangeNumber() override;
    afx_msg void OnCoilMode0() { m_nCoilMode = 0; }
    afx_msg void OnCoilMode1() { m_nCoilMode = 1; }
    afx_msg void OnCoilMode2() { m_nCoilMode = 2; }
    afx_msg void OnCoilMode3() { m_nCoilMode = 3; }
    DECLARE_MESSAGE_MAP()
};

class CBlockPageQ : public CBlockPageCoil {
public:
    CBlockPageQ() : CBlockPageCoil(5764, kKindQ) {}
};
class CBlockPageY : public CBlockPageCoil {
public:
    CBlockPageY() : CBlockPageCoil(5765, kKindY) {}
};
class CBlockPageM : public CBlockPageCoil {
public:
    CBlockPageM() : CBlockPageCoil(5766, kKindM) {}
};
class CBlockPageN : public CBlockPageCoil {
public:
    CBlockPageN() : CBlockPageCoil(5779, kKindN) {}
};

} // namespace lad
