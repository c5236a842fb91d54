// What QuarnLAD's online commands send around a program transfer, without any window: the link test after the
// link settings dialog opened the port, the Read's preparation (edit mode, model, password, firmware, the
// panel's language settings) and the Write's (firmware features, lines, model, a running relay, edit mode,
// password, the project's settings, clearing the relay's program). The view answers the questions, shows the
// messages and arms the timers through IOnlineHost; the exchanges run through the protocol object given (its
// link owner is the view's relay session, which the exchange reports into).
#pragma once

#include "lad/link/image/LadImage.h"
#include "lad/program/LadProgram.h"
#include "lad/program/OldImageLimits.h"

#include "common/link/RelayProtocol.h"

namespace lad::transfer {

// The strings the commands show.
inline constexpr UINT kStrNotWhileOnline = 61589;
inline constexpr UINT kStrNoWeeklyPulse = 61691;
inline constexpr UINT kStrNoZInputs = 61692;
inline constexpr UINT kStrNoGainOffset = 61693;
inline constexpr UINT kStrTooManyLines = 61545;
inline constexpr UINT kStrBoxCaption = 61519;
inline constexpr UINT kStrEditModeMismatch = 61582;
inline constexpr UINT kStrModelMismatch = 61590;
inline constexpr UINT kStrStopToWrite = 61706;
inline constexpr UINT kStrNotLadderMode = 61591;
inline constexpr UINT kStrPasswordError = 61592;
inline constexpr UINT kStrOldDataLost = 61593;
inline constexpr UINT kStrWideLinesQuestion = 61774;
inline constexpr UINT kStrReadNotLadder = 61603;
inline constexpr UINT kStrSaveFirst = 61604;
inline constexpr UINT kStrCommError = 61586;
inline constexpr UINT kStrLinked = 61705;
inline constexpr UINT kStrOnline = 61587;
inline constexpr UINT kStrReadFirst = 61616;
inline constexpr UINT kStrModeUnsupported = 61736;
inline constexpr UINT kStrModeMissing = 61629;

// The firmware feature bits of CheckFirmwareFeatures.
inline constexpr int kFeatureWeeklyPulse = 4;
inline constexpr int kFeatureZInputs = 2;
inline constexpr int kFeatureGainOffset = 1;

// What the commands ask of the view (window thread only). Every entry answers as a view with nothing to show.
class IOnlineHost {
public:
    virtual ~IOnlineHost() = default;
    // The program's message dialog with a string.
    virtual void ShowMessageId(UINT nStringId) {}
    // The system message box, OK only: the program's title and the framework's icon for it.
    virtual void ShowSystemMessage(const CString& strText) {}
    // The view's own message box, OK only, under caption 61519; with the information icon or none.
    virtual void ShowViewMessage(const CString& strText, BOOL bInformationIcon) {}
    // A yes/no question with a string: TRUE for Yes.
    virtual BOOL AskQuestion(UINT nStringId) { return FALSE; }
    // The relay's password prompt in its check mode (its OK sends "PA" with the typed password): FALSE on
    // Cancel; otherwise bAccepted tells whether the relay took nTyped.
    virtual BOOL PromptPassword(BOOL& bAccepted, int& nTyped) { return FALSE; }
    // The used marks and the program check before a Write: false after its message.
    virtual bool CheckProgramForWrite() { return true; }
    // The link poll is on (the link test went through and the link stays).
    virtual bool LinkUp() { return true; }
    // The model of a relay code: -1 when the project's model takes it (bInstall: also the document's model).
    virtual int IdentifyRelayModel(int nModelCode, BOOL bInstall) { return -1; }
    // The Stop command (the relay stops running).
    virtual void StopRelay() {}
    // The link poll (timer 6): armed at 400 ms, or killed.
    virtual void SetLinkPoll(BOOL bOn) {}
    // The Write was confirmed and its frames to the relay follow: the run screen's blink (timer 10) stops.
    virtual void WriteConfirmed() {}
    // A command took a setting of the relay (a display setting, a password typed at its prompt) into the
    // project where it differed: the project is marked modified.
    virtual void ProjectChanged() {}
    // The link test searched the stations over this range (smaller first): the exchange's later searches
    // after a lost relay go over it.
    virtual void KeepSearchRange(int nFrom, int nTo) {}
};

// The relay's display settings as "SR" and, above firmware 3.099, "SR" 'U' give them: its language (and
// second language) and system settings 3 and 8; -1 where the relay sent no digits.
struct PanelSettings {
    int nLanguage = -1;
    int nLanguage2 = -1;
    int nSysSetting3 = -1;
    int nSysSetting8 = -1;
    // Into the program; true when a value the project file keeps changed (a language below 1 is kept as 1).
    bool ApplyTo(CLadProgram& program) const;
};

// What the Read command learnt from the relay for the project, kept aside until the whole program came in:
// a Read that breaks off leaves the project as it was.
struct PendingRead {
    bool bPending = false; // a Read command armed the pass
    PanelSettings panel;   // the relay's display settings
    int nPassword = -1;    // typed at the relay's prompt (-1: none)
};

// What the commands learn about the relay and keep for the view.
struct OnlineState {
    float fFirmwareVersion = 0.0f;   // two digits from "MR", three from "SR" 'V' above 3.0
    CString strFirmwareVersion;      // the "MR" text ("x.y")
    CString strModuleBrand;          // "YPT" or empty
    int nModelCode = -1;             // the relay's model code ("MR" bytes 10-11 as hex)
    int bRestartAfterWrite = 0;      // the Write stopped a running relay
    int bRelayLocked = 0;            // the relay reported a password
    int nXrSetting = 0;
    int nSwuSetting = 0;
    int bBasicModel = 0;             // the link test's and re-test's: firmware 3.0 or below
    int nRelayExpCount = 0;          // the expansion groups the relay reported when the program was read
    PendingRead read;                // the Read command's, for the project once its pass went through
    PanelSettings monitorPanel;      // Monitor's with the program read first: the project's after the save
    // The link test's exchanges up to the link ("MR", "SR", "MR") run: the test tells their failure itself
    // (61586), so an exchange posts no text of its own meanwhile.
    bool bLinkTestTells = false;
};

// How a command ended.
enum class OnlineEnd {
    Ended,      // nothing more to do (a message, a question declined or a failed exchange)
    Armed,      // the transfer is prepared: the caller arms its timer
    Monitor,    // the relay runs: the caller starts monitoring instead
    OtherModel, // the link test installed a model the project's former one cannot serve: re-test
    BrokeOff,   // the Write cleared the relay's program, then an exchange failed: the relay holds none whole
};

// The link settings dialog's choices the link test reads.
struct LinkChoice {
    BOOL bSearchStation = FALSE;
    int nSearchFrom = 0;
    int nSearchTo = 99;
};

// The used flags of the program's blocks as the image reads them (the program check's marks).
image::BlockUsage UsageOfProgram(const CLadProgram& program);

// The message of the older image's first failed limit (empty when none has one).
CString OldImageLimitsMessage(const OldImageLimits& limits);

// Firmware features the program uses that the relay's firmware text version v lacks (bits above).
int CheckFirmwareFeatures(const CLadProgram& program, double v);
// Every line from 200 to the last is empty.
bool FitsIn200Lines(const CLadProgram& program);
// Block modes the relay's firmware cannot run (fFirmware: the version the link knows, three digits above 3.0;
// fText: the mode read's "x.y"): with the link up, a used analog ramp in mode 2 below 3.22 or a used MU in
// mode 6 below 3.809 (string 61736); at a text version of 2.0 and below, a used timer, comparator or clock
// switch without a mode, by number and then in that order (string 61629). The message of the first; empty
// when none.
CString CheckBlockModes(const CLadProgram& program, const image::BlockUsage& used, bool bLinked,
                        float fFirmware, double fText);
// The language values of the settings frames: L ("SW") and L2 ("SW" 'U').
int SettingsLanguage(int nLanguage, float fFirmware, const CString& strBrand);
int SettingsLanguage2(int nLanguage, float fFirmware, const CString& strBrand);

class COnlineCommands {
public:
    COnlineCommands(CRelayProtocol& protocol, IOnlineHost& host, OnlineState& state)
        : m_protocol(protocol), m_host(host), m_state(state) {}

