// What the relay settings dialogs both editors share (clock, display language, passwords) need of the view
// they act on: the link's owner their exchanges report to, the relay's state as the link poll found it, the
// settings the project keeps for the relay (daylight saving, display language, password) and the few things
// only the view can do (mark the document modified, rebuild the panel's glyph map, the document's station
// number). Each editor's view (or its relay session) implements it; the tests give a plain one.
#pragma once

#include "common/dialogs/PasswordDlgs.h"
#include "common/link/LinkOwner.h"
#include "common/link/RelayProtocol.h"

#include "platform/core/String.h"

// The password dialogs' host is a part of it (the link owner, the program's password, the session's record of
// the accepted password, the modified mark), so one override in the view answers both.
class IRelaySettingsHost : public IPasswordHost {
public:

    // The relay as the link poll found it.
    virtual BOOL IsRelayLinked() = 0;
    virtual BOOL IsRelayMonitoring() = 0;
    virtual float RelayFirmware() = 0;
    virtual CString RelayFirmwareText() = 0; // "X.Y" of the mode read
    virtual CString RelayBrand() = 0;        // "YPT" or empty

    // Settings the view keeps beside the program's.
    virtual int GetSwuThird() = 0;

    // The project's relay settings: the daylight-saving choice (rules in the stored order), the display
    // language (code and the index of the further languages' list), the relay's ninth system setting and the
    // password (four hex digits, 0 for none).
    virtual DstSettings GetDst() = 0;
    virtual void SetDst(const DstSettings& dst) = 0;
    virtual void GetPanelLanguage(int& nCode, int& nCharset) = 0;
    virtual void SetPanelLanguage(int nCode, int nCharset) = 0;
    virtual int SystemSetting9() = 0;

    // The document.
    virtual int GetDocStation() = 0;
    virtual void SetDocStation(int nStation) = 0;
    // The panel draws its texts by the relay language: its glyph map follows a change.
    virtual void RebuildGlyphMap() = 0;

protected:
    ~IRelaySettingsHost() = default;
};

// Firmware version tests against the version steps of the relay (3.2, 3.099, 2.5): the version is a float
// built from digits, so a step compares with a margin far below the hundredths the version carries.
inline bool FirmwareBelow(float fVersion, float fStep) {
    return fVersion < fStep - 0.0005f;
}
inline bool FirmwareAbove(float fVersion, float fStep) {
    return fVersion > fStep + 0.0005f;
}
