// The program's message dialog as the shared controls reach it. Each editor shows its messages in a dialog
// of its own (templates 158 and 776); the shared code cannot name either, so it calls this seam, which the
// editor points at its message dialog at start-up. Until then a plain message box shows the text.
#pragma once

#include "platform/core/String.h"

#include <functional>

class CWnd;

using ProgramMessageHandler = std::function<void(CWnd* pParent, const CString& strText)>;

// Installs the editor's message dialog (an empty handler returns to the message box).
void SetProgramMessageHandler(ProgramMessageHandler handler);
// Shows a text, or the string of the resource library with that id, in the program's message dialog.
void ShowProgramMessage(CWnd* pParent, const CString& strText);
void ShowProgramMessage(CWnd* pParent, UINT nStringId);
