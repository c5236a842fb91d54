// The frame builders and the one request/reply exchange. SendCommand holds the link mutex from its first to
// its last step (one guard object, so every way out releases it exactly once), works on a reply buffer of its
// own and copies it out at the end, and never opens a dialog on a thread other than the window thread: a
// worker, or a view that monitors, only flags the failure and posts it to the main window.
#include "common/link/RelayProtocol.h"

#include "common/link/SerialLink.h"
#include "platform/core/Clock.h"
#include "platform/os/Handle.h"
#include "platform/serial/LinkTrace.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

std::atomic<int> g_nStationId{0};
std::atomic<int> g_bSearchStationId{0};
CString g_relayErrors[10];

namespace {

constexpr BYTE kStx = 0x02;
constexpr BYTE kEtx = 0x03;
// The exchange reads replies into a buffer this large, whatever the command.
constexpr int kLocalReply = 256;

std::atomic<char> g_chBrand{'D'};

const char* const kErrorTexts[8] = {
    "Frame error ( no STX, EXT, CSM error, CMD error)",
    "Run mode and command disable",
    "Secret mode and command disable",
    "Data value over rang",
    "Zeph system ROM error",
    "Zeph RTC not exist, can't operate RTC",
    "Zeph the other error",
    "Commands do not match Zeph edit mode",
};
const char* const kBrandIdError = "Brand ID error";
const char* const kCommunicationError = "Communication Error!!!";
const char* const kReplaceStationQuestion = "Do you want to replace PC software ID with the Module ID?";

// QuarnLAD's texts in its resource library.
constexpr UINT kLadErrorTextFirst = 61575;
constexpr UINT kLadBrandIdText = 61584;
constexpr UINT kLadReplaceQuestion = 61585;
constexpr UINT kLadCommunicationText = 61586;

CString LadText(UINT nId, const char* fallback) {
    CString s;
    if (!s.LoadString(nId) || s.IsEmpty())
        s = fallback;
    return s;
}

// Takes the link mutex for the life of the object and releases it exactly once.
class LinkLock {
public:
    explicit LinkLock(HANDLE h) : m_h(h) {
        const DWORD r = h ? WaitForSingleObject(h, INFINITE) : WAIT_FAILED;
        m_held = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
    }
    ~LinkLock() {
        if (m_held)
            ReleaseMutex(m_h);
    }
    LinkLock(const LinkLock&) = delete;
    LinkLock& operator=(const LinkLock&) = delete;

private:
    HANDLE m_h;
    bool m_held = false;
};

// Stands in for the view when none owns the link: nothing links, nothing is shown.
class NoOwner : public ILinkOwner {
public:
    float GetFirmwareVersion() override { return 3.0f; }
    BOOL IsMonitoring() override { return FALSE; }
    BOOL IsUploading() override { return FALSE; }
    BOOL IsDownloading() override { return FALSE; }
    BOOL IsLinked() override { return FALSE; }
    void SetLinked(BOOL) override {}
    void StopUpload() override {}
    void StopDownload() override {}
    void KillLinkPoll() override {}
    void StartLinkPoll() override {}
    void SetLinkFailed() override {}
    void HideProgress() override {}
    void Repaint() override {}
    int GetDocStationId() override { return g_nStationId; }
    void SetDocStationId(int) override {}
    void SyncLinkBlockStations() override {}
    int GetIdSearchFrom() override { return 0; }
    int GetIdSearchTo() override { return 99; }
    void ShowMessage(const CString&) override {}
    BOOL AskYesNo(const CString&) override { return FALSE; }
    BOOL SearchStation(int, int, BOOL, int&) override { return FALSE; }
    // A text posted for the main window is owned by the message: dropped here, it is freed here.
    void PostToMainWindow(UINT message, WPARAM wParam, LPARAM) override {
        if (message == CRelayProtocol::kMsgShowText)
            delete reinterpret_cast<CString*>(wParam);
    }
};

bool Letters(const BYTE* p, const char* text) {
    return std::memcmp(p, text, std::strlen(text)) == 0;
}

// The first ETX among bytes 0 to limit-1, or -1.
int FirstEtx(const BYTE* p, int limit) {
    for (int i = 0; i < limit; ++i)
        if (p[i] == kEtx)
            return i;
    return -1;
}

bool IsOldBlockRead(int n) {
    return n >= 8 && n <= 15;
}
bool IsNewBlockRead(int n) {
    return (n >= 97 && n <= 109) || n == 132 || n == 134 || n == 139;
}

// Outcomes of one reply check.
enum class Check { Pass, Empty, Fail, MonitorFail };

// The checksum of a frame of nLength bytes: the sum of bytes 0 to nLength-4 in the two hex digits before its
// last byte.
bool ChecksumMatches(const BYTE* pFrame, int nLength) {
    if (nLength < 4)
        return false;
    BYTE sum = 0;
    for (int i = 0; i <= nLength - 4; ++i)
        sum = BYTE(sum + pFrame[i]);
    return pFrame[nLength - 3] == BYTE(CRelayProtocol::HexDigit(sum >> 4)) &&
           pFrame[nLength - 2] == BYTE(CRelayProtocol::HexDigit(sum & 0x0F));
}

// Whether the nGot bytes an attempt received hold this request's own reply: a frame from STX to its first
// ETX that is an error reply ('%', which carries no letters) or a reply ('#') with the request's two letters,
// or a reply that filled the length expected without its end (the longer form of a command the reply
// switches; its rest follows at once). Nothing, part of a frame or another request's reply leave this
// request's reply possibly still on its way.
bool OwnReplyArrived(const BYTE* pRequest, const BYTE* pReply, int nGot, int nExpected) {
    if (nGot <= 0 || pReply[0] != kStx)
        return false;
    const int etx = FirstEtx(pReply + 1, nGot - 1);
    if (etx < 0)
        return nGot >= nExpected;
    if (pReply[1] == '%')
        return true;
    return pReply[1] == '#' && etx + 1 > 6 && pReply[5] == pRequest[5] && pReply[6] == pRequest[6];
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Shared operations

void CRelayProtocol::SetFrameBrand(const CString& strBrand) {
    g_chBrand = strBrand.IsEmpty() ? 'D' : strBrand[0];
}
char CRelayProtocol::GetBrandLetter() {
    return g_chBrand;
}

char CRelayProtocol::HexDigit(int nValue) {
    return "0123456789ABCDEF"[nValue & 0x0F];
}

void CRelayProtocol::AppendChecksum(BYTE* pFrame, int nLength) {
    // Both builds guard short lengths: the frame cannot hold a checksum.
    if (!pFrame || nLength < 3)
        return;
    BYTE sum = 0;
    for (int i = 0; i <= nLength - 4; ++i)
        sum = BYTE(sum + pFrame[i]);
    pFrame[nLength - 3] = BYTE(HexDigit(sum >> 4));
    pFrame[nLength - 2] = BYTE(HexDigit(sum & 0x0F));
    pFrame[nLength - 1] = kEtx;
}

CString CRelayProtocol::FrameForLog(const BYTE* pFrame, int nLength) {
    CString shown;
    if (!pFrame || nLength <= 0)
        return shown;
    // The checksum of a password frame would narrow the password down, so it is masked with the digits.
    const bool password = nLength >= 11 && pFrame[1] == '?' && pFrame[5] == 'P' && pFrame[6] == 'A';
    for (int i = 0; i < nLength; ++i) {
        const BYTE c = pFrame[i];
        if (password && i >= 7 && i + 1 < nLength)
            shown += '*';
        else if (c < 0x20 || c >= 0x7F)
            shown.AppendFormat("<%02X>", (unsigned)c);
        else
            shown += char(c);
    }
    return shown;
}

bool CRelayProtocol::IsNewGeneration(float fVersion) const {
    // QuarnFBD switches at "not below 2.6", QuarnLAD at "above 2.5"; the float of 2.6 is a hair below 2.6, so
    // the test allows for it.
    if (m_program == RelayProgram::Fbd)
        return fVersion >= 2.6f - 0.001f;
    return fVersion > 2.5f;
}

CString CRelayProtocol::ErrorTextForCode(char chCode) const {
    if (chCode >= '1' && chCode <= '8')
        return g_relayErrors[chCode - '1'];
    if (chCode == '9')
        return CommunicationErrorText();
    return CString();
}

CString CRelayProtocol::CommunicationErrorText() const {
    return m_program == RelayProgram::Fbd ? CString(kCommunicationError)
                                          : LadText(kLadCommunicationText, kCommunicationError);
}

void CRelayProtocol::ReportNoReply() {
    ILinkOwner* owner = m_pOwner;
    if (owner == nullptr)
        return;
    owner->StopUpload();
    owner->StopDownload();
    owner->HideProgress();
    owner->ShowMessage(CommunicationErrorText());
}

void CRelayProtocol::ReloadErrorTexts() const {
    for (int i = 0; i < 8; ++i)
        g_relayErrors[i] = m_program == RelayProgram::Fbd ? CString(kErrorTexts[i])
                                                          : LadText(kLadErrorTextFirst + i, kErrorTexts[i]);
    const CString brand =
        m_program == RelayProgram::Fbd ? CString(kBrandIdError) : LadText(kLadBrandIdText, kBrandIdError);
    g_relayErrors[8] = brand;
    g_relayErrors[9] = brand;
}

// ---------------------------------------------------------------------------------------------------------------
// Frame builders

void CRelayProtocol::FillHeader(BYTE* pFrame) const {
    const int station = g_nStationId;
    pFrame[0] = kStx;
    pFrame[1] = '?';
    pFrame[2] = BYTE(HexDigit(station / 10));
    pFrame[3] = BYTE(HexDigit(station % 10));
    pFrame[4] = BYTE(GetBrandLetter());
}

void CRelayProtocol::BuildIdReadFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    if (m_program == RelayProgram::Lad) {
        // QuarnLAD asks whoever is on the line: the station digits are always "01".
        pFrame[2] = '0';
        pFrame[3] = '1';
    }
    pFrame[5] = 'I';
    pFrame[6] = 'R';
    AppendChecksum(pFrame, RequestLength(0));
}

void CRelayProtocol::BuildIdWriteFrame(BYTE* pFrame, int nUnused, int nStation) {
    FillHeader(pFrame);
    pFrame[5] = 'I';
    pFrame[6] = 'W';
    pFrame[7] = BYTE(HexDigit(nStation / 10));
    pFrame[8] = BYTE(HexDigit(nStation % 10));
    AppendChecksum(pFrame, RequestLength(1));
}

void CRelayProtocol::BuildModeReadFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    pFrame[5] = 'M';
    pFrame[6] = 'R';
    AppendChecksum(pFrame, RequestLength(3));
}

