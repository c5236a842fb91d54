// Window-free rules of the application and the document commands: the model-file check of File New, the
// desktop registration of the project type, the status pane texts, and what Close does after the save
// question. The window classes (CLorvoPCApp, CMainFrame, CLorvoPCDoc) call these and stay thin.
#pragma once

#include "platform/core/String.h"
#include "platform/os/ShellRegistration.h"

#include <functional>

namespace fbd {

// File New may run only when the model list and the plain capacity file are both there (g_strAppDir +
// string 62289 + ".spe" and ".typ").
bool ModelFilesPresent();

// The desktop registration of ".gfb" for the program at programPath: the desktop entry's Exec line quotes
// the program and passes the file as one argument (%f), so blanks in either never split them.
platform::DocumentTypeRegistration FbdDocumentRegistration(const CString& strProgramPath);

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

// The text of status pane 1-6 for a value: the pane's label (its indicator string up to and with its last
// ':', or " " + that for the panes 1, 2 and 4) followed by the value, as CMainFrame::SetStatusPane writes it.
// strLabelSource is the string the label comes from (62194 for pane 1, 59144, 59145, 59147, 59148 for the
// others); pane 3 takes the value alone after a blank. Any other pane gives "".
CString StatusPaneText(int nPane, const CString& strLabelSource, const CString& strValue);

// The help topic of a block kind (appended to the help file's path), or nullptr for a kind without one.
const char* HelpTopicForType(int nType);

} // namespace fbd
