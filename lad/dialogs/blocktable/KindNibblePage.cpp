// The operand groups and output marker the add/subtract, multiply/divide and PID pages share.
#include "lad/dialogs/blocktable/KindNibblePage.h"

#include "lad/dialogs/blocktable/OperandIndex.h"
#include "lad/dialogs/blocktable/PageOperands.h"

#include "common/HexDigits.h"
#include "common/dialogs/EditPutBack.h"
#include "common/dialogs/OperandEdit.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace lad {

// Each layout group gets its own source combo and constant edit, masked or integer as the group
// asks. The vectors below run parallel to them, indexed by group.
CKindNibblePage::CKindNibblePage(UINT nIDTemplate, int nKind, Layout layout)
    : CBlockPage(nIDTemplate, nKind), m_layout(std::move(layout)) {
    m_bHasTable = true;
    const size_t n = m_layout.groups.size();
    for (size_t g = 0; g < n; ++g) {
        m_combos.push_back(std::make_unique<CAnalogAddrCombo>());
        if (m_layout.groups[g].bMasked)
            m_edits.push_back(std::make_unique<CMaskedEdit>());
        else
            m_edits.push_back(std::make_unique<CIntegerEdit>(9));
    }
    // Sized to the group count so DoDataExchange and ShowEntry can index every group's kind,
    // constant, number and live text.
    m_kinds.assign(n, 0);
    m_consts.assign(n, CString());
    m_numbers.assign(n, CString());
    m_lives.assign(n, CString());
}

// Refuses anything outside -32768 to 32767 before writing, for example -32768 gives 0x13 0x27
// 0x68.
bool CKindNibblePage::SignedConstantBytes(long long nValue, BYTE* b) {
    if (nValue > 32767 || nValue < -32768)
        return false;
    WriteKindNibbleConstant((int)nValue, b);
    return true;
}

// A negative result from FiveDigitValue or a value of 32768 or more is refused. A zero is stored
// as 1, so "00000" writes 0x00 0x00 0x01.
bool CKindNibblePage::UnsignedConstantBytes(const CString& strText, BYTE* b) {
    const long long v = FiveDigitValue(strText);
    if (v < 0 || v >= 32768)
        return false;
    WriteKindNibbleConstant(v == 0 ? 1 : (int)v, b);
    return true;
}

// With bBlank a five-character (non-negative) value gets a leading space, giving it the six
// characters a negative one has: "00042" becomes " 00042", while "-00042" is unchanged.
CString CKindNibblePage::LiveText(int nValue, bool bBlank) {
    CString s;
    s.Format("%.5d", nValue);
    if (bBlank && s.GetLength() == 5)
        s = " " + s;
    return s;
}

// Group g's combo takes slot g + 1, and WindowProc maps the slot messages back to g by subtracting
// the base. Groups with their own edit are not bound here, so they get no mask.
BOOL CKindNibblePage::OnInitDialog() {
    CBlockPage::OnInitDialog();
    for (size_t g = 0; g < m_layout.groups.size(); ++g) {
        m_combos[g]->m_nSlot = (int)g + 1;
        if (m_layout.groups[g].bOwnEdit)
            continue;
        if (m_layout.groups[g].bMasked)
            static_cast<CMaskedEdit&>(*m_edits[g]).m_behavior.SetMask("#####");
        else
            static_cast<CIntegerEdit&>(*m_edits[g]).m_behavior.SetMask("#####");
    }
    FillNumbers(m_layout.nCount);
    return TRUE;
}

// Live, marker and result fields are exchanged only when the layout names them. Group kinds
// exchange as combo indexes.
void CKindNibblePage::DoDataExchange(CDataExchange* pDX) {
    CBlockPage::DoDataExchange(pDX);
    for (size_t g = 0; g < m_layout.groups.size(); ++g) {
        const Group& gr = m_layout.groups[g];
        DDX_Control(pDX, gr.nCombo, *m_combos[g]);
        if (!gr.bOwnEdit)
            DDX_Control(pDX, gr.nConst, *m_edits[g]);
        DDX_CBIndex(pDX, gr.nCombo, m_kinds[g]);
        DDX_Text(pDX, gr.nConst, m_consts[g]);
        DDX_Text(pDX, gr.nNumber, m_numbers[g]);
        if (gr.nLiveId != 0)
            DDX_Text(pDX, gr.nLiveId, m_lives[g]);
    }
    if (m_layout.nMarkerKindByte != 0) {
        DDX_CBIndex(pDX, kMarkerKindCombo, m_nMarkerKind);
        DDX_Text(pDX, kMarkerNumber, m_strMarkerNo);
    }
    if (m_layout.nResultId != 0)
        DDX_Text(pDX, m_layout.nResultId, m_strResult);
}

