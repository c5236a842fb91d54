// The block-table dialog: tabs by model, the page of the kind shown, and OK's checks and writes.
#include "lad/dialogs/blocktable/BlockTableDlg.h"

#include "lad/program/ElementKinds.h"

#include "common/HexDigits.h"
#include "common/dialogs/ResourceFormat.h"

#include <algorithm>
#include <cstring>

namespace lad {

namespace {

constexpr UINT kStrDoubleUsed = 61518;    // "%s double used!"
constexpr UINT kStrCaption = 61519;       // the caption of the view's message boxes
constexpr UINT kStrDoubleUsedPair = 61663; // "%c%c%s double used!"
constexpr UINT kStrInputUsed = 61690;      // "High-speed input I0%d is used by another counter!"
constexpr UINT kStrOwnInput = 61717;       // a counter resetting on its own high-speed input

// The tab label of a kind.
CString TabLabel(int nKind) {
    if (nKind == kKindBlankCoil)
        return "' '";
    if (nKind == kKindShift)
        return "SHIFT";
    const ElementKind* kind = FindElementKind(nKind);
    return kind != nullptr && kind->pszLetters != nullptr ? CString(kind->pszLetters) : CString();
}

CString LoadText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

// The number of a coil cell's bytes 2-3 (-1 when a byte is no hex digit).
int CellNumber(const char* cell) {
    const int hi = HexDigitValue(cell[2]), lo = HexDigitValue(cell[3]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

} // namespace

BlockParamTables CopyBlockTables(const CLadProgram& p) {
    BlockParamTables t{};
    std::memcpy(t.T, p.m_tblT, sizeof t.T);
    std::memcpy(t.C, p.m_tblC, sizeof t.C);
    std::memcpy(t.G, p.m_tblG, sizeof t.G);
    std::memcpy(t.R, p.m_tblR, sizeof t.R);
    std::memcpy(t.H, p.m_tblH, sizeof t.H);
    std::memcpy(t.L, p.m_tblL, sizeof t.L);
    std::memcpy(t.A, p.m_tblA, sizeof t.A);
    std::memcpy(t.P, p.m_tblP, sizeof t.P);
    std::memcpy(t.AS, p.m_tblAS, sizeof t.AS);
    std::memcpy(t.MD, p.m_tblMD, sizeof t.MD);
    std::memcpy(t.MX, p.m_tblMX, sizeof t.MX);
    std::memcpy(t.AR, p.m_tblAR, sizeof t.AR);
    std::memcpy(t.PI, p.m_tblPI, sizeof t.PI);
    std::memcpy(t.Shift, p.m_tblShift, sizeof t.Shift);
    std::memcpy(t.DR, p.m_tblDR, sizeof t.DR);
    std::memcpy(t.MU, p.m_tblMU, sizeof t.MU);
    return t;
}

std::span<BYTE> KindTable(BlockParamTables& t, int nKind) {
    switch (nKind) {
    case kKindT: return t.T;
    case kKindC: return t.C;
    case kKindR: return t.R;
    case kKindG: return t.G;
    case kKindH: return t.H;
    case kKindP: return t.P;
    case kKindL: return t.L;
    case kKindAS: return t.AS;
    case kKindMD: return t.MD;
    case kKindPI: return t.PI;
    case kKindMX: return t.MX;
    case kKindAR: return t.AR;
    case kKindDR: return t.DR;
    case kKindShift: return t.Shift;
    case kKindMU: return t.MU;
    default: return {};
    }
}

BYTE CoilFunctionByte(int nCoilMode) {
    static constexpr BYTE kBytes[4] = {7, 226, 227, 80};
    return nCoilMode >= 0 && nCoilMode < 4 ? kBytes[nCoilMode] : 7;
}

int CoilModeOfByte(int cByte) {
    switch (cByte & 0xFF) {
    case 7: return 0;
    case 226: return 1;
    case 227: return 2;
    case 80: return 3;
    default: return -1;
    }
}

BEGIN_MESSAGE_MAP(CBlockTableDlg, CDialog)
ON_NOTIFY(TCN_SELCHANGE, CBlockTableDlg::kTabControl, OnSelChangeTab)
END_MESSAGE_MAP()

CBlockTableDlg::CBlockTableDlg(CLadProgram& program, IBlockTableHost& host, CWnd* pParent)
    : CDialog(IDD, pParent), m_program(program), m_host(host) {
    for (int kind : TabKinds(false, 0xFF))
        if (CBlockPage* page = PageOfKind(kind))
            page->Attach(program, host);
    // The screen editor writes the program itself: the copy of the H table the dialog hands to the page
    // takes what it wrote.
    m_pageH.m_onEditorWrote = [this] { std::memcpy(m_tables.H, m_program.m_tblH, sizeof m_tables.H); };
}

CBlockTableDlg::~CBlockTableDlg() = default;

std::vector<int> CBlockTableDlg::TabKinds(bool bBasicModel, int nModelCode) {
    std::vector<int> kinds = {kKindQ, kKindY, kKindM};
    if (!bBasicModel)
        kinds.push_back(kKindN);
    kinds.insert(kinds.end(), {kKindT, kKindC, kKindR, kKindG, kKindH});
    if (nModelCode & kModelBitPwm)
        kinds.push_back(kKindP);
    if (nModelCode & kModelBitLink) {
        kinds.push_back(kKindL);
        if (!bBasicModel)
            kinds.push_back(kKindMU);
    }
    if (!bBasicModel)
        kinds.insert(kinds.end(), {kKindAS, kKindMD, kKindPI, kKindMX, kKindAR, kKindDR, kKindShift});
    kinds.push_back(kKindBlankCoil);
    return kinds;
}

CBlockPage* CBlockTableDlg::PageOfKind(int nKind) {
    switch (nKind) {
    case kKindQ: return &m_pageQ;
    case kKindY: return &m_pageY;
    case kKindM: return &m_pageM;
    case kKindN: return &m_pageN;
    case kKindT: return &m_pageT;
    case kKindC: return &m_pageC;
    case kKindR: return &m_pageR;
    case kKindG: return &m_pageG;
    case kKindDR: return &m_pageDR;
    case kKindAS: return &m_pageAS;
    case kKindMD: return &m_pageMD;
    case kKindPI: return &m_pagePI;
    case kKindMX: return &m_pageMX;
    case kKindP: return &m_pageP;
    case kKindL: return &m_pageL;
    case kKindH: return &m_pageH;
    case kKindShift: return &m_pageShift;
    case kKindMU: return &m_pageMU;
    case kKindAR: return &m_pageAR;
    default: return nullptr;
    }
}

void CBlockTableDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTabControl, m_tab);
}

BOOL CBlockTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tabKinds = TabKinds(m_program.m_bBasicModel != 0, m_host.DocModelCode());
    for (int i = 0; i < (int)m_tabKinds.size(); ++i)
        m_tab.InsertItem(i, TabLabel(m_tabKinds[i]));
    // A kind without a tab on this model, or a cell naming no kind, opens on the blank tab.
    if (std::find(m_tabKinds.begin(), m_tabKinds.end(), m_nKind) == m_tabKinds.end())
        m_nKind = kBlankKind;
    const int mode = CoilModeOfByte(m_cCellMode);
    if (mode >= 0)
        m_nCoilMode = mode;
    const auto tab = std::find(m_tabKinds.begin(), m_tabKinds.end(), m_nKind);
    m_tab.SetCurSel((int)(tab - m_tabKinds.begin()));
    if (m_nKind != kBlankKind)
        ShowPage(m_nNumber - 1, m_nCoilMode);
    return FALSE;
}

