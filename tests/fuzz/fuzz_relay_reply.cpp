// The relay's replies as the exchange takes them: one SendCommand over the real link object (TCP on the
// loopback address) to a peer that answers every request with the next reply of the input, so the reply
// checks, the switch of command numbers by reply kind, the error replies, the station probe and its adoption
// and range search all read the fuzzer's bytes. Checked: a known result; the caller's reply buffer (exactly
// as large as the caller says) and request buffer (when the input asks for one exactly as long as the
// command's request) are not overrun; the link mutex is free afterwards; every text posted to the main window
// is freed by its receiver.
//
// Input: byte 0 the setting (bit 0 QuarnLAD, bit 1 newer firmware, bit 2 monitoring, bit 3 station search,
// bit 4 the user answers Yes, bit 5 linked, bit 6 a transfer runs, bit 7 the search finds a station), byte 1
// the command number, byte 2 the request letters (from a table), byte 3 the caller's reply buffer size
// (1-128, bits 0-6) and the request buffer (bit 7: 256 bytes, else exactly the request), byte 4 the
// project's station number (bits 0-6, modulo 100) and whether an earlier exchange still owes its reply (bit 7:
// the exchange settles the line first); then the replies, each a length byte and its bytes.
// Nothing carries over from one input to the next: the owed reply an exchange leaves behind would make the
// next input settle the line, and an input's path would depend on the inputs before it. The settling and the
// station probe wait out the port's read constant when the script has no identity reply for them (twice the
// constant, and the constant in polling steps of at least a millisecond), so the link's constant is short. A reply
// shorter than the link waits for ends with zero bytes, as the exchange's own buffer does when the line goes
// quiet; the station probe's reply is cut or filled to its length.
#include "FuzzSupport.h"

#include "common/link/RelayProtocol.h"
#include "common/link/SerialLink.h"
#include "platform/core/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/Handle.h"
#include "platform/serial/SerialSettings.h"

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kReplyBytes = 256;

// The request letters the editors send (from byte 5 on).
const char* const kLetters[] = {"IR",     "IW01",  "MR",      "CL",    "ST",       "RU",    "PA1234", "DRB01",
                                "DRB001", "ORQ00", "ORY00",   "ORM00", "ORN00",    "ORH00", "ORL00",  "ORP00",
                                "ORS00",  "SR",    "SW11000", "AR1",   "AW",       "XR",    "XW00",   "ER",
                                "SWM",    "SWN",   "SRM",     "PR",    "PRAQ0101", "SWU",   "SRU",    "SRV",
                                "BRC01",  "BRP01", "BRR01",   "CRIFF", "PW",       "FRP",   "FRC",    "DR"};
constexpr int kLetterCount = int(sizeof kLetters / sizeof kLetters[0]);

// The relay's side: answers each request that arrives on the connection with the next reply of the script.
class Peer {
public:
    bool Start() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listen < 0)
            return false;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listen, (sockaddr*)&a, sizeof a) != 0 || ::listen(m_listen, 4) != 0 ||
            ::getsockname(m_listen, (sockaddr*)&a, &len) != 0)
            return false;
        m_port = ntohs(a.sin_port);
        std::thread([this] { Serve(); }).detach();
        return true;
    }
    int Port() const { return m_port; }

    // The replies for the next requests, and the length of the identity reply of the running editor.
    void SetScript(std::vector<std::string> replies, int idRequestLength, int idReplyLength) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies = std::move(replies);
        m_next = 0;
        m_idRequest = idRequestLength;
        m_idReply = idReplyLength;
    }

private:
    void Serve() {
        for (;;) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            BYTE buf[512];
            for (;;) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                // The station probe's request (the identity read, sent whole by itself) gets a reply of
                // exactly its length: the probe waits for that many bytes to be queued.
                std::string reply;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    const bool identity = n == m_idRequest && buf[5] == 'I' && buf[6] == 'R';
                    if (m_next < m_replies.size())
                        reply = m_replies[m_next];
                    ++m_next;
                    reply.resize(identity ? size_t(m_idReply) : std::max<size_t>(reply.size(), kReplyBytes),
                                 '\0');
                }
                if (::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
                    break;
            }
            ::close(client);
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::vector<std::string> m_replies;
    size_t m_next = 0;
    int m_idRequest = 10;
    int m_idReply = 14;
};