    // The link test after the dialog opened the link: "MR" (with the station search over the choice's range
    // when it fails without an error reply), "SR", "MR", the model. Linked: the caller sets the link poll or
    // monitors (Monitor when the relay runs); a failure has shown 61586 and closed the link.
    OnlineEnd LinkTest(const LinkChoice& choice, int& nStation);
    // The re-test after a model change: "MR", then "SR" (or Monitor) and "SR" 'V' above 3.0.
    OnlineEnd Retest(int nStation);
    // "SR" 'V' above 3.0: the three-digit version. False when the exchange failed.
    bool ReadThreeDigitVersion();

    // The Read's preparation. Armed: the caller saves when asked and arms the read. pSr (kReplyRoom bytes)
    // receives the "SR" reply, whose language settings ReadPanelSettings takes. The project is not changed: a
    // password typed at the relay's prompt waits in the state's PendingRead. Monitor (the relay runs): a
    // password typed at the prompt is the program's already (the project marked modified when it differs).
    OnlineEnd PrepareRead(CLadProgram& program, int nStation, BYTE* pSr);
    // The relay's display settings: from the "SR" reply, and "SR" 'U' above 3.099. False when that exchange
    // failed (nothing is taken then).
    bool ReadPanelSettings(PanelSettings& settings, const BYTE* pSr);
    // The same into the program (the project is not marked: no edit of the user's). False when the exchange
    // failed; the program is not changed then.
    bool ReadLanguageSettings(CLadProgram& program, const BYTE* pSr);

