// What QuarnFBD's relay settings dialogs need of the view beyond what both editors' settings dialogs share
// (common/dialogs/RelaySettingsHost.h): the program whose settings the station and analog dialogs edit and
// the document's model. The project's relay settings the shared dialogs ask for are answered from the program.
// The view's relay session implements it; the tests give a plain one.
#pragma once

#include "common/dialogs/RelaySettingsHost.h"
#include "fbd/program/ProgramData.h"

namespace fbd {

class IFbdSettingsHost : public IRelaySettingsHost {
public:
    virtual CFbdProgram& SettingsProgram() = 0;
    virtual int ModelXCount() = 0;

    // The project's relay settings, from the program.
    DstSettings GetDst() final {
        CFbdProgram& p = SettingsProgram();
        DstSettings d;
        d.nMode = p.m_nDstMode;
        for (int r = 0; r < 3; ++r)
            d.rules[r] = DstRule::FromStored(p.m_dstRules[r]);
        return d;
    }
    void SetDst(const DstSettings& d) final {
        CFbdProgram& p = SettingsProgram();
        p.m_nDstMode = d.nMode;
        for (int r = 0; r < 3; ++r)
            d.rules[r].ToStored(p.m_dstRules[r]);
    }
    void GetPanelLanguage(int& nCode, int& nCharset) final {
        nCode = SettingsProgram().m_nPanelLanguage;
        nCharset = SettingsProgram().m_nPanelCharset;
    }
    void SetPanelLanguage(int nCode, int nCharset) final {
        SettingsProgram().m_nPanelLanguage = nCode;
        SettingsProgram().m_nPanelCharset = nCharset;
    }
    int SystemSetting9() final { return SettingsProgram().m_sysSettings[8]; }
    void SetProgramPassword(int nValue) final { SettingsProgram().m_nPassword = nValue; }

protected:
    ~IFbdSettingsHost() = default;
};

} // namespace fbd