// The view's side, with scripted answers; it frees the texts posted to it as the main window does.
class Owner : public ILinkOwner {
public:
    float firmware = 3.1f;
    BOOL monitoring = FALSE, uploading = FALSE, downloading = FALSE, linked = TRUE, answerYes = FALSE;
    int docStation = 1, searchFound = -1;

    float GetFirmwareVersion() override { return firmware; }
    BOOL IsMonitoring() override { return monitoring; }
    BOOL IsUploading() override { return uploading; }
    BOOL IsDownloading() override { return downloading; }
    BOOL IsLinked() override { return linked; }
    void SetLinked(BOOL b) override { linked = b; }
    void StopUpload() override { uploading = FALSE; }
    void StopDownload() override { downloading = FALSE; }
    void KillLinkPoll() override {}
    void StartLinkPoll() override {}
    void SetLinkFailed() override {}
    void HideProgress() override {}
    void Repaint() override {}
    int GetDocStationId() override { return docStation; }
    void SetDocStationId(int n) override {
        if (n < 0 || n > 99)
            quarnfuzz::Fail("the exchange adopted a station number outside 0-99");
        docStation = n;
    }
    void SyncLinkBlockStations() override {}
    int GetIdSearchFrom() override { return 0; }
    int GetIdSearchTo() override { return 99; }
    void ShowMessage(const CString& s) override { s.GetLength(); }
    BOOL AskYesNo(const CString&) override { return answerYes; }
    BOOL SearchStation(int, int, BOOL, int& found) override {
        found = searchFound;
        return searchFound >= 0;
    }
    void PostToMainWindow(UINT message, WPARAM wParam, LPARAM) override {
        if (message == CRelayProtocol::kMsgShowText)
            delete (CString*)wParam;
    }
};

Peer* g_peer = nullptr;
Owner* g_owner = nullptr;
platform::VirtualClock* g_clock = nullptr;

// Whether another thread can take the link mutex now. One thread kept for it: a thread per input would cost
// more than the exchange.
class MutexProbe {
public:
    MutexProbe() {
        std::thread([this] { Serve(); }).detach();
    }
    bool LinkMutexFree() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_asked = true;
        m_answered = false;
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return m_answered; });
        return m_free;
    }

private:
    void Serve() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [this] { return m_asked; });
            m_asked = false;
            const DWORD r = WaitForSingleObject(g_link.m_hLinkMutex, 0);
            m_free = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
            if (m_free)
                ReleaseMutex(g_link.m_hLinkMutex);
            m_answered = true;
            m_cv.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_asked = false, m_answered = false, m_free = false;
};

MutexProbe* g_probe = nullptr;

bool OpenLink() {
    if (g_link.IsOpen())
        return true;
    g_link.m_peerAddr = SOCKADDR_IN{};
    g_link.m_peerAddr.sin_family = AF_INET;
    g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (g_link.Open("TCPIP", 19200, 2048, 2048) != 0)
        return false;
    g_link.Setup(19200, 8, 0, 0);
    g_link.SetupHandshaking(2);
    g_link.SetupReadTimer(19200, 130);
    // The peer answers at once, so a read constant of 50 ms is ample; the waits that run out (the settling of
    // an owed reply, the station probe's polling) are counted from it and stay short.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = 50;
    SetCommTimeouts(g_link.m_hPort, &timeouts);
    return true;
}

// A well-formed reply: STX, '#', station, brand, the letters and data, checksum, ETX.
std::string Reply(const std::string& body, int length) {
    std::string r(size_t(length), '0');
    r[0] = 0x02;
    r[1] = '#';
    r[2] = '0';
    r[3] = '1';
    r[4] = 'D';
    std::memcpy(r.data() + 5, body.data(), std::min<size_t>(body.size(), size_t(length) - 8));
    CRelayProtocol::AppendChecksum((BYTE*)r.data(), length);
    return r;
}

