// IMessageSink: where shared code reports a message to the user (one button). The objects that report take a
// sink (a dialog, the document data, the bitmap holder); the application installs the sink used when an
// object was given none (its message dialog). Header only, so every library of the editors can report
// through it without linking the controls.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CWnd;

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    // Shows strText. strCaption: the title, empty for the program's own; pParent: the window the message
    // belongs to, null for the main window.
    virtual void ShowMessage(const CString& strText, const CString& strCaption, CWnd* pParent) = 0;

    // A string of the resource library (a sink may keep the id rather than the text).
    virtual void ShowString(UINT nStringId, CWnd* pParent) {
        CString strText;
        strText.LoadString(nStringId);
        ShowMessage(strText, CString(), pParent);
    }
};

// The sink the application installs for objects given none (null: none installed, each caller's fallback
// applies). Window thread only.
inline IMessageSink*& DefaultMessageSinkSlot() {
    static IMessageSink* pSink = nullptr;
    return pSink;
}
inline void SetDefaultMessageSink(IMessageSink* pSink) {
    DefaultMessageSinkSlot() = pSink;
}
inline IMessageSink* DefaultMessageSink() {
    return DefaultMessageSinkSlot();
}