void CBlockTableDlg::ShowPage(int nIndex, int nCoilMode) {
    CBlockPage* page = PageOfKind(m_nKind);
    if (page == nullptr)
        return;
    if (page->GetSafeHwnd() == nullptr) {
        page->m_nIndex = nIndex;
        page->Create(page->TemplateId(), &m_tab);
        CRect rc;
        m_tab.GetClientRect(&rc);
        rc.top = 25;
        rc.DeflateRect(4, 0, 4, 4);
        page->MoveWindow(&rc, TRUE);
    }
    page->ShowWindow(SW_SHOW);
    page->m_nCoilMode = nCoilMode;
    const std::span<BYTE> table = KindTable(m_tables, m_nKind);
    if (!table.empty())
        page->SetTables(std::vector<BYTE>(table.begin(), table.end()));
    page->m_nNoteIndex = -1;
    page->ShowEntry(nIndex);
    FocusPageControl(page->FirstFocusId());
}

void CBlockTableDlg::FocusPageControl(int nId) {
    CBlockPage* page = PageOfKind(m_nKind);
    if (page == nullptr || page->GetSafeHwnd() == nullptr)
        return;
    if (CWnd* control = page->GetDlgItem(nId))
        control->SetFocus();
}

void CBlockTableDlg::FocusNumberCombo() {
    // A refusal of OK names an element number: the focus goes to the number list of every page, the shift
    // register's included (its first focus, the input list, is only where the page starts).
    FocusPageControl(CBlockPage::kNumberCombo);
}

