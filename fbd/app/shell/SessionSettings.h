// The relay session's settings seat: what the clock, language, password and station dialogs need of the view
// (IRelaySettingsHost, IPasswordHost), answered from the session's link state, the program and the view's
// hooks, and the two modeless password windows of the Password command.
#pragma once

#include "common/dialogs/PasswordDlgs.h"
#include "fbd/dialogs/RelaySettingsHost.h"

#include <functional>
#include <memory>

namespace fbd {

class CRelaySession;

class CSessionSettings : public IRelaySettingsHost, public IPasswordHost {
public:
    explicit CSessionSettings(CRelaySession& session) : m_session(session) {}
    ~CSessionSettings();

    // Set by the view: the document's modified flag, its model's X count, the panel's glyph map.
    std::function<void()> m_markModified;
    std::function<int()> m_modelXCount;
    std::function<void()> m_rebuildGlyphMap;

    // The third value of the 'U' settings frame (sent times 16) and the password the relay last accepted.
    int m_nSwuThird = 0;
    int m_bPasswordOk = 0;

    // The Password command's windows: the change of the relay's password, the program's password.
    std::unique_ptr<CPasswordDlg> m_pPasswordDlg;
    std::unique_ptr<CPasswordEntryDlg> m_pPasswordEntryDlg;

    // IRelaySettingsHost
    CFbdProgram& SettingsProgram() override;
    ILinkOwner* SettingsLinkOwner() override;
    BOOL IsRelayLinked() override;
    BOOL IsRelayMonitoring() override;
    float RelayFirmware() override;
    CString RelayFirmwareText() override;
    CString RelayBrand() override;
    int GetSwuThird() override { return m_nSwuThird; }
    void SetPasswordOk(int nValue) override { m_bPasswordOk = nValue; }
    int GetDocStation() override;
    void SetDocStation(int nStation) override;
    int ModelXCount() override { return m_modelXCount ? m_modelXCount() : 0; }
    void MarkModified() override {
        if (m_markModified)
            m_markModified();
    }
    void RebuildGlyphMap() override {
        if (m_rebuildGlyphMap)
            m_rebuildGlyphMap();
    }
    // IPasswordHost (the rest is answered above)
    void SetProgramPassword(int nValue) override { SettingsProgram().m_nPassword = nValue; }

private:
    CRelaySession& m_session;
};

} // namespace fbd
