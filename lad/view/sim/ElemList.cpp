// The element value list: the kind table, the used marks over the grid, and the window.
#include "lad/view/sim/ElemList.h"

#include "common/HexDigits.h"

#include <cctype>
#include <iterator>

namespace lad {

namespace {

// Each entry gives the kind number, its name, the number of list rows, and whether contacts, coils
// or neither use it. Kinds 1 to 14 are numbered without gaps; the rest run from 20 to 31.
constexpr ElemListKind kKinds[] = {
    {1, "I", 12, ElemListUse::Contacts},          {2, "X", 12, ElemListUse::Contacts},
    {3, "Z", 4, ElemListUse::Contacts},           {4, "Q", 8, ElemListUse::ContactsAndCoils},
    {5, "Y", 12, ElemListUse::ContactsAndCoils},  {6, "M", 63, ElemListUse::ContactsAndCoils},
    {7, "N", 63, ElemListUse::ContactsAndCoils},  {8, "T", 31, ElemListUse::ContactsAndCoils},
    {9, "C", 31, ElemListUse::ContactsAndCoils},  {10, "R", 31, ElemListUse::ContactsAndCoils},
    {11, "G", 31, ElemListUse::ContactsAndCoils}, {12, "H", 31, ElemListUse::Coils},
    {13, "P", 2, ElemListUse::Coils},             {14, "L", 8, ElemListUse::Coils},
    {20, "AS", 31, ElemListUse::TwoLetterCoils},  {21, "MD", 31, ElemListUse::TwoLetterCoils},
    {22, "PI", 15, ElemListUse::TwoLetterCoils},  {23, "MX", 15, ElemListUse::TwoLetterCoils},
    {24, "AR", 15, ElemListUse::TwoLetterCoils},  {25, "S", 1, ElemListUse::Coils},
    {26, "DR", 240, ElemListUse::TwoLetterCoils}, {27, "MU", 15, ElemListUse::TwoLetterCoils},
    {28, "AT", 4, ElemListUse::None},             {29, "AQ", 4, ElemListUse::None},
    {30, "A", 8, ElemListUse::None},              {31, "V", 8, ElemListUse::None},
};

// The combo's order: I X Z Q Y M N T C R G H P L AS MD PI MX AR DR S MU AT AQ A V.
constexpr int kComboOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 26, 25, 27, 28, 29, 30, 31};

int HexNumber(char hi, char lo) {
    // Reads two hex digits, so '1','F' gives 31. A byte that is not a hex digit gives 0, which
    // Mark ignores.
    const int a = HexDigitValue(hi), b = HexDigitValue(lo);
    return a < 0 || b < 0 ? 0 : 16 * a + b;
}

void Mark(std::vector<char>& used, int nNumber) {
    // Numbers are 1-based, so number k marks index k - 1. Anything outside 1 to size is ignored.
    if (nNumber >= 1 && nNumber <= (int)used.size())
        used[(size_t)nNumber - 1] = 1;
}

} // namespace

const ElemListKind* FindElemListKind(int nKind) {
    for (const ElemListKind& k : kKinds)
        if (k.nKind == nKind)
            return &k;
    return nullptr;
}

std::vector<const ElemListKind*> ElemListKinds(int nModelCode) {
    std::vector<const ElemListKind*> kinds;
    for (int nKind : kComboOrder) {
        // Bit 0x04 of the model code enables P. Bit 0x20 enables both L and MU, the same bits
        // Refill uses for m_bHasP and m_bHasL.
        if (nKind == 13 && !(nModelCode & 0x04))
            continue;
        if ((nKind == 14 || nKind == 27) && !(nModelCode & 0x20))
            continue;
        kinds.push_back(FindElemListKind(nKind));
    }
    return kinds;
}

int ElemListKindOfEntry(int nEntry, const CString& strText) {
    // The first eleven combo entries are kinds 1 to 11 for every model, since the model bits only
    // remove entries after them. Any later entry is found by its text.
    if (nEntry >= 0 && nEntry <= 10)
        return nEntry + 1;
    for (const ElemListKind& k : kKinds)
        if (strText == k.pszName)
            return k.nKind;
    return 0;
}