void CRelayProtocol::BuildClearFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    pFrame[5] = 'C';
    pFrame[6] = 'L';
    AppendChecksum(pFrame, RequestLength(4));
}

void CRelayProtocol::BuildStopFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    pFrame[5] = 'S';
    pFrame[6] = 'T';
    AppendChecksum(pFrame, RequestLength(5));
}

void CRelayProtocol::BuildRunFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    pFrame[5] = 'R';
    pFrame[6] = 'U';
    AppendChecksum(pFrame, RequestLength(6));
}

void CRelayProtocol::BuildPasswordFrame(BYTE* pFrame, int nPassword) {
    FillHeader(pFrame);
    pFrame[5] = 'P';
    pFrame[6] = 'A';
    pFrame[7] = BYTE(HexDigit(nPassword / 4096));
    pFrame[8] = BYTE(HexDigit((nPassword % 4096) / 256));
    pFrame[9] = BYTE(HexDigit((nPassword % 256) / 16));
    pFrame[10] = BYTE(HexDigit(nPassword % 16));
    AppendChecksum(pFrame, RequestLength(7));
}

void CRelayProtocol::BuildBlockReadFrame(BYTE* pFrame, int nBlock) {
    FillHeader(pFrame);
    pFrame[5] = 'D';
    pFrame[6] = 'R';
    pFrame[7] = 'B';
    pFrame[8] = BYTE(HexDigit(nBlock / 10));
    pFrame[9] = BYTE(HexDigit(nBlock % 10));
    AppendChecksum(pFrame, RequestLength(8));
}

