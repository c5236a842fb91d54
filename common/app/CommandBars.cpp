#include "common/app/CommandBars.h"

#include "platform/ui/WinApp.h"

void UpdateCommandBarsNow() {
    if (CWinApp* pApp = AfxGetApp())
        pApp->OnIdle(0);
}
