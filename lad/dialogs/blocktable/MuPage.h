// CBlockPageMU (template 5782), the MODBUS exchanges MU01-MU0F: the function (1-6, high nibble of entry byte
// 1), the register address (a constant of four hex digits stored as its decimal value over bytes 2-4, or
// 0x80 and a data register's number in bytes 2 and 3), the count (byte 6, 1-240) and the device number
// (00-7F, stored as its decimal value in bytes 8 and 9). The count and data register lists take the two-key
// entry as the number list does. While the program runs the edits show the exchange's live values.
#pragma once

#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

#include "common/controls/ValidatedEdit.h"

namespace lad {

class CBlockPageMU : public CBlockPage {
public:
    enum { IDD = 5782 };
    static constexpr int kEntryBytes = 10;
    static constexpr int kFunction = 1019, kFunctionText = 1020, kAddressKind = 1323, kAddress = 1009,
                         kRegister = 1300, kCount = 1289, kDevice = 1296, kConstantRadio = 1299,
                         kRegisterRadio = 1298, kHint1 = 1309, kHint2 = 1317;

    CBlockPageMU();

    void ShowEntry(int nIndex) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CHexMaskedEdit m_editAddress;
    CHexMaskedEdit m_editNode;
    int m_nAddrSrc = -1;
    int m_bFilling = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void EnableEditing(bool bEnable) override;

private:
    EntryBytes Entry() { return EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, m_nIndex); }
    void SetEditText(CWnd& edit, const CString& strText);
    void FunctionChosen();
    void SourceChosen(bool bRegister);
    void ListChosen(int nId);
    void AddressTyped();
    void DeviceTyped();
};

} // namespace lad