void CRelayProtocol::BuildOperandReadFrame(BYTE* pFrame, int nCommand, int nStart) {
    char area = '?';
    switch (nCommand) {
        case 16:
        case 75:
            area = 'Q';
            break;
        case 17:
        case 110:
            area = 'Y';
            break;
        case 18:
        case 111:
            area = 'M';
            break;
        case 19:
        case 112:
            area = 'N';
            break;
        case 20:
        case 113:
            area = 'H';
            break;
        case 21:
        case 116:
            area = 'L';
            break;
        case 22:
        case 118:
            area = 'P';
            break;
        case 66:
        case 117:
            area = 'S';
            break;
        default:
            break;
    }
    FillHeader(pFrame);
    pFrame[5] = 'O';
    pFrame[6] = 'R';
    pFrame[7] = BYTE(area);
    pFrame[8] = BYTE(HexDigit(nStart >> 4));
    pFrame[9] = BYTE(HexDigit(nStart));
    AppendChecksum(pFrame, RequestLength(nCommand));
}

void CRelayProtocol::BuildSrFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    pFrame[5] = 'S';
    pFrame[6] = 'R';
    AppendChecksum(pFrame, RequestLength(59));
}

void CRelayProtocol::BuildSystemWriteFrame(BYTE* pFrame, int a, int b, int c, int d, int e) {
    FillHeader(pFrame);
    pFrame[5] = 'S';
    pFrame[6] = 'W';
    pFrame[7] = BYTE(HexDigit(a));
    // The edit mode: function blocks for QuarnFBD, ladder for QuarnLAD.
    pFrame[8] = m_program == RelayProgram::Fbd ? '1' : '0';
    pFrame[9] = BYTE(HexDigit(b));
    pFrame[10] = BYTE(HexDigit(c));
    pFrame[11] = BYTE(HexDigit(d));
    pFrame[12] = BYTE(HexDigit(e));
    AppendChecksum(pFrame, RequestLength(60));
}

void CRelayProtocol::BuildAnalogReadFrame(BYTE* pFrame, int nChannel) {
    FillHeader(pFrame);
    pFrame[5] = 'A';
    pFrame[6] = 'R';
    pFrame[7] = BYTE(HexDigit(nChannel));
    AppendChecksum(pFrame, RequestLength(61));
}

