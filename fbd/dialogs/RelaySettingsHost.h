// What the relay settings dialogs (clock, display language, passwords, station number and system settings)
// need of the view they act on: the program whose settings they edit, the link's owner their exchanges report
// to, the relay's state as the link poll found it, and the few things only the view can do (mark the document
// modified, rebuild the panel's glyph map, the document's station number and model). The view's relay session
// implements it; the tests give a plain one.
#pragma once

#include "common/link/LinkOwner.h"
#include "common/link/RelayProtocol.h"
#include "fbd/app/ProgramData.h"

#include "platform/core/String.h"

namespace fbd {

class IRelaySettingsHost {
public:
    virtual CFbdProgram& SettingsProgram() = 0;
    virtual ILinkOwner* SettingsLinkOwner() = 0;

    // The relay as the link poll found it.
    virtual BOOL IsRelayLinked() = 0;
    virtual BOOL IsRelayMonitoring() = 0;
    virtual float RelayFirmware() = 0;
    virtual CString RelayFirmwareText() = 0; // "X.Y" of the mode read
    virtual CString RelayBrand() = 0;        // "YPT" or empty

    // Settings the session keeps beside the program's.
    virtual int GetSwuThird() = 0;
    virtual void SetPasswordOk(int nValue) = 0;

    // The document.
    virtual int GetDocStation() = 0;
    virtual void SetDocStation(int nStation) = 0;
    virtual int ModelXCount() = 0;
    virtual void MarkModified() = 0;
    // The panel draws its texts by the relay language: its glyph map follows a change.
    virtual void RebuildGlyphMap() = 0;

    // The program's daylight-saving choice as the exchanges take it, and back.
    DstSettings GetDst() {
        CFbdProgram& p = SettingsProgram();
        DstSettings d;
        d.nMode = p.m_nDstMode;
        for (int r = 0; r < 3; ++r)
            d.rules[r] = DstRule::FromStored(p.m_dstRules[r]);
        return d;
    }
    void SetDst(const DstSettings& d) {
        CFbdProgram& p = SettingsProgram();
        p.m_nDstMode = d.nMode;
        for (int r = 0; r < 3; ++r) {
            const DstRule& x = d.rules[r];
            const int stored[5] = {x.nStartMonth, x.nStartWeek, x.nThird, x.nEndMonth, x.nEndWeek};
            for (int i = 0; i < 5; ++i)
                p.m_dstRules[r][i] = stored[i];
        }
    }

protected:
    ~IRelaySettingsHost() = default;
};

} // namespace fbd

namespace fbd {

// Firmware version tests against the version steps of the relay (3.2, 3.099, 2.5): the version is a float
// built from digits, so a step compares with a margin far below the hundredths the version carries.
inline bool FirmwareBelow(float fVersion, float fStep) {
    return fVersion < fStep - 0.0005f;
}
inline bool FirmwareAbove(float fVersion, float fStep) {
    return fVersion > fStep + 0.0005f;
}

} // namespace fbd
