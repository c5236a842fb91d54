// Window-free rules of the application and the document commands: the model-file check of File New, the
// project type the shared desktop registration registers, the status panes' forms, and what Close does after
// the save question. The window classes (CLorvoPCApp, CMainFrame, CLorvoPCDoc) call these and stay thin.
#pragma once

#include "platform/core/String.h"
#include "common/app/DesktopRegistration.h"
#include "common/app/StatusPane.h"

#include <functional>

namespace fbd {

// File New may run only when the model list and the plain capacity file are both there (g_strAppDir +
// string 62289 + ".spe" and ".typ").
bool ModelFilesPresent();

// The project type ".gfb" as the desktop registration (common/app/DesktopRegistration.h) registers it.
inline constexpr EditorDocumentType kFbdDocumentType = {".gfb", "application/x-quarn-fbd", "FBD Document"};

// Answers of the save question (CYesNoCancelDlg::m_nChoice).
inline constexpr int kChoiceCancel = 0;
inline constexpr int kChoiceNo = 1;
inline constexpr int kChoiceYes = 2;

// Close after the save question: Yes runs save (Save As for an untitled project) and closes only when the
// project was written, so a save dialog cancelled after Yes keeps the project open with its changes; No
// closes; Cancel keeps it open. Returns whether the project may close now.
bool CloseAfterSavePrompt(int nChoice, const std::function<bool()>& save);

// Save and Save As are enabled unless the active view simulates or monitors.
inline bool SaveCommandEnabled(bool bSimulating, bool bMonitoring) {
    return !bSimulating && !bMonitoring;
}

// The forms of the status panes 1-6 as CMainFrame::SetStatusPane writes them (common/app/StatusPane.h): the
// version, run state and model panes (1, 2, 4) after a blank and their label, the link state (3) after a
// blank alone, the page and free-count panes (5, 6) after their label. The labels come from string 62194 for
// pane 1 and 59144, 59145, 59147, 59148 for the others; pane 0 is not written this way.
inline constexpr StatusPaneForm kFbdStatusPanes[] = {
    StatusPaneForm::None,        StatusPaneForm::SpacedLabel, StatusPaneForm::SpacedLabel,
    StatusPaneForm::SpacedValue, StatusPaneForm::SpacedLabel, StatusPaneForm::Label,
    StatusPaneForm::Label,
};

// The help topic of a block kind (appended to the help file's path), or nullptr for a kind without one.
const char* HelpTopicForType(int nType);

} // namespace fbd
