// CKindNibblePage, what the add/subtract, multiply/divide and PID pages share: operand groups, each a kind-
// nibble operand of three entry bytes (a five-digit constant with its sign, or a source with its number)
// edited by a kind combo (an analog-address combo with its popups), a constant edit and a number edit; and
// the output marker (kind none, M or N, and its number 01-3F) in two entry bytes. Entry bytes are counted
// from 1 (byte 1 the entry's tag). While the program runs the page shows the block's live values.
#pragma once

#include "lad/dialogs/blocktable/AnalogAddrCombo.h"
#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

#include "common/controls/ValidatedEdit.h"

#include <memory>
#include <vector>

namespace lad {

class CKindNibblePage : public CBlockPage {
public:
    // One operand: its first entry byte, its controls, whether its constant is signed (-32768..32767; else
    // 1..32767 with 0 taken as 1), and the live value shown in its place (operand index of the block's run
    // record) in the display field nLiveId, or in the constant edit when nLiveId is 0.
    struct Group {
        int nByte;
        int nCombo, nConst, nNumber;
        bool bSigned;
        int nLive;
        int nLiveId;
        bool bOwnEdit = false; // the page binds and masks the constant edit itself
        bool bMasked = false;  // the constant edit is a masked edit (digits only), else an integer edit
    };
    struct Layout {
        int nEntryBytes;
        int nCount;
        std::vector<Group> groups;
        int nMarkerKindByte, nMarkerNumberByte; // the output marker's bytes (0: none)
        int nResultId;                          // the display field of the live result (run record value 0)
        bool bHideUnused;                       // the edit a group does not use is hidden (else disabled)
        int nConstantDefault;                   // the constant a kind 0 chosen stores (0 or 1)
        bool bBlankBeforeLive;                  // live texts of five characters get a blank in front
        int nModeByte = 0;                      // the byte whose low nibble is the mode (combo 1025), or 0
        // The two select contacts (combos 1241 and 1243, number edits 1242 and 1244): the first byte of each
        // ('L' 'o' for none, else a contact letter and its number), or 0 for a page without them.
        int nSelectorByte[2] = {0, 0};
        // After a popup choice the popup that sent it is repainted (else the group's kind combo).
        bool bRepaintPopup = false;
        // The output marker's number text keeps the completed number ("05" for a typed 5, "01" for an
        // emptied field), which the field shows once an operand's number or constant is typed (else the text
        // stays as typed).
        bool bMarkerKeepsCompleted = false;
        // Pages that hide the edit a group does not use leave the edits' enabled state alone when they show
        // an entry; with bKindChangeEnables a kind chosen enables the constant edit for a constant and the
        // number edit for a source, disabling the other, and that state stays while other entries are shown.
        bool bKindChangeEnables = false;
    };
    static constexpr int kMarkerKindCombo = 1233, kMarkerNumber = 1232, kModeCombo = 1025, kModeText = 1245;
    static constexpr int kSelectorCombo[2] = {1241, 1243}, kSelectorNo[2] = {1242, 1244};

    CKindNibblePage(UINT nIDTemplate, int nKind, Layout layout);

    // The three bytes of a signed constant (-32768..32767) or of an unsigned one typed as text ("." dropped,
    // left-padded to five digits, 0 taken as 1); false when the value lies outside.
    static bool SignedConstantBytes(long long nValue, BYTE* b);
    static bool UnsignedConstantBytes(const CString& strText, BYTE* b);
    // A live value as the pages show it: "%.5d", with a blank in front of five characters when bBlank.
    static CString LiveText(int nValue, bool bBlank);

    void ShowEntry(int nIndex) override;

    std::vector<std::unique_ptr<CAnalogAddrCombo>> m_combos;
    std::vector<std::unique_ptr<CValidatedEdit>> m_edits; // CIntegerEdit, or CMaskedEdit for bMasked
    std::vector<int> m_kinds;
    std::vector<CString> m_consts, m_numbers;
    int m_nMarkerKind = 0;
    CString m_strMarkerNo, m_strResult;
    std::vector<CString> m_lives;
    int m_nSelector[2] = {-1, -1};
    CString m_strSelectorNo[2];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EnableEditing(bool bEnable) override;
    // What a page adds to ShowEntry, before the run state is applied.
    virtual void ShowMore(EntryBytes& e) {}
    // A command of a control the layout does not name; true when handled.
    virtual bool OnOwnCommand(int nId, int nCode) { return false; }

    EntryBytes Entry() { return EntryBytes::From1(m_table.data(), (int)m_table.size(), m_layout.nEntryBytes, m_nIndex); }
    void KindChosen(int g);
    void MarkerKindChosen(int nKind);
    // A constant typed into group g's constant edit: checked and stored, or the previous text put back.
    virtual void ConstantTyped(int g);
    void SetText(int nId, const CString& strText);
    // Puts strBefore back into the edit after its text became strRefused, the caret where the refused key went in.
    void PutBackText(int nId, const CString& strRefused, const CString& strBefore);

    Layout m_layout;
    bool m_bShowing = false; // the page writes its controls: their change handlers stay out

private:
    void NumberTyped(int g);
    void MarkerNumberTyped();
    // What an operand's number or constant typed writes back besides its own field: the output marker's
    // number text (bMarkerKeepsCompleted).
    void ShowMarkerNumberText();
    void ModeChosen();
    void PopupChosen(int g);
    void ShowSelectors(EntryBytes& e);
    void SelectorChosen(int s);
    void SelectorNumberTyped(int s);
};

} // namespace lad