void CBlockTableDlg::OnSelChangeTab(NMHDR* pNMHDR, LRESULT* pResult) {
    const int sel = m_tab.GetCurSel();
    if (sel < 0 || sel >= (int)m_tabKinds.size())
        return;
    for (int kind : m_tabKinds)
        if (CBlockPage* page = PageOfKind(kind); page != nullptr && page->GetSafeHwnd() != nullptr)
            page->ShowWindow(SW_HIDE);
    m_nKind = m_tabKinds[sel];
    if (m_nKind != kBlankKind) {
        // A tab chosen shows entry 01 as handed over; the T page keeps its coil mode.
        CBlockPage* page = PageOfKind(m_nKind);
        const int mode = m_nKind == kKindT ? (page != nullptr ? page->m_nCoilMode : m_nCoilMode) : 0;
        ShowPage(0, mode);
    }
    if (pResult != nullptr)
        *pResult = 0;
}

CString CBlockTableDlg::FindDoubleUse() const {
    const int stride = m_program.m_nLineBytes;
    CString digits;
    digits.Format("%.2X", m_nNumber);
    for (int line = 0; line < m_program.m_nGridLines; ++line) {
        const int at = line * stride + stride - kCellBytes;
        if (at < 0 || at + kCellBytes > kCellPlaneBytes)
            break;
        const char* cell = m_program.m_cells + at;
        if (ElementKindFromCell(cell) != m_nKind || cell[2] != digits[0] || cell[3] != digits[1])
            continue;
        const CString pair(cell, 2);
        static const char* const kPairs[] = {"AS", "AR", "DR", "MD", "MX", "MU", "PI"};
        for (const char* p : kPairs)
            if (pair == p)
                return FormatResourceChecked(kStrDoubleUsedPair, "%c%c%s double used!", {cell[0], cell[1], digits});
        return FormatResourceChecked(kStrDoubleUsed, "%s double used!", {CString(cell[1]) + digits});
    }
    return CString();
}

CString CBlockTableDlg::TimerConflict(int nCoilMode) const {
    const int stride = m_program.m_nLineBytes;
    const int n = m_nNumber;
    auto text = [](int number) {
        CString s;
        s.Format("T%.2X", number & 0xFF);
        return FormatResourceChecked(kStrDoubleUsed, "%s double used!", {s});
    };
    for (int line = 0; line < m_program.m_nGridLines; ++line) {
        if (line == m_nLine)
            continue;
        const char* cell = m_program.m_cells + line * stride + stride - kCellBytes;
        if (cell[1] != 'T')
            continue;
        const int o = CellNumber(cell);
        if (o < 0)
            continue;
        if (o == n || (nCoilMode == 3 && o == n + 1))
            return text(o);
        if ((BYTE)cell[0] == 80 && o + 1 == n)
            return text(o + 1);
    }
    return CString();
}

CString CBlockTableDlg::CounterConflict() const {
    const CBlockPageC& page = m_pageC;
    if (page.GetSafeHwnd() == nullptr || (page.m_nCounterMode != 7 && page.m_nCounterMode != 8))
        return CString();
    const int entry = 1 + CBlockPageC::kEntryBytes * (m_nNumber - 1);
    if (entry < 1 || entry + CBlockPageC::kEntryBytes > (int)page.m_table.size())
        return CString();
    const int input = page.m_table[(size_t)entry + 1] & 0x0F;
    const int stride = m_program.m_nLineBytes;
    for (int line = 0; line < m_program.m_nGridLines; ++line) {
        if (line == m_nLine)
            continue;
        const char* cell = m_program.m_cells + line * stride + stride - kCellBytes;
        if (cell[1] != 'C')
            continue;
        // Only counters 1-31 have an entry: a damaged number reads nothing past the table.
        const int o = CellNumber(cell);
        if (o < 1 || o > 31)
            continue;
        const BYTE other = m_program.m_tblC[1 + CBlockPageC::kEntryBytes * (o - 1) + 1];
        if (((other >> 4) == 7 || (other >> 4) == 8) && (other & 0x0F) == input)
            return FormatResourceChecked(kStrInputUsed, "High-speed input I0%d is used by another counter!", {input});
    }
    return CString();
}