// Rebuilds every group, the marker, the mode and the selectors from the entry, then pushes the
// members in one UpdateData(FALSE) at the end. m_bShowing stays set throughout so the change
// handlers write nothing.
void CKindNibblePage::ShowEntry(int nIndex) {
    m_bShowing = true;
    nIndex = std::clamp(nIndex, 0, m_layout.nCount - 1);
    m_nIndex = nIndex;
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    EntryBytes e = Entry();
    for (size_t g = 0; g < m_layout.groups.size(); ++g) {
        const Group& gr = m_layout.groups[g];
        const BYTE b[3] = {e.Get(gr.nByte), e.Get(gr.nByte + 1), e.Get(gr.nByte + 2)};
        const int form = b[0] >> 4;
        // Only a signed group reads a high nibble of 1 as a negative constant.
        const bool constant = form == 0 || (form == 1 && gr.bSigned);
        if (constant) {
            m_kinds[g] = 0;
            m_consts[g].Format("%.5d", ReadKindNibble(b).nValue);
            m_numbers[g].Empty();
        } else {
            // A kind nibble naming no source (14, 15: a damaged entry) shows no selection.
            m_kinds[g] = form - 1 < kAnalogSourceCount ? form - 1 : -1;
            // A reference shows the layout's default in the constant field and byte 2 of the group
            // as two hex digits, for example 0x0C gives "0C".
            m_consts[g].Format("%.5d", m_layout.nConstantDefault);
            m_numbers[g].Format("%.2X", b[1]);
        }
        // Layouts with bHideUnused hide the unused field; the others only disable it.
        if (m_layout.bHideUnused) {
            ShowControl(gr.nConst, constant);
            ShowControl(gr.nNumber, !constant);
        } else {
            EnableControl(gr.nConst, constant);
            EnableControl(gr.nNumber, !constant);
        }
        EnableControl(gr.nCombo, true);
        m_lives[g].Empty();
    }
    // Without a marker byte in the layout the kind is 0, so the marker number stays disabled and
    // empty.
    m_nMarkerKind = m_layout.nMarkerKindByte != 0 ? e.Get(m_layout.nMarkerKindByte) : 0;
    EnableControl(kMarkerKindCombo, true);
    if (m_nMarkerKind != 0) {
        EnableControl(kMarkerNumber, true);
        m_strMarkerNo.Format("%.2X", e.Get(m_layout.nMarkerNumberByte));
    } else {
        EnableControl(kMarkerNumber, false);
        m_strMarkerNo.Empty();
    }
    // Checked after the number field is set up: a kind above 2 still shows its number, only the
    // combo shows no selection.
    if (m_nMarkerKind > 2)
        m_nMarkerKind = -1; // a damaged kind shows no selection
    m_strResult.Empty();
    // The low nibble of the mode byte selects one of four entries; above 3 gives no selection and
    // an empty caption.
    if (m_layout.nModeByte != 0) {
        const int mode = e.Get(m_layout.nModeByte) & 0x0F;
        SendDlgItemMessage(kModeCombo, CB_SETCURSEL, (WPARAM)(mode <= 3 ? mode : -1));
        SetDlgItemText(kModeText, mode <= 3 ? LoadText(61659 + (UINT)mode) : CString());
        EnableControl(kModeCombo, true);
    }
    ShowSelectors(e);
    ShowMore(e);
    // Operand 0 is the result; each group reads its own nLive operand into its live field, or over
    // its constant text when it has none.
    if (IsReadOnly()) {
        EnableEditing(false);
        const bool blank = m_layout.bBlankBeforeLive;
        m_strResult = LiveText(m_pHost->LiveOperand(Kind(), nIndex, 0), blank);
        for (size_t g = 0; g < m_layout.groups.size(); ++g) {
            const Group& gr = m_layout.groups[g];
            const CString live = LiveText(m_pHost->LiveOperand(Kind(), nIndex, gr.nLive), blank);
            if (gr.nLiveId != 0)
                m_lives[g] = live;
            else
                m_consts[g] = live;
        }
    }
    TakeNote(nIndex);
    UpdateData(FALSE);
    m_bShowing = false;
}