void CRelayProtocol::BuildAnalogWriteHeader(BYTE* pFrame) {
    FillHeader(pFrame);
    pFrame[5] = 'A';
    pFrame[6] = 'W';
}

void CRelayProtocol::BuildXrFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    pFrame[5] = 'X';
    pFrame[6] = 'R';
    AppendChecksum(pFrame, RequestLength(68));
}

void CRelayProtocol::BuildXwFrame(BYTE* pFrame, int a, int b) {
    FillHeader(pFrame);
    pFrame[5] = 'X';
    pFrame[6] = 'W';
    pFrame[7] = BYTE(HexDigit(a));
    pFrame[8] = BYTE(HexDigit(b));
    AppendChecksum(pFrame, RequestLength(69));
}

void CRelayProtocol::BuildErrorReadFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    pFrame[5] = 'E';
    pFrame[6] = 'R';
    AppendChecksum(pFrame, RequestLength(70));
}

void CRelayProtocol::BuildSwmFrame(BYTE* pFrame, int a, int b, int c, int d, int e, int f) {
    FillHeader(pFrame);
    pFrame[5] = 'S';
    pFrame[6] = 'W';
    pFrame[7] = 'M';
    pFrame[8] = BYTE(HexDigit(a));
    pFrame[9] = BYTE(HexDigit(b));
    pFrame[10] = BYTE(HexDigit(c));
    pFrame[11] = BYTE(HexDigit(d));
    if (e < 6 || e > 90)
        e = 0;
    pFrame[12] = BYTE('0' + e / 10);
    pFrame[13] = BYTE('0' + e % 10);
    pFrame[14] = BYTE(HexDigit(f));
    AppendChecksum(pFrame, RequestLength(SwmCommand()));
}

void CRelayProtocol::BuildSwnFrame(BYTE* pFrame, int nMode, const DstRule rules[3]) {
    FillHeader(pFrame);
    pFrame[5] = 'S';
    pFrame[6] = 'W';
    pFrame[7] = 'N';
    int pos = 8;
    auto one = [&](int v) { pFrame[pos++] = BYTE(HexDigit(v)); };
    auto two = [&](int v) {
        v = std::clamp(v, 0, 99);
        pFrame[pos++] = BYTE('0' + v / 10);
        pFrame[pos++] = BYTE('0' + v % 10);
    };
    one(nMode);
    // The relay's order: start month, start week, end month, end week, third value.
    for (int r = 0; r < 3; ++r) {
        two(rules[r].nStartMonth);
        one(rules[r].nStartWeek);
        two(rules[r].nEndMonth);
        one(rules[r].nEndWeek);
        two(rules[r].nThird);
    }
    AppendChecksum(pFrame, RequestLength(94));
}

void CRelayProtocol::BuildSwnFrame(BYTE* pFrame, int nMode, const int storedRules[3][5]) {
    const DstRule rules[3] = {DstRule::FromStored(storedRules[0]), DstRule::FromStored(storedRules[1]),
                              DstRule::FromStored(storedRules[2])};
    BuildSwnFrame(pFrame, nMode, rules);
}

void CRelayProtocol::BuildSrmFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    pFrame[5] = 'S';
    pFrame[6] = 'R';
    pFrame[7] = 'M';
    AppendChecksum(pFrame, RequestLength(SrmCommand()));
}

void CRelayProtocol::BuildBlockReadFrame3(BYTE* pFrame, int nBlock) {
    FillHeader(pFrame);
    pFrame[5] = 'D';
    pFrame[6] = 'R';
    pFrame[7] = 'B';
    pFrame[8] = BYTE('0' + (nBlock / 100) % 10);
    pFrame[9] = BYTE('0' + (nBlock / 10) % 10);
    pFrame[10] = BYTE('0' + nBlock % 10);
    AppendChecksum(pFrame, RequestLength(97));
}

void CRelayProtocol::BuildProgramReadFrame(BYTE* pFrame, int nCommand, int k) {
    const int length = RequestLength(nCommand);
    if (length < 10)
        return;
    FillHeader(pFrame);
    pFrame[5] = 'P';
    pFrame[6] = 'R';
    for (int i = 7; i < length - 3; ++i)
        pFrame[i] = '0';
    if (nCommand == 115) {
        pFrame[7] = 'A';
        pFrame[8] = 'Q';
        pFrame[9] = '0';
        pFrame[10] = BYTE('1' + k);
        pFrame[11] = '0';
        pFrame[12] = '1';
    }
    AppendChecksum(pFrame, length);
}