    // The Write's preparation up to a cleared relay: the checks, the relay's identity, the stop of a running
    // relay, edit mode, password, settings, the confirmation, "CL" and "XW". Armed: the caller sets its
    // writing flag and arms the write; BrokeOff: "XW" failed after the clear (the exchange has told why).
    // The link poll is restarted or left stopped as the command says.
    OnlineEnd PrepareWrite(CLadProgram& program, int nStation, BOOL bMonitoring);

    // Monitor on: "SR" (ladder mode), "MR", unless the Write stopped the relay the question whether to read
    // the program first (with the password step), the language settings, and the run frame unless the
    // program is read first (bReadFirst: the caller reads, then runs the relay). Armed: monitoring starts.
    // With the program read first the settings wait in monitorPanel until the caller asked to save the user's
    // project (TakeMonitorSettings): the copy the user keeps is the project as it was.
    OnlineEnd PrepareMonitor(CLadProgram& program, int nStation, bool& bReadFirst);
    // The settings PrepareMonitor kept aside into the project (not marked, as when they come at once).
    void TakeMonitorSettings(CLadProgram& program);
    // "RU" and "ST": false when the exchange failed.
    bool SendRun();
    bool SendStop();

    // Compare's opening exchanges: "SR" (ladder mode), "MR", the password, "SR" 'V' above 3.0 and "SRM"
    // (a relay whose line width differs from the project's gets 61582 in a message box). Armed: the caller
    // reads the relay's program for the compare.
    OnlineEnd PrepareCompare(CLadProgram& program, int nStation);

    // The settings frames: "SW", then above 2.5 "SWM" and "SWN", above 3.099 "SW" 'U', each counted only
    // with its own reply. False at the first failed exchange.
    bool SendSettings(const CLadProgram& program);

private:
    // One exchange. bNeedReply: a result holding no reply (1) counts as none, and the command ends with the
    // exchange's "Communication Error!!!" (but in the link test, which tells its own failure).
    bool Exchange(BYTE* pRequest, int nCommand, BYTE* pReply, bool bNeedReply = true);
    bool ReadMode(BYTE* pReply);
    void TakeModeReply(const BYTE* pReply);
    void TakeRelayKind();
    // "PA"; a refused password prompts (m_nTyped: the password typed at this step, -1 when none was).
    bool PasswordStep(int nPassword);
    // "SR" (a relay not in ladder mode gets 61603) and "MR" taken into the state: false when either ended the
    // command. pSr and pMr hold kReplyRoom bytes.
    bool OpenLadderRelay(int nStation, BYTE* pSr, BYTE* pMr);
    // The password step for a relay that holds a password; the password typed at its prompt becomes the
    // program's (the project marked modified when it differs).
    bool Unlock(CLadProgram& program);

    CRelayProtocol& m_protocol;
    IOnlineHost& m_host;
    OnlineState& m_state;
    bool m_bLinkTest = false; // LinkTest runs
    int m_nTyped = -1;
};

} // namespace lad::transfer