void CKindNibblePage::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    for (const Group& gr : m_layout.groups)
        for (int id : {gr.nCombo, gr.nConst, gr.nNumber})
            EnableControl(id, bEnable);
    EnableControl(kMarkerKindCombo, bEnable);
    EnableControl(kMarkerNumber, bEnable);
    if (m_layout.nModeByte != 0)
        EnableControl(kModeCombo, bEnable);
    for (int s = 0; s < 2; ++s)
        if (m_layout.nSelectorByte[s] != 0) {
            EnableControl(kSelectorCombo[s], bEnable);
            EnableControl(kSelectorNo[s], bEnable);
        }
}

// The contact letter sits at the selector byte and its number in the byte after. Both are written
// to the controls directly, not through DDX.
void CKindNibblePage::ShowSelectors(EntryBytes& e) {
    for (int s = 0; s < 2; ++s) {
        const int at = m_layout.nSelectorByte[s];
        if (at == 0)
            continue;
        const BYTE letter = e.Get(at);
        // 'L' (no contact) and any letter naming no contact show position 0.
        const int position = letter == 'L' ? 0 : OperandIndexFromLetter((char)letter, false);
        m_nSelector[s] = position;
        EnableControl(kSelectorCombo[s], true);
        EnableControl(kSelectorNo[s], position != 0);
        if (position != 0)
            m_strSelectorNo[s].Format("%.2X", e.Get(at + 1));
        else
            m_strSelectorNo[s].Empty();
        SendDlgItemMessage(kSelectorCombo[s], CB_SETCURSEL, (WPARAM)position);
        SetDlgItemText(kSelectorNo[s], m_strSelectorNo[s]);
    }
}

// Position 0 writes 'L','o' (no contact); any other position writes its letter with number 1.
// Focus goes back to the combo after the redisplay.
void CKindNibblePage::SelectorChosen(int s) {
    const int position = ComboSelection(kSelectorCombo[s]);
    if (position < 0 || position == m_nSelector[s])
        return;
    EntryBytes e = Entry();
    const int at = m_layout.nSelectorByte[s];
    if (position == 0) {
        e.Set(at, 'L');
        e.Set(at + 1, 'o');
    } else {
        e.Set(at, (BYTE)OperandLetterFromIndex(position, false));
        e.Set(at + 1, 0x01);
    }
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kSelectorCombo[s]));
}

// The number is stored only while the letter byte is not 'L', so a selector with no contact keeps
// its 'o'.
void CKindNibblePage::SelectorNumberTyped(int s) {
    if (m_bShowing)
        return;
    int value = 0;
    // I and X (positions 1 and 2) take 01-3F, the other contacts 01-FF: the output marker's rule.
    if (!AcceptMarkerText(*this, kSelectorNo[s], m_strSelectorNo[s], ComboSelection(kSelectorCombo[s]), m_bShowing,
                          value))
        return;
    // Stored as every number field stores: an empty text counts as 01, one digit d as 0d.
    EntryBytes e = Entry();
    const int at = m_layout.nSelectorByte[s];
    if (e.Get(at) != 'L')
        e.Set(at + 1, (BYTE)value);
}

// Only the low nibble changes, so 0x52 with selection 3 becomes 0x53. No selection (-1) stores
// nothing but still redisplays.
void CKindNibblePage::ModeChosen() {
    const int sel = ComboSelection(kModeCombo);
    EntryBytes e = Entry();
    if (sel >= 0 && sel <= 15)
        e.Set(m_layout.nModeByte, (BYTE)((e.Get(m_layout.nModeByte) & 0xF0) | sel));
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kModeCombo));
}

void CKindNibblePage::SetText(int nId, const CString& strText) {
    const bool guard = m_bShowing;
    m_bShowing = true;
    SetDlgItemText(nId, strText);
    m_bShowing = guard;
}

// The guard keeps the change handlers out while the refused key is undone.
void CKindNibblePage::PutBackText(int nId, const CString& strRefused, const CString& strBefore) {
    // Keeping the caret lets the keys after a refused one go on after the characters before it.
    const bool guard = m_bShowing;
    m_bShowing = true;
    PutBackRefusedKey(static_cast<CEdit*>(GetDlgItem(nId)), strRefused, strBefore);
    m_bShowing = guard;
}

