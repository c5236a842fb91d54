// What the view's dialogs reach of the view: the Find and Replace windows' host (the program, the model code
// and the cursor cell of the ladder editor). The view owns one and hands it to the windows.
#pragma once

#include "lad/dialogs/FindOperandDlg.h"

#include <memory>

namespace lad {

class CZephLADDERView;

class CViewFindHost : public IFindHost {
public:
    explicit CViewFindHost(CZephLADDERView& view) : m_view(view) {}
    const CLadProgram& FindProgram() override;
    int FindModelCode() override;
    void GetCursorCell(int& nLine, int& nColumn) override;
    void SetCursorCell(int nLine, int nColumn) override;

private:
    CZephLADDERView& m_view;
};

} // namespace lad
