// CHmiScreenDlg, QuarnLAD's HMI screen editor (template 211): the 31 screens H01-H1F (tab 1124) on the common
// HMI editor window (the LCD, its underline cursor, bitmaps 513/514, the palettes, mouse and keys), filled by
// typing, from three palettes (characters, built-in glyphs, user glyphs) and from the insert lists of the
// elements the ladder uses. The editing is CHmiScreenModel's; OK writes the screens, the per-screen flags and the user glyphs
// into the program, Cancel and the close box ask first when something changed.
#pragma once

#include "lad/dialogs/HmiScreenModel.h"

#include "common/dialogs/HmiEditorBase.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/Ui.h"

#include <array>
#include <functional>
#include <optional>

class CDC;
class CFile;

namespace lad {

class CHmiScreenDlg : public CHmiEditorBase {
public:
    enum { IDD = 211 };
    static constexpr int kTab = 1124;
    static constexpr int kTimerList = 1126; // 1126-1133: T C R G I M X Z
    static constexpr int kKeyList = 1133;
    static constexpr int kScreenFlag = 1134;
    static constexpr int kAnalogGain = 1135;
    static constexpr int kTitleEdit = 1136;
    static constexpr int kTitleRow = 1137;
    static constexpr int kClear = 1138;
    static constexpr int kRadioChars = 1155;
    static constexpr int kRadioBuiltin = 1156;
    static constexpr int kRadioUser = 1157;
    static constexpr int kHiddenButton = 1158;
    static constexpr int kEditUserGlyphs = 1159;
    static constexpr int kRegisterNumber = 1289;
    static constexpr int kRegisterItem = 1290;
    static constexpr int kAnalogKind = 1304;
    static constexpr int kAnalogList = 1305;
    static constexpr UINT kEditCursor = 163;
    static constexpr UINT kUnderlineOn = 513;
    static constexpr UINT kUnderlineOff = 514;

    CHmiScreenDlg(CLadProgram& program, CWnd* pParent = nullptr);

    // Set before DoModal.
    HmiEditorSettings m_settings;
    int m_nPresetScreen = 0; // the screen shown first (0-30)
    // The screens shown in display mode 1 instead of the program's own (the block-table page's copy).
    std::optional<std::array<bool, 31>> m_presetModeOne;
    bool m_bFontOpen = true; // the font file is open: the glyph palettes and two-cell glyphs
    const BYTE (*m_pBuiltinGlyphs)[32] = nullptr; // the 96 built-in glyphs
    CFile* m_pFontFile = nullptr;                 // for the user glyph dialog
    // The analog gain and offset dialog, owned by the editor (which takes no click while it is open; none: the
    // button does nothing).
    std::function<void(CWnd* pOwner)> m_editAnalogGain;
    // Called after OK wrote the program (the view marks the document and takes an undo step).
    std::function<void()> m_onWritten;

    CHmiScreenModel m_model;
    int m_bScreenFlag = 0;

    // Geometry of the layout in use (client coordinates).
    CRect LcdCell(int nCell) const override;
    CRect PaletteHit(int nItem) const override;
    CRect PaletteDraw(int nItem) const override;
    int PaletteSize() const override;
    CRect LcdArea() const override;
    CRect PaletteArea() const override;
    // OK's check and write; false when a text-row screen was refused (that screen is shown).
    bool Apply();
    // The tab of a screen, with its flag saved and loaded as a tab change does.
    void ShowScreen(int nScreen);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    int CellGlyph(int nCell) const override;
    int PaletteGlyph(int nEntry) const override;
    const BYTE* PairPattern(bool bUser, int nIndex) const override;
    int CursorCell() const override;
    void OnCellClicked(int nCell) override;
    void OnPaletteClicked(int nEntry) override;
    void OnCharTyped(int nCode) override;
    void OnPaletteShown(int nPalette) override;

    afx_msg void OnClose();
    afx_msg void OnSelchangeScreenTab(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnScreenFlag();
    afx_msg void OnSelchangeTimerList();
    afx_msg void OnSelchangeCounterList();
    afx_msg void OnSelchangeClockList();
    afx_msg void OnSelchangeCompareList();
    afx_msg void OnSelchangeInputList();
    afx_msg void OnSelchangeMarkerList();
    afx_msg void OnSelchangeExtInputList();
    afx_msg void OnSelchangeKeyList();
    afx_msg void OnSelchangeRegisterItem();
    afx_msg void OnSelchangeAnalogKind();
    afx_msg void OnSelchangeAnalogList();
    afx_msg void OnAnalogGain();
    afx_msg void OnChangeTitleText();
    afx_msg void OnTitleRow();
    afx_msg void OnClearScreen();
    afx_msg void OnCharPalette();
    afx_msg void OnBuiltinPalette();
    afx_msg void OnUserPalette();
    afx_msg void OnEditUserGlyphs();
    DECLARE_MESSAGE_MAP()

private:
    void ListPicked(int nCombo, HmiList list);
    void FillCombo(int nCombo, HmiList list);
    int AnalogKind() const;
    // Text 61710 naming the refused screen (1-20).
    CString RefusalText(int nScreen) const;

    CTabCtrl m_tab;
    CComboBox m_lists[kListCount];
    CComboBox m_registerNumber;
    CComboBox m_analogKind;
    CLadProgram& m_program;
};

} // namespace lad
