// What the view's dialogs reach of the view: the Find and Replace windows' host (the program, the model code
// and the cursor cell of the ladder editor) and the operand chooser's (the program, the model, the Shift key,
// the operand comment dialog). The view owns one of each and hands it to the windows.
#pragma once

#include "lad/dialogs/CompareResultDlg.h"
#include "lad/dialogs/FindOperandDlg.h"
#include "lad/dialogs/OperandChooserDlg.h"
#include "lad/dialogs/ReplaceDlg.h"

#include "common/dialogs/PasswordDlgs.h"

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
    void ProgramReplaced() override;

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

// The password dialogs' view: the relay session is the link owner; the program keeps the password, the
// session's online record the one the relay accepted.
class CViewPasswordHost : public IPasswordHost {
public:
    explicit CViewPasswordHost(CZephLADDERView& view) : m_view(view) {}
    ILinkOwner* SettingsLinkOwner() override;
    void SetProgramPassword(int nValue) override;
    void SetPasswordOk(int nValue) override;
    void MarkModified() override;

private:
    CZephLADDERView& m_view;
};

} // namespace lad
