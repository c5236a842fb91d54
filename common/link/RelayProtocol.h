// CRelayProtocol: the frame builders of every relay command and SendCommand, the one request/reply exchange
// with the relay. Both editors use it (as a base of their views and relay dialogs); the editor is chosen at
// construction (RelayProgram), which picks its length tables, command numbers, error texts and the few rules
// in which the two builds differ, and the owner it reports to (ILinkOwner), passed in at construction or with
// SetLinkOwner: an exchange reads and sets the state of the owner of the protocol object that runs it, and no
// other. The link itself is the one serial port of the process (g_link), the station number g_nStationId.
#pragma once

#include "common/link/LinkOwner.h"
#include "common/link/RelayTables.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <atomic>

// The station number 0-99 of the addressed relay, sent in every frame.
extern std::atomic<int> g_nStationId;
// After an exchange without reply: 1 = search a range of station numbers, 0 = ask the relay for its own.
extern std::atomic<int> g_bSearchStationId;
// The relay error texts: codes '1'-'8' in slots 0-7, "Brand ID error" in 8 and 9. Reloaded by every exchange.
extern CString g_relayErrors[10];

// One daylight-saving rule, in the order the clock dialog and the project file keep its five values. The
// relay's frame carries them in another order (see BuildSwnFrame); this record keeps the two apart.
struct DstRule {
    int nStartMonth = 1; // 1-12
    int nStartWeek = 0;  // index of the dialog's week list
    int nThird = 1;      // index of its list plus 1
    int nEndMonth = 1;   // 1-12
    int nEndWeek = 0;    // index of the week list

    // From five ints as the view and the project file store them: start month, start week, third value,
    // end month, end week.
    static DstRule FromStored(const int stored[5]) {
        return DstRule{stored[0], stored[1], stored[2], stored[3], stored[4]};
    }
    // Back into five ints in that order.
    void ToStored(int stored[5]) const {
        const int values[5] = {nStartMonth, nStartWeek, nThird, nEndMonth, nEndWeek};
        for (int i = 0; i < 5; ++i)
            stored[i] = values[i];
    }
    bool operator==(const DstRule&) const = default;
};

// The relay's clock as the program keeps it (g_relayClock): refreshed by the link poll, shown and edited by the
// clock dialog and the keypad's clock pages, sent by WriteClock. Window thread only.
struct RelayClockRecord {
    int nYear = 0; // 0-99
    int nMonth = 1;
    int nDay = 1;
    int nWeekday = 0; // 0-6, 0 Sunday
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
};
extern RelayClockRecord g_relayClock;
// 1 when byte 7 of the last clock reply was not '1' (the relay's clock holds no valid time).
extern int g_bClockFlag;

// The daylight-saving choice a project keeps: the mode (0 off, 1-3 the rule in use) and the three rules.
struct DstSettings {
    int nMode = 0;
    DstRule rules[3];
    bool operator==(const DstSettings&) const = default;
};

class CRelayProtocol {
public:
    explicit CRelayProtocol(RelayProgram program = RelayProgram::Fbd, ILinkOwner* pOwner = nullptr)
        : m_program(program), m_pOwner(pOwner) {}
    virtual ~CRelayProtocol() = default;

    RelayProgram GetProgram() const { return m_program; }
    int RequestLength(int nCommand) const { return relaytables::RequestLength(m_program, nCommand); }
    int ReplyLength(int nCommand) const { return relaytables::ReplyLength(m_program, nCommand); }

    // Results of SendCommand.
    static constexpr int kReplyOk = 3;
    static constexpr int kEmptyOrSettled = 1;
    static constexpr int kMonitorReadFailed = 11;
    static constexpr int kFailed = 0;
    // A reply buffer must hold this many bytes.
    static constexpr int kReplyRoom = 128;
    // Messages posted to the main window.
    static constexpr UINT kMsgLadMonitorLost = 0x0400 + 1;
    static constexpr UINT kMsgStopMonitor = 0x0400 + 10;
    static constexpr UINT kMsgShowText = 0x0400 + 11;

