// Test scaffolding for the relay link: a recording link owner (the view's side of the exchange, with scripted
// answers to its questions) and a fixture that starts the relay emulator on a pseudo-terminal and loopback
// TCP, points the serial settings at it, opens g_link, installs a virtual clock and makes the test thread the
// window thread. Header-only: the FBD link tests use it too.
#pragma once

#include "common/link/RelayProtocol.h"
#include "common/link/SerialLink.h"
#include "platform/core/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/Handle.h"
#include "platform/serial/SerialSettings.h"
#include "tools/relay-emulator/RelayFrame.h"
#include "tools/relay-emulator/RelayServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the exchange did to the view, and what the user answers.
class RecordingOwner : public ILinkOwner {
public:
    struct Posted {
        UINT message;
        std::string text; // the heap string of WM_USER+11, already deleted
    };

    float firmware = 3.1f;
    BOOL monitoring = FALSE, uploading = FALSE, downloading = FALSE, linked = TRUE;
    int docStation = 1;
    int searchFrom = 0, searchTo = 99;
    // Scripted answers.
    BOOL answerYes = TRUE;
    int searchFound = -1;

    // Record.
    std::vector<std::string> messages, questions;
    std::vector<Posted> posted;
    int stopUpload = 0, stopDownload = 0, killPoll = 0, startPoll = 0, linkFailed = 0, hideProgress = 0;
    int repaints = 0, syncs = 0, searches = 0;
    BOOL monitorReported = FALSE;
    // Whether the link mutex was held by the exchange's thread when it asked or searched.
    std::vector<bool> lockHeldDuringDialogs;

    float GetFirmwareVersion() override { return firmware; }
    BOOL IsMonitoring() override { return monitoring; }
    BOOL IsUploading() override { return uploading; }
    BOOL IsDownloading() override { return downloading; }
    BOOL IsLinked() override { return linked; }
    void SetLinked(BOOL b) override { linked = b; }
    void StopUpload() override {
        uploading = FALSE;
        ++stopUpload;
    }
    void StopDownload() override {
        downloading = FALSE;
        ++stopDownload;
    }
    void KillLinkPoll() override { ++killPoll; }
    void StartLinkPoll() override { ++startPoll; }
    void SetLinkFailed() override { ++linkFailed; }
    void HideProgress() override { ++hideProgress; }
    void Repaint() override { ++repaints; }
    int GetDocStationId() override { return docStation; }
    void SetDocStationId(int n) override { docStation = n; }
    void SyncLinkBlockStations() override { ++syncs; }
    int GetIdSearchFrom() override { return searchFrom; }
    int GetIdSearchTo() override { return searchTo; }
    void ShowMessage(const CString& s) override {
        NoteLock();
        messages.emplace_back((const char*)s);
    }
    BOOL AskYesNo(const CString& s) override {
        NoteLock();
        questions.emplace_back((const char*)s);
        return answerYes;
    }
    BOOL SearchStation(int from, int to, BOOL quiet, int& found) override {
        NoteLock();
        ++searches;
        lastSearch = {from, to, quiet};
        found = searchFound;
        return searchFound >= 0;
    }
    void PostToMainWindow(UINT message, WPARAM wParam, LPARAM) override {
        std::lock_guard<std::mutex> lock(PostMutex());
        Posted p{message, {}};
        if (message == CRelayProtocol::kMsgShowText && wParam) {
            CString* text = (CString*)wParam;
            p.text = (const char*)*text;
            delete text;
        }
        posted.push_back(p);
    }
    BOOL IsMonitorFailureReported() override { return monitorReported; }
    void SetMonitorFailureReported() override { monitorReported = TRUE; }
    BOOL IsNetLink() override { return netLink; }
    void SetNetLink(BOOL b) override { netLink = b; }
    void SetPollEnabled(BOOL b) override { pollEnabled = b; }
    void SetStatusPane(int pane, const CString& text) override {
        statusPanes.emplace_back(pane, std::string((const char*)text));
    }

    BOOL netLink = FALSE, pollEnabled = FALSE;
    std::vector<std::pair<int, std::string>> statusPanes;

    struct Search {
        int from = -1, to = -1;
        BOOL quiet = FALSE;
    } lastSearch;

    // Posts come from workers; the lock is shared so that the recorder stays copyable.
    static std::mutex& PostMutex() {
        static std::mutex m;
        return m;
    }

    std::vector<UINT> PostedMessages() {
        std::lock_guard<std::mutex> lock(PostMutex());
        std::vector<UINT> m;
        for (const auto& p : posted)
            m.push_back(p.message);
        return m;
    }

private:
    void NoteLock() {
        // Another thread cannot take the mutex while the exchange holds it.
        bool held = false;
        std::thread t([&] {
            const DWORD r = WaitForSingleObject(g_link.m_hLinkMutex, 0);
            held = r == WAIT_TIMEOUT;
            if (r == WAIT_OBJECT_0)
                ReleaseMutex(g_link.m_hLinkMutex);
        });
        t.join();
        lockHeldDuringDialogs.push_back(held);
    }
};

// True when no thread holds the link mutex (checked from another thread, as the owner may take it again).
inline bool LinkMutexFree() {
    bool free = false;
    std::thread t([&] {
        const DWORD r = WaitForSingleObject(g_link.m_hLinkMutex, 0);
        free = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
        if (free)
            ReleaseMutex(g_link.m_hLinkMutex);
    });
    t.join();
    return free;
}

