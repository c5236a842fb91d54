// Fixtures of the block-table tests: the ui test world with QuarnLAD's resource library of the program folder
// as the resource handle, and a host page for the controls the pages are made of.
#pragma once

#include "lad/dialogs/blocktable/BlockTableHost.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/LiveValues.h"
#include "lad/program/CliFile.h"
#include "lad/program/LadderEdits.h"
#include "lad/program/LadProgram.h"
#include "lad/sim/LadRunState.h"

#include "platform/os/Resource.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lad::test {

class LadDialogTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    HINSTANCE m_hLibrary = nullptr;

    void SetUp() override {
        m_hLibrary = LoadLibrary(QUARN_BIN_DIR "/laddll.dll");
        ASSERT_NE(m_hLibrary, nullptr) << "the LAD resource library is built into the program folder";
        AfxSetResourceHandle(m_hLibrary);
    }
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        if (m_hLibrary)
            FreeLibrary(m_hLibrary);
    }
};

// A host with run records: running or not, the live values read from m_state as the view reads them, the
// document's model code as set (full model with PWM, data link and MU by default).
class RunStateHost : public IBlockTableHost {
public:
    bool m_bRunning = false;
    int m_nModelCode = 0x24;
    CLadRunState m_state;
    CLadProgram m_program;
    bool ProgramRunning() const override { return m_bRunning; }
    int LiveValue(int nKind, int nIndex) const override {
        return BlockLiveValue(m_program, m_state, nKind, nIndex);
    }
    int LiveOperand(int nKind, int nIndex, int nOperand) const override {
        return BlockLiveOperand(m_state, nKind, nIndex, nOperand);
    }
    int DocModelCode() const override { return m_nModelCode; }
};

// The dialog on the coil cell at nPos as the ladder editor opens it (the preset from the cell or the placing
// tool nTool, the run, the cell written by the editor's writer after OK); the dialog's result, IDCANCEL
// without a dialog when the tool's kind is not on the model.
inline INT_PTR OpenOnCoil(CLadProgram& program, IBlockTableHost& host, int nPos, int nTool) {
    BlockTablePreset p = PresetBlockTable(program, nPos, nTool, host.DocModelCode());
    if (!p.bRun)
        return IDCANCEL;
    const INT_PTR result = RunBlockTableDialog(program, host, p);
    if (result == IDOK)
        WriteCoil(program, nPos, p.nKind, p.nNumber, (char)p.cCellMode);
    return result;
}

// The program saved as a project file in the test folder and opened again.
inline CLadProgram SavedAndOpened(platform::test::UiEnvironment& env, CLadProgram& program, const char* name) {
    const std::string path = env.Folder() + "/" + name;
    CliDocFields doc;
    EXPECT_TRUE(SaveCliFile(path.c_str(), program, doc));
    CLadProgram reopened;
    CliDocFields docRead;
    EXPECT_TRUE(OpenCliFile(path.c_str(), reopened, docRead).Ok());
    return reopened;
}

// The first byte of the coil cell of a line.
inline int CoilPos(const CLadProgram& program, int line) {
    return line * program.m_nLineBytes + program.m_nLineBytes - kCellBytes;
}

// The text of a combo's selected item ("" with none).
inline CString ComboText(platform::test::DialogDriver& d, int id) {
    const HWND h = d.Control(id);
    const int sel = (int)::SendMessage(h, CB_GETCURSEL, 0, 0);
    if (sel < 0)
        return "";
    char text[64] = {};
    ::SendMessage(h, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)text);
    return text;
}

// Runs the dialog on a coil cell on line 0 written as its kind's letters and the number (a one-letter kind
// with the plain coil's function byte in front: "T" 5 is 7 'T' '0' '5'), the handler answering it.
inline INT_PTR OpenOnCell(platform::test::UiEnvironment& env, CLadProgram& program, IBlockTableHost& host,
                          const char* letters, int nNumber,
                          std::function<void(platform::test::DialogDriver&)> handler) {
    char cell[8];
    if (std::strlen(letters) == 1)
        std::snprintf(cell, sizeof cell, "%c%s%.2X", 7, letters, nNumber & 0xFF);
    else
        std::snprintf(cell, sizeof cell, "%s%.2X", letters, nNumber & 0xFF);
    std::memcpy(program.m_cells + CoilPos(program, 0), cell, 4);
    env.Respond().Expect(CBlockTableDlg::IDD, std::move(handler));
    return OpenOnCoil(program, host, CoilPos(program, 0), 0);
}

// A choice in a popup of operand group nGroup's kind combo on the page of nKind (an operand-group page): the
// analog input popup (scale, channel) or the AT/AQ popup (scale, channel, mode), as its message reports it.
inline void PopupChoice(platform::test::DialogDriver& d, int nKind, int nGroup, bool bAnalogIn, int nScale,
                        int nChannel, int nMode) {
    auto* page = static_cast<CKindNibblePage*>(static_cast<CBlockTableDlg*>(d.Dialog())->PageOfKind(nKind));
    CAnalogAddrCombo& combo = *page->m_combos[(size_t)nGroup];
    if (bAnalogIn) {
        combo.m_pAnalogInDlg->m_bShown = TRUE;
        combo.m_pAnalogInDlg->m_nScale = nScale;
        combo.m_pAnalogInDlg->m_nChannel = nChannel;
    } else {
        combo.m_pAqAtDlg->m_bShown = TRUE;
        combo.m_pAqAtDlg->m_nScale = nScale;
        combo.m_pAqAtDlg->m_nChannel = nChannel;
        combo.m_pAqAtDlg->m_nMode = nMode;
    }
    page->SendMessage(kPopupSlotMessage + (UINT)nGroup, 0, 0);
    combo.m_pAnalogInDlg->m_bShown = FALSE;
    combo.m_pAqAtDlg->m_bShown = FALSE;
}

// A PNG of a window in the artefact folder.
inline void SaveArtefact(HWND hWnd, const char* name) {
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    platform::test::SaveSnapshot(hWnd, std::string(QUARN_ARTEFACT_DIR) + "/" + name);
}

// A modeless dialog that records the messages of the user range it receives, in order.
class CRecordingPage : public CDialog {
public:
    std::vector<UINT> m_messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER && message < WM_USER + 0x100)
            m_messages.push_back(message);
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

} // namespace lad::test