// One input: the setting bytes and the replies.
std::string Input(uint8_t setting, int command, int letters, int room, int station,
                  const std::vector<std::string>& replies) {
    std::string s;
    s += char(setting);
    s += char(command);
    s += char(letters);
    s += char(room - 1);
    s += char(station);
    for (const std::string& r : replies) {
        s += char(std::min<size_t>(r.size(), 255));
        s += r.substr(0, 255);
    }
    return s;
}

int LetterIndex(const char* letters) {
    for (int i = 0; i < kLetterCount; ++i)
        if (std::strcmp(kLetters[i], letters) == 0)
            return i;
    return 0;
}

quarnfuzz::Seeds MakeSeeds() {
    using relaytables::ReplyLength;
    const RelayProgram F = RelayProgram::Fbd, L = RelayProgram::Lad;
    const std::string error = std::string("\x02%01D") + "3" + "000\x03";
    const std::string idReply = Reply("IR01", ReplyLength(F, 0));
    const std::string newBlock = Reply("DRB0011T" + std::string(7, '0') + "7", ReplyLength(F, 99));
    const std::string oldBlock = Reply("DRB011C7", ReplyLength(F, 12));
    return {
        {"mode-read", Input(0x22, 3, LetterIndex("MR"), 128, 1, {Reply("MR11", ReplyLength(F, 3))})},
        {"mode-read-lad", Input(0x23, 3, LetterIndex("MR"), 128, 1, {Reply("MR11", ReplyLength(L, 3))})},
        {"error-reply", Input(0x62, 3, LetterIndex("MR"), 128, 1, {error, error, error})},
        {"probe-adopt",
         Input(0x32, 3, LetterIndex("MR"), 128, 5, {"", "", "", Reply("IR07", ReplyLength(F, 0))})},
        {"probe-same", Input(0x22, 3, LetterIndex("MR"), 128, 1, {"", "", "", idReply})},
        {"range-search", Input(0xAA, 3, LetterIndex("MR"), 128, 1, {"", "", ""})},
        // A block's kind switches the command and its reply length: the relay is asked again.
        {"block-new", Input(0x22, 97, LetterIndex("DRB001"), 128, 1, {newBlock, newBlock})},
        {"block-old", Input(0x20, 8, LetterIndex("DRB01"), 128, 1, {oldBlock, oldBlock})},
        {"block-map",
         Input(0x22, 129, LetterIndex("DRB001"), 128, 1, {Reply("DRB999", ReplyLength(F, 129))})},
        {"counter-monitor", Input(0x26, 127, LetterIndex("BRC01"), 128, 1, {Reply("BRC01", 19)})},
        {"counter-monitor-old", Input(0x24, 40, LetterIndex("BRC01"), 64, 1, {Reply("BRC01", 16)})},
        {"pwm-stage", Input(0x26, 63, LetterIndex("BRP01"), 128, 1, {Reply("BRP010003050002500", 22)})},
        {"operand-pwm", Input(0x22, 118, LetterIndex("ORP00"), 128, 1, {Reply("ORP00P1", 52)})},
        {"lad-monitor",
         Input(0x25, 136, LetterIndex("BRC01"), 128, 1, {Reply("BRC01", 19), Reply("BRC01", 19)})},
        {"lad-program", Input(0x23, 96, LetterIndex("FRP"), 128, 1, {Reply("FRP002", ReplyLength(L, 96))})},
        {"settings", Input(0x22, 59, LetterIndex("SR"), 16, 1, {Reply("SR10000", ReplyLength(F, 59))})},
        // A reply owed by an earlier exchange: the line is settled by an identity read first.
        {"settle-then-read",
         Input(0x22, 3, LetterIndex("MR"), 128, 0x81, {idReply, Reply("MR11", ReplyLength(F, 3))})},
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::filesystem::create_directories(quarnfuzz::ScratchFolder() / "config");
    platform::SetConfigFolderOverride((quarnfuzz::ScratchFolder() / "config").string());
    g_peer = new Peer;
    if (!g_peer->Start())
        quarnfuzz::Fail("the peer cannot listen on the loopback address");
    platform::ResetSerialSettings();
    platform::SetSerialDeviceListing(false);
    platform::SetSerialTcpDataPort(g_peer->Port());
    // Every reply comes whole, so no wait runs out; a short scale keeps any that does short.
    platform::SetSerialTimeoutScale(0.05);
    g_clock = new platform::VirtualClock;
    platform::SetClock(g_clock);
    platform::SetWindowThread();
    g_owner = new Owner;
    g_probe = new MutexProbe;
    CRelayProtocol::SetFrameBrand("D");
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quarnfuzz::ByteReader in(data, size);
    const uint8_t setting = in.Byte();
    const RelayProgram program = (setting & 1) ? RelayProgram::Lad : RelayProgram::Fbd;
    const int command = in.Byte() % relaytables::CommandCount(program);
    const char* letters = kLetters[in.Byte() % kLetterCount];
    const uint8_t sizes = in.Byte();
    const int room = 1 + (sizes & 0x7F);
    // Most callers build requests in a buffer of 200 bytes or more; some in one just long enough.
    const bool roomyRequest = (sizes & 0x80) != 0;
    const uint8_t stationByte = in.Byte();
    const int station = (stationByte & 0x7F) % 100;
    const bool replyOwed = (stationByte & 0x80) != 0;
    std::vector<std::string> replies;
    while (!in.AtEnd())
        replies.emplace_back(in.Piece());

    Owner& owner = *g_owner;
    owner = Owner{};
    owner.firmware = (setting & 2) ? 3.1f : 2.5f;
    owner.monitoring = (setting & 4) != 0;
    owner.answerYes = (setting & 16) != 0;
    owner.linked = (setting & 32) != 0;
    owner.uploading = owner.downloading = (setting & 64) != 0;
    owner.searchFound = (setting & 128) ? station : -1;
    owner.docStation = 1;
    g_nStationId = 1;
    g_bSearchStationId = (setting & 8) ? 1 : 0;
    g_link.SetProgram(program);

    CRelayProtocol protocol(program, g_owner);
    g_peer->SetScript(std::move(replies), protocol.RequestLength(0), protocol.ReplyLength(0));
    if (!OpenLink())
        quarnfuzz::Fail("the link does not open to the peer");
    g_link.m_bReplyOwed = replyOwed;

    // The request as a caller builds it: header, letters, '0' filling, checksum, in a buffer exactly as long
    // as the command's request or in a large one.
    const int requestLength = protocol.RequestLength(command);
    const size_t requestRoom = roomyRequest ? 256 : size_t(std::max(requestLength, 1));
    auto request = std::make_unique<BYTE[]>(requestRoom);
    std::memset(request.get(), '0', requestRoom);
    if (requestLength >= 8) {
        request[0] = 0x02;
        request[1] = '?';
        request[2] = BYTE('0' + g_nStationId / 10);
        request[3] = BYTE('0' + g_nStationId % 10);
        request[4] = BYTE(CRelayProtocol::GetBrandLetter());
        std::memcpy(request.get() + 5, letters,
                    std::min<size_t>(std::strlen(letters), size_t(requestLength - 5)));
        CRelayProtocol::AppendChecksum(request.get(), requestLength);
    }
    auto reply = std::make_unique<BYTE[]>(size_t(room));
    const int result = protocol.SendCommand(request.get(), command, reply.get(), room);
    if (result != CRelayProtocol::kReplyOk && result != CRelayProtocol::kEmptyOrSettled &&
        result != CRelayProtocol::kMonitorReadFailed && result != CRelayProtocol::kFailed)
        quarnfuzz::Fail("the exchange returned an unknown result");
    // QUARN_FUZZ_TRACE=1 shows what each input made of the exchange.
    if (std::getenv("QUARN_FUZZ_TRACE"))
        std::fprintf(stderr, "result %d reply %s\n", result,
                     (const char*)CRelayProtocol::FrameForLog(reply.get(), room));
    if (!g_probe->LinkMutexFree())
        quarnfuzz::Fail("the link mutex is still held after the exchange");
    if (g_nStationId < 0 || g_nStationId > 99)
        quarnfuzz::Fail("the station number left the range 0-99");
    return 0;
}