void CRelayProtocol::BuildSettingsWriteFrame(BYTE* pFrame, char chSelector, int v1, int v2, int v3, int v4,
                                             int v5, int v6) {
    FillHeader(pFrame);
    pFrame[5] = 'S';
    pFrame[6] = 'W';
    pFrame[7] = BYTE(chSelector);
    const int values[6] = {v1, v2, v3, v4, v5, v6};
    for (int i = 0; i < 6; ++i) {
        pFrame[8 + 2 * i] = BYTE(HexDigit((values[i] >> 4) & 0x0F));
        pFrame[9 + 2 * i] = BYTE(HexDigit(values[i] & 0x0F));
    }
    AppendChecksum(pFrame, RequestLength(SettingsWriteCommand()));
}

void CRelayProtocol::BuildSrSelectFrame(BYTE* pFrame, char chSelector) {
    FillHeader(pFrame);
    pFrame[5] = 'S';
    pFrame[6] = 'R';
    pFrame[7] = BYTE(chSelector);
    AppendChecksum(pFrame, RequestLength(SrUCommand()));
}

// ---------------------------------------------------------------------------------------------------------------
// The exchange

bool CRelayProtocol::VerifyChecksum(BYTE* pReply, int nLength) const {
    if (nLength > kLocalReply || !ChecksumMatches(pReply, nLength))
        return false;
    // As the checksum writer would leave it: a verified reply ends in ETX at its length.
    pReply[nLength - 1] = kEtx;
    return true;
}

int CRelayProtocol::ReadLength(const BYTE* pRequest, int nCommand, bool bNewGeneration) const {
    // The newer relay's PWM read: 22 bytes, or 24 in the long form (command 140).
    if (m_program == RelayProgram::Fbd && bNewGeneration && nCommand == 63 && Letters(pRequest + 5, "BRP"))
        return std::max(ReplyLength(63), ReplyLength(140));
    return ReplyLength(nCommand);
}

// One reply's check. May switch nCommand by the reply's kind; bResend asks for the same attempt to be sent
// again under the new number first (QuarnLAD's monitor reads).
int CRelayProtocol::CheckReply(const BYTE* pRequest, BYTE* pReply, int& nCommand, bool bMonitoring,
                               bool bNewGeneration, bool& bResend) {
    bResend = false;
    if (pReply[0] == 0 || pReply[1] != '#')
        return int(Check::Fail);
    // A reply carries its request's letters: one with other letters answers another request (a late reply).
    if (pReply[5] != pRequest[5] || pReply[6] != pRequest[6])
        return int(Check::Fail);
    const bool blockReply = pReply[5] == 'D' && pReply[6] == 'R';

    if (m_program == RelayProgram::Fbd && bNewGeneration) {
        // Only single-block reads switch by kind: the block map read (129) carries digits in those places.
        if (blockReply && IsNewBlockRead(nCommand)) {
            const BYTE a = pReply[11], b = pReply[12];
            if (a == '0' && b == '0')
                return int(Check::Empty);
            if (a == '0' && b == 'B')
                nCommand = 134;
            else if (a == '0')
                nCommand = 97;
            else if (a == '1' && b == 'T')
                nCommand = pReply[20] == '7' ? 99 : pReply[23] == kEtx ? 139 : 98;
            else if (a == '1' && b == 'C')
                nCommand = pReply[20] == '8' ? 101 : pReply[23] == kEtx ? 139 : 100;
            else if (a == '1' && b == 'R')
                nCommand = pReply[23] == kEtx ? 139 : 102;
            else if (a == '1' && b == 'G')
                nCommand = pReply[23] == kEtx ? 139 : 103;
            else if (a == '2' && std::strchr("SDIXAR", b) && b)
                nCommand = 104 + int(std::strchr("SDIXAR", b) - "SDIXAR");
            else if (a == '3' && b == 'U')
                nCommand = 132;
            return VerifyChecksum(pReply, ReplyLength(nCommand)) ? int(Check::Pass) : int(Check::Fail);
        }
        if (bMonitoring && Letters(pRequest + 5, "BRC")) {
            // The counter read of this generation: 19 bytes (ETX at 18) or 23 with the sampling window.
            nCommand = FirstEtx(pReply, 30) == 18 ? 127 : 128;
            return VerifyChecksum(pReply, ReplyLength(nCommand)) ? int(Check::Pass) : int(Check::MonitorFail);
        }
        if (nCommand == 118 && Letters(pRequest + 5, "ORP")) {
            const int etx = FirstEtx(pReply, 128);
            if (etx < 0)
                return int(Check::Fail);
            return VerifyChecksum(pReply, etx + 1) ? int(Check::Pass) : int(Check::Fail);
        }
        if (nCommand == 63 && Letters(pRequest + 5, "BRP")) {
            // Not verified here: the caller judges it; a long reply (no ETX at byte 21) is command 140, read
            // whole since the attempt reads up to the long form's length.
            if (pReply[21] != kEtx)
                nCommand = 140;
            return int(Check::Fail);
        }
        return VerifyChecksum(pReply, ReplyLength(nCommand)) ? int(Check::Pass) : int(Check::Fail);
    }

    // The older generation of QuarnFBD, and QuarnLAD in both generations.
    if (blockReply && IsOldBlockRead(nCommand)) {
        const BYTE a = pReply[10], b = pReply[11];
        if (a == '0' && b == '0')
            return int(Check::Empty);
        if (a == '0')
            nCommand = 8;
        else if (a == '1' && b == 'T')
            nCommand = pReply[12] == '7' ? 10 : 9;
        else if (a == '1' && b == 'C')
            nCommand = pReply[12] == '7' ? 12 : pReply[12] == '8' ? 13 : 11;
        else if (a == '1' && b == 'R')
            nCommand = 14;
        else if (a == '1' && b == 'G')
            nCommand = 15;
    }
    if (m_program == RelayProgram::Lad) {
        if (Letters(pReply + 5, "FRP") && pReply[10] == '2')
            nCommand = 96;
        else if (Letters(pReply + 5, "FRC") && pReply[11] == '8')
            nCommand = 85;
        // The older relay's long records: a counter of mode 8 (37 bytes) and a clock switch of mode 3 (26).
        else if (!bNewGeneration && Letters(pReply + 5, "FRC") && pReply[16] == '8')
            nCommand = 85;
        else if (!bNewGeneration && Letters(pReply + 5, "FRR") && pReply[10] == '3')
            nCommand = 104;
        // The two lengths of the newer relay's counter and PWM reads; the older relay's counter read goes by
        // its ETX below, as QuarnFBD's older relay's does (its PWM read has one length).
        if (bNewGeneration && bMonitoring && (Letters(pRequest + 5, "BRC") || Letters(pRequest + 5, "BRP"))) {
            const bool counter = Letters(pRequest + 5, "BRC");
            const int picked = counter ? (pReply[18] == kEtx ? 135 : 136) : (pReply[21] == kEtx ? 138 : 137);
            if (picked != nCommand) {
                nCommand = picked;
                bResend = true;
                return int(Check::Fail);
            }
        }
    }
    if ((m_program == RelayProgram::Fbd || !bNewGeneration) && bMonitoring && Letters(pRequest + 5, "BRC")) {
        nCommand = FirstEtx(pReply, 30) == 15 ? 40 : 41;
        return VerifyChecksum(pReply, ReplyLength(nCommand)) ? int(Check::Pass) : int(Check::MonitorFail);
    }
    return VerifyChecksum(pReply, ReplyLength(nCommand)) ? int(Check::Pass) : int(Check::Fail);
}

