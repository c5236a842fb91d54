// The relay session's Write and Read. Write checks the diagram against the relay (completeness, firmware,
// model, run state, edit mode, password), builds every record before the relay's program is cleared, sets
// the relay up and sends the records on the first tick of timer 12. Read checks edit mode and password,
// offers to save, and on the first tick of timer 11 reads the relay's program into a new diagram that
// replaces the open one only when the whole read succeeded.
#include "fbd/app/shell/ShellIds.h"
#include "fbd/app/shell/ViewParts.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "fbd/link/transfer/ModelIdent.h"
#include "fbd/link/transfer/SwnSettings.h"
#include "fbd/link/transfer/WriteChecks.h"

#include "common/HexDigits.h"
#include "common/app/PostedText.h"
#include "common/link/SerialLink.h"
#include "common/link/TransferProgress.h"

#include <cstdlib>
#include <cstring>

namespace fbd {

namespace {

constexpr const char* kRelayRunning = "The Zeph is in running!!\nTo write must be in \"Stop\" mode!!";
constexpr const char* kNotIntegrate = "This FBD program is not integrate,Can not be converted to Keypad "
                                      "program,please check follow:\n1.All input "
                                      "items and blocks have output\n2.High speed counter items have "
                                      "connected High Speed input item.\n3.Analog "
                                      "compare items have connected  Ainput item.";
constexpr const char* kModelMismatch = "Error!\nModule type do not match!!!";
constexpr const char* kLadderQuestion = "Ladder !!\nDo you want to change  the module edit for FBD?";
constexpr const char* kOldDataQuestion = "The old data in Module will be lost.\ncontinue?";
constexpr const char* kTransferPasswordError = "Password error!!!";
constexpr const char* kLadderNoRead = "Ladder mode !!!\nCan not read program from module.";
constexpr const char* kFileModified = "The file Modified!\nDo you want to save it?";
constexpr const char* kUnavailable = "Some element is unavailabe to this module!";
constexpr UINT IDS_WRITE_FINISHED = 62462;
constexpr UINT IDS_RUN_AGAIN = 62463;
constexpr UINT IDS_STOP_TO_WRITE = 62465;

// Versions are floats built from digits (2 + 6 x 0.1): compared with a margin below the rounding.
constexpr double kVersionMargin = 1e-4;
bool Below(double v, double limit) {
    return v < limit - kVersionMargin;
}
bool Above(double v, double limit) {
    return v > limit + kVersionMargin;
}

class HostProgress : public ITransferProgress {
public:
    HostProgress(IRelayHost& host, bool bShow) : m_host(host), m_bShow(bShow) {}
    void ShowProgress(const CString& strCaption, int nPos, int nRange) override {
        // The pass's first step brings the window up: focus when it is up already, else placed and shown.
        if (!m_bBegun) {
            m_bBegun = true;
            m_host.BeginTransferProgress(m_bShow);
        }
        m_host.ShowTransferProgress(strCaption, nPos, nRange, m_bShow);
    }

private:
    IRelayHost& m_host;
    bool m_bShow;
    bool m_bBegun = false;
};

CString Loaded(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

} // namespace

void CRelaySession::OnTransferTimer(UINT nId) {
    if (nId == kTimerDownload) {
        m_host.KillPartTimer(kTimerDownload);
        // The tick writes the records the Write made: the replies of the SW after the clear and of the XW
        // are not checked (a failed one clears the downloading flag on its way, which the Write sets again
        // as it arms this tick), for the relay, already cleared, would be left without a program. A set-up
        // whose exchange closed the link arms no tick (OnWrite).
        if (!m_pendingRecords.empty()) {
            m_bDownloading = 1;
            DownloadStep();
        }
        m_bDownloading = 0;
    } else if (nId == kTimerUpload) {
        m_host.KillPartTimer(kTimerUpload);
        // The Read ends without a message of its own: the sheet showing the relay's program says it.
        if (m_bUploading)
            UploadStep();
        m_bUploading = 0;
    }
}

void CRelaySession::SyncSwnSettings() {
    transfer::SwnFromDst(m_prog.m_nDstMode, m_prog.m_dstRules, m_swnSettings);
}

// ---------------------------------------------------------------------------------------------------------------
// Write

bool CRelaySession::CheckBeforeWrite() {
    const double text = std::atof(m_strFirmwareText.GetString());
    // A feature the firmware lacks is told in the view's message dialog; a block beyond the older relay's
    // limits in a message box.
    CString reason = transfer::FeatureRefusalText(transfer::CheckFirmwareFeatures(m_prog, text));
    if (!reason.IsEmpty()) {
        ShowMessage(reason);
        return false;
    }
    if (Below(text, 2.0))
        reason = transfer::CheckFirmware20Limits(m_prog);
    if (reason.IsEmpty() && Below(text, 2.6))
        reason = transfer::CheckFirmware26Limits(m_prog);
    if (!reason.IsEmpty()) {
        m_host.ShowNotice(reason);
        return false;
    }
    if (Above(m_fFirmwareVersion, 3.0)) {
        BYTE f[64], r[kReplyRoom] = {};
        BuildSrSelectFrame(f, 'V');
        if (SendCommand(f, SrVCommand(), r) == kFailed)
            return false;
        // The three digits are hex digit values, in either case; a reply with anything else in their places
        // leaves the version as the link found it.
        const int u = HexDigitValue((char)r[8]), t = HexDigitValue((char)r[9]),
                  h = HexDigitValue((char)r[10]);
        if (u >= 0 && t >= 0 && h >= 0)
            m_fFirmwareVersion = (float)u + (float)t * 0.1f + (float)h * 0.01f;
    }
    reason = transfer::CheckArMuLimits(m_prog, m_fFirmwareVersion + kVersionMargin);
    if (!reason.IsEmpty()) {
        m_host.ShowNotice(reason);
        return false;
    }
    return true;
}

bool CRelaySession::SendPassword(bool bCancelEnds) {
    BYTE f[64], r[kReplyRoom] = {};
    BuildPasswordFrame(f, m_prog.m_nPassword);
    if (SendCommand(f, 7, r) == kFailed)
        return false;
    if (r[7] != '1')
        return true;
    int typed = 0;
    BOOL bCancelled = FALSE;
    if (m_host.PromptRelayPassword(typed, &bCancelled))
        return true;
    // The prompt closed without a password the relay accepted; after the ladder question's set-up (exchange
    // A) whatever closed it, else Cancel ends the Write without a word.
    if (!(bCancelEnds && bCancelled))
        ShowMessage(kTransferPasswordError);
    return false;
}

// SW, SWU (above 3.099), SWM and SWN (above 2.5). On the ladder path every reply is checked and the
// daylight-saving defaults are raised; after the clear the settings go out as they stand.
bool CRelaySession::SetupSequence(bool bLadderPath) {
    const double v = m_fFirmwareVersion;
    int lang = m_prog.m_nPanelLanguage;
    if ((Below(v, 3.2) && m_strModuleBrand != "YPT" && lang == 8) || (Below(v, 3.1) && lang > 8))
        lang = 0;
    const int* sys = m_prog.m_sysSettings;
    BYTE f[64], r[kReplyRoom];
    BuildSystemWriteFrame(f, lang, sys[2], sys[0], sys[1], sys[3]);
    // After the clear the SW's reply is not checked, but an exchange that closed the link ends the set-up:
    // the frames after it would only fail on the closed port and tell the failure again.
    if (SendCommand(f, 60, r) == kFailed && (bLadderPath || !g_link.IsOpen()))
        return false;
    if (Above(v, 3.099)) {
        BuildSettingsWriteFrame(f, 'U', lang, m_prog.m_nPanelCharset, 16 * m_nSwuSetting, sys[8], 0, 0);
        if (SendCommand(f, SettingsWriteCommand(), r) == kFailed)
            return false;
    }
    if (Above(v, 2.5)) {
        const int* swm = m_prog.m_relaySettings;
        BuildSwmFrame(f, swm[0], swm[1], swm[2], swm[3], swm[4], m_prog.m_bSignedValues);
        if (SendCommand(f, SwmCommand(), r) == kFailed)
            return false;
        if (bLadderPath) {
            // The raised values are the project's settings from now on, as the XW value is: the clock
            // settings show them and every later Write sends them. A rule the raise changed marks the project,
            // as the clock dialog's change does, so closing asks to save it.
            int before[transfer::kSwnSettings];
            std::memcpy(before, m_swnSettings, sizeof before);
            transfer::ForceSwnDefaults(m_swnSettings);
            transfer::DstFromSwn(m_swnSettings, m_prog.m_nDstMode, m_prog.m_dstRules);
            if (std::memcmp(before, m_swnSettings, sizeof before) != 0)
                m_settings.MarkModified();
        }
        transfer::BuildSwnFrame(*this, f, m_swnSettings);
        if (SendCommand(f, 94, r) == kFailed)
            return false;
    }
    return true;
}

void CRelaySession::OnWrite() {
    m_bStoppedForWrite = 0;
    if (m_bMonitoring) {
        KillLinkPoll();
        ShowMessage(kRelayRunning);
        StartLinkPoll();
        return;
    }
    if (!m_host.IsProgramComplete()) {
        ShowMessage(kNotIntegrate);
        return;
    }
    if (!CheckBeforeWrite())
        return;
    // The checks run a second time before the relay is asked anything: on the same diagram they pass again
    // (the relay answers its version read once more).
    if (!CheckBeforeWrite())
        return;
    SyncSwnSettings();
    g_nStationId = GetDocStationId();
    BYTE f[64], mr[kReplyRoom] = {}, sr[kReplyRoom] = {}, r[kReplyRoom];
    BuildModeReadFrame(f);
    if (SendCommand(f, 3, mr) == kFailed)
        return;
    const int code = ModelCodeOf(mr);
    if (code < 0 ||
        transfer::ModelIndexFromCode(m_host.BrandText(), (unsigned)code, (unsigned)m_host.DocModelCode(),
                                     m_nLinkedModelIndex) != transfer::kModelFits) {
        ShowMessage(kModelMismatch);
        return;
    }
    if (mr[7] == '1') {
        if (!AskYesNo(Loaded(IDS_STOP_TO_WRITE)))
            return;
        // The Stop command: a simulation under way ends, and the relay is sent its stop frame even then (it
        // takes no clear and no record while it runs). A stop frame that failed ends the Stop command alone
        // (its failure has been told; no "Stop" pane, no repaint): the Write goes on, and a relay that ran on
        // refuses the clear with its own error.
        m_bStoppedForWrite = 1;
        m_host.EndSimulation();
        BuildStopFrame(f);
        if (SendCommand(f, 5, r) != kFailed) {
            ShowStopPane();
            m_host.RepaintView();
        }
    }
    BuildSrFrame(f);
    if (SendCommand(f, 59, sr) == kFailed)
        return;
    const bool hasPassword = mr[12] == '1';
    if (sr[8] != '1') {
        if (!AskYesNo(kLadderQuestion))
            return;
        if (hasPassword && !SendPassword(false))
            return;
        if (!SetupSequence(true))
            return;
    }
    if (hasPassword && !SendPassword(true))
        return;

    // Every record is made before the relay's program is cleared: a program the relay cannot take whole is
    // refused here, with nothing sent.
    image::ImageTarget target;
    target.nStation = g_nStationId.load();
    target.chBrand = GetBrandLetter();
    target.fFirmware = m_fFirmwareVersion;
    target.strFirmwareText = m_strFirmwareText;
    target.nDocStation = GetDocStationId();
    image::ImageError error;
    m_pendingRecords.clear();
    // A simulation may run meanwhile: the records carry the project's values, not the run's.
    m_host.StoredValuesInPlace(true);
    std::memcpy(target.drTable, m_prog.m_specialDr + (kDrTableFirst - kSpecialDrFirst),
                sizeof target.drTable);
    const bool built = m_fFirmwareVersion > 2.5f
                           ? image::CProgramImage(m_prog, target).BuildRecords(m_pendingRecords, error)
                           : image::CProgramImageOld(m_prog, target).BuildRecords(m_pendingRecords, error);
    m_host.StoredValuesInPlace(false);
    if (!built) {
        ShowMessage(error.strBlock.IsEmpty() ? error.strText : error.strText + "\n" + error.strBlock);
        return;
    }

    KillLinkPoll();
    if (!m_bStoppedForWrite && !AskYesNo(kOldDataQuestion)) {
        StartLinkPoll();
        return;
    }
    m_bDownloading = 1;
    // The Key Pad's blink rests during the set-up and runs at 400 ms with the transfer; a set-up that fails
    // leaves it blinking too.
    m_host.SetPanelBlink(0);
    BuildClearFrame(f);
    if (SendCommand(f, 4, r) == kFailed) {
        m_bDownloading = 0;
        m_host.SetPanelBlink(400);
        return;
    }
    if (!SetupSequence(false)) {
        EndCutWrite();
        return;
    }
    int* sys = m_prog.m_sysSettings;
    sys[7] = Above(std::atof(m_strFirmwareText.GetString()), 1.6) ? sys[4] + 2 * sys[6] : sys[4];
    BuildXwFrame(f, sys[5], sys[7]);
    // The XW's reply is not checked either; an XW that closed the link leaves no link for the records.
    if (SendCommand(f, 69, r) == kFailed && !g_link.IsOpen()) {
        m_pendingRecords.clear();
        EndCutWrite();
        return;
    }
    // The Write is under way until timer 12's tick has sent the records, whatever the unchecked SW and XW
    // did to the flag on their way: the link poll, due at the same 400 ms, rests meanwhile. A poll that
    // went first would ask a relay gone silent, its failure would kill timer 12, and the relay, cleared,
    // would be left without its program with only "Communication Error!!!" said.
    m_bDownloading = 1;
    m_host.SetPartTimer(kTimerDownload, 400);
    m_host.SetPanelBlink(400);
    StartLinkPoll();
}

void CRelaySession::EndCutWrite() {
    m_bDownloading = 0;
    m_host.SetPanelBlink(400);
    // A text the failed exchange posted comes first.
    posted::ShowPendingTexts();
    m_host.ShowNotice(kIncompleteWriteNotice);
}

void CRelaySession::DownloadStep() {
    // The progress window is placed for every Write but shown only when the diagram holds a block.
    HostProgress progress(m_host, !m_prog.m_blockList.m_blocks.empty());
    transfer::CProgramTransfer transfer(*this, &progress);
    const bool whole = transfer.Write(m_pendingRecords);
    m_pendingRecords.clear();
    if (!whole) {
        // The exchange reported the failure (a text it posted comes first); the relay was cleared and is left
        // stopped.
        HideProgress();
        posted::ShowPendingTexts();
        m_host.ShowNotice(kIncompleteWriteNotice);
        return;
    }
    HideProgress();
    m_host.ShowNotice(Loaded(IDS_WRITE_FINISHED));
    // Yes is the Run command: monitoring starts (it keeps the diagram and starts the relay's program) and
    // the relay no longer counts as stopped for the write.
    if (m_bStoppedForWrite && AskYesNo(Loaded(IDS_RUN_AGAIN)))
        m_host.StartMonitor();
    Repaint();
}

// ---------------------------------------------------------------------------------------------------------------
// Read

void CRelaySession::OnRead() {
    g_nStationId = GetDocStationId();
    BYTE f[64], sr[kReplyRoom] = {}, mr[kReplyRoom] = {}, r[kReplyRoom];
    BuildSrFrame(f);
    if (SendCommand(f, 59, sr) == kFailed)
        return;
    if (sr[8] != '1') {
        ShowMessage(kLadderNoRead);
        return;
    }
    BuildModeReadFrame(f);
    if (SendCommand(f, 3, mr) == kFailed)
        return;
    const int code = ModelCodeOf(mr);
    if (mr[12] == '1') {
        BuildPasswordFrame(f, m_prog.m_nPassword);
        if (SendCommand(f, 7, r) == kFailed)
            return;
        if (r[7] == '1') {
            int typed = 0;
            if (!m_host.PromptRelayPassword(typed)) {
                ShowMessage(kTransferPasswordError);
                return;
            }
            m_prog.m_nPassword = typed;
        }
    }
    if (mr[7] == '1') {
        m_host.StartMonitor();
        return;
    }
    KillLinkPoll();
    if (!PrepareRead(sr, code)) {
        StartLinkPoll();
        return;
    }
    if (Above(m_fFirmwareVersion, 3.099)) {
        BYTE u[kReplyRoom] = {};
        BuildSrSelectFrame(f, 'U');
        if (SendCommand(f, SrUCommand(), u) == kFailed)
            return;
        TakeReadSrU(u);
    }
    StartLinkPoll();
    ArmRead();
}

bool CRelaySession::PrepareRead(const BYTE* pSr, int nModelCode) {
    // The relay's model: the read program is built for it. A code the brand's table does not list names no
    // model of the build (the table would leave model 0, or the one found last): the read program keeps the
    // project's model when the model bits let the relay run it, as a Link keeps it, and the Read is refused
    // when they do not.
    const int listed =
        nModelCode < 0 ? -1 : transfer::ModelIndexOfCode(m_host.BrandText(), (unsigned)nModelCode);
    if (listed >= 0) {
        m_nReadModelIndex = listed;
    } else if (nModelCode >= 0 &&
               ModelCodesCompatible((unsigned)nModelCode, (unsigned)m_host.DocModelCode() & 0xFF)) {
        m_nReadModelIndex = m_host.DocModelIndex();
    } else {
        ShowMessage(kModelMismatch);
        return false;
    }
    if (m_host.IsDocModified()) {
        const int answer = m_host.AskYesNoCancel(kFileModified);
        // A cancelled question or a cancelled Save As ends the Read with nothing changed.
        if (answer == IDCANCEL || (answer == IDYES && !m_host.SaveDocumentAs()))
            return false;
    }
    m_readPanel[0] = HexDigitValue((char)pSr[7]);
    m_readPanel[1] = -1;
    m_readPanel[2] = pSr[9] >= '0' && pSr[9] <= '9' ? pSr[9] - '0' : -1;
    m_readPanel[3] = -1;
    return true;
}

void CRelaySession::TakeReadSrU(const BYTE* pSrU) {
    auto two = [&](int pos) {
        const int hi = HexDigitValue((char)pSrU[pos]), lo = HexDigitValue((char)pSrU[pos + 1]);
        return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
    };
    m_readPanel[0] = two(8);
    m_readPanel[1] = two(10);
    m_readPanel[3] = two(14);
}

void CRelaySession::ArmRead() {
    // The relay's program replaces the diagram: the next Save asks for a file name, so the file the project
    // came from is not replaced unasked.
    m_host.MarkDocReadFromRelay();
    m_bUploading = 1;
    m_host.SetPartTimer(kTimerUpload, 200);
}

void CRelaySession::UploadStep() {
    // Where the read blocks stand until the alignment: taken from the sheet and the view as the Read starts.
    const CPoint origin = m_host.ReadOrigin();
    std::unique_ptr<COperandPool> pool = m_host.ModelPool(m_nReadModelIndex);
    if (!pool)
        return;
    // The new diagram keeps the project's settings and texts; the relay's program replaces its tables.
    CFbdProgram read(m_prog);
    read.ClearDiagram();
    // The relay's display settings as it gave them, whatever their value (a language above 10 included, as
    // Monitor takes it): the next Write sends the relay the language it has.
    if (m_readPanel[0] >= 0)
        read.m_nPanelLanguage = m_readPanel[0];
    if (m_readPanel[1] >= 0)
        read.m_nPanelCharset = m_readPanel[1];
    if (m_readPanel[2] >= 0)
        read.m_sysSettings[2] = m_readPanel[2];
    if (m_readPanel[3] >= 0)
        read.m_sysSettings[8] = m_readPanel[3];
    HostProgress progress(m_host, true);
    transfer::CProgramTransfer transfer(*this, &progress);
    transfer::ReadExtras extras;
    if (!transfer.Read(m_fFirmwareVersion > 2.5f, m_strFirmwareText, read, *pool, extras, origin)) {
        HideProgress();
        if (!transfer.m_strError.IsEmpty())
            ShowMessage(transfer.m_strError);
        return; // the open program stays as it was
    }
    // Registers 208-227 come from the relay only where it gave them; the older relays' Read leaves the
    // project's values.
    if (extras.drTableRead)
        std::memcpy(read.m_specialDr + (kDrTableFirst - kSpecialDrFirst), extras.drTable,
                    sizeof extras.drTable);
    m_bUnavailableElement = transfer.m_bElementUnavailable ? 1 : 0;
    m_host.AdoptReadProgram(read, *pool, m_nReadModelIndex);
    if (m_bUnavailableElement)
        ShowMessage(kUnavailable);
    Repaint();
}

} // namespace fbd
