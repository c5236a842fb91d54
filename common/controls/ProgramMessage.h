// The program's message dialog as the shared controls reach it. Each editor shows its messages in a dialog
// of its own (templates 158 and 776); the shared code cannot name either, so it reports to a message sink:
// the one the reporting object was given, else the one the editor installs at start-up
// (SetDefaultMessageSink), else a plain message box.
#pragma once

#include "common/controls/MessageSink.h"
#include "platform/core/String.h"

class CWnd;

// Shows a text, or the string of the resource library with that id, through pSink (null: the default sink).
void ShowProgramMessage(CWnd* pParent, const CString& strText, IMessageSink* pSink = nullptr);
void ShowProgramMessage(CWnd* pParent, UINT nStringId, IMessageSink* pSink = nullptr);