std::vector<char> MarkElemListUsage(const CLadProgram& program, int nKind) {
    const ElemListKind* pKind = FindElemListKind(nKind);
    if (pKind == nullptr)
        return {};
    std::vector<char> used((size_t)pKind->nRows, 0);
    const char c0 = pKind->pszName[0];
    // For one-letter names this is the terminating NUL, which only two-letter coils compare
    // against.
    const char c1 = pKind->pszName[1];
    const bool bContacts = pKind->use == ElemListUse::Contacts || pKind->use == ElemListUse::ContactsAndCoils;
    const bool bCoils = pKind->use != ElemListUse::None && pKind->use != ElemListUse::Contacts;
    const int nCells = program.CellsPerLine();
    // Lines are limited to those whose bytes fit inside m_cells.
    const int nLines = std::min(program.m_nGridLines, (int)(sizeof(program.m_cells) / program.m_nLineBytes));
    for (int line = 0; line < nLines; ++line) {
        if (bContacts)
            for (int c = 0; c < nCells - 1; ++c) {
                const char* cell = program.m_cells + program.CellOffset(line, c);
                if (cell[0] == c0 || cell[0] == (char)std::tolower((unsigned char)c0))
                    Mark(used, HexNumber(cell[1], cell[2]));
            }
        if (!bCoils)
            continue;
        // The last cell is the coil: bytes 0 and 1 hold the function and the letter, and bytes 2
        // and 3 the number.
        const char* coil = program.m_cells + program.CellOffset(line, nCells - 1);
        const int nNumber = HexNumber(coil[2], coil[3]);
        if (pKind->use == ElemListUse::TwoLetterCoils) {
            if (coil[0] == c0 && coil[1] == c1)
                Mark(used, nNumber);
            continue;
        }
        if (coil[1] != c0)
            continue;
        // AR and DR share 'R' as their second byte, and AS shares 'S', so those coils must not
        // mark the R or S kinds.
        if ((c0 == 'R' && (coil[0] == 'A' || coil[0] == 'D')) || (c0 == 'S' && coil[0] == 'A'))
            continue;
        Mark(used, nNumber);
        // A pulse timer uses the next timer as well.
        if (c0 == 'T' && coil[0] == 'P')
            Mark(used, nNumber + 1);
    }
    return used;
}

const int* ElemListStates(const CLadRunState& s, int nKind, int& nCount) {
    struct Entry {
        const int* p;
        int n;
    };
    const Entry entries[] = {{s.m_simI, 12}, {s.m_simX, 12}, {s.m_simZ, 4},  {s.m_simQ, 8},  {s.m_simY, 12},
                             {s.m_simM, 63}, {s.m_simN, 63}, {s.m_simT, 31}, {s.m_simC, 31}, {s.m_simR, 31},
                             {s.m_simG, 31}, {s.m_simH, 31}, {s.m_simP, 2},  {s.m_simL, 8}};
    // Only kinds 1 to 14 have run states. Any other kind gets a null pointer and a count of 0.
    if (nKind < 1 || nKind > (int)std::size(entries)) {
        nCount = 0;
        return nullptr;
    }
    nCount = entries[nKind - 1].n;
    return entries[nKind - 1].p;
}

// ---------------------------------------------------------------------------------------------------------------
// The window

BEGIN_MESSAGE_MAP(CElemListDlg, CDialog)
ON_CBN_SELCHANGE(CElemListDlg::kKindCombo, OnSelchangeKind)
ON_BN_CLICKED(CElemListDlg::kApplyButton, OnApply)
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
END_MESSAGE_MAP()

void CElemListDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
    DDX_Control(pDX, kKindCombo, m_cbKind);
    // The selected combo index is exchanged through m_nKindSel.
    DDX_CBIndex(pDX, kKindCombo, m_nKindSel);
}

BOOL CElemListDlg::OnInitDialog() {
    // The list paints its comment column itself, as white cells in its own font, and gives the comment editor
    // that font.
    m_list.m_nPaintMode = 2;
    // The paint mode is set before the base call, whose data exchange attaches m_list to its
    // control.
    return CDialog::OnInitDialog();
}

