// The relay session's Link: after the link settings dialog opened the port, the relay is identified (MR, SR,
// MR), its firmware, brand and model are taken over, and the session is linked with the link poll running
// (or the monitor, when the relay runs its program).
#include "fbd/app/shell/ShellIds.h"
#include "fbd/app/shell/ViewParts.h"
#include "fbd/link/transfer/ModelIdent.h"

#include "common/HexDigits.h"
#include "common/app/StatusPane.h"
#include "common/link/SerialLink.h"

#include <cstring>

namespace fbd {

namespace {

constexpr const char* kCommunicationError = "Communication Error!!!";
constexpr UINT IDS_LINKED = 62464; // the notice after a successful link

} // namespace

bool CRelaySession::TakeFirmware(const BYTE* pMr) {
    if (!FirmwareFromModeReply(pMr[8], pMr[9], m_strFirmwareText, m_fFirmwareVersion))
        return false;
    m_strModuleBrand = pMr[4] == '2' ? "YPT" : "";
    return true;
}

int CRelaySession::ModelCodeOf(const BYTE* pMr) {
    const int hi = HexDigitValue((char)pMr[10]), lo = HexDigitValue((char)pMr[11]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

CRelaySession::LinkResult CRelaySession::LinkRelay(BOOL bSearchStation, int nSearchFrom, int nSearchTo) {
    g_bSearchStationId = bSearchStation ? 1 : 0;
    g_nStationId = GetDocStationId();
    auto fail = [&] {
        ShowMessage(kCommunicationError);
        g_link.Close();
        return LinkResult::Failed;
    };
    BYTE f[64], mr[CRelayProtocol::kReplyRoom] = {};
    BuildModeReadFrame(f);
    if (SendCommand(f, 3, mr) == kFailed) {
        // An error reply is the relay answering: no station search then.
        if ((mr[0] == 0x02 && mr[1] == '%') || !bSearchStation)
            return fail();
        m_nIdSearchFrom = std::min(nSearchFrom, nSearchTo);
        m_nIdSearchTo = std::max(nSearchFrom, nSearchTo);
        int found = -1;
        if (!SearchStation(m_nIdSearchFrom, m_nIdSearchTo, FALSE, found) || found < 0 || found > 99)
            return fail();
        SetDocStationId(found);
        g_nStationId = found;
    }
    BYTE sr[CRelayProtocol::kReplyRoom] = {};
    BuildSrFrame(f);
    if (SendCommand(f, 59, sr) == kFailed)
        return fail();
    std::memset(mr, 0, sizeof mr);
    BuildModeReadFrame(f);
    if (SendCommand(f, 3, mr) == kFailed)
        return fail();
    // A reply whose firmware digits are no digits is not taken: the relay is not linked.
    if (!TakeFirmware(mr))
        return fail();
    const int code = ModelCodeOf(mr);
    if (code < 0) {
        // Model digits that are no hex digits name no model at all: nothing to link a project to.
        ShowMessage("Error!\nModule type do not match!!!");
        g_link.Close();
        return LinkResult::Failed;
    }
    // A code the brand's table does not list names no model of the build: the index the table leaves (0, or
    // the one found last) is not the relay's, so the project keeps its own model when the model bits let the
    // relay run its diagram, and no project is opened for a model that is not the relay's when they do not.
    const bool listed = transfer::ModelIndexOfCode(m_host.BrandText(), (unsigned)code) >= 0;
    if (transfer::ModelIndexFromCode(m_host.BrandText(), (unsigned)code, (unsigned)m_host.DocModelCode(),
                                     m_nLinkedModelIndex) != transfer::kModelFits) {
        if (listed)
            return LinkResult::OtherModel;
        ShowMessage("Error!\nModule type do not match!!!");
        g_link.Close();
        return LinkResult::Failed;
    }
    // A relay that can run the diagram: the document takes its model, the undo history starts again.
    m_host.AdoptLinkedModel(listed ? m_nLinkedModelIndex : m_host.DocModelIndex());

    SetDocStationId(g_nStationId);
    m_bLinked = 1;
    m_bLinkFailed = 0; // a link closed after a failure starts anew
    // Relays of firmware 2.9 and lower hold the second capacity file's limits.
    m_host.SetDocUseTyp2(m_fFirmwareVersion < 2.95f);
    SyncLinkBlockStations();
    SetStatusPane(1, m_strFirmwareText);
    SetStatusPane(3, " ONLINE");
    CString notice;
    notice.LoadString(IDS_LINKED);
    m_host.ShowNotice(notice);
    if (mr[7] == '1')
        m_host.StartMonitor();
    else
        StartLinkPoll();
    return LinkResult::Linked;
}

CRelaySession::LinkResult CRelaySession::TakeOverLink() {
    // The station search chosen in the dialog stays as it was chosen: a later failed exchange of this project
    // searches the range as the first project's would have.
    g_nStationId = GetDocStationId();
    BYTE f[64], mr[CRelayProtocol::kReplyRoom] = {};
    BuildModeReadFrame(f);
    if (SendCommand(f, 3, mr) == kFailed || !TakeFirmware(mr)) {
        g_link.Close();
        return LinkResult::Failed;
    }
    SetStatusPane(1, m_strFirmwareText);
    SetStatusPane(3, " ONLINE");
    m_host.SetDocUseTyp2(m_fFirmwareVersion < 2.95f);
    SyncLinkBlockStations();
    m_bLinked = 1;
    m_bLinkFailed = 0;
    if (mr[7] == '1') {
        m_host.StartMonitor();
    } else {
        BuildSrFrame(f);
        BYTE sr[CRelayProtocol::kReplyRoom] = {};
        if (SendCommand(f, 59, sr) == kFailed)
            return LinkResult::Linked;
        StartLinkPoll();
    }
    return LinkResult::Linked;
}

void CRelaySession::CloseFailedLink() {
    KillLinkPoll();
    // The relay does not answer: the end of monitoring sends it no "ST".
    m_bLinkFailed = 1;
    if (m_bMonitoring) {
        // The view's Monitor off (the panel starts over with it); a host without one leaves it to the session.
        m_host.EndMonitorForLostLink();
        if (m_bMonitoring)
            EndMonitoring();
    }
    // Ending monitoring may have started the poll again for the panel's page: no poll without a link.
    KillLinkPoll();
    m_bLinked = 0;
    if (g_link.IsOpen())
        g_link.Close();
    SetStatusPane(1, kNoFirmwareText);
    SetStatusPane(3, " OFFLINE");
    m_host.RepaintView();
}

} // namespace fbd