int CRelayProtocol::SendCommand(BYTE* pRequest, int nCommand, BYTE* pReply, int nReplySize) {
    if (!pRequest || !pReply || nReplySize <= 0 || RequestLength(nCommand) == 0)
        return kFailed;
    NoOwner none;
    ILinkOwner* owner = m_pOwner ? m_pOwner : &none;
    // A worker never takes a path that shows a dialog, whatever the view's flags say by then.
    const bool monitorPath = !platform::IsWindowThread() || owner->IsMonitoring();
    const bool newGeneration = IsNewGeneration(owner->GetFirmwareVersion());

    LinkLock lock(g_link.m_hLinkMutex);
    ReloadErrorTexts();

    BYTE reply[kLocalReply];
    std::memset(reply, 0, sizeof reply);
    const int callerCommand = nCommand;
    int current = nCommand;
    // The request is the caller's frame, built for the caller's command: a reply may switch the command
    // (and with it the reply's length) for the next attempt, but never makes the exchange send more of the
    // caller's buffer than that frame holds.
    auto requestLength = [&] { return std::min(RequestLength(current), RequestLength(callerCommand)); };
    int result = -1;
    auto copyOut = [&] { std::memcpy(pReply, reply, size_t(std::min(nReplySize, kReplyRoom))); };

    // One send of the request; a reply of its own that did not come in full may still be on its way. Within
    // the exchange that is no harm (each attempt sends the same request, so a late reply answers a later
    // attempt rightly); the next exchange settles the line first.
    auto send = [&] {
        std::memset(reply, 0, sizeof reply);
        const int expected = ReadLength(pRequest, current, newGeneration);
        const int got = g_link.CommandSend(pRequest, requestLength(), reply, expected);
        if (!OwnReplyArrived(pRequest, reply, got, expected))
            g_link.m_bReplyOwed = true;
    };
    // A reply of an earlier exchange may still come: it would be taken for this request's (a record whose
    // reply came late, then the next record's request lost: the record was missing on the relay while the
    // Write went on). The attempts follow whether the line settled or not: a relay that missed the settling's
    // "IR" may still answer the request, and each attempt clears the line before it sends.
    const bool owed = g_link.m_bReplyOwed;
    const bool settled = !owed || SettleLine();
    const bool trace = platform::LinkTraceOn();
    const auto t0 = std::chrono::steady_clock::now();
    if (trace && owed)
        platform::LinkTrace("SendCommand %.3s: a reply was owed, the line %s", (const char*)pRequest + 5,
                            settled ? "settled" : "did not settle");

    int attempts = 0;
    for (int attempt = 0; attempt < 3 && result < 0; ++attempt) {
        attempts = attempt + 1;
        std::memset(reply, 0, sizeof reply);
        if (current != callerCommand) {
            if (m_program == RelayProgram::Fbd)
                Sleep(50);
            else
                g_link.clear();
        }
        PurgeComm(g_link.m_hPort, PURGE_RXCLEAR);
        send();
        bool resend = false;
        Check check = Check(CheckReply(pRequest, reply, current, monitorPath, newGeneration, resend));
        if (resend) {
            g_link.clear();
            send();
            check = reply[0] != 0 && reply[1] == '#' && reply[5] == pRequest[5] && reply[6] == pRequest[6] &&
                            VerifyChecksum(reply, ReplyLength(current))
                        ? Check::Pass
                        : Check::Fail;
        }
        switch (check) {
            case Check::Pass:
                result = kReplyOk;
                break;
            case Check::Empty:
                result = kEmptyOrSettled;
                break;
            case Check::MonitorFail:
                result = kMonitorReadFailed;
                break;
            case Check::Fail:
                if (monitorPath && Letters(pRequest + 5, "BR"))
                    result = kMonitorReadFailed;
                else if (Letters(pRequest + 5, "PW"))
                    result = kFailed;
                break;
        }
        if (trace && check != Check::Pass)
            platform::LinkTrace(
                "SendCommand %.3s: attempt %d failed its check (%d; reply begins %02x %02x, %.2s)",
                (const char*)pRequest + 5, attempt + 1, int(check), reply[0], reply[1],
                (const char*)reply + 5);
    }
    if (trace)
        platform::LinkTrace("SendCommand %.3s (command %d): %s after %d attempt%s, %.1f ms",
                            (const char*)pRequest + 5, callerCommand, result < 0 ? "failed" : "done",
                            attempts, attempts == 1 ? "" : "s",
                            platform::MillisBetween(t0, std::chrono::steady_clock::now()));
    if (result < 0)
        result = HandleFailure(reply, owner, monitorPath);
    copyOut();
    return result;
}