    // The owner this object's exchanges read and set (the view's relay session, a dialog's view, a test's
    // recorder). Without one an exchange sees a view that is not linked and shows nothing.
    void SetLinkOwner(ILinkOwner* pOwner) { m_pOwner = pOwner; }
    ILinkOwner* GetLinkOwner() const { return m_pOwner; }
    // The brand text of the relay frames; its first character is byte 4 of every request. "D" until set.
    static void SetFrameBrand(const CString& strBrand);
    static char GetBrandLetter();

    // Command numbers that differ between the two builds.
    int SettingsWriteCommand() const { return m_program == RelayProgram::Fbd ? 135 : 143; }
    int SrUCommand() const { return m_program == RelayProgram::Fbd ? 136 : 144; }
    int SrVCommand() const { return m_program == RelayProgram::Fbd ? 138 : 145; }
    int SwmCommand() const { return m_program == RelayProgram::Fbd ? 93 : 92; }
    int SrmCommand() const { return m_program == RelayProgram::Fbd ? 96 : 93; }

    // 0-15 -> '0'-'9', 'A'-'F'.
    static char HexDigit(int nValue);
    // Writes the checksum and ETX into the last three bytes of a frame of nLength bytes; a length below 3
    // leaves the frame as it is.
    static void AppendChecksum(BYTE* pFrame, int nLength);
    // A frame as a log may show it: control bytes as <02>, the digits and checksum of a password frame
    // masked.
    static CString FrameForLog(const BYTE* pFrame, int nLength);

    // Frame builders: the header, letters and data, and the checksum over the command's request length. The
    // frame buffer must hold that many bytes. The comment gives the command number to pass to SendCommand.
    void BuildIdReadFrame(BYTE* pFrame);                             // 0
    void BuildIdWriteFrame(BYTE* pFrame, int nUnused, int nStation); // 1
    void BuildModeReadFrame(BYTE* pFrame);                           // 3
    void BuildClearFrame(BYTE* pFrame);                              // 4
    void BuildStopFrame(BYTE* pFrame);                               // 5
    void BuildRunFrame(BYTE* pFrame);                                // 6
    void BuildPasswordFrame(BYTE* pFrame, int nPassword);            // 7
    void BuildBlockReadFrame(BYTE* pFrame, int nBlock);              // 8
    // Area letter by command: Q 16/75, Y 17/110, M 18/111, N 19/112, H 20/113, L 21/116, P 22/118, S 66/117.
    void BuildOperandReadFrame(BYTE* pFrame, int nCommand, int nStart);          // nCommand
    void BuildSrFrame(BYTE* pFrame);                                             // 59
    void BuildSystemWriteFrame(BYTE* pFrame, int a, int b, int c, int d, int e); // 60
    void BuildAnalogReadFrame(BYTE* pFrame, int nChannel);                       // 61
    // Header and "AW" only: the caller appends bytes 7-13 and the checksum.
    void BuildAnalogWriteHeader(BYTE* pFrame);                                  // 62
    void BuildXrFrame(BYTE* pFrame);                                            // 68
    void BuildXwFrame(BYTE* pFrame, int a, int b);                              // 69
    void BuildErrorReadFrame(BYTE* pFrame);                                     // 70 (QuarnLAD)
    void BuildSwmFrame(BYTE* pFrame, int a, int b, int c, int d, int e, int f); // SwmCommand()
    // The daylight-saving frame: the mode (0 off, 1-3 the rule in use) and the three rules. The frame
    // carries each rule as start month, start week, end month, end week, third value; the second form takes
    // the rules as the view stores them (five ints each, in DstRule's order).
    void BuildSwnFrame(BYTE* pFrame, int nMode, const DstRule rules[3]);      // 94
    void BuildSwnFrame(BYTE* pFrame, int nMode, const int storedRules[3][5]); // 94
    void BuildSrmFrame(BYTE* pFrame);                                         // SrmCommand()
    void BuildBlockReadFrame3(BYTE* pFrame, int nBlock);                      // 97 or 129
    // "PR", for command 115 followed by "AQ0", '1' + k, "01".
    void BuildProgramReadFrame(BYTE* pFrame, int nCommand, int k); // nCommand
    void BuildSettingsWriteFrame(BYTE* pFrame, char chSelector, int v1, int v2, int v3, int v4, int v5,
                                 int v6);                   // SettingsWriteCommand()
    void BuildSrSelectFrame(BYTE* pFrame, char chSelector); // SrUCommand(), SrVCommand()

