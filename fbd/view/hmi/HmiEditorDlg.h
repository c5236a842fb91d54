// CHmiEditorDlg, the HMI/Text editor (template 550): the screens of all HMI blocks of the diagram, one at a
// time (combo 1000), on the common HMI editor window (the LCD, its cursor, the palettes, mouse and keys), filled
// by typing, from three palettes (characters, the built-in table, the user-defined characters) and with value
// fields of the diagram's blocks (block list 1118, field list 1131). The editing itself is CHmiEditModel's;
// OK writes every screen and the user-defined characters back, Cancel leaves them.
#pragma once

#include "fbd/view/hmi/HmiEditModel.h"

#include "common/dialogs/HmiEditorBase.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Ui.h"

#include <functional>

class CDC;

namespace fbd {

class CHmiEditorDlg : public CHmiEditorBase {
public:
    enum { IDD = 550 };
    static constexpr int kScreenCombo = 1000;
    static constexpr int kClear = 1117;
    static constexpr int kBlockList = 1118;
    static constexpr int kFieldList = 1131;
    static constexpr int kShowOnPanel = 1272;
    static constexpr int kSpecial = 1291;
    static constexpr int kEditGlyphs = 1315;
    static constexpr int kPaletteChars = 1318;
    static constexpr int kClearGlyph = 1319;
    static constexpr int kPaletteTable = 1321;
    static constexpr int kPaletteUser = 1322;
    static constexpr int kCloseButton = 1337;
    static constexpr int kTextEdit = 1341;
    static constexpr int kTextButton = 1342;
    static constexpr int kAnalogButton = 1367;
    // The mouse cursor over an LCD cell or a palette entry (the pencil); the arrow elsewhere.
    static constexpr UINT kEditCursor = 552;
    // The user-defined character that button 1319 clears (no control selects another).
    static constexpr int kSelectedUserChar = 0;

    CHmiEditorDlg(const HmiProgramAccess& access, CWnd* pParent = nullptr);

    // Set before DoModal.
    BYTE* m_pUserGlyphs = nullptr; // the program's 60 user-defined characters, written back on OK
    CString m_strBrandWord;
    bool m_bNewGlyphs = false;
    int m_nCharset = 0;
    // The user glyph dialog on 1920 bytes, owned by the editor (which takes no click while it is open); IDOK
    // when its OK changed them (none: the button does nothing). A change marks the editor modified, so closing
    // it asks whether to apply it.
    std::function<INT_PTR(CWnd* pOwner, BYTE*)> m_editUserGlyphs;
    // The analog settings dialog, owned by the editor (which takes no click while it is open); IDOK when
    // changed (none: the button does nothing).
    std::function<INT_PTR(CWnd* pOwner)> m_editAnalogSettings;

    CHmiEditModel m_model;
    int m_bShowOnPanel = 0;
    int m_bSpecialScreen = 0;
    int m_nCurBlockItem = -1;
    CListCtrl m_blockList; // 1118
    CListCtrl m_fieldList; // 1131

    // Geometry of the layout in use (client coordinates).
    CRect LcdCell(int nCell) const override;
    CRect PaletteDraw(int nEntry) const override;
    CRect PaletteCell(int nEntry) const { return PaletteDraw(nEntry); }
    int PaletteSize() const override;
    CRect LcdArea() const override;
    CRect PaletteArea() const override;
    // The OK operation; false when a special screen holds a code it may not hold (the dialog stays open).
    bool Apply();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    int CellGlyph(int nCell) const override;
    int PaletteGlyph(int nEntry) const override;
    const BYTE* PairPattern(bool bUser, int nIndex) const override;
    int CursorCell() const override;
    void OnCellClicked(int nCell) override;
    void OnPaletteClicked(int nEntry) override;
    void OnCharTyped(int nCode) override;
    void OnPaletteShown(int nPalette) override;

    afx_msg void OnClose();
    afx_msg void OnScreenSelChange();
    afx_msg void OnClearScreen();
    afx_msg void OnBlockItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFieldClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnScreenFlagCheck();
    afx_msg void OnSpecialScreenCheck();
    afx_msg void OnEditUserGlyphs();
    afx_msg void OnClearUserGlyph();
    afx_msg void OnPaletteCharacters();
    afx_msg void OnPaletteTable();
    afx_msg void OnPaletteUserGlyphs();
    afx_msg void OnCloseButton();
    afx_msg void OnTextChange();
    afx_msg void OnSpecialText();
    afx_msg void OnAnalogSettings();
    DECLARE_MESSAGE_MAP()

private:
    void FillFieldList(int nItem);
    void SelectItemAtCursor();
    // The block list shows its current entry anew: a line down and back up, then the entry redrawn.
    void RefreshBlockList();
    void SyncScreenControls();

    CComboBox m_combo;
    CImageList m_images;
    bool m_bFilling = false;
};

} // namespace fbd
