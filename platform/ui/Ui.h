// Everything of the ui module in one include: windows, messages and timers, dialogs and data exchange,
// message boxes, the application, documents, frames and views, printing and the file dialog.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/os/Resource.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DisplayBackend.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PrintPreview.h"
#include "platform/ui/Messages.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WinThread.h"
#include "platform/ui/Wnd.h"
