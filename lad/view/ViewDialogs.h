// What the view's dialogs reach of the view: the Find and Replace windows' host (the program, the model code
// and the cursor cell of the ladder editor) and the operand chooser's (the program, the model, the Shift key,
// the operand comment dialog). The view owns one of each and hands it to the windows.
#pragma once

#include "lad/dialogs/CompareResultDlg.h"
#include "lad/dialogs/FindOperandDlg.h"
#include "lad/dialogs/OperandChooserDlg.h"
#include "lad/dialogs/ReplaceDlg.h"

#include "common/dialogs/RelaySettingsHost.h"

#include <memory>

namespace lad {

class CZephLADDERView;

class CViewFindHost : public IReplaceHost {
public:
    explicit CViewFindHost(CZephLADDERView& view) : m_view(view) {}
    const CLadProgram& FindProgram() override;
    int FindModelCode() override;
    void GetCursorCell(int& nLine, int& nColumn) override;
    void SetCursorCell(int nLine, int nColumn) override;
    CLadProgram& ReplaceProgram() override;
    void ProgramReplaced(bool bChanged) override;

private:
    CZephLADDERView& m_view;
};

class CViewChooserHost : public IOperandChooserHost {
public:
    explicit CViewChooserHost(CZephLADDERView& view) : m_view(view) {}
    const CLadProgram& ChooserProgram() override;
    bool IsBasicModel() override;
    bool IsShiftHeld() override;
    CString BrandText() override;
    INT_PTR EditOperandNote(CWnd* pParent, CString& strNote) override;

private:
    CZephLADDERView& m_view;
};

// The relay settings dialogs' view (clock, display language, the password dialogs): the relay session is the
// link owner and knows the relay; the program keeps the project's settings (daylight saving, language, the
// password), the session's online record the password the relay accepted.
class CViewSettingsHost : public IRelaySettingsHost {
public:
    explicit CViewSettingsHost(CZephLADDERView& view) : m_view(view) {}
    ILinkOwner* SettingsLinkOwner() override;
    void SetProgramPassword(int nValue) override;
    void SetPasswordOk(int nValue) override;
    void MarkModified() override;
    BOOL IsRelayLinked() override;
    BOOL IsRelayMonitoring() override;
    float RelayFirmware() override;
    CString RelayFirmwareText() override;
    CString RelayBrand() override;
    int GetSwuThird() override;
    DstSettings GetDst() override;
    void SetDst(const DstSettings& dst) override;
    void GetPanelLanguage(int& nCode, int& nCharset) override;
    void SetPanelLanguage(int nCode, int nCharset) override;
    int SystemSetting9() override;
    int GetDocStation() override;
    void SetDocStation(int nStation) override;
    void RebuildGlyphMap() override;

private:
    CZephLADDERView& m_view;
};

} // namespace lad