// Ignores redisplays, bad groups and the kind already shown. A constant writes 0, 0 and the low
// byte of nConstantDefault as the last BCD pair. A reference writes number 1, for example sel 2
// gives 0x30 0x01 0x00.
void CKindNibblePage::KindChosen(int g) {
    if (m_bShowing || g < 0 || g >= (int)m_layout.groups.size())
        return;
    const int sel = m_combos[(size_t)g]->GetCurSel();
    if (sel < 0 || sel >= kAnalogSourceCount || sel == m_kinds[(size_t)g])
        return;
    const Group& gr = m_layout.groups[(size_t)g];
    if (m_layout.bKindChangeEnables) {
        EnableControl(gr.nConst, sel == 0);
        EnableControl(gr.nNumber, sel != 0);
    }
    BYTE b[3] = {0, 0, (BYTE)m_layout.nConstantDefault};
    if (sel > 0)
        WriteKindNibbleReference(sel, 1, b);
    EntryBytes e = Entry();
    for (int k = 0; k < 3; ++k)
        e.Set(gr.nByte + k, b[k]);
    ShowEntry(m_nIndex);
}

// The accepted number goes to the group's second byte only while the stored kind nibble is a
// reference (2 or more).
void CKindNibblePage::NumberTyped(int g) {
    if (m_bShowing)
        return;
    const Group& gr = m_layout.groups[(size_t)g];
    const int source = m_combos[(size_t)g]->GetCurSel();
    int value = 0;
    if (!AcceptReferenceText(*this, gr.nNumber, m_numbers[(size_t)g], source, false, m_bShowing, value))
        return;
    EntryBytes e = Entry();
    if ((e.Get(gr.nByte) >> 4) >= 2)
        e.Set(gr.nByte + 1, (BYTE)value);
}

// A signed group parses the text with atoll and checks the 16-bit range. An unsigned group goes
// through FiveDigitValue. If refused, the edit is put back to the stored constant (signed) or to
// the last accepted text (unsigned), with the caret kept.
void CKindNibblePage::ConstantTyped(int g) {
    if (m_bShowing)
        return;
    const Group& gr = m_layout.groups[(size_t)g];
    EntryBytes e = Entry();
    const BYTE old[3] = {e.Get(gr.nByte), e.Get(gr.nByte + 1), e.Get(gr.nByte + 2)};
    // In an unsigned group a nibble of 1 already counts as a reference.
    if ((old[0] >> 4) > (gr.bSigned ? 1 : 0))
        return; // a reference: the constant edit stands for nothing
    CString text;
    GetDlgItemText(gr.nConst, text);
    BYTE b[3] = {};
    const bool stored = gr.bSigned ? SignedConstantBytes(std::atoll(text), b) : UnsignedConstantBytes(text, b);
    if (!stored) {
        CString back;
        if (gr.bSigned)
            back.Format("%.5d", ReadKindNibble(old).nValue);
        else
            back = m_consts[(size_t)g];
        PutBackText(gr.nConst, text, back);
        m_consts[(size_t)g] = back;
        return;
    }
    m_consts[(size_t)g] = text;
    for (int k = 0; k < 3; ++k)
        e.Set(gr.nByte + k, b[k]);
}

// Compared with the stored byte rather than the member, so a damaged kind still takes a new one. A
// marker starts at number 1, and no marker (0) clears the number.
void CKindNibblePage::MarkerKindChosen(int nKind) {
    EntryBytes e = Entry();
    if (nKind < 0 || nKind > 2 || nKind == e.Get(m_layout.nMarkerKindByte))
        return;
    e.Set(m_layout.nMarkerKindByte, (BYTE)nKind);
    e.Set(m_layout.nMarkerNumberByte, (BYTE)(nKind != 0 ? 1 : 0));
    ShowEntry(m_nIndex);
}