void CElemListDlg::Refill() {
    if (!GetSafeHwnd())
        return;
    const int nCode = m_host.ElemModelCode();
    // H is offered for every model, while P and L depend on the model-code bits.
    m_bHasH = 1;
    m_bHasP = (nCode & 0x04) ? 1 : 0;
    m_bHasL = (nCode & 0x20) ? 1 : 0;
    m_cbKind.ResetContent();
    for (const ElemListKind* k : ElemListKinds(nCode))
        m_cbKind.AddString(k->pszName);

    // DeleteColumn returns FALSE once no column is left, which ends the loop.
    while (m_list.DeleteColumn(0)) {
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES);
    CRect rc;
    m_list.GetClientRect(&rc);
    const int w = rc.Width();
    const UINT headings[5] = {0, 61655, 61447, 61448, 61683};
    // Column 0 has zero width. Name, comment, used mark and state take w/5, 2w/5, w/5 and the
    // rest; w = 500 gives 0, 100, 200, 100, 100.
    const int widths[5] = {0, w / 5, 2 * w / 5, w / 5, w - w / 5 - 2 * w / 5 - w / 5};
    for (int c = 0; c < 5; ++c) {
        CString strHeading;
        if (headings[c])
            strHeading.LoadString(headings[c]);
        m_list.InsertColumn(c, strHeading, c == 0 ? LVCFMT_CENTER : LVCFMT_LEFT, widths[c]);
    }

    bool bOperands = true, bComments = false;
    m_host.GetCellTexts(bOperands, bComments);
    // Both texts select Both, comments alone select Comments, and any other combination selects
    // Operands.
    const int nRadio = bOperands && bComments ? kBothRadio : !bOperands ? kCommentsRadio : kOperandsRadio;
    CheckRadioButton(kOperandsRadio, kBothRadio, nRadio);

    m_nKindSel = m_nKind - 1;
    m_cbKind.SetCurSel(m_nKindSel);
    FillKind();
    KillTimer(kRefreshTimer);
    // From now on RefreshStates runs every 500 ms through OnTimer.
    SetTimer(kRefreshTimer, 500, nullptr);
}

void CElemListDlg::Close() {
    if (!GetSafeHwnd())
        return;
    // The editor's handle is dropped first, so no later refresh repaints a destroyed window.
    m_hEdit = nullptr;
    DestroyWindow();
}

void CElemListDlg::FillKind() {
    const ElemListKind* pKind = FindElemListKind(m_nKind);
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    if (pKind != nullptr) {
        for (int r = 0; r < pKind->nRows; ++r) {
            CString strName;
            // Row names are the kind's name plus the 1-based number in two hex digits; row 9 of T
            // reads "T0A".
            strName.Format("%s%.2X", pKind->pszName, r + 1);
            const int nItem = m_list.InsertItem(r, "");
            m_list.SetItemText(nItem, 1, strName);
        }
        // Notes are stored per kind, and row r reads note index r.
        if (const CElemNoteGroup* pGroup = m_host.ElemNotes().FindGroup(m_nKind))
            for (int r = 0; r < pKind->nRows; ++r) {
                const CString strNote = pGroup->GetNote(r);
                if (!strNote.IsEmpty())
                    m_list.SetItemText(r, 2, strNote);
            }
        // An unknown kind leaves the list empty and sets no used marks.
        SetUsedMarks();
    }
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
    m_list.UpdateWindow();
}

void CElemListDlg::SetUsedMarks() {
    const std::vector<char> used = MarkElemListUsage(m_host.ElemProgram(), m_nKind);
    const int nRows = m_list.GetItemCount();
    for (int r = 0; r < (int)used.size() && r < nRows; ++r)
        if (used[(size_t)r])
            m_list.SetItemText(r, 3, "*");
}