    // The clock exchanges. ReadClock: "BRR01" into g_relayClock, each value kept only when it lies in its
    // range; nothing changes unless a reply came that passed its checks (a monitor read that failed its
    // check, result 11, and a settled exchange hold none). Returns SendCommand's result. WriteClock: "IR"
    // (the relay's station number into g_nStationId), then "BWR010" with g_relayClock, then, when pDst is
    // given, the owner's firmware is above 2.5 and it does not monitor, "SWN" with the rules.
    // ReadSrnSettings: "SRN"; on a verified reply the mode and the user's rule (rule 3) into dst, the fixed
    // rules untouched; nonzero when the reply arrived.
    int ReadClock();
    void WriteClock(const DstSettings* pDst);
    int ReadSrnSettings(DstSettings& dst);
    // The reply decoders of the two reads, on a reply of at least 24 (clock) or 36 (SRN) bytes.
    static void DecodeClockReply(const BYTE* pReply, RelayClockRecord& clock, int& nClockFlag);
    static void DecodeSrnReply(const BYTE* pReply, DstSettings& dst);
    // "BWR010" with the clock record (command 44).
    void BuildClockWriteFrame(BYTE* pFrame, const RelayClockRecord& clock); // 44
    // "BRR01" (command 42) and "SRN" (command 95).
    void BuildClockReadFrame(BYTE* pFrame); // 42
    void BuildSrnFrame(BYTE* pFrame);       // 95

    // One request/reply exchange: pRequest built for nCommand, the reply into pReply (room for kReplyRoom
    // bytes; nReplySize bounds what is copied). Returns kReplyOk, kEmptyOrSettled, kMonitorReadFailed or
    // kFailed; on failure it has already told the user or the main window, and may have dropped the link.
    int SendCommand(BYTE* pRequest, int nCommand, BYTE* pReply, int nReplySize = kReplyRoom);
    // After a failed exchange: "IR" straight on the port. 1 with a verified reply in pBuffer (bytes 7 and 8:
    // the relay's station digits), else 0. pBuffer holds at least 200 bytes.
    int ProbeStationId(BYTE* pBuffer);

    // "Communication Error!!!" as this editor shows it (QuarnLAD: its resource library's text).
    CString CommunicationErrorText() const;
    // A transfer counts a frame only when its own reply came. After a reply it could not take, the exchange
    // answers kEmptyOrSettled when the station probe still finds the relay: no reply for such a caller. This
    // ends what runs as a failed exchange does (the Read or Write flag cleared, the progress window hidden)
    // and shows the exchange's "Communication Error!!!" (window thread only).
    void ReportNoReply();

    // Whether the exchange treats the view's firmware as the newer generation.
    bool IsNewGeneration(float fVersion) const;
    // The exchange's error text of a relay error code ('1'-'9'); empty for other codes.
    CString ErrorTextForCode(char chCode) const;

protected:
    void FillHeader(BYTE* pFrame) const;

private:
    int CheckReply(const BYTE* pRequest, BYTE* pReply, int& nCommand, bool bMonitoring, bool bNewGeneration,
                   bool& bResend);
    bool VerifyChecksum(BYTE* pReply, int nLength) const;
    // How many reply bytes an attempt reads at most: the command's reply length, or for a read whose two
    // forms the reply's ETX tells apart the longer form's (a shorter reply ends at its ETX).
    int ReadLength(const BYTE* pRequest, int nCommand, bool bNewGeneration) const;
    // While a reply of an earlier request may still come (CSerial::m_bReplyOwed of g_link): "IR", and every
    // frame up to its reply dropped. A relay answers in order, so nothing older can follow. False when no
    // answer came.
    bool SettleLine();
    int HandleFailure(BYTE* pReply, ILinkOwner* pOwner, bool bMonitorPath);
    void ReloadErrorTexts() const;

    RelayProgram m_program;
    ILinkOwner* m_pOwner;
};