bool CRelayProtocol::SettleLine() {
    BYTE request[16] = {};
    BuildIdReadFrame(request);
    const int nLength = ReplyLength(0);
    return g_link.SendAndSkipTo(request, RequestLength(0), [nLength](const BYTE* f, int n) {
        return n == nLength && f[1] == '#' && f[5] == 'I' && f[6] == 'R' && ChecksumMatches(f, n);
    }) != FALSE;
}

int CRelayProtocol::HandleFailure(BYTE* pReply, ILinkOwner* owner, bool bMonitorPath) {
    if (bMonitorPath) {
        if (m_program == RelayProgram::Fbd) {
            // The user closed the link (QuarnFBD's Close Link, from any project) while a monitor read was on
            // its way: the read fails on the closed port, which is no lost relay. The view that closed it ends
            // the monitor.
            if (!g_link.IsOpen())
                return kFailed;
            owner->SetLinkFailed();
            owner->PostToMainWindow(kMsgStopMonitor, 0, 0);
            owner->PostToMainWindow(kMsgShowText, (WPARAM) new CString(kCommunicationError), 0);
        } else if (!owner->IsMonitorFailureReported()) {
            // Once per period of monitoring.
            owner->SetLinkFailed();
            owner->SetMonitorFailureReported();
            owner->PostToMainWindow(kMsgLadMonitorLost, 0, 0);
        }
        return kFailed;
    }

    const CString commError = CommunicationErrorText();

    // The relay answered with an error: stop what runs and show its text. A code no relay error has is
    // still a failed exchange, told as one (saying nothing would leave the user thinking it worked).
    if (pReply[0] == kStx && pReply[1] == '%') {
        if (owner->IsDownloading())
            owner->StopDownload();
        if (owner->IsUploading())
            owner->StopUpload();
        owner->HideProgress();
        const bool known = pReply[5] >= '1' && pReply[5] <= '9';
        owner->ShowMessage(known ? ErrorTextForCode(char(pReply[5])) : commError);
        return kFailed;
    }

    if (g_bSearchStationId == 0) {
        // Ask the relay on the line for its own number.
        owner->StopUpload();
        owner->StopDownload();
        BYTE probe[200];
        if (ProbeStationId(probe) == 0) {
            if (owner->IsLinked()) {
                owner->SetLinked(FALSE);
                owner->KillLinkPoll();
                g_link.Close();
            }
            owner->PostToMainWindow(kMsgShowText, (WPARAM) new CString(commError), 0);
            return kFailed;
        }
        // The relay's number is two decimal digits of its reply; anything else is no number at all.
        const bool digits = probe[7] >= '0' && probe[7] <= '9' && probe[8] >= '0' && probe[8] <= '9';
        const int number = digits ? (probe[7] - '0') * 10 + (probe[8] - '0') : -1;
        if (number == owner->GetDocStationId())
            return kEmptyOrSettled;
        const BOOL linked = owner->IsLinked();
        if (linked)
            owner->KillLinkPoll();
        if (number < 0 || number > 99) {
            if (linked) {
                owner->SetLinked(FALSE);
                g_link.Close();
            }
            return kFailed;
        }
        const CString question = m_program == RelayProgram::Fbd
                                     ? CString(kReplaceStationQuestion)
                                     : LadText(kLadReplaceQuestion, kReplaceStationQuestion);
        if (owner->AskYesNo(question)) {
            owner->SetDocStationId(number);
            g_nStationId = number;
            if (linked)
                owner->StartLinkPoll();
            owner->SyncLinkBlockStations();
            return kEmptyOrSettled;
        }
        if (linked) {
            owner->KillLinkPoll();
            g_link.Close();
            owner->SetLinked(FALSE);
        }
        return kFailed;
    }

    // Search the station numbers of the range.
    if (!owner->IsLinked())
        return kFailed;
    owner->KillLinkPoll();
    owner->SetLinked(FALSE);
    owner->StopUpload();
    owner->StopDownload();
    int found = -1;
    if (owner->SearchStation(owner->GetIdSearchFrom(), owner->GetIdSearchTo(), TRUE, found) && found >= 0 &&
        found <= 99) {
        owner->SetDocStationId(found);
        g_nStationId = found;
        owner->SetLinked(TRUE);
        owner->StartLinkPoll();
        owner->SyncLinkBlockStations();
        return kFailed;
    }
    if (g_link.IsOpen())
        g_link.Close();
    owner->Repaint();
    owner->ShowMessage(commError);
    return kFailed;
}