void CElemListDlg::StoreComments() {
    if (!GetSafeHwnd() || FindElemListKind(m_nKind) == nullptr)
        return;
    CElemNote& notes = m_host.ElemNotes();
    CElemNoteGroup* pGroup = notes.FindGroup(m_nKind);
    if (pGroup == nullptr)
        pGroup = notes.AddGroup(m_nKind);
    if (pGroup == nullptr)
        return;
    // A snapshot of the entries, so ElemNotesChanged is called only when something really changed.
    const std::vector<NoteEntry> before = pGroup->m_entries;
    for (int r = 0; r < m_list.GetItemCount(); ++r) {
        CString strNote = m_list.GetItemText(r, 2);
        strNote.Trim();
        const CString strName = m_list.GetItemText(r, 1);
        const int n = strName.GetLength();
        if (n < 2)
            continue;
        // The note index comes from the last two hex digits of the row's name, so "M3F" gives 0x3F
        // - 1 = 62.
        const int nIndex = HexNumber(strName[n - 2], strName[n - 1]) - 1;
        if (nIndex < 0)
            continue;
        // A note left blank after trimming removes that entry instead of storing an empty one.
        if (strNote.IsEmpty())
            pGroup->RemoveNote(nIndex);
        else
            pGroup->SetNote(nIndex, strNote);
    }
    if (pGroup->m_entries != before)
        m_host.ElemNotesChanged();
}

void CElemListDlg::OnSelchangeKind() {
    const int nSel = m_cbKind.GetCurSel();
    if (nSel == m_nKindSel)
        return;
    m_nKindSel = nSel;
    // m_nKind still names the old kind here, so the old rows' comments are stored before the list
    // changes.
    StoreComments();
    CString strText;
    if (nSel >= 0)
        m_cbKind.GetLBText(nSel, strText);
    const int nKind = ElemListKindOfEntry(nSel, strText);
    // No selection, or text that names no kind, leaves the current kind and list in place.
    if (nKind == 0)
        return;
    m_nKind = nKind;
    FillKind();
    // The open editor belonged to the old rows.
    m_hEdit = nullptr;
}

void CElemListDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    int nColumn = 0;
    const int nItem = m_list.HitTestEx(point, &nColumn);
    // Only the comment column is editable, and only while the list has LVS_EDITLABELS.
    if (nItem < 0 || nColumn != 2 || !(m_list.GetStyle() & LVS_EDITLABELS))
        return;
    if (CGridCellEdit* pEdit = m_list.EditSubItem(nItem, 2)) {
        pEdit->LimitText(kMaxComment);
        // The handle is kept so that RefreshStates can repaint the editor.
        m_hEdit = pEdit->GetSafeHwnd();
    }
}

void CElemListDlg::OnApply() {
    StoreComments();
    const bool bBoth = IsDlgButtonChecked(kBothRadio) != 0;
    const bool bComments = IsDlgButtonChecked(kCommentsRadio) != 0;
    // Both gives (true, true), Comments gives (false, true), and Operands gives (true, false).
    m_host.SetCellTexts(bBoth || !bComments, bBoth || bComments);
    ShowWindow(SW_HIDE);
}

// Closing hides the window; what was typed since the last store is dropped.
void CElemListDlg::OnCancel() {
    m_hEdit = nullptr;
    ShowWindow(SW_HIDE);
}

void CElemListDlg::RefreshStates() {
    int nCount = 0;
    const int* pStates = ElemListStates(m_host.ElemRunState(), m_nKind, nCount);
    const int nRows = std::min(nCount, m_list.GetItemCount());
    // While running, states go to column 4. While stopped, they go to column 3 and the used marks
    // are written over them.
    const int nColumn = m_host.ElemRunning() ? 4 : 3;
    for (int r = 0; r < nRows; ++r)
        m_list.SetItemText(r, nColumn, pStates[r] ? "*" : " ");
    if (!m_host.ElemRunning())
        SetUsedMarks();
    if (m_hEdit && ::IsWindow(m_hEdit))
        ::InvalidateRect(m_hEdit, nullptr, TRUE);
}

void CElemListDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRefreshTimer)
        RefreshStates();
    else
        CDialog::OnTimer(nIDEvent);
}

} // namespace lad