// The serial module's waits in the link tests are real time times these scales. An exchange that succeeds
// ends as soon as its reply is in, so only the failure paths (a reply that never comes, a short or an error
// reply) wait out their time-outs, and those are what the scales shorten. A reply the test needs must still
// arrive within the scaled wait, and on a loaded machine the emulator's thread can be held back: over
// loopback TCP by some tens of milliseconds (a wait of 35 ms was seen to expire before the emulator had read
// the request while a full test run and a build shared the machine), while a pseudo-terminal adds two
// hand-overs through the kernel's terminal buffer work, which such a machine holds back too (delays of 70 ms
// were seen). So a mode read waits about 105 ms over either transport; the failure paths this lengthens add
// about a quarter to the link test programs' time. The station probe polls 200
// times whatever the scale, so its window stays at 200 ms or more.
// In a sanitizer build the exchange and the emulator's thread run several times slower, and such a run was
// seen to miss a reply at these scales while a build loaded the machine: the waits are doubled there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr double kSanitizerSlowdown = 2.0;
#else
inline constexpr double kSanitizerSlowdown = 1.0;
#endif
inline constexpr double kPtyTimeoutScale = 0.75 * kSanitizerSlowdown;
inline constexpr double kTcpTimeoutScale = 0.75 * kSanitizerSlowdown;
// How long discovery waits for the next module's answer (not scaled). The emulated module answers over
// loopback UDP, which like loopback TCP takes a few milliseconds at worst; every scan waits this long once
// after the last answer.
inline constexpr int kDiscoveryWaitMs = 100;

// A request frame as its byte layout gives it: STX, '?', the station as two digits, brand 'D', the letters and
// data, the checksum (the sum of every byte before it, two upper-case hex digits) and ETX.
inline std::string RawRequest(const std::string& body, int nStation = 1) {
    char head[8];
    std::snprintf(head, sizeof head, "\x02?%02dD", nStation);
    std::string frame = std::string(head) + body;
    unsigned sum = 0;
    for (char c : frame)
        sum += (unsigned char)c;
    char cs[3];
    std::snprintf(cs, sizeof cs, "%02X", sum & 0xFF);
    return frame + cs + "\x03";
}

// Opens g_link to the emulator's loopback TCP port (set with SetSerialTcpDataPort), as the settings dialog
// does for TCP/IP.
inline void OpenTcpLink() {
    g_link.Close();
    g_link.m_peerAddr = SOCKADDR_IN{};
    g_link.m_peerAddr.sin_family = AF_INET;
    g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(g_link.Open("TCPIP", 19200, 2048, 2048), 0);
    g_link.Setup(19200, 8, 0, 0);
    g_link.SetupHandshaking(2);
    g_link.SetupReadTimer(19200, 130);
}

class LinkFixture : public ::testing::Test {
protected:
    static constexpr int kPtyCom = 3;

    void SetUp() override {
        char tmpl[] = "/tmp/quarn-link-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        platform::SetConfigFolderOverride(m_dir + "/config");
        platform::ResetSerialSettings();
        platform::SetSerialDeviceListing(false);
        platform::SetSerialTimeoutScale(kPtyTimeoutScale);
        ASSERT_TRUE(m_server.ListenTcp(0));
        ASSERT_TRUE(m_server.OpenPty());
        ASSERT_TRUE(m_server.Start());
        platform::SetSerialPortMapping(kPtyCom, m_server.PtyPath());
        platform::SetSerialTcpDataPort(m_server.TcpPort());
        platform::SetClock(&m_clock);
        platform::SetWindowThread();
        CRelayProtocol::SetFrameBrand("D");
        g_nStationId = 1;
        g_bSearchStationId = 0;
        g_link.SetProgram(RelayProgram::Fbd);
    }

    void TearDown() override {
        g_link.Close();
        platform::ResetWindowThread();
        platform::SetClock(nullptr);
        m_server.Stop();
        platform::ResetSerialSettings();
        platform::ResetFolderOverrides();
        std::system(("rm -rf " + m_dir).c_str());
    }

    // Opens g_link as the settings dialog does: over the pseudo-terminal ("COM3") or TCP/IP to the emulator,
    // with the time-out scale of that transport.
    void OpenLink(bool tcp = false) {
        g_link.Close();
        platform::SetSerialTimeoutScale(tcp ? kTcpTimeoutScale : kPtyTimeoutScale);
        if (tcp) {
            g_link.m_peerAddr = SOCKADDR_IN{};
            g_link.m_peerAddr.sin_family = AF_INET;
            g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ASSERT_EQ(g_link.Open("TCPIP", 19200, 2048, 2048), 0);
        } else {
            ASSERT_EQ(g_link.Open("COM3", 19200, 2048, 2048), 0);
        }
        g_link.Setup(19200, 8, 0, 0);
        g_link.SetupHandshaking(2);
        g_link.SetupReadTimer(19200, 130);
    }

    int64_t ClockMs() { return m_clock.MonotonicMillis(); }

    // How many requests the relay handled since it had handled `before`, once it handled `expected` more (or
    // a generous deadline passed): an exchange may give up on a reply before the relay has read the request.
    int RequestsSince(int before, int expected) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_relay.RequestCount() - before < expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_relay.RequestCount() - before;
    }

    std::string m_dir;
    platform::VirtualClock m_clock;
    RecordingOwner m_owner;
    relayemu::Relay m_relay;
    relayemu::RelayServer m_server{m_relay};
};
