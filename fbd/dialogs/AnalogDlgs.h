// The property dialogs of the analog operand blocks: the analog input Ai (its simulated value), the analog
// output AQ (output mode and raw converter value per AQ operand) and the V value (gain and offset that turn
// analog input n into V n). Each picks its operand from the free names like the operand selection dialogs.
// The V dialog writes its settings into the program it is given on OK, never into another document's.
#pragma once

#include "fbd/program/ProgramData.h"
#include "fbd/dialogs/OperandDlgs.h"

namespace fbd {

class CAinputDlg : public COperandDlg {
public:
    enum { IDD = 204 };
    static constexpr int kValueEdit = 1007;
    static constexpr int kInfo = 1423;
    static constexpr UINT kStrInfoRead = 62446; // format: n, n + 231
    static constexpr UINT kStrInfoKept = 62445; // format: n, n + 223
    explicit CAinputDlg(CWnd* pParent = nullptr)
        : COperandDlg(IDD, 1093, kNameCombo, OperandKind::AnalogInput, pParent) {}

    // The information text of analog input n: the register it is read from, and for n above 4 the register
    // that also keeps it.
    static CString InfoText(int n);

    fbd::CMaskedEdit m_editValue{"#.##"};
    CString m_strInfo;
    float m_fValue = 0; // 0.00 to 9.99

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void InitExtras() override;
    void NameChanged() override;
    bool CheckOk() override;
};

class CAQDlg : public COperandDlg {
public:
    enum { IDD = 2034 };
    static constexpr int kModeCombo = 1006;
    static constexpr int kValueEdit = 1404;
    static constexpr int kInfo = 1094;
    static constexpr UINT kStrModeFirst = 62409; // modes 0-3: 62409-62412, no ':'
    static constexpr UINT kStrValueSep = 62429;  // ends with ':'
    explicit CAQDlg(CWnd* pParent = nullptr);

    // The raw value 0-4095 as the output's 0.00-10.00: v x 1000 / 4095 rounded half up, "%.4d" with a '.'
    // after the second digit (2047 gives "05.00", 4095 "10.00").
    static CString ScaledText(int nRaw);
    // The raw value as the block shows it, 0-1000.
    static int ScaledValue(int nRaw);
    // The raw value of a block's output value 0-1000 (v x 4095 / 1000 rounded half up, at most 2047 in the
    // current modes 1 and 3): the one whose ScaledValue is v again.
    static int RawValue(int nScaled, int nMode);
    // The raw value the dialog shows for a block's output value: the stored one (the one the user typed)
    // while it lies in the mode's range and still gives that value, else RawValue.
    static int RawValueOf(int nStoredRaw, int nScaled, int nMode);
    // The information text: mode text, data register of AQ n, the separator and the scaled value.
    static CString InfoText(int nMode, int n, int nRaw);
    // Whether a raw value text may stand in a mode (0 and 2: 0-4095; 1, 3 and none selected: 0-2047).
    static bool ValueAcceptable(const CString& strText, int nMode);

    CComboBox m_comboMode;
    fbd::CMaskedEdit m_editValue{"####"};
    CString m_strValue;
    CString m_strInfo;
    int m_nModes[kAqOperands] = {};
    int m_nValues[kAqOperands] = {};
    int m_nValue = 0; // in: the block's raw value; out: the edited one
    BOOL m_bLockValue = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void InitExtras() override;
    void NameChanged() override;
    bool CheckOk() override;
    afx_msg void OnChangeValue();
    afx_msg void OnSelChangeMode();
    DECLARE_MESSAGE_MAP()

private:
    // Operand number of a name, 1 to 4 ("AQ03" gives 3); 0 for a name outside AQ01-AQ04.
    static int OperandNumber(const CString& strName);
    void SetValueQuietly(const CString& strText);
    bool m_bBusy = false;
};

class CVDlg : public COperandDlg {
public:
    enum { IDD = 858 };
    static constexpr int kNames = 1372;
    static constexpr int kValueEdit = 1373;
    static constexpr int kSource = 1371;
    static constexpr int kGain = 1010;
    static constexpr int kOffset = 1004;
    static constexpr int kResult = 1008;
    explicit CVDlg(CWnd* pParent = nullptr);

    // The offset's typing rules: empty, a sign or 1-9 first, then at most two digits (three characters: the
    // second 1-5), a value within -50..50. A lone "0" is refused, "+0" and "-0" stand.
    static bool OffsetAcceptable(const CString& strText);

    fbd::CMaskedEdit m_editValue{"#.##"};
    CString m_strSource;
    int m_nGain = 0;
    CString m_strOffset;
    CString m_strResult;
    float m_fValue = 0;
    CString m_strValueText;            // out: the value text OK read from the edit
    CFbdProgram* m_pProgram = nullptr; // the edited program: its analog values, gains and offsets

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void InitExtras() override;
    void NameChanged() override;
    bool CheckOk() override;
    afx_msg void OnChangeOffset();
    afx_msg void OnChangeGain();
    afx_msg void OnChangeValue();
    DECLARE_MESSAGE_MAP()

private:
    // The result text (1008) as the value, gain and offset edits read now.
    void ShowResult();
    // Operand number of a V name, 1 to 8 ("V03" gives 3); 0 outside.
    static int OperandNumber(const CString& strName);
    bool m_bBusy = false;
};

INT_PTR RunAnalogInputDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunAnalogValueDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunAnalogOutputDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);

} // namespace fbd
