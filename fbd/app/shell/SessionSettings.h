// The relay session's settings seat: what the clock, language, password and station dialogs need of the view
// (IFbdSettingsHost, whose shared part includes the password dialogs' host), answered from the session's link
// state, the program and the view's hooks, and the two modeless password windows of the Password command.
#pragma once

#include "common/dialogs/PasswordDlgs.h"
#include "fbd/dialogs/RelaySettingsHost.h"

#include <functional>
#include <memory>

namespace fbd {

class CRelaySession;

class CSessionSettings : public IFbdSettingsHost {
public:
    explicit CSessionSettings(CRelaySession& session) : m_session(session) {}
    ~CSessionSettings();

    // Set by the view: the document's modified flag, its model's X count, the panel's glyph map.
    std::function<void()> m_markModified;
    std::function<int()> m_modelXCount;
    std::function<void()> m_rebuildGlyphMap;

    // The third value of the 'U' settings frame (sent times 16).
    int m_nSwuThird = 0;

    // The Password command's windows: the change of the relay's password, the program's password.
    std::unique_ptr<CPasswordDlg> m_pPasswordDlg;
    std::unique_ptr<CPasswordEntryDlg> m_pPasswordEntryDlg;

    // IFbdSettingsHost
    CFbdProgram& SettingsProgram() override;
    ILinkOwner* SettingsLinkOwner() override;
    BOOL IsRelayLinked() override;
    BOOL IsRelayMonitoring() override;
    float RelayFirmware() override;
    CString RelayFirmwareText() override;
    CString RelayBrand() override;
    int GetSwuThird() override { return m_nSwuThird; }
    // The accepted password is the program's (m_nPassword); no second copy of it is kept.
    void SetPasswordOk(int) override {}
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

private:
    CRelaySession& m_session;
};

} // namespace fbd