void CBlockTableDlg::Refuse(const CString& strText) {
    MessageBox(strText, LoadText(kStrCaption), MB_OK | MB_ICONINFORMATION);
}

void CBlockTableDlg::OnOK() {
    CBlockPage* page = PageOfKind(m_nKind);
    // While the program is simulated or monitored the pages only show, but their Comment button stays usable:
    // OK stores the comment of the entry shown and nothing else, and ends as Cancel (a tab chosen to look at
    // another kind would otherwise rewrite the cell of the running program).
    if (m_host.ProgramRunning()) {
        if (page != nullptr && page->GetSafeHwnd() != nullptr) {
            const CString key = ElementNoteKey(m_nKind, page->m_nIndex + 1);
            if (!key.IsEmpty() && m_program.m_notes.GetNote(key) != page->m_strNote) {
                m_program.m_notes.SetNote(key, page->m_strNote);
                m_bNoteStored = true;
            }
        }
        EndDialog(IDCANCEL);
        return;
    }
    if (page != nullptr && page->GetSafeHwnd() != nullptr) {
        page->FinishFocusedField();
        m_nNumber = page->m_nIndex + 1;
    }
    if (m_nKind == kBlankKind) {
        EndDialog(IDOK);
        return;
    }
    const bool outputOrMarker = m_nKind == kKindQ || m_nKind == kKindY || m_nKind == kKindM || m_nKind == kKindN;
    if (!outputOrMarker && (m_nKind != m_nOrigKind || m_nNumber != m_nOrigNumber)) {
        const CString used = FindDoubleUse();
        if (!used.IsEmpty()) {
            Refuse(used);
            FocusNumberCombo();
            return;
        }
    }
    const int coilMode = page != nullptr ? page->m_nCoilMode : m_nCoilMode;
    if (m_nKind == kKindT) {
        const CString conflict = TimerConflict(coilMode);
        if (!conflict.IsEmpty()) {
            Refuse(conflict);
            if (coilMode != 3)
                FocusNumberCombo();
            return;
        }
    }
    if (m_nKind == kKindC) {
        const CString conflict = CounterConflict();
        if (!conflict.IsEmpty()) {
            Refuse(conflict);
            return;
        }
        // A counter resetting on its own high-speed input. Only mode 7 has a reset contact (bytes 6 and 7);
        // in mode 8 those bytes are the number bytes of values A and B, which may read 'I' and the input
        // (value A 000049, value B 000001 on I01) without naming any contact.
        const int entry = 1 + CBlockPageC::kEntryBytes * (m_nNumber - 1);
        const std::vector<BYTE>& table = m_pageC.m_table;
        if (m_pageC.GetSafeHwnd() != nullptr && m_pageC.m_nCounterMode == 7 &&
            entry + 7 < (int)table.size() && table[(size_t)entry + 6] == 'I' &&
            table[(size_t)entry + 7] == (table[(size_t)entry + 1] & 0x0F)) {
            AfxMessageBox(LoadText(kStrOwnInput), MB_OK);
            return;
        }
    }
    if (m_nKind == kKindR && m_pageR.GetSafeHwnd() != nullptr && m_pageR.CheckClockEntry())
        return;
    // All checks passed: the writes.
    if (outputOrMarker)
        m_cCellMode = CoilFunctionByte(coilMode);
    else if (m_nKind == kKindT)
        m_cCellMode = coilMode == 3 ? 80 : 7;
    else
        m_cCellMode = 7;
    if (page != nullptr && page->HasTable()) {
        const std::span<BYTE> target = m_program.TableBytes(FindElementKind(m_nKind)->table);
        std::copy_n(page->m_table.begin(), std::min(page->m_table.size(), target.size()), target.begin());
    }
    if (page != nullptr)
        m_program.m_notes.SetNote(ElementNoteKey(m_nKind, m_nNumber), page->m_strNote);
    EndDialog(IDOK);
}

} // namespace lad
