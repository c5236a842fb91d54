// CBlockTableDlg (template 5762): what a coil cell of a ladder line drives. One tab per element kind of the
// model (tab control 1033) and a blank tab; each kind's page shows an element number, the coil mode and the
// element's entry of its table. The dialog works on copies: the tables are copied in before it runs, each
// page edits its own copy, and only OK writes the table of the page shown and the element's comment into the
// program (the opener writes the coil cell). Cancel, Esc and the close box write nothing.
#pragma once

#include "lad/dialogs/blocktable/ArithmeticPages.h"
#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/BlockTableHost.h"
#include "lad/dialogs/blocktable/ClockPage.h"
#include "lad/dialogs/blocktable/ComparatorPage.h"
#include "lad/dialogs/blocktable/CounterPage.h"
#include "lad/dialogs/blocktable/DataRegisterPage.h"
#include "lad/dialogs/blocktable/HmiPage.h"
#include "lad/dialogs/blocktable/LinkPage.h"
#include "lad/dialogs/blocktable/MuPage.h"
#include "lad/dialogs/blocktable/PwmPage.h"
#include "lad/dialogs/blocktable/RampPage.h"
#include "lad/dialogs/blocktable/ShiftPage.h"
#include "lad/dialogs/blocktable/TimerPage.h"
#include "lad/program/LadProgram.h"

#include "platform/ui/Ui.h"

#include <span>
#include <vector>

namespace lad {

// The 16 parameter tables handed to the dialog, in this order and with these widths (8820 bytes); A is the
// first 200 bytes of the analog gain/offset table, which the dialog never writes back.
struct BlockParamTables {
    BYTE T[kSmallTableBytes];
    BYTE C[kSmallTableBytes];
    BYTE G[kSmallTableBytes];
    BYTE R[kSmallTableBytes];
    BYTE H[kSmallTableBytes];
    BYTE L[kSmallTableBytes];
    BYTE A[200];
    BYTE P[kSmallTableBytes];
    BYTE AS[kAsMdTableBytes];
    BYTE MD[kAsMdTableBytes];
    BYTE MX[kSmallTableBytes];
    BYTE AR[kArTableBytes];
    BYTE PI[kPiTableBytes];
    BYTE Shift[kShiftTableBytes];
    BYTE DR[kDrTableBytes];
    BYTE MU[kMuTableBytes];
};
static_assert(sizeof(BlockParamTables) == 8820);

// The copies of a program's tables.
BlockParamTables CopyBlockTables(const CLadProgram& program);
// The table of a kind within the copies, or an empty span for the kinds without a table.
std::span<BYTE> KindTable(BlockParamTables& tables, int nKind);
// The coil function byte of a coil mode 0-3 (7, 226, 227, 80), and the mode of a byte (-1 for another byte).
BYTE CoilFunctionByte(int nCoilMode);
int CoilModeOfByte(int cByte);

class CBlockTableDlg : public CDialog {
public:
    enum { IDD = 5762 };
    static constexpr int kTabControl = 1033;
    static constexpr int kBlankKind = kKindBlankCoil;

    CBlockTableDlg(CLadProgram& program, IBlockTableHost& host, CWnd* pParent = nullptr);
    ~CBlockTableDlg() override;

    // The kinds of the tabs on this model, in tab order (the blank tab last, as 25).
    static std::vector<int> TabKinds(bool bBasicModel, int nModelCode);

    // The page of a kind, or null for a kind whose page is not built.
    CBlockPage* PageOfKind(int nKind);

    int m_nKind = kBlankKind;
    int m_nOrigKind = kBlankKind;
    int m_cCellLetter = ' ';
    int m_nOrigNumber = 0;
    int m_cCellMode = 7;
    int m_nNumber = 1;
    int m_nCoilMode = 0;
    BlockParamTables m_tables{};
    int m_nLine = 0;
    // OK while the program ran stored a changed comment (the only thing it stores then).
    bool m_bNoteStored = false;
    CTabCtrl m_tab;

    CBlockPageQ m_pageQ;
    CBlockPageY m_pageY;
    CBlockPageM m_pageM;
    CBlockPageN m_pageN;
    CBlockPageT m_pageT;
    CBlockPageC m_pageC;
    CBlockPageR m_pageR;
    CBlockPageG m_pageG;
    CBlockPageDR m_pageDR;
    CBlockPageAS m_pageAS;
    CBlockPageMD m_pageMD;
    CBlockPagePI m_pagePI;
    CBlockPageMX m_pageMX;
    CBlockPageP m_pageP;
    CBlockPageL m_pageL;
    CBlockPageH m_pageH;
    CBlockPageSHIFT m_pageShift;
    CBlockPageMU m_pageMU;
    CBlockPageAR m_pageAR;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelChangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Shows the page of m_nKind on entry nIndex with the coil mode given; the tables from m_tables.
    void ShowPage(int nIndex, int nCoilMode);
    void FocusPageControl(int nId);
    void FocusNumberCombo();
    // The first coil cell of another element of the same kind and number, or an empty text.
    CString FindDoubleUse() const;
    // The timer check: the text of the refusal, or empty.
    CString TimerConflict(int nCoilMode) const;
    // The counter check of a counter on a high-speed input: the text of the refusal, or empty.
    CString CounterConflict() const;
    void Refuse(const CString& strText);

    CLadProgram& m_program;
    IBlockTableHost& m_host;
    std::vector<int> m_tabKinds;
};

} // namespace lad
