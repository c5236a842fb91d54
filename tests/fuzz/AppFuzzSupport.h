// What the targets that run a program's real application share (fuzz_gfb_deep, fuzz_cli_deep): the start of
// the session, made for speed. The program runs headless on the test world's virtual time in an 800 by 600
// window (the sheet painted is what a user first sees of a project), prints at 50 dpi (the page's calls are
// the same, its pixels a fraction), answers every message box with OK and takes a dialog nobody expected as
// no finding. The program stays open until the process ends: closing it from an exit handler would run after
// the main thread's own objects (the window layer's message stack among them) are gone; the session stays
// reachable through the target's pointer, so the leak check has nothing to report.
#pragma once

#include "FuzzSupport.h"

#include "platform/gdi/Printer.h"
#include "platform/ui/Wnd.h"

#include <cstdio>
#include <string>

namespace quarnfuzz {

template <class Session> void StartSmallSession(Session& session, const char* pszProgram) {
    platform::PrinterSettings printer = platform::GetPrinterSettings();
    printer.dpi = 50;
    platform::SetPrinterSettings(printer);
    session.env.Respond().SetDefaultMessageBoxAnswer(IDOK);
    session.env.Respond().SetFailureReporter([](const std::string&) {});
    session.env.AllowLeftoverWindows(true);
    if (!session.Start()) {
        std::fprintf(stderr, "%s does not start\n", pszProgram);
        Fail("the program does not start");
    }
    if (CWnd* pMain = session.app->m_pMainWnd) {
        pMain->ShowWindow(SW_RESTORE);
        pMain->MoveWindow(0, 0, 800, 600);
    }
    session.env.Pump();
}

} // namespace quarnfuzz