void CKindNibblePage::MarkerNumberTyped() {
    if (m_bShowing)
        return;
    int value = 0;
    if (!AcceptMarkerText(*this, kMarkerNumber, m_strMarkerNo, ComboSelection(kMarkerKindCombo), m_bShowing, value))
        return;
    EntryBytes e = Entry();
    if (e.Get(m_layout.nMarkerKindByte) != 0)
        e.Set(m_layout.nMarkerNumberByte, (BYTE)value);
    // Only layouts with bMarkerKeepsCompleted keep the completed text, so ShowMarkerNumberText can
    // show it once typing in another field finishes.
    if (m_layout.bMarkerKeepsCompleted) {
        // The completed number: 01 for an empty text, "0" and "00", a leading 0 before a single character.
        if (m_strMarkerNo.IsEmpty() || m_strMarkerNo == "0" || m_strMarkerNo == "00")
            m_strMarkerNo = "01";
        else if (m_strMarkerNo.GetLength() == 1)
            m_strMarkerNo = "0" + m_strMarkerNo;
    }
}

// Runs after a group field is typed and rewrites the marker edit only when its text differs from
// the completed member, under the guard.
void CKindNibblePage::ShowMarkerNumberText() {
    if (m_bShowing || !m_layout.bMarkerKeepsCompleted || m_layout.nMarkerKindByte == 0)
        return;
    CString shown;
    GetDlgItemText(kMarkerNumber, shown);
    if (shown != m_strMarkerNo)
        SetText(kMarkerNumber, m_strMarkerNo);
}

// The popup's three bytes replace the group's bytes whole. The layout chooses whether to repaint
// the shown popup or just invalidate the combo.
void CKindNibblePage::PopupChosen(int g) {
    BYTE b[3] = {};
    if (!PopupKindNibbleBytes(*m_combos[(size_t)g], b))
        return;
    const Group& gr = m_layout.groups[(size_t)g];
    EntryBytes e = Entry();
    for (int k = 0; k < 3; ++k)
        e.Set(gr.nByte + k, b[k]);
    ShowEntry(m_nIndex);
    if (m_layout.bRepaintPopup)
        RepaintShownPopup(*m_combos[(size_t)g]);
    else
        m_combos[(size_t)g]->Invalidate();
}

// EN_CHANGE and CBN_SELCHANGE go to the group, mode, marker and selector handlers first.
// OnOwnCommand lets a derived page take the rest before the base class.
BOOL CKindNibblePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    // A kind combo's own selection change stays its own (the base reflects it): the combo shows or hides its
    // popups and posts its combo message, which runs the kind change.
    for (size_t g = 0; g < m_layout.groups.size(); ++g) {
        const Group& gr = m_layout.groups[g];
        if (id == gr.nNumber && code == EN_CHANGE) {
            NumberTyped((int)g);
            ShowMarkerNumberText();
            return TRUE;
        }
        if (id == gr.nConst && code == EN_CHANGE) {
            ConstantTyped((int)g);
            ShowMarkerNumberText();
            return TRUE;
        }
    }
    if (id == kModeCombo && code == CBN_SELCHANGE && m_layout.nModeByte != 0) {
        ModeChosen();
        return TRUE;
    }
    if (id == kMarkerKindCombo && code == CBN_SELCHANGE && m_layout.nMarkerKindByte != 0) {
        MarkerKindChosen(ComboSelection(kMarkerKindCombo));
        return TRUE;
    }
    if (id == kMarkerNumber && code == EN_CHANGE && m_layout.nMarkerKindByte != 0) {
        MarkerNumberTyped();
        return TRUE;
    }
    for (int s = 0; s < 2; ++s) {
        if (m_layout.nSelectorByte[s] == 0)
            continue;
        if (id == kSelectorCombo[s] && code == CBN_SELCHANGE) {
            SelectorChosen(s);
            return TRUE;
        }
        if (id == kSelectorNo[s] && code == EN_CHANGE) {
            SelectorNumberTyped(s);
            return TRUE;
        }
    }
    if (OnOwnCommand(id, code))
        return TRUE;
    return CBlockPage::OnCommand(wParam, lParam);
}

// Each group owns one popup and one combo message, base + g. With three groups, base, base + 1 and
// base + 2 belong to groups 0-2, and anything else goes to the base class.
LRESULT CKindNibblePage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT groups = (UINT)m_layout.groups.size();
    if (message >= kPopupSlotMessage && message < kPopupSlotMessage + groups) {
        PopupChosen((int)(message - kPopupSlotMessage));
        return 0;
    }
    if (message >= kComboSlotMessage && message < kComboSlotMessage + groups) {
        KindChosen((int)(message - kComboSlotMessage));
        return 0;
    }
    return CBlockPage::WindowProc(message, wParam, lParam);
}

} // namespace lad