int CRelayProtocol::ProbeStationId(BYTE* pBuffer) {
    NoOwner none;
    ILinkOwner* owner = m_pOwner ? m_pOwner : &none;
    const bool lad = m_program == RelayProgram::Lad;
    const DWORD step = lad ? 30 : 5;
    std::memset(pBuffer, 0, 200);
    BYTE request[16] = {};
    BuildIdReadFrame(request);
    const int idLength = RequestLength(0);
    const int idReply = ReplyLength(0);

    for (int attempt = 0; attempt < 3; ++attempt) {
        // QuarnLAD holds the link mutex around each attempt (the exchange that called it holds it already).
        std::optional<LinkLock> lock;
        if (lad)
            lock.emplace(g_link.m_hLinkMutex);
        std::memset(pBuffer, 0, 200);
        const HANDLE port = g_link.m_hPort;
        PurgeComm(port, PURGE_RXCLEAR);
        if (g_link.Write(request, DWORD(idLength), nullptr, nullptr, 800) == 0) {
            COMMTIMEOUTS timeouts{};
            const DWORD total = GetCommTimeouts(port, &timeouts) ? timeouts.ReadTotalTimeoutConstant : 1000;
            DWORD queued = 0;
            for (DWORD i = 0; i < total / step; ++i) {
                DWORD errors = 0;
                COMSTAT stat{};
                ClearCommError(port, &errors, &stat);
                queued = stat.cbInQue;
                if (queued == DWORD(idReply))
                    break;
                // Nothing yet: wake as soon as bytes come; some already: let the rest arrive.
                if (queued == 0)
                    platform::WaitForCommInput(port, step);
                else
                    platform::SerialSleep(step);
            }
            Sleep(2);
            g_link.Read(pBuffer, std::min<DWORD>(queued, 199), nullptr, nullptr, DWORD(-1));
        }
        if (pBuffer[0] != 0 && pBuffer[1] == '#' && VerifyChecksum(pBuffer, idReply))
            return 1;
        if (pBuffer[1] == '%' && pBuffer[5] == 'A') {
            owner->ShowMessage(g_relayErrors[8]);
            continue;
        }
        if (pBuffer[1] == '%') {
            if (owner->IsDownloading())
                owner->StopDownload();
            else if (owner->IsUploading())
                owner->StopUpload();
            else if (owner->IsMonitoring())
                owner->KillLinkPoll();
            owner->HideProgress();
            const char code = char(pBuffer[5]);
            CString text;
            if (code >= '1' && code <= '8')
                text = g_relayErrors[code - '1'];
            else if (code == '9')
                text = g_relayErrors[8];
            else if (pBuffer[4] == '1')
                text = g_relayErrors[6];
            // Any other code has no text of its own: the message comes up empty, and the failed exchange
            // that ran the probe then tells the communication error.
            owner->ShowMessage(text);
            return 0;
        }
    }
    return 0;
}
