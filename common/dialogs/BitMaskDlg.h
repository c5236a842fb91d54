// CBitMaskDlg, the panel option dialog of both editors (template 2036 in QuarnFBD, 280 in QuarnLAD): thirteen
// check boxes edit bits 1-13 of a word in which a set bit hides an entry of the emulated relay panel's menus.
// A ticked box is a clear bit; OK rebuilds the word from the boxes, so bit 0 and bits 14-31 come back clear.
#pragma once

#include "common/controls/EditorBuild.h"

#include "platform/ui/Ui.h"

class CBitMaskDlg : public CDialog {
public:
    static constexpr int kBoxes = 13;
    // The check boxes in member order, and the bit each one stands for.
    static constexpr int kBoxIds[kBoxes] = {1298, 1307, 1308, 1309, 1310, 1299, 1300,
                                            1301, 1302, 1303, 1304, 1305, 1306};
    static constexpr int kBoxBits[kBoxes] = {1, 10, 11, 12, 13, 2, 3, 4, 5, 6, 7, 8, 9};

    explicit CBitMaskDlg(CWnd* pParent = nullptr, EditorBuild build = EditorBuild::Fbd);

    unsigned m_nMask = 0;      // the word, in and out
    int m_bCheck[kBoxes] = {}; // box states, in kBoxIds order

    // The box states for a word, and the word the box states give.
    static void BoxesFromMask(unsigned nMask, int (&bCheck)[kBoxes]);
    static unsigned MaskFromBoxes(const int (&bCheck)[kBoxes]);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
